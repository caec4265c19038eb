#include "engine/undorun.h"

#include "engine/predictedfiles.h"

#include "caseinsensitivefiles.h"
#include "enginefixture.h"
#include "systemfixtures.h"

#include <QTest>

#include <functional>
#include <utility>

Q_DECLARE_METATYPE(RenameMode)

namespace {

const QString laterTime = QStringLiteral("2024/5/7 8:00:00");

RenameOutcome undoWith(UndoHost &host, RunFiles &files, const CodePage &codePage = utf8Page())
{
    return UndoLastRun(host, RunEnvironment{files, codePage, [] { return laterTime; }});
}

RenameOutcome undoOnDisk(UndoHost &host, const CodePage &codePage = utf8Page())
{
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    return undoWith(host, *files, codePage);
}

void writeLog(const TestFolder &folder, const QByteArray &bytes)
{
    QFile file(folder.filePath("QuillmarkLog.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every file holds its first name: true when each stands under that name again.
bool eachUnderItsFirstName(const TestFolder &folder)
{
    const QStringList names = folder.files();
    return std::all_of(names.begin(), names.end(),
                       [&](const QString &name) { return folder.origin(name) == name; });
}

QString undoHeader() { return laterTime + QStringLiteral(" Quillmark Log:"); }

} // namespace

class TestUndoRun : public QObject
{
    Q_OBJECT

private slots:
    void restoresAfterEachMode_data();
    void restoresAfterEachMode();
    void secondUndoRedoes();
    void questionFirstThenARun();
    void aHostShowingNoCountGetsTheSameUndo_data();
    void aHostShowingNoCountGetsTheSameUndo();
    void answerNoChangesNothing();
    void aRunFinishedAfterTheAnswerIsAskedAboutUnderTheLock_data();
    void aRunFinishedAfterTheAnswerIsAskedAboutUnderTheLock();
    void theFolderChangedAfterTheAnswerTheUndoStillEndsFinished_data();
    void theFolderChangedAfterTheAnswerTheUndoStillEndsFinished();
    void anotherRunAtWorkRefusesAtOnce_data();
    void anotherRunAtWorkRefusesAtOnce();
    void aRunFinishedWhileAskingIsAskedAbout();
    void nothingToUndo_data();
    void nothingToUndo();
    void filesLeftAloneAreReportedAndTheRestRestored();
    void onlyRegularFilesTakenBack();
    void newNameTakenInItsExactCaseOnly();
    void namesThatCannotBeReadExactlyNeverTaken_data();
    void namesThatCannotBeReadExactlyNeverTaken();
    void collisionMessagesSilenced_data();
    void collisionMessagesSilenced();
    void gbkCodePage();
    void runOverNamesHoldingLineEndsUndone();
    void oldLogsWithLineEndsInNames_data();
    void oldLogsWithLineEndsInNames();
    void longLastBlockReadFromTheLogsEnd();
    void logUnreadablePartWayStopsTheUndo();
    void logThatCannotBeRead_data();
    void logThatCannotBeRead();
    void logThatCannotBeWritten();
    void lostEntryStopsTheUndo();
    void caseInsensitiveFileSystem();
    void lastRunToUndoOffers_data();
    void lastRunToUndoOffers();
    void stoppedUndoIsGoneOn_data();
    void stoppedUndoIsGoneOn();
    void undoStoppedByAFullDiskIsFinishedByTheNext();
    void newNameEndingLikeARefusal_data();
    void newNameEndingLikeARefusal();
    void blocksReadInTheCodePageTheyWereWrittenIn_data();
    void blocksReadInTheCodePageTheyWereWrittenIn();
    void lastRunInNoCodePage();
    void newNameMatchedWithItsLetterCase();
    void lineTooLongForAnyEntry();
};

void TestUndoRun::restoresAfterEachMode_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<RenameMode>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("renamed");
    // Replace: one refused for a collision, one unchanged; both stay out of the undo.
    QTest::newRow("replace") << QStringList{"cad.txt", "acad.txt", "bcad.txt", "bnuv.txt",
                                            "文件cad.txt", "x.txt"}
                             << RenameMode::Replace << "cad" << 3;
    QTest::newRow("numbering, a chain of names the run took from each other")
        << QStringList{"img1.txt", "img2.txt", "img3.txt", "img5.txt"} << RenameMode::Numbering
        << "img" << 4;
    QTest::newRow("numbering, a chain with a refusal in it")
        << QStringList{"a.txt", "b.txt", "img1.txt"} << RenameMode::Numbering << "img" << 2;
    QTest::newRow("fill") << QStringList{"1.txt", "22.txt", "333.txt", "零.txt"}
                          << RenameMode::Fill << "0" << 3;
}

void TestUndoRun::restoresAfterEachMode()
{
    QFETCH(QStringList, files);
    QFETCH(RenameMode, mode);
    QFETCH(QString, text);
    QFETCH(int, renamed);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create(files));
    const QStringList before = folder.files();
    files.sort(Qt::CaseInsensitive);

    RecordingRenameHost run;
    pointAt(run, folder, files);
    run.mode = mode;
    run.search = text;
    run.replacement = "nuv";
    run.prefix = text;
    run.fill = text;
    QCOMPARE(runOnDisk(run).renamed, renamed);
    QVERIFY(folder.files() != before);

    RecordingUndoHost undo;
    undo.folder = folder.path();
    const RenameOutcome outcome = undoOnDisk(undo);
    QCOMPARE(outcome.end, RenameOutcome::End::Finished);
    QCOMPARE(outcome.renamed, renamed);
    QCOMPARE(outcome.refused + outcome.failed, 0);
    QCOMPARE(folder.files(), before);
    QVERIFY(eachUnderItsFirstName(folder));
    QVERIFY(undo.messages.isEmpty());
}

void TestUndoRun::secondUndoRedoes()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"img1.txt", "img2.txt", "b.txt"}));
    RecordingRenameHost run;
    pointAt(run, folder, {"b.txt", "img1.txt", "img2.txt"});
    run.mode = RenameMode::Numbering;
    run.prefix = "img";
    runOnDisk(run);
    const QStringList afterRun = folder.files();
    QCOMPARE(afterRun, (QStringList{"img0.txt", "img1.txt", "img2.txt"}));
    const QString runOrigins = folder.origin("img0.txt") + folder.origin("img1.txt")
        + folder.origin("img2.txt");

    RecordingUndoHost undo;
    undo.folder = folder.path();
    undoOnDisk(undo);
    undoOnDisk(undo);

    QCOMPARE(folder.files(), afterRun);
    QCOMPARE(folder.origin("img0.txt") + folder.origin("img1.txt") + folder.origin("img2.txt"),
             runOrigins);
    // Each undo wrote a block of its own in the log's forms: the first takes the run's
    // renames back newest first, the second takes those back in turn.
    QCOMPARE(folder.log(), utf8Lines({header(), "b.txt改名为img0.txt！", "img1.txt改名为img1.txt！",
                                      "img2.txt改名为img2.txt！", undoHeader(), undoMark,
                                      "img0.txt改名为b.txt！", undoMark, undoHeader(), undoMark,
                                      "b.txt改名为img0.txt！", undoMark}));
    QCOMPARE(undo.questions,
             (QStringList{"撤销 2024/5/6 7:08:09 的改名（1 个文件）？",
                          "撤销 2024/5/7 8:00:00 的改名（1 个文件）？"}));
}

