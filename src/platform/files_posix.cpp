#include "platform/files.h"
#include "platform/files_posix.h"
#include "platform/folderlisting.h"
#include "platform/utf8_text.h"

#include <QFile>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

// Hidden is a leading dot, in a name's bytes as in its units: the listing leaves such names
// out, and isHiddenName keeps a run from making one.
constexpr bool isHiddenFirst(char32_t first) { return first == u'.'; }

// The file system's bytes of folder/name. File names are UTF-8 here, as QFile::encodeName
// has them. A run asks this twice for every file of one folder, so the folder's bytes are
// kept from the call before.
QByteArray encodedPath(const QString &folder, const QString &name)
{
    thread_local QString lastFolder;
    thread_local QByteArray lastFolderBytes;
    if (folder != lastFolder || lastFolder.isNull()) {
        lastFolder = folder;
        lastFolderBytes = folder.toUtf8();
        if (!lastFolderBytes.endsWith('/'))
            lastFolderBytes.append('/');
    }
    // One buffer, the name encoded straight into it behind the folder.
    QByteArray path(lastFolderBytes.size() + name.size() * 3, Qt::Uninitialized);
    std::memcpy(path.data(), lastFolderBytes.constData(), size_t(lastFolderBytes.size()));
    QStringEncoder utf8(QStringEncoder::Utf8);
    const char *end = utf8.appendToBuffer(path.data() + lastFolderBytes.size(), name);
    path.truncate(end - path.constData());
    return path;
}


// A bare name's file system bytes (UTF-8, as QFile::encodeName gives them) with their NUL, on
// the stack for any name a folder can hold: a run asks this twice for every file.
class EncodedName
{
public:
    explicit EncodedName(QStringView name)
    {
        char *buffer = m_inline;
        if (name.size() * 3 + 1 > qsizetype(sizeof m_inline)) {
            m_large.resize(name.size() * 3 + 1);
            buffer = m_large.data();
        }
        // ASCII, the common case, narrows unit for unit; anything else goes to Qt's encoder,
        // as QFile::encodeName does.
        if (const qsizetype ascii = writeLeadingAscii(buffer, name); ascii == name.size()) {
            buffer[ascii] = '\0';
        } else {
            QStringEncoder utf8(QStringEncoder::Utf8);
            *utf8.appendToBuffer(buffer, name) = '\0';
        }
        m_bytes = buffer;
    }
    EncodedName(const EncodedName &) = delete;
    EncodedName &operator=(const EncodedName &) = delete;

    const char *constData() const { return m_bytes; }

private:
    char m_inline[1024];
    QByteArray m_large;
    const char *m_bytes = nullptr;
};

// Whether the process may act on files it does not own (CAP_FOWNER in its effective set), as
// the sticky bit asks of a rename.
bool mayActOnOthersFiles()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return geteuid() == 0;
    return (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

// Whether the file system of the open folder compares names byte by byte. The file systems that
// fold case say so by their type, and ext4 and f2fs by a flag on a folder made to fold case.
bool namesCompareExactlyAt(int folderFd)
{
    struct statfs fs;
    if (fstatfs(folderFd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x4d44:     // FAT
    case 0x2011bab0: // exFAT
    case 0x5346544e: // NTFS
    case 0x65735546: // FUSE (ntfs-3g, exFAT and others): the file system behind it is unknown
    case 0xff534d42: // CIFS
    case 0xfe534d42: // SMB2
    case 0x517b:     // SMB
    case 0x482b:     // HFS+
    case 0x4858:     // HFS
    case 0x9660:     // ISO 9660
        return false;
    default:
        break;
    }
    int flags = 0;
    return !(ioctl(folderFd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL));
}

bool namesCompareExactly(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool exact = namesCompareExactlyAt(fd);
    ::close(fd);
    return exact;
}

// Whether the open folder lists one of the two names and not the other.
bool listsOneOf(int folderFd, const char *first, const char *second)
{
    const int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return false;
    DIR *dir = fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    bool listsFirst = false, listsSecond = false;
    while (const dirent *entry = readdir(dir)) {
        listsFirst = listsFirst || std::strcmp(entry->d_name, first) == 0;
        listsSecond = listsSecond || std::strcmp(entry->d_name, second) == 0;
    }
    closedir(dir);
    return listsFirst != listsSecond;
}

enum class EntryKind { File, Folder, Other };

EntryKind kindOf(int dirFd, const dirent *entry)
{
    switch (entry->d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat st;
        if (fstatat(dirFd, entry->d_name, &st, 0) != 0)
            return EntryKind::Other;
        if (S_ISREG(st.st_mode))
            return EntryKind::File;
        if (S_ISDIR(st.st_mode))
            return EntryKind::Folder;
        return EntryKind::Other;
    }
    default:
        return EntryKind::Other;
    }
}

// Calls visit(dirFd, entry) for every entry of the folder but "." and "..", in the order read;
// the system's reason when the folder cannot be opened or read to its end.
template <typename Visit>
std::expected<void, SystemError> forEachEntry(const QString &folder, Visit &&visit)
{
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return std::unexpected(errno);
    const int fd = dirfd(dir);
    errno = 0;
    while (const dirent *entry = readdir(dir)) {
        const char *n = entry->d_name;
        if (!(n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))))
            visit(fd, entry);
        errno = 0; // what visit left there is no error of the read
    }
    const int readError = errno;
    closedir(dir);
    if (readError != 0)
        return std::unexpected(readError);
    return {};
}

