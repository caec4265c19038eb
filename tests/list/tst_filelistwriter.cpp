/*
 * Runs WriteFileList against real temporary folders and compares the files it leaves, byte for
 * byte, with what a user of the window should get. A recording host stands in for the window: a
 * test fills in its folder, file name, pattern, names and the answer to the overwrite question,
 * makes the call, then reads back the log of services the writer asked for. The helpers turn a
 * folder into a comparable map and a list file into decoded lines, so a test can show both what
 * changed and that nothing else did. Tests which expect a refusal or a failure take the folder's
 * map before the call and compare it afterwards. One host draws its names from a real folder
 * snapshot, for the cases where the list and the folder affect each other.
 */
#include "list/filelistwriter.h"

#include "engine/errortext.h"
#include "pane/filesnapshot.h"
#include "pane/folderpath.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "recordinglisthost.h"
#include "systemfixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>

namespace {

// A question is expected to be the completed file name followed directly by this text, as in
// "list.txt 已存在，是否覆盖？".
const QString questionEnding = QStringLiteral(" 已存在，是否覆盖？");

// Everything under a folder, hidden entries included, links not followed: a leftover temporary
// file or a changed byte shows as a difference.
using Tree = QMap<QString, QByteArray>;

// The map is sorted by relative path, so two trees compare equal whatever order the file system
// hands out its entries. Both sides of a comparison must be taken from the same root.
Tree treeOf(const QString &root)
{
    Tree tree;
    // QDir::System is what makes Qt list links whose target is gone; without it a dangling link
    // would be missing from the map.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = QDir(root).relativeFilePath(path);
        // The link test comes first because isDir() follows links: a link to a folder would
        // otherwise be recorded as a plain folder.
        if (info.isSymLink()) {
            tree.insert(relative, "link:" + QFile::encodeName(info.symLinkTarget()));
        } else if (info.isDir()) {
            tree.insert(relative, "folder");
        } else {
            QFile file(path);
            // The "file:" prefix keeps contents apart from the other kinds of entry: a file
            // holding the word "folder" is stored as "file:folder", not as a folder.
            tree.insert(relative, file.open(QIODevice::ReadOnly) ? "file:" + file.readAll()
                                                                 : "unreadable");
        }
    }
    return tree;
}

// Creates the file or cuts an existing one to nothing first, and counts a short write as failure.
// The file is closed when the function returns, so a tree taken next sees the bytes. Parent
// folders are not made.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a marker instead of empty bytes, so a missing file is not
// mistaken for an empty one and the failed comparison says what happened.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The lines of a list file; every line, the last one included, must end in CR LF.
QStringList linesOf(const QByteArray &bytes, const CodePage &codePage)
{
    // Checked before splitting, because the last part is dropped below: without a final line end
    // that part would be a real line and its loss would go unseen. Empty bytes end up here too.
    if (!bytes.endsWith("\r\n"))
        return {QStringLiteral("<no CR LF at the end>")};
    QStringList lines;
    // "h\r\n1.a\r\n" splits into "h\r", "1.a\r" and an empty part. Splitting before decoding is
    // sound for UTF-8 and GBK, as neither uses the byte 0x0A inside a longer character.
    QList<QByteArray> parts = bytes.split('\n');
    parts.removeLast(); // what follows the last line end: nothing
    for (const QByteArray &line : std::as_const(parts)) {
        if (!line.endsWith('\r'))
            return {QStringLiteral("<a line without CR>")};
        // Only the one carriage return before the line feed is cut off; another one inside the
        // line stays and shows up in the comparison.
        lines.append(codePage.decode(line.chopped(1)));
    }
    return lines;
}

// Lets a test pin down how a run ends without fixing the calls before that. The log should hold at
// least count entries.
QStringList lastCalls(const CallLog &calls, qsizetype count)
{
    return calls.mid(calls.size() - count);
}

// A host whose list is a real snapshot of its folder, read again on refresh, as the window's is.
class SnapshotListHost : public RecordingListHost
{
public:
    // The source of names for this host. The base class's names are a separate list, which load()
    // and refreshList() must assign again after each change here.
    FileSnapshot snapshot;

