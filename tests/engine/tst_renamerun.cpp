/*
 * Drives whole rename runs on temporary folders and compares what the user is told, what the log
 * holds, which files remain and what the outcome counts. A test points a recording host at a
 * folder, sets the mode and its text, then runs on the real disk or through a file layer that
 * records and fails on request. The sequence held to is input checks, window busy, log opened and
 * locked, header, one rename and its entry at a time, log closed, list refreshed, window idle. A
 * stop at any stage past the checks must still go through the closing steps.
 */
#include "engine/renamerun.h"

#include "engine/namehelpers.h"

#include "caseinsensitivefiles.h"
#include "enginefixture.h"
#include "fullfilesystem.h"
#include "systemfixtures.h"
#include "engine/errortext.h"
#include "platform/files.h"
#ifdef Q_OS_WIN
#include "platform/win32_windows.h"
#endif

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

#include <cerrno>
#include <sys/stat.h>

// QTest data columns store their values by meta type, so the enum has to be declared to that
// system before it can be a column.
Q_DECLARE_METATYPE(RenameMode)

namespace {

const QString forbidden = QStringLiteral("文件名不能包含下列任何字符 / \\ : * ? < > | \"");

// The pieces are joined with + and not with arg(), so a "%1" passed as the folder survives. The
// tables of fullDiskTakesTheLineBack rely on this: they are built before the temporary folder
// exists and its path is filled in later.
QString logUnavailableMessage(const QString &folder, const QString &reason)
{
    return QStringLiteral("无法在文件夹 ") + folder + QStringLiteral(" 中写入改名日志 QuillmarkLog.txt（")
        + reason + QStringLiteral("），没有改名任何文件。");
}

// The pair is given as old and new name because the file may already bear the new one when its
// entry is lost; the message is then the user's one record of that change.
QString lostEntryText(const QString &folder, const QString &oldName, const QString &newName,
                      const QString &reason)
{
    return QStringLiteral("无法在文件夹 ") + folder + QStringLiteral(" 中写入改名日志 QuillmarkLog.txt（")
        + reason + QStringLiteral("），") + oldName + QStringLiteral(" 改名为 ") + newName
        + QStringLiteral(" 未记入日志，已停止改名。");
}

} // namespace

// QTest calls the private slots and feeds each one from the slot of the same name ending in _data,
// where there is one. The class has no fields: a test makes its own folder and host, so tests can
// be run alone or in another order.
class TestRenameRun : public QObject
{
    Q_OBJECT

private slots:
    void forbiddenMessageText();
    void inputChecks_data();
    void inputChecks();
    void setUpLoopAndFinishInOrder();
    void progress_data();
    void progress();
    void namesHoldingLineEndsLeftAlone_data();
    void namesHoldingLineEndsLeftAlone();
    void hiddenNewNamesRefused_data();
    void hiddenNewNamesRefused();
    void excludedFilesInEveryMode_data();
    void excludedFilesInEveryMode();
    void wholeRunBytesInGbk();
    void twoRunsTwoBlocks();
    void logUnavailable_data();
    void logUnavailable();
    void headerThatCannotBeWritten();
    void unwritableHeaderLeavesNoLogOfItsOwn_data();
    void unwritableHeaderLeavesNoLogOfItsOwn();
    void lostEntryStopsTheRun_data();
    void lostEntryStopsTheRun();
    void fullDiskTakesTheLineBack_data();
    void fullDiskTakesTheLineBack();
    void fullFileSystem();
    void secondRunAtOnceIsRefused();
    void lockAnswers_data();
    void lockAnswers();
    void folderSwappedDuringTheRun();
    void caseInsensitiveFileSystem_data();
    void caseInsensitiveFileSystem();
    void outcomeCounts();
    void failuresSayWhy_data();
    void failuresSayWhy();
    void fileGoneBeforeItsRenameSaysSo();
#ifdef Q_OS_WIN
    void fileHeldOpenThroughoutSaysWhy();
#endif
    void namesTheLogCannotHold_data();
    void namesTheLogCannotHold();
    void refusalMessagesSilenced_data();
    void refusalMessagesSilenced();
    void systemEnvironmentRun();
};

void TestRenameRun::forbiddenMessageText()
{
    // The nine characters, each after one space; the message ends in a space and a quote.
    QVERIFY(forbidden.endsWith(QStringLiteral(" \"")));
    QCOMPARE(forbidden.count(u' '), 9);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    RecordingRenameHost host;
    pointAt(host, folder, {"a.txt"});
    host.mode = RenameMode::Numbering;
    // One character from the list is enough to stop the run, and the whole message must come
    // through to the host word for word.
    host.prefix = "<";
    runOnDisk(host);
    QCOMPARE(host.messages, QStringList{forbidden});
}

// The number at the start of a row's name is the check it meets: 1 empty search, 2 empty fill, 3
// replacement, 4 prefix, 5 forbidden fill, 6 fill longer than one character. Where an input would
// fail two checks, the row fixes which message wins, so reordering the checks shows up here.
void TestRenameRun::inputChecks_data()
{
    QTest::addColumn<RenameMode>("mode");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("message"); // empty: the checks pass
    const auto R = RenameMode::Replace, N = RenameMode::Numbering, F = RenameMode::Fill;
    const QByteArray u = "UTF-8", g = "GBK";
    QTest::newRow("1 empty search") << R << "" << "" << "" << "" << u << "没有输入替换内容！";
    QTest::newRow("1 before 3: empty search, replacement with *")
        << R << "" << "*" << "" << "" << u << "没有输入替换内容！";
    QTest::newRow("3 replacement with |") << R << "a" << "x|y" << "" << "" << u << forbidden;
    // The emoji is refused even under UTF-8, which could encode it. In a QString it takes two
    // UTF-16 units, and the check turns such halves down.
    QTest::newRow("3 replacement with an emoji") << R << "a" << "😀" << "" << "" << u << forbidden;
    QTest::newRow("3 replacement with a line feed") << R << "a" << "x\ny" << "" << "" << u
                                                    << forbidden;
    // The string is built from a QChar because a literal would end at its NUL and arrive empty,
    // and an empty replacement is allowed.
    QTest::newRow("3 replacement of one NUL, as a text box can hold it")
        << R << "a" << QString(QChar(0)) << "" << "" << u << forbidden;
    QTest::newRow("3 replacement with DEL in GBK") << R << "a" << "\x7f" << "" << "" << g
                                                   << forbidden;
    // The search text is only looked for and does not become part of a new name by itself, so
    // control characters and wildcards in it are no reason to stop.
    QTest::newRow("search with control characters never tested")
        << R << "\t\x01" << "b" << "" << "" << u << "";
    QTest::newRow("replacement may be empty") << R << "a" << "" << "" << "" << u << "";
    QTest::newRow("search never tested") << R << "a*?" << "b" << "" << "" << u << "";
    QTest::newRow("search of spaces is not empty") << R << "  " << "" << "" << "" << u << "";
    // The full-width question mark is a different character from the ASCII one and GBK can write
    // it, so neither half of the check objects.
    QTest::newRow("full-width ？ in GBK") << R << "a" << "？" << "" << "" << g << "";
    // The prefix "?" would fail check 4 and the fill "abc" check 6, but those boxes belong to
    // other modes. What the user left there must not block this run.
    QTest::newRow("only replace mode's boxes: fill of several characters")
        << R << "a" << "b" << "?" << "abc" << u << "";
    QTest::newRow("4 prefix with :") << N << "" << "" << "a:b" << "" << u << forbidden;
    QTest::newRow("4 prefix with backslash") << N << "" << "" << "\\" << "" << u << forbidden;
    QTest::newRow("4 prefix with a tab in GBK") << N << "" << "" << "p\tq" << "" << g
                                                << forbidden;
    QTest::newRow("4 prefix with a carriage return") << N << "" << "" << "p\r" << "" << u
                                                     << forbidden;
    QTest::newRow("prefix may be empty") << N << "" << "" << "" << "" << u << "";
    QTest::newRow("only numbering's box: empty search, long fill")
        << N << "" << "*" << "p" << "abc" << u << "";
    // The check also asks whether the log's code page can write the text. GBK has no Hangul, so
    // the prefix is refused here and accepted under UTF-8 in the next row.
    QTest::newRow("4 prefix GBK cannot hold") << N << "" << "" << "사진" << "" << g << forbidden;
    QTest::newRow("prefix UTF-8 holds") << N << "" << "" << "사진" << "" << u << "";
    QTest::newRow("2 empty fill") << F << "" << "" << "" << "" << u << "没有输入补齐所用字符！";
    // Two question marks fail both for their character and for their length. The forbidden message
    // has to come first, as shortening the text to one would not help.
    QTest::newRow("5 before 6: two question marks") << F << "" << "" << "" << "??" << u
                                                    << forbidden;
    QTest::newRow("5 before 6: emoji is two halves") << F << "" << "" << "" << "😀" << u
                                                     << forbidden;
    QTest::newRow("5 fill of one control character") << F << "" << "" << "" << "\x1f" << u
                                                     << forbidden;
    QTest::newRow("5 before 6: NUL and a letter")
        << F << "" << "" << "" << QString(QChar(0)) + QLatin1Char('0') << u << forbidden;
    QTest::newRow("6 two characters") << F << "" << "" << "" << "ab" << u
                                      << "只能用单一字符补齐文件名！";
    QTest::newRow("6 two Chinese characters") << F << "" << "" << "" << "零零" << u
                                              << "只能用单一字符补齐文件名！";
    // A space is one character and not an empty box, so it passes, just as a search of spaces
    // does.
    QTest::newRow("fill of one space") << F << "" << "" << "" << " " << u << "";
    QTest::newRow("fill of one Chinese character") << F << "" << "" << "" << "零" << g << "";
    QTest::newRow("only fill's box: empty search, prefix with *")
        << F << "" << "*" << "*" << "0" << u << "";
}

