/*
 * Pins down the rename log from three sides: the text of its lines, the bytes that reach the disk,
 * and what it does when the disk refuses. Text and byte tests use tables, the latter writing
 * through real disk files. The failure tests put RecordingFiles underneath, which notes the calls
 * made and can refuse an open or an append on request. The order they hold the log to is open,
 * lock, header, entries, close, with nothing written after a failure or a close.
 */
#include "engine/renamelog.h"

#include "enginefixture.h"

#include <QTest>

class TestRenameLog : public QObject
{
    Q_OBJECT

private slots:
    void lineTexts_data();
    void lineTexts();
    void exactBytes_data();
    void exactBytes();
    void oneAppendPerLine();
    void appendsAfterExistingContent_data();
    void appendsAfterExistingContent();
    void openFailureWritesNothing();
    void headerFailureClosesTheLog();
    void lostEntryIsKeptAndNothingFollows();
};

void TestRenameLog::lineTexts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("header") << logHeaderLine("2024/5/6 7:08:09")
                            << "2024/5/6 7:08:09 Quillmark Log:";
    QTest::newRow("renamed") << renamedEntryLine("a.JPG", "nuv1.JPG") << "a.JPG改名为nuv1.JPG！";
    QTest::newRow("illegal") << illegalEntryLine("cad.JPG", ".JPG")
                             << "cad.JPG改名为.JPG，因非法未执行！";
    QTest::newRow("duplicate") << duplicateEntryLine("b.txt", "c.txt")
                               << "b.txt改名为c.txt，因重名未执行！";
    QTest::newRow("failed") << failedEntryLine("照片.jpg", "相片.jpg")
                            << "照片.jpg改名为相片.jpg，因出错未执行！";
    // A line end in a name would end the line there: it is written as "?".
    QTest::newRow("line feed and carriage return in the names")
        << illegalEntryLine("a\nb.txt", "\r\n.txt") << "a?b.txt改名为??.txt，因非法未执行！";
    QTest::newRow("a numbered name unchanged, with a line feed")
        << renamedEntryLine("n0.a\nb", "n0.a\nb") << "n0.a?b改名为n0.a?b！";
}

void TestRenameLog::lineTexts()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(line, expected);
    // The fixed pieces are full-width, never their ASCII look-alikes.
    QVERIFY(!line.contains(u'!'));
    QVERIFY(!line.contains(u','));
}

void TestRenameLog::exactBytes_data()
{
    QTest::addColumn<QByteArray>("codePage");
    // The expected bytes are written out by hand so that they don't pass through the encoder under
    // test. A literal is split where the next character is a hex digit: in "\xba" "c.txt" the
    // escape would otherwise take in the c.
    QTest::addColumn<QByteArray>("bytes");
    // 改名为 U+6539 U+540D U+4E3A; ！ U+FF01; ， U+FF0C.
    QTest::newRow("UTF-8") << QByteArray("UTF-8")
        << QByteArray("2024/5/6 7:08:09 Quillmark Log:\r\n"
                      "a.JPG\xe6\x94\xb9\xe5\x90\x8d\xe4\xb8\xba" "nuv1.JPG\xef\xbc\x81\r\n"
                      "cad.JPG\xe6\x94\xb9\xe5\x90\x8d\xe4\xb8\xba.JPG\xef\xbc\x8c"
                      "\xe5\x9b\xa0\xe9\x9d\x9e\xe6\xb3\x95\xe6\x9c\xaa\xe6\x89\xa7\xe8\xa1\x8c"
                      "\xef\xbc\x81\r\n"
                      "b.txt\xe6\x94\xb9\xe5\x90\x8d\xe4\xb8\xba" "c.txt\xef\xbc\x8c"
                      "\xe5\x9b\xa0\xe9\x87\x8d\xe5\x90\x8d\xe6\x9c\xaa\xe6\x89\xa7\xe8\xa1\x8c"
                      "\xef\xbc\x81\r\n"
                      "\xe6\x96\x87.txt\xe6\x94\xb9\xe5\x90\x8d\xe4\xb8\xba" "0\xe6\x96\x87.txt"
                      "\xef\xbc\x81\r\n");
    QTest::newRow("GBK") << QByteArray("GBK")
        << QByteArray("2024/5/6 7:08:09 Quillmark Log:\r\n"
                      "a.JPG\xb8\xc4\xc3\xfb\xce\xaa" "nuv1.JPG\xa3\xa1\r\n"
                      "cad.JPG\xb8\xc4\xc3\xfb\xce\xaa.JPG\xa3\xac"
                      "\xd2\xf2\xb7\xc7\xb7\xa8\xce\xb4\xd6\xb4\xd0\xd0\xa3\xa1\r\n"
                      "b.txt\xb8\xc4\xc3\xfb\xce\xaa" "c.txt\xa3\xac"
                      "\xd2\xf2\xd6\xd8\xc3\xfb\xce\xb4\xd6\xb4\xd0\xd0\xa3\xa1\r\n"
                      "\xce\xc4.txt\xb8\xc4\xc3\xfb\xce\xaa" "0\xce\xc4.txt\xa3\xa1\r\n");
    // A code page the system cannot convert with holds no character: each is "?", and every
    // line still ends in CR LF, so the log keeps one line per entry.
    QTest::newRow("a code page without a converter") << QByteArray("NO-SUCH-CODE-PAGE")
        << QByteArray(31, '?') + "\r\n" + QByteArray(17, '?') + "\r\n" + QByteArray(22, '?')
            + "\r\n" + QByteArray(21, '?') + "\r\n" + QByteArray(15, '?') + "\r\n";
}