    // Names are taken only once both folder and pattern are set, so they belong to that pair. The
    // folder is read back from the snapshot, so the host holds it in the snapshot's own path
    // format and not as the test spelled it.
    void load(const QString &path, const QString &patternText)
    {
        pattern = patternText;
        snapshot.setFolder(path);
        snapshot.setPattern(patternText);
        folder = snapshot.folderPath();
        names = snapshot.names();
    }
    // The base class is called first so that the refresh is still recorded; only then is the
    // folder read again. Leaving out that call would lose the entry and the count that
    // listsItself() checks.
    void refreshList() override
    {
        RecordingListHost::refreshList();
        snapshot.refresh();
        names = snapshot.names();
    }
};

} // namespace

// The slots run in the order they are declared, and one with a matching _data slot runs once per
// row. They share only the two constant code pages: each test makes its own folder and host, so no
// test depends on what an earlier one left behind.
class TestFileListWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyName();
    void question_data();
    void question();
    void exactBytes_data();
    void exactBytes();
    void entryLines();
    void progress_data();
    void progress();
    void failure_data();
    void failure();
    void replacesLink_data();
    void replacesLink();
    void listsItself_data();
    void listsItself();
    void refusedNames_data();
    void refusedNames();
    void namesHoldingLineEnds_data();
    void namesHoldingLineEnds();
    void systemCodePage();

private:
    // Passed to the writer and used again to decode its output, so the file is read as it was
    // meant to be written. The raw encoding is checked apart from them, in exactBytes().
    const CodePage m_utf8{"UTF-8"};
    const CodePage m_gbk{"GBK"};
};

// A failure here makes Qt Test skip the test functions, so an unusable code page is reported as
// just that and not as a series of wrong files.
void TestFileListWriter::initTestCase()
{
    QVERIFY(m_utf8.isValid());
    QVERIFY(m_gbk.isValid());
}

// The host's file name is left unset. An empty name completed with the ending would be ".txt", so
// a file of that name lies ready and the answer is set to Yes: if the writer went on regardless,
// the old file would change and the trees would differ.
void TestFileListWriter::emptyName()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QVERIFY(writeFile(dir.filePath(QStringLiteral(".txt")), "old"));
    const Tree before = treeOf(dir.path());

    RecordingListHost host;
    host.folder = QDir::toNativeSeparators(dir.path()); // the folder path format
    host.names = {QStringLiteral("A.JPG")};
    host.answerYes = true;

    QCOMPARE(WriteFileList(host, m_utf8), ListOutcome::StoppedAtCheck);
    QCOMPARE(host.calls, CallLog{QStringLiteral("message:没有输入清单文本名称！")});
    QCOMPARE(treeOf(dir.path()), before);
}

// The ending ".txt" is added unless the text already has it, in upper or lower case. "LIST.TXT"
// therefore stays as typed, while "notes.text" becomes "notes.text.txt", since only the exact
// ending counts.
void TestFileListWriter::question_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("existing");

    QTest::newRow("completed with .txt") << "list" << "list.txt";
    QTest::newRow("upper-case ending") << "LIST.TXT" << "LIST.TXT";
    QTest::newRow("Chinese name") << "清单" << "清单.txt";
    QTest::newRow("other ending") << "notes.text" << "notes.text.txt";
}

// No leaves the existing file byte for byte and the window untouched; Yes replaces it whole.
void TestFileListWriter::question()
{
    QFETCH(QString, text);
    QFETCH(QString, existing);

    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    // Longer than the new list on purpose: a write over the old bytes that did not shorten the
    // file would leave a tail, and the line comparison would catch it.
    const QByteArray old = "an older list, longer than the new one\r\n1.x\r\n2.y\r\n3.z\r\n";
    QVERIFY(writeFile(dir.filePath(existing), old));
    const Tree before = treeOf(dir.path());

    RecordingListHost host;
    host.folder = QDir::toNativeSeparators(dir.path()); // the folder path format
    host.fileName = text;
    host.names = {QStringLiteral("A.JPG")};

    // No is tried first, as it must leave the file in place for the second round to ask about
    // again.
    host.answerYes = false;
    QCOMPARE(WriteFileList(host, m_utf8), ListOutcome::Declined);
    QCOMPARE(host.calls, CallLog{QStringLiteral("question:") + existing + questionEnding});
    QCOMPARE(treeOf(dir.path()), before);

    // The log is emptied so that first() and value(1) below refer to the second run alone.
    // Together they show that the window turns busy only after the answer.
    host.calls.clear();
    host.answerYes = true;
    QCOMPARE(WriteFileList(host, m_utf8), ListOutcome::Written);
    QCOMPARE(host.calls.first(), QStringLiteral("question:") + existing + questionEnding);
    QCOMPARE(host.calls.value(1), QStringLiteral("busy"));
    QCOMPARE(linesOf(readFile(dir.filePath(existing)), m_utf8),
             QStringList({QDir::toNativeSeparators(dir.path() + u'/') + QStringLiteral("*.JPG文件清单："),
                          QStringLiteral("1.A.JPG")}));
    // Hidden files are included in this listing, so a temporary file left beside the list would
    // show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{existing});
}

