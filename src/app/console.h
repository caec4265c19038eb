#pragma once
// Standard output and error as the headless command line writes them: one line at a time, as
// the terminal shows text (see platform/terminal.h), written at once so lines keep their order.
// Standard output carries only what a script reads (the dry run's lines, the help, the
// version); messages and errors go to standard error.

#include <QString>

class Console
{
public:
    Console();
    void line(const QString &text);        // standard output
    void errorLine(const QString &text);   // standard error
    // A progress figure on standard error, only where standard error is a terminal; repeated
    // figures are not written again. Any line erases it first, so it never stands between two
    // lines, and the next figure is drawn again after it; done() erases it for good.
    void progress(int percent);
    void done();
    // No figure at all from here on: the dry run's lines follow one another unbroken.
    void showNoProgress();
    // Whether progress figures are drawn at all.
    bool showsProgress() const { return m_progressShown; }

private:
    void eraseProgress();

    bool m_progressShown; // standard error is a terminal; asked once, not for every file
    int m_lastPercent = -1;
};
