#pragma once
// What a rename run does to the files of its folder. The disk's version renames and appends for
// real; a dry run puts a prediction in its place.

#include "platform/files.h"

#include <QByteArray>
#include <QString>
#include <expected>
#include <memory>

// The kinds of entry line of the rename log. Hidden is written as the illegal entry: a new name
// the system would hide, refused without a message.
enum class LogEntry { Renamed, Duplicate, Illegal, Failed, Hidden };

class RunFiles
{
public:
    virtual ~RunFiles() = default;

    // Opens the folder's rename log for appending, created when absent, never through a link.
    virtual std::expected<void, SystemError> openLog(const QString &folder) = 0;
    // Appends bytes to the open log at once; an error means the bytes are lost.
    virtual std::expected<void, SystemError> appendLog(const QByteArray &bytes) = 0;
    virtual void closeLog() = 0;

    // The folder's rename log as it stands (ENOENT when there is none) and the names of all
    // the folder's entries: what an undo reads before it renames anything. The disk and a dry
    // run both read the real folder.
    virtual std::expected<QByteArray, SystemError> readLog(const QString &folder);
    virtual std::expected<QStringList, SystemError> listEntries(const QString &folder);

    // renameInFolder's contract.
    virtual RenameResult rename(const QString &folder, const QString &from, const QString &to) = 0;

    // Told of every entry the run writes to its log, as it writes it; the disk's files need not
    // listen, a dry run reports from it.
    virtual void noteEntry(LogEntry kind, const QString &oldName, const QString &newName)
    {
        Q_UNUSED(kind);
        Q_UNUSED(oldName);
        Q_UNUSED(newName);
    }
};

// The real files, through the platform layer.
std::unique_ptr<RunFiles> makeDiskFiles();