void TestRenameLog::exactBytes()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QByteArray, bytes);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // A page with no converter can still be constructed and used. Its row expects one question
    // mark per character: the entry for a.JPG has 5 + 3 + 8 + 1 = 17 characters, hence 17 marks
    // before the CR LF.
    const CodePage page(codePage);
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    {
        // The inner block ends the log's life before the file is read back, with no explicit
        // close. The files and the code page are declared outside it and so outlive the log that
        // was built on them.
        RenameLog log(*files, page);
        QVERIFY(log.open(folder.path(), fixedDateAndTime).has_value());
        log.appendRenamed("a.JPG", "nuv1.JPG");
        log.appendIllegal("cad.JPG", ".JPG");
        log.appendDuplicate("b.txt", "c.txt");
        log.appendRenamed("文.txt", "0文.txt");
    }
    QCOMPARE(folder.log(), bytes);
    // No byte order mark goes in front, not even for UTF-8. Runs append to the same file, so the
    // log has to stay plain lines.
    QVERIFY(!folder.log().startsWith("\xef\xbb\xbf"));
}

void TestRenameLog::oneAppendPerLine()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    RecordingFiles files;
    RenameLog log(files, utf8Page());
    QVERIFY(log.open(folder.path(), fixedDateAndTime).has_value());
    log.appendRenamed("a.txt", "b.txt");
    // The entry is in the file before the log is closed: a run killed here keeps it.
    QCOMPARE(folder.log(), utf8Lines({header(), "a.txt改名为b.txt！"}));
    log.appendFailed("c.txt", "d.txt");
    log.close();
    // The lock stands between the open and the first append: not even the header may go out before
    // the folder is known to be free.
    QCOMPARE(files.calls, (QStringList{"open", "lock", "append", "append", "append", "close"}));
    // One append carries one whole line with its CR LF, so an interrupted run can't leave two
    // entries half mixed in a buffer.
    QCOMPARE(files.appends,
             (QList<QByteArray>{utf8Lines({header()}), utf8Lines({"a.txt改名为b.txt！"}),
                                utf8Lines({"c.txt改名为d.txt，因出错未执行！"})}));
    log.appendRenamed("late.txt", "later.txt"); // after close: goes nowhere
    QCOMPARE(files.appends.size(), 3);
}