void TestUndoRun::questionFirstThenARun()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt", "y.txt", "z.txt"}));
    writeLog(folder, utf8Lines({header(), "a.txt改名为x.txt！", "b.txt改名为y.txt！",
                                "c.txt改名为z.txt！"}));
    RecordingFiles files;
    RecordingUndoHost host;
    files.mirror = &host.calls;
    host.folder = folder.path();

    undoWith(host, files);

    // Where names compare exactly, only the entries that are not regular files are listed; where
    // they do not (NTFS, FAT, a case-folding folder), the whole folder.
    const QString listing = RenamePredictor(folder.path()).comparesNamesExactly()
        ? "files:list others" : "files:list";
    QCOMPARE(host.calls,
             (QStringList{"files:read", "question:撤销 2024/5/6 7:08:09 的改名（3 个文件）？",
                          "busy", "progress:0", "yield", "files:open", "files:lock", "files:read",
                          "files:append", "files:read", listing, "progress:0",
                          "files:rename:z.txt>c.txt", "files:append", "progress:50",
                          "files:rename:y.txt>b.txt", "files:append", "progress:100",
                          "files:rename:x.txt>a.txt", "files:append", "files:close", "refresh",
                          "progress:0", "idle"}));
    QCOMPARE(folder.files(), (QStringList{"a.txt", "b.txt", "c.txt"}));
}

void TestUndoRun::aHostShowingNoCountGetsTheSameUndo_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lines"); // the block after its header
    QTest::newRow("a chain")
        << QStringList{"img0.txt", "img1.txt"}
        << QStringList{"b.txt改名为img1.txt！", "a.txt改名为b.txt！", "b.txt改名为img0.txt！"};
    QTest::newRow("a file gone, a name taken")
        << QStringList{"x.txt", "c.txt", "z.txt"}
        << QStringList{"a.txt改名为x.txt！", "b.txt改名为y.txt！", "c.txt改名为z.txt！"};
    QTest::newRow("the oldest line takes no step")
        << QStringList{"x.txt"}
        << QStringList{"q改名为r，因重名未执行！", "a.txt改名为x.txt！", "p改名为p！"};
    QTest::newRow("only a refusal-looking line, its file there")
        << QStringList{"b，因重名未执行"} << QStringList{"a改名为b，因重名未执行！"};
}

// The command line off a terminal shows no count: the undo reads the run's lines only as it
// takes the files back, and renames, logs and says exactly what it does for a host that shows
// the count.
void TestUndoRun::aHostShowingNoCountGetsTheSameUndo()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QList<QByteArray> logs;
    QList<QStringList> messages, folders;
    for (const bool countShown : {true, false}) {
        TestFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
        QVERIFY(folder.create(files));
        writeLog(folder, utf8Lines(QStringList{header()} + lines));
        RecordingUndoHost host;
        host.folder = folder.path();
        host.countShown = countShown;

        undoOnDisk(host);

        logs.append(folder.log());
        messages.append(host.messages);
        folders.append(folder.files());
        if (!countShown) {
            QVERIFY(std::none_of(host.calls.begin(), host.calls.end(), [](const QString &call) {
                return call.startsWith(u"progress:") && call != u"progress:0";
            }));
        }
    }
    QVERIFY(logs.first().contains(utf8Lines({undoHeader(), undoMark})));
    QCOMPARE(logs.last(), logs.first());
    QCOMPARE(messages.last(), messages.first());
    QCOMPARE(folders.last(), folders.first());
}

void TestUndoRun::answerNoChangesNothing()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt"}));
    const QByteArray log = utf8Lines({header(), "a.txt改名为x.txt！"});
    writeLog(folder, log);
    RecordingFiles files;
    RecordingUndoHost host;
    host.folder = folder.path();
    host.answerYes = false;

    const RenameOutcome outcome = undoWith(host, files);

    QCOMPARE(outcome.end, RenameOutcome::End::StoppedAtCheck);
    QCOMPARE(host.calls, QStringList{"question:撤销 2024/5/6 7:08:09 的改名（1 个文件）？"});
    QCOMPARE(files.calls, QStringList{"read"}); // read, nothing opened
    QCOMPARE(folder.log(), log);
    QCOMPARE(folder.files(), QStringList{"x.txt"});
}

// Another window finishes a run in the folder while the question is up: the undo asks again,
// about that run, and takes back only what the user said Yes to.
void TestUndoRun::aRunFinishedWhileAskingIsAskedAbout()
{
    class AnotherRunMeanwhile : public RecordingUndoHost
    {
    public:
        std::function<void()> meanwhile;
        bool askYesNo(const QString &text) override
        {
            if (meanwhile)
                std::exchange(meanwhile, nullptr)();
            return RecordingUndoHost::askYesNo(text);
        }
    };
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt"}));
    RecordingRenameHost first;
    pointAt(first, folder, {"a.txt"});
    first.search = "a";
    first.replacement = "x";
    runOnDisk(first);
    AnotherRunMeanwhile host;
    host.folder = folder.path();
    host.meanwhile = [&] {
        RecordingRenameHost second;
        pointAt(second, folder, {"b.txt"});
        second.search = "b";
        second.replacement = "y";
        const std::unique_ptr<RunFiles> files = makeDiskFiles();
        RenameFiles(second, RunEnvironment{*files, utf8Page(), [] { return QStringLiteral("2024/5/6 7:30:00"); }});
    };

    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(host.questions, (QStringList{"撤销 2024/5/6 7:08:09 的改名（1 个文件）？",
                                          "撤销 2024/5/6 7:30:00 的改名（1 个文件）？"}));
    QCOMPARE(outcome.renamed, 1);
    QCOMPARE(folder.files(), (QStringList{"b.txt", "x.txt"}));
}

void TestUndoRun::aRunFinishedAfterTheAnswerIsAskedAboutUnderTheLock_data()
{
    QTest::addColumn<bool>("yesAgain");
    QTest::newRow("Yes again: that run is taken back") << true;
    QTest::newRow("No: nothing renamed, nothing logged") << false;
}

// Another window finishes a run after the user's Yes, before the undo takes the folder's lock:
// the x.txt the answer was about is y.txt now. The undo reads the log and the folder again under
// the lock, and asks about that run instead of renaming by what it read before.
void TestUndoRun::aRunFinishedAfterTheAnswerIsAskedAboutUnderTheLock()
{
    QFETCH(bool, yesAgain);
    class SecondAnswer : public RecordingUndoHost
    {
    public:
        bool second = true;
        bool askYesNo(const QString &text) override
        {
            RecordingUndoHost::askYesNo(text);
            return questions.size() == 1 || second;
        }
    };
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt"}));
    RecordingRenameHost first;
    pointAt(first, folder, {"a.txt"});
    first.search = "a";
    first.replacement = "x";
    runOnDisk(first);
    RecordingFiles files;
    files.beforeOpen = [&] {
        RecordingRenameHost second;
        pointAt(second, folder, {"x.txt"});
        second.search = "x";
        second.replacement = "y";
        const std::unique_ptr<RunFiles> disk = makeDiskFiles();
        RenameFiles(second, RunEnvironment{*disk, utf8Page(), [] { return QStringLiteral("2024/5/6 7:30:00"); }});
    };
    SecondAnswer host;
    host.folder = folder.path();
    host.second = yesAgain;
    const QByteArray logBeforeUndo = utf8Lines({header(), "a.txt改名为x.txt！",
                                                "2024/5/6 7:30:00 Quillmark Log:", "x.txt改名为y.txt！"});

    const RenameOutcome outcome = undoWith(host, files);

    QCOMPARE(host.questions, (QStringList{"撤销 2024/5/6 7:08:09 的改名（1 个文件）？",
                                          "撤销 2024/5/6 7:30:00 的改名（1 个文件）？"}));
    QCOMPARE(host.messages, QStringList());
    QCOMPARE(outcome.renamed, yesAgain ? 1 : 0);
    QCOMPARE(folder.files(), QStringList{yesAgain ? "x.txt" : "y.txt"});
    QCOMPARE(folder.log(), yesAgain ? logBeforeUndo
                                          + utf8Lines({undoHeader(), undoMark, "y.txt改名为x.txt！",
                                                       undoMark})
                                    : logBeforeUndo);
}

