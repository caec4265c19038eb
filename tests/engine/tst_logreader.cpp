/*
 * Checks how an undo gets the runs back out of the rename log. The reader takes the log in parts
 * from its end, finds blocks by their header lines and numbers them from the newest, 0, backwards;
 * UndoLines then gives a block's lines, newest first. The tests follow that path, from finding
 * blocks and choosing the code page of each, through the undo marks and the short cut for lines
 * with ASCII names, to splitting a line into its kind and its possible pairs of names. Logs are
 * built in memory, with the log writer's own line functions in many places, so that writer and
 * reader are held to one format.
 */
#include "engine/logreader.h"

#include "engine/renamelog.h"
#include "enginefixture.h"

#include <QTest>

// Lets the test tables hold these types as columns, for QFETCH to read back.
Q_DECLARE_METATYPE(LogEntry)
Q_DECLARE_METATYPE(std::optional<LogEntry>)

using Readings = QList<std::pair<QString, QString>>;

namespace {

// The log's bytes, read as an undo reads them: a part at a time, from the end; the largest part
// asked for kept in largestRead.
LogReader readerOf(const QByteArray &bytes, const CodePage &page, qint64 *largestRead = nullptr)
{
    // The bytes are captured by value, so the reader may outlive the argument; largestRead is a
    // bare pointer and must outlive the reader.
    return LogReader([bytes, largestRead](qint64 end, qint64 maxBytes) {
        if (largestRead)
            *largestRead = std::max(*largestRead, maxBytes);
        // A negative end, or one past the log, stands for the end of the log.
        if (end < 0 || end > bytes.size())
            end = bytes.size();
        // A part stops at the log's start instead of reaching before it. With 100 bytes, an end of
        // -1 and at most 30 bytes, the part is bytes 70 to 99, its start 70 and the log's size
        // 100.
        const qint64 start = std::max<qint64>(0, end - maxBytes);
        return std::expected<FilePart, SystemError>(
            FilePart{bytes.mid(start, end - start), start, bytes.size()});
    },
                     page);
}

// A block's entry lines, oldest first, as an undo reads them.
QStringList entryLinesOf(LogReader &log, const LogBlock &block)
{
    QStringList lines;
    UndoLines read(log, RunToUndo{block.dateAndTime, {{block.start, block.end, block.page}}, true});
    // The lines come newest first, so each goes before those already held to restore the order of
    // the log.
    for (auto line = read.next(); line; line = read.next())
        lines.prepend(line->text());
    return lines;
}

} // namespace

class TestLogReader : public QObject
{
    Q_OBJECT

private slots:
    void lastBlock_data();
    void lastBlock();
    void lastBlockInGbk();
    void readInParts();
    void eachBlockInItsOwnCodePage_data();
    void eachBlockInItsOwnCodePage();
    void blockOfLinesInTwoPages_data();
    void blockOfLinesInTwoPages();
    void undoMarks();
    void plainLinesReadFromTheirBytes_data();
    void plainLinesReadFromTheirBytes();
    void entryLines_data();
    void entryLines();
    void writtenLinesReadBack_data();
    void writtenLinesReadBack();
    void readings_data();
    void readings();
};

