#pragma once
// What a rename run does to the files of its folder. The disk's version renames and appends for
// real; a dry run puts a prediction in its place. A run opens its folder once, with the log, and
// acts in that folder alone until it closes the log.

#include "platform/files.h"

#include <QByteArray>
#include <QString>
#include <expected>
#include <memory>
#include <optional>

// The kinds of entry line of the rename log. Hidden is written as the illegal entry: a new name
// the system would hide, refused without a message. Undecodable is written as the failed entry:
// a file whose name has no exact text, refused with a message.
enum class LogEntry { Renamed, Duplicate, Illegal, Failed, Hidden, Undecodable };

class RunFiles
{
public:
    virtual ~RunFiles() = default;

    // Opens the folder once, and in it the rename log for appending (created when absent, never
    // through a link). Every rename until closeLog acts in that same folder, even when its path
    // comes to name another folder meanwhile. AppendFile::open's errors, and OpenFolder::open's
    // for the folder.
    virtual std::expected<void, SystemError> openLog(const QString &folder) = 0;
    // Locks the open log for the run, until closeLog, without waiting (AppendFile::tryLock).
    // Files that keep no lock answer Unsupported; a dry run, which changes nothing, answers
    // HeldElsewhere while another run holds the log, as the real run would.
    virtual LockResult lockLog() { return LockResult::Unsupported; }
    // Whether another run holds the folder's log now (isLockHeldElsewhere), asked before the
    // log is opened, so that nothing is created: what a run that reads first asks first.
    virtual bool isLogHeldElsewhere(const QString &folder);
    // Whether the open log is empty or ends at a line end (AppendFile::endsAtLineEnd); files that
    // cannot tell answer true.
    virtual bool logEndsAtLineEnd() { return true; }
    // Appends bytes to the open log at once, whole or not at all (AppendFile::append). The
    // disk's files first make sure the log still stands under its name (NameWatch::check),
    // and answer its error when it does not.
    virtual std::expected<void, SystemError> appendLog(const QByteArray &bytes) = 0;
    // Closes the log and lets go of the folder.
    virtual void closeLog() = 0;
    // closeLog for a log whose header could not be written: the disk's files remove a log this
    // open made that took nothing (AppendFile::closeRemovingIfUnused).
    virtual void closeUnusedLog() { closeLog(); }
    // The disk's files hold the requests to end the process (HeldStopRequests) from openLog to
    // closeLog, so that no rename is cut off from its entry: the signal's number of the first
    // one, 0 while there is none. Files that change nothing (a dry run) hold none: 0.
    virtual int stopRequest() { return 0; }

    // The at most maxBytes bytes of the folder's rename log before the offset end, as it
    // stands (readFilePart's contract; ENOENT when there is none), and the folder's entries
    // (listAllEntries) or those of them that are no regular file (listNotRegularFiles): what
    // an undo reads. The disk and a dry run both read the real folder.
    virtual std::expected<FilePart, SystemError> readLogPart(const QString &folder, qint64 end,
                                                             qint64 maxBytes);
    virtual std::expected<FolderEntries, SystemError> listEntries(const QString &folder);
    virtual std::expected<QStringList, SystemError> listNotRegularFiles(const QString &folder);
    // Whether the folder openLog opened holds a regular file of exactly that name, as things
    // stand in the run; none where that cannot be told without listing the folder (a file
    // system that folds case, no folder open).
    virtual std::optional<bool> holdsFile(const QString &name)
    {
        Q_UNUSED(name);
        return std::nullopt;
    }
    // Whether the open folder's file system tells names apart by every character, so that a
    // rename from a name the folder lacks fails rather than takes another spelling's file.
    virtual bool comparesNamesExactly() { return false; }

    // OpenFolder::rename's contract, in the folder openLog opened; Failed while no log is open.
    // why, when given, takes the reason of a Failed; files that cannot tell leave it alone.
    virtual RenameResult rename(const QString &from, const QString &to,
                                SystemError *why = nullptr) = 0;
    // isSameEntry's contract, in the folder openLog opened; false while no log is open. Files
    // that cannot tell answer false.
    virtual bool isSameEntry(const QString &first, const QString &second)
    {
        Q_UNUSED(first);
        Q_UNUSED(second);
        return false;
    }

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
