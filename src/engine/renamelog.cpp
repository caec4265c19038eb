#include "engine/renamelog.h"

#include "engine/namehelpers.h"

#include <QStringBuilder>

#include <cerrno>

namespace {

QString entryLine(const QString &oldName, const QString &newName, QStringView ending)
{
    if (holdsLineEnd(oldName) || holdsLineEnd(newName)) [[unlikely]]
        return asOneLine(oldName) % logEntrySeparator % asOneLine(newName) % ending;
    // One allocation for the whole line: this runs for every file of a run.
    return oldName % logEntrySeparator % newName % ending;
}

} // namespace

QString logHeaderLine(const QString &dateAndTime)
{
    return dateAndTime % logHeaderEnding;
}

QString renamedEntryLine(const QString &oldName, const QString &newName)
{
    return entryLine(oldName, newName, renamedEnding);
}

QString duplicateEntryLine(const QString &oldName, const QString &newName)
{
    return entryLine(oldName, newName, duplicateEnding);
}

QString illegalEntryLine(const QString &oldName, const QString &newName)
{
    return entryLine(oldName, newName, illegalEnding);
}

QString failedEntryLine(const QString &oldName, const QString &newName)
{
    return entryLine(oldName, newName, failedEnding);
}

RenameLog::RenameLog(RunFiles &files, const CodePage &codePage)
    : m_files(files), m_codePage(codePage)
{
}

RenameLog::~RenameLog() { close(); }

std::expected<void, LogRefusal> RenameLog::open(const QString &folder,
                                                const QString &dateAndTime)
{
    close();
    m_lost.reset();
    if (auto opened = m_files.openLog(folder); !opened)
        return std::unexpected(LogRefusal{false, opened.error()});
    m_open = true;
    if (m_files.lockLog() == LockResult::HeldElsewhere) {
        close();
        return std::unexpected(LogRefusal{true, 0});
    }
    // A log left in the middle of a line (an older program on a full disk, a file edited by
    // hand) has that line ended first, so the header starts a line of its own.
    const QString header = m_files.logEndsAtLineEnd()
        ? logHeaderLine(dateAndTime)
        : QStringLiteral("\r\n") + logHeaderLine(dateAndTime);
    if (auto written = appendLine(header); !written) {
        close();
        return std::unexpected(LogRefusal{false, written.error()});
    }
    return {};
}

void RenameLog::appendRenamed(const QString &oldName, const QString &newName)
{
    appendEntry(LogEntry::Renamed, oldName, newName, renamedEntryLine(oldName, newName));
}

void RenameLog::appendDuplicate(const QString &oldName, const QString &newName)
{
    appendEntry(LogEntry::Duplicate, oldName, newName, duplicateEntryLine(oldName, newName));
}

void RenameLog::appendIllegal(const QString &oldName, const QString &newName)
{
    appendEntry(LogEntry::Illegal, oldName, newName, illegalEntryLine(oldName, newName));
}

void RenameLog::appendHidden(const QString &oldName, const QString &newName)
{
    appendEntry(LogEntry::Hidden, oldName, newName, illegalEntryLine(oldName, newName));
}

void RenameLog::appendFailed(const QString &oldName, const QString &newName)
{
    appendEntry(LogEntry::Failed, oldName, newName, failedEntryLine(oldName, newName));
}

void RenameLog::appendEntry(LogEntry kind, const QString &oldName, const QString &newName,
                            const QString &line)
{
    if (m_lost)
        return;
    m_files.noteEntry(kind, oldName, newName);
    if (auto written = appendLine(line); !written)
        m_lost = LostEntry{oldName, newName, written.error()};
}

void RenameLog::close()
{
    if (m_open) {
        m_files.closeLog();
        m_open = false;
    }
}

std::expected<void, SystemError> RenameLog::appendLine(const QString &line)
{
    if (!m_open)
        return std::unexpected(EBADF);
    // The whole line with its ending in one append, so a run stopped half-way never leaves a
    // line without its CR LF behind a finished entry. The ending's bytes are the same in every
    // code page the log is written in, so they join the encoded line, not the text.
    QByteArray bytes = m_codePage.encode(line);
    bytes.append("\r\n", 2);
    return m_files.appendLog(bytes);
}
