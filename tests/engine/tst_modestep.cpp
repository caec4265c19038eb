/*
 * Checks what a single rename step leaves behind: the message the host shows, the entry the log
 * gets, the counters in the outcome and the files on disk. Each case creates files in a
 * TestFolder, opens a RenameLog inside a block, passes host, files, log and outcome to
 * renameAndRecord in a ModeContext, and reads the folder only after the block has ended. One table
 * runs over files that record their calls, the other over files that ignore letter case and can
 * refuse chosen renames.
 */
#include "engine/errortext.h"
#include "engine/modestep.h"

#include "caseinsensitivefiles.h"
#include "enginefixture.h"

#include <QRegularExpression>

#include <QTest>

class TestModeStep : public QObject
{
    Q_OBJECT

private slots:
    void messages();
    void outcomes_data();
    void outcomes();
    void caseInsensitiveFileSystem_data();
    void caseInsensitiveFileSystem();
};

void TestModeStep::messages()
{
    QCOMPARE(emptyNameMessage("cad.JPG"), QStringLiteral("cad.JPG改名后为空名,故保留原名!"));
    // The old name goes in first and the wanted name second. Swapped arguments would still make a
    // plausible sentence, so the whole text is compared.
    QCOMPARE(collisionMessage("x1.txt", "x.txt"),
             QStringLiteral("x1.txt改名后与x.txt同名,故保留原名!"));
}

void TestModeStep::outcomes_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("failRename");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("filesAfter");
    QTest::addColumn<qsizetype>("renamed");
    QTest::addColumn<qsizetype>("refused");
    QTest::addColumn<qsizetype>("failed");
    // In each row exactly one of the three counters is 1, so a step that is counted twice or under
    // the wrong heading fails.
    QTest::newRow("renamed") << "新.txt" << false << QStringList{} << "旧.txt改名为新.txt！"
                             << QStringList{"other.txt", "新.txt"} << qsizetype(1)
                             << qsizetype(0) << qsizetype(0);
    QTest::newRow("exists") << "other.txt" << false
                            << QStringList{"旧.txt改名后与other.txt同名,故保留原名!"}
                            << "旧.txt改名为other.txt，因重名未执行！"
                            << QStringList{"other.txt", "旧.txt"} << qsizetype(0) << qsizetype(1)
                            << qsizetype(0);
    // A failure gets its own wording in the log but no message from this step, unlike a name that
    // is already taken.
    QTest::newRow("failed") << "新.txt" << true << QStringList{} << "旧.txt改名为新.txt，因出错未执行！"
                            << QStringList{"other.txt", "旧.txt"} << qsizetype(0) << qsizetype(0)
                            << qsizetype(1);
}

void TestModeStep::outcomes()
{
    QFETCH(QString, newName);
    QFETCH(bool, failRename);
    QFETCH(QStringList, messages);
    QFETCH(QString, entry);
    QFETCH(QStringList, filesAfter);
    QFETCH(qsizetype, renamed);
    QFETCH(qsizetype, refused);
    QFETCH(qsizetype, failed);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"旧.txt", "other.txt"}));
    RecordingFiles files;
    // The wanted name is free in the folder, so this refusal alone makes the step fail.
    if (failRename)
        files.failRenamesTo = QStringList{newName};
    // The host is built on the same files object, so its messages land in files.calls among the
    // file operations and their order can be compared.
    InterleavedHost host(files);
    RenameOutcome outcome;
    {
        // The log lives only inside this block: its closing is among the recorded calls, and its
        // text is complete, before the checks read either.
        RenameLog log(files, utf8Page());
        QVERIFY(log.open(folder.path(), fixedDateAndTime).has_value());
        ModeContext context{host, files, log, outcome};
        renameAndRecord(context, "旧.txt", newName);
    }
    QCOMPARE(host.messages, messages);
    QCOMPARE(folder.log(), utf8Lines({header(), entry}));
    QCOMPARE(folder.files(), filesAfter);
    QCOMPARE(outcome.renamed, renamed);
    QCOMPARE(outcome.refused, refused);
    QCOMPARE(outcome.failed, failed);
    // The message is closed before the entry is written.
    QStringList calls{"open", "lock", "append", "rename:旧.txt>" + newName, "append", "close"};
    // Index 3 is the rename and index 4 the append of the entry, so the message goes between them.
    // The rename is expected in the list even when the name is taken.
    if (!messages.isEmpty())
        calls.insert(4, "message");
    QCOMPARE(files.calls, calls);
}

