#include "app/console.h"

#include "platform/terminal.h"

#include <cstdio>

Console::Console() : m_progressShown(isTerminal(StandardStream::Error)) {}

void Console::line(const QString &text)
{
    eraseProgress();
    writeText(StandardStream::Output, text + u'\n');
}

void Console::errorLine(const QString &text)
{
    eraseProgress();
    writeText(StandardStream::Error, text + u'\n');
}

void Console::progress(int percent)
{
    if (!m_progressShown || percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    char figure[16];
    std::snprintf(figure, sizeof figure, "\r%3d%%", percent);
    writeText(StandardStream::Error, QString::fromLatin1(figure));
}

void Console::done() { eraseProgress(); }

void Console::showNoProgress()
{
    eraseProgress();
    m_progressShown = false;
}

void Console::eraseProgress()
{
    // The figure is "\r" and four characters at most ("100%"): blanks over it, and the cursor
    // back to where the line starts.
    if (m_lastPercent >= 0)
        writeText(StandardStream::Error, QStringLiteral("\r    \r"));
    m_lastPercent = -1;
}