void TestUndoRun::theFolderChangedAfterTheAnswerTheUndoStillEndsFinished_data()
{
    QTest::addColumn<bool>("comes"); // the refusal-looking line's file comes, else goes
    QTest::addColumn<int>("asked");
    QTest::addColumn<QStringList>("undoLines");
    QTest::newRow("its file comes: one step more than asked about")
        << true << 1
        << QStringList{undoHeader(), undoMark, "d改名为c！", "b，因重名未执行改名为a！", undoMark};
    QTest::newRow("its file goes: one step less")
        << false << 2 << QStringList{undoHeader(), undoMark, "d改名为c！", undoMark};
}

// The count asked about depends on the folder where a line reads as a refusal too; when the
// folder changes after the answer, the undo still goes through every file and ends with its
// closing mark, so that the next undo is the redo and not a continuation.
void TestUndoRun::theFolderChangedAfterTheAnswerTheUndoStillEndsFinished()
{
    QFETCH(bool, comes);
    QFETCH(int, asked);
    QFETCH(QStringList, undoLines);
    const QString refusalLike = QStringLiteral("b，因重名未执行");
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"d"}));
    if (!comes)
        QVERIFY(folder.create({refusalLike}));
    const QByteArray log = utf8Lines({header(), "a改名为b，因重名未执行！", "c改名为d！"});
    writeLog(folder, log);
    RecordingFiles files;
    files.beforeOpen = [&] {
        if (comes)
            QVERIFY(folder.create({refusalLike}));
        else
            QVERIFY(QFile::remove(folder.filePath(refusalLike)));
    };
    RecordingUndoHost host;
    host.folder = folder.path();

    undoWith(host, files);

    QCOMPARE(host.questions,
             QStringList{QStringLiteral("撤销 2024/5/6 7:08:09 的改名（%1 个文件）？").arg(asked)});
    QCOMPARE(folder.log(), log + utf8Lines(undoLines));
    RecordingUndoHost redo;
    redo.folder = folder.path();
    undoOnDisk(redo);
    QCOMPARE(redo.questions,
             QStringList{QStringLiteral("撤销 2024/5/7 8:00:00 的改名（%1 个文件）？").arg(comes ? 2 : 1)});
    QCOMPARE(redo.messages, QStringList());
    QCOMPARE(folder.files(), comes ? (QStringList{refusalLike, "d"}) : QStringList{"d"});
}

void TestUndoRun::anotherRunAtWorkRefusesAtOnce_data()
{
    QTest::addColumn<bool>("dryRun");
    QTest::newRow("the undo") << false;
    QTest::newRow("its dry run") << true;
}

// While another run holds the folder's log, the undo and its dry run say so before anything
// else, and ask nothing.
void TestUndoRun::anotherRunAtWorkRefusesAtOnce()
{
    QFETCH(bool, dryRun);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt"}));
    const QByteArray log = utf8Lines({header(), "a.txt改名为x.txt！"});
    writeLog(folder, log);
    auto otherRun = AppendFile::open(folder.path(), "QuillmarkLog.txt");
    QVERIFY(otherRun.has_value());
    QCOMPARE(otherRun->tryLock(), LockResult::Locked);
    RecordingUndoHost host;
    host.folder = folder.path();
    PredictedFiles predicted;
    const std::unique_ptr<RunFiles> disk = makeDiskFiles();

    const RenameOutcome outcome = undoWith(host, dryRun ? predicted : *disk);

    QCOMPARE(outcome.end, RenameOutcome::End::FolderBusy);
    QCOMPARE(host.calls, QStringList{"message:另一个改名正在此文件夹中进行，请稍后再试。"});
    QCOMPARE(folder.files(), QStringList{"x.txt"});
    QCOMPARE(folder.log(), log);
}

void TestUndoRun::nothingToUndo_data()
{
    QTest::addColumn<QByteArray>("log"); // "<no log>": none at all
    QTest::addColumn<QStringList>("calls");
    const QStringList read{"read"};
    QTest::newRow("no log") << QByteArray("<no log>") << read;
    QTest::newRow("empty log") << QByteArray() << read;
    QTest::newRow("entries but no header") << utf8Lines({"a.txt改名为x.txt！"}) << read;
    QTest::newRow("last block empty, an earlier one renamed")
        << utf8Lines({header(), "a.txt改名为x.txt！", header()}) << read;
    // Lines that read as refusals and as renamed entries too: the folder tells which.
    QTest::newRow("last block only refused, failed and unchanged")
        << utf8Lines({header(), "a.txt改名为x.txt，因重名未执行！", "cad.txt改名为.txt，因非法未执行！",
                      "b.txt改名为y.txt，因出错未执行！", "img0.txt改名为img0.txt！"})
        << QStringList{"read", "list"};
}

void TestUndoRun::nothingToUndo()
{
    QFETCH(QByteArray, log);
    QFETCH(QStringList, calls);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt", "a.txt", "img0.txt"}));
    if (log != "<no log>")
        writeLog(folder, log);
    RecordingFiles files;
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoWith(host, files);

    QCOMPARE(outcome.end, RenameOutcome::End::StoppedAtCheck);
    QCOMPARE(host.calls, QStringList{"message:没有可以撤销的改名！"});
    QCOMPARE(files.calls, calls); // read, nothing opened
    QCOMPARE(folder.log(), log);
    QCOMPARE(folder.files(), (QStringList{"a.txt", "img0.txt", "x.txt"}));
}

void TestUndoRun::filesLeftAloneAreReportedAndTheRestRestored()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // gone.txt is no longer there, b.txt is taken again, two readings of the separator fit.
    QVERIFY(folder.create({"x.txt", "y.txt", "b.txt", "q改名为r", "r", "s.txt"}));
    writeLog(folder, utf8Lines({header(), "a.txt改名为x.txt！", "b.txt改名为y.txt！",
                                "c.txt改名为gone.txt！", "p改名为q改名为r！",
                                "d.txt改名为s.txt！"}));
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(host.messages, (QStringList{"无法从日志确定p改名为q改名为r！的原名,未恢复!",
                                         "gone.txt已不存在,无法恢复为c.txt!",
                                         "y.txt改名后与b.txt同名,故保留原名!"}));
    QCOMPARE(outcome.renamed, 2);
    QCOMPARE(outcome.refused, 3);
    QCOMPARE(folder.files(), (QStringList{"a.txt", "b.txt", "d.txt", "q改名为r", "r", "y.txt"}));
    QCOMPARE(folder.origin("a.txt"), "x.txt");
    QCOMPARE(folder.origin("b.txt"), "b.txt");
    QVERIFY(folder.log().endsWith(utf8Lines({undoHeader(), undoMark, "s.txt改名为d.txt！",
                                             "y.txt改名为b.txt，因重名未执行！",
                                             "x.txt改名为a.txt！", undoMark})));
}

