/*
 * Tests the replace mode on two levels: the text replacement on plain strings, and whole runs over
 * a temporary folder. For a run, a test fills a TestFolder, points a RecordingRenameHost at it,
 * sets the search and replacement texts, and then starts the engine with that host. What the host
 * recorded, the names left on disk and the log are then compared in full, so an extra message or
 * entry fails as surely as a missing one. The fixture supplies the folder, the hosts and the
 * expected header line.
 */
#include "engine/replacemode.h"

#include "enginefixture.h"

#include <QTest>

class TestReplaceMode : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test ties a slot with the _data suffix to the slot of the same name without it and runs
    // that one once per row. Renaming only one of the two breaks the tie, and QFETCH then finds no
    // data.
    void replacedBaseNames_data();
    void replacedBaseNames();
    void longBaseName();
    void runs_data();
    void runs();
    void unchangedNamesAreNotRenamed();
    void secondRunRefusesAgain();
    void failedRenameGetsFailedEntry();
    void nulInReplacementCreatesNothing();
};

void TestReplaceMode::replacedBaseNames_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::newRow("cad to nuv") << "autocad" << "cad" << "nuv" << "autonuv";
    QTest::newRow("search ignores case") << "Imagecad" << "CAD" << "nuv" << "Imagenuv";
    QTest::newRow("case outside kept") << "AbCadXY" << "cad" << "-" << "Ab-XY";
    // Matching goes on behind the text just matched: the first two letters become b, and the
    // single a left over is too short to match.
    QTest::newRow("no overlap") << "aaa" << "aa" << "b" << "ba";
    // Each a becomes aa and the result is not scanned, giving aa + b + aa. Scanning it again would
    // find a new match each time.
    QTest::newRow("replacement not searched again") << "aba" << "a" << "aa" << "aabaa";
    QTest::newRow("every occurrence") << "cadcadxcad" << "cad" << "" << "x";
    QTest::newRow("dot in base name") << "a.b" << "." << "_" << "a_b";
    QTest::newRow("no occurrence") << "photo" << "jpg" << "x" << "photo";
    // An empty result is valid at this level; turning it down is left to the run, as the row
    // "empty new base name" further down shows.
    QTest::newRow("whole name") << "cad" << "cad" << "" << "";
    QTest::newRow("Chinese") << "我的照片照片" << "照片" << "相片" << "我的相片相片";
    QTest::newRow("search longer than base") << "ab" << "abc" << "x" << "ab";
    QTest::newRow("empty base") << "" << "a" << "b" << "";
}

void TestReplaceMode::replacedBaseNames()
{
    QFETCH(QString, base);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QString replaced;
    appendReplacedBaseName(replaced, base, search, replacement);
    QCOMPARE(replaced, result);
    // Appended behind the text before it, which stays as it was.
    QString text = QStringLiteral("前缀");
    appendReplacedBaseName(text, base, search, replacement);
    QCOMPARE(text, QStringLiteral("前缀") + result);
}

void TestReplaceMode::longBaseName()
{
    // 40000 characters are more than a signed 16-bit number can count (32767), and every one of
    // them is a match, found through the other case.
    QString base = QString(40000, QChar(u'a'));
    QString result;
    appendReplacedBaseName(result, base, u"A", u"文");
    QCOMPARE(result, QString(40000, QChar(u'文')));
}

