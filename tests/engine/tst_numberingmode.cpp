/*
 * Checks the mode that renames a list of files to a prefix, a running number and the old
 * extension. It starts with the two calculations, a file's number and the name made from it, and
 * then performs whole runs in a TestFolder. Such a run needs files created, the host pointed at
 * the folder and a list, and mode and prefix set; then runOnDisk, or runWith where the file calls
 * matter, does the work. Afterwards the tests compare the folder, the log, the host's messages and
 * the outcome, which must all tell the same story.
 */
#include "engine/numberingmode.h"

#include "enginefixture.h"
#include "manyfiles.h"

#include <QTest>

namespace {

// "a0000.txt", "a0001.txt", ...: names that sort in the order they are made.
QStringList sequence(qsizetype count)
{
    // The index is padded to five digits, 7 giving a00007.txt, so order by text and order by
    // number agree for as many files as these tests create.
    QStringList names;
    for (qsizetype i = 0; i < count; ++i)
        names.append(QStringLiteral("a%1.txt").arg(i, 5, 10, QChar(u'0')));
    return names;
}

} // namespace

class TestNumberingMode : public QObject
{
    Q_OBJECT

private slots:
    void fileNumbers_data();
    void fileNumbers();
    void numberedNames_data();
    void numberedNames();
    void widthsByCount_data();
    void widthsByCount();
    void excludedFilesTakeNoNumber_data();
    void excludedFilesTakeNoNumber();
    void extensionsStayAsWritten();
    void collisionWithLaterListEntry();
    void collisionWithUnlistedFile();
    void sameNameCountsAsRenamedWithoutRename();
    void caseOnlyChangeIsRenamed();
    void failedRenamesGetFailedEntries();
    void nulInPrefixCreatesNothing();
    void moreThan32767Files();
};

void TestNumberingMode::fileNumbers_data()
{
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QList<qsizetype>>("excluded");
    QTest::addColumn<qsizetype>("number");
    QTest::addColumn<qsizetype>("greatest");
    // The count is 5 in every row, so without exclusions the greatest number is 4, and each
    // excluded position lowers it by one.
    auto row = [](const char *name, qsizetype position, QList<qsizetype> excluded,
                  qsizetype number, qsizetype greatest) {
        QTest::newRow(name) << position << qsizetype(5) << excluded << number << greatest;
    };
    // A file's number is its position less the excluded positions before it. For position 3 with 1
    // excluded that is 3 - 1 = 2, and the greatest number is 5 - 1 - 1 = 3.
    row("none", 3, {}, 3, 4);
    // An excluded position after the file leaves its number alone but still lowers the greatest
    // one, on which the width of all numbers depends.
    row("log only, after it", 3, {1}, 2, 3);
    row("log only, before it", 3, {4}, 3, 3);
    row("executable only, after it", 2, {0}, 1, 3);
    row("executable only, before it", 2, {4}, 2, 3);
    row("both, after both", 4, {0, 1}, 2, 2);
    row("both, after executable, before log", 2, {0, 4}, 1, 2);
    row("both, before executable, after log", 2, {0, 4}, 1, 2);
    row("both, before both", 1, {3, 4}, 1, 2);
    row("both, first position", 0, {3, 4}, 0, 2);
    // More than two positions can be excluded: before position 1 lies only 0, so the number is 0,
    // while all three count towards the greatest, 4 - 3 = 1.
    row("three excluded, one before", 1, {0, 2, 3}, 0, 1);
    row("three excluded, all before", 4, {0, 2, 3}, 1, 1);
}

void TestNumberingMode::fileNumbers()
{
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, count);
    QFETCH(QList<qsizetype>, excluded);
    QFETCH(qsizetype, number);
    QFETCH(qsizetype, greatest);
    PreScan scan;
    scan.excludedPositions = excluded;
    const FileNumber result = fileNumberAt(position, count, scan);
    QCOMPARE(result.number, number);
    QCOMPARE(result.greatest, greatest);
}