// A line names what is now a subfolder, a link (to a file, or to nothing) or a FIFO: the undo
// leaves each alone as a name the folder does not hold, and takes back the one regular file.
void TestUndoRun::onlyRegularFilesTakenBack()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"target.txt", "file.txt"}));
    QVERIFY(QDir(folder.path()).mkdir("sub"));
    QUILLMARK_MAKE_SYMLINK(folder.filePath("target.txt"), folder.filePath("link.txt"));
    QUILLMARK_MAKE_SYMLINK(folder.filePath("nowhere"), folder.filePath("dangling.txt"));
    QUILLMARK_MAKE_FIFO(folder.filePath("fifo.txt"));
    writeLog(folder, utf8Lines({header(), "a改名为sub！", "b.txt改名为link.txt！",
                                "c.txt改名为dangling.txt！", "d.txt改名为fifo.txt！",
                                "e.txt改名为file.txt！"}));
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(host.questions, QStringList{"撤销 2024/5/6 7:08:09 的改名（5 个文件）？"});
    QCOMPARE(host.messages, (QStringList{"fifo.txt已不存在,无法恢复为d.txt!",
                                         "dangling.txt已不存在,无法恢复为c.txt!",
                                         "link.txt已不存在,无法恢复为b.txt!",
                                         "sub已不存在,无法恢复为a!"}));
    QCOMPARE(outcome.renamed, 1);
    QCOMPARE(outcome.refused, 4);
    QCOMPARE(folder.files(), (QStringList{"dangling.txt", "e.txt", "fifo.txt", "link.txt", "sub",
                                          "target.txt"}));
    QVERIFY(folder.log().endsWith(utf8Lines({undoHeader(), undoMark, "file.txt改名为e.txt！",
                                             undoMark})));
}

// The logged new name is the file's name exactly: a file whose name differs from it in letter
// case alone is another file, and stays as it is.
void TestUndoRun::newNameTakenInItsExactCaseOnly()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"img0.jpg", "IMG1.JPG", "img2.JPG"}));
    writeLog(folder, utf8Lines({header(), "a.jpg改名为IMG0.JPG！", "b.jpg改名为img1.JPG！",
                                "c.jpg改名为img2.JPG！"}));
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(host.messages, (QStringList{"img1.JPG已不存在,无法恢复为b.jpg!",
                                         "IMG0.JPG已不存在,无法恢复为a.jpg!"}));
    QCOMPARE(outcome.renamed, 1);
    QCOMPARE(folder.files(), (QStringList{"IMG1.JPG", "c.jpg", "img0.jpg"}));
}

void TestUndoRun::namesThatCannotBeReadExactlyNeverTaken_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("entry"); // as the log holds it, in that code page
    QTest::addColumn<QString>("message");
    QTest::newRow("UTF-8: the replacement character is its own bytes")
        << "UTF-8" << u"x.JPG改名为\uFFFD.JPG！"_qs << u"\uFFFD.JPG已不存在,无法恢复为x.JPG!"_qs;
    QTest::newRow("GBK: the ? it writes for it")
        << "GBK" << "x.JPG改名为?.JPG！" << "?.JPG已不存在,无法恢复为x.JPG!";
}

// A Linux name that is not valid UTF-8 reads as a text holding U+FFFD, whose bytes are another
// name: no line is taken for such a file, whatever its text fits.
void TestUndoRun::namesThatCannotBeReadExactlyNeverTaken()
{
    QFETCH(QString, codePage);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    const EmptiedByBytes emptied(folder.path());
    QUILLMARK_MAKE_FILE_OF_BYTES(QFile::encodeName(folder.path()) + "/\xff.JPG");
    const CodePage page(codePage.toLatin1());
    writeLog(folder, page.encode(header() + "\r\n" + entry + "\r\n"));
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoOnDisk(host, page);

    QCOMPARE(host.messages, QStringList{message});
    QCOMPARE(outcome.renamed, 0);
    QCOMPARE(entryBytes(folder.path()), (QList<QByteArray>{"QuillmarkLog.txt", "\xff.JPG"}));
}

void TestUndoRun::collisionMessagesSilenced_data()
{
    QTest::addColumn<bool>("silence");
    QTest::newRow("every collision shown") << false;
    QTest::newRow("no more after the first, asked for") << true;
}

// The undo's collisions are refused files as a rename run's are: once the user asks for no
// more of their messages, the undo shows none for the rest of it and still logs each one. A
// missing file has no entry in the log, so its message shows all the same.
void TestUndoRun::collisionMessagesSilenced()
{
    QFETCH(bool, silence);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt", "c.txt", "x.txt", "y.txt", "z.txt"}));
    writeLog(folder, utf8Lines({header(), "gone.txt改名为w.txt！", "a.txt改名为x.txt！",
                                "b.txt改名为y.txt！", "c.txt改名为z.txt！"}));
    RecordingUndoHost host;
    host.folder = folder.path();
    host.silenceRefusals = silence;
    const QStringList collisions{"z.txt改名后与c.txt同名,故保留原名!",
                                 "y.txt改名后与b.txt同名,故保留原名!",
                                 "x.txt改名后与a.txt同名,故保留原名!"};

    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(host.messages, (silence ? collisions.mid(0, 1) : collisions)
                                + QStringList{"w.txt已不存在,无法恢复为gone.txt!"});
    QCOMPARE(outcome.refused, 4);
    QCOMPARE(outcome.renamed, 0);
    QCOMPARE(folder.files(), (QStringList{"a.txt", "b.txt", "c.txt", "x.txt", "y.txt", "z.txt"}));
    QVERIFY(folder.log().endsWith(utf8Lines({undoHeader(), undoMark,
                                             "z.txt改名为c.txt，因重名未执行！",
                                             "y.txt改名为b.txt，因重名未执行！",
                                             "x.txt改名为a.txt，因重名未执行！", undoMark})));
}

void TestUndoRun::gbkCodePage()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // GBK holds the Chinese names; it writes 한 (Korean) as "?".
    const QStringList names{"照片a.jpg", "相片a.jpg", "a한.jpg", "한b.jpg"};
    QVERIFY(folder.create(names));
    RecordingRenameHost run;
    pointAt(run, folder, {"a한.jpg", "照片a.jpg", "相片a.jpg", "한b.jpg"});
    run.search = "a";
    run.replacement = "乙";
    runOnDisk(run, gbkPage());
    QCOMPARE(folder.files(), (QStringList{"乙한.jpg", "照片乙.jpg", "相片乙.jpg", "한b.jpg"}));
    QVERIFY(folder.log().contains(gbkPage().encode(u"a?.jpg改名为乙?.jpg！")));

    RecordingUndoHost undo;
    undo.folder = folder.path();
    const RenameOutcome outcome = undoOnDisk(undo, gbkPage());

    // The new name "乙?.jpg" fits one file; the old name "a?.jpg" cannot be told.
    QCOMPARE(undo.messages, QStringList{"无法从日志确定a?.jpg改名为乙?.jpg！的原名,未恢复!"});
    QCOMPARE(outcome.renamed, 2);
    QCOMPARE(folder.files(), (QStringList{"乙한.jpg", "照片a.jpg", "相片a.jpg", "한b.jpg"}));
    QVERIFY(folder.log().endsWith(gbkPage().encode(undoHeader() + "\r\n" + undoMark
                                                   + "\r\n相片乙.jpg改名为相片a.jpg！\r\n"
                                                     "照片乙.jpg改名为照片a.jpg！\r\n"
                                                   + undoMark + "\r\n")));
}

