#pragma once
// Standard output and error as the headless command line writes them: one line at a time, as
// the terminal shows text (see platform/terminal.h), written at once so lines keep their order.

#include <QString>

class Console
{
public:
    Console();
    void line(const QString &text);        // standard output
    void errorLine(const QString &text);   // standard error
    // A progress figure on standard error, only where standard error is a terminal; repeated
    // figures are not written again. done() ends the progress line; so does any other line,
    // which then starts a line of its own, and the figure after it another.
    void progress(int percent);
    void done();

private:
    void endProgressLine();

    bool m_progressShown; // standard error is a terminal; asked once, not for every file
    int m_lastPercent = -1;
};
