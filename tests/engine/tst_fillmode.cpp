/*
 * Checks the renaming mode that puts a fill character before shorter names until they are as long
 * as the longest one. The name builder is tested alone first, then whole runs over a real
 * temporary folder, judged by the messages shown, the files found afterwards and the exact bytes
 * of the log. Lengths count characters of the whole name, extension included, and files the run
 * excludes have no part in them. A clash or a failed rename leaves that file's name alone and gets
 * its own kind of log entry, while the run goes on.
 */
#include "engine/fillmode.h"

#include "enginefixture.h"

#include <QTest>

class TestFillMode : public QObject
{
    Q_OBJECT

private slots:
    void filledNames_data();
    void filledNames();
    void runs_data();
    void runs();
    void equalLengthsRenameNothing_data();
    void equalLengthsRenameNothing();
    void secondRunRenamesNothing();
    void failedRenameGetsFailedEntry();
};

void TestFillMode::filledNames_data()
{
    QTest::addColumn<QString>("fill");
    QTest::addColumn<qsizetype>("longest");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    // The length to reach is 7, that of "126.txt"; "1.txt" has 5 characters and so gets two zeros.
    QTest::newRow("two zeros") << "0" << qsizetype(7) << "1.txt" << "001.txt";
    QTest::newRow("longest left as it is") << "0" << qsizetype(7) << "126.txt" << "126.txt";
    QTest::newRow("Chinese counts one each") << "0" << qsizetype(8) << "文件.txt" << "00文件.txt";
    QTest::newRow("Chinese fill") << "零" << qsizetype(6) << "a.txt" << "零a.txt";
    QTest::newRow("space") << " " << qsizetype(6) << "a.txt" << " a.txt";
    // A name already past the length to reach comes back whole: the count to fill would be 3 - 4 =
    // -1, and nothing is cut.
    QTest::newRow("longer than longest") << "0" << qsizetype(3) << "abcd" << "abcd";
    // 40005 - 5 gives 40000 fill characters, more than the 32767 a signed 16-bit count can hold.
    QTest::newRow("past 16 bits") << "0" << qsizetype(40005) << "a.txt"
                                  << QString(40000, QChar(u'0')) + "a.txt";
}

void TestFillMode::filledNames()
{
    QFETCH(QString, fill);
    QFETCH(qsizetype, longest);
    QFETCH(QString, name);
    QFETCH(QString, result);
    QCOMPARE(filledName(fill, longest, name), result);
    // A run writes every name into one buffer: one that held a longer name before, and never
    // the name's own text (the next name read into it would have to copy itself).
    QString buffer = QString(60, u'x');
    writeFilledName(buffer, fill, longest, name);
    QCOMPARE(buffer, result);
    // QString shares its text between copies, and constData does not detach, so a buffer merely
    // assigned from the name would show here as the same pointer. The rows that need no filling
    // are the ones where that could happen.
    QVERIFY(buffer.constData() != name.constData());
}

void TestFillMode::runs_data()
{
    QTest::addColumn<QStringList>("unlisted");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("after"); // "name<first name"
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("1, 67, 126")
        << QStringList{} << QStringList{"1.txt", "126.txt", "67.txt"} << "0" << QStringList{}
        << QStringList{"001.txt<1.txt", "067.txt<67.txt", "126.txt<126.txt"}
        << QStringList{"1.txt改名为001.txt！", "67.txt改名为067.txt！"};
    QTest::newRow("whole names with extensions")
        << QStringList{} << QStringList{"a.txt", "b.html"} << "0" << QStringList{}
        << QStringList{"0a.txt<a.txt", "b.html<b.html"} << QStringList{"a.txt改名为0a.txt！"};
    // The lengths are 8, 6 and 5 characters, hence two and three fill characters. Counted in UTF-8
    // bytes, "文件.txt" would have 10 and be the longest.
    QTest::newRow("Chinese names in characters, not bytes")
        << QStringList{} << QStringList{"abcd.txt", "文件.txt", "照.txt"} << "_" << QStringList{}
        << QStringList{"___照.txt<照.txt", "__文件.txt<文件.txt", "abcd.txt<abcd.txt"}
        << QStringList{"文件.txt改名为__文件.txt！", "照.txt改名为___照.txt！"};
    QTest::newRow("Chinese fill character")
        << QStringList{} << QStringList{"a.txt", "bb.txt"} << "零" << QStringList{}
        << QStringList{"bb.txt<bb.txt", "零a.txt<a.txt"} << QStringList{"a.txt改名为零a.txt！"};
    // "Quillmark.jpeg" has 14 characters; had it been measured, "a.txt" would get nine zeros
    // instead of the one that "bb.txt" calls for.
    QTest::newRow("excluded files not measured")
        << QStringList{} << QStringList{"Quillmark.jpeg", "QuillmarkLog.txt", "a.txt", "bb.txt"}
        << "0" << QStringList{}
        << QStringList{"0a.txt<a.txt", "Quillmark.jpeg<Quillmark.jpeg", "bb.txt<bb.txt"}
        << QStringList{"a.txt改名为0a.txt！"};
    // The order of the list decides who gets the name: "01.txt" comes first and becomes "001.txt",
    // so "1.txt", which fills to the same name, is refused and stays.
    QTest::newRow("two names fill to the same name")
        << QStringList{} << QStringList{"01.txt", "1.txt", "126.txt"} << "0"
        << QStringList{"1.txt改名后与001.txt同名,故保留原名!"}
        << QStringList{"001.txt<01.txt", "1.txt<1.txt", "126.txt<126.txt"}
        << QStringList{"01.txt改名为001.txt！", "1.txt改名为001.txt，因重名未执行！"};
    // "12.txt" sets the length at 6, so "1.txt" becomes "01.txt", a name taken by a file on the
    // disk that the run was never given.
    QTest::newRow("collision with an unlisted file")
        << QStringList{"01.txt"} << QStringList{"1.txt", "12.txt"} << "0"
        << QStringList{"1.txt改名后与01.txt同名,故保留原名!"}
        << QStringList{"01.txt<01.txt", "1.txt<1.txt", "12.txt<12.txt"}
        << QStringList{"1.txt改名为01.txt，因重名未执行！"};
}