void TestRenameRun::inputChecks()
{
    QFETCH(RenameMode, mode);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, prefix);
    QFETCH(QString, fill);
    QFETCH(QByteArray, codePage);
    QFETCH(QString, message);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // None of the search texts that pass the checks occurs in zz.txt, so those replace rows finish
    // without a rename or a refusal message to confuse the result.
    QVERIFY(folder.create({"zz.txt"}));
    const CodePage page(codePage);
    RecordingFiles files;
    RecordingRenameHost host;
    pointAt(host, folder, {"zz.txt"});
    host.mode = mode;
    host.search = search;
    host.replacement = replacement;
    host.prefix = prefix;
    host.fill = fill;

    const RenameOutcome outcome = runWith(host, files, page);

    if (message.isEmpty()) {
        QCOMPARE(outcome.end, RenameOutcome::End::Finished);
        QVERIFY(host.messages.isEmpty());
        // Once the checks pass the log is opened, even in the rows where no file turns out to need
        // a new name.
        QCOMPARE(files.calls.first(), QStringLiteral("open"));
    } else {
        QCOMPARE(outcome.end, RenameOutcome::End::StoppedAtCheck);
        // Only the message: the window stays enabled, no log is opened, nothing is touched.
        QCOMPARE(host.calls, QStringList{"message:" + message});
        QVERIFY(files.calls.isEmpty());
        QCOMPARE(folder.entries(), QStringList{"zz.txt"});
    }
}

void TestRenameRun::setUpLoopAndFinishInOrder()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt", "c.txt"}));
    RecordingFiles files;
    RecordingRenameHost host;
    // The mirror copies the file layer's calls into the host's list with "files:" in front. One
    // list then shows the order between window steps and disk steps, which two separate records
    // could not.
    files.mirror = &host.calls;
    // b.txt exists but isn't listed, so it must not be touched. The log sits in the middle of the
    // list to show that it uses up a progress step and no number.
    pointAt(host, folder, {"a.txt", "QuillmarkLog.txt", "c.txt"});
    host.mode = RenameMode::Numbering;
    host.prefix = "n";

    runWith(host, files);

    // The first progress:0 comes from the set-up and the second from list position 0. With three
    // names the steps are 0, 50 and 100; the log at 50 brings no file call, and c.txt still gets
    // n1. An entry is appended straight after its rename, and the log closes before the list is
    // refreshed.
    QCOMPARE(host.calls,
             (QStringList{"busy", "progress:0", "yield", "files:open", "files:lock", "files:append",
                          "progress:0", "files:rename:a.txt>n0.txt", "files:append",
                          "progress:50", "progress:100", "files:rename:c.txt>n1.txt",
                          "files:append", "files:close", "refresh", "progress:0", "idle"}));
    QVERIFY(!host.busy);
}

// A new name the system would hide is refused with the illegal entry and no message: the file
// keeps its name and the other files of the run go on.
// A new name the system would hide (on POSIX one starting with "."; Windows hides by attribute,
// never by name) is refused and logged so; every other new name is renamed to.
void TestRenameRun::hiddenNewNamesRefused_data()
{
    QTest::addColumn<RenameMode>("mode");
    QTest::addColumn<QString>("text"); // the replacement, the prefix or the fill character
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("renames"); // "<from>><to>", every rename the mode asks for
    // The search text is a_. Taken out of a_b.txt it leaves a dot in front, which POSIX hides;
    // from xa_.txt comes x..txt, where the dot is inside and does no harm.
    QTest::newRow("replacement that is a dot")
        << RenameMode::Replace << "." << QStringList{"a_b.txt", "xa_.txt"}
        << QStringList{"a_b.txt>.b.txt", "xa_.txt>x..txt"};
    QTest::newRow("replacement leaving a leading dot")
        << RenameMode::Replace << "" << QStringList{"a_.b.txt", "a_c.txt"}
        << QStringList{"a_.b.txt>.b.txt", "a_c.txt>c.txt"};
    // The second file gets number 1 even where the first was refused: a refused file has used up
    // its number.
    QTest::newRow("prefix that is a dot")
        << RenameMode::Numbering << "." << QStringList{"a.txt", "b.txt"}
        << QStringList{"a.txt>.0.txt", "b.txt>.1.txt"};
    // The longest names have 6 characters, so a.txt with 5 gets one dot and becomes .a.txt. The
    // two others already have full length and are not in the list of expected renames.
    QTest::newRow("fill that is a dot, the longest name untouched")
        << RenameMode::Fill << "." << QStringList{"a.txt", "文件.txt", "bb.txt"}
        << QStringList{"a.txt>.a.txt"};
    QTest::newRow("a dot inside a name is no refusal")
        << RenameMode::Numbering << "p." << QStringList{"a.txt"} << QStringList{"a.txt>p.0.txt"};
}

void TestRenameRun::hiddenNewNamesRefused()
{
    QFETCH(RenameMode, mode);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, renames);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create(names));
    RecordingFiles files;
    RecordingRenameHost host;
    pointAt(host, folder, names);
    host.mode = mode;
    host.search = "a_";
    // The same text goes into all three boxes, as the mode reads its own box alone. One column can
    // then serve replacement, prefix and fill.
    host.replacement = host.prefix = host.fill = text;

    const RenameOutcome outcome = runWith(host, files);

    QStringList entries{header()}, after = names, refused;
    for (const QString &rename : renames) {
        // The sign > separates the two names and can't be part of either, being one of the
        // forbidden characters.
        const QString from = rename.section(u'>', 0, 0), to = rename.section(u'>', 1);
        // What is expected is worked out on the running system by isHiddenName. Where a leading
        // dot doesn't hide a file the same rows expect plain renames, so the table needs no
        // variant per platform.
        if (isHiddenName(to)) {
            entries.append(from + "改名为" + to + "，因非法未执行！");
            refused.append(rename);
        } else {
            entries.append(from + "改名为" + to + "！");
            after.replace(after.indexOf(from), to);
        }
    }
    // The new names were put in at the old ones' places, which breaks the alphabetical order in
    // which the folder's files are compared.
    after.sort();
    // A hidden new name is refused quietly. That differs from empty, duplicate and line end
    // refusals, which show a message each, so just the log tells of it.
    QVERIFY(host.messages.isEmpty());
    QCOMPARE(folder.log(), utf8Lines(entries));
    QCOMPARE(folder.files(), after);
    // Nothing was asked of the disk for a refused name.
    for (const QString &rename : refused)
        QVERIFY2(!files.calls.contains("rename:" + rename), qPrintable(rename));
    QCOMPARE(outcome.refused, refused.size());
    QCOMPARE(outcome.renamed, renames.size() - refused.size());
}

