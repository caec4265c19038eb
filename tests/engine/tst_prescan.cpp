/*
 * Checks how a run decides which listed names to leave alone and what it measures before renaming.
 * The first table test puts names through the two single tests and their combination. The second
 * hands a list to preScanList by way of a recording host and compares the longest name length and
 * the excluded positions. The survey must leave the host's call record empty, so it can run before
 * anything is shown.
 */
#include "engine/prescan.h"

#include "recordinghost.h"

#include <QTest>

class TestPreScan : public QObject
{
    Q_OBJECT

private slots:
    void excludedFiles_data();
    void excludedFiles();
    void survey_data();
    void survey();
};

void TestPreScan::excludedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("log");
    QTest::newRow("the executable") << "Quillmark.exe" << true << false;
    QTest::newRow("other case and extension") << "quillmark.EXE" << true << false;
    QTest::newRow("a picture of that base name") << "Quillmark.jpg" << true << false;
    QTest::newRow("no dot") << "Quillmark" << true << false;
    // Cutting at the first dot would leave Quillmark and exclude this file. Just .gz counts as the
    // extension, so Quillmark.tar is compared and differs.
    QTest::newRow("several dots: base name differs") << "Quillmark.tar.gz" << false << false;
    QTest::newRow("longer base name") << "Quillmark2.exe" << false << false;
    QTest::newRow("the log") << "QuillmarkLog.txt" << false << true;
    QTest::newRow("the log in other case") << "quillmarklog.TXT" << false << true;
    // Unlike the executable, the log is matched on its whole name, so the same base name with .doc
    // is an ordinary file.
    QTest::newRow("the log's base name with another extension") << "QuillmarkLog.doc" << false
                                                                << false;
    QTest::newRow("Chinese name") << "照片.jpg" << false << false;
}

void TestPreScan::excludedFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, executable);
    QFETCH(bool, log);
    QCOMPARE(isOwnExecutable(name, u"Quillmark"), executable);
    QCOMPARE(isRenameLog(name), log);
    QCOMPARE(isExcludedFile(name, u"Quillmark"), executable || log);
}

void TestPreScan::survey_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<qsizetype>("longest");
    QTest::addColumn<QList<qsizetype>>("excluded");
    using Positions = QList<qsizetype>;
    QTest::newRow("none excluded")
        << QStringList{"1.txt", "126.txt", "67.txt"} << qsizetype(7) << Positions{};
    QTest::newRow("log longest, not measured")
        << QStringList{"a.txt", "QuillmarkLog.txt", "bb.txt"} << qsizetype(6) << Positions{1};
    // Positions count from zero in the list as given. Both Quillmark names have 13 characters, yet
    // the longest length stays 5, from a.txt and b.txt.
    QTest::newRow("executable not measured, every one of its names excluded")
        << QStringList{"a.txt", "Quillmark.exe", "quillmark.jpg", "b.txt"} << qsizetype(5)
        << Positions{1, 2};
    QTest::newRow("both")
        << QStringList{"Quillmark.exe", "文件.txt", "QuillmarkLog.txt"} << qsizetype(6)
        << Positions{0, 2};
    QTest::newRow("the log name in two cases")
        << QStringList{"quillmarklog.TXT", "a.txt", "QuillmarkLog.txt"} << qsizetype(5)
        << Positions{0, 2};
    QTest::newRow("only excluded") << QStringList{"QuillmarkLog.txt"} << qsizetype(0)
                                   << Positions{0};
    // Eight Chinese characters plus .jpg make 12; a count of UTF-8 bytes would give 28.
    QTest::newRow("Chinese counted in characters")
        << QStringList{"文件名很长的照片.jpg", "a.jpg"} << qsizetype(12) << Positions{};
}

void TestPreScan::survey()
{
    QFETCH(QStringList, names);
    QFETCH(qsizetype, longest);
    QFETCH(QList<qsizetype>, excluded);
    RecordingRenameHost host;
    host.names = names;
    const PreScan scan = preScanList(host, names.size());
    QCOMPARE(scan.longestNameLength, longest);
    QCOMPARE(scan.excludedPositions, excluded);
    QVERIFY(host.calls.isEmpty());
}

QTEST_GUILESS_MAIN(TestPreScan)
#include "tst_prescan.moc"
