#include "engine/logreader.h"

#include "engine/renamelog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The header's ending is ASCII in every code page a log is read in.
constexpr QByteArrayView headerEnding = " Quillmark Log:";

// How much of the log is read at once: more than the longest line, so that a line up to that
// length is always in one part.
constexpr qint64 partSize = 4 * longestLogLine;

// Of a line too long to hold, its first bytes: enough for the 200 characters a message quotes.
constexpr qsizetype tooLongKept = 1024;


// Where the first byte from `from` on stands that is not ASCII, or is a "?", a carriage return
// or a line feed; bytes.size() when there is none: eight bytes a step, as log lines are mostly
// ASCII names.
qsizetype plainAsciiEnd(QByteArrayView bytes, qsizetype from)
{
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    const auto holds = [](std::uint64_t eight, char c) {
        const std::uint64_t x = eight ^ (ones * std::uint8_t(c));
        return (x - ones) & ~x & highs;
    };
    const char *data = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype at = from;
    for (; at + 8 <= n; at += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, data + at, 8);
        if ((eight & highs) | holds(eight, '?') | holds(eight, '\r') | holds(eight, '\n'))
            break;
    }
    while (at < n && std::uint8_t(data[at]) < 0x80 && data[at] != '?' && data[at] != '\r'
           && data[at] != '\n')
        ++at;
    return at;
}

// The names of a line "OLD改名为NEW！" whose names are ASCII with no "?" and no line end, as
// views of its bytes in a page that reads ASCII as itself (separator and ending: the fixed
// words' bytes there, each starting above ASCII). Both names of ASCII only, the line has no
// other reading: no refusal's ending, no second "改名为"; and it decodes whole.
std::optional<std::pair<QByteArrayView, QByteArrayView>>
asciiRenamedNames(QByteArrayView line, QByteArrayView separator, QByteArrayView ending)
{
    if (separator.isEmpty() || ending.isEmpty() || std::uint8_t(separator[0]) < 0x80
        || std::uint8_t(ending[0]) < 0x80)
        return std::nullopt;
    const qsizetype oldEnd = plainAsciiEnd(line, 0);
    if (oldEnd == 0 || !line.sliced(oldEnd).startsWith(separator))
        return std::nullopt;
    const qsizetype newStart = oldEnd + separator.size();
    const qsizetype newEnd = plainAsciiEnd(line, newStart);
    if (newEnd == newStart || line.sliced(newEnd) != ending)
        return std::nullopt;
    return std::pair{line.sliced(0, oldEnd), line.sliced(newStart, newEnd - newStart)};
}

// How many of the first n bytes come before the line feed nearest their end (0 when there is
// none): eight bytes a step, since most lines are a few dozen bytes and Qt's search is made for
// long texts.
qsizetype lineFeedBefore(const char *bytes, qsizetype n)
{
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    constexpr std::uint64_t lineFeeds = ones * '\n';
    while (n >= 8) {
        std::uint64_t eight;
        std::memcpy(&eight, bytes + n - 8, sizeof eight);
        const std::uint64_t x = eight ^ lineFeeds;
        if (((x - ones) & ~x & highs) != 0)
            break;
        n -= 8;
    }
    while (n > 0 && bytes[n - 1] != '\n')
        --n;
    return n;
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

// The blocks from (the older end) to to (the newer) as one run: the first's header, the
// entry lines of each.
RunToUndo joined(LogReader &log, qsizetype from, qsizetype to)
{
    RunToUndo run;
    for (qsizetype k = from; k >= to; --k) {
        const LogBlock block = *log.blockAt(k);
        if (k == from)
            run.dateAndTime = block.dateAndTime;
        run.stretches.append({block.start, block.end, block.page});
        run.readWhole = run.readWhole && block.readWhole;
    }
    return run;
}

// The oldest block of the undo whose last block is at: each undo block before it that stopped
// was gone on with by the one after it.
qsizetype undoStart(LogReader &log, qsizetype at)
{
    for (;;) {
        const std::optional<LogBlock> before = log.blockAt(at + 1);
        if (!before || !before->undo || before->undoFinished)
            return at;
        ++at;
    }
}

// The run less its lines from `from` on.
RunToUndo cutAt(RunToUndo run, qint64 from)
{
    run.stretches.removeIf([&](const LogStretch &stretch) { return stretch.start >= from; });
    for (LogStretch &stretch : run.stretches)
        stretch.end = std::min(stretch.end, from);
    return run;
}

} // namespace