void TestModeStep::caseInsensitiveFileSystem_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("refused"); // "second step", "both ways back" or none
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("entry"); // a pattern where the name is the temporary one
    QTest::addColumn<QString>("filesAfter"); // a pattern over the entries joined by "|"
    QTest::newRow("case alone: the file itself takes the new case")
        << QStringList{"IMG0.JPG", "b.JPG"} << "IMG0.JPG" << "img0.JPG" << ""
        << QStringList{} << "IMG0\\.JPG改名为img0\\.JPG！" << "QuillmarkLog\\.txt\\|b\\.JPG\\|img0\\.JPG";
    // "B.txt" names the existing b.txt here, so the step is refused. The message spells the name
    // as it was asked for, not as it stands on disk.
    QTest::newRow("another file bears the new name in another case")
        << QStringList{"a.txt", "b.txt"} << "a.txt" << "B.txt" << ""
        << QStringList{"a.txt改名后与B.txt同名,故保留原名!"}
        << "a\\.txt改名为B\\.txt，因重名未执行！" << "QuillmarkLog\\.txt\\|a\\.txt\\|b\\.txt";
    // The file goes from IMG0.JPG to a temporary name and from there to img0.JPG. With that second
    // step refused it goes back to IMG0.JPG, and the entry reads as a failure.
    QTest::newRow("case alone, the second step refused: the old name back")
        << QStringList{"IMG0.JPG"} << "IMG0.JPG" << "img0.JPG" << "second step" << QStringList{}
        << "IMG0\\.JPG改名为img0\\.JPG，因出错未执行！" << "IMG0\\.JPG\\|QuillmarkLog\\.txt";
    // The temporary name is not known beforehand, so the entry's pattern captures it in a group,
    // which later serves to look the file up.
    QTest::newRow("case alone, no way on and no way back: the log says where the file is")
        << QStringList{"IMG0.JPG"} << "IMG0.JPG" << "img0.JPG" << "both ways back"
        << QStringList{} << "IMG0\\.JPG改名为(quillmark-[0-9a-z]+\\.tmp)！"
        << "QuillmarkLog\\.txt\\|quillmark-[0-9a-z]+\\.tmp";
}

void TestModeStep::caseInsensitiveFileSystem()
{
    QFETCH(QStringList, files);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QString, refused);
    QFETCH(QStringList, messages);
    QFETCH(QString, entry);
    QFETCH(QString, filesAfter);
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create(files));
    CaseInsensitiveFiles caseless;
    const auto fromTemporary = [](const QString &from) { return from.startsWith("quillmark-"); };
    // Refusals go by the name the file is leaving, so the first step, away from the old name, is
    // let through. With an empty column nothing is refused.
    if (refused == "second step")
        caseless.refuse = [=](const QString &from, const QString &to) {
            return fromTemporary(from) && to == newName;
        };
    else if (refused == "both ways back")
        caseless.refuse = [=](const QString &from, const QString &) { return fromTemporary(from); };
    RecordingRenameHost host;
    RenameOutcome outcome;
    {
        RenameLog log(caseless, utf8Page());
        QVERIFY(log.open(folder.path(), fixedDateAndTime).has_value());
        ModeContext context{host, caseless, log, outcome};
        renameAndRecord(context, oldName, newName);
    }
    QCOMPARE(host.messages, messages);
    const QStringList lines = QString::fromUtf8(folder.log()).split("\r\n");
    // Header and entry each end in CR LF, so the split gives an empty third part. Another size
    // means a missing or an extra line.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], header());
    const QRegularExpressionMatch line = QRegularExpression("^" + entry + "$").match(lines[1]);
    QVERIFY2(line.hasMatch(), qPrintable(lines[1]));
    const QString after = folder.entries().join(u'|');
    QVERIFY2(QRegularExpression("^" + filesAfter + "$").match(after).hasMatch(),
             qPrintable(after));
    // The file is the same file whatever its name now.
    const QString standsUnder = line.lastCapturedIndex() == 1 ? line.captured(1)
        : outcome.renamed ? newName : oldName;
    // The file must still be the one created under the old name, not another one in its place.
    // Only the row with a group in its pattern reaches index 1; the others go by the counter.
    QCOMPARE(folder.origin(standsUnder), oldName);
}

QTEST_GUILESS_MAIN(TestModeStep)
#include "tst_modestep.moc"