// The run leaves a file whose name holds a line feed alone, and its entry on a line of its own:
// the undo passes over it and takes back the rest.
void TestUndoRun::runOverNamesHoldingLineEndsUndone()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    const QStringList names{"a\nb.txt", "b.txt"};
    QUILLMARK_NEED_NAMES(names);
    QVERIFY(folder.create(names));
    RecordingRenameHost run;
    pointAt(run, folder, names);
    run.search = "b";
    run.replacement = "x";
    runOnDisk(run);
    QCOMPARE(folder.files(), (QStringList{"a\nb.txt", "x.txt"}));

    RecordingUndoHost undo;
    undo.folder = folder.path();
    const RenameOutcome outcome = undoOnDisk(undo);

    QCOMPARE(undo.questions.size(), 1);
    QVERIFY(undo.questions.first().endsWith("的改名（1 个文件）？"));
    QVERIFY(undo.messages.isEmpty());
    QCOMPARE(outcome.renamed, 1);
    QVERIFY(eachUnderItsFirstName(folder));
    QCOMPARE(folder.log(), utf8Lines({header(), "a?b.txt改名为a?x.txt，因非法未执行！",
                                      "b.txt改名为x.txt！", undoHeader(), undoMark,
                                      "x.txt改名为b.txt！", undoMark}));
}

// A log an older version wrote may hold a name's line end raw. The undo renames no file to a
// name with a line end, nor by a line that may be the end of a split one: it reports the line
// and takes back the rest.
void TestUndoRun::oldLogsWithLineEndsInNames_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("entries"); // the block's bytes after its header
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("a carriage return in the old name")
        << QStringList{"x.txt", "y.txt"}
        << QByteArray("a\rb.txt改名为x.txt！\r\nc.txt改名为y.txt！\r\n")
        << QStringList{"无法从日志确定a?b.txt改名为x.txt！的原名,未恢复!"}
        << QStringList{"c.txt", "x.txt"};
    // Read as it stands, the second line would name x.txt's old name "b.txt".
    QTest::newRow("a line feed splitting the old name")
        << QStringList{"x.txt", "y.txt"}
        << QByteArray("a\nb.txt改名为x.txt！\r\nc.txt改名为y.txt！\r\n")
        << QStringList{"无法从日志确定b.txt改名为x.txt！的原名,未恢复!"}
        << QStringList{"c.txt", "x.txt"};
    // Neither half of the split line is an entry; the line after them cannot be told from the
    // end of the name either.
    QTest::newRow("a line feed splitting the new name")
        << QStringList{"x\ny.txt", "z.txt", "w.txt"}
        << QByteArray("a.txt改名为x\ny.txt！\r\nc.txt改名为z.txt！\r\nd.txt改名为w.txt！\r\n")
        << QStringList{"无法从日志确定c.txt改名为z.txt！的原名,未恢复!"}
        << QStringList{"d.txt", "x\ny.txt", "z.txt"};
    // Split at a line end the name starts with, the line's first half is empty: read as it
    // stands, the second half would name x.txt's old name "b.txt".
    QTest::newRow("a line feed starting the old name")
        << QStringList{"x.txt", "y.txt"}
        << QByteArray("c.txt改名为y.txt！\r\n\nb.txt改名为x.txt！\r\n")
        << QStringList{"无法从日志确定b.txt改名为x.txt！的原名,未恢复!"}
        << QStringList{"c.txt", "x.txt"};
    QTest::newRow("a carriage return and line feed starting the old name")
        << QStringList{"x.txt", "y.txt"}
        << QByteArray("c.txt改名为y.txt！\r\n\r\nb.txt改名为x.txt！\r\n")
        << QStringList{"无法从日志确定b.txt改名为x.txt！的原名,未恢复!"}
        << QStringList{"c.txt", "x.txt"};
    QTest::newRow("a line feed starting the old name of the block's first entry")
        << QStringList{"x.txt", "y.txt"}
        << QByteArray("\nb.txt改名为x.txt！\r\nc.txt改名为y.txt！\r\n")
        << QStringList{"无法从日志确定b.txt改名为x.txt！的原名,未恢复!"}
        << QStringList{"c.txt", "x.txt"};
}

void TestUndoRun::oldLogsWithLineEndsInNames()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, entries);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, after);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QUILLMARK_NEED_NAMES(files);
    QVERIFY(folder.create(files));
    writeLog(folder, utf8Lines({header()}) + entries);
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(host.messages, messages);
    QCOMPARE(folder.files(), after);
    QCOMPARE(outcome.renamed, 1);
    QCOMPARE(outcome.refused, messages.size());
    for (const QString &name : files) {
        if (after.contains(name))
            QCOMPARE(folder.origin(name), name);
    }
}

// The log cannot be read part-way through an undo (a card going bad): the undo stops there and
// says so, its block left without the closing mark, so that the next undo goes on with the
// rest rather than take back (redo) the part this one did.
void TestUndoRun::logUnreadablePartWayStopsTheUndo()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // Long names, so that few files make a log of several parts (file operations are slow
    // under wine).
    const QString longer(150, u'x');
    const auto named = [&](const char *prefix, int i) {
        return QLatin1StringView(prefix) + longer + QStringLiteral("_%1.JPG").arg(i, 5, 10, QLatin1Char('0'));
    };
    constexpr int count = 2000;
    QStringList lines{header()}, files;
    for (int i = 0; i < count; ++i) {
        files.append(named("IMG_", i));
        lines.append(named("DSC_", i) + QStringLiteral("改名为") + files.last() + QStringLiteral("！"));
    }
    QVERIFY(folder.create(files));
    writeLog(folder, utf8Lines(lines));
    QVERIFY(folder.log().size() > 2 * 256 * 1024); // more than one part of the log is read
    RecordingFiles failing;
    failing.readFault = [&] { return failing.appends.size() > 2 ? EIO : 0; };
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoWith(host, failing);

    QCOMPARE(outcome.end, RenameOutcome::End::LogUnavailable);
    QVERIFY(outcome.renamed > 0 && outcome.renamed < count);
    QCOMPARE(host.messages,
             QStringList{"无法读取文件夹 " + folder.path() + " 中的改名日志 QuillmarkLog.txt（磁盘读写出错），"
                         "已停止撤销，其余文件未恢复。"});
    QVERIFY(!folder.log().endsWith((undoMark + "\r\n").toUtf8()));

    // The next undo takes back the rest of the run.
    RecordingUndoHost next;
    next.folder = folder.path();
    const RenameOutcome rest = undoOnDisk(next);
    QCOMPARE(rest.end, RenameOutcome::End::Finished);
    QCOMPARE(outcome.renamed + rest.renamed, count);
    QCOMPARE(folder.origin(named("DSC_", 0)), named("IMG_", 0));
    QCOMPARE(folder.origin(named("DSC_", count - 1)), named("IMG_", count - 1));
    QVERIFY(next.messages.isEmpty());
}