// The expected bytes are written out in hexadecimal so that they do not come from the encoder
// under test. The heading's five characters take 15 bytes in UTF-8 and 10 in GBK, so a mixed-up
// code page cannot pass.
void TestFileListWriter::exactBytes_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<bool>("withExtension");
    // The bytes of 相册, 照片, 文件清单： and 长 in that code page.
    QTest::addColumn<QByteArray>("album");
    QTest::addColumn<QByteArray>("photo");
    QTest::addColumn<QByteArray>("heading");
    QTest::addColumn<QByteArray>("longChar");

    const QByteArray utf8[] = {QByteArray::fromHex("e79bb8e5868c"),
                               QByteArray::fromHex("e785a7e78987"),
                               QByteArray::fromHex("e69687e4bbb6e6b885e58d95efbc9a"),
                               QByteArray::fromHex("e995bf")};
    const QByteArray gbk[] = {QByteArray::fromHex("cfe0b2e1"), QByteArray::fromHex("d5d5c6ac"),
                              QByteArray::fromHex("cec4bcfec7e5b5a5a3ba"),
                              QByteArray::fromHex("b3a4")};
    QTest::newRow("UTF-8, with extension")
        << QByteArray("UTF-8") << true << utf8[0] << utf8[1] << utf8[2] << utf8[3];
    QTest::newRow("UTF-8, without extension")
        << QByteArray("UTF-8") << false << utf8[0] << utf8[1] << utf8[2] << utf8[3];
    QTest::newRow("GBK, with extension")
        << QByteArray("GBK") << true << gbk[0] << gbk[1] << gbk[2] << gbk[3];
    QTest::newRow("GBK, without extension")
        << QByteArray("GBK") << false << gbk[0] << gbk[1] << gbk[2] << gbk[3];
}

void TestFileListWriter::exactBytes()
{
    QFETCH(QByteArray, codePage);
    QFETCH(bool, withExtension);
    QFETCH(QByteArray, album);
    QFETCH(QByteArray, photo);
    QFETCH(QByteArray, heading);
    QFETCH(QByteArray, longChar);

    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    // The expected bytes spell the temporary folder's path as ASCII.
    QVERIFY2(std::all_of(dir.path().cbegin(), dir.path().cend(),
                         [](QChar c) { return c.unicode() < 0x80; }),
             qPrintable(dir.path()));
    const QString folder = dir.filePath(QStringLiteral("相册"));
    QVERIFY(QDir().mkdir(folder));

    RecordingListHost host;
    host.folder = toFolderPath(folder); // the folder path format
    host.fileName = QStringLiteral("清单");
    host.extension = withExtension;
    host.names = {QStringLiteral("照片.JPG"), QStringLiteral("A.JPG"), QStringLiteral("长.jpg")};

    const CodePage page(codePage);
    QVERIFY(page.isValid());
    QCOMPARE(WriteFileList(host, page), ListOutcome::Written);
    // No list of that name exists yet, so nothing is asked, and a successful write ends without a
    // message.
    QVERIFY(host.questions.isEmpty());
    QVERIFY(host.messages.isEmpty());

    // The separator differs between systems, so the expected header takes it from the program's
    // own path functions.
    const QByteArray separator(1, folderSeparator().toLatin1());
    // The header is the folder, a separator, the pattern and the heading. toLatin1() loses nothing
    // here because the path was checked to be ASCII above; the Chinese folder name is added as
    // bytes from the row.
    QByteArray expected = toFolderPath(dir.path()).toLatin1() + separator + album + separator
        + "*.JPG" + heading + "\r\n";
    expected += "1." + photo + (withExtension ? ".JPG" : "") + "\r\n";
    // The explicit QByteArray is needed: the literal and the conditional are both plain character
    // pointers, which cannot be added. The line above gets by without it because photo is already
    // a QByteArray.
    expected += QByteArray("2.A") + (withExtension ? ".JPG" : "") + "\r\n";
    expected += "3." + longChar + (withExtension ? ".jpg" : "") + "\r\n";
    QCOMPARE(readFile(QDir(folder).filePath(QStringLiteral("清单.txt"))), expected);
}

