#pragma once
// Reading the rename log back: its last blocks, each in the code page it was written in, what
// an entry line of it says, by the same line forms the log is written in, and which lines an
// undo takes back.

#include "engine/runfiles.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <utility>

// One run's lines: its header's date and time and the entry lines after it.
struct LogBlock
{
    QString dateAndTime;    // the header less " Quillmark Log:"
    QStringList entryLines; // without their line ends, in the order written, empty lines and
                            // the undo's mark lines left out
    // The code page the block was read in; none for the run's own.
    const CodePage *page = nullptr;
    bool undo = false;         // an undo's block: its first entry line is the undo mark
    bool undoFinished = false; // an undo's block that went through every file: it ends so too
    bool readWhole = true;     // every byte of it decoded in page

    bool operator==(const LogBlock &) const = default;
};

// The blocks after the last count header lines of a log's bytes, newest first, each decoded
// in the code page it decodes in whole: UTF-8, else codePage (the system's), else GB18030;
// one that decodes in none is read in codePage, readWhole false. For the end of a log
// (fromLineStart false) the first line may be the end of a longer one and is never taken for a
// header.
QList<LogBlock> lastLogBlocks(const QByteArray &log, const CodePage &codePage, qsizetype count,
                              bool fromLineStart = true);
// The last of them; none when the log holds no header line.
std::optional<LogBlock> lastLogBlock(const QByteArray &log, const CodePage &codePage,
                                     bool fromLineStart = true);

// What the next undo takes back, from the log's blocks: blockAt(k) gives the k-th from the
// log's end (0 the last), none past the first. Most often the last block. After an undo that
// did not go through every file (its block lacks the closing mark), the rest of the run that
// undo was taking back: the run's header and its lines older than the last one the undo (and
// any undo that went on with it) took back. After an undo that went through every file, that
// undo's lines, its stopped parts included, under its first header: the redo. An undo whose
// lines are none of its run's is taken back itself. page is the blocks' when they share one,
// else UTF-8 (every name then taken as it stands); readWhole when each of them was.
std::optional<LogBlock>
runToUndo(const std::function<std::optional<LogBlock>(qsizetype)> &blockAt);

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