// renameat2 answers these where the kernel or the file system lacks RENAME_NOREPLACE.
bool noAtomicNoReplace(int error) { return error == EINVAL || error == ENOSYS; }

// link answers these where the file system has no hard links.
bool noHardLinks(int error) { return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP; }

// The renames below take names relative to dirFd: bare names in an open folder, or full paths
// with AT_FDCWD.
RenameResult renameAtomic(int dirFd, const char *from, const char *to, int &error)
{
    if (renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE) == 0)
        return RenameResult::Renamed;
    error = errno;
    return error == EEXIST ? RenameResult::Exists : RenameResult::Failed;
}

// A second name for the file, then the old one dropped: link() never replaces.
RenameResult renameByHardLink(int dirFd, const char *from, const char *to, int &error)
{
    if (linkat(dirFd, from, dirFd, to, 0) != 0) {
        error = errno;
        return error == EEXIST ? RenameResult::Exists : RenameResult::Failed;
    }
    if (unlinkat(dirFd, from, 0) != 0) {
        error = errno;
        unlinkat(dirFd, to, 0);
        return RenameResult::Failed;
    }
    return RenameResult::Renamed;
}

// For file systems without either: claim the new name with an exclusive create, then move the
// file over that empty claim, which is ours.
RenameResult renameByPlaceholder(int dirFd, const char *from, const char *to, int &error)
{
    const int fd = openat(dirFd, to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return error == EEXIST ? RenameResult::Exists : RenameResult::Failed;
    }
    close(fd);
    if (renameat(dirFd, from, dirFd, to) != 0) {
        error = errno;
        unlinkat(dirFd, to, 0);
        return RenameResult::Failed;
    }
    return RenameResult::Renamed;
}

RenameResult renameBy(NoReplaceMethod method, int dirFd, const char *from, const char *to,
                      int &error)
{
    switch (method) {
    case NoReplaceMethod::Atomic:
        return renameAtomic(dirFd, from, to, error);
    case NoReplaceMethod::HardLink:
        return renameByHardLink(dirFd, from, to, error);
    case NoReplaceMethod::Placeholder:
        return renameByPlaceholder(dirFd, from, to, error);
    }
    return RenameResult::Failed;
}

// Each way in turn, the next only where the file system lacks the one before; error takes the
// last one's reason.
RenameResult renameNoReplace(int dirFd, const char *from, const char *to, int &error)
{
    RenameResult result = renameAtomic(dirFd, from, to, error);
    if (result != RenameResult::Failed || !noAtomicNoReplace(error))
        return result;
    result = renameByHardLink(dirFd, from, to, error);
    if (result != RenameResult::Failed || !noHardLinks(error))
        return result;
    return renameByPlaceholder(dirFd, from, to, error);
}

