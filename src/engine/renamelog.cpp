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
std::array<TextPiece, 4> entryPieces(const LogEntryWords &words, QStringView oldName,
                                     QStringView newName, LogEntry kind)
{
    return {oldName, words.separator, newName, words.ending(kind)};
}

QString entryLine(const QString &oldName, const QString &newName, LogEntry kind)
{
    static const LogEntryWords texts;
    QString line;
    const QString oldLine = asOneLine(oldName), newLine = asOneLine(newName);
    for (const TextPiece &piece : entryPieces(texts, oldLine, newLine, kind))
        line += piece.text();
    return line;
}

} // namespace

LogEntryWords::LogEntryWords()
    : separator(logEntrySeparator), renamed(renamedEnding), duplicate(duplicateEnding),
      illegal(illegalEnding), failed(failedEnding)
{
}

LogEntryWords::LogEntryWords(const CodePage &page)
    : separator(logEntrySeparator, page), renamed(renamedEnding, page),
      duplicate(duplicateEnding, page), illegal(illegalEnding, page), failed(failedEnding, page)
{
}

const FixedText &LogEntryWords::ending(LogEntry kind) const
{
    switch (kind) {
    case LogEntry::Renamed:
        return renamed;
    case LogEntry::Duplicate:
        return duplicate;
    case LogEntry::Illegal:
    case LogEntry::Hidden:
        return illegal;
    case LogEntry::Failed:
        break;
    }
    return failed;
}

QString logHeaderLine(const QString &dateAndTime)
{
    return dateAndTime % logHeaderEnding;
}

QString renamedEntryLine(const QString &oldName, const QString &newName)
{
    return entryLine(oldName, newName, LogEntry::Renamed);
}

QString duplicateEntryLine(const QString &oldName, const QString &newName)
{
    return entryLine(oldName, newName, LogEntry::Duplicate);
}

QString illegalEntryLine(const QString &oldName, const QString &newName)
{
    return entryLine(oldName, newName, LogEntry::Illegal);
}

QString failedEntryLine(const QString &oldName, const QString &newName)
{
    return entryLine(oldName, newName, LogEntry::Failed);
}

RenameLog::RenameLog(RunFiles &files, const CodePage &codePage)
    : m_files(files), m_codePage(codePage), m_words(codePage)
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
    const std::array<TextPiece, 2> header = {QStringView(dateAndTime), logHeaderEnding};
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
        written = appendLine(entryPieces(m_words, oldLine, newLine, kind));
    } else {
        written = appendLine(entryPieces(m_words, oldName, newName, kind));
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

std::expected<void, SystemError> RenameLog::appendLine(std::span<const TextPiece> pieces,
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
    m_codePage.appendEncoded(m_line, pieces, lineEnd);
    return m_files.appendLog(m_line);
}
