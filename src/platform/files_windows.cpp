#include "platform/files.h"
#include "platform/folderlisting.h"
#include "platform/paths.h"
#include "platform/win32_windows.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Milliseconds between the tries of a move another program holds up; 0 ends them.
constexpr int sharingRetryPauses[] = {20, 40, 80, 120, 240, 0};

bool isBareName(const QString &name) { return nameError(name) == 0; }

enum class EntryKind { File, Folder, Other };

bool isHidden(DWORD attributes)
{
    return attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

EntryKind kindOf(const QString &folder, const WIN32_FIND_DATAW &entry)
{
    DWORD attributes = entry.dwFileAttributes;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A link or junction counts for what it leads to; one that leads nowhere is neither.
        attributes = GetFileAttributesW(wide(win32LiteralPath(folder, fromWide(entry.cFileName))));
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return EntryKind::Other;
    }
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return EntryKind::Other;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::File;
}

// Calls visit(name, entry) for every entry of the folder but "." and "..", in the order read.
template <typename Visit>
std::expected<void, SystemError> forEachEntry(const QString &folder, Visit &&visit)
{
    const QString full = win32LiteralPath(folder);
    if (full.isEmpty())
        return std::unexpected(ENOENT);
    const QString pattern = full.endsWith(u'\\') ? full + u'*' : full + u"\\*"_s;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileExW(wide(pattern), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        // The root of an empty drive has not even "." in it.
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return {};
        return std::unexpected(lastSystemError());
    }
    do {
        const QString name = fromWide(entry.cFileName);
        if (name != u"." && name != u"..")
            visit(full, name, entry);
    } while (FindNextFileW(find, &entry));
    const DWORD end = GetLastError();
    FindClose(find);
    if (end != ERROR_NO_MORE_FILES)
        return std::unexpected(systemErrorFromWin32(end));
    return {};
}

// Whether the folder's access list lets this process add a file to it.
bool mayAddFile(const QString &folder)
{
    const SECURITY_INFORMATION wanted =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    GetFileSecurityW(wide(folder), wanted, nullptr, 0, &size);
    if (size == 0)
        return false;
    QByteArray descriptor(qsizetype(size), Qt::Uninitialized);
    if (!GetFileSecurityW(wide(folder), wanted, descriptor.data(), size, &size))
        return false;

    HANDLE token = nullptr;
    HANDLE processToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(),
                          TOKEN_IMPERSONATE | TOKEN_QUERY | TOKEN_DUPLICATE | STANDARD_RIGHTS_READ,
                          &processToken))
        return false;
    const bool duplicated = DuplicateToken(processToken, SecurityImpersonation, &token);
    CloseHandle(processToken);
    if (!duplicated)
        return false;

    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                               FILE_ALL_ACCESS};
    DWORD access = FILE_ADD_FILE;
    MapGenericMask(&access, &mapping);
    PRIVILEGE_SET privileges;
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    const bool checked = AccessCheck(descriptor.data(), token, access, &mapping, &privileges,
                                     &privilegesSize, &granted, &allowed);
    CloseHandle(token);
    return checked && allowed;
}

