#include "engine/logreader.h"

#include "engine/renamelog.h"

#include <array>

namespace {

// A line's bytes less its line end: CR LF as written, a bare LF as an editor may leave it.
QByteArrayView lineBefore(const QByteArray &log, qsizetype start, qsizetype end)
{
    QByteArrayView line(log.constData() + start, end - start);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The header's ending is ASCII in every code page a log is read in.
constexpr QByteArrayView headerEnding = " Quillmark Log:";

// The block from its header line's first byte to end, in the first code page that decodes it
// whole: every line of it, the header included, as one run wrote them.
LogBlock readBlock(const QByteArray &log, qsizetype start, qsizetype end,
                   const CodePage &codePage)
{
    const QByteArray bytes = log.mid(start, end - start);
    LogBlock block;
    QString text;
    for (const CodePage *page : {&CodePage::utf8(), &codePage, &CodePage::gb18030()}) {
        bool whole = false;
        text = page->decode(bytes, &whole);
        if (whole) {
            block.page = page;
            break;
        }
    }
    if (!block.page) {
        text = codePage.decode(bytes);
        block.page = &codePage;
        block.readWhole = false;
    }
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (i == 0)
            block.dateAndTime = line.chopped(qMin(line.size(), headerEnding.size())).toString();
        else if (!line.isEmpty())
            block.entryLines.append(line.toString());
    }
    const QString mark = undoMarkLine();
    if (!block.entryLines.isEmpty() && block.entryLines.first() == mark) {
        block.undo = true;
        block.entryLines.removeFirst();
        if (!block.entryLines.isEmpty() && block.entryLines.last() == mark) {
            block.undoFinished = true;
            block.entryLines.removeLast();
        }
    }
    return block;
}

// Whether two names are one as the log wrote them: a "?" or U+FFFD of either may stand for
// any one unit, as a code page that could not hold it, or read it back, left it.
bool sameWritten(QStringView first, QStringView second)
{
    if (first.size() != second.size())
        return false;
    for (qsizetype i = 0; i < first.size(); ++i) {
        const QChar a = first[i], b = second[i];
        if (a != b && a != u'?' && b != u'?' && a != QChar::ReplacementCharacter
            && b != QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

// Whether undoLine is what an undo wrote when it took back runLine: the new name 改名为 the
// old name, with the ending of how that went.
bool takesBack(QStringView undoLine, QStringView runLine)
{
    if (!runLine.endsWith(renamedEnding))
        return false;
    const std::array endings{renamedEnding, duplicateEnding, illegalEnding, failedEnding};
    const QList<std::pair<QString, QString>> readings =
        entryReadings(runLine.chopped(renamedEnding.size()));
    for (const QStringView ending : endings) {
        if (!undoLine.endsWith(ending))
            continue;
        const QStringView names = undoLine.chopped(ending.size());
        for (const auto &[oldName, newName] : readings) {
            if (names.size() == newName.size() + logEntrySeparator.size() + oldName.size()
                && names.sliced(newName.size()).startsWith(logEntrySeparator)
                && sameWritten(names.first(newName.size()), newName)
                && sameWritten(names.last(oldName.size()), oldName))
                return true;
        }
    }
    return false;
}

// The lines of a run older than the last one that the undo's lines took back, newest first as
// the undo went; none when some undo line takes back none of them.
std::optional<QStringList> linesLeftToUndo(const QStringList &run, const QStringList &undone)
{
    qsizetype at = run.size();
    for (const QString &line : undone) {
        do
            --at;
        while (at >= 0 && !takesBack(line, run[at]));
        if (at < 0)
            return std::nullopt;
    }
    return run.first(at);
}

// The blocks from (the older end) to to (the newer) as one: the first's header, every line in
// the order written.
LogBlock joined(const std::function<std::optional<LogBlock>(qsizetype)> &blockAt, qsizetype from,
                qsizetype to)
{
    LogBlock whole = *blockAt(from);
    for (qsizetype k = from - 1; k >= to; --k) {
        const LogBlock part = *blockAt(k);
        whole.entryLines += part.entryLines;
        whole.readWhole = whole.readWhole && part.readWhole;
        if (whole.page != part.page)
            whole.page = &CodePage::utf8();
        whole.undoFinished = part.undoFinished;
    }
    return whole;
}

// The oldest block of the undo whose last block is at: each undo block before it that stopped
// was gone on with by the one after it.
qsizetype undoStart(const std::function<std::optional<LogBlock>(qsizetype)> &blockAt,
                    qsizetype at)
{
    for (;;) {
        const std::optional<LogBlock> before = blockAt(at + 1);
        if (!before || !before->undo || before->undoFinished)
            return at;
        ++at;
    }
}

} // namespace

QList<LogBlock> lastLogBlocks(const QByteArray &log, const CodePage &codePage, qsizetype count,
                              bool fromLineStart)
{
    // Headers are found in the bytes, so that only the last blocks are decoded however long
    // the log has grown. Their ending is ASCII, and a line end byte is never part of a
    // character of several bytes, so a match is a whole line's end.
    QList<LogBlock> blocks;
    qsizetype end = log.size();
    qsizetype blockEnd = log.size();
    while (end > 0 && blocks.size() < count) {
        const qsizetype newline = log.lastIndexOf('\n', end - 1);
        const qsizetype start = newline + 1;
        // An unended last line (a run killed while writing it) is a line like any other.
        if (start == 0 && !fromLineStart)
            break;
        if (lineBefore(log, start, end).endsWith(headerEnding)) {
            blocks.append(readBlock(log, start, blockEnd, codePage));
            blockEnd = start;
        }
        end = newline < 0 ? 0 : newline;
    }
    return blocks;
}

std::optional<LogBlock> lastLogBlock(const QByteArray &log, const CodePage &codePage,
                                     bool fromLineStart)
{
    QList<LogBlock> blocks = lastLogBlocks(log, codePage, 1, fromLineStart);
    if (blocks.isEmpty())
        return std::nullopt;
    return blocks.takeFirst();
}

std::optional<LogBlock>
runToUndo(const std::function<std::optional<LogBlock>(qsizetype)> &blockAt)
{
    const std::optional<LogBlock> last = blockAt(0);
    if (!last || !last->undo)
        return last;
    const qsizetype start = undoStart(blockAt, 0);
    LogBlock undo = joined(blockAt, start, 0);
    const std::optional<LogBlock> before = blockAt(start + 1);
    if (last->undoFinished || !before)
        return undo;
    const qsizetype runStart = before->undo ? undoStart(blockAt, start + 1) : start + 1;
    LogBlock run = joined(blockAt, runStart, start + 1);
    std::optional<QStringList> left = linesLeftToUndo(run.entryLines, undo.entryLines);
    if (!left || left->isEmpty())
        return undo;
    run.entryLines = *left;
    return run;
}

ReadEntry readEntryLine(QStringView line)
{
    // The refusals' endings end in the renamed entry's, so they are tried first.
    const std::pair<QStringView, LogEntry> forms[] = {{duplicateEnding, LogEntry::Duplicate},
                                                      {illegalEnding, LogEntry::Illegal},
                                                      {failedEnding, LogEntry::Failed},
                                                      {renamedEnding, LogEntry::Renamed}};
    for (const auto &[ending, kind] : forms) {
        if (!line.endsWith(ending))
            continue;
        const QStringView names = line.chopped(ending.size());
        if (!names.contains(logEntrySeparator))
            break;
        return ReadEntry{kind, names.toString()};
    }
    return ReadEntry{std::nullopt, line.toString()};
}

QList<std::pair<QString, QString>> entryReadings(QStringView names)
{
    QList<std::pair<QString, QString>> readings;
    for (qsizetype at = names.indexOf(logEntrySeparator); at >= 0;
         at = names.indexOf(logEntrySeparator, at + 1)) {
        const QStringView oldName = names.left(at);
        const QStringView newName = names.mid(at + logEntrySeparator.size());
        if (!oldName.isEmpty() && !newName.isEmpty())
            readings.append({oldName.toString(), newName.toString()});
    }
    return readings;
}
