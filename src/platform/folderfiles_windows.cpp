/*
 * Opens the file anew for each call, as the constructor keeps only the folder's path and holds no
 * handle. Both reading methods go through openFile, take the stamp from the open handle with
 * stampOf, and close that handle before they return. In readStart the size that bounds the reading
 * and the bytes themselves so come from one and the same open file, even if the name is given to
 * another meanwhile.
 */
#include "platform/folderfiles.h"

#include "platform/win32_windows.h"

namespace {

// The file a name stands for, opened with access; INVALID_HANDLE_VALUE when it cannot be.
HANDLE openFile(const QString &folder, QByteArrayView name, DWORD access)
{
    if (folder.isEmpty() || name.isEmpty())
        return INVALID_HANDLE_VALUE;
    const QString path = win32LiteralPath(folder, QString::fromUtf8(name));
    // Sharing includes deletion, so other programs can still write, rename or delete the file
    // while it is open here. A folder fails to open, since CreateFileW wants
    // FILE_FLAG_BACKUP_SEMANTICS for one.
    return CreateFileW(wide(path), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// The stamp of an open file; none when it is no regular file.
std::optional<FileStamp> stampOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return std::nullopt;
    // FILETIME counts 100 ns from 1601-01-01 UTC.
    constexpr std::int64_t from1601To1970 = 116'444'736'000'000'000;
    const std::int64_t written = (std::int64_t(info.ftLastWriteTime.dwHighDateTime) << 32)
        | info.ftLastWriteTime.dwLowDateTime;
    FileStamp stamp;
    stamp.size = (std::int64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // One second after the start of 1970 is 116'444'736'010'000'000 in FILETIME: the difference of
    // 10'000'000 times 100 gives 1'000'000'000 ns.
    stamp.modified = (written - from1601To1970) * 100;
    stamp.identity = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return stamp;
}

} // namespace

FolderFiles::FolderFiles(const QString &folder) : m_folder(folder) {}

FolderFiles::~FolderFiles() = default;

std::optional<FileStamp> FolderFiles::stamp(QByteArrayView name) const
{
    const HANDLE file = openFile(m_folder, name, FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<FileStamp> stamp = stampOf(file);
    CloseHandle(file);
    return stamp;
}

std::optional<FileStamp> FolderFiles::readStart(QByteArrayView name, qsizetype maxBytes,
                                                QByteArray &bytes) const
{
    bytes.truncate(0); // its room kept for the next file
    if (maxBytes <= 0)
        return std::nullopt;
    const HANDLE file = openFile(m_folder, name, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<FileStamp> stamp = stampOf(file);
    bool good = stamp.has_value();
    if (good) {
        // An empty file wants 0 bytes: the loop is skipped, and the result is a stamp with empty
        // bytes, not a failure.
        const qsizetype wanted = qsizetype(std::min<std::int64_t>(maxBytes, stamp->size));
        bytes.resize(wanted);
        qsizetype done = 0;
        while (done < wanted) {
            DWORD n = 0;
            if (!ReadFile(file, bytes.data() + done, DWORD(wanted - done), &n, nullptr)) {
                good = false;
                break;
            }
            if (n == 0)
                break; // shorter than it said: what there was
            done += n;
        }
        bytes.truncate(done);
    }
    CloseHandle(file);
    if (!good) {
        // Bytes read before a failure are dropped, so a caller never sees a part without a stamp.
        bytes.truncate(0);
        return std::nullopt;
    }
    return stamp;
}
