#include "engine/modestep.h"

#include "enginefixture.h"

#include <QTest>

class TestModeStep : public QObject
{
    Q_OBJECT

private slots:
    void messages();
    void outcomes_data();
    void outcomes();
};

void TestModeStep::messages()
{
    QCOMPARE(emptyNameMessage("cad.JPG"), QStringLiteral("cad.JPG改名后为空名,故保留原名!"));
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
    QTest::newRow("renamed") << "新.txt" << false << QStringList{} << "旧.txt改名为新.txt！"
                             << QStringList{"other.txt", "新.txt"} << qsizetype(1)
                             << qsizetype(0) << qsizetype(0);
    QTest::newRow("exists") << "other.txt" << false
                            << QStringList{"旧.txt改名后与other.txt同名,故保留原名!"}
                            << "旧.txt改名为other.txt，因重名未执行！"
                            << QStringList{"other.txt", "旧.txt"} << qsizetype(0) << qsizetype(1)
                            << qsizetype(0);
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
    if (failRename)
        files.failRenamesTo = QStringList{newName};
    InterleavedHost host(files);
    RenameOutcome outcome;
    {
        RenameLog log(files, utf8Page());
        QVERIFY(log.open(folder.path(), fixedDateAndTime).has_value());
        ModeContext context{host, files, log, folder.path(), outcome};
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
    if (!messages.isEmpty())
        calls.insert(4, "message");
    QCOMPARE(files.calls, calls);
}

QTEST_GUILESS_MAIN(TestModeStep)
#include "tst_modestep.moc"
