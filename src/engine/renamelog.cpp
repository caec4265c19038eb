#include "engine/renamelog.h"

#include "engine/namehelpers.h"

#include <QStringBuilder>

#include <array>
#include <span>
#include <cerrno>

// The fixed words of the entry lines, with their bytes in a code page made once (or only their
// texts): every entry holds two of them, and a run writes one for every file.
struct LogEntryWords
{
    LogEntryWords();
    explicit LogEntryWords(const CodePage &page);
    const FixedText &ending(LogEntry kind) const;

    FixedText separator, renamed, duplicate, illegal, failed;
};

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

// Appends the pieces, taken as one text, as one line with its CR LF to the open log; with
// endOpenLine, a CR LF before it ends the line the log was left in. line is the room kept from
// the last line.
std::expected<void, SystemError> appendLine(RunFiles &files, const CodePage &codePage,
                                            QByteArray &line, std::span<const TextPiece> pieces,
                                            bool endOpenLine = false,
                                            std::span<const TextPiece> nextLine = {})
{
    // The whole line with its ending in one append, so a run stopped half-way never leaves a
    // line without its CR LF behind a finished entry. The pieces are encoded straight into the
    // room kept from the last line: this runs for every file.
    line.truncate(0);
    if (endOpenLine)
        line.append(lineEnd);
    codePage.appendEncoded(line, pieces, lineEnd);
    if (!nextLine.empty())
        codePage.appendEncoded(line, nextLine, lineEnd);
    return files.appendLog(line);
}

// The undo mark's pieces.
std::array<TextPiece, 4> undoMarkPieces(const LogEntryWords &words)
{
    return entryPieces(words, renameLogName, renameLogName, LogEntry::Renamed);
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
    case LogEntry::Undecodable:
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

QString undoMarkLine()
{
    return renamedEntryLine(renameLogName.toString(), renameLogName.toString());
}

RenameLog::RenameLog(RunFiles &files, const CodePage &codePage)
    : m_files(files), m_codePage(codePage), m_words(std::make_unique<const LogEntryWords>(codePage))
{
}

RenameLog::~RenameLog() { close(); }

std::expected<void, LogRefusal> RenameLog::open(const QString &folder,
                                                const QString &dateAndTime, bool undoBlock)
{
    if (auto opened = openLocked(folder); !opened)
        return opened;
    return writeHeader(dateAndTime, undoBlock);
}

std::expected<void, LogRefusal> RenameLog::openLocked(const QString &folder)
{
    close();
    m_lost.reset();
    m_undoEndPending = false;
    if (auto opened = m_files.openLog(folder); !opened)
        return std::unexpected(LogRefusal{false, opened.error()});
    m_open = true;
    if (m_files.lockLog() == LockResult::HeldElsewhere) {
        close();
        return std::unexpected(LogRefusal{true, 0});
    }
    return {};
}

std::expected<void, LogRefusal> RenameLog::writeHeader(const QString &dateAndTime,
                                                       bool undoBlock)
{
    // A log left in the middle of a line (an older program on a full disk, a file edited by
    // hand) has that line ended first, so the header starts a line of its own.
    const std::array<TextPiece, 2> header = {QStringView(dateAndTime), logHeaderEnding};
    const auto mark = undoMarkPieces(*m_words);
    if (auto written = appendLine(m_files, m_codePage, m_line, header,
                                  !m_files.logEndsAtLineEnd(),
                                  undoBlock ? std::span<const TextPiece>(mark)
                                            : std::span<const TextPiece>());
        !written) {
        m_files.closeUnusedLog();
        m_open = false;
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

void RenameLog::appendUndecodable(const QString &oldName, const QString &newName)
{
    appendEntry(LogEntry::Undecodable, oldName, newName);
}

void RenameLog::appendEntry(LogEntry kind, const QString &oldName, const QString &newName)
{
    if (m_lost)
        return;
    m_files.noteEntry(kind, oldName, newName);
    const auto mark = undoMarkPieces(*m_words);
    const std::span<const TextPiece> after =
        m_undoEndPending ? std::span<const TextPiece>(mark) : std::span<const TextPiece>();
    std::expected<void, SystemError> written;
    if (!m_open) {
        written = std::unexpected(EBADF);
    } else if (holdsLineEnd(oldName) || holdsLineEnd(newName)) [[unlikely]] {
        const QString oldLine = asOneLine(oldName), newLine = asOneLine(newName);
        written = appendLine(m_files, m_codePage, m_line,
                             entryPieces(*m_words, oldLine, newLine, kind), false, after);
    } else {
        written = appendLine(m_files, m_codePage, m_line,
                             entryPieces(*m_words, oldName, newName, kind), false, after);
    }
    if (!written)
        m_lost = LostEntry{oldName, newName, written.error()};
    else
        m_undoEndPending = false;
}

void RenameLog::markUndoEndWithNextEntry() { m_undoEndPending = true; }

void RenameLog::finishUndoBlock()
{
    if (m_lost || !m_undoEndPending || !m_open)
        return;
    // Should it not go out, the block reads as one that stopped: the next undo goes on with it
    // and finds only the files this one left alone.
    if (appendLine(m_files, m_codePage, m_line, undoMarkPieces(*m_words)))
        m_undoEndPending = false;
}

void RenameLog::close()
{
    if (m_open) {
        m_files.closeLog();
        m_open = false;
    }
}

