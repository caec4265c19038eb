#include "app/console.h"

#include "platform/codepage.h"

#include <cstdio>
#include <unistd.h>

namespace {

void writeLine(FILE *stream, const QString &text)
{
    const QByteArray bytes = CodePage::system().encode(text) + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

Console::Console() : m_progressShown(isatty(STDERR_FILENO)) {}

void Console::line(const QString &text) { writeLine(stdout, text); }

void Console::errorLine(const QString &text) { writeLine(stderr, text); }

void Console::progress(int percent)
{
    if (!m_progressShown || percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    std::fprintf(stderr, "\r%3d%%", percent);
    std::fflush(stderr);
}

void Console::done()
{
    if (m_lastPercent >= 0) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    m_lastPercent = -1;
}