void TestUndoRun::longLastBlockReadFromTheLogsEnd()
{
    // A last block of far more bytes than the log's end first read, after an older block.
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QStringList lines{"2024/1/1 0:00:00 Quillmark Log:", "old.txt改名为older.txt！", header()};
    QStringList files;
    for (int i = 0; i < 4000; ++i) {
        const QString name = QStringLiteral("img%1.txt").arg(i, 4, 10, QLatin1Char('0'));
        files.append(name);
        lines.append(QStringLiteral("照片%1.txt改名为").arg(i) + name + QStringLiteral("！"));
    }
    QVERIFY(folder.create(files + QStringList{"older.txt"}));
    writeLog(folder, utf8Lines(lines));
    QVERIFY(folder.log().size() > 2 * 65536); // more than the first read of the end
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(host.questions, QStringList{"撤销 2024/5/6 7:08:09 的改名（4000 个文件）？"});
    QCOMPARE(outcome.renamed, 4000);
    QCOMPARE(folder.origin("照片0.txt"), "img0000.txt");
    QCOMPARE(folder.origin("照片3999.txt"), "img3999.txt");
    QCOMPARE(folder.origin("older.txt"), "older.txt");
}

void TestUndoRun::logThatCannotBeRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "folder" << "是文件夹";
    // Both are no regular file, as a rename run says of them too.
    QTest::newRow("a FIFO") << "fifo" << "不是普通文件";
    QTest::newRow("a socket") << "socket" << "不是普通文件";
}

void TestUndoRun::logThatCannotBeRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt"}));
    const QString log = folder.filePath("QuillmarkLog.txt");
    if (kind == "folder")
        QVERIFY(QDir(folder.path()).mkdir("QuillmarkLog.txt"));
    if (kind == "fifo")
        QUILLMARK_MAKE_FIFO(log);
    if (kind == "socket")
        QUILLMARK_MAKE_SOCKET(log);
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(outcome.end, RenameOutcome::End::LogUnavailable);
    QCOMPARE(host.calls, QStringList{"message:无法读取文件夹 " + folder.path()
                                     + " 中的改名日志 QuillmarkLog.txt（" + reason
                                     + "），没有恢复任何文件。"});
    QCOMPARE(folder.entries(), (QStringList{"QuillmarkLog.txt", "x.txt"}));
}

void TestUndoRun::logThatCannotBeWritten()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt"}));
    const QByteArray log = utf8Lines({header(), "a.txt改名为x.txt！"});
    writeLog(folder, log);
    RecordingFiles files;
    files.openError = ENOSPC;
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoWith(host, files);

    QCOMPARE(outcome.end, RenameOutcome::End::LogUnavailable);
    QCOMPARE(host.messages, QStringList{"无法在文件夹 " + folder.path()
                                        + " 中写入改名日志 QuillmarkLog.txt（磁盘空间不足），没有改名任何文件。"});
    QCOMPARE(host.calls.last(), "idle");
    QCOMPARE(folder.files(), QStringList{"x.txt"});
    QCOMPARE(folder.log(), log);
}

void TestUndoRun::lostEntryStopsTheUndo()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt", "y.txt"}));
    const QByteArray log = utf8Lines({header(), "a.txt改名为x.txt！", "b.txt改名为y.txt！"});
    writeLog(folder, log);
    RecordingFiles files;
    files.failAppendsFrom = 1; // the undo's header goes out, its first entry does not
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoWith(host, files);

    QCOMPARE(outcome.end, RenameOutcome::End::EntryLost);
    QCOMPARE(host.messages, QStringList{"无法在文件夹 " + folder.path()
                                        + " 中写入改名日志 QuillmarkLog.txt（磁盘空间不足），"
                                          "y.txt 改名为 b.txt 未记入日志，已停止改名。"});
    QCOMPARE(host.calls.last(), "idle");
    // Newest first: y.txt went back and lost its entry; x.txt was not touched after that.
    QCOMPARE(folder.files(), (QStringList{"b.txt", "x.txt"}));
    QCOMPARE(folder.log(), log + utf8Lines({undoHeader(), undoMark}));
}

// A run that changed letter case alone on a file system that ignores case is taken back the
// same way.
void TestUndoRun::caseInsensitiveFileSystem()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"IMG0.JPG"}));
    CaseInsensitiveFiles caseless;
    RecordingRenameHost run;
    pointAt(run, folder, {"IMG0.JPG"});
    run.mode = RenameMode::Numbering;
    run.prefix = "img";
    QCOMPARE(runWith(run, caseless).renamed, 1);
    QCOMPARE(folder.files(), QStringList{"img0.JPG"});

    RecordingUndoHost undo;
    undo.folder = folder.path();
    const RenameOutcome outcome = undoWith(undo, caseless);

    QCOMPARE(outcome.end, RenameOutcome::End::Finished);
    QCOMPARE(outcome.renamed, 1);
    QVERIFY(undo.messages.isEmpty());
    QCOMPARE(folder.files(), QStringList{"IMG0.JPG"});
    QCOMPARE(folder.origin("IMG0.JPG"), QStringLiteral("IMG0.JPG"));
}

void TestUndoRun::lastRunToUndoOffers_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("dateAndTime");
    QTest::addColumn<int>("count");
    QTest::newRow("no log") << QByteArray("<no log>") << false << "" << 0;
    QTest::newRow("last block renamed nothing")
        << utf8Lines({header(), "a.txt改名为x.txt！", laterTime + " Quillmark Log:",
                      "a.txt改名为b.txt，因重名未执行！"})
        << false << "" << 0;
    QTest::newRow("two renamed, one unchanged, one refused")
        << utf8Lines({header(), "a.txt改名为x.txt！", "b.txt改名为b.txt！", "c.txt改名为y.txt！",
                      "d.txt改名为e.txt，因重名未执行！"})
        << true << fixedDateAndTime << 2;
}

void TestUndoRun::lastRunToUndoOffers()
{
    QFETCH(QByteArray, log);
    QFETCH(bool, offered);
    QFETCH(QString, dateAndTime);
    QFETCH(int, count);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    if (log != "<no log>")
        writeLog(folder, log);
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    const std::optional<LastRun> run =
        lastRunToUndo(*files, folder.path(), utf8Page(), u"Quillmark");
    QCOMPARE(run.has_value(), offered);
    if (!offered)
        return;
    QCOMPARE(run->dateAndTime, dateAndTime);
    QCOMPARE(run->files, count);
}