// A name holding a carriage return or a line feed (Linux allows both) would split its entry
// line: the file is refused with its message and the illegal entry, the line ends written as
// "?", so that every entry stays on a line of its own and the other files go on.
void TestRenameRun::namesHoldingLineEndsLeftAlone_data()
{
    QTest::addColumn<RenameMode>("mode");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("text"); // the replacement, the prefix or the fill character
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("after");
    const QString lf = QStringLiteral("a\nb.txt");
    const QString cr = QStringLiteral("b\rc.txt");
    const QString lfMessage = QStringLiteral("a?b.txt的文件名含回车或换行符,故保留原名!");
    const QString crMessage = QStringLiteral("b?c.txt的文件名含回车或换行符,故保留原名!");
    // The letter b is replaced in all three names, but the first two keep theirs: the log shows
    // a?x.txt and x?c.txt as what was asked for, with the line end as a question mark. Only b.txt
    // really becomes x.txt.
    QTest::newRow("replace")
        << RenameMode::Replace << "b" << "x" << QStringList{lf, cr, "b.txt"}
        << QStringList{lfMessage, crMessage}
        << QStringList{"a?b.txt改名为a?x.txt，因非法未执行！", "b?c.txt改名为x?c.txt，因非法未执行！",
                       "b.txt改名为x.txt！"}
        << QStringList{lf, cr, "x.txt"};
    // A search text is not checked: it could take the line feed out, and the rename would still
    // leave an entry the undo could not read.
    QTest::newRow("replace taking the line end out")
        << RenameMode::Replace << "\n" << "" << QStringList{lf, "b.txt"} << QStringList{lfMessage}
        << QStringList{"a?b.txt改名为ab.txt，因非法未执行！"} << QStringList{lf, "b.txt"};
    // The refused files take numbers 0 and 1, so b.txt becomes n2.txt and not n0.txt.
    QTest::newRow("numbering")
        << RenameMode::Numbering << "" << "n" << QStringList{lf, cr, "b.txt"}
        << QStringList{lfMessage, crMessage}
        << QStringList{"a?b.txt改名为n0.txt，因非法未执行！", "b?c.txt改名为n1.txt，因非法未执行！",
                       "b.txt改名为n2.txt！"}
        << QStringList{lf, cr, "n2.txt"};
    // The line feed counts as a character: "a\nb.txt" has 7 and is the longest, so it needs no new
    // name and gets neither message nor entry. The other two have 5 and would get two fill
    // characters, but the one with a line feed is refused.
    QTest::newRow("fill")
        << RenameMode::Fill << "" << "_" << QStringList{lf, "\n.txt", "b.txt"}
        << QStringList{"?.txt的文件名含回车或换行符,故保留原名!"}
        << QStringList{"?.txt改名为__?.txt，因非法未执行！", "b.txt改名为__b.txt！"}
        << QStringList{"\n.txt", "__b.txt", lf};
}

void TestRenameRun::namesHoldingLineEndsLeftAlone()
{
    QFETCH(RenameMode, mode);
    QFETCH(QString, search);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, after);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QUILLMARK_NEED_NAMES(names);
    QVERIFY(folder.create(names));
    RecordingRenameHost host;
    pointAt(host, folder, names);
    host.mode = mode;
    host.search = search;
    host.replacement = host.prefix = host.fill = text;

    const RenameOutcome outcome = runOnDisk(host);

    QCOMPARE(host.messages, messages);
    QCOMPARE(folder.log(), utf8Lines(QStringList{header()} + entries));
    QCOMPARE(folder.files(), after);
    for (const QString &name : names) {
        // The origin tells which created file now bears a name. A matching name alone would not
        // show that it is still the same file.
        if (holdsLineEnd(name))
            QCOMPARE(folder.origin(name), name);
    }
    // A refusal here gives one message and one entry, a rename just an entry. The difference
    // between the two lists is therefore the number of renames.
    QCOMPARE(outcome.refused, messages.size());
    QCOMPARE(outcome.renamed, entries.size() - messages.size());
}

void TestRenameRun::progress_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<float>>("values");
    // A step is the list position divided by the count less one, times 100. Five names give 0, 25,
    // 50, 75 and 100, the log's position included, with one 0 before the loop and one after it.
    QTest::newRow("5 names, the log among them")
        << QStringList{"a.txt", "b.txt", "QuillmarkLog.txt", "c.txt", "d.txt"}
        << QVector<float>{0, 0, 25, 50, 75, 100, 0};
    // With a single name the divisor would be zero. The run gives no update from the loop, which
    // leaves the 0 of the set-up and the 0 at the end.
    QTest::newRow("1 name: no update") << QStringList{"a.txt"} << QVector<float>{0, 0};
    // The thirds are worked out in double and then narrowed to float, because the last bits of the
    // result depend on where the rounding happens.
    QTest::newRow("4 names: thirds in single precision")
        << QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}
        << QVector<float>{0, 0, float(1.0 / 3.0 * 100.0), float(2.0 / 3.0 * 100.0), 100, 0};
}

void TestRenameRun::progress()
{
    QFETCH(QStringList, names);
    QFETCH(QVector<float>, values);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    RecordingRenameHost host;
    pointAt(host, folder, names);
    // No file is created for this test. The names other than the log have 5 characters each and
    // the log isn't measured, so fill mode finds nothing to rename and doesn't need them on disk.
    host.mode = RenameMode::Fill;
    host.fill = "0";
    runOnDisk(host);
    QCOMPARE(host.progress, values);
}

void TestRenameRun::excludedFilesInEveryMode_data()
{
    QTest::addColumn<RenameMode>("mode");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("entries");
    // Replace mode would turn Quillmark.jpg into Quillmxxark.jpg, and the log likewise.
    QTest::newRow("replace") << RenameMode::Replace
                             << QStringList{"Quillmark.jpg", "b.jpg", "xxa.jpg"}
                             << QStringList{"a.jpg改名为xxa.jpg！"};
    // Both recorded excluded files count in the list but take no number: width 1.
    QTest::newRow("numbering") << RenameMode::Numbering
                               << QStringList{"Quillmark.jpg", "x0.jpg", "x1.jpg"}
                               << QStringList{"a.jpg改名为x0.jpg！", "b.jpg改名为x1.jpg！"};
    // Measured, Quillmark.jpg would make every other name longer.
    QTest::newRow("fill") << RenameMode::Fill << QStringList{"Quillmark.jpg", "a.jpg", "b.jpg"}
                          << QStringList{};
}

