#pragma once
// Reading the rename log back from its end, a part at a time, so that however long it has grown
// only the lines at hand are held: its last blocks, each in the code page it was written in,
// what an entry line of it says, by the same line forms the log is written in, and which lines
// an undo takes back.

#include "engine/runfiles.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <utility>

// A line longer than this holds no entry (a name takes at most 255 units) and no header: it is
// never held whole, only its first bytes.
inline constexpr qsizetype longestLogLine = 64 * 1024;

// One run's block: its header's date and time, where its entry lines lie, and how they read.
struct LogBlock
{
    QString dateAndTime;    // the header less " Quillmark Log:"
    qint64 headerStart = 0; // its header line's first byte
    qint64 start = 0;       // its first entry line's first byte
    qint64 end = 0;         // the byte after its last line
    // The code page it was read in: the first of UTF-8, the system's and GB18030 that decodes
    // every line of it; the system's, readWhole false, when none does.
    const CodePage *page = nullptr;
    bool readWhole = true;
    bool undo = false;         // an undo's block: its first entry line is the undo mark
    bool undoFinished = false; // an undo's block that went through every file: it ends so too

    bool operator==(const LogBlock &) const = default;
};

// The log, read a part at a time from its end (RunFiles::readLogPart's contract).
class LogReader
{
public:
    using ReadPart = std::function<std::expected<FilePart, SystemError>(qint64 end, qint64 maxBytes)>;
    LogReader(ReadPart read, const CodePage &codePage);

    // The line that ends right before offset at (at its next line's start): where it starts,
    // and its bytes less its line end (CR LF, or a bare LF as an editor may leave it), valid
    // until the next call; of a line longer than longestLogLine only its first bytes. None at
    // the log's start, where there is no log, or when it cannot be read (error()).
    struct LineView
    {
        qint64 start = 0;
        QByteArrayView bytes;
        bool tooLong = false;
    };
    std::optional<LineView> lineViewBefore(qint64 at);
    // The log's size, as first read; 0 when there is none.
    qint64 size();
    // The k-th block from the log's end (0 the last); none past its first header.
    std::optional<LogBlock> blockAt(qsizetype k);
    // Why the log could not be read; 0 when it could, or there is none.
    SystemError error() const { return m_error; }
    // Whether the line that ends right before the line starting at `at` is empty (nothing, or a
    // carriage return, before its line feed) and starts at or after `from`.
    bool emptyLineBefore(qint64 at, qint64 from);

private:
    bool load(qint64 end);
    std::optional<LogBlock> blockEndingAt(qint64 end);

    ReadPart m_read;
    const CodePage &m_codePage;
    FilePart m_part; // the bytes read last
    bool m_sized = false;
    SystemError m_error = 0;
    QList<LogBlock> m_blocks;
    bool m_allBlocks = false;
};

// A stretch of the log's entry lines that an undo takes back, with the code page it is read
// in; the undo marks in it are passed over.
struct LogStretch
{
    qint64 start = 0, end = 0;
    const CodePage *page = nullptr;
    bool operator==(const LogStretch &) const = default;
};

struct RunToUndo
{
    QString dateAndTime;         // of the run taken back
    QList<LogStretch> stretches; // oldest first
    bool readWhole = true;       // every block of it was read in its code page whole
    bool operator==(const RunToUndo &) const = default;
};

// What the next undo takes back. Most often the last block. After an undo that did not go
// through every file (its block lacks the closing mark), the rest of the run that undo was
// taking back: the run's header and its lines older than the last one the undo (and any undo
// that went on with it) took back. After an undo that went through every file, that undo's
// lines, its stopped parts included, under its first header: the redo. An undo whose last line
// is none of its run's is taken back itself. None when the log holds no header.
std::optional<RunToUndo> runToUndo(LogReader &log);

// The lines of a run to undo, newest first, with the code page each is read in.
class UndoLines
{
public:
    UndoLines(LogReader &log, const RunToUndo &run);
    class Line
    {
    public:
        Line(QString text, bool tooLong, const CodePage *page, qint64 start);
        // A renamed entry of one "改名为" between two names of ASCII with no "?" and no line
        // end, read from its bytes.
        Line(std::pair<QString, QString> plainNames, const CodePage *page, qint64 start);

        // Of a line too long to hold, its first bytes' text. Of a plain line, made at the first
        // call.
        const QString &text() const;
        // The old and new name of a line read from its bytes: most lines, taken back without
        // their text being made.
        const std::optional<std::pair<QString, QString>> &plainNames() const { return m_plain; }
        bool tooLong = false;
        const CodePage *page = nullptr;
        qint64 start = 0;
        // The line right before it in the run's stretch is empty (the undo passes over it): the
        // first half of a line an older version split at a line end a name started with.
        bool afterEmptyLine = false;

    private:
        mutable std::optional<QString> m_text;
        std::optional<std::pair<QString, QString>> m_plain;
    };
    std::optional<Line> next();
    // Whether next() ended because the log could not be read on (the reader's error() says
    // why, where the system told), not at the run's first line.
    bool failed() const { return m_failed; }

private:
    LogReader &m_log;
    bool m_failed = false;
    QList<LogStretch> m_stretches;
    qint64 m_at = 0;
    // The fixed words' bytes in the page last read straight from its bytes.
    const CodePage *m_wordsPage = nullptr;
    QByteArray m_separator, m_ending;
};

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
