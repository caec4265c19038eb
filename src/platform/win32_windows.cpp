#include "platform/win32_windows.h"

#include <algorithm>
#include <cerrno>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype maxNameLength = 255; // UTF-16 units, as NTFS and FAT keep names

bool isDeviceName(const QString &name)
{
    // The system reads these as devices, with or without an extension ("con.txt" too).
    QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList devices = {u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s,
                                        u"CONIN$"_s, u"CONOUT$"_s};
    if (devices.contains(stem))
        return true;
    if (stem.size() == 4 && (stem.startsWith(u"COM") || stem.startsWith(u"LPT")))
        return stem[3] >= u'0' && stem[3] <= u'9';
    return false;
}

} // namespace

QString win32FullPath(const QString &path)
{
    QString native = path;
    native.replace(u'/', u'\\');
    wchar_t small[MAX_PATH];
    DWORD n = GetFullPathNameW(wide(native), MAX_PATH, small, nullptr);
    if (n == 0)
        return QString();
    if (n < MAX_PATH)
        return fromWide(small, n);
    std::wstring large(n, L'\0');
    n = GetFullPathNameW(wide(native), n, large.data(), nullptr);
    return n == 0 ? QString() : fromWide(large.data(), n);
}

QString win32LiteralPath(const QString &folder, const QString &name)
{
    // A run asks this twice for every file of one folder, so the folder's part is kept.
    thread_local QString lastFolder;
    thread_local QString lastPrefix;
    if (folder != lastFolder || lastFolder.isNull()) {
        lastFolder = folder;
        QString full = folder.startsWith(u"\\\\?\\") ? folder : win32FullPath(folder);
        if (full.isEmpty())
            lastPrefix.clear();
        else if (full.startsWith(u"\\\\?\\"))
            lastPrefix = full;
        else if (full.startsWith(u"\\\\"))
            lastPrefix = u"\\\\?\\UNC\\"_s + full.mid(2);
        else
            lastPrefix = u"\\\\?\\"_s + full;
    }
    if (lastPrefix.isEmpty())
        return QString();
    if (name.isEmpty())
        return lastPrefix;
    return lastPrefix.endsWith(u'\\') ? lastPrefix + name : lastPrefix + u'\\' + name;
}

SystemError systemErrorFromWin32(DWORD code)
{
    switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_CANNOT_MAKE:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_CANT_ACCESS_FILE:
        return ELOOP;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_NO_NET_OR_BAD_PATH:
    case ERROR_NOT_CONNECTED:
    case ERROR_CONNECTION_ABORTED:
    case ERROR_SEM_TIMEOUT:
        return networkPathGoneError;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return fileInUseError;
    case ERROR_NOT_READY:
        return deviceNotReadyError;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return EIO;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    default:
        return win32ErrorBase + SystemError(code);
    }
}

// Why name cannot be one entry of a folder: ENAMETOOLONG past the system's length, EINVAL
// for any other fault; 0 when it can.
SystemError nameError(const QString &name)
{
    if (name.size() > maxNameLength)
        return ENAMETOOLONG;
    if (name.isEmpty() || name == u"." || name == u"..")
        return EINVAL;
    for (QChar c : name) {
        if (c.unicode() < 32 || QStringView(u"\\/:*?\"<>|").contains(c))
            return EINVAL;
    }
    // The system trims a trailing dot or space from a name it is handed, so such a name would
    // land on another file.
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return EINVAL;
    return isDeviceName(name) ? EINVAL : 0;
}

// The attributes of folder\name itself (a link is not followed), or INVALID_FILE_ATTRIBUTES.
DWORD attributesOf(const QString &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wide(path), GetFileExInfoStandard, &data))
        return INVALID_FILE_ATTRIBUTES;
    return data.dwFileAttributes;
}

// The error for a path the system did not find: ENOTDIR where a file stands in place of the
// folder (the system says only "path not found"), else what it said.
SystemError notFoundError(DWORD code, const QString &folder)
{
    if (code == ERROR_PATH_NOT_FOUND) {
        const DWORD attributes = GetFileAttributesW(wide(win32LiteralPath(folder)));
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return ENOTDIR;
    }
    return systemErrorFromWin32(code);
}

std::expected<void, SystemError> writeAll(HANDLE file, const char *data, qsizetype size)
{
    while (size > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(size, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr))
            return std::unexpected(lastSystemError());
        if (written == 0)
            return std::unexpected(EIO);
        data += written;
        size -= written;
    }
    return {};
}

// A name held as its UTF-16 units, so that no name is changed on its way.
QByteArray heldPath(const QString &path)
{
    return QByteArray(reinterpret_cast<const char *>(path.utf16()), path.size() * 2);
}

QString pathHeld(const QByteArray &held)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(held.constData()),
                              held.size() / 2);
}

// Why the entry of those attributes cannot be opened as a file: a link or junction (never
// followed), a folder; 0 when it may be (or is absent: INVALID_FILE_ATTRIBUTES).
SystemError whyNotAFileByAttributes(DWORD attributes)
{
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return ELOOP;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EISDIR;
    return 0;
}
