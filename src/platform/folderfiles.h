#pragma once
// What the file list reads of its files beyond their names, for the orders by time: each file's
// size, last change and identity, and its leading bytes. The folder is opened once for all of
// its files.

#include "platform/files.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

// What tells a file's reading is still good: a file read again only when its size or its
// last change differ. The identity stays with the file through a rename in its folder.
struct FileStamp
{
    std::int64_t size = 0;
    std::int64_t modified = 0;  // the last-modified time, nanoseconds since 1970-01-01 UTC
    std::uint64_t identity = 0; // the inode number; on Windows the file index
};

class FolderFiles
{
public:
    // A folder that cannot be opened gives no stamp and no bytes for any name.
    explicit FolderFiles(const QString &folder);
    ~FolderFiles();
    FolderFiles(const FolderFiles &) = delete;
    FolderFiles &operator=(const FolderFiles &) = delete;

    // The stamp of the file a name (UTF-8, as the folder listing gives it) stands for, a
    // symbolic link's target for a link; none when it is gone or is no regular file.
    std::optional<FileStamp> stamp(QByteArrayView name) const;

    // Up to maxBytes from the start of that file into bytes (all of it when it is shorter),
    // and its stamp, taken from the file opened, so that a reading needs no stamp() before it;
    // none, with bytes empty, when it cannot be opened or read or is no regular file (a FIFO
    // put in its place never blocks the reading).
    std::optional<FileStamp> readStart(QByteArrayView name, qsizetype maxBytes,
                                       QByteArray &bytes) const;

private:
    NativeHandle m_handle = -1;
    QString m_folder;
};