void TestNumberingMode::numberedNames_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<qsizetype>("number");
    QTest::addColumn<qsizetype>("greatest");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("name");
    QTest::newRow("one file") << "img" << qsizetype(0) << qsizetype(0) << ".txt" << "img0.txt";
    QTest::newRow("width 1") << "img" << qsizetype(9) << qsizetype(9) << ".txt" << "img9.txt";
    // The width is the number of digits in the greatest number, not in the file's own: 10 has two
    // digits, so 0 is written 00.
    QTest::newRow("width 2, padded") << "img" << qsizetype(0) << qsizetype(10) << ".txt"
                                     << "img00.txt";
    QTest::newRow("width 3") << "nuv" << qsizetype(7) << qsizetype(100) << ".JPG"
                             << "nuv007.JPG";
    // Without a prefix the name simply starts with the padded number.
    QTest::newRow("empty prefix") << "" << qsizetype(5) << qsizetype(10) << ".txt" << "05.txt";
    QTest::newRow("no extension") << "img" << qsizetype(1) << qsizetype(2) << "" << "img1";
    QTest::newRow("Chinese prefix") << "照片" << qsizetype(3) << qsizetype(12) << ".jpg"
                                    << "照片03.jpg";
    QTest::newRow("five digits") << "n" << qsizetype(7) << qsizetype(32767) << ""
                                 << "n00007";
    QTest::newRow("six digits") << "n" << qsizetype(40000) << qsizetype(100000) << ".txt"
                                << "n040000.txt";
    // The number fills the whole width, so no zero is added, and all ten digits must come out in
    // the right order.
    QTest::newRow("every digit, the greatest itself") << "x" << qsizetype(1234567890)
                                                      << qsizetype(1234567890) << ".a"
                                                      << "x1234567890.a";
    // Zeros inside the number have to survive next to the padding: 1000 at a width of six is
    // 001000.
    QTest::newRow("powers of ten") << "" << qsizetype(1000) << qsizetype(100000) << ".b"
                                   << "001000.b";
}

void TestNumberingMode::numberedNames()
{
    QFETCH(QString, prefix);
    QFETCH(qsizetype, number);
    QFETCH(qsizetype, greatest);
    QFETCH(QString, extension);
    QFETCH(QString, name);
    QCOMPARE(numberedName(prefix, number, greatest, extension), name);
}

void TestNumberingMode::widthsByCount_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("width");
    QTest::newRow("1 file") << qsizetype(1) << "img" << 1;
    // Numbers start at 0, so ten files need only 0 to 9 and one digit. The eleventh file gets 10
    // and widens every name to two.
    QTest::newRow("10 files") << qsizetype(10) << "img" << 1;
    QTest::newRow("11 files") << qsizetype(11) << "img" << 2;
    QTest::newRow("11 files, empty prefix") << qsizetype(11) << "" << 2;
    QTest::newRow("100 files") << qsizetype(100) << "img" << 2;
    // The same step one digit further on: 100 files end at 99, 101 files at 100.
    QTest::newRow("101 files") << qsizetype(101) << "图" << 3;
}

void TestNumberingMode::widthsByCount()
{
    QFETCH(qsizetype, count);
    QFETCH(QString, prefix);
    QFETCH(int, width);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    const QStringList names = sequence(count);
    QVERIFY(folder.create(names));
    RecordingRenameHost host;
    // The host gets the list separately from the folder, so a test can also leave files in the
    // folder that the list does not name.
    pointAt(host, folder, names);
    host.mode = RenameMode::Numbering;
    host.prefix = prefix;

    const RenameOutcome outcome = runOnDisk(host);

    QStringList expectedFiles;
    QStringList entries{header()};
    for (qsizetype i = 0; i < count; ++i) {
        const QString newName = prefix + QStringLiteral("%1.txt").arg(i, width, 10, QChar(u'0'));
        expectedFiles.append(newName);
        entries.append(names[i] + "改名为" + newName + "！");
        // Right names alone do not prove right files: each new name must belong to the file that
        // stood at that place in the list.
        QCOMPARE(folder.origin(newName), names[i]);
    }
    expectedFiles.sort();
    QCOMPARE(folder.files(), expectedFiles);
    QCOMPARE(folder.log(), utf8Lines(entries));
    QCOMPARE(outcome.renamed, count);
    // A run in which every file is renamed ends without a message.
    QVERIFY(host.messages.isEmpty());
}

