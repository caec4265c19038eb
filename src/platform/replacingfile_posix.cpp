// ReplacingFile's own parts on Linux: the temporary file made beside the final name, held
// locked to its end (the stale ones of killed writers removed), the raw write, commit by
// renameat and discard.

#include "platform/replacingfile.h"

#include "platform/files_posix.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A writer makes its file without any permission, locks it, and only then gives it its
// permissions; it holds the lock until the file is moved into place or removed. So a file of
// a temporary name, of this user, with permissions, that no one holds locked, is one whose
// writer is gone (killed half-way): provably stale. Whether dirFd/name is free: absent, or
// such a stale file, which is removed.
bool freeIfStale(int dirFd, const char *name)
{
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    struct stat open, named;
    const bool stale = fstat(fd, &open) == 0 && S_ISREG(open.st_mode)
        && open.st_uid == geteuid() && (open.st_mode & 07777) != 0
        && flock(fd, LOCK_EX | LOCK_NB) == 0
        && fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0
        && named.st_dev == open.st_dev && named.st_ino == open.st_ino
        && unlinkat(dirFd, name, 0) == 0;
    ::close(fd);
    return stale;
}

// What the process's umask leaves of 0666: the permissions a new file gets.
mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::expected<ReplacingFile, SystemError> ReplacingFile::create(const QString &folder,
                                                                const QString &name)
{
    if (!isBareName(name))
        return std::unexpected(EINVAL);
    const int dirFd = ::open(QFile::encodeName(folder).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return std::unexpected(errno);
    const QByteArray finalName = QFile::encodeName(name);
    // A replaced file keeps its permissions.
    struct stat st;
    const mode_t mode = fstatat(dirFd, finalName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(st.st_mode)
        ? st.st_mode & 07777
        : newFileMode();
    int fd = -1;
    const auto taken = takeSlot(
        [&](const QByteArray &candidate) { return freeIfStale(dirFd, candidate.constData()); },
        [&](const QByteArray &candidate) -> std::expected<bool, SystemError> {
            fd = openat(dirFd, candidate.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0);
            if (fd < 0) // EEXIST: another writer took it just now
                return errno == EEXIST ? std::expected<bool, SystemError>(false)
                                       : std::unexpected(errno);
            while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            fchmod(fd, mode);
            return true;
        });
    if (!taken) {
        ::close(dirFd);
        return std::unexpected(taken.error());
    }
    return ReplacingFile(dirFd, fd, *taken, finalName);
}

std::expected<void, SystemError> ReplacingFile::writeOut(const QByteArray &bytes)
{
    return writeAll(m_fd, bytes.constData(), bytes.size());
}

std::expected<void, SystemError> ReplacingFile::commit()
{
    if (m_fd < 0)
        return std::unexpected(m_error ? m_error : EBADF);
    if (auto flushed = flush(); !flushed) {
        discard();
        return flushed;
    }
    // The data reaches the disk before the name does, so a crash leaves the old file or the
    // whole new one. The file stays open, its lock held, until it has its name: another list
    // run would take it for stale.
    if (fsync(m_fd) != 0
        || renameat(m_dirFd, m_tempName.constData(), m_dirFd, m_finalName.constData()) != 0) {
        m_error = errno;
        discard();
        return std::unexpected(m_error);
    }
    m_tempName.clear();
    ::close(std::exchange(m_fd, -1));
    fsync(m_dirFd);
    ::close(std::exchange(m_dirFd, -1));
    return {};
}

void ReplacingFile::discard()
{
    // Removed while still held, so that no other list run takes it for stale meanwhile.
    if (m_dirFd >= 0 && !m_tempName.isEmpty())
        unlinkat(m_dirFd, m_tempName.constData(), 0);
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (m_dirFd >= 0)
        ::close(std::exchange(m_dirFd, -1));
    m_tempName.clear();
}
