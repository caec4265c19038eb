#include "engine/logreader.h"

#include "engine/renamelog.h"

namespace {

// A line's bytes less its line end: CR LF as written, a bare LF as an editor may leave it.
QByteArrayView lineBefore(const QByteArray &log, qsizetype start, qsizetype end)
{
    QByteArrayView line(log.constData() + start, end - start);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

std::optional<LogBlock> lastLogBlock(const QByteArray &log, const CodePage &codePage,
                                     bool fromLineStart)
{
    // The header is found in the bytes, so that only the last block is decoded however long
    // the log has grown. Its ending is ASCII, and a line end byte is never part of a
    // character of several bytes, so a match is a whole line's end.
    const QByteArray headerEnding = codePage.encode(logHeaderEnding);
    qsizetype end = log.size();
    while (end > 0) {
        const qsizetype lineEnd = end;
        const qsizetype newline = log.lastIndexOf('\n', lineEnd - 1);
        const qsizetype start = newline + 1;
        // An unended last line (a run killed while writing it) is a line like any other.
        const QByteArrayView line = lineBefore(log, start, lineEnd);
        if (start == 0 && !fromLineStart)
            break;
        if (line.endsWith(headerEnding)) {
            LogBlock block;
            block.dateAndTime =
                codePage.decode(line.chopped(headerEnding.size()).toByteArray());
            const qsizetype blockStart = log.indexOf('\n', start);
            const QString text = blockStart < 0 ? QString() : codePage.decode(log.mid(blockStart + 1));
            for (QStringView entry : QStringView(text).split(u'\n')) {
                if (entry.endsWith(u'\r'))
                    entry.chop(1);
                if (!entry.isEmpty())
                    block.entryLines.append(entry.toString());
            }
            return block;
        }
        end = newline < 0 ? 0 : newline;
    }
    return std::nullopt;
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