// Numbers without padding, and every form a name takes without its extension. The names are
// the snapshot's, whether or not they still lie in the folder.
void TestFileListWriter::entryLines()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));

    // The names are made up and no such files are created, so the writer has nothing but the
    // host's list to take them from.
    RecordingListHost host;
    host.folder = QDir::toNativeSeparators(dir.path()); // the folder path format
    host.fileName = QStringLiteral("list");
    host.extension = false;
    host.pattern = QStringLiteral("*.*");
    // The cut is at the last dot: "a.b.txt" gives "a.b" and "abc." gives "abc". ".profile" leaves
    // nothing, so its line is just "4.", and "README" has no dot and stays whole. Ten names are
    // used so that the number reaches two digits.
    host.names = {QStringLiteral("A.JPG"),  QStringLiteral("a.b.txt"), QStringLiteral("abc."),
                  QStringLiteral(".profile"), QStringLiteral("README"), QStringLiteral("照片.JPG"),
                  QStringLiteral("g.x"),    QStringLiteral("h.x"),     QStringLiteral("i.x"),
                  QStringLiteral("j.x.y")};

    QCOMPARE(WriteFileList(host, m_utf8), ListOutcome::Written);
    const QStringList expected = {QDir::toNativeSeparators(dir.path() + u'/') + QStringLiteral("*.*文件清单："),
                                  QStringLiteral("1.A"),
                                  QStringLiteral("2.a.b"),
                                  QStringLiteral("3.abc"),
                                  QStringLiteral("4."),
                                  QStringLiteral("5.README"),
                                  QStringLiteral("6.照片"),
                                  QStringLiteral("7.g"),
                                  QStringLiteral("8.h"),
                                  QStringLiteral("9.i"),
                                  QStringLiteral("10.j.x")};
    QCOMPARE(linesOf(readFile(dir.filePath(QStringLiteral("list.txt"))), m_utf8), expected);
}

// Entry i of n, counted from 0, is expected to show i / (n - 1) * 100, so the first gives 0 and
// the last 100. With four files the second gives 1 / 3 * 100, about 33.33.
void TestFileListWriter::progress_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<float>>("steps");

    // With a single file the formula would divide zero by zero, so no step is expected at all.
    QTest::newRow("one file: the bar stays at 0") << 1 << QVector<float>{};
    QTest::newRow("two files") << 2 << QVector<float>{0, 100};
    QTest::newRow("four files, fractions kept")
        << 4 << QVector<float>{0, float(1.0 / 3.0 * 100.0), float(2.0 / 3.0 * 100.0), 100};
    QTest::newRow("five files") << 5 << QVector<float>{0, 25, 50, 75, 100};
}

// The whole order of services: busy, 0 and one yield before writing, one value per entry, then
// refresh, 0 and idle; no message at the end.
void TestFileListWriter::progress()
{
    QFETCH(int, count);
    QFETCH(QVector<float>, steps);

    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    RecordingListHost host;
    host.folder = QDir::toNativeSeparators(dir.path()); // the folder path format
    host.fileName = QStringLiteral("list");
    for (int i = 0; i < count; ++i)
        host.names.append(QStringLiteral("文件%1.JPG").arg(i));

    QCOMPARE(WriteFileList(host, m_utf8), ListOutcome::Written);

    // For two files this comes to 0, 0, 100, 0: the reset before writing, the two steps, and the
    // reset at the end.
    QVector<float> expectedProgress{0};
    expectedProgress += steps;
    expectedProgress += 0;
    QCOMPARE(host.progress, expectedProgress);

    CallLog expectedCalls{QStringLiteral("busy"), QStringLiteral("progress:0"),
                          QStringLiteral("yield")};
    // QString::number keeps six significant digits, so a third reads "progress:33.3333" in the
    // log. The comparison of host.progress above is the one that holds the values to full float
    // precision.
    for (float step : std::as_const(steps))
        expectedCalls.append(QStringLiteral("progress:") + QString::number(step));
    expectedCalls += CallLog{QStringLiteral("refresh"), QStringLiteral("progress:0"),
                             QStringLiteral("idle")};
    QCOMPARE(host.calls, expectedCalls);
    // One line more than there are files, for the header.
    QCOMPARE(linesOf(readFile(dir.filePath(QStringLiteral("list.txt"))), m_utf8).size(), count + 1);
}

