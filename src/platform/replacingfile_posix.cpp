// ReplacingFile's own parts on Linux: the temporary file opened beside the final name in the
// folder held open, the raw write, commit by renameat and discard.

#include "platform/replacingfile.h"

#include "platform/files_posix.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray tempName = ".quillmark-"
            + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = openat(dirFd, tempName.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // A replaced file keeps its permissions.
            struct stat st;
            if (fstatat(dirFd, finalName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG(st.st_mode))
                fchmod(fd, st.st_mode & 07777);
            return ReplacingFile(dirFd, fd, tempName, finalName);
        }
        if (errno != EEXIST) {
            const int error = errno;
            ::close(dirFd);
            return std::unexpected(error);
        }
    }
    ::close(dirFd);
    return std::unexpected(EEXIST);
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
    // whole new one.
    if (fsync(m_fd) != 0 || ::close(std::exchange(m_fd, -1)) != 0) {
        m_error = errno;
        discard();
        return std::unexpected(m_error);
    }
    if (renameat(m_dirFd, m_tempName.constData(), m_dirFd, m_finalName.constData()) != 0) {
        m_error = errno;
        discard();
        return std::unexpected(m_error);
    }
    m_tempName.clear();
    fsync(m_dirFd);
    ::close(std::exchange(m_dirFd, -1));
    return {};
}

void ReplacingFile::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (m_dirFd >= 0) {
        if (!m_tempName.isEmpty())
            unlinkat(m_dirFd, m_tempName.constData(), 0);
        ::close(std::exchange(m_dirFd, -1));
    }
    m_tempName.clear();
}
