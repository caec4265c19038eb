#include "engine/renamelog.h"

#include "engine/namehelpers.h"

#include <QStringBuilder>

#include <array>
#include <cerrno>

namespace {

// Every line's end. Its bytes are the same in every code page the log is written in, and stand
// even where the system has no converter for the page, so they join the encoded bytes, not the
// text.
constexpr char lineEnd[] = "\r\n";

// An entry line's pieces in their order, without its CR LF; the names given as one line
// (asOneLine).
std::array<QStringView, 4> entryPieces(QStringView oldName, QStringView newName,
                                       QStringView ending)
{
    return {oldName, logEntrySeparator, newName, ending};
}

QString entryLine(const QString &oldName, const QString &newName, QStringView ending)
{
    QString line;
    const QString oldLine = asOneLine(oldName), newLine = asOneLine(newName);
    for (const QStringView piece : entryPieces(oldLine, newLine, ending))
        line += piece;
    return line;
}

QStringView endingOf(LogEntry kind)
{
    switch (kind) {
    case LogEntry::Renamed:
        return renamedEnding;
    case LogEntry::Duplicate:
        return duplicateEnding;
    case LogEntry::Illegal:
    case LogEntry::Hidden:
        return illegalEnding;
    case LogEntry::Failed:
        break;
    }
    return failedEnding;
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
    const std::array<QStringView, 2> header = {dateAndTime, logHeaderEnding};
    if (auto written = appendLine(header, !m_files.logEndsAtLineEnd()); !written) {
        close();
        return std::unexpected(LogRefusal{false, written.error()});
    }
    return {};
}

void RenameLog::appendRenamed(const QString &oldName, const QString &newName)
{
    appendEntry(LogEntry::Renamed, oldName, newName);
}

void RenameLog::appendDuplicate(const QString &oldName, const QString &newName)
{
    appendEntry(LogEntry::Duplicate, oldName, newName);
}

void RenameLog::appendIllegal(const QString &oldName, const QString &newName)
{
    appendEntry(LogEntry::Illegal, oldName, newName);
}

void RenameLog::appendHidden(const QString &oldName, const QString &newName)
{
    appendEntry(LogEntry::Hidden, oldName, newName);
}

void RenameLog::appendFailed(const QString &oldName, const QString &newName)
{
    appendEntry(LogEntry::Failed, oldName, newName);
}

void RenameLog::appendEntry(LogEntry kind, const QString &oldName, const QString &newName)
{
    if (m_lost)
        return;
    m_files.noteEntry(kind, oldName, newName);
    std::expected<void, SystemError> written;
    if (holdsLineEnd(oldName) || holdsLineEnd(newName)) [[unlikely]] {
        const QString oldLine = asOneLine(oldName), newLine = asOneLine(newName);
        written = appendLine(entryPieces(oldLine, newLine, endingOf(kind)));
    } else {
        written = appendLine(entryPieces(oldName, newName, endingOf(kind)));
    }
    if (!written)
        m_lost = LostEntry{oldName, newName, written.error()};
}

void RenameLog::close()
{
    if (m_open) {
        m_files.closeLog();
        m_open = false;
    }
}

std::expected<void, SystemError> RenameLog::appendLine(std::span<const QStringView> pieces,
                                                        bool endOpenLine)
{
    if (!m_open)
        return std::unexpected(EBADF);
    // The whole line with its ending in one append, so a run stopped half-way never leaves a
    // line without its CR LF behind a finished entry. The pieces are encoded straight into the
    // room kept from the last line: this runs for every file.
    m_line.truncate(0);
    if (endOpenLine)
        m_line.append(lineEnd);
    m_codePage.appendEncoded(m_line, pieces);
    m_line.append(lineEnd);
    return m_files.appendLog(m_line);
}