// The error column is the errno value whose description the message must carry. The asked column
// is true only where something with the completed name is found before the write is tried.
void TestFileListWriter::failure_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder"); // under the temporary folder; empty for itself
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("asked");
    // The limit of POSIX file systems counts bytes (255 in UTF-8), that of Windows UTF-16 units.
    QTest::addColumn<bool>("onlyTooLongInBytes");

    // With the ending this makes 304 units, beyond the limit whether bytes or UTF-16 units are
    // counted.
    QTest::newRow("name too long") << QString(300, u'a') << "" << ENAMETOOLONG << false << false;
    // 90 characters of three bytes each and the ending make 274 bytes, over 255, but only 94
    // UTF-16 units, well within a limit counted that way.
    QTest::newRow("Chinese name too long (270 bytes)")
        << QString(90, u'长') << "" << ENAMETOOLONG << false << true;
    // With the ending this is 260 UTF-16 units, so it is too long under either way of counting.
    QTest::newRow("Chinese name too long (256 characters)")
        << QString(256, u'长') << "" << ENAMETOOLONG << false << false;
    // The test does create a/b.txt, so this name would reach a real file one folder down. It must
    // be refused for its separator, without an overwrite question.
    QTest::newRow("separator in the name, file there") << "a/b" << "" << EINVAL << false << false;
    QTest::newRow("parent folder in the name") << "a/../old" << "a" << EINVAL << false << false;
    QTest::newRow("trailing separator") << "a/" << "" << EINVAL << false << false;
    QTest::newRow("folder does not exist") << "list" << "不存在" << ENOENT << false << false;
    QTest::newRow("folder is a file") << "list" << "plain.txt" << ENOTDIR << false << false;
    // A folder called 清单.txt exists, so the question is asked; the failure comes only after the
    // answer Yes.
    QTest::newRow("the name is a folder") << "清单" << "" << EISDIR << true << false;
}

// Nothing changes anywhere, no temporary file stays, the user reads which file and why, and the
// window comes back to idle with the list refreshed.
void TestFileListWriter::failure()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QFETCH(int, error);
    QFETCH(bool, asked);
    QFETCH(bool, onlyTooLongInBytes);

    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    // No row's text ends in ".txt", so the completed name is simply the text and the ending.
    const QString name = text + QStringLiteral(".txt");
    // The separator serves as the test for the system: anything but a slash means names are
    // limited by UTF-16 units, and the row's premise does not hold.
    if (onlyTooLongInBytes && folderSeparator() != u'/')
        QSKIP("a name of that length is valid on Windows, which counts UTF-16 units, not bytes");
    // The same entries are set up for every row, though a row needs only some of them: the others
    // are there to be found unchanged afterwards.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("old.txt")), "old list\r\n"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("a"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a/b.txt")), "a file one folder down\r\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("plain.txt")), "not a folder"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("清单.txt"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("清单.txt/inner.txt")), "inside"));
    const Tree before = treeOf(dir.path());

    RecordingListHost host;
    host.folder = toFolderPath(folder.isEmpty() ? dir.path() : dir.filePath(folder));
    host.fileName = text;
    host.names = {QStringLiteral("A.JPG"), QStringLiteral("B.JPG")};
    host.answerYes = true;

    QCOMPARE(WriteFileList(host, m_gbk), ListOutcome::WriteFailed);

    QCOMPARE(host.questions,
             asked ? QStringList{name + questionEnding} : QStringList{});
    // The message names the full path the writer tried, built from the host's folder and the
    // completed name, followed by the system's reason in brackets.
    const QString message = QStringLiteral("无法写入清单文件 ") + joinPath(host.folder, name)
        + QStringLiteral("（") + describeSystemError(error) + QStringLiteral("）。");
    QCOMPARE(host.messages, QStringList{message});
    QVERIFY(host.calls.contains(QStringLiteral("busy")));
    // The message comes while the window is still busy; the refresh, the reset of the bar and idle
    // follow it. What is called between busy and the message is left open here.
    QCOMPARE(lastCalls(host.calls, 4),
             QStringList({QStringLiteral("message:") + message, QStringLiteral("refresh"),
                          QStringLiteral("progress:0"), QStringLiteral("idle")}));
    QCOMPARE(treeOf(dir.path()), before);
}