// One file under both names of the open folder, and not through two hard links of it (a file
// with more than one link may still be reached under two spellings of one name; that is left to
// a collision). Through FUSE (exfat-fuse, fusefat) a file system that ignores case gives each
// spelling an inode number of its own: there both resolve, and the folder lists one of them only.
bool sameEntryAt(int dirFd, const char *first, const char *second)
{
    struct stat a;
    struct stat b;
    if (fstatat(dirFd, first, &a, AT_SYMLINK_NOFOLLOW) != 0
        || fstatat(dirFd, second, &b, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (std::strcmp(first, second) == 0)
        return true;
    if (a.st_dev != b.st_dev || (!S_ISDIR(a.st_mode) && a.st_nlink != 1))
        return false;
    if (a.st_ino == b.st_ino)
        return true;
    // Rare (a case-only rename that met its own file), so the folder is read only then.
    return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && !namesCompareExactlyAt(dirFd)
        && listsOneOf(dirFd, first, second);
}

// What an entry that is not a file is, as an error.
SystemError notAFile(mode_t mode)
{
    return S_ISDIR(mode) ? EISDIR : notRegularFileError;
}

// Fills st for the open fd and tells why it is no regular file; none when it is one.
std::optional<SystemError> whyNotARegularFile(int fd, struct stat &st)
{
    if (fstat(fd, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return notAFile(st.st_mode);
    return std::nullopt;
}

// Opens dirFd/name for appending, never through a link; created tells whether this open made
// the file.
std::expected<int, SystemError> openForAppend(int dirFd, const char *name, bool *created = nullptr)
{
    // O_NONBLOCK keeps a FIFO of that name from hanging the open; it is refused just below.
    // Read access too where the file grants it, to tell how it ends (endsAtLineEnd).
    const int flags = O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // Made anew where it is absent, so that it is known to be this run's own.
    int fd = openat(dirFd, name, O_RDWR | O_EXCL | flags, 0666);
    if (created)
        *created = fd >= 0;
    if (fd < 0 && errno == EEXIST)
        fd = openat(dirFd, name, O_RDWR | flags, 0666);
    if (fd < 0 && errno == EACCES)
        fd = openat(dirFd, name, O_WRONLY | flags, 0666);
    if (fd < 0) {
        // ENXIO: a FIFO that no one reads, or a device that is not there.
        return std::unexpected(errno == ENXIO ? notRegularFileError : errno);
    }
    struct stat st;
    if (const auto error = whyNotARegularFile(fd, st)) {
        ::close(fd);
        return std::unexpected(*error);
    }
    fcntl(fd, F_SETFL, O_APPEND);
    return fd;
}

// An exclusive flock on the whole file without waiting.
LockResult lockWithoutWaiting(int fd)
{
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return LockResult::Locked;
        if (errno == EWOULDBLOCK)
            return LockResult::HeldElsewhere;
        if (errno != EINTR)
            return LockResult::Unsupported; // ENOLCK, EOPNOTSUPP, EINVAL: no locks here
    }
}

} // namespace

// --- shared by the POSIX sources (files_posix.h) ---

bool isBareName(QStringView name)
{
    // "." and ".." by their units, the rest four units at a time: a run asks this twice for
    // every file.
    const qsizetype n = name.size();
    if (n == 0 || (n <= 2 && name[0] == u'.' && name[n - 1] == u'.'))
        return false;
    const char16_t *at = name.utf16();
    const char16_t *const end = at + n;
    constexpr std::uint64_t lanes = 0x0001000100010001u, high = lanes * 0x8000;
    const auto holdsZero = [](std::uint64_t four) { return ((four - lanes) & ~four & high) != 0; };
    for (std::uint64_t four; end - at >= 4; at += 4) {
        std::memcpy(&four, at, sizeof four);
        if (holdsZero(four) || holdsZero(four ^ (lanes * u'/')))
            return false;
    }
    return std::none_of(at, end, [](char16_t c) { return c == u'/' || c == 0; });
}

std::expected<void, SystemError> writeAll(int fd, const char *data, qsizetype size,
                                          qsizetype *written)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            if (written)
                *written = done;
            return std::unexpected(error);
        }
        done += n;
    }
    return {};
}