// Why an opened entry is no regular file on a disk; 0 when it is one.
SystemError whyNotARegularFile(HANDLE file)
{
    FILE_ATTRIBUTE_TAG_INFO info{};
    const bool known = GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info);
    if (known && (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return ELOOP;
    if (known && (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return EISDIR;
    if (!known || GetFileType(file) != FILE_TYPE_DISK)
        return notRegularFileError;
    return 0;
}

// Opens folder\name to append to it, created when absent; never through a link or junction.
// created, when given, tells whether this open made the file.
std::expected<HANDLE, SystemError> openForAppend(const QString &folder, const QString &name,
                                                 bool *created = nullptr)
{
    const QString path = win32LiteralPath(folder, name);
    if (path.isEmpty())
        return std::unexpected(ENOENT);
    if (const SystemError refused = whyNotAFileByAttributes(attributesOf(path)))
        return std::unexpected(refused);
    // Writes go to the end (see appendAtEnd); FILE_WRITE_DATA lets a failed write be cut off
    // again, and reading, where the file grants it, tells how it ends (endsAtLineEnd). The
    // reparse flag opens a link or junction made in the meantime as itself, refused below.
    const DWORD access = FILE_APPEND_DATA | FILE_WRITE_DATA | FILE_READ_ATTRIBUTES;
    const auto create = [&](DWORD rights) {
        return CreateFileW(wide(path), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                           nullptr);
    };
    HANDLE file = create(access | FILE_READ_DATA);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        file = create(access);
    if (file == INVALID_HANDLE_VALUE)
        return std::unexpected(notFoundError(GetLastError(), folder));
    if (created)
        *created = GetLastError() != ERROR_ALREADY_EXISTS;
    if (const SystemError refused = whyNotARegularFile(file)) {
        CloseHandle(file);
        return std::unexpected(refused);
    }
    return file;
}

// The file's identity on its volume, without following a link.
bool identityOf(const QString &path, BY_HANDLE_FILE_INFORMATION &info);

// The folder an open handle stands for, as a literal path ("\\?\C:\Photos"), its buffer grown
// to what the call asks for. wine answers ERROR_MORE_DATA for every buffer once the path is
// longer than MAX_PATH: the literal path it was opened by stands in then, when it still leads
// to that very folder.
std::expected<QString, SystemError> finalPath(HANDLE folder, const QString &openedBy)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(folder, buffer.data(), DWORD(buffer.size()),
                                                  FILE_NAME_NORMALIZED);
        if (n == 0)
            break;
        if (n < buffer.size())
            return fromWide(buffer.data(), n);
        buffer.resize(n); // the size it needs, its NUL included
    }
    const DWORD error = GetLastError();
    BY_HANDLE_FILE_INFORMATION opened{};
    BY_HANDLE_FILE_INFORMATION named{};
    if ((error == ERROR_MORE_DATA || error == ERROR_NOT_ENOUGH_MEMORY)
        && GetFileInformationByHandle(folder, &opened) && identityOf(openedBy, named)
        && opened.dwVolumeSerialNumber == named.dwVolumeSerialNumber
        && opened.nFileIndexHigh == named.nFileIndexHigh
        && opened.nFileIndexLow == named.nFileIndexLow)
        return openedBy;
    return std::unexpected(systemErrorFromWin32(error));
}

// The file's identity on its volume, without following a link.
bool identityOf(const QString &path, BY_HANDLE_FILE_INFORMATION &info)
{
    HANDLE entry = CreateFileW(wide(path), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (entry == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(entry, &info);
    CloseHandle(entry);
    return known;
}

bool sameEntryIn(const QString &folder, const QString &first, const QString &second)
{
    if (!isBareName(first) || !isBareName(second))
        return false;
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    if (!identityOf(win32LiteralPath(folder, first), a)
        || !identityOf(win32LiteralPath(folder, second), b))
        return false;
    // Hard links share the identity but not the name: one entry is one name, as the file
    // system compares names (without regard to case, the way NTFS and FAT do).
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh
        && a.nFileIndexLow == b.nFileIndexLow
        && CompareStringOrdinal(wide(first), int(first.size()), wide(second), int(second.size()),
                                TRUE)
        == CSTR_EQUAL;
}

// One WriteFile at the end of the file, whoever else appends: the offset 0xFFFFFFFFFFFFFFFF
// means "at the end" for a handle that may also write elsewhere.
bool appendAtEnd(HANDLE file, const char *data, DWORD size, DWORD &written)
{
    OVERLAPPED atEnd{};
    atEnd.Offset = 0xFFFFFFFF;
    atEnd.OffsetHigh = 0xFFFFFFFF;
    return WriteFile(file, data, size, &written, &atEnd);
}

std::atomic<int> refusalsForTests{0};

// One MoveFileExW, or the sharing violation the tests stand in for it.
bool moveOnce(const QString &fromPath, const QString &toPath)
{
    for (int left = refusalsForTests.load(); left > 0;) {
        if (refusalsForTests.compare_exchange_weak(left, left - 1)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
    }
    // Without MOVEFILE_REPLACE_EXISTING the move never replaces; a name that differs only in
    // letter case names the same file, which the move renames in place.
    return MoveFileExW(wide(fromPath), wide(toPath), 0);
}

// Renames folder\from to folder\to, names already checked to be bare names; why takes the
// reason of a failure.
RenameResult moveNoReplace(const QString &folder, const QString &from, const QString &to,
                           SystemError &why)
{
    const QString fromPath = win32LiteralPath(folder, from);
    const QString toPath = win32LiteralPath(folder, to);
    if (fromPath.isEmpty()) {
        why = EINVAL;
        return RenameResult::Failed;
    }
    // Another program holding the file open (Explorer making a thumbnail, a viewer, a virus
    // scan, a sync client) lets go within moments: the move is tried again for about half a
    // second before it counts as failed.
    for (const int pause : sharingRetryPauses) {
        if (moveOnce(fromPath, toPath))
            return RenameResult::Renamed;
        if (GetLastError() != ERROR_SHARING_VIOLATION || pause == 0)
            break;
        Sleep(DWORD(pause));
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return RenameResult::Exists;
    why = systemErrorFromWin32(error);
    return RenameResult::Failed;
}

// An exclusive lock without waiting. Windows locks keep every other handle from the bytes they
// cover: one byte far past any end a file can reach is locked instead, so readers and the
// appends themselves are never held up, and the lock only keeps out those who ask for it too.
LockResult lockWithoutWaiting(HANDLE file)
{
    OVERLAPPED at{};
    at.Offset = 0xFFFFFFFE;
    at.OffsetHigh = 0x7FFFFFFF;
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return LockResult::Locked;
    return GetLastError() == ERROR_LOCK_VIOLATION ? LockResult::HeldElsewhere
                                                  : LockResult::Unsupported;
}

} // namespace

// --- for the tests (win32_windows.h) ---

void refuseRenamesForTests(int count) { refusalsForTests = count; }

// --- the file system interface ---

namespace {

// Whether an entry of these attributes is no regular file: a link or junction is a reparse
// point, whatever it leads to.
bool isNotRegularFile(DWORD attributes)
{
    return attributes
        & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE);
}

} // namespace

std::expected<void, SystemError>
visitAllEntries(const QString &folder, const std::function<void(const QString &, bool)> &visit)
{
    return forEachEntry(folder, [&](const QString &, const QString &name,
                                    const WIN32_FIND_DATAW &entry) {
        visit(name, !isNotRegularFile(entry.dwFileAttributes));
    });
}

std::expected<QStringList, SystemError> listNotRegularFiles(const QString &folder)
{
    QStringList names;
    auto read = forEachEntry(folder, [&](const QString &, const QString &name,
                                         const WIN32_FIND_DATAW &entry) {
        if (isNotRegularFile(entry.dwFileAttributes))
            names.append(name);
    });
    if (!read)
        return std::unexpected(read.error());
    return names;
}

std::expected<FolderListing, SystemError> readFolder(const QString &folder)
{
    FolderListing listing;
    auto read = forEachEntry(folder, [&](const QString &full, const QString &name,
                                         const WIN32_FIND_DATAW &entry) {
        if (isHidden(entry.dwFileAttributes))
            return;
        switch (kindOf(full, entry)) {
        case EntryKind::File:
            // With its NUL: the block's separator.
            listing.fileNames.append(name.toUtf8());
            listing.fileNames.append('\0');
            ++listing.fileCount;
            break;
        case EntryKind::Folder:
            listing.subfolders.append(name);
            break;
        default:
            break;
        }
    });
    if (!read)
        return std::unexpected(read.error());
    return listing;
}

std::expected<FilePart, SystemError> readFilePart(const QString &folder, const QString &name,
                                                  qint64 end, qint64 maxBytes)
{
    if (const SystemError refused = nameError(name))
        return std::unexpected(refused);
    if (maxBytes < 0)
        return std::unexpected(EINVAL);
    const QString path = win32LiteralPath(folder, name);
    if (path.isEmpty())
        return std::unexpected(ENOENT);
    if (const SystemError refused = whyNotAFileByAttributes(attributesOf(path)))
        return std::unexpected(refused);
    // The reparse flag opens a link made in the meantime as itself, which is refused below.
    HANDLE file = CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::unexpected(lastSystemError());
    if (const SystemError refused = whyNotARegularFile(file)) {
        CloseHandle(file);
        return std::unexpected(refused);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        const SystemError error = lastSystemError();
        CloseHandle(file);
        return std::unexpected(error);
    }
    FilePart part;
    part.size = size.QuadPart;
    if (end < 0 || end > part.size)
        end = part.size;
    part.start = std::max<qint64>(0, end - maxBytes);
    LARGE_INTEGER start{};
    start.QuadPart = part.start;
    if (start.QuadPart > 0 && !SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
        const SystemError error = lastSystemError();
        CloseHandle(file);
        return std::unexpected(error);
    }
    part.bytes.reserve(qsizetype(end - part.start));
    char buffer[65536];
    while (part.bytes.size() < end - part.start) {
        const DWORD wanted =
            DWORD(std::min<qint64>(qint64(sizeof buffer), end - part.start - part.bytes.size()));
        DWORD n = 0;
        if (!ReadFile(file, buffer, wanted, &n, nullptr)) {
            const SystemError error = lastSystemError();
            CloseHandle(file);
            return std::unexpected(error);
        }
        if (n == 0)
            break;
        part.bytes.append(buffer, qsizetype(n));
    }
    CloseHandle(file);
    return part;
}

// Windows hides by attribute, never by name: a leading "." is an ordinary name there.
bool isHiddenName(QStringView) { return false; }

bool canReadFolder(const QString &folder)
{
    const QString full = win32LiteralPath(folder);
    if (full.isEmpty())
        return false;
    const DWORD attributes = GetFileAttributesW(wide(full));
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    WIN32_FIND_DATAW entry;
    const QString pattern = full.endsWith(u'\\') ? full + u'*' : full + u"\\*"_s;
    HANDLE find = FindFirstFileExW(wide(pattern), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                   nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    FindClose(find);
    return true;
}

bool entryExists(const QString &folder, const QString &name)
{
    if (!isBareName(name))
        return false;
    const QString path = win32LiteralPath(folder, name);
    return !path.isEmpty() && attributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

std::expected<QString, SystemError> resolveFolder(const QString &path)
{
    // The system takes ".." by the path's text (a junction's ".." is the folder it stands in).
    const QString full = win32FullPath(path.isEmpty() ? QStringLiteral(".") : path);
    const QString literal = full.isEmpty() ? QString() : win32LiteralPath(full);
    if (literal.isEmpty())
        return std::unexpected(ENOENT);
    const DWORD attributes = GetFileAttributesW(wide(literal));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::unexpected(lastSystemError());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::unexpected(ENOTDIR);
    if (!canReadFolder(literal))
        return std::unexpected(EACCES);
    return absoluteCleanPath(full);
}

bool isSameEntry(const QString &folder, const QString &first, const QString &second)
{
    return sameEntryIn(folder, first, second);
}

// On Windows m_nameMax, m_sticky and m_owner are unused: names are limited in UTF-16 units
// (isBareName), and folders have no sticky bit.
RenamePredictor::RenamePredictor(const QString &folder) : m_folder(folder)
{
    const QString full = win32LiteralPath(folder);
    if (full.isEmpty())
        return;
    // A read-only volume (a CD, a write-protected card) refuses every change.
    DWORD flags = 0;
    const QString root = pathRoot(win32FullPath(folder));
    const bool readOnly =
        GetVolumeInformationW(wide(root), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)
        && (flags & FILE_READ_ONLY_VOLUME);
    m_changeable = !readOnly && canReadFolder(full) && mayAddFile(full);
    // NTFS and FAT fold case; a folder set case-sensitive is rare, and cannot be told here.
    m_exactNames = false;
}

RenameResult RenamePredictor::predict(const QString &from, const QString &to, bool fromPresent,
                                      bool toPresent, SystemError *why) const
{
    SystemError error = nameError(from);
    if (!error)
        error = nameError(to);
    if (!error && !fromPresent)
        error = ENOENT;
    if (!error && toPresent)
        return RenameResult::Exists;
    if (!error && !m_changeable)
        error = EACCES;
    if (!error)
        return RenameResult::Renamed;
    if (why)
        *why = error;
    return RenameResult::Failed;
}

// --- OpenFolder ---
// The folder is opened as a process's working folder is: without FILE_SHARE_DELETE, so that it
// cannot be moved, renamed or removed while open, and names taken by its final path always reach
// the same folder. Renames inside it are not held up by that.

std::expected<OpenFolder, SystemError> OpenFolder::open(const QString &path)
{
    const QString full = win32LiteralPath(path);
    if (full.isEmpty())
        return std::unexpected(ENOENT);
    HANDLE folder = CreateFileW(wide(full), FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return std::unexpected(lastSystemError());
    FILE_BASIC_INFO info{};
    if (!GetFileInformationByHandleEx(folder, FileBasicInfo, &info, sizeof info)
        || !(info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(folder);
        return std::unexpected(ENOTDIR);
    }
    // Asked once: on a network share every question is a round trip, and a drive that stops
    // answering fails the run here rather than at every file.
    auto final = finalPath(folder, full);
    if (!final) {
        CloseHandle(folder);
        return std::unexpected(final.error());
    }
    return OpenFolder(fromHandle(folder), *final);
}

OpenFolder::OpenFolder(OpenFolder &&other) noexcept
    : m_handle(std::exchange(other.m_handle, noHandle)), m_path(std::move(other.m_path))
{
}

OpenFolder &OpenFolder::operator=(OpenFolder &&other) noexcept
{
    if (this != &other) {
        if (m_handle != noHandle)
            CloseHandle(toHandle(m_handle));
        m_handle = std::exchange(other.m_handle, noHandle);
        m_path = std::move(other.m_path);
    }
    return *this;
}

OpenFolder::~OpenFolder()
{
    if (m_handle != noHandle)
        CloseHandle(toHandle(m_handle));
}

RenameResult OpenFolder::rename(const QString &from, const QString &to, SystemError *why) const
{
    SystemError error = m_handle == noHandle ? EBADF : nameError(from);
    if (!error)
        error = nameError(to);
    const RenameResult result =
        error ? RenameResult::Failed : moveNoReplace(m_path, from, to, error);
    if (why && result == RenameResult::Failed)
        *why = error;
    return result;
}

RenameResult renameInFolderBy(NoReplaceMethod, const OpenFolder &folder, const QString &from,
                              const QString &to)
{
    return folder.rename(from, to);
}

bool OpenFolder::holdsFile(const QString &name) const
{
    if (m_handle == noHandle || nameError(name))
        return false;
    const QString path = win32LiteralPath(m_path, name);
    if (path.isEmpty())
        return false;
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !isNotRegularFile(attributes);
}

bool OpenFolder::isSameEntry(const QString &first, const QString &second) const
{
    return m_handle != noHandle && sameEntryIn(m_path, first, second);
}

bool listsOneSpellingOnly(const OpenFolder &folder, const QString &first, const QString &second)
{
    if (nameError(first) || nameError(second) || folder.handle() == noHandle)
        return false;
    bool listsFirst = false, listsSecond = false;
    const auto read = forEachEntry(folder.m_path, [&](const QString &, const QString &name,
                                             const WIN32_FIND_DATAW &) {
        listsFirst = listsFirst || name == first;
        listsSecond = listsSecond || name == second;
    });
    return read && listsFirst != listsSecond;
}

// --- AppendFile ---

std::expected<AppendFile, SystemError> AppendFile::open(const QString &folder, const QString &name)
{
    if (const SystemError refused = nameError(name))
        return std::unexpected(refused);
    auto file = openForAppend(folder, name);
    if (!file)
        return std::unexpected(file.error());
    return AppendFile(fromHandle(*file));
}

std::expected<AppendFile, SystemError> AppendFile::open(const OpenFolder &folder,
                                                        const QString &name)
{
    if (const SystemError refused = nameError(name))
        return std::unexpected(refused);
    if (folder.handle() == noHandle)
        return std::unexpected(EINVAL);
    bool created = false;
    auto file = openForAppend(folder.m_path, name, &created);
    if (!file)
        return std::unexpected(file.error());
    return AppendFile(fromHandle(*file), created);
}

std::expected<void, SystemError> AppendFile::probe(const QString &folder, const QString &name)
{
    if (const SystemError refused = nameError(name))
        return std::unexpected(refused);
    const QString path = win32LiteralPath(folder, name);
    if (path.isEmpty())
        return std::unexpected(ENOENT);
    const DWORD attributes = attributesOf(path);
    if (const SystemError refused = whyNotAFileByAttributes(attributes))
        return std::unexpected(refused);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DEVICE)
            return std::unexpected(notRegularFileError);
        HANDLE file = CreateFileW(wide(path), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return std::unexpected(lastSystemError());
        CloseHandle(file);
        return {};
    }
    const DWORD missing = GetLastError();
    if (missing != ERROR_FILE_NOT_FOUND)
        return std::unexpected(notFoundError(missing, folder));
    const QString folderPath = win32LiteralPath(folder);
    const DWORD folderAttributes = attributesOf(folderPath);
    if (folderAttributes == INVALID_FILE_ATTRIBUTES)
        return std::unexpected(lastSystemError());
    if (!(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::unexpected(ENOTDIR);
    if (!mayAddFile(folderPath))
        return std::unexpected(EACCES);
    return {};
}

AppendFile::AppendFile(AppendFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, noHandle)), m_created(other.m_created)
{
}

AppendFile &AppendFile::operator=(AppendFile &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, noHandle);
        m_created = other.m_created;
    }
    return *this;
}

AppendFile::~AppendFile() { close(); }

std::expected<void, SystemError> AppendFile::append(const QByteArray &bytes)
{
    if (m_fd == noHandle)
        return std::unexpected(EBADF);
    const HANDLE file = toHandle(m_fd);
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    qsizetype written = 0;
    while (left > 0) {
        DWORD n = 0;
        if (!appendAtEnd(file, data, DWORD(std::min<qsizetype>(left, 1 << 30)), n) || n == 0) {
            const SystemError error = n == 0 && GetLastError() == ERROR_SUCCESS ? EIO
                                                                                : lastSystemError();
            // A full disk took part of the bytes: cut them off again. Every write appends, so
            // they are the file's last bytes.
            LARGE_INTEGER size{};
            if (written > 0 && GetFileSizeEx(file, &size) && size.QuadPart >= written) {
                FILE_END_OF_FILE_INFO end{};
                end.EndOfFile.QuadPart = size.QuadPart - written;
                SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end);
            }
            return std::unexpected(error);
        }
        data += n;
        left -= n;
        written += n;
    }
    return {};
}

bool AppendFile::endsAtLineEnd() const
{
    LARGE_INTEGER size{};
    if (m_fd == noHandle || !GetFileSizeEx(toHandle(m_fd), &size) || size.QuadPart == 0)
        return true;
    OVERLAPPED at{};
    at.Offset = DWORD(size.QuadPart - 1);
    at.OffsetHigh = DWORD((size.QuadPart - 1) >> 32);
    char last = 0;
    DWORD n = 0;
    if (!ReadFile(toHandle(m_fd), &last, 1, &n, &at) || n != 1)
        return true; // opened for writing only: cannot tell
    return last == '\n';
}

LockResult AppendFile::tryLock()
{
    return m_fd == noHandle ? LockResult::Unsupported : lockWithoutWaiting(toHandle(m_fd));
}

bool isLockHeldElsewhere(const QString &folder, const QString &name)
{
    if (nameError(name))
        return false;
    const QString path = win32LiteralPath(folder, name);
    if (path.isEmpty())
        return false;
    HANDLE file = CreateFileW(wide(path), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Closing lets go of a lock taken here.
    const bool held = lockWithoutWaiting(file) == LockResult::HeldElsewhere;
    CloseHandle(file);
    return held;
}

void AppendFile::closeRemovingIfUnused(const OpenFolder &folder, const QString &name)
{
    BY_HANDLE_FILE_INFORMATION open{};
    const bool unused = m_fd != noHandle && m_created && folder.handle() != noHandle
        && !nameError(name) && GetFileInformationByHandle(toHandle(m_fd), &open)
        && open.nFileSizeHigh == 0 && open.nFileSizeLow == 0;
    close();
    if (!unused)
        return;
    // No open of the log lets anyone delete it, this one included: it is opened again to be
    // removed, shared with no one, so that no other run holds it meanwhile, and removed through
    // that open only while it is still the file this one made and still empty.
    HANDLE file = CreateFileW(wide(win32LiteralPath(folder.m_path, name)),
                              DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    BY_HANDLE_FILE_INFORMATION named{};
    FILE_DISPOSITION_INFO removed{};
    removed.DeleteFile = TRUE;
    if (GetFileInformationByHandle(file, &named)
        && named.dwVolumeSerialNumber == open.dwVolumeSerialNumber
        && named.nFileIndexHigh == open.nFileIndexHigh
        && named.nFileIndexLow == open.nFileIndexLow && named.nFileSizeHigh == 0
        && named.nFileSizeLow == 0)
        SetFileInformationByHandle(file, FileDispositionInfo, &removed, sizeof removed);
    CloseHandle(file);
}

void AppendFile::close()
{
    if (m_fd != noHandle)
        CloseHandle(toHandle(std::exchange(m_fd, noHandle)));
}