// The list, and for every name that is not excluded, its number: "<old>><new>" for each
// renamed entry in list order.
void TestNumberingMode::excludedFilesTakeNoNumber_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("renames");
    // Ten ordinary names; each list made from them adds the log's name and so has eleven entries.
    QStringList eleven = sequence(10);
    QStringList atStart = eleven;
    atStart.prepend("QuillmarkLog.txt");
    QStringList inMiddle = eleven;
    inMiddle.insert(5, "QuillmarkLog.txt");
    QStringList atEnd = eleven;
    atEnd.append("QuillmarkLog.txt");
    QStringList tenRenames;
    for (qsizetype i = 0; i < 10; ++i)
        tenRenames.append(eleven[i] + ">p" + QString::number(i) + ".txt");
    // Eleven entries less the log leave ten files, numbered 0 to 9. Were the log counted, the
    // greatest number would be 10 and the names would read p00 to p09.
    QTest::newRow("11 names, log at start: width 1") << atStart << tenRenames;
    QTest::newRow("11 names, log in the middle: width 1") << inMiddle << tenRenames;
    QTest::newRow("11 names, log at end: width 1") << atEnd << tenRenames;

    QTest::newRow("5 names, log at position 2")
        << QStringList{"a.txt", "b.txt", "QuillmarkLog.txt", "c.txt", "d.txt"}
        << QStringList{"a.txt>p0.txt", "b.txt>p1.txt", "c.txt>p2.txt", "d.txt>p3.txt"};
    // An excluded entry at the front must not use up number 0, so a.txt still gets it.
    QTest::newRow("executable at start")
        << QStringList{"Quillmark.exe", "a.txt", "b.txt"}
        << QStringList{"a.txt>p0.txt", "b.txt>p1.txt"};
    // Twelve entries, of which eleven are renamed: the greatest number is 10 and the width two.
    // The excluded name here is in small letters and ends in .jpg, so neither letter case nor
    // extension matters for it.
    QStringList atEndExecutable = sequence(11);
    atEndExecutable.append("quillmark.jpg");
    QStringList elevenRenames;
    for (qsizetype i = 0; i < 11; ++i)
        elevenRenames.append(atEndExecutable[i] + ">p" + QStringLiteral("%1.txt").arg(i, 2, 10, QChar(u'0')));
    QTest::newRow("executable at end: width of count - 2") << atEndExecutable << elevenRenames;
    // Both kinds of excluded name at once: 12 - 2 leaves ten files and one digit.
    QStringList twelve = sequence(10);
    twelve.prepend("Quillmark.exe");
    twelve.append("QuillmarkLog.txt");
    QTest::newRow("12 names, executable first and log last: width 1") << twelve << tenRenames;
    // Every match is left out, not just the first, and b.txt follows a.txt without a gap.
    QTest::newRow("two executables: both counted, no gap")
        << QStringList{"a.txt", "Quillmark.exe", "Quillmark.jpg", "b.txt"}
        << QStringList{"a.txt>p0.txt", "b.txt>p1.txt"};
    // The log's name is recognised whatever its letter case, and here too each match is left out.
    QTest::newRow("the log name in two cases: both counted, no gap")
        << QStringList{"a.txt", "QuillmarkLog.txt", "b.txt", "quillmarklog.TXT", "c.txt"}
        << QStringList{"a.txt>p0.txt", "b.txt>p1.txt", "c.txt>p2.txt"};
    // The name without any extension is excluded as well, and each remaining file keeps its own
    // extension.
    QTest::newRow("executable after log, Chinese names")
        << QStringList{"QuillmarkLog.txt", "照片.jpg", "Quillmark", "文件.jpg"}
        << QStringList{"照片.jpg>p0.jpg", "文件.jpg>p1.jpg"};
}