// Where targetExists is false nothing is created at the target, which makes the link dangle.
void TestFileListWriter::replacesLink_data()
{
    QTest::addColumn<QString>("target"); // under the outside folder
    QTest::addColumn<bool>("targetIsFolder");
    QTest::addColumn<bool>("targetExists");

    QTest::newRow("link to a file elsewhere") << "target.txt" << false << true;
    QTest::newRow("link to a Chinese-named file") << "目标.txt" << false << true;
    QTest::newRow("link to a folder") << "folder" << true << true;
    QTest::newRow("dangling link") << "missing.txt" << false << false;
}

// The link is replaced by the list file; whatever it pointed to stays as it was.
void TestFileListWriter::replacesLink()
{
    QFETCH(QString, target);
    QFETCH(bool, targetIsFolder);
    QFETCH(bool, targetExists);

    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QTemporaryDir outside;
    QVERIFY2(outside.isValid(), qPrintable(outside.errorString()));
    const QString targetPath = outside.filePath(target);
    // The target folder gets its own list.txt, so a writer that followed the link and wrote inside
    // the folder would change that file and be noticed.
    if (targetIsFolder) {
        QVERIFY(QDir().mkdir(targetPath));
        QVERIFY(writeFile(QDir(targetPath).filePath(QStringLiteral("list.txt")), "inside"));
    } else if (targetExists) {
        QVERIFY(writeFile(targetPath, "the target's own text"));
    }
    const QString linkPath = dir.filePath(QStringLiteral("list.txt"));
    // The first argument is what the link points to, the second the link itself. The outside tree
    // is taken after all this setup, so it holds the target's final state.
    QVERIFY(QFile::link(targetPath, linkPath));
    const Tree outsideBefore = treeOf(outside.path());

    RecordingListHost host;
    host.folder = QDir::toNativeSeparators(dir.path()); // the folder path format
    host.fileName = QStringLiteral("list");
    host.names = {QStringLiteral("A.JPG")};
    host.answerYes = true;

    QCOMPARE(WriteFileList(host, m_utf8), ListOutcome::Written);
    // The question is expected for the dangling link too. QFileInfo::exists() follows links and
    // reports false for one of those, so the link itself has to count as existing.
    QCOMPARE(host.questions, QStringList{QStringLiteral("list.txt") + questionEnding});
    const QFileInfo replaced(linkPath);
    QVERIFY(!replaced.isSymLink());
    QVERIFY(replaced.isFile());
    QCOMPARE(linesOf(readFile(linkPath), m_utf8),
             QStringList({QDir::toNativeSeparators(dir.path() + u'/') + QStringLiteral("*.JPG文件清单："),
                          QStringLiteral("1.A.JPG")}));
    // Catches a write that went through the link: it would change the target's text or, for the
    // dangling link, create missing.txt.
    QCOMPARE(treeOf(outside.path()), outsideBefore);
    QCOMPARE(QFileInfo::exists(targetPath), targetExists);
}

// The two results differ only for a new file that the pattern selects: it was not there when the
// list was read, so it is not listed in itself, but the refresh then shows it. That row's "*.TXT"
// also relies on the pattern ignoring case.
void TestFileListWriter::listsItself_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("listedInFile");
    QTest::addColumn<bool>("shownAfter");

    QTest::newRow("replacing a listed file") << true << "*.txt" << true << true;
    QTest::newRow("new file the pattern selects") << false << "*.TXT" << false << true;
    QTest::newRow("replacing a file the pattern leaves out") << true << "*.jpg" << false << false;
    QTest::newRow("new file the pattern leaves out") << false << "*.jpg" << false << false;
}