// An undo that did not go through every file (its block has no closing mark) is gone on with:
// the next undo takes back the rest of the run it was taking back. One that did is taken back
// itself, every part of it, as the redo.
void TestUndoRun::stoppedUndoIsGoneOn_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("after");
    const QString run = header(), u1 = "2024/5/6 8:00:00 Quillmark Log:",
                  u2 = "2024/5/6 9:00:00 Quillmark Log:", later = "2024/5/6 10:00:00 Quillmark Log:";
    const QStringList ran{run, "a.txt改名为x.txt！", "b.txt改名为y.txt！", "c.txt改名为z.txt！"};
    const QString askRun = "撤销 2024/5/6 7:08:09 的改名（%1 个文件）？";
    QTest::newRow("killed after its first file")
        << QStringList{"c.txt", "x.txt", "y.txt"}
        << ran + QStringList{u1, undoMark, "z.txt改名为c.txt！"} << askRun.arg(2)
        << QStringList{"a.txt", "b.txt", "c.txt"};
    QTest::newRow("killed before its first file")
        << QStringList{"x.txt", "y.txt", "z.txt"} << ran + QStringList{u1, undoMark}
        << askRun.arg(3) << QStringList{"a.txt", "b.txt", "c.txt"};
    QTest::newRow("gone on with, and stopped again")
        << QStringList{"b.txt", "c.txt", "x.txt"}
        << ran + QStringList{u1, undoMark, "z.txt改名为c.txt！", u2, undoMark, "y.txt改名为b.txt！"}
        << askRun.arg(1) << QStringList{"a.txt", "b.txt", "c.txt"};
    QTest::newRow("a file it could not take back stays behind it")
        << QStringList{"c.txt", "x.txt", "y.txt", "z.txt"}
        << ran + QStringList{u1, undoMark, "z.txt改名为c.txt，因重名未执行！"} << askRun.arg(2)
        << QStringList{"a.txt", "b.txt", "c.txt", "z.txt"};
    QTest::newRow("finished: taken back, the redo")
        << QStringList{"a.txt", "b.txt", "c.txt"}
        << ran + QStringList{u1, undoMark, "z.txt改名为c.txt！", "y.txt改名为b.txt！",
                             "x.txt改名为a.txt！", undoMark}
        << "撤销 2024/5/6 8:00:00 的改名（3 个文件）？" << QStringList{"x.txt", "y.txt", "z.txt"};
    QTest::newRow("finished after a stop: both parts taken back")
        << QStringList{"a.txt", "b.txt", "c.txt"}
        << ran + QStringList{u1, undoMark, "z.txt改名为c.txt！", u2, undoMark,
                             "y.txt改名为b.txt！", "x.txt改名为a.txt！", undoMark}
        << "撤销 2024/5/6 8:00:00 的改名（3 个文件）？" << QStringList{"x.txt", "y.txt", "z.txt"};
    QTest::newRow("a stopped redo gone on with")
        << QStringList{"b.txt", "c.txt", "x.txt"}
        << ran + QStringList{u1, undoMark, "z.txt改名为c.txt！", "y.txt改名为b.txt！",
                             "x.txt改名为a.txt！", undoMark, u2, undoMark, "a.txt改名为x.txt！"}
        << "撤销 2024/5/6 8:00:00 的改名（2 个文件）？" << QStringList{"x.txt", "y.txt", "z.txt"};
    QTest::newRow("a run after a stopped undo is the one taken back")
        << QStringList{"c.txt", "q.txt", "y.txt"}
        << ran + QStringList{u1, undoMark, "z.txt改名为c.txt！", later, "x.txt改名为q.txt！"}
        << "撤销 2024/5/6 10:00:00 的改名（1 个文件）？" << QStringList{"c.txt", "x.txt", "y.txt"};
    QTest::newRow("an undo of an older version, without marks, taken back itself")
        << QStringList{"c.txt", "x.txt", "y.txt"} << ran + QStringList{u1, "z.txt改名为c.txt！"}
        << "撤销 2024/5/6 8:00:00 的改名（1 个文件）？" << QStringList{"x.txt", "y.txt", "z.txt"};
    QTest::newRow("lines none of the run's: the undo's own taken back")
        << QStringList{"r.txt", "x.txt", "y.txt", "z.txt"}
        << ran + QStringList{u1, undoMark, "q.txt改名为r.txt！"}
        << "撤销 2024/5/6 8:00:00 的改名（1 个文件）？"
        << QStringList{"q.txt", "x.txt", "y.txt", "z.txt"};
}

void TestUndoRun::stoppedUndoIsGoneOn()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, log);
    QFETCH(QString, question);
    QFETCH(QStringList, after);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create(files));
    writeLog(folder, utf8Lines(log));
    const std::unique_ptr<RunFiles> disk = makeDiskFiles();
    const std::optional<LastRun> offered = lastRunToUndo(*disk, folder.path(), utf8Page(), u"Quillmark");
    QVERIFY(offered);
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(host.questions, QStringList{question});
    QCOMPARE("撤销 " + offered->dateAndTime + " 的改名（" + QString::number(offered->files)
                 + " 个文件）？",
             question);
    QVERIFY2(host.messages.isEmpty(), qPrintable(host.messages.join(u'\n')));
    QCOMPARE(outcome.end, RenameOutcome::End::Finished);
    QCOMPARE(folder.files(), after);
    // The undo's own block: its marks around its entries.
    const QByteArray written = folder.log().mid(utf8Lines(log).size());
    QVERIFY(written.startsWith(utf8Lines({undoHeader(), undoMark})));
    QVERIFY(written.endsWith(utf8Lines({undoMark})));
}

// A full disk stops an undo at the file whose entry it could not write; the next undo takes
// back the rest of the run, and says that the file stopped at is no longer under its new name.
void TestUndoRun::undoStoppedByAFullDiskIsFinishedByTheNext()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt", "c.txt", "d.txt"}));
    RecordingRenameHost run;
    pointAt(run, folder, {"a.txt", "b.txt", "c.txt", "d.txt"});
    run.mode = RenameMode::Numbering;
    run.prefix = "img";
    QCOMPARE(runOnDisk(run).renamed, 4);
    RecordingFiles full;
    full.failAppendsFrom = 2; // the header and one entry go out
    RecordingUndoHost stopped;
    stopped.folder = folder.path();
    QCOMPARE(undoWith(stopped, full).end, RenameOutcome::End::EntryLost);
    QCOMPARE(folder.files(), (QStringList{"c.txt", "d.txt", "img0.txt", "img1.txt"}));

    RecordingUndoHost host;
    host.folder = folder.path();
    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(host.questions, QStringList{"撤销 2024/5/6 7:08:09 的改名（3 个文件）？"});
    QCOMPARE(host.messages, QStringList{"img2.txt已不存在,无法恢复为c.txt!"});
    QCOMPARE(outcome.renamed, 2);
    QVERIFY(eachUnderItsFirstName(folder));
    QCOMPARE(folder.files(), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}));
    QVERIFY(folder.log().endsWith(utf8Lines({undoHeader(), undoMark, "img3.txt改名为d.txt！",
                                             undoHeader(), undoMark, "img1.txt改名为b.txt！",
                                             "img0.txt改名为a.txt！", undoMark})));

    // Finished now: the next undo is the redo of both parts.
    RecordingUndoHost redo;
    redo.folder = folder.path();
    QCOMPARE(undoOnDisk(redo).renamed, 3);
    QCOMPARE(redo.questions, QStringList{"撤销 2024/5/7 8:00:00 的改名（3 个文件）？"});
    QCOMPARE(folder.files(), (QStringList{"c.txt", "img0.txt", "img1.txt", "img3.txt"}));
}