LogReader::LogReader(ReadPart read, const CodePage &codePage)
    : m_read(std::move(read)), m_codePage(codePage)
{
}

bool LogReader::load(qint64 end)
{
    if (m_error)
        return false;
    auto part = m_read(end, partSize);
    if (!part) {
        if (part.error() != ENOENT)
            m_error = part.error();
        m_part = FilePart{};
        m_sized = true;
        return false;
    }
    // The size as first read stands: lines a run appends meanwhile are not this reading's.
    if (m_sized && part->start + part->bytes.size() < end)
        return false;
    const qint64 size = m_sized ? m_part.size : part->size;
    m_part = std::move(*part);
    m_part.size = size;
    m_sized = true;
    return true;
}

qint64 LogReader::size()
{
    if (!m_sized)
        load(-1);
    return m_part.size;
}

std::optional<LogReader::LineView> LogReader::lineViewBefore(qint64 at)
{
    at = std::min(at, size());
    if (at <= 0)
        return std::nullopt;
    const auto covers = [&](qint64 from, qint64 to) {
        return m_part.start <= from && to <= m_part.start + m_part.bytes.size();
    };
    if (!covers(at - 1, at) && !load(at))
        return std::nullopt;
    qint64 end = at;
    if (m_part.bytes[qsizetype(end - 1 - m_part.start)] == '\n')
        --end;
    // The line's start: after the line feed before it, searched a part at a time.
    qint64 start = 0;
    for (qint64 before = end; before > 0;) {
        if (!covers(before - 1, before) && !load(before))
            return std::nullopt;
        const char *bytes = m_part.bytes.constData();
        const qsizetype found = lineFeedBefore(bytes, qsizetype(before - m_part.start));
        if (found > 0) {
            start = m_part.start + found;
            break;
        }
        before = m_part.start;
    }
    LineView line;
    line.start = start;
    line.tooLong = end - start > longestLogLine;
    const qint64 kept = line.tooLong ? start + tooLongKept : end;
    if (!covers(start, kept) && !load(kept))
        return std::nullopt;
    line.bytes = QByteArrayView(m_part.bytes.constData() + (start - m_part.start), kept - start);
    if (!line.tooLong && line.bytes.endsWith('\r'))
        line.bytes.chop(1);
    return line;
}

bool LogReader::emptyLineBefore(qint64 at, qint64 from)
{
    const auto byteAt = [&](qint64 offset) -> char {
        const bool covered =
            m_part.start <= offset && offset < m_part.start + m_part.bytes.size();
        if (!covered && !load(offset + 1))
            return 0;
        return m_part.bytes[qsizetype(offset - m_part.start)];
    };
    if (at - 1 < from || byteAt(at - 1) != '\n')
        return false;
    qint64 lineStart = at - 1;
    if (lineStart > from && byteAt(lineStart - 1) == '\r')
        --lineStart;
    return lineStart == from || byteAt(lineStart - 1) == '\n';
}

namespace {

// Whether lines decode whole in a page; renamed entries of ASCII names are told so by their
// bytes where the page reads ASCII as itself (most lines).
class WholeIn
{
public:
    explicit WholeIn(const CodePage &page)
        : m_page(page), m_ascii(page.readsAsciiAsItself()),
          m_separator(m_ascii ? page.encode(logEntrySeparator) : QByteArray()),
          m_ending(m_ascii ? page.encode(renamedEnding) : QByteArray())
    {
    }
    bool operator()(const LogReader::LineView &line) const
    {
        return line.tooLong || (m_ascii && asciiRenamedNames(line.bytes, m_separator, m_ending))
            || m_page.decodesWhole(line.bytes);
    }

private:
    const CodePage &m_page;
    bool m_ascii;
    QByteArray m_separator, m_ending;
};

} // namespace