namespace {

// Each entry's name and whether it is a regular file, as listAllEntries tells them; the
// regular files' names made only where wanted.
template <typename Visit>
std::expected<void, SystemError> visitEntries(const QString &folder, bool regularFilesToo,
                                              Visit &&visit)
{
    return forEachEntry(folder, [&](int dirFd, const dirent *entry) {
        struct stat st;
        const bool regular = entry->d_type == DT_REG
            || (entry->d_type == DT_UNKNOWN
                && fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG(st.st_mode));
        if ((!regular || regularFilesToo) && isExactUtf8(entry->d_name))
            visit(QFile::decodeName(entry->d_name), regular);
    });
}

} // namespace

std::expected<void, SystemError>
visitAllEntries(const QString &folder, const std::function<void(const QString &, bool)> &visit)
{
    return visitEntries(folder, true, visit);
}

std::expected<QStringList, SystemError> listNotRegularFiles(const QString &folder)
{
    QStringList names;
    const auto read =
        visitEntries(folder, false, [&](const QString &name, bool) { names.append(name); });
    if (!read)
        return std::unexpected(read.error());
    return names;
}

std::expected<FolderListing, SystemError> readFolder(const QString &folder)
{
    FolderListing listing;
    // The block grows by doubling and each name is copied straight in: a folder of a hundred
    // thousand files appends as many names.
    QByteArray &block = listing.fileNames;
    qsizetype used = 0;
    const auto read = forEachEntry(folder, [&](int dirFd, const dirent *entry) {
        if (isHiddenFirst(entry->d_name[0]))
            return;
        switch (kindOf(dirFd, entry)) {
        case EntryKind::File: {
            // With its NUL: the block's separator.
            const qsizetype length = qsizetype(std::strlen(entry->d_name)) + 1;
            if (block.size() - used < length)
                block.resize(std::max(block.size() * 2, used + std::max<qsizetype>(length, 4096)));
            std::memcpy(block.data() + used, entry->d_name, size_t(length));
            used += length;
            ++listing.fileCount;
            break;
        }
        case EntryKind::Folder:
            if (isExactUtf8(entry->d_name))
                listing.subfolders.append(QFile::decodeName(entry->d_name));
            break;
        default:
            break;
        }
    });
    if (!read)
        return std::unexpected(read.error());
    block.truncate(used);
    return listing;
}