// The folder holds Quillmark.jpg, which is not the running program, and the log is listed:
// neither is renamed, logged or measured.
void TestRenameRun::excludedFilesInEveryMode()
{
    QFETCH(RenameMode, mode);
    QFETCH(QStringList, after);
    QFETCH(QStringList, entries);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"Quillmark.jpg", "a.jpg", "b.jpg"}));
    {
        // The log exists before the run and is also in the list, as it would be after an earlier
        // run in the same folder. Its old text must stay in front of the new block.
        QFile log(folder.filePath("QuillmarkLog.txt"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("earlier\r\n");
    }
    RecordingRenameHost host;
    pointAt(host, folder, {"a.jpg", "b.jpg", "Quillmark.jpg", "QuillmarkLog.txt"});
    host.mode = mode;
    host.search = "a";
    // The replacement holds the search text itself. a.jpg must become xxa.jpg in a single pass and
    // not be searched again, which would go on growing the name.
    host.replacement = "xxa";
    host.prefix = "x";
    host.fill = "x";

    runOnDisk(host);

    // files() leaves the log out, while entries() in other tests lists it. The log is checked by
    // its content below.
    QCOMPARE(folder.files(), after);
    QCOMPARE(folder.origin("Quillmark.jpg"), QStringLiteral("Quillmark.jpg"));
    QCOMPARE(folder.log(), "earlier\r\n" + utf8Lines(QStringList{header()} + entries));
}

void TestRenameRun::wholeRunBytesInGbk()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // 图1.jpg is in the folder but not in the list. The first file becomes 图0.jpg and the second
    // would become 图1.jpg, so the clash is found on disk and not within the list.
    QVERIFY(folder.create({"照片.jpg", "文件.jpg", "图1.jpg"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"照片.jpg", "文件.jpg"});
    host.mode = RenameMode::Numbering;
    host.prefix = "图";

    runOnDisk(host, gbkPage());

    // The bytes are spelled out so that an error in the GBK encoder can't appear on both sides of
    // the comparison. Names, fixed words and punctuation all have to be in the same page.
    QCOMPARE(folder.log(),
             QByteArray("2024/5/6 7:08:09 Quillmark Log:\r\n"
                        "\xd5\xd5\xc6\xac.jpg\xb8\xc4\xc3\xfb\xce\xaa\xcd\xbc" "0.jpg\xa3\xa1\r\n"
                        "\xce\xc4\xbc\xfe.jpg\xb8\xc4\xc3\xfb\xce\xaa\xcd\xbc" "1.jpg\xa3\xac"
                        "\xd2\xf2\xd6\xd8\xc3\xfb\xce\xb4\xd6\xb4\xd0\xd0\xa3\xa1\r\n"));
    // The run's message is the program's text, whatever the log's code page.
    QCOMPARE(host.messages, QStringList{"文件.jpg改名后与图1.jpg同名,故保留原名!"});
}

void TestRenameRun::twoRunsTwoBlocks()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt", "y.txt"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"x.txt", "y.txt"});
    host.mode = RenameMode::Numbering;
    host.prefix = "a";
    runOnDisk(host);
    // The log is kept as it stood after the first run, so that the last comparison shows the
    // second run added to it and changed nothing before its own header.
    const QByteArray firstBlock = folder.log();

    // The same host is used again with the new names; the list given to a run is not brought up to
    // date by its renames.
    host.names = {"a0.txt", "a1.txt"};
    host.prefix = "b";
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    // The environment bundles the file layer, the code page and a function giving date and time. A
    // second, different time makes the two headers distinct, so a block that was overwritten could
    // not pass for the earlier one.
    RenameFiles(host, RunEnvironment{*files, utf8Page(), [] { return QStringLiteral("D2 T2"); }});

    QCOMPARE(firstBlock, utf8Lines({header(), "x.txt改名为a0.txt！", "y.txt改名为a1.txt！"}));
    QCOMPARE(folder.log(), firstBlock + utf8Lines({"D2 T2 Quillmark Log:", "a0.txt改名为b0.txt！",
                                                   "a1.txt改名为b1.txt！"}));
    QCOMPARE(folder.files(), (QStringList{"b0.txt", "b1.txt"}));
}

void TestRenameRun::logUnavailable_data()
{
    QTest::addColumn<QString>("kind"); // what stands where the log would be
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "folder" << "是文件夹";
    QTest::newRow("a FIFO") << "fifo" << "不是普通文件";
    // Links are turned down instead of followed, whether or not they lead anywhere. Following one
    // would put the log's lines into some other file, perhaps outside the folder.
    QTest::newRow("a link to a file") << "link" << "是符号链接";
    QTest::newRow("a dangling link") << "dangling" << "是符号链接";
    // Here and in the next row it is the folder that fails, not the log, and the reason names the
    // folder's trouble. The message still speaks of the log because opening it is the step that
    // found out.
    QTest::newRow("the folder is gone") << "gone" << "文件夹不存在";
    QTest::newRow("a file where the folder should be") << "file for folder"
                                                       << "路径中有一项不是文件夹";
}

void TestRenameRun::logUnavailable()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt", "target.txt"}));
    QString runFolder = folder.path();
    if (kind == "folder")
        QVERIFY(QDir(folder.path()).mkdir("QuillmarkLog.txt"));
    else if (kind == "fifo")
        QUILLMARK_MAKE_FIFO(folder.filePath("QuillmarkLog.txt"));
    else if (kind == "link")
        QUILLMARK_MAKE_SYMLINK(folder.filePath("target.txt"), folder.filePath("QuillmarkLog.txt"));
    else if (kind == "dangling")
        QUILLMARK_MAKE_SYMLINK(folder.filePath("absent.txt"), folder.filePath("QuillmarkLog.txt"));
    else if (kind == "gone")
        runFolder = folder.filePath("gone");
    else
        runFolder = folder.filePath("a.txt");
    // Taken after the obstacle is in place, so it includes the folder, FIFO or link. The run must
    // neither remove it nor add anything, such as the absent.txt that the dangling link points to.
    const QStringList before = folder.entries();
    RecordingRenameHost host;
    host.folder = runFolder;
    host.names = {"a.txt", "b.txt"};
    host.mode = RenameMode::Numbering;
    host.prefix = "n";

    const RenameOutcome outcome = runOnDisk(host);

    QCOMPARE(outcome.end, RenameOutcome::End::LogUnavailable);
    QCOMPARE(outcome.renamed + outcome.refused + outcome.failed, qsizetype(0));
    const QString message = logUnavailableMessage(runFolder, reason);
    // The window is already busy when the log is tried, so the message comes between the set-up
    // and the closing steps. Without refresh, progress:0 and idle after it the user would be left
    // with a disabled window.
    QCOMPARE(host.calls, (QStringList{"busy", "progress:0", "yield", "message:" + message,
                                      "refresh", "progress:0", "idle"}));
    QVERIFY(!host.busy);
    QCOMPARE(folder.entries(), before);
    QCOMPARE(folder.origin("target.txt"), QStringLiteral("target.txt"));
    QCOMPARE(folder.origin("a.txt"), QStringLiteral("a.txt"));
}

void TestRenameRun::headerThatCannotBeWritten()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt"}));
    RecordingFiles files;
    // Append 0 is the header, which is written before any file is touched. A run that can't write
    // it ends with the folder unchanged.
    files.failAppendsFrom = 0; // a full disk
    RecordingRenameHost host;
    files.mirror = &host.calls;
    pointAt(host, folder, {"a.txt"});
    host.mode = RenameMode::Numbering;

    const RenameOutcome outcome = runWith(host, files);

    QCOMPARE(outcome.end, RenameOutcome::End::LogUnavailable);
    // The log is closed before the message appears. A user who leaves the message standing
    // therefore doesn't keep the folder's log open meanwhile.
    QCOMPARE(host.calls,
             (QStringList{"busy", "progress:0", "yield", "files:open", "files:lock", "files:append",
                          "files:close", "message:" + logUnavailableMessage(folder.path(), "磁盘空间不足"),
                          "refresh", "progress:0", "idle"}));
    QCOMPARE(folder.files(), QStringList{"a.txt"});
}

void TestRenameRun::unwritableHeaderLeavesNoLogOfItsOwn_data()
{
    QTest::addColumn<bool>("logBefore");
    QTest::newRow("no log before: the one it made is removed") << false;
    QTest::newRow("an empty log before: kept") << true;
}

// A full disk (here a file size limit) refuses the header of a run in a folder without a log:
// the log the run made for it, which took nothing, goes again; a log that was there stays.
void TestRenameRun::unwritableHeaderLeavesNoLogOfItsOwn()
{
    QUILLMARK_NEED_FILE_SIZE_CAP();
    QFETCH(bool, logBefore);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt"}));
    if (logBefore) {
        QFile log(folder.filePath("QuillmarkLog.txt"));
        QVERIFY(log.open(QIODevice::WriteOnly));
    }
    RecordingRenameHost host;
    pointAt(host, folder, {"a.txt"});
    host.mode = RenameMode::Numbering;
    host.prefix = "n";
    // Declared outside the block so that it outlives the cap. The size limit has to be gone before
    // the checks below, which work with files and output of their own.
    RenameOutcome outcome;
    {
        const FileSizeCap cap(10); // less than the header
        QVERIFY(cap.isSet());
        outcome = runOnDisk(host);
    }
    QCOMPARE(outcome.end, RenameOutcome::End::LogUnavailable);
    // The reason is that the file is too large and not that the disk is full, because the limit
    // refuses the write by size.
    QCOMPARE(host.messages, QStringList{logUnavailableMessage(folder.path(), "文件太大")});
    const QStringList left = logBefore ? QStringList{"QuillmarkLog.txt", "a.txt"}
                                       : QStringList{"a.txt"};
    // Both rows end with no header written, and the difference is who made the log. The run
    // removes the empty file it created, while an empty file that stood there earlier is not its
    // own to delete.
    QCOMPARE(folder.entries(), left);
}

