/*
 * Writes text to whatever the process's standard handles lead to at that moment. Each call fetches
 * the handle afresh, so handles set by useParentConsole() take effect at once. A console gets
 * UTF-16 units, anything else bytes encoded by pipedTextCodePage().
 */
#include "platform/terminal.h"

#include "platform/codepage.h"

#include <memory>

#include <windows.h>

namespace {

HANDLE handleOf(StandardStream stream)
{
    return GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool usable(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    // GetConsoleMode fails for files and pipes, which tells them from a console.
    return usable(handle) && GetConsoleMode(handle, &mode);
}

} // namespace

// The code page a console shows bytes in; it can change while the program runs (chcp).
const CodePage &pipedTextCodePage()
{
    static UINT lastPage = 0;
    static std::unique_ptr<CodePage> page;
    const UINT current = GetConsoleOutputCP();
    if (current == 0)
        return CodePage::system();
    // The code page object is rebuilt only when the number changes, which ends the old one: a
    // reference from an earlier call must not be kept.
    if (!page || current != lastPage) {
        page = std::make_unique<CodePage>("CP" + QByteArray::number(uint(current)));
        lastPage = current;
    }
    return page->isValid() ? *page : CodePage::system();
}

bool isTerminal(StandardStream stream) { return isConsole(handleOf(stream)); }

void writeText(StandardStream stream, const QString &text)
{
    const HANDLE handle = handleOf(stream);
    if (!usable(handle) || text.isEmpty())
        return;
    if (isConsole(handle)) {
        // A console takes UTF-16 whole, whatever its code page or font.
        const auto *units = reinterpret_cast<const wchar_t *>(text.utf16());
        DWORD left = DWORD(text.size());
        while (left > 0) {
            DWORD written = 0;
            // A call may take only part of the text, so the loop goes on from there; zero units
            // written ends it, or it would never finish.
            if (!WriteConsoleW(handle, units, left, &written, nullptr) || written == 0)
                return;
            units += written;
            left -= written;
        }
        return;
    }
    const QByteArray bytes = pipedTextCodePage().encode(text);
    const char *data = bytes.constData();
    DWORD left = DWORD(bytes.size());
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, data, left, &written, nullptr) || written == 0)
            return;
        data += written;
        left -= written;
    }
}

void useParentConsole()
{
    // One usable stream is enough to leave both as they are.
    if (usable(GetStdHandle(STD_OUTPUT_HANDLE)) || usable(GetStdHandle(STD_ERROR_HANDLE)))
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // CONOUT$ opens the attached console's own screen buffer, wherever the standard handles lead.
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       0, nullptr);
    if (!usable(console))
        return;
    // Both streams share this one handle, so it stays open.
    SetStdHandle(STD_OUTPUT_HANDLE, console);
    SetStdHandle(STD_ERROR_HANDLE, console);
}