std::optional<LogBlock> LogReader::blockEndingAt(qint64 end)
{
    // Every line back to the header, each tried in UTF-8 as it passes, and from the first that
    // is not UTF-8 on in the system's code page too, so that a block written in either is read
    // through once; only the lines before that one, or a block in neither, are read again.
    std::optional<QByteArray> header;
    qint64 start = end, headerStart = 0;
    bool utf8 = true;
    const WholeIn inSystem(m_codePage);
    bool systemWhole = true;
    std::optional<qint64> systemFrom; // the end of the newest line tried in the system's page
    std::optional<qint64> first, last; // where the first and last lines not empty end
    for (qint64 at = end;;) {
        const std::optional<LineView> line = lineViewBefore(at);
        if (!line)
            break;
        const qint64 lineEnd = at;
        at = line->start;
        if (!line->tooLong && line->bytes.endsWith(headerEnding)) {
            header = line->bytes.toByteArray();
            headerStart = line->start;
            break;
        }
        start = line->start;
        if (utf8 && !line->tooLong && !line->bytes.isValidUtf8()) {
            utf8 = false;
            systemFrom = lineEnd;
        }
        if (!utf8 && systemWhole)
            systemWhole = inSystem(*line);
        if (!line->bytes.isEmpty()) {
            if (!last)
                last = lineEnd;
            first = lineEnd;
        }
    }
    if (!header)
        return std::nullopt;
    LogBlock block;
    block.headerStart = headerStart;
    block.start = start;
    block.end = end;
    // The header, and the lines from the block's end down to downTo, in a page.
    const auto decodesWhole = [&](const WholeIn &whole, const CodePage &page, qint64 downTo) {
        bool ok = page.decodesWhole(*header);
        for (qint64 at = end; ok && at > downTo;) {
            const std::optional<LineView> line = lineViewBefore(at);
            if (!line)
                break;
            ok = whole(*line);
            at = line->start;
        }
        return ok;
    };
    if (utf8 && header->isValidUtf8())
        block.page = &CodePage::utf8();
    else if (systemWhole && decodesWhole(inSystem, m_codePage, systemFrom.value_or(start)))
        block.page = &m_codePage;
    else if (decodesWhole(WholeIn(CodePage::gb18030()), CodePage::gb18030(), start))
        block.page = &CodePage::gb18030();
    else {
        block.page = &m_codePage;
        block.readWhole = false;
    }
    const QString dateAndTime = block.page->decode(*header);
    block.dateAndTime = dateAndTime.chopped(qMin(dateAndTime.size(), headerEnding.size()));
    // The marks: the block's first line, and its last.
    const QString mark = undoMarkLine();
    const auto isMark = [&](qint64 lineEnd) {
        const std::optional<LineView> line = lineViewBefore(lineEnd);
        return line && !line->tooLong && block.page->decode(line->bytes) == mark;
    };
    block.undo = first && isMark(*first);
    block.undoFinished = block.undo && *last != *first && isMark(*last);
    return block;
}

std::optional<LogBlock> LogReader::blockAt(qsizetype k)
{
    while (k >= m_blocks.size() && !m_allBlocks) {
        // The block before ends where the header of the one after starts.
        std::optional<LogBlock> block =
            blockEndingAt(m_blocks.isEmpty() ? size() : m_blocks.last().headerStart);
        if (!block) {
            m_allBlocks = true;
            break;
        }
        m_blocks.append(std::move(*block));
    }
    if (k >= m_blocks.size())
        return std::nullopt;
    return m_blocks[k];
}


