// ReplacingFile's own parts on Windows: the temporary file created beside the final name and
// held open, shared with no one, to its end (the stale ones of killed writers removed), the raw
// write, commit by renaming the open file and discard.

#include "platform/replacingfile.h"

#include "platform/win32_windows.h"

#include <aclapi.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

// On Windows m_tempName and m_finalName hold the full paths as UTF-16 units; m_dirFd is unused.

namespace {

// Whether the file's owner is this process's user, or the owner this process gives the files it
// makes (the Administrators group for an elevated administrator).
bool ownedByThisUser(HANDLE file)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return false;
    bool ours = false;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        union {
            TOKEN_USER user;
            TOKEN_OWNER owner;
            BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
        } buffer;
        DWORD size = 0;
        ours = (GetTokenInformation(token, TokenUser, &buffer, sizeof buffer, &size)
                && EqualSid(owner, buffer.user.User.Sid))
            || (GetTokenInformation(token, TokenOwner, &buffer, sizeof buffer, &size)
                && EqualSid(owner, buffer.owner.Owner));
        CloseHandle(token);
    }
    LocalFree(descriptor);
    return ours;
}

// A writer creates its file shared with no one and holds it open until it is renamed into
// place or removed, so a file of a temporary name that can be opened shared with no one has no
// writer left: a killed writer's. Whether path is free: absent, or such a stale file of this
// user, which is removed through the very open that found it.
bool freeIfStale(const QString &path)
{
    HANDLE file = CreateFileW(wide(path), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A missing folder is told by the creation that follows.
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_DISPOSITION_INFO removed{};
    removed.DeleteFile = TRUE;
    const bool stale = GetFileInformationByHandle(file, &info)
        && !(info.dwFileAttributes
             & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        && ownedByThisUser(file)
        && SetFileInformationByHandle(file, FileDispositionInfo, &removed, sizeof removed);
    CloseHandle(file);
    return stale;
}

} // namespace

std::expected<ReplacingFile, SystemError> ReplacingFile::create(const QString &folder,
                                                                const QString &name)
{
    if (const SystemError refused = nameError(name))
        return std::unexpected(refused);
    const QString finalPath = win32LiteralPath(folder, name);
    if (finalPath.isEmpty())
        return std::unexpected(ENOENT);
    const auto pathOf = [&](const QByteArray &tempName) {
        return win32LiteralPath(folder, QString::fromLatin1(tempName));
    };
    HANDLE file = INVALID_HANDLE_VALUE;
    const auto taken = takeSlot(
        [&](const QByteArray &candidate) { return freeIfStale(pathOf(candidate)); },
        [&](const QByteArray &candidate) -> std::expected<bool, SystemError> {
            const QString path = pathOf(candidate);
            file = CreateFileW(wide(path), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE)
                return true;
            const DWORD error = GetLastError();
            // Taken just now by another writer; a name still being removed (another program
            // looked at it as it went) is refused as access denied while it is there.
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                || (error == ERROR_ACCESS_DENIED && attributesOf(path) != INVALID_FILE_ATTRIBUTES))
                return false;
            return std::unexpected(notFoundError(error, folder));
        });
    if (!taken)
        return std::unexpected(taken.error());
    return ReplacingFile(noHandle, fromHandle(file), heldPath(pathOf(*taken)), heldPath(finalPath));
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
    // whole new one. The open file itself is renamed: it stays held, and so no other list run's
    // for stale, until it has its name. Replacing moves over a link of that name itself, never
    // into what it points to.
    const QString finalPath = pathHeld(m_finalName);
    const qsizetype nameBytes = finalPath.size() * qsizetype(sizeof(wchar_t));
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = DWORD(nameBytes);
    std::memcpy(rename->FileName, finalPath.utf16(), nameBytes); // the NUL is the buffer's
    if (!FlushFileBuffers(toHandle(m_fd))
        || !SetFileInformationByHandle(toHandle(m_fd), FileRenameInfo, rename,
                                       DWORD(buffer.size()))) {
        // A folder of that name is never replaced; the system says only "access denied".
        const SystemError error = lastSystemError();
        m_error = whyNotAFileByAttributes(attributesOf(finalPath)) == EISDIR ? EISDIR : error;
        discard();
        return std::unexpected(m_error);
    }
    m_tempName.clear();
    CloseHandle(toHandle(std::exchange(m_fd, noHandle)));
    return {};
}

void ReplacingFile::discard()
{
    // Removed through the open file, which no other list run takes for stale meanwhile.
    if (m_fd != noHandle && !m_tempName.isEmpty()) {
        FILE_DISPOSITION_INFO removed{};
        removed.DeleteFile = TRUE;
        if (!SetFileInformationByHandle(toHandle(m_fd), FileDispositionInfo, &removed,
                                        sizeof removed)) {
            CloseHandle(toHandle(std::exchange(m_fd, noHandle)));
            DeleteFileW(wide(pathHeld(m_tempName)));
        }
    }
    if (m_fd != noHandle)
        CloseHandle(toHandle(std::exchange(m_fd, noHandle)));
    m_tempName.clear();
}
