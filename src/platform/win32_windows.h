#pragma once
// What the Windows sources of the platform layer share: wide strings for the API, full paths
// that the API takes literally, and the one mapping of Win32 error codes to SystemError.

#include "platform/files.h"

#include <QString>

#include <windows.h>

inline const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

inline QString fromWide(const wchar_t *text, qsizetype size = -1)
{
    return QString::fromWCharArray(text, size);
}

// path made absolute by the system (GetFullPathNameW: relative ones from the working folder,
// "C:" and "C:x" from drive C's own working folder), with "\" separators. Empty on failure.
QString win32FullPath(const QString &path);

// folder\name as the API takes it without rewriting it: "\\?\" before the full path (so a name
// ending in "." or " " is not trimmed and long paths work), "\\?\UNC\" for a share.
QString win32LiteralPath(const QString &folder, const QString &name = QString());

// The SystemError (an errno value) that stands for a Win32 error code.
SystemError systemErrorFromWin32(DWORD code);

inline SystemError lastSystemError() { return systemErrorFromWin32(GetLastError()); }