void TestLogReader::lastBlock_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("dateAndTime");
    QTest::addColumn<QStringList>("entries");
    const QString h1 = "2024/5/6 7:08:09 Quillmark Log:";
    const QString h2 = "2024/5/7 10:00:00 Quillmark Log:";
    QTest::newRow("no log content") << QByteArray() << false << "" << QStringList{};
    // Without a header there is no block, however good the entries are.
    QTest::newRow("entries without a header")
        << utf8Lines({"a.txt改名为b.txt！"}) << false << "" << QStringList{};
    QTest::newRow("one block")
        << utf8Lines({h1, "a.txt改名为b.txt！", "c.txt改名为d.txt，因重名未执行！"}) << true
        << "2024/5/6 7:08:09" << QStringList{"a.txt改名为b.txt！", "c.txt改名为d.txt，因重名未执行！"};
    QTest::newRow("two blocks: the second")
        << utf8Lines({h1, "a.txt改名为b.txt！", h2, "x.txt改名为y.txt！"}) << true
        << "2024/5/7 10:00:00" << QStringList{"x.txt改名为y.txt！"};
    QTest::newRow("last block empty")
        << utf8Lines({h1, "a.txt改名为b.txt！", h2}) << true << "2024/5/7 10:00:00"
        << QStringList{};
    QTest::newRow("header without its line end")
        << (utf8Lines({h1, "a.txt改名为b.txt！"}) + h2.toUtf8()) << true << "2024/5/7 10:00:00"
        << QStringList{};
    // A last line cut off in mid-write still comes out as a line of its block; telling that it is
    // no complete entry is left to readEntryLine.
    QTest::newRow("last entry without its line end")
        << (utf8Lines({h1, "a.txt改名为b.txt！"}) + QString("c.txt改名为d").toUtf8()) << true
        << "2024/5/6 7:08:09" << QStringList{"a.txt改名为b.txt！", "c.txt改名为d"};
    QTest::newRow("bare line feeds, as an editor may leave them")
        << QString(h1 + "\na.txt改名为b.txt！\n").toUtf8() << true << "2024/5/6 7:08:09"
        << QStringList{"a.txt改名为b.txt！"};
    QTest::newRow("empty lines left out")
        << utf8Lines({h1, "", "a.txt改名为b.txt！", ""}) << true << "2024/5/6 7:08:09"
        << QStringList{"a.txt改名为b.txt！"};
    // The header's words count only at the end of a line. Here they end the old name and the line
    // goes on after them, so it is an ordinary entry.
    QTest::newRow("a name ending like a header is no header")
        << utf8Lines({h1, "x Quillmark Log:改名为b.txt！"}) << true << "2024/5/6 7:08:09"
        << QStringList{"x Quillmark Log:改名为b.txt！"};
}

void TestLogReader::lastBlock()
{
    QFETCH(QByteArray, log);
    QFETCH(bool, found);
    QFETCH(QString, dateAndTime);
    QFETCH(QStringList, entries);
    LogReader reader = readerOf(log, utf8Page());
    // Block 0 is the newest one, which is why the rows with two headers expect the second date.
    const std::optional<LogBlock> block = reader.blockAt(0);
    QCOMPARE(block.has_value(), found);
    if (!found)
        return;
    QCOMPARE(block->dateAndTime, dateAndTime);
    QCOMPARE(entryLinesOf(reader, *block), entries);
}

void TestLogReader::lastBlockInGbk()
{
    // The bytes as a run in the GBK code page writes them: a block of Chinese names after an
    // older one, and a name GBK cannot hold written as "?".
    QByteArray log;
    for (const QString &line : {logHeaderLine("2024-05-06 07:08"), renamedEntryLine("旧.txt", "x.txt"),
                                logHeaderLine("2024-05-07 09:10"),
                                renamedEntryLine("照片.jpg", "相片.jpg"),
                                renamedEntryLine("a.jpg", "😀.jpg")})
        log += gbkPage().encode(line + "\r\n");
    // These three bytes are 照 in UTF-8. The check makes sure that the log really is in the other
    // code page, or the test would prove nothing about it.
    QVERIFY(!log.contains("\xe7\x85\xa7")); // not UTF-8
    LogReader reader = readerOf(log, gbkPage());
    const std::optional<LogBlock> block = reader.blockAt(0);
    QVERIFY(block);
    QCOMPARE(block->dateAndTime, "2024-05-07 09:10");
    // The emoji is a surrogate pair, two code units in a QString, and comes back as two question
    // marks: the real new name cannot be had from such a log.
    QCOMPARE(entryLinesOf(reader, *block), (QStringList{"照片.jpg改名为相片.jpg！", "a.jpg改名为??.jpg！"}));
}