void TestRenameRun::lostEntryStopsTheRun_data()
{
    QTest::addColumn<RenameMode>("mode");
    QTest::addColumn<QString>("parameter"); // the search text, prefix or fill character
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("lostAppend"); // 0 is the header
    QTest::addColumn<QStringList>("lostPair");
    QTest::addColumn<QStringList>("filesAfter");
    QTest::addColumn<QStringList>("entriesKept");
    // Append 0 is the header, 1 the entry for a.txt and 2 the one for b.txt. The rename comes
    // before its entry, so n1.txt is on disk without a line in the log, and c.txt is not reached.
    QTest::newRow("renamed entry: the file stays renamed, the next is not touched")
        << RenameMode::Numbering << "n" << QStringList{"a.txt", "b.txt", "c.txt"} << 2
        << QStringList{"b.txt", "n1.txt"} << QStringList{"c.txt", "n0.txt", "n1.txt"}
        << QStringList{"a.txt改名为n0.txt！"};
    // The longest name has 7 characters, so 01.txt becomes 001.txt. 1.txt would get two zeros and
    // the same name, which is now taken, and it is this refusal's entry that is lost; 2.txt stays
    // as it is.
    QTest::newRow("duplicate entry")
        << RenameMode::Fill << "0" << QStringList{"01.txt", "1.txt", "2.txt", "126.txt"} << 2
        << QStringList{"1.txt", "001.txt"} << QStringList{"001.txt", "1.txt", "126.txt", "2.txt"}
        << QStringList{"01.txt改名为001.txt！"};
    // The replacement is left empty, so a.txt would become .txt and is refused. Losing a refusal's
    // entry stops the run just like losing a rename's: ba.txt keeps its name although it could
    // have been renamed.
    QTest::newRow("illegal entry")
        << RenameMode::Replace << "a" << QStringList{"a.txt", "ba.txt"} << 1
        << QStringList{"a.txt", ".txt"} << QStringList{"a.txt", "ba.txt"} << QStringList{};
    QTest::newRow("the first entry")
        << RenameMode::Numbering << "n" << QStringList{"a.txt", "b.txt"} << 1
        << QStringList{"a.txt", "n0.txt"} << QStringList{"b.txt", "n0.txt"} << QStringList{};
}

// Through the run's file seam: an entry that cannot be written stops the run at once.
void TestRenameRun::lostEntryStopsTheRun()
{
    QFETCH(RenameMode, mode);
    QFETCH(QString, parameter);
    QFETCH(QStringList, names);
    QFETCH(int, lostAppend);
    QFETCH(QStringList, lostPair);
    QFETCH(QStringList, filesAfter);
    QFETCH(QStringList, entriesKept);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create(names));
    RecordingFiles files;
    files.failAppendsFrom = lostAppend;
    RecordingRenameHost host;
    files.mirror = &host.calls;
    pointAt(host, folder, names);
    host.mode = mode;
    // One text fills the search, prefix and fill boxes; the replacement keeps its empty default,
    // which the row with the illegal entry needs.
    host.search = host.prefix = host.fill = parameter;

    const RenameOutcome outcome = runWith(host, files);

    QCOMPARE(outcome.end, RenameOutcome::End::EntryLost);
    const QString message = lostEntryText(folder.path(), lostPair[0], lostPair[1], "磁盘空间不足");
    // The message is compared as the last one, since the rows with a refused file show that
    // refusal first.
    QCOMPARE(host.messages.last(), message);
    // Nothing is renamed after the lost entry; the run finishes and the window is usable.
    const qsizetype lost = host.calls.lastIndexOf("files:append");
    // Everything after the last attempt to append is compared, so a further rename, entry or
    // progress step would fail the test. The message comes while the log is still open, and the
    // closing steps follow it.
    QCOMPARE(host.calls.mid(lost + 1), (QStringList{"message:" + message, "files:close",
                                                    "refresh", "progress:0", "idle"}));
    // The failed attempt counts too: with lostAppend at 2 there are three, the header and two
    // entries. One more would mean a retry or a line after the lost one.
    QCOMPARE(files.appends.size(), lostAppend + 1);
    QCOMPARE(folder.files(), filesAfter);
    QCOMPARE(folder.log(), utf8Lines(QStringList{header()} + entriesKept));
}