void TestFillMode::runs()
{
    QFETCH(QStringList, unlisted);
    QFETCH(QStringList, listed);
    QFETCH(QString, fill);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, after);
    QFETCH(QStringList, entries);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // The log is left out even where a row lists it, because the comparison below expects it to
    // hold this run's block and nothing before it.
    QVERIFY(folder.createAllButLog(unlisted + listed));
    RecordingRenameHost host;
    pointAt(host, folder, listed);
    host.mode = RenameMode::Fill;
    host.fill = fill;

    const RenameOutcome outcome = runOnDisk(host);

    QCOMPARE(host.messages, messages);
    // Each file holds its first name as content, so a pair such as "001.txt<1.txt" shows which
    // file ended under the name, not just that the name exists.
    QStringList found;
    for (const QString &name : folder.files())
        found.append(name + u'<' + folder.origin(name));
    QCOMPARE(found, after);
    QCOMPARE(folder.log(), utf8Lines(QStringList{header()} + entries));
    // In these rows a refusal is the only cause of a message, one for each, so the two counts must
    // agree.
    QCOMPARE(outcome.refused, qsizetype(messages.size()));
}

void TestFillMode::equalLengthsRenameNothing_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all of one length") << QStringList{"ab.txt", "cd.txt", "文件.txt"};
    QTest::newRow("a single file") << QStringList{"a.txt"};
    // With the two excluded names set aside "a.txt" is alone, and so already the longest.
    QTest::newRow("a single file beside the excluded")
        << QStringList{"Quillmark.exe", "a.txt", "QuillmarkLog.txt"};
}

void TestFillMode::equalLengthsRenameNothing()
{
    QFETCH(QStringList, names);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.createAllButLog(names));
    RecordingFiles files;
    RecordingRenameHost host;
    pointAt(host, folder, names);
    host.mode = RenameMode::Fill;
    host.fill = "0";

    runWith(host, files);

    // The single append is the header. No "rename:" call may appear: a file whose name would not
    // change must not be renamed to itself.
    QCOMPARE(files.calls, (QStringList{"open", "lock", "append", "close"}));
    QVERIFY(host.messages.isEmpty());
    QCOMPARE(folder.log(), utf8Lines({header()}));
}

void TestFillMode::secondRunRenamesNothing()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"1.txt", "126.txt", "67.txt"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"1.txt", "126.txt", "67.txt"});
    host.mode = RenameMode::Fill;
    host.fill = "0";
    runOnDisk(host);
    // The host answers with the names it was given and does not look at the folder, so the new
    // names have to be set by hand. They are all 7 characters long, which leaves the second run
    // only its header to write.
    host.names = {"001.txt", "067.txt", "126.txt"};
    const RenameOutcome second = runOnDisk(host);

    QCOMPARE(second.renamed + second.refused + second.failed, qsizetype(0));
    QCOMPARE(folder.log(), utf8Lines({header(), "1.txt改名为001.txt！", "67.txt改名为067.txt！",
                                      header()}));
}

void TestFillMode::failedRenameGetsFailedEntry()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "bb.txt", "ccc.txt"}));
    RecordingFiles files;
    // The longest name has 7 characters, so "a.txt" would become "00a.txt". The recording files
    // refuse that name with fileInUseError unless told otherwise, which is where the reason in the
    // message comes from.
    files.failRenamesTo = {"00a.txt"}; // e.g. the file in use
    RecordingRenameHost host;
    pointAt(host, folder, {"a.txt", "bb.txt", "ccc.txt"});
    host.mode = RenameMode::Fill;
    host.fill = "0";

    const RenameOutcome outcome = runWith(host, files);

    // No message box for the file itself, its failure with its reason; one message for all of
    // them at the end, their failures in its details.
    QCOMPARE(host.failures, QStringList{"a.txt 改名为 00a.txt 未执行（文件正被其他程序使用）。"});
    QCOMPARE(host.messages, QStringList{"1 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"});
    QCOMPARE(host.details, host.failures);
    QCOMPARE(outcome.failed, qsizetype(1));
    // "bb.txt" comes after the failure in the list and is still renamed, so one failed file does
    // not end the run.
    QCOMPARE(outcome.renamed, qsizetype(1));
    QCOMPARE(folder.files(), (QStringList{"0bb.txt", "a.txt", "ccc.txt"}));
    QCOMPARE(folder.log(), utf8Lines({header(), "a.txt改名为00a.txt，因出错未执行！",
                                      "bb.txt改名为0bb.txt！"}));
}

QTEST_GUILESS_MAIN(TestFillMode)
#include "tst_fillmode.moc"
