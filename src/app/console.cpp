#include "app/console.h"

#include "platform/terminal.h"

#include <cstdio>

Console::Console() : m_progressShown(isTerminal(StandardStream::Error)) {}

void Console::line(const QString &text)
{
    endProgressLine();
    writeText(StandardStream::Output, text + u'\n');
}

void Console::errorLine(const QString &text)
{
    endProgressLine();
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

void Console::done() { endProgressLine(); }

void Console::endProgressLine()
{
    if (m_lastPercent >= 0)
        writeText(StandardStream::Error, QStringLiteral("\n"));
    m_lastPercent = -1;
}