UndoLines::Line::Line(QString text, bool tooLong, const CodePage *page, qint64 start)
    : tooLong(tooLong), page(page), start(start), m_text(std::move(text))
{
}

UndoLines::Line::Line(std::pair<QString, QString> plainNames, const CodePage *page,
                      qint64 start)
    : page(page), start(start), m_plain(std::move(plainNames))
{
}

const QString &UndoLines::Line::text() const
{
    if (!m_text) {
        QString text;
        text.reserve(m_plain->first.size() + logEntrySeparator.size() + m_plain->second.size()
                     + renamedEnding.size());
        text.append(m_plain->first)
            .append(logEntrySeparator)
            .append(m_plain->second)
            .append(renamedEnding);
        m_text = std::move(text);
    }
    return *m_text;
}

UndoLines::UndoLines(LogReader &log, const RunToUndo &run)
    : m_log(log), m_stretches(run.stretches), m_at(run.stretches.isEmpty() ? 0 : run.stretches.last().end)
{
}

std::optional<UndoLines::Line> UndoLines::next()
{
    static const QString mark = undoMarkLine();
    while (!m_stretches.isEmpty()) {
        const LogStretch &stretch = m_stretches.last();
        if (m_at <= stretch.start) {
            m_stretches.removeLast();
            if (!m_stretches.isEmpty())
                m_at = m_stretches.last().end;
            continue;
        }
        const std::optional<LogReader::LineView> line = m_log.lineViewBefore(m_at);
        if (!line) {
            m_failed = true;
            return std::nullopt;
        }
        m_at = line->start;
        if (line->bytes.isEmpty())
            continue;
        if (!line->tooLong && stretch.page->readsAsciiAsItself()) {
            if (m_wordsPage != stretch.page) {
                m_separator = stretch.page->encode(logEntrySeparator);
                m_ending = stretch.page->encode(renamedEnding);
                m_wordsPage = stretch.page;
            }
            if (const auto names = asciiRenamedNames(line->bytes, m_separator, m_ending)) {
                // The undo's mark is the one entry of the log's own name.
                if (QLatin1StringView(names->first) == renameLogName
                    && QLatin1StringView(names->second) == renameLogName)
                    continue;
                Line plain({QString::fromLatin1(names->first), QString::fromLatin1(names->second)},
                           stretch.page, line->start);
                plain.afterEmptyLine = m_log.emptyLineBefore(plain.start, stretch.start);
                return plain;
            }
        }
        Line read(stretch.page->decode(line->bytes), line->tooLong, stretch.page, line->start);
        if (!read.tooLong && read.text() == mark)
            continue;
        read.afterEmptyLine = m_log.emptyLineBefore(read.start, stretch.start);
        return read;
    }
    return std::nullopt;
}

std::optional<RunToUndo> runToUndo(LogReader &log)
{
    const std::optional<LogBlock> last = log.blockAt(0);
    if (!last)
        return std::nullopt;
    if (!last->undo)
        return joined(log, 0, 0);
    const qsizetype start = undoStart(log, 0);
    const RunToUndo undo = joined(log, start, 0);
    const std::optional<LogBlock> before = log.blockAt(start + 1);
    if (last->undoFinished || !before)
        return undo;
    const qsizetype runStart = before->undo ? undoStart(log, start + 1) : start + 1;
    const RunToUndo run = joined(log, runStart, start + 1);
    // The undo took the run back newest first: the rest lies before the line its last line
    // took back.
    const std::optional<UndoLines::Line> lastUndone = UndoLines(log, undo).next();
    if (!lastUndone)
        return run;
    UndoLines lines(log, run);
    for (auto line = lines.next(); line; line = lines.next()) {
        if (line->tooLong || !takesBack(lastUndone->text(), line->text()))
            continue;
        RunToUndo rest = cutAt(run, line->start);
        if (!UndoLines(log, rest).next())
            return undo;
        return rest;
    }
    return undo;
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