void TestRenameRun::fullDiskTakesTheLineBack_data()
{
    QTest::addColumn<qint64>("room"); // bytes the log may still grow by
    QTest::addColumn<QStringList>("filesAfter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("logAfter");
    const QByteArray earlier = "earlier run\r\n";
    // The header with its CR LF takes 33 bytes, so only 5 of them fit. They are cut off again and
    // the log ends as it was, with neither file renamed.
    QTest::newRow("the header goes out in part")
        << qint64(5) << QStringList{"a.txt", "b.txt"}
        << logUnavailableMessage("%1", "文件太大") << earlier;
    // There is room for the header and 5 of the 25 bytes of the first entry. By then a.txt has
    // become n0.txt, so the message has to name the pair that the log could not take.
    QTest::newRow("the first entry goes out in part")
        << qint64(utf8Lines({header()}).size() + 5) << QStringList{"b.txt", "n0.txt"}
        << lostEntryText("%1", "a.txt", "n0.txt", "文件太大") << earlier + utf8Lines({header()});
}

// On the real disk, with a cap on the log's size: what went out of a line is taken back.
void TestRenameRun::fullDiskTakesTheLineBack()
{
    QFETCH(qint64, room);
    QFETCH(QStringList, filesAfter);
    QFETCH(QString, message);
    QFETCH(QByteArray, logAfter);
    QUILLMARK_NEED_FILE_SIZE_CAP();
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt"}));
    {
        QFile log(folder.filePath("QuillmarkLog.txt"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("earlier run\r\n");
    }
    RecordingRenameHost host;
    pointAt(host, folder, {"a.txt", "b.txt"});
    host.mode = RenameMode::Numbering;
    host.prefix = "n";
    {
        // The limit is the log's present size plus the room of the row. The block ends it before
        // the run below, which needs to write again.
        const FileSizeCap cap(QFileInfo(folder.filePath("QuillmarkLog.txt")).size() + room);
        QVERIFY(cap.isSet());
        runOnDisk(host);
    }
    // The rows hold "%1" for the folder, whose path is not known until the test has made it.
    QCOMPARE(host.messages, QStringList{message.arg(folder.path())});
    QCOMPARE(folder.files(), filesAfter);
    QCOMPARE(folder.log(), logAfter);
    QVERIFY(!host.busy);

    // With room again, the next run's header starts a line of its own.
    RecordingRenameHost next;
    // b.txt is the file left untouched in both rows, so one follow-up run fits either. Had part of
    // a line remained, its header would be stuck to that or need an extra line end, and the
    // comparison would fail.
    pointAt(next, folder, {"b.txt"});
    next.mode = RenameMode::Numbering;
    next.prefix = "m";
    runOnDisk(next);
    QCOMPARE(folder.log(), logAfter + utf8Lines({header(), "b.txt改名为m0.txt！"}));
}

// A real file system that fills up: the partial entry is taken back and the run stops.
void TestRenameRun::fullFileSystem()
{
    const qint64 page = 4096;
    // Sixteen pages are few enough to fill quickly, and the arithmetic below works with whole
    // pages: a file that outgrows its last page needs a free one.
    SmallFileSystem disk(16 * page);
    if (!disk.isMounted())
        QSKIP(qPrintable("a small file system cannot be mounted here: " + disk.errorString()));
    const QString path = disk.path();
    for (const QString &name : {QStringLiteral("a.txt"), QStringLiteral("b.txt")}) {
        QFile file(path + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The log's last page has room for the header and a few bytes more, and no page is free.
    const QByteArray before = QByteArray(page - utf8Lines({header()}).size() - 6, 'x') + "\r\n";
    {
        QFile log(path + "/QuillmarkLog.txt");
        QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // The text is 4096 - 33 - 6 + 2 = 4059 bytes long. The header brings the log to 4092,
        // which leaves 4 bytes in the page, and the first entry needs 25. It starts to go out and
        // then finds no page.
        QCOMPARE(log.write(before), before.size());
    }
    {
        QFile filler(path + "/filler");
        // Unbuffered, so that a write reaches the file system at once and a short result shows
        // that it is full. The log was written first and already holds its page, which the filler
        // can't take.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray chunk(int(page), 'f');
        while (filler.write(chunk) == chunk.size()) {
        }
    }
    RecordingRenameHost host;
    host.folder = path;
    host.names = {"a.txt", "b.txt"};
    host.mode = RenameMode::Numbering;
    host.prefix = "n";

    const RenameOutcome outcome = runOnDisk(host);

    QCOMPARE(host.messages,
             QStringList{lostEntryText(path, "a.txt", "n0.txt", "磁盘空间不足")});
    QCOMPARE(outcome.end, RenameOutcome::End::EntryLost);
    QFile log(path + "/QuillmarkLog.txt");
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Nothing of the broken entry may remain after the header, even though 4 bytes of it had room.
    QCOMPARE(log.readAll(), before + utf8Lines({header()}));
    // The rename itself needed no new page and has been done. It isn't undone when its entry is
    // lost, while b.txt after it is left alone.
    QVERIFY(QFileInfo::exists(path + "/n0.txt"));
    QVERIFY(QFileInfo::exists(path + "/b.txt"));
}

namespace {

// A host that, at its first message, starts a second run on the same folder through the window
// of another host, as a second window or command would, and keeps what that run did.
class HostStartingASecondRun : public RecordingRenameHost
{
public:
    RecordingRenameHost second;
    RenameOutcome secondOutcome;
    void showMessage(const QString &text) override
    {
        RecordingRenameHost::showMessage(text);
        // An empty call list means that the second run hasn't started yet. It notes its first step
        // at once, so later messages of the first run don't start it again; its own messages go to
        // a plain host and can't nest further.
        if (second.calls.isEmpty())
            secondOutcome = runOnDisk(second);
    }
};

} // namespace

// Two runs at once on one folder: the second refuses before it renames anything; the first
// goes on to its end.
void TestRenameRun::secondRunAtOnceIsRefused()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // n0.txt is there to cause a duplicate at the first file. That message is the moment at which
    // the second run starts, with the first still holding the log.
    QVERIFY(folder.create({"a.txt", "b.txt", "n0.txt", "c.dat"}));
    HostStartingASecondRun host;
    pointAt(host, folder, {"a.txt", "b.txt"}); // a.txt meets n0.txt: the message comes first
    host.mode = RenameMode::Numbering;
    host.prefix = "n";
    pointAt(host.second, folder, {"c.dat"});
    host.second.mode = RenameMode::Numbering;
    host.second.prefix = "x";

    const RenameOutcome outcome = runOnDisk(host);

    // The second run gets as far as trying the log and then ends like any other stop. No step from
    // the loop appears, and the message says the folder is busy instead of calling the log
    // unavailable.
    QCOMPARE(host.second.calls, (QStringList{"busy", "progress:0", "yield",
                                             "message:另一个改名正在此文件夹中进行，请稍后再试。",
                                             "refresh", "progress:0", "idle"}));
    QCOMPARE(host.secondOutcome.end, RenameOutcome::End::FolderBusy);
    QCOMPARE(outcome.end, RenameOutcome::End::Finished);
    QCOMPARE(folder.files(), (QStringList{"a.txt", "c.dat", "n0.txt", "n1.txt"}));
    // One header and two entries, all from the first run: the second wrote nothing before it found
    // the lock. The first run's b.txt is renamed after the interruption, so it was not disturbed.
    QCOMPARE(folder.log(), utf8Lines({header(), "a.txt改名为n0.txt，因重名未执行！",
                                      "b.txt改名为n1.txt！"}));
    // Once the first run has ended, the folder takes the next one.
    runOnDisk(host.second);
    QCOMPARE(folder.origin("x0.dat"), QStringLiteral("c.dat"));
}

// Makes the lock's answer usable as a column of the table below.
Q_DECLARE_METATYPE(LockResult)

void TestRenameRun::lockAnswers_data()
{
    QTest::addColumn<LockResult>("answer");
    QTest::addColumn<bool>("renames");
    QTest::newRow("locked") << LockResult::Locked << true;
    // A file system that knows no locks must not make renaming impossible, so the run goes on
    // without one. Just a lock held by someone else stops it.
    QTest::newRow("a file system without locks") << LockResult::Unsupported << true;
    QTest::newRow("held by another run") << LockResult::HeldElsewhere << false;
}

void TestRenameRun::lockAnswers()
{
    QFETCH(LockResult, answer);
    QFETCH(bool, renames);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt"}));
    RecordingFiles files;
    files.lockAnswer = answer;
    RecordingRenameHost host;
    pointAt(host, folder, {"a.txt"});
    host.mode = RenameMode::Numbering;
    host.prefix = "n";

    const RenameOutcome outcome = runWith(host, files);

    // The lock is asked for right after the open, whatever the answer will be; no append comes
    // between them.
    QCOMPARE(files.calls.mid(0, 2), (QStringList{"open", "lock"}));
    QCOMPARE(outcome.end, renames ? RenameOutcome::End::Finished : RenameOutcome::End::FolderBusy);
    QCOMPARE(folder.files(), QStringList{renames ? "n0.txt" : "a.txt"});
    // When the lock is held elsewhere the log stays empty. A header would land among the lines of
    // the run that holds it.
    QCOMPARE(folder.log(), renames ? utf8Lines({header(), "a.txt改名为n0.txt！"}) : QByteArray());
    QCOMPARE(host.messages,
             renames ? QStringList{} : QStringList{"另一个改名正在此文件夹中进行，请稍后再试。"});
    QVERIFY(!host.busy);
}

namespace {

// At its first message, another program moves the run's folder away and puts a new folder of
// the same name and files in its place.
class HostWhoseFolderIsSwapped : public RecordingRenameHost
{
public:
    QString moved;
    bool swapped = false; // whether the system let the opened folder move (Windows does not)
    void showMessage(const QString &text) override
    {
        RecordingRenameHost::showMessage(text);
        // The message just recorded is counted, so 1 means the first. Later messages must not move
        // the folder a second time.
        if (messages.size() > 1)
            return;
        swapped = QDir().rename(folder, moved);
        if (!swapped)
            return;
        // QVERIFY returns from this method alone when it fails. The failure is noted for the test,
        // but the run that is showing the message goes on.
        QVERIFY(QDir().mkdir(folder));
        // The names of the list are put back, without n0.txt. Work done by path would then find
        // a.txt and b.txt in the new folder and rename them there, which is the mistake the test
        // looks for.
        for (const QString &name : names) {
            QFile file(folder + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
};

} // namespace

void TestRenameRun::folderSwappedDuringTheRun()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QTemporaryDir elsewhere;
    QVERIFY2(elsewhere.isValid(), qPrintable(elsewhere.errorString()));
    // n0.txt makes a.txt a duplicate, whose message triggers the swap. The refusal's entry, and
    // the rename of b.txt with its entry, therefore come after it.
    QVERIFY(folder.create({"a.txt", "b.txt", "n0.txt"}));
    HostWhoseFolderIsSwapped host;
    pointAt(host, folder, {"a.txt", "b.txt"});
    host.moved = elsewhere.filePath("moved");
    host.mode = RenameMode::Numbering;
    host.prefix = "n";

    runOnDisk(host);

    // Everything after the swap happened in the folder the run opened, log and renames alike,
    // wherever that folder is now: moved away, or kept in place by a system that lets no open
    // folder move.
    const QString opened = host.swapped ? host.moved : folder.path();
    QStringList files = QDir(opened).entryList(QDir::Files);
    files.sort();
    QCOMPARE(files, (QStringList{"QuillmarkLog.txt", "a.txt", "n0.txt", "n1.txt"}));
    QFile log(opened + "/QuillmarkLog.txt");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), utf8Lines({header(), "a.txt改名为n0.txt，因重名未执行！",
                                       "b.txt改名为n1.txt！"}));
    // The folder put in place holds the two files it was given and nothing else. Neither a rename
    // nor a log has reached it by way of the old path.
    if (host.swapped)
        QCOMPARE(folder.entries(), (QStringList{"a.txt", "b.txt"}));
}

void TestRenameRun::caseInsensitiveFileSystem_data()
{
    QTest::addColumn<RenameMode>("mode");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("text"); // replacement or prefix
    QTest::addColumn<QStringList>("filesAfter");
    QTest::addColumn<QStringList>("entries");
    // On such a file system img0.JPG seems to exist already, since IMG0.JPG answers to that name.
    // The run has to see that it is the file itself and rename it, not refuse it as a duplicate.
    QTest::newRow("numbering in another case renames each file itself")
        << RenameMode::Numbering << "" << "img" << QStringList{"img0.JPG", "img1.JPG"}
        << QStringList{"IMG0.JPG改名为img0.JPG！", "IMG1.JPG改名为img1.JPG！"};
    // Replacing IMG by img changes nothing but the case, so replace mode treats the files as
    // needing no rename. They get no entry and no message either.
    QTest::newRow("replace passes over a change of case alone")
        << RenameMode::Replace << "IMG" << "img" << QStringList{"IMG0.JPG", "IMG1.JPG"}
        << QStringList{};
}

// Through a file layer that ignores case, as a camera card's does.
void TestRenameRun::caseInsensitiveFileSystem()
{
    QFETCH(RenameMode, mode);
    QFETCH(QString, search);
    QFETCH(QString, text);
    QFETCH(QStringList, filesAfter);
    QFETCH(QStringList, entries);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"IMG0.JPG", "IMG1.JPG"}));
    CaseInsensitiveFiles caseless;
    RecordingRenameHost host;
    pointAt(host, folder, {"IMG0.JPG", "IMG1.JPG"});
    host.mode = mode;
    host.search = search;
    host.replacement = host.prefix = text;

    const RenameOutcome outcome = runWith(host, caseless);

    QCOMPARE(outcome.end, RenameOutcome::End::Finished);
    QVERIFY(host.messages.isEmpty());
    QCOMPARE(folder.files(), filesAfter);
    QCOMPARE(folder.log(), utf8Lines(QStringList{header()} + entries));
    // The record of the file layer shows that no rename was even asked for; unchanged names alone
    // would also fit a rename that had no effect.
    if (entries.isEmpty())
        QVERIFY(caseless.renames.isEmpty());
}

void TestRenameRun::outcomeCounts()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // The replacement is empty, so taking out the 1 leads to four ends: 1.txt has no base name
    // left, x1.txt meets x.txt, y1.txt is free to become y.txt, and z1.txt is refused by the file
    // layer. Two refusals, one rename and one failure follow.
    QVERIFY(folder.create({"1.txt", "x.txt", "x1.txt", "y1.txt", "z1.txt"}));
    RecordingFiles files;
    files.failRenamesTo = {"z.txt"};
    RecordingRenameHost host;
    pointAt(host, folder, {"1.txt", "x1.txt", "y1.txt", "z1.txt"});
    host.mode = RenameMode::Replace;
    host.search = "1";

    const RenameOutcome outcome = runWith(host, files);

    QCOMPARE(outcome.end, RenameOutcome::End::Finished);
    QCOMPARE(outcome.renamed, qsizetype(1));
    QCOMPARE(outcome.refused, qsizetype(2));
    QCOMPARE(outcome.failed, qsizetype(1));
    // The failed file is told of with its reason as it fails, and counted at the end.
    QCOMPARE(host.messages,
             (QStringList{"1.txt改名后为空名,故保留原名!", "x1.txt改名后与x.txt同名,故保留原名!",
                          "1 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"}));
    // With a single failure the details of the end message are just that file's line.
    QCOMPARE(host.details, host.failures);
    QCOMPARE(host.failures,
             QStringList{"z1.txt 改名为 z.txt 未执行（文件正被其他程序使用）。"});
    QCOMPARE(folder.log(), utf8Lines({header(), "1.txt改名为.txt，因非法未执行！",
                                      "x1.txt改名为x.txt，因重名未执行！", "y1.txt改名为y.txt！",
                                      "z1.txt改名为z.txt，因出错未执行！"}));
}