std::expected<FilePart, SystemError> readFilePart(const QString &folder, const QString &name,
                                                  qint64 end, qint64 maxBytes)
{
    if (!isBareName(name) || maxBytes < 0)
        return std::unexpected(EINVAL);
    // O_NONBLOCK keeps a FIFO of that name from hanging the open; it is refused just below. A
    // socket cannot be opened at all (ENXIO), and is no regular file either.
    const int fd = ::open(encodedPath(folder, name).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(errno == ENXIO ? notRegularFileError : errno);
    struct stat st;
    if (const auto error = whyNotARegularFile(fd, st)) {
        ::close(fd);
        return std::unexpected(*error);
    }
    FilePart part;
    part.size = qint64(st.st_size);
    if (end < 0 || end > part.size)
        end = part.size;
    part.start = std::max<qint64>(0, end - maxBytes);
    part.bytes.resize(qsizetype(end - part.start));
    qsizetype got = 0;
    while (got < part.bytes.size()) {
        const ssize_t n = ::pread(fd, part.bytes.data() + got, size_t(part.bytes.size() - got),
                                  off_t(part.start + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return std::unexpected(error);
        }
        if (n == 0)
            break;
        got += n;
    }
    part.bytes.truncate(got);
    ::close(fd);
    return part;
}

bool canReadFolder(const QString &folder)
{
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    closedir(dir);
    return true;
}

std::expected<QString, SystemError> resolveFolder(const QString &path)
{
    char *resolved = realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved)
        return std::unexpected(errno);
    const QByteArray bytes(resolved);
    std::free(resolved);
    if (!isExactUtf8(bytes))
        return std::unexpected(undecodableNameError);
    struct stat st;
    if (stat(bytes.constData(), &st) != 0)
        return std::unexpected(errno);
    if (!S_ISDIR(st.st_mode))
        return std::unexpected(ENOTDIR);
    DIR *dir = opendir(bytes.constData());
    if (!dir)
        return std::unexpected(errno);
    closedir(dir);
    return QFile::decodeName(bytes);
}

bool isHiddenName(QStringView name)
{
    return !name.isEmpty() && isHiddenFirst(name.front().unicode());
}

bool entryExists(const QString &folder, const QString &name)
{
    if (!isBareName(name))
        return false;
    struct stat st;
    return lstat(encodedPath(folder, name).constData(), &st) == 0;
}

bool isSameEntry(const QString &folder, const QString &first, const QString &second)
{
    const auto open = OpenFolder::open(folder);
    return open && open->isSameEntry(first, second);
}

RenamePredictor::RenamePredictor(const QString &folder) : m_folder(folder)
{
    const QByteArray folderBytes = QFile::encodeName(folder);
    m_nameMax = pathconf(folderBytes.constData(), _PC_NAME_MAX);
    // Write and search permission on the folder, by the effective ids as the rename itself is
    // judged; a read-only file system answers here too.
    struct stat folderStat;
    m_changeable = faccessat(AT_FDCWD, folderBytes.constData(), W_OK | X_OK, AT_EACCESS) == 0
        && stat(folderBytes.constData(), &folderStat) == 0;
    if (m_changeable) {
        m_sticky = (folderStat.st_mode & S_ISVTX) != 0;
        m_owner = folderStat.st_uid;
    }
    m_exactNames = namesCompareExactly(folderBytes);
}

RenameResult RenamePredictor::predict(const QString &from, const QString &to, bool fromPresent,
                                      bool toPresent, SystemError *why) const
{
    const auto failed = [why](SystemError error) {
        if (why)
            *why = error;
        return RenameResult::Failed;
    };
    if (!isBareName(from) || !isBareName(to))
        return failed(EINVAL);
    if (m_nameMax > 0 && QFile::encodeName(to).size() > m_nameMax)
        return failed(ENAMETOOLONG);
    if (!fromPresent)
        return failed(ENOENT);
    if (toPresent)
        return RenameResult::Exists;
    if (!m_changeable)
        return failed(EACCES);
    if (m_sticky) {
        struct stat fileStat;
        if (lstat(encodedPath(m_folder, from).constData(), &fileStat) != 0)
            return failed(errno);
        const uid_t self = geteuid();
        if (fileStat.st_uid != self && m_owner != self && !mayActOnOthersFiles())
            return failed(EPERM);
    }
    return RenameResult::Renamed;
}

// --- OpenFolder ---

std::expected<OpenFolder, SystemError> OpenFolder::open(const QString &path)
{
    // O_PATH: a folder that may be written and entered but not listed still takes renames.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(errno);
    return OpenFolder(fd);
}

OpenFolder::OpenFolder(OpenFolder &&other) noexcept
    : m_handle(std::exchange(other.m_handle, -1))
{
}

OpenFolder &OpenFolder::operator=(OpenFolder &&other) noexcept
{
    if (this != &other) {
        if (m_handle >= 0)
            ::close(int(m_handle));
        m_handle = std::exchange(other.m_handle, -1);
    }
    return *this;
}

OpenFolder::~OpenFolder()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

RenameResult OpenFolder::rename(const QString &from, const QString &to, SystemError *why) const
{
    int error = 0;
    RenameResult result = RenameResult::Failed;
    if (m_handle < 0)
        error = EBADF;
    else if (!isBareName(from) || !isBareName(to))
        error = EINVAL;
    else
        result = renameNoReplace(int(m_handle), EncodedName(from).constData(),
                                 EncodedName(to).constData(), error);
    if (why && result == RenameResult::Failed)
        *why = error;
    return result;
}

RenameResult renameInFolderBy(NoReplaceMethod method, const OpenFolder &folder, const QString &from,
                              const QString &to)
{
    if (folder.handle() < 0 || !isBareName(from) || !isBareName(to))
        return RenameResult::Failed;
    int error = 0;
    return renameBy(method, int(folder.handle()), EncodedName(from).constData(),
                    EncodedName(to).constData(), error);
}

bool OpenFolder::holdsFile(const QString &name) const
{
    struct stat st;
    return m_handle >= 0 && isBareName(name)
        && fstatat(int(m_handle), EncodedName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(st.st_mode);
}

bool OpenFolder::isSameEntry(const QString &first, const QString &second) const
{
    if (m_handle < 0 || !isBareName(first) || !isBareName(second))
        return false;
    return sameEntryAt(int(m_handle), EncodedName(first).constData(),
                       EncodedName(second).constData());
}

bool listsOneSpellingOnly(const OpenFolder &folder, const QString &first, const QString &second)
{
    if (folder.handle() < 0 || !isBareName(first) || !isBareName(second))
        return false;
    return listsOneOf(int(folder.handle()), EncodedName(first).constData(),
                      EncodedName(second).constData());
}

// --- AppendFile ---

std::expected<AppendFile, SystemError> AppendFile::open(const QString &folder, const QString &name)
{
    if (!isBareName(name))
        return std::unexpected(EINVAL);
    auto fd = openForAppend(AT_FDCWD, encodedPath(folder, name).constData());
    if (!fd)
        return std::unexpected(fd.error());
    return AppendFile(*fd);
}

std::expected<AppendFile, SystemError> AppendFile::open(const OpenFolder &folder,
                                                        const QString &name)
{
    if (!isBareName(name) || folder.handle() < 0)
        return std::unexpected(EINVAL);
    bool created = false;
    auto fd = openForAppend(int(folder.handle()), QFile::encodeName(name).constData(), &created);
    if (!fd)
        return std::unexpected(fd.error());
    return AppendFile(*fd, created);
}

std::expected<void, SystemError> AppendFile::probe(const QString &folder, const QString &name)
{
    if (!isBareName(name))
        return std::unexpected(EINVAL);
    const QByteArray path = encodedPath(folder, name);
    struct stat st;
    if (lstat(path.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return std::unexpected(ELOOP);
        if (!S_ISREG(st.st_mode))
            return std::unexpected(notAFile(st.st_mode));
        const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK
                                                    | O_CLOEXEC);
        if (fd < 0)
            return std::unexpected(errno);
        ::close(fd);
        return {};
    }
    if (errno != ENOENT)
        return std::unexpected(errno);
    if (access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return std::unexpected(errno);
    return {};
}

AppendFile::AppendFile(AppendFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_created(other.m_created)
{
}

AppendFile &AppendFile::operator=(AppendFile &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_created = other.m_created;
    }
    return *this;
}

AppendFile::~AppendFile() { close(); }

std::expected<void, SystemError> AppendFile::append(const QByteArray &bytes)
{
    if (m_fd < 0)
        return std::unexpected(EBADF);
    qsizetype written = 0;
    auto done = writeAll(m_fd, bytes.constData(), bytes.size(), &written);
    if (!done && written > 0) {
        // A full disk or a size limit took part of the bytes: cut them off again. Every write
        // appends, so they are the file's last bytes.
        const off_t end = lseek(m_fd, 0, SEEK_END);
        if (end >= written)
            while (ftruncate(m_fd, end - written) != 0 && errno == EINTR) {
            }
    }
    return done;
}

bool AppendFile::endsAtLineEnd() const
{
    struct stat st;
    if (m_fd < 0 || fstat(int(m_fd), &st) != 0 || st.st_size == 0)
        return true;
    char last = 0;
    if (pread(int(m_fd), &last, 1, st.st_size - 1) != 1)
        return true; // opened for writing only: cannot tell
    return last == '\n';
}

LockResult AppendFile::tryLock()
{
    return m_fd < 0 ? LockResult::Unsupported : lockWithoutWaiting(int(m_fd));
}

bool isLockHeldElsewhere(const QString &folder, const QString &name)
{
    if (!isBareName(name))
        return false;
    const int fd = ::open(encodedPath(folder, name).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Closing lets go of a lock taken here.
    const bool held = lockWithoutWaiting(fd) == LockResult::HeldElsewhere;
    ::close(fd);
    return held;
}

void AppendFile::close()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

void AppendFile::closeRemovingIfUnused(const OpenFolder &folder, const QString &name)
{
    struct stat open, named;
    const QByteArray bytes = QFile::encodeName(name);
    if (m_fd >= 0 && m_created && folder.handle() >= 0 && fstat(int(m_fd), &open) == 0
        && open.st_size == 0
        && fstatat(int(folder.handle()), bytes.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && named.st_dev == open.st_dev && named.st_ino == open.st_ino)
        unlinkat(int(folder.handle()), bytes.constData(), 0);
    close();
}
