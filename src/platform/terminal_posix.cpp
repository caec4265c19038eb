/*
 * Encodes text in the system code page and writes it through the C library's stdout or stderr.
 */
#include "platform/terminal.h"

#include "platform/codepage.h"

#include <cstdio>
#include <unistd.h>

namespace {

FILE *streamOf(StandardStream stream) { return stream == StandardStream::Output ? stdout : stderr; }

} // namespace

bool isTerminal(StandardStream stream) { return isatty(fileno(streamOf(stream))); }

void writeText(StandardStream stream, const QString &text)
{
    const QByteArray bytes = pipedTextCodePage().encode(text);
    FILE *file = streamOf(stream);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    // Without this, text to a pipe could wait in the stdio buffer.
    std::fflush(file);
}

const CodePage &pipedTextCodePage() { return CodePage::system(); }

void useParentConsole() {}