// The log is read a part at a time, never more than a few times the longest line at once; a
// line longer than that is never held whole, only its first bytes, and is no header.
void TestLogReader::readInParts()
{
    QStringList lines{header()};
    for (int i = 0; i < 30000; ++i)
        lines.append(QStringLiteral("照片%1.txt改名为img%1.txt！").arg(i));
    // It ends just as a header does, so only its length keeps it from being taken for one.
    const QByteArray longLine = QByteArray(200000, 'x') + " Quillmark Log:";
    const QByteArray log = utf8Lines(lines) + longLine + "\r\n" + utf8Lines({"a改名为b！"});
    qint64 largestRead = 0;
    LogReader reader = readerOf(log, utf8Page(), &largestRead);
    const std::optional<LogBlock> block = reader.blockAt(0);
    QVERIFY(block);
    QCOMPARE(block->dateAndTime, fixedDateAndTime);
    // The log has one true header, so a second block could only come from the overlong line.
    QVERIFY(!reader.blockAt(1));
    UndoLines read(reader, RunToUndo{block->dateAndTime, {{block->start, block->end, block->page}}, true});
    // Newest first: the short entry written last, then the overlong line, then the 30000 entries
    // from the last to the first.
    QCOMPARE(read.next()->text(), "a改名为b！");
    const auto tooLong = read.next();
    QVERIFY(tooLong->tooLong);
    // Of the 200000 characters just the first 1024 are kept, and tooLong tells the caller that the
    // text is not the whole line.
    QCOMPARE(tooLong->text(), QString(1024, u'x'));
    qsizetype entries = 0;
    for (auto line = read.next(); line; line = read.next()) {
        // lines holds the header at 0 and the entries at 1 to 30000, so the first line read here
        // is index 30001 - 1 - 0 = 30000 and the last is index 1. The header itself must not come
        // out as a line.
        QCOMPARE(line->text(), lines[lines.size() - 1 - entries]);
        ++entries;
    }
    QCOMPARE(entries, 30000);
    QVERIFY(largestRead <= 4 * longestLogLine);
    // The log has about 1.4 million bytes. This check keeps the limit above meaningful, since a
    // small log could be read whole without breaking it.
    QVERIFY(log.size() > 4 * largestRead);
}

// Each block is read in the first of UTF-8, the system's code page and GB18030 that decodes
// it whole; one that none does is read in the system's, and said to be so.
void TestLogReader::eachBlockInItsOwnCodePage_data()
{
    QTest::addColumn<bool>("systemInGbk");
    QTest::newRow("system in UTF-8") << false;
    QTest::newRow("system in GBK") << true;
}

void TestLogReader::eachBlockInItsOwnCodePage()
{
    QFETCH(bool, systemInGbk);
    const CodePage &system = systemInGbk ? gbkPage() : utf8Page();
    // Oldest first: block "1" wholly in GBK, "2" in UTF-8, and "3" with a UTF-8 header over a line
    // that starts with FF FE. FF occurs nowhere in UTF-8 and starts no character in GBK or
    // GB18030, so no page decodes block "3" whole.
    const QByteArray log = gbkPage().encode(logHeaderLine("1") + "\r\n" + renamedEntryLine("甲.txt", "乙.txt") + "\r\n")
        + utf8Lines({logHeaderLine("2"), renamedEntryLine("丙.txt", "丁.txt")})
        + utf8Lines({logHeaderLine("3")}) + "\xff\xfe" + gbkPage().encode(u"改名为x！\r\n");
    LogReader reader = readerOf(log, system);
    // Asked first on purpose: to find that there is no fourth block the reader has to go through
    // the whole log, and the newer blocks must still be found afterwards.
    QVERIFY(!reader.blockAt(3));
    const QList<LogBlock> blocks{*reader.blockAt(0), *reader.blockAt(1), *reader.blockAt(2)};
    QCOMPARE(blocks[0].dateAndTime, "3");
    QVERIFY(!blocks[0].readWhole);
    // Pages are compared by address, so the reader has to hand back the very object it was given
    // or the shared one, not an equal copy.
    QCOMPARE(blocks[0].page, &system);
    QCOMPARE(entryLinesOf(reader, blocks[1]), QStringList{"丙.txt改名为丁.txt！"});
    QCOMPARE(blocks[1].page, &CodePage::utf8());
    QVERIFY(blocks[1].readWhole);
    QCOMPARE(entryLinesOf(reader, blocks[2]), QStringList{"甲.txt改名为乙.txt！"});
    // With a UTF-8 system the first two choices are the same and both fail on the GBK bytes.
    // GB18030 comes next and reads them correctly, as it contains the characters of GBK under the
    // same codes.
    QCOMPARE(blocks[2].page, systemInGbk ? &gbkPage() : &CodePage::gb18030());
    QVERIFY(blocks[2].readWhole);
}