// One run in replace mode over a folder: the files before, the list, the texts, and what the
// user saw, the folder afterwards (names and which file each was) and the log after the header.
void TestReplaceMode::runs_data()
{
    QTest::addColumn<QStringList>("unlisted");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("after"); // "name<first name" for every file afterwards
    QTest::addColumn<QStringList>("entries");

    // The order of the files afterwards is that of their character codes, capital I (0x49) before
    // small a (0x61), while the log entries keep the order of the list.
    QTest::newRow("cad to nuv")
        << QStringList{} << QStringList{"autocad.JPG", "Imagecad.JPG"} << "cad" << "nuv"
        << QStringList{} << QStringList{"Imagenuv.JPG<Imagecad.JPG", "autonuv.JPG<autocad.JPG"}
        << QStringList{"autocad.JPG改名为autonuv.JPG！", "Imagecad.JPG改名为Imagenuv.JPG！"};
    QTest::newRow("CAD matches cad")
        << QStringList{} << QStringList{"autocad.JPG"} << "CAD" << "nuv" << QStringList{}
        << QStringList{"autonuv.JPG<autocad.JPG"} << QStringList{"autocad.JPG改名为autonuv.JPG！"};
    QTest::newRow("Chinese names")
        << QStringList{} << QStringList{"旅行照片1.jpg", "照片2.jpg"} << "照片" << "相片"
        << QStringList{} << QStringList{"旅行相片1.jpg<旅行照片1.jpg", "相片2.jpg<照片2.jpg"}
        << QStringList{"旅行照片1.jpg改名为旅行相片1.jpg！", "照片2.jpg改名为相片2.jpg！"};
    // Only "photo" is searched, so nothing matches, and an unchanged name leaves neither a message
    // nor a log entry.
    QTest::newRow("extension never searched")
        << QStringList{} << QStringList{"photo.jpg"} << "jpg" << "png" << QStringList{}
        << QStringList{"photo.jpg<photo.jpg"} << QStringList{};
    QTest::newRow("underscore to dot")
        << QStringList{} << QStringList{"a_b.txt"} << "_" << "." << QStringList{}
        << QStringList{"a.b.txt<a_b.txt"} << QStringList{"a_b.txt改名为a.b.txt！"};
    // The base name ends at the last dot: a.b.txt splits into "a.b" and ".txt", and only the first
    // part is searched.
    QTest::newRow("dot to underscore, last dot left out")
        << QStringList{} << QStringList{"a.b.txt"} << "." << "_" << QStringList{}
        << QStringList{"a_b.txt<a.b.txt"} << QStringList{"a.b.txt改名为a_b.txt！"};
    QTest::newRow("no dot: all base name")
        << QStringList{} << QStringList{"README"} << "READ" << "nuv" << QStringList{}
        << QStringList{"nuvME<README"} << QStringList{"README改名为nuvME！"};
    // A refused file does not end the run: cad.JPG keeps its name with a message and an entry, and
    // xcad.JPG is still renamed after it.
    QTest::newRow("empty new base name")
        << QStringList{} << QStringList{"cad.JPG", "xcad.JPG"} << "cad" << ""
        << QStringList{"cad.JPG改名后为空名,故保留原名!"}
        << QStringList{"cad.JPG<cad.JPG", "x.JPG<xcad.JPG"}
        << QStringList{"cad.JPG改名为.JPG，因非法未执行！", "xcad.JPG改名为x.JPG！"};
    // The only dot comes first, so the base name is empty from the start. "zzz" does not occur and
    // the name would stay as it is, yet the file is reported: the test for an empty name has to
    // come before the one for an unchanged name.
    QTest::newRow("empty base name, empty test first")
        << QStringList{} << QStringList{".htaccess"} << "zzz" << "y"
        << QStringList{".htaccess改名后为空名,故保留原名!"} << QStringList{".htaccess<.htaccess"}
        << QStringList{".htaccess改名为.htaccess，因非法未执行！"};
    QTest::newRow("collision with a listed file")
        << QStringList{} << QStringList{"x.txt", "x1.txt"} << "1" << ""
        << QStringList{"x1.txt改名后与x.txt同名,故保留原名!"}
        << QStringList{"x.txt<x.txt", "x1.txt<x1.txt"}
        << QStringList{"x1.txt改名为x.txt，因重名未执行！"};
    // The new name is held against what is in the folder, not just against the list, which does
    // not name 新照片.png.
    QTest::newRow("collision with an unlisted file")
        << QStringList{"新照片.png"} << QStringList{"旧照片.png"} << "旧" << "新"
        << QStringList{"旧照片.png改名后与新照片.png同名,故保留原名!"}
        << QStringList{"新照片.png<新照片.png", "旧照片.png<旧照片.png"}
        << QStringList{"旧照片.png改名为新照片.png，因重名未执行！"};
    // x.txt meets xx.txt before xx.txt moves on; there is no second pass.
    QTest::newRow("collision with a later list entry")
        << QStringList{} << QStringList{"x.txt", "xx.txt"} << "x" << "xx"
        << QStringList{"x.txt改名后与xx.txt同名,故保留原名!"}
        << QStringList{"x.txt<x.txt", "xxxx.txt<xx.txt"}
        << QStringList{"x.txt改名为xx.txt，因重名未执行！", "xx.txt改名为xxxx.txt！"};
    // The first file takes the name that the second one would have had.
    QTest::newRow("collision with an earlier rename")
        << QStringList{} << QStringList{"b1.txt", "b11.txt"} << "1" << ""
        << QStringList{"b11.txt改名后与b.txt同名,故保留原名!"}
        << QStringList{"b.txt<b1.txt", "b11.txt<b11.txt"}
        << QStringList{"b1.txt改名为b.txt！", "b11.txt改名为b.txt，因重名未执行！"};
    // The asterisk in the search text does not stop the run, which finishes with only its header
    // logged. It is taken literally; as a wildcard it would match the a of a.txt.
    QTest::newRow("forbidden character in search: nothing matches")
        << QStringList{} << QStringList{"a.txt", "b.txt"} << "a*" << "b" << QStringList{}
        << QStringList{"a.txt<a.txt", "b.txt<b.txt"} << QStringList{};
    // Both Quillmark names contain "mark" and would change if they were not excluded. The log is
    // absent from the expected files because folder.files() leaves it out.
    QTest::newRow("excluded files left alone")
        << QStringList{} << QStringList{"Quillmark.jpg", "QuillmarkLog.txt", "mark.jpg"} << "mark"
        << "M" << QStringList{} << QStringList{"M.jpg<mark.jpg", "Quillmark.jpg<Quillmark.jpg"}
        << QStringList{"mark.jpg改名为M.jpg！"};
}