// The list is the one the user saw when pressing the button; the refresh at the end shows the
// folder as it now is.
void TestFileListWriter::listsItself()
{
    QFETCH(bool, existing);
    QFETCH(QString, pattern);
    QFETCH(bool, listedInFile);
    QFETCH(bool, shownAfter);

    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    for (const char *name : {"a.txt", "b.jpg", "照片.jpg", "日记.txt"})
        QVERIFY(writeFile(dir.filePath(QString::fromUtf8(name)), "x"));
    // Must be written before the host loads the folder, or the snapshot would not contain it.
    if (existing)
        QVERIFY(writeFile(dir.filePath(QStringLiteral("list.txt")), "old list"));

    SnapshotListHost host;
    host.load(dir.path(), pattern);
    host.fileName = QStringLiteral("list");
    host.answerYes = true;
    // Kept aside because the refresh at the end of the write replaces host.names; the file must
    // match the list as it was before.
    const QStringList shown = host.names;
    QVERIFY(!shown.isEmpty());

    QCOMPARE(WriteFileList(host, m_utf8), ListOutcome::Written);
    QCOMPARE(host.refreshes, 1);

    QStringList expected{joinPath(host.folder, pattern) + QStringLiteral("文件清单：")};
    for (qsizetype i = 0; i < shown.size(); ++i)
        expected.append(QString::number(i + 1) + u'.' + shown.at(i));
    const QStringList lines = linesOf(readFile(dir.filePath(QStringLiteral("list.txt"))), m_utf8);
    QCOMPARE(lines, expected);
    // The leading dot is the one after the entry's number, as in "3.list.txt", so exactly one
    // entry matches when the file lists itself.
    QCOMPARE(lines.filter(QStringLiteral(".list.txt")).size(), listedInFile ? 1 : 0);
    QCOMPARE(host.names.contains(QStringLiteral("list.txt")), shownAfter);
}

// The rows marked hiddenByItsDot are refused for their leading dot, so they apply only where such
// a dot hides a file. "../清单" is among them, as it also begins with one.
void TestFileListWriter::refusedNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("hiddenByItsDot");
    const QString forbidden = QStringLiteral("文件名不能包含下列任何字符 / \\ : * ? < > | \"");
    const QString log = QStringLiteral("清单文本名称不能与改名日志 QuillmarkLog.txt 相同！");

    // Completion would make these hidden names ("..txt", ".txt"): the list would vanish from
    // the folder's list.
    QTest::newRow("one dot") << "." << forbidden << true;
    QTest::newRow("two dots") << ".." << forbidden << true;
    QTest::newRow("the ending alone") << ".txt" << forbidden << true;
    QTest::newRow("leading dot") << ".清单" << forbidden << true;
    QTest::newRow("parent folder first") << "../清单" << forbidden << true;
    QTest::newRow("line feed") << "a\nb" << forbidden << false;
    QTest::newRow("tab") << "\t" << forbidden << false;
    // The NUL is built from a QChar because a character literal passed as a plain string would end
    // at it, leaving the name empty.
    QTest::newRow("NUL") << QString(QChar(0)) + QStringLiteral("清单") << forbidden << false;
    QTest::newRow("DEL") << "list\x7f" << forbidden << false;
    // The comparison with the log's name must follow completion: "QuillmarkLog" is only the same
    // once ".txt" has been added.
    QTest::newRow("the log's name, completed") << "QuillmarkLog" << log << false;
    QTest::newRow("the log's name in another case") << "quillmarklog.TXT" << log << false;
}

// Refused before anything: no question, the window not made busy, the folder and its
// surroundings as they were, an existing log and list file untouched.
void TestFileListWriter::refusedNames()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, hiddenByItsDot);
    if (hiddenByItsDot && !isHiddenName(u".清单.txt"))
        QSKIP("a leading dot hides no file on this system (Windows hides by attribute)");

    // The working folder lies one level down, and the trees are taken from the outer one, so a
    // list written to "../清单.txt" would be seen.
    QTemporaryDir outer;
    QVERIFY2(outer.isValid(), qPrintable(outer.errorString()));
    const QString folder = outer.filePath(QStringLiteral("当前"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(writeFile(folder + QStringLiteral("/QuillmarkLog.txt"), "2024/5/6 7:08:09 Quillmark Log:\r\n"));
    // The file that the row ".txt" would overwrite if it were not refused; with the answer set to
    // Yes, nothing else would stop that.
    QVERIFY(writeFile(folder + QStringLiteral("/.txt"), "old"));
    const Tree before = treeOf(outer.path());

    RecordingListHost host;
    host.folder = toFolderPath(folder); // the folder path format
    host.fileName = text;
    host.names = {QStringLiteral("A.JPG")};
    host.answerYes = true;

    QCOMPARE(WriteFileList(host, m_utf8), ListOutcome::StoppedAtCheck);
    // The message is the whole log, which rules out a question, a busy window and a refresh in one
    // comparison.
    QCOMPARE(host.calls, CallLog{QStringLiteral("message:") + message});
    QCOMPARE(treeOf(outer.path()), before);
}

void TestFileListWriter::namesHoldingLineEnds_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("withExtension");
    QTest::addColumn<QString>("shownFolder");
    QTest::addColumn<QStringList>("entries");

    const QStringList names{QStringLiteral("a\nb.txt"), QStringLiteral("c\rd.txt"),
                            QStringLiteral("e\r\n.txt"), QStringLiteral("f.x\ny"),
                            QStringLiteral("plain.txt")};
    QTest::newRow("names, with extensions")
        << QStringLiteral("相册") << names << true << QStringLiteral("相册")
        << QStringList{QStringLiteral("1.a?b.txt"), QStringLiteral("2.c?d.txt"),
                       QStringLiteral("3.e??.txt"), QStringLiteral("4.f.x?y"),
                       QStringLiteral("5.plain.txt")};
    // Only what is written counts: f's line feed goes with its extension.
    QTest::newRow("names, without extensions")
        << QStringLiteral("相册") << names << false << QStringLiteral("相册")
        << QStringList{QStringLiteral("1.a?b"), QStringLiteral("2.c?d"), QStringLiteral("3.e??"),
                       QStringLiteral("4.f"), QStringLiteral("5.plain")};
    QTest::newRow("the folder's name, in the header")
        << QStringLiteral("相\n册\r") << QStringList{QStringLiteral("plain.txt")} << true
        << QStringLiteral("相?册?") << QStringList{QStringLiteral("1.plain.txt")};
}