void TestLogReader::blockOfLinesInTwoPages_data()
{
    QTest::addColumn<QByteArray>("newest"); // the block's last line, after a GBK entry
    QTest::addColumn<int>("page");          // 0 the system's (GBK), 1 GB18030
    QTest::addColumn<bool>("readWhole");
    // The reader goes backwards and so meets this newest line before the GBK entry. ASCII bytes
    // read the same in each page, so the line decides nothing and the older entry settles on GBK.
    QTest::newRow("ASCII: GBK too") << QByteArray("half of a line") << 0 << true;
    QTest::newRow("an entry of ASCII names in GBK")
        << gbkPage().encode(u"a.txt改名为b.txt！") << 0 << true;
    // Valid UTF-8 whose last bytes start a GBK character they do not end: "€" is E2 82 AC.
    QTest::newRow("UTF-8 that is no GBK") << QByteArray("a\xe2\x82\xac") << 0 << false;
    // A character GBK lacks: GB18030's four bytes.
    QTest::newRow("GB18030 only")
        << CodePage::gb18030().encode(u"😀.txt改名为b.txt！") << 1 << true;
}

// A block read in the system's code page from its first line that is not UTF-8 on: the lines
// after that one are read in that page too before it is taken.
void TestLogReader::blockOfLinesInTwoPages()
{
    QFETCH(QByteArray, newest);
    QFETCH(int, page);
    QFETCH(bool, readWhole);
    const QByteArray log =
        gbkPage().encode(logHeaderLine("1") + "\r\n" + renamedEntryLine("甲.txt", "乙.txt") + "\r\n")
        + newest + "\r\n";
    LogReader reader = readerOf(log, gbkPage());

    const std::optional<LogBlock> block = reader.blockAt(0);

    QVERIFY(block.has_value());
    QCOMPARE(block->page, page == 0 ? &gbkPage() : &CodePage::gb18030());
    // False only for the "€" row: UTF-8 fails on the older entry, and GBK and GB18030 both fail on
    // the unfinished last character. The block then falls back to the system's page and must say
    // that it was not read whole.
    QCOMPARE(block->readWhole, readWhole);
}

void TestLogReader::undoMarks()
{
    const QString mark = "QuillmarkLog.txt改名为QuillmarkLog.txt！";
    // Block "2" is an undo with the mark as its first and last line. Block "3" has the mark once,
    // as an undo that stopped early leaves it, and block "1" has none.
    LogReader reader =
        readerOf(utf8Lines({logHeaderLine("1"), "a改名为b！", logHeaderLine("2"), mark,
                            "b改名为a！", mark, logHeaderLine("3"), mark}),
                 utf8Page());
    const QList<LogBlock> blocks{*reader.blockAt(0), *reader.blockAt(1), *reader.blockAt(2)};
    // A lone mark counts as the start only. Were the same line also taken as the end, an undo
    // broken off before its first file would pass for a finished one.
    QVERIFY(blocks[0].undo && !blocks[0].undoFinished);
    // The marks frame the block and are not handed out as entries, or an undo would take them for
    // renames of the log itself.
    QVERIFY(entryLinesOf(reader, blocks[0]).isEmpty());
    QVERIFY(blocks[1].undo && blocks[1].undoFinished);
    QCOMPARE(entryLinesOf(reader, blocks[1]), QStringList{"b改名为a！"});
    QVERIFY(!blocks[2].undo && !blocks[2].undoFinished);
}

