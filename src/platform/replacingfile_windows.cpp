// ReplacingFile's own parts on Windows: the temporary file created beside the final name, the
// raw write, commit by MoveFileExW and discard.

#include "platform/replacingfile.h"

#include "platform/win32_windows.h"

#include <QRandomGenerator>

#include <cerrno>
#include <utility>

using namespace Qt::StringLiterals;

// On Windows m_tempName and m_finalName hold the full paths as UTF-16 units; m_dirFd is unused.

std::expected<ReplacingFile, SystemError> ReplacingFile::create(const QString &folder,
                                                                const QString &name)
{
    if (const SystemError refused = nameError(name))
        return std::unexpected(refused);
    const QString finalPath = win32LiteralPath(folder, name);
    if (finalPath.isEmpty())
        return std::unexpected(ENOENT);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString tempName = u".quillmark-"_s
            + QString::number(QRandomGenerator::global()->generate(), 36) + u".tmp"_s;
        const QString tempPath = win32LiteralPath(folder, tempName);
        HANDLE file = CreateFileW(wide(tempPath), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return ReplacingFile(noHandle, fromHandle(file), heldPath(tempPath),
                                 heldPath(finalPath));
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return std::unexpected(notFoundError(error, folder));
    }
    return std::unexpected(EEXIST);
}

std::expected<void, SystemError> ReplacingFile::writeOut(const QByteArray &bytes)
{
    return writeAll(toHandle(m_fd), bytes.constData(), bytes.size());
}

std::expected<void, SystemError> ReplacingFile::commit()
{
    if (m_fd == noHandle)
        return std::unexpected(m_error ? m_error : EBADF);
    if (auto flushed = flush(); !flushed) {
        discard();
        return flushed;
    }
    // The data reaches the disk before the name does, so a crash leaves the old file or the
    // whole new one.
    const bool flushedToDisk = FlushFileBuffers(toHandle(m_fd));
    const bool closed = CloseHandle(toHandle(std::exchange(m_fd, noHandle)));
    if (!flushedToDisk || !closed) {
        m_error = lastSystemError();
        discard();
        return std::unexpected(m_error);
    }
    // Replacing moves over a link of that name itself, never into what it points to.
    if (!MoveFileExW(wide(pathHeld(m_tempName)), wide(pathHeld(m_finalName)),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // A folder of that name is never replaced; the system says only "access denied".
        const SystemError moveError = lastSystemError();
        m_error = whyNotAFileByAttributes(attributesOf(pathHeld(m_finalName))) == EISDIR
            ? EISDIR
            : moveError;
        discard();
        return std::unexpected(m_error);
    }
    m_tempName.clear();
    return {};
}

void ReplacingFile::discard()
{
    if (m_fd != noHandle)
        CloseHandle(toHandle(std::exchange(m_fd, noHandle)));
    if (!m_tempName.isEmpty())
        DeleteFileW(wide(pathHeld(m_tempName)));
    m_tempName.clear();
}