// Linux lets a name hold a carriage return or a line feed. The list file keeps one line per
// file all the same, and its header one line: each of them is written as "?", as the rename
// log writes them.
void TestFileListWriter::namesHoldingLineEnds()
{
    QFETCH(QString, folderName);
    QFETCH(QStringList, names);
    QFETCH(bool, withExtension);
    QFETCH(QString, shownFolder);
    QFETCH(QStringList, entries);
    QUILLMARK_NEED_NAMES(names + QStringList{folderName});

    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString folder = dir.filePath(folderName);
    QVERIFY(QDir().mkdir(folder));
    for (const QString &name : std::as_const(names))
        QVERIFY2(writeFile(folder + u'/' + name, "x"), qPrintable(name));

    // Loaded before the list file exists, so "*.*" does not pick up list.txt and the entries are
    // just the row's names.
    SnapshotListHost host;
    host.load(folder, QStringLiteral("*.*"));
    QCOMPARE(host.names, names); // as the file list shows them
    host.fileName = QStringLiteral("list");
    host.extension = withExtension;

    QCOMPARE(WriteFileList(host, m_utf8), ListOutcome::Written);
    // Only the folder's own name is replaced by its shown form; the path above it and the pattern
    // are expected as they are.
    const QString header = joinPath(joinPath(toFolderPath(dir.path()), shownFolder),
                                    QStringLiteral("*.*"))
        + QStringLiteral("文件清单：");
    // A raw line feed left in a name would split its line in two and make linesOf() report a line
    // without CR; a lone carriage return would stay in the line and differ from the "?".
    QCOMPARE(linesOf(readFile(folder + QStringLiteral("/list.txt")), m_utf8),
             QStringList{header} + entries);
    // The files themselves keep their names.
    for (const QString &name : std::as_const(names))
        QVERIFY2(QFileInfo::exists(folder + u'/' + name), qPrintable(name));
}

// The only call without a code page: it checks that the writer then picks the system's. Both sides
// go through the same encoder, so the test holds whatever that code page is; the bytes of
// particular code pages are the business of exactBytes().
void TestFileListWriter::systemCodePage()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    RecordingListHost host;
    host.folder = QDir::toNativeSeparators(dir.path()); // the folder path format
    host.fileName = QStringLiteral("清单");
    host.names = {QStringLiteral("照片.JPG")};

    QCOMPARE(WriteFileList(host), ListOutcome::Written);
    const QString text = QDir::toNativeSeparators(dir.path() + u'/') + QStringLiteral("*.JPG文件清单：\r\n1.照片.JPG\r\n");
    QCOMPARE(readFile(dir.filePath(QStringLiteral("清单.txt"))),
             CodePage::system().encode(text));
}

// The guiless form starts a QCoreApplication, so these tests need no display. The moc file has to
// be included after it because the class with Q_OBJECT is declared in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestFileListWriter)
#include "tst_filelistwriter.moc"