// A renamed entry whose new name ends like a refusal is taken back where the folder holds a
// file of that new name; a refusal of the same look, whose folder holds none, is passed over.
void TestUndoRun::newNameEndingLikeARefusal_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("afterRun");
    QTest::newRow("a replacement ending like the collision's")
        << QStringList{"a"} << "b，因重名未执行" << QStringList{"b，因重名未执行"};
    QTest::newRow("like the failure's, beside a file of the name it reads as")
        << QStringList{"a", "b"} << "b，因出错未执行" << QStringList{"b", "b，因出错未执行"};
}

void TestUndoRun::newNameEndingLikeARefusal()
{
    QFETCH(QStringList, files);
    QFETCH(QString, replacement);
    QFETCH(QStringList, afterRun);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create(files));
    RecordingRenameHost run;
    pointAt(run, folder, {"a"});
    run.search = "a";
    run.replacement = replacement;
    QCOMPARE(runOnDisk(run).renamed, 1);
    QCOMPARE(folder.files(), afterRun);
    const std::unique_ptr<RunFiles> disk = makeDiskFiles();
    QVERIFY(lastRunToUndo(*disk, folder.path(), utf8Page(), u"Quillmark"));

    RecordingUndoHost undo;
    undo.folder = folder.path();
    const RenameOutcome outcome = undoOnDisk(undo);

    QCOMPARE(outcome.renamed, 1);
    QVERIFY(undo.messages.isEmpty());
    QCOMPARE(folder.files(), files);
    QVERIFY(eachUnderItsFirstName(folder));

    // The same line as the refusal it also reads as: the folder holds no file of the longer
    // name, so there is nothing to take back.
    TestFolder refused;
    QVERIFY2(refused.isValid(), qPrintable(refused.errorString()));
    QVERIFY(refused.create({"a", "b"}));
    writeLog(refused, utf8Lines({header(), "a改名为" + replacement + "！"}));
    QVERIFY(!lastRunToUndo(*disk, refused.path(), utf8Page(), u"Quillmark"));
    RecordingUndoHost nothing;
    nothing.folder = refused.path();
    QCOMPARE(undoOnDisk(nothing).end, RenameOutcome::End::StoppedAtCheck);
    QCOMPARE(nothing.messages, QStringList{"没有可以撤销的改名！"});
    QCOMPARE(refused.files(), (QStringList{"a", "b"}));
}

// Each block is read in the code page it was written in, whatever the undo's: a run under GBK
// is undone under UTF-8 and the reverse, and the redo reads the two blocks each in its own.
void TestUndoRun::blocksReadInTheCodePageTheyWereWrittenIn_data()
{
    QTest::addColumn<bool>("runInGbk");
    QTest::newRow("run in GBK, undone in UTF-8") << true;
    QTest::newRow("run in UTF-8, undone in GBK") << false;
}

void TestUndoRun::blocksReadInTheCodePageTheyWereWrittenIn()
{
    QFETCH(bool, runInGbk);
    const CodePage &runPage = runInGbk ? gbkPage() : utf8Page();
    const CodePage &undoPage = runInGbk ? utf8Page() : gbkPage();
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"照片一.jpg", "照片二.jpg", "a.jpg"}));
    const QStringList files = folder.files();
    RecordingRenameHost run;
    pointAt(run, folder, {"a.jpg", "照片一.jpg", "照片二.jpg"});
    run.search = "照片";
    run.replacement = "相片";
    QCOMPARE(runOnDisk(run, runPage).renamed, 2);
    QVERIFY(folder.log().contains(runPage.encode(u"照片一.jpg改名为相片一.jpg！")));
    const QStringList afterRun = folder.files();

    RecordingUndoHost undo;
    undo.folder = folder.path();
    QCOMPARE(undoOnDisk(undo, undoPage).renamed, 2);
    QCOMPARE(undo.questions, QStringList{"撤销 2024/5/6 7:08:09 的改名（2 个文件）？"});
    QVERIFY(undo.messages.isEmpty());
    QCOMPARE(folder.files(), files);
    QVERIFY(eachUnderItsFirstName(folder));
    QVERIFY(folder.log().endsWith(undoPage.encode(QStringLiteral("相片一.jpg改名为照片一.jpg！\r\n") + undoMark
                                                  + "\r\n")));

    RecordingUndoHost redo;
    redo.folder = folder.path();
    QCOMPARE(undoOnDisk(redo, runPage).renamed, 2);
    QCOMPARE(folder.files(), afterRun);
}

// A last run that no code page reads whole and that then gives nothing to undo is said to be
// unreadable, not "nothing to undo".
void TestUndoRun::lastRunInNoCodePage()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt"}));
    const QByteArray log = utf8Lines({header()}) + "\xff\xfe\xb8\xff\xc4\xff x.txt\xff\r\n";
    writeLog(folder, log);
    const std::unique_ptr<RunFiles> disk = makeDiskFiles();
    QVERIFY(lastRunToUndo(*disk, folder.path(), utf8Page(), u"Quillmark"));
    for (const CodePage *page : {&utf8Page(), &gbkPage()}) {
        RecordingUndoHost host;
        host.folder = folder.path();
        const RenameOutcome outcome = undoOnDisk(host, *page);
        QCOMPARE(outcome.end, RenameOutcome::End::LogUnavailable);
        QCOMPARE(host.calls, QStringList{"message:无法读取文件夹 " + folder.path()
                                         + " 中的改名日志 QuillmarkLog.txt（无法识别上次改名记录的编码），"
                                           "没有恢复任何文件。"});
        QCOMPARE(folder.log(), log);
        QCOMPARE(folder.files(), QStringList{"x.txt"});
    }
}

// The logged new name is matched as it stands: a file whose name differs from it in letter
// case alone is not the file the run renamed.
void TestUndoRun::newNameMatchedWithItsLetterCase()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt"}));
    writeLog(folder, utf8Lines({header(), "a.txt改名为X.txt！"}));
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(host.messages, QStringList{"X.txt已不存在,无法恢复为a.txt!"});
    QCOMPARE(outcome.renamed, 0);
    QCOMPARE(folder.files(), QStringList{"x.txt"});
    QCOMPARE(folder.origin("x.txt"), "x.txt");
}

// A line longer than any entry can be (a log damaged, or edited by hand) is reported by its
// first 200 characters, and the rest of the run is taken back.
void TestUndoRun::lineTooLongForAnyEntry()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"x.txt", "y.txt"}));
    const QString start = QString(100, u'长') + QString(150, u'a');
    const QByteArray longLine = (start + QString(100000, u'b') + "改名为x.txt！").toUtf8();
    writeLog(folder, utf8Lines({header(), "a.txt改名为x.txt！"}) + longLine + "\r\n"
                         + utf8Lines({"c.txt改名为y.txt！"}));
    RecordingUndoHost host;
    host.folder = folder.path();

    const RenameOutcome outcome = undoOnDisk(host);

    QCOMPARE(host.questions, QStringList{"撤销 2024/5/6 7:08:09 的改名（3 个文件）？"});
    // The line after it may be the end of a split one.
    QCOMPARE(host.messages,
             (QStringList{"无法从日志确定c.txt改名为y.txt！的原名,未恢复!",
                          "改名日志中的一行过长，已损坏（" + start.left(200) + "…）,未恢复!"}));
    QCOMPARE(outcome.renamed, 1);
    QCOMPARE(outcome.refused, 2);
    QCOMPARE(folder.files(), (QStringList{"a.txt", "y.txt"}));
}

QTEST_GUILESS_MAIN(TestUndoRun)
#include "tst_undorun.moc"
