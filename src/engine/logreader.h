#pragma once
// Reading the rename log back: its last block, and what an entry line of it says, by the same
// line forms the log is written in.

#include "engine/runfiles.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <utility>

// One run's lines: its header's date and time and the entry lines after it.
struct LogBlock
{
    QString dateAndTime;    // the header less " Quillmark Log:"
    QStringList entryLines; // without their line ends, in the order written, empty lines left out

    bool operator==(const LogBlock &) const = default;
};

// The block after the last header line of a log's bytes, decoded in the code page the log is
// written in; none when the log holds no header line. For the end of a log (fromLineStart
// false) the first line may be the end of a longer one and is never taken for a header.
std::optional<LogBlock> lastLogBlock(const QByteArray &log, const CodePage &codePage,
                                     bool fromLineStart = true);

// What one entry line says: its kind by its ending, and the line less that ending (the old
// name, "改名为" and the new name). No kind when the line has none of the entry forms.
struct ReadEntry
{
    std::optional<LogEntry> kind;
    QString names;
};
ReadEntry readEntryLine(QStringView line);

// The old and new names an entry's names can be read as: one pair per "改名为" in them, the
// first split first, both names non-empty. More than one pair when a name holds "改名为".
QList<std::pair<QString, QString>> entryReadings(QStringView names);