void TestReplaceMode::runs()
{
    QFETCH(QStringList, unlisted);
    QFETCH(QStringList, listed);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, after);
    QFETCH(QStringList, entries);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // The log is not made beforehand, even where a row lists its name, so that the comparison
    // below finds just the header and entries of this run.
    QVERIFY(folder.createAllButLog(unlisted + listed));
    RecordingRenameHost host;
    pointAt(host, folder, listed);
    // The tests further down do not set the mode and rely on the fixture for it.
    host.mode = RenameMode::Replace;
    host.search = search;
    host.replacement = replacement;

    const RenameOutcome outcome = runOnDisk(host);

    QCOMPARE(outcome.end, RenameOutcome::End::Finished);
    QCOMPARE(host.messages, messages);
    QStringList found;
    // Names alone would not show an overwritten file: if x1.txt had replaced x.txt, the entry
    // would read x.txt<x1.txt. The sign < is among the characters refused in file names, so it
    // separates the two clearly.
    for (const QString &name : folder.files())
        found.append(name + u'<' + folder.origin(name));
    QCOMPARE(found, after);
    QCOMPARE(folder.log(), utf8Lines(QStringList{header()} + entries));
    // Refusals for an empty or taken name are not failures, so this holds for the collision rows
    // too.
    QCOMPARE(outcome.failed, qsizetype(0));
}