void TestNumberingMode::excludedFilesTakeNoNumber()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, renames);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // The log is left out here because a file of that name would be taken for an earlier log, and
    // the run's entries would follow its content.
    QVERIFY(folder.createAllButLog(names));
    RecordingFiles files;
    RecordingRenameHost host;
    pointAt(host, folder, names);
    host.mode = RenameMode::Numbering;
    host.prefix = "p";
    // Where the file system ignores letter case, "quillmarklog.TXT" is the log itself, which the
    // run then appends to, on a line of its own.
    const QByteArray before = folder.log();
    // "<no log>" is what the folder answers when there is no log; it must not pass for content
    // that the run has appended to.
    const QByteArray earlier = before == "<no log>" ? QByteArray() : before + "\r\n";

    runWith(host, files);

    // Opening, locking and the header come once, before any rename.
    QStringList calls{"open", "lock", "append"};
    QStringList entries{header()};
    for (const QString &rename : renames) {
        // Each entry is written straight after its own rename, not collected until the end.
        // Excluded files leave no trace in the calls or in the log.
        calls << "rename:" + rename << "append";
        // The arrow cannot be part of a name in these rows, so the split gives exactly the old and
        // the new name.
        const QStringList parts = rename.split(u'>');
        entries.append(parts[0] + "改名为" + parts[1] + "！");
    }
    calls << "close";
    QCOMPARE(files.calls, calls);
    QCOMPARE(folder.log(), earlier + utf8Lines(entries));
}

void TestNumberingMode::extensionsStayAsWritten()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // An extension in capitals, none at all, and a name with two dots, of which only the last part
    // is kept.
    const QStringList names{"A.JPG", "README", "a.b.txt"};
    QVERIFY(folder.create(names));
    RecordingRenameHost host;
    pointAt(host, folder, names);
    host.mode = RenameMode::Numbering;
    host.prefix = "img";
    runOnDisk(host);
    // README has no extension and becomes plain img1; a.b.txt loses "a.b" and keeps ".txt".
    QCOMPARE(folder.files(), (QStringList{"img0.JPG", "img1", "img2.txt"}));
    QCOMPARE(folder.origin("img1"), QStringLiteral("README"));
}

void TestNumberingMode::collisionWithLaterListEntry()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // The second file already bears the name that the first is to get.
    QVERIFY(folder.create({"a.txt", "img0.txt"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"a.txt", "img0.txt"});
    host.mode = RenameMode::Numbering;
    host.prefix = "img";

    const RenameOutcome outcome = runOnDisk(host);

    // When a.txt has its turn, img0.txt has not moved yet, so the name is taken. The files are
    // handled in list order and the refused one is not tried again.
    QCOMPARE(host.messages, QStringList{"a.txt改名后与img0.txt同名,故保留原名!"});
    // The refused file still uses up number 0, so img0.txt becomes img1.txt although the name
    // img0.txt is free in the end.
    QCOMPARE(folder.files(), (QStringList{"a.txt", "img1.txt"}));
    QCOMPARE(folder.origin("img1.txt"), QStringLiteral("img0.txt"));
    QCOMPARE(folder.log(), utf8Lines({header(), "a.txt改名为img0.txt，因重名未执行！",
                                      "img0.txt改名为img1.txt！"}));
    QCOMPARE(outcome.refused, qsizetype(1));
    QCOMPARE(outcome.renamed, qsizetype(1));
}