void TestRenameLog::appendsAfterExistingContent_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The local value hides the fixture's header() and must match the "d t" that the test passes
    // to open as its date and time.
    const QByteArray header = "d t Quillmark Log:\r\n";
    QTest::newRow("no log yet") << QByteArray() << header;
    QTest::newRow("an earlier run") << QByteArray("earlier run\r\n")
                                    << "earlier run\r\n" + header;
    // A final LF is enough to count as a finished line. The earlier text keeps its own line ends
    // and gets no extra CR LF.
    QTest::newRow("lines ended by LF alone") << QByteArray("edited\n") << "edited\n" + header;
    // Left in the middle of a line: the line is ended before the header, nothing is lost.
    QTest::newRow("half a line") << QByteArray("earlier run\r\na.txt改名")
                                 << "earlier run\r\na.txt改名\r\n" + header;
}

void TestRenameLog::appendsAfterExistingContent()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // An empty row creates no file at all, so open has to make the log itself.
    if (!before.isEmpty()) {
        QFile old(folder.filePath("QuillmarkLog.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(before), before.size());
    }
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    RenameLog log(*files, utf8Page());
    QVERIFY(log.open(folder.path(), "d t").has_value());
    log.close();
    QCOMPARE(folder.log(), after);
}

void TestRenameLog::openFailureWritesNothing()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    RecordingFiles files;
    files.openError = EROFS;
    RenameLog log(files, utf8Page());
    const auto opened = log.open(folder.path(), fixedDateAndTime);
    QVERIFY(!opened.has_value());
    QCOMPARE(opened.error().error, EROFS);
    log.appendRenamed("a.txt", "b.txt");
    log.close();
    // After a failed open the log holds nothing: the append is dropped, and close makes no call
    // because there is nothing to close.
    QCOMPARE(files.calls, QStringList{"open"});
}

void TestRenameLog::headerFailureClosesTheLog()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    RecordingFiles files;
    // Appends are counted from zero and the header is number 0, so the first write of all is
    // refused.
    files.failAppendsFrom = 0;
    RenameLog log(files, utf8Page());
    const auto opened = log.open(folder.path(), fixedDateAndTime);
    QVERIFY(!opened.has_value());
    QCOMPARE(opened.error().error, ENOSPC);
    log.appendRenamed("a.txt", "b.txt");
    // The close here comes from open itself, as the test doesn't call it. A log that couldn't take
    // its header must not be left open or locked.
    QCOMPARE(files.calls, (QStringList{"open", "lock", "append", "close"}));
}

void TestRenameLog::lostEntryIsKeptAndNothingFollows()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    RecordingFiles files;
    RenameLog log(files, utf8Page());
    QVERIFY(log.open(folder.path(), fixedDateAndTime).has_value());
    log.appendRenamed("a.txt", "b.txt");
    QVERIFY(!log.lostEntry());
    files.failAppendsFrom = 2; // the disk fills up after the first entry
    log.appendDuplicate("c.txt", "b.txt");
    QVERIFY(log.lostEntry());
    QCOMPARE(log.lostEntry()->oldName, QStringLiteral("c.txt"));
    QCOMPARE(log.lostEntry()->newName, QStringLiteral("b.txt"));
    QCOMPARE(log.lostEntry()->error, ENOSPC);
    files.failAppendsFrom = -1; // room again: still nothing goes out after a lost line
    log.appendRenamed("d.txt", "e.txt");
    // The first loss is the one kept. The d.txt entry was dropped without an attempt and must not
    // replace it, since the user is told which file went unrecorded.
    QCOMPARE(log.lostEntry()->oldName, QStringLiteral("c.txt"));
    log.close();
    // The refused append is recorded too: header, a.txt and the attempt for c.txt make three. A
    // fourth would mean d.txt had been tried.
    QCOMPARE(files.appends.size(), 3);
    QCOMPARE(folder.log(), utf8Lines({header(), "a.txt改名为b.txt！"}));

    // A new open starts afresh.
    QVERIFY(log.open(folder.path(), fixedDateAndTime).has_value());
    QVERIFY(!log.lostEntry());
}

QTEST_GUILESS_MAIN(TestRenameLog)
#include "tst_renamelog.moc"
