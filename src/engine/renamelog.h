#pragma once
// The rename log: one header line per run and one entry line per file acted on, each line
// appended to "QuillmarkLog.txt" in the folder the moment it is known, in the run's code page
// with CR LF.

#include "engine/runfiles.h"
#include "platform/codepage.h"

#include <QString>
#include <expected>

inline constexpr QStringView renameLogName = u"QuillmarkLog.txt";

// The pieces of the lines, for writing them and for reading them back.
inline constexpr QStringView logHeaderEnding = u" Quillmark Log:";
inline constexpr QStringView logEntrySeparator = u"改名为";
inline constexpr QStringView renamedEnding = u"！";
inline constexpr QStringView duplicateEnding = u"，因重名未执行！";
inline constexpr QStringView illegalEnding = u"，因非法未执行！";
inline constexpr QStringView failedEnding = u"，因出错未执行！";

// The lines' texts, without their CR LF.
QString logHeaderLine(const QString &dateAndTime);
QString renamedEntryLine(const QString &oldName, const QString &newName);
QString duplicateEntryLine(const QString &oldName, const QString &newName);
QString illegalEntryLine(const QString &oldName, const QString &newName);
// A rename the system refused for another reason than an existing name.
QString failedEntryLine(const QString &oldName, const QString &newName);

class RenameLog
{
public:
    RenameLog(RunFiles &files, const CodePage &codePage);
    ~RenameLog();
    RenameLog(const RenameLog &) = delete;
    RenameLog &operator=(const RenameLog &) = delete;

    // Opens the folder's log for appending and writes the header; on an error nothing more
    // will be written to it.
    std::expected<void, SystemError> open(const QString &folder, const QString &dateAndTime);

    // Entries go out one line, one append each. A line that cannot be written is lost.
    void appendRenamed(const QString &oldName, const QString &newName);
    void appendDuplicate(const QString &oldName, const QString &newName);
    void appendIllegal(const QString &oldName, const QString &newName);
    // The illegal entry for a new name the system would hide.
    void appendHidden(const QString &oldName, const QString &newName);
    void appendFailed(const QString &oldName, const QString &newName);

    void close();

private:
    std::expected<void, SystemError> appendLine(const QString &line);

    RunFiles &m_files;
    const CodePage &m_codePage;
    bool m_open = false;
};