// Each failed file is told with its reason as it fails (the command line writes it, the window
// shows none); the end message says how many, its details the first 20 of those lines and how
// many more failed. The log keeps its failed entry as every version reads it.
void TestRenameRun::failuresSayWhy_data()
{
    QTest::addColumn<QList<SystemError>>("errors"); // of a.txt, b.txt, ... in turn
    QTest::addColumn<QString>("more");              // the details' last line after the files'
    QTest::newRow("one reason") << QList<SystemError>{fileInUseError, fileInUseError} << "";
    QTest::newRow("reasons of their own")
        << QList<SystemError>{EACCES, fileInUseError, ENOSPC, EPERM} << "";
    // An error of 0 stands for a file layer that can't give a reason. The line then leaves out the
    // whole bracket instead of showing an empty one.
    QTest::newRow("files that cannot tell") << QList<SystemError>{0} << "";
    // Exactly 20 failures fit the details, so there is no line about more. The next row has 23 and
    // must add one that speaks of 3, which covers both sides of the limit.
    QTest::newRow("as many files as the details list") << QList<SystemError>(20, EROFS) << "";
    QTest::newRow("more files than the details list")
        << QList<SystemError>(23, EACCES) << "另有 3 个文件因出错未改名。";
}

void TestRenameRun::failuresSayWhy()
{
    QFETCH(QList<SystemError>, errors);
    QFETCH(QString, more);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QStringList names, failures, entries;
    RecordingFiles files;
    // Numbers as wide as the last one's, as numbering writes them.
    const int width = int(QString::number(errors.size() - 1).size());
    for (qsizetype i = 0; i < errors.size(); ++i) {
        // One letter for each file, which suffices for up to 26; the longest row needs 23 and ends
        // at w.txt. The letters also keep the names in sorted order for the last comparison.
        const QString name = QChar(char16_t(u'a' + i)) + QStringLiteral(".txt");
        // The number is padded to the width of the highest one. With 23 files the last number is
        // 22, so the first name is 新00.txt; with 4 files it is 新0.txt.
        const QString newName = QStringLiteral("新%1.txt").arg(i, width, 10, QChar(u'0'));
        names.append(name);
        files.failRenamesTo.append(newName);
        // The reason is filed under the new name, by which the layer also recognizes the rename it
        // must refuse.
        files.failureReasons.insert(newName, errors[i]);
        failures.append(name + " 改名为 " + newName + " 未执行"
                        + (errors[i] ? "（" + describeSystemError(errors[i]) + "）" : QString())
                        + "。");
        entries.append(name + "改名为" + newName + "，因出错未执行！");
    }
    QVERIFY(folder.create(names));
    RecordingRenameHost host;
    pointAt(host, folder, names);
    host.mode = RenameMode::Numbering;
    host.prefix = "新";

    const RenameOutcome outcome = runWith(host, files);

    QCOMPARE(outcome.end, RenameOutcome::End::Finished);
    QCOMPARE(outcome.failed, errors.size());
    QCOMPARE(host.failures, failures);
    QCOMPARE(host.messages, QStringList{QString::number(errors.size())
                                        + " 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"});
    const QStringList listed =
        failures.mid(0, 20) + (more.isEmpty() ? QStringList() : QStringList{more});
    // The details are a single text with one failure per line, given once with the end message. A
    // text per file would be a longer list and fail here.
    QCOMPARE(host.details, QStringList{listed.join(u'\n')});
    QCOMPARE(folder.log(), utf8Lines(QStringList{header()} + entries));
    // After nothing but failures the files all keep their names, and the run still counts as
    // finished: a failed rename, unlike a lost entry, doesn't stop it.
    QCOMPARE(folder.files(), names);
}

// A listed file that another program removed before the run came to it: its reason is that
// the file is gone, not that the folder is (the rename is made in the folder the run opened).
void TestRenameRun::fileGoneBeforeItsRenameSaysSo()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt"}));
    RecordingRenameHost host;
    // gone.txt is listed without being created, which to the run looks the same as a file removed
    // in between. As the last in the list it still takes number 2.
    pointAt(host, folder, {"a.txt", "b.txt", "gone.txt"});
    host.mode = RenameMode::Numbering;
    host.prefix = "n";

    const RenameOutcome outcome = runOnDisk(host);

    QCOMPARE(outcome.renamed, qsizetype(2));
    QCOMPARE(outcome.failed, qsizetype(1));
    QCOMPARE(host.failures, QStringList{"gone.txt 改名为 n2.txt 未执行（文件已不存在）。"});
    QCOMPARE(host.messages, QStringList{"1 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"});
    QCOMPARE(host.details, host.failures);
    QCOMPARE(folder.log(), utf8Lines({header(), "a.txt改名为n0.txt！", "b.txt改名为n1.txt！",
                                      "gone.txt改名为n2.txt，因出错未执行！"}));
    QCOMPARE(folder.files(), (QStringList{"n0.txt", "n1.txt"}));
}