void TestLogReader::plainLinesReadFromTheirBytes_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("plain");
    // The separator and the ending have different bytes in the two pages, so finding them in the
    // raw bytes has to be shown for both.
    for (const char *page : {"UTF-8", "GBK"}) {
        const auto row = [&](const char *name, const QString &line, bool plain) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(page, name)))
                << QByteArray(page) << line << plain;
        };
        row("names of ASCII", "IMG_0001.JPG改名为trip 01.JPG！", true);
        row("Chinese names", "照片.JPG改名为相片.JPG！", false);
        row("a Chinese old name", "照片.JPG改名为a.JPG！", false);
        row("a refusal", "a.JPG改名为b.JPG，因重名未执行！", false);
        // Two separators allow two splits, "a" to "b改名为c" or "a改名为b" to "c", so no single pair of
        // names can be given from the bytes.
        row("a name holding the separator", "a改名为b改名为c！", false);
        // A question mark may be what the writer put for a character its page lacks, as the GBK
        // test above shows, so such a name is not taken as it stands.
        row("a question mark", "a?.JPG改名为b.JPG！", false);
        row("a carriage return in a name", "a\r.JPG改名为b.JPG！", false);
        row("no old name", "改名为b.JPG！", false);
        row("no new name", "a.JPG改名为！", false);
        row("no ending", "a.JPG改名为b.JPG", false);
    }
}

// Most lines are a renamed entry of names of ASCII: their names are read from the bytes, and
// their text, made only when asked for, is the line's text all the same. Any other line is
// read as its text.
void TestLogReader::plainLinesReadFromTheirBytes()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, line);
    QFETCH(bool, plain);
    // The reader keeps the address of the page and its blocks point to it, so the page is declared
    // first and outlives them.
    const CodePage page(codePage);
    QVERIFY(page.isValid());
    const QByteArray bytes =
        page.encode(QStringLiteral("2024/5/6 7:08:09 Quillmark Log:\r\n") + line + QStringLiteral("\r\n"));
    LogReader log = readerOf(bytes, page);
    const std::optional<LogBlock> block = log.blockAt(0);
    QVERIFY(block.has_value());
    UndoLines read(log, RunToUndo{block->dateAndTime, {{block->start, block->end, block->page}}, true});

    const std::optional<UndoLines::Line> got = read.next();

    QVERIFY(got.has_value());
    QCOMPARE(got->plainNames().has_value(), plain);
    if (plain) {
        // The separator is three characters long and the ending one. In "IMG_0001.JPG改名为trip
        // 01.JPG！" it is found at 12, so the new name starts at 15 and loses just the final mark.
        const qsizetype at = line.indexOf(u"改名为");
        QCOMPARE(got->plainNames()->first, line.left(at));
        QCOMPARE(got->plainNames()->second, line.mid(at + 3).chopped(1));
    }
    // Asked for after the names, and in rows of both kinds: the short cut must not change the text
    // a caller sees.
    QCOMPARE(got->text(), line);
    QVERIFY(!read.next().has_value());
}

