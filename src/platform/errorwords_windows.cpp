#include "platform/errorwords.h"
#include "platform/win32_windows.h"

SystemErrorWords systemErrorWords(SystemError error)
{
    SystemErrorWords result;
    // Errno values stand for the Win32 codes that have words of the program's own.
    if (error < win32ErrorBase) {
        result.number = error;
        return result;
    }
    const DWORD code = DWORD(error - win32ErrorBase);
    result.number = code;
    wchar_t *words = nullptr;
    // Language 0: the user's language, else the system's, else English.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                   nullptr, code, 0, reinterpret_cast<wchar_t *>(&words), 0, nullptr);
    if (n > 0)
        result.words = fromWide(words, n).trimmed();
    LocalFree(words);
    return result;
}