void TestNumberingMode::collisionWithUnlistedFile()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // The third file is in the folder but not in the list below, so only the file system can show
    // that its name is taken.
    QVERIFY(folder.create({"x.jpg", "y.jpg", "图1.jpg"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"x.jpg", "y.jpg"});
    host.mode = RenameMode::Numbering;
    host.prefix = "图";

    runOnDisk(host);

    QCOMPARE(host.messages, QStringList{"y.jpg改名后与图1.jpg同名,故保留原名!"});
    QCOMPARE(folder.files(), (QStringList{"y.jpg", "图0.jpg", "图1.jpg"}));
    // The file that was in the way is still the one created under that name: it was not
    // overwritten.
    QCOMPARE(folder.origin("图1.jpg"), QStringLiteral("图1.jpg"));
}

void TestNumberingMode::sameNameCountsAsRenamedWithoutRename()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // The first two files already have the names that their numbers give them.
    QVERIFY(folder.create({"img0.txt", "img1.txt", "x.txt"}));
    RecordingFiles files;
    RecordingRenameHost host;
    pointAt(host, folder, {"img0.txt", "img1.txt", "x.txt"});
    host.mode = RenameMode::Numbering;
    host.prefix = "img";

    const RenameOutcome outcome = runWith(host, files);

    QVERIFY(host.messages.isEmpty());
    // For a name that stays the same no rename is asked for, since the file would stand in its own
    // way and be refused.
    QCOMPARE(files.calls.filter("rename:"), QStringList{"rename:x.txt>img2.txt"});
    QCOMPARE(folder.log(), utf8Lines({header(), "img0.txt改名为img0.txt！",
                                      "img1.txt改名为img1.txt！", "x.txt改名为img2.txt！"}));
    // The unchanged files still get an entry and count as renamed, so the counters add up to the
    // length of the list.
    QCOMPARE(outcome.renamed, qsizetype(3));
    QCOMPARE(outcome.refused, qsizetype(0));
}

void TestNumberingMode::caseOnlyChangeIsRenamed()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"IMG0.txt"}));
    RecordingFiles files;
    RecordingRenameHost host;
    pointAt(host, folder, {"IMG0.txt"});
    host.mode = RenameMode::Numbering;
    host.prefix = "img";

    runWith(host, files);

    // The rename is asked for; this file system tells the two names apart.
    QCOMPARE(files.calls.filter("rename:"), QStringList{"rename:IMG0.txt>img0.txt"});
    // Old and new name are compared with their letter case, so IMG0.txt does not count as
    // unchanged for img0.txt.
    QCOMPARE(folder.files(), QStringList{"img0.txt"});
    QCOMPARE(folder.log(), utf8Lines({header(), "IMG0.txt改名为img0.txt！"}));
}

void TestNumberingMode::failedRenamesGetFailedEntries()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"a.txt", "b.txt"});
    host.mode = RenameMode::Numbering;
    // 780 bytes and 260 UTF-16 units before the number: too long for a name on either system.
    host.prefix = QString(260, QChar(u'长'));

    // A failure does not stop the run: b.txt has its turn after a.txt has failed and gets number
    // 1, not the unused 0.
    const RenameOutcome outcome = runOnDisk(host);

    // No message box for the file itself, its failure with its reason; one message for all of
    // them at the end, their failures in its details.
    QCOMPARE(host.failures,
             (QStringList{"a.txt 改名为 " + host.prefix + "0.txt 未执行（文件名太长）。",
                          "b.txt 改名为 " + host.prefix + "1.txt 未执行（文件名太长）。"}));
    QCOMPARE(host.messages, QStringList{"2 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"});
    QCOMPARE(host.details, QStringList{host.failures.join(u'\n')});
    QCOMPARE(outcome.failed, qsizetype(2));
    // Finished means that the run went through the whole list; whether files failed is told by the
    // counter alone.
    QCOMPARE(outcome.end, RenameOutcome::End::Finished);
    QCOMPARE(folder.files(), (QStringList{"a.txt", "b.txt"}));
    QCOMPARE(folder.log(), utf8Lines({header(), "a.txt改名为" + host.prefix + "0.txt，因出错未执行！",
                                      "b.txt改名为" + host.prefix + "1.txt，因出错未执行！"}));
    // The host must be told that the run is over even when every rename failed, and this must come
    // after everything else it is told.
    QCOMPARE(host.calls.last(), QStringLiteral("idle"));
}

