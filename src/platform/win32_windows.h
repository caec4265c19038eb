#pragma once
// The Win32 helpers that the Windows sources of the platform layer share (win32_windows.cpp):
// wide strings and handles for the API, full paths that the API takes literally, names a
// folder can hold, whole writes, and the one mapping of Win32 error codes to SystemError.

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

// A Win32 code with no errno value of its own is kept as this plus the code, apart from every
// errno value, so that its number and the system's words for it can be told again.
inline constexpr SystemError win32ErrorBase = 100000;

// The SystemError (an errno value, one of files.h's own, or win32ErrorBase + code) that stands
// for a Win32 error code.
SystemError systemErrorFromWin32(DWORD code);

inline SystemError lastSystemError() { return systemErrorFromWin32(GetLastError()); }

inline HANDLE toHandle(NativeHandle h) { return reinterpret_cast<HANDLE>(h); }
inline NativeHandle fromHandle(HANDLE h) { return reinterpret_cast<NativeHandle>(h); }
inline constexpr NativeHandle noHandle = -1; // INVALID_HANDLE_VALUE

// Why name cannot be one entry of a folder: ENAMETOOLONG past the system's length, EINVAL
// for any other fault; 0 when it can.
SystemError nameError(const QString &name);

// The attributes of folder\name itself (a link is not followed), or INVALID_FILE_ATTRIBUTES.
DWORD attributesOf(const QString &path);

// The error for a path the system did not find: ENOTDIR where a file stands in place of the
// folder (the system says only "path not found"), else what it said.
SystemError notFoundError(DWORD code, const QString &folder);

// Writes every byte to file, or tells the error.
std::expected<void, SystemError> writeAll(HANDLE file, const char *data, qsizetype size);

// A name held as its UTF-16 units, so that no name is changed on its way.
QByteArray heldPath(const QString &path);
QString pathHeld(const QByteArray &held);

// Why the entry of those attributes cannot be opened as a file: a link or junction (never
// followed), a folder; 0 when it may be (or is absent: INVALID_FILE_ATTRIBUTES).
SystemError whyNotAFileByAttributes(DWORD attributes);

// For the tests of the retry: the next count tries of a rename are refused as if another
// program held the file open (a sharing violation).
void refuseRenamesForTests(int count);