void TestReplaceMode::unchangedNamesAreNotRenamed()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"autocad.JPG", "photo.jpg"}));
    RecordingFiles files;
    RecordingRenameHost host;
    pointAt(host, folder, {"autocad.JPG", "photo.jpg"});
    host.search = "cad";
    // "cad" matches in autocad and would give autoCAD, but a new name that differs only in case
    // counts as unchanged. photo.jpg has no match at all.
    host.replacement = "CAD"; // only the case changes

    const RenameOutcome outcome = runWith(host, files);

    // There is no "rename" among the calls, which the folder's names alone could not prove. The
    // single append is the header.
    QCOMPARE(files.calls, (QStringList{"open", "lock", "append", "close"}));
    QCOMPARE(folder.files(), (QStringList{"autocad.JPG", "photo.jpg"}));
    QCOMPARE(folder.log(), utf8Lines({header()}));
    QCOMPARE(outcome.renamed + outcome.refused + outcome.failed, qsizetype(0));
}

void TestReplaceMode::secondRunRefusesAgain()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt", "x1.txt", "y1.txt"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"x.txt", "x1.txt", "y1.txt"});
    host.search = "1";
    runOnDisk(host);
    // The run does not update the host's list, so the test does it: y1.txt is y.txt by now.
    // Without a 1 in its name it is left alone this time, and only x1.txt is refused again.
    host.names = {"x.txt", "x1.txt", "y.txt"}; // as the refreshed list shows them
    const RenameOutcome second = runOnDisk(host);

    QCOMPARE(second.refused, qsizetype(1));
    QCOMPARE(second.renamed, qsizetype(0));
    // The host is the same for both runs and keeps its messages, hence the same text twice.
    QCOMPARE(host.messages, QStringList(2, "x1.txt改名后与x.txt同名,故保留原名!"));
    QCOMPARE(folder.log(), utf8Lines({header(), "x1.txt改名为x.txt，因重名未执行！",
                                      "y1.txt改名为y.txt！", header(),
                                      "x1.txt改名为x.txt，因重名未执行！"}));
}

void TestReplaceMode::failedRenameGetsFailedEntry()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"a.txt", "b.txt"});
    host.search = "a";
    // 长 takes three bytes in UTF-8, which makes 900 bytes before the extension. Counted in UTF-16
    // units the name is still over 255, with 300.
    host.replacement = QString(300, QChar(u'长')); // far past 255 bytes

    const RenameOutcome outcome = runOnDisk(host);

    // No message box for the file itself, its failure with its reason; one message for all of
    // them at the end, their failures in its details.
    QCOMPARE(host.failures, QStringList{"a.txt 改名为 " + host.replacement
                                        + ".txt 未执行（文件名太长）。"});
    QCOMPARE(host.messages, QStringList{"1 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"});
    QCOMPARE(host.details, host.failures);
    QCOMPARE(outcome.failed, qsizetype(1));
    // A failed rename is counted and reported, but the run still goes through to its end.
    QCOMPARE(outcome.end, RenameOutcome::End::Finished);
    QCOMPARE(folder.files(), (QStringList{"a.txt", "b.txt"}));
    QCOMPARE(folder.log(), utf8Lines({header(), "a.txt改名为" + host.replacement
                                                    + ".txt，因出错未执行！"}));
}

void TestReplaceMode::nulInReplacementCreatesNothing()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"cad.txt"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"cad.txt"});
    host.search = "cad";
    // Joined from pieces because a plain C string would end at the NUL and leave only "x".
    host.replacement = QString("x") + QChar(0) + "y";

    const RenameOutcome outcome = runOnDisk(host);

    // A NUL, as a text box can hold it, is refused by the input checks: no log, no rename.
    QCOMPARE(outcome.end, RenameOutcome::End::StoppedAtCheck);
    // The message is the one for the visible forbidden characters; it does not list the NUL.
    QCOMPARE(host.messages,
             QStringList{QStringLiteral("文件名不能包含下列任何字符 / \\ : * ? < > | \"")});
    // entries() is used instead of files() because it would also show a log, and none may have
    // been created.
    QCOMPARE(folder.entries(), QStringList{"cad.txt"});
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestReplaceMode)
#include "tst_replacemode.moc"
