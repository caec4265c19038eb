#include "platform/folderfiles.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// name with the NUL a system call needs, in buffer; false for a name that cannot be one entry
// of a folder (empty, holding "/" or NUL, or longer than any).
bool terminated(QByteArrayView name, char (&buffer)[NAME_MAX + 1])
{
    if (name.isEmpty() || name.size() > NAME_MAX || name == "." || name == ".."
        || name.contains('/') || name.contains('\0'))
        return false;
    std::memcpy(buffer, name.data(), size_t(name.size()));
    buffer[name.size()] = '\0';
    return true;
}

FileStamp stampOf(const struct stat &st)
{
    FileStamp stamp;
    stamp.size = std::int64_t(st.st_size);
    stamp.modified = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    stamp.identity = std::uint64_t(st.st_ino);
    return stamp;
}

} // namespace

FolderFiles::FolderFiles(const QString &folder) : m_folder(folder)
{
    m_handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderFiles::~FolderFiles()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

std::optional<FileStamp> FolderFiles::stamp(QByteArrayView name) const
{
    char path[NAME_MAX + 1];
    struct stat st;
    if (m_handle < 0 || !terminated(name, path) || fstatat(int(m_handle), path, &st, 0) != 0
        || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampOf(st);
}

std::optional<FileStamp> FolderFiles::readStart(QByteArrayView name, qsizetype maxBytes,
                                                QByteArray &bytes) const
{
    bytes.truncate(0); // its room kept for the next file
    char path[NAME_MAX + 1];
    if (m_handle < 0 || maxBytes <= 0 || !terminated(name, path))
        return std::nullopt;
    // O_NONBLOCK: a FIFO put in the file's place answers at once rather than waiting for a
    // writer; it is refused just below.
    const int fd = openat(int(m_handle), path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    bool good = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (good) {
        const qsizetype wanted = qsizetype(std::min<std::int64_t>(maxBytes, st.st_size));
        bytes.resize(wanted);
        qsizetype done = 0;
        while (done < wanted) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(wanted - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                good = n == 0; // shorter than it said: what there was
                break;
            }
            done += n;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    if (!good) {
        bytes.truncate(0);
        return std::nullopt;
    }
    return stampOf(st);
}