#ifdef Q_OS_WIN
// Another program holds a file open through every try (the retry's seam refuses them): the run
// tells that file with the system's reason, and the end message says it.
void TestRenameRun::fileHeldOpenThroughoutSaysWhy()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"a.txt", "b.txt"});
    host.mode = RenameMode::Numbering;
    host.prefix = "n";
    refuseRenamesForTests(6); // every try of the first file
    const RenameOutcome outcome = runOnDisk(host);
    // The refusals are set by a plain function and not tied to this test's objects. They are reset
    // before the comparisons because a failing one returns at once and would leave the setting to
    // later tests.
    refuseRenamesForTests(0);

    QCOMPARE(outcome.failed, qsizetype(1));
    // All refusals were used up on a.txt, so b.txt goes through and takes number 1.
    QCOMPARE(outcome.renamed, qsizetype(1));
    QCOMPARE(host.failures, QStringList{"a.txt 改名为 n0.txt 未执行（文件正被其他程序使用）。"});
    QCOMPARE(host.messages, QStringList{"1 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"});
    QCOMPARE(host.details, host.failures);
    QCOMPARE(folder.log(), utf8Lines({header(), "a.txt改名为n0.txt，因出错未执行！",
                                      "b.txt改名为n1.txt！"}));
    QCOMPARE(folder.files(), (QStringList{"a.txt", "n1.txt"}));
}
#endif

void TestRenameRun::namesTheLogCannotHold_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text"); // the search text, the prefix or the fill character
    QTest::addColumn<QString>("question"); // empty: none asked
    // The question gives the number of names affected and the first of them in list order as its
    // example.
    const QString two = u"有 2 个文件的原名无法写入改名日志（例如 b😀.txt），改名后将无法撤销。仍要改名吗？"_s;
    QTest::newRow("GBK, numbering: every file renamed") << QByteArray("GBK")
        << int(RenameMode::Numbering) << u"n"_s << two;
    QTest::newRow("GBK, replace: only those the search text is in")
        << QByteArray("GBK") << int(RenameMode::Replace) << u"c"_s
        << u"有 1 个文件的原名无法写入改名日志（例如 c😀.txt），改名后将无法撤销。仍要改名吗？"_s;
    // The letter a occurs in a.txt and in the longest name, not in the two with an emoji. Those
    // keep their names and nothing about them is lost, so there is nothing to ask.
    QTest::newRow("GBK, replace: none of them touched") << QByteArray("GBK")
        << int(RenameMode::Replace) << u"a"_s << QString();
    // The longest name has 16 characters and needs no fill. The other three are shorter, and two
    // of those hold an emoji.
    QTest::newRow("GBK, fill: the shorter ones")
        << QByteArray("GBK") << int(RenameMode::Fill) << u"_"_s << two;
    QTest::newRow("UTF-8 holds them all") << QByteArray("UTF-8") << int(RenameMode::Numbering)
                                          << u"n"_s << QString();
}

// Under a code page that cannot write a file's name (an emoji under GBK) the log would hold "?"
// for it and no undo could tell the name: before anything is touched the run asks, for the
// files it would rename; No leaves the folder and the log as they were, Yes renames.
void TestRenameRun::namesTheLogCannotHold()
{
    QFETCH(QByteArray, codePage);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QString, question);
    const CodePage page(codePage);
    QVERIFY(page.isValid());
    const QStringList names{u"a.txt"_s, u"b😀.txt"_s, u"c😀.txt"_s, u"longest name.txt"_s};
    // Both answers are tried on a new folder each, since a yes renames the files that the question
    // was about.
    for (const bool yes : {false, true}) {
        TestFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
        QVERIFY(folder.create(names));
        RecordingRenameHost host;
        pointAt(host, folder, names);
        host.mode = RenameMode(mode);
        host.search = host.prefix = host.fill = text;
        host.answerYes = yes;

        const RenameOutcome outcome = runOnDisk(host, page);

        QCOMPARE(host.questions, question.isEmpty() ? QStringList() : QStringList{question});
        if (!question.isEmpty() && !yes) {
            QCOMPARE(outcome.end, RenameOutcome::End::StoppedAtCheck);
            // The question is the one call made: it comes before the window is set busy and before
            // a log exists, so a no leaves nothing to put back.
            QCOMPARE(host.calls, QStringList{u"question:"_s + question});
            QCOMPARE(folder.entries(), names);
            continue;
        }
        QCOMPARE(outcome.end, RenameOutcome::End::Finished);
        QVERIFY(outcome.renamed > 0 || mode == int(RenameMode::Replace));
        QVERIFY(folder.log().startsWith(fixedDateAndTime.toUtf8()));
    }
}

void TestRenameRun::refusalMessagesSilenced_data()
{
    QTest::addColumn<bool>("silence");
    QTest::newRow("every refused file shown") << false;
    QTest::newRow("no more after the first, asked for") << true;
}

// Once the user asks for no more refusal messages, the run shows none for the rest of it, and
// still logs every refused file; the next run shows its first one again.
void TestRenameRun::refusalMessagesSilenced()
{
    QFETCH(bool, silence);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // Taking out the 1 makes three refusals and one rename: 1.txt would be left without a base
    // name, x1.txt and y1.txt meet x.txt and y.txt, and z1.txt can become z.txt. The order of the
    // list is the order of the messages.
    const QStringList names{"1.txt", "x.txt", "x1.txt", "y.txt", "y1.txt", "z1.txt"};
    QVERIFY(folder.create(names));
    RecordingRenameHost host;
    pointAt(host, folder, names);
    host.mode = RenameMode::Replace;
    host.search = "1";
    host.silenceRefusals = silence;
    const QStringList refusals{"1.txt改名后为空名,故保留原名!", "x1.txt改名后与x.txt同名,故保留原名!",
                               "y1.txt改名后与y.txt同名,故保留原名!"};

    runOnDisk(host);
    QCOMPARE(host.messages, silence ? refusals.mid(0, 1) : refusals);
    // The same entries are expected whether messages are shown or not, because the silence
    // concerns the window alone.
    const QByteArray entries = utf8Lines({"1.txt改名为.txt，因非法未执行！",
                                          "x1.txt改名为x.txt，因重名未执行！",
                                          "y1.txt改名为y.txt，因重名未执行！",
                                          "z1.txt改名为z.txt！"});
    QCOMPARE(folder.log(), utf8Lines({header()}) + entries);

    host.messages.clear();
    // The second run works on what the first one left. z.txt no longer holds a 1, so the same
    // three files are refused again and the same messages can be expected.
    host.names = folder.files();
    host.names.removeAll("QuillmarkLog.txt");
    runOnDisk(host);
    // The host keeps its wish for silence, yet the first refusal shows again. The silence is a
    // state of one run and has to start cleared in the next.
    QCOMPARE(host.messages, silence ? refusals.mid(0, 1) : refusals);
}

void TestRenameRun::systemEnvironmentRun()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"照片.txt"}));
    RecordingRenameHost host;
    pointAt(host, folder, {"照片.txt"});
    host.mode = RenameMode::Numbering;
    host.prefix = "n";

    // Without an environment argument the run supplies its own file layer, code page and clock.
    // The checks below can't fix a time or a page and so test the shape of the log.
    const RenameOutcome outcome = RenameFiles(host);

    QCOMPARE(outcome.renamed, qsizetype(1));
    QCOMPARE(folder.files(), QStringList{"n0.txt"});
    const QList<QByteArray> lines = folder.log().split('\n');
    // Two lines that both end in LF split into three parts, the last one empty. Further text or a
    // missing line end would change that.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].endsWith(" Quillmark Log:\r"));
    // The time can't be known in advance, so the test asks that more than two bytes stand in front
    // of the fixed part.
    QVERIFY(lines[0].size() > qsizetype(strlen(" Quillmark Log:\r")) + 2);
    // The expected entry is encoded with the system's own code page, so the test holds on a UTF-8
    // system as well as on a GBK one. The CR stays on the line because the split was made at LF.
    QCOMPARE(lines[1], CodePage::system().encode(u"照片.txt改名为n0.txt！\r"));
    QVERIFY(lines[2].isEmpty());
}

QTEST_GUILESS_MAIN(TestRenameRun)
#include "tst_renamerun.moc"
