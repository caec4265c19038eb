// ReplacingFile's moves, write buffering and choice of the temporary name, the same on every
// system; opening, the raw write, commit and discard are in replacingfile_posix.cpp and
// replacingfile_windows.cpp.

#include "platform/replacingfile.h"

#include <cerrno>
#include <utility>

// Picks the temporary file and gathers written bytes in memory before they reach it. takeSlot()
// tries the numbered names in order and keeps the first that make() creates. Bytes then pass from
// write() through flush() to writeOut(). The first failure stays in m_error and stops both from
// then on.
std::expected<QByteArray, SystemError> ReplacingFile::takeSlot(
    const std::function<bool(const QByteArray &)> &freeIfStale,
    const std::function<std::expected<bool, SystemError>(const QByteArray &)> &make)
{
    // It probes only a few names past its own, so no folder is ever listed for it.
    QByteArray taken;
    int freeInARow = 0;
    for (int slot = 0; slot < 200 && freeInARow < 4; ++slot) {
        const QByteArray candidate = ".quillmark-" + QByteArray::number(slot) + ".tmp";
        if (!freeIfStale(candidate)) {
            freeInARow = 0;
            continue;
        }
        // A name is already held, so this pass only lets freeIfStale clear leftovers. With slot 0
        // busy and slot 1 taken, free slots 2 to 5 bring the count to 4 and end the loop.
        if (!taken.isEmpty()) {
            ++freeInARow;
            continue;
        }
        auto made = make(candidate);
        if (!made)
            return std::unexpected(made.error());
        if (*made)
            taken = candidate;
    }
    if (taken.isEmpty())
        return std::unexpected(EEXIST);
    return taken;
}

ReplacingFile::ReplacingFile(NativeHandle dirFd, NativeHandle fd, QByteArray tempName,
                             QByteArray finalName)
    : m_dirFd(dirFd), m_fd(fd), m_tempName(std::move(tempName)), m_finalName(std::move(finalName))
{
}

// The source is left with -1 handles, so its destructor has nothing of the new owner's to close.
ReplacingFile::ReplacingFile(ReplacingFile &&other) noexcept
    : m_dirFd(std::exchange(other.m_dirFd, -1)), m_fd(std::exchange(other.m_fd, -1)),
      m_tempName(std::move(other.m_tempName)), m_finalName(std::move(other.m_finalName)),
      m_buffer(std::move(other.m_buffer)), m_error(other.m_error)
{
}

ReplacingFile &ReplacingFile::operator=(ReplacingFile &&other) noexcept
{
    if (this != &other) {
        // The file held until now is given up first, or its handles and temporary name would be
        // lost on being overwritten.
        discard();
        m_dirFd = std::exchange(other.m_dirFd, -1);
        m_fd = std::exchange(other.m_fd, -1);
        m_tempName = std::move(other.m_tempName);
        m_finalName = std::move(other.m_finalName);
        m_buffer = std::move(other.m_buffer);
        m_error = other.m_error;
    }
    return *this;
}

ReplacingFile::~ReplacingFile() { discard(); }

std::expected<void, SystemError> ReplacingFile::write(const QByteArray &bytes)
{
    if (m_error)
        return std::unexpected(m_error);
    m_buffer.append(bytes);
    if (m_buffer.size() >= 64 * 1024)
        return flush();
    return {};
}

std::expected<void, SystemError> ReplacingFile::flush()
{
    if (m_error)
        return std::unexpected(m_error);
    // After a failure the buffer stays filled, but m_error keeps it from being sent again behind a
    // part that may already be in the file.
    if (auto written = writeOut(m_buffer); !written) {
        m_error = written.error();
        return written;
    }
    m_buffer.clear();
    return {};
}