void TestNumberingMode::nulInPrefixCreatesNothing()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"a.txt", "b.txt"});
    host.mode = RenameMode::Numbering;
    // Joined from pieces because a single literal, read as a C string, would end at the NUL and
    // leave the harmless prefix "im".
    host.prefix = QString("im") + QChar(0) + "g";

    const RenameOutcome outcome = runOnDisk(host);

    // A NUL, as a text box can hold it, is refused by the input checks: no log, no rename.
    QCOMPARE(outcome.end, RenameOutcome::End::StoppedAtCheck);
    QCOMPARE(host.messages,
             QStringList{QStringLiteral("文件名不能包含下列任何字符 / \\ : * ? < > | \"")});
    // entries() lists the log as well, which files() leaves out, so this comparison also proves
    // that no log was created.
    QCOMPARE(folder.entries(), (QStringList{"a.txt", "b.txt"}));
}

// Beyond what 16 bits count: the index 32767 and the numbers after it (fewer files where the
// run asks for fewer; the same checks then fall on the last files there are).
void TestNumberingMode::moreThan32767Files()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // The count may be smaller than the one asked for, so everything below is worked out from it
    // and not from 32769.
    const qsizetype count = manyFiles(32769);
    const QStringList names = sequence(count);
    QVERIFY(folder.create(names));
    RecordingRenameHost host;
    pointAt(host, folder, names);
    host.mode = RenameMode::Numbering;
    host.prefix = "n";

    const RenameOutcome outcome = runOnDisk(host);

    // The greatest number is count - 1: for 32769 files that is 32768, so five digits, while 10000
    // files would need only four.
    const int width = int(QString::number(count - 1).size());
    const auto numbered = [&](qsizetype i) {
        return QStringLiteral("n%1.txt").arg(i, width, 10, QChar(u'0'));
    };
    // With the full 32769 files both terms are 32767, the last index a signed 16-bit number holds.
    // With fewer files it is the last but one, which keeps it apart from the last file checked
    // separately.
    const qsizetype high = qMin<qsizetype>(32767, count - 2);
    QCOMPARE(outcome.renamed, count);
    QCOMPARE(folder.origin(numbered(0)), names[0]);
    QCOMPARE(folder.origin(numbered(high)), names[high]);
    QCOMPARE(folder.origin(numbered(count - 1)), names[count - 1]);
    // No file may be lost: if two got the same number, one could overwrite the other and the
    // folder would hold fewer.
    QCOMPARE(folder.files().size(), count);
    // Only the end of the log is compared, which is enough to show that the entries go on to the
    // last file and that its line is closed.
    QVERIFY(folder.log().endsWith((names[count - 1] + "改名为" + numbered(count - 1) + "！\r\n")
                                      .toUtf8()));
    // One value for each file and two more, one before the first file and one after the last.
    QCOMPARE(host.progress.size(), count + 2);
    // The value for index i stands at 1 + i, after the opening one, and is i / (count - 1) * 100.
    // For 32767 of 32768 that is about 99.997, where an index wrapped at 16 bits would turn
    // negative.
    QCOMPARE(host.progress[1 + high], float(double(high) / double(count - 1) * 100.0));
    // The last file, index count - 1, stands at place count and brings the progress to exactly
    // 100.
    QCOMPARE(host.progress[count], 100.0f);
}

QTEST_GUILESS_MAIN(TestNumberingMode)
#include "tst_numberingmode.moc"
