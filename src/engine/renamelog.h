#pragma once
// The rename log: one header line per run and one entry line per file acted on, each line
// appended to "QuillmarkLog.txt" in the folder the moment it is known, in the run's code page
// with CR LF. A line goes out whole or not at all, and a run renames nothing it cannot record:
// a run (the rename run, or any other run that renames files of a folder) opens the log before
// its first rename and stops at the first entry that cannot be written.
// The open log is also the folder's lock: while one run holds it, a second run on the same
// folder (another window, another command) is refused before it renames anything.

#include "engine/runfiles.h"
#include "platform/codepage.h"

#include <QString>
#include <expected>
#include <memory>
#include <optional>

inline constexpr QStringView renameLogName = u"QuillmarkLog.txt";

// The pieces of the lines, for writing them and for reading them back.
inline constexpr QStringView logHeaderEnding = u" Quillmark Log:";
inline constexpr QStringView logEntrySeparator = u"改名为";
inline constexpr QStringView renamedEnding = u"！";
inline constexpr QStringView duplicateEnding = u"，因重名未执行！";
inline constexpr QStringView illegalEnding = u"，因非法未执行！";
inline constexpr QStringView failedEnding = u"，因出错未执行！";

// The lines' texts, without their CR LF. A name holding a line end (holdsLineEnd), which would
// end its entry's line early, goes in asOneLine; no run renames such a file.
QString logHeaderLine(const QString &dateAndTime);
QString renamedEntryLine(const QString &oldName, const QString &newName);
QString duplicateEntryLine(const QString &oldName, const QString &newName);
QString illegalEntryLine(const QString &oldName, const QString &newName);
// A rename the system refused for another reason than an existing name.
QString failedEntryLine(const QString &oldName, const QString &newName);
// The undo's mark: the first entry line of an undo's block, and its last once the undo has
// gone through every file. It names the log itself, which no run renames, so every reader
// passes over it as an entry of nothing to undo.
QString undoMarkLine();

// An entry line that could not be written, and why.
struct LostEntry
{
    QString oldName;
    QString newName;
    SystemError error = 0;
};

// Why a run could not start its block in the log.
struct LogRefusal
{
    bool heldByAnotherRun = false; // another run holds the folder's log
    SystemError error = 0;         // else why the log could not be opened or take its header
};

// The entry lines' fixed words in the log's code page (renamelog.cpp).
struct LogEntryWords;

class RenameLog
{
public:
    RenameLog(RunFiles &files, const CodePage &codePage);
    ~RenameLog();
    RenameLog(const RenameLog &) = delete;
    RenameLog &operator=(const RenameLog &) = delete;

    // Opens the folder (RunFiles::openLog) and its log for appending, locks the log for the
    // run and writes the header. A log that another run holds refuses at once, with nothing
    // written; a file system without locks does not stop the run. On a refusal the log is
    // closed again, and a header that went out in part has been taken back.
    // An undo's block (undoBlock) has the undo mark after its header, in the same append.
    std::expected<void, LogRefusal> open(const QString &folder, const QString &dateAndTime,
                                         bool undoBlock = false);

    // An undo that has come to its last file ends its block with the undo mark: it goes out in
    // the same append as the next entry, else on its own at finishUndoBlock(), and never after
    // an entry that could not be written.
    void markUndoEndWithNextEntry();
    void finishUndoBlock();

    // The two halves of open, for a run that reads the folder under the lock before it knows
    // what it will do (the undo): the folder's log opened and locked, then the header.
    std::expected<void, LogRefusal> openLocked(const QString &folder);
    std::expected<void, LogRefusal> writeHeader(const QString &dateAndTime,
                                                bool undoBlock = false);

    // Entries go out one line, one append each. A line that cannot be written whole is taken
    // back, so the log still ends at a line end, and kept as the lost entry: from then on
    // nothing more is written, and the caller stops renaming.
    void appendRenamed(const QString &oldName, const QString &newName);
    void appendDuplicate(const QString &oldName, const QString &newName);
    void appendIllegal(const QString &oldName, const QString &newName);
    // The illegal entry for a new name the system would hide.
    void appendHidden(const QString &oldName, const QString &newName);
    void appendFailed(const QString &oldName, const QString &newName);
    // The failed entry for a file whose name has no exact text.
    void appendUndecodable(const QString &oldName, const QString &newName);

    // The first entry that could not be written, if any.
    const std::optional<LostEntry> &lostEntry() const { return m_lost; }

    void close();

private:
    void appendEntry(LogEntry kind, const QString &oldName, const QString &newName);

    RunFiles &m_files;
    const CodePage &m_codePage;
    const std::unique_ptr<const LogEntryWords> m_words; // made once a log
    bool m_open = false;
    bool m_undoEndPending = false;
    std::optional<LostEntry> m_lost;
    QByteArray m_line; // the last line's bytes, its room kept for the next
};