void TestLogReader::entryLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<std::optional<LogEntry>>("kind");
    // Both names still joined by the separator, with only the ending taken off, because one line
    // may split in several ways. A line that is no entry comes back whole, with no kind.
    QTest::addColumn<QString>("names");
    const std::optional<LogEntry> none;
    QTest::newRow("renamed") << "a.JPG改名为nuv1.JPG！" << std::optional(LogEntry::Renamed)
                             << "a.JPG改名为nuv1.JPG";
    QTest::newRow("duplicate") << "b.txt改名为c.txt，因重名未执行！"
                               << std::optional(LogEntry::Duplicate) << "b.txt改名为c.txt";
    QTest::newRow("illegal") << "cad.JPG改名为.JPG，因非法未执行！"
                             << std::optional(LogEntry::Illegal) << "cad.JPG改名为.JPG";
    QTest::newRow("failed") << "a.txt改名为b.txt，因出错未执行！"
                            << std::optional(LogEntry::Failed) << "a.txt改名为b.txt";
    QTest::newRow("ASCII exclamation mark") << "a.txt改名为b.txt!" << none << "a.txt改名为b.txt!";
    QTest::newRow("cut short") << "a.txt改名为b.t" << none << "a.txt改名为b.t";
    // The ending alone is not enough; without a separator there is no rename to read.
    QTest::newRow("ending without names") << "a.txt！" << none << "a.txt！";
    QTest::newRow("header") << "2024/5/6 7:08:09 Quillmark Log:" << none
                            << "2024/5/6 7:08:09 Quillmark Log:";
}

void TestLogReader::entryLines()
{
    QFETCH(QString, line);
    QFETCH(std::optional<LogEntry>, kind);
    QFETCH(QString, names);
    const ReadEntry entry = readEntryLine(line);
    QCOMPARE(entry.kind, kind);
    QCOMPARE(entry.names, names);
}

// Whatever the writer puts out, the reader reads back as the same kind and names.
void TestLogReader::writtenLinesReadBack_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<LogEntry>("kind");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::newRow("renamed, Chinese") << renamedEntryLine("照片.jpg", "相片 1.jpg")
                                      << LogEntry::Renamed << "照片.jpg" << "相片 1.jpg";
    QTest::newRow("duplicate") << duplicateEntryLine("b.txt", "c.txt") << LogEntry::Duplicate
                               << "b.txt" << "c.txt";
    QTest::newRow("illegal") << illegalEntryLine("cad.JPG", ".JPG") << LogEntry::Illegal
                             << "cad.JPG" << ".JPG";
    QTest::newRow("failed") << failedEntryLine("a", "b") << LogEntry::Failed << "a" << "b";
    // The line reads "a改名为b！！". Only the last mark is the ending, so the one that belongs to the
    // name must survive.
    QTest::newRow("new name ends in the full-width mark")
        << renamedEntryLine("a", "b！") << LogEntry::Renamed << "a" << "b！";
}

void TestLogReader::writtenLinesReadBack()
{
    QFETCH(QString, line);
    QFETCH(LogEntry, kind);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    const ReadEntry entry = readEntryLine(line);
    QCOMPARE(entry.kind, std::optional(kind));
    // No name in these rows contains the separator, so exactly one reading may come back.
    QCOMPARE(entryReadings(entry.names), (Readings{{oldName, newName}}));
}

void TestLogReader::readings_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<Readings>("readings");
    QTest::newRow("one split") << "a.txt改名为b.txt" << Readings{{"a.txt", "b.txt"}};
    // Each separator with text on both sides is a possible split, given from left to right. The
    // line alone cannot tell which is right, so none may be dropped.
    QTest::newRow("old name holds the separator")
        << "x改名为y.txt改名为z.txt"
        << Readings{{"x", "y.txt改名为z.txt"}, {"x改名为y.txt", "z.txt"}};
    // Splitting at the first separator leaves no old name and at the second no new name, so
    // neither counts.
    QTest::newRow("separator at the start and end")
        << "改名为a改名为" << Readings{};
    QTest::newRow("three ways")
        << "a改名为b改名为c改名为d"
        << Readings{{"a", "b改名为c改名为d"}, {"a改名为b", "c改名为d"}, {"a改名为b改名为c", "d"}};
    QTest::newRow("no separator") << "a.txt" << Readings{};
}

void TestLogReader::readings()
{
    QFETCH(QString, names);
    QFETCH(Readings, readings);
    QCOMPARE(entryReadings(names), readings);
}

QTEST_GUILESS_MAIN(TestLogReader)
#include "tst_logreader.moc"
