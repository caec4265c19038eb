#include "engine/runfiles.h"

#include "enginefixture.h"

#include <QFileInfo>
#include <QTest>

class TestRunFiles : public QObject
{
    Q_OBJECT

private slots:
    void logIsCreatedInTheFolderAndAppended();
    void logThroughLinkIsRefused();
    void logWhereAFolderStandsIsRefused();
    void appendWithoutOpenLogFails();
    void renamesWithoutReplacing();
};

void TestRunFiles::logIsCreatedInTheFolderAndAppended()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    QVERIFY(files->openLog(folder.path()).has_value());
    QCOMPARE(folder.entries(), QStringList{"QuillmarkLog.txt"});
    QVERIFY(files->appendLog("first\r\n").has_value());
    QCOMPARE(folder.log(), QByteArray("first\r\n"));
    files->closeLog();
    QVERIFY(files->openLog(folder.path()).has_value());
    QVERIFY(files->appendLog("second\r\n").has_value());
    files->closeLog();
    QCOMPARE(folder.log(), QByteArray("first\r\nsecond\r\n"));
}

void TestRunFiles::logThroughLinkIsRefused()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"elsewhere.txt"}));
    QVERIFY(QFile::link(folder.filePath("elsewhere.txt"), folder.filePath("QuillmarkLog.txt")));
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    const auto opened = files->openLog(folder.path());
    QVERIFY(!opened.has_value());
    QCOMPARE(opened.error(), ELOOP);
    QVERIFY(!files->appendLog("x").has_value());
    QCOMPARE(folder.origin("elsewhere.txt"), QStringLiteral("elsewhere.txt"));
}

void TestRunFiles::logWhereAFolderStandsIsRefused()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(QDir(folder.path()).mkdir("QuillmarkLog.txt"));
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    const auto opened = files->openLog(folder.path());
    QVERIFY(!opened.has_value());
    QCOMPARE(opened.error(), EISDIR);
    QCOMPARE(files->openLog(folder.filePath("absent")).error(), ENOENT);
}

void TestRunFiles::appendWithoutOpenLogFails()
{
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    QCOMPARE(files->appendLog("x").error(), EBADF);
    files->closeLog(); // harmless twice
    files->closeLog();
}

void TestRunFiles::renamesWithoutReplacing()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(folder.create({"a.txt", "b.txt"}));
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    QCOMPARE(files->rename(folder.path(), "a.txt", "b.txt"), RenameResult::Exists);
    QCOMPARE(files->rename(folder.path(), "a.txt", "文件.txt"), RenameResult::Renamed);
    QCOMPARE(files->rename(folder.path(), "a.txt", "c.txt"), RenameResult::Failed);
    QCOMPARE(folder.entries(), (QStringList{"b.txt", "文件.txt"}));
    QCOMPARE(folder.origin("文件.txt"), QStringLiteral("a.txt"));
    QCOMPARE(folder.origin("b.txt"), QStringLiteral("b.txt"));
}

QTEST_GUILESS_MAIN(TestRunFiles)
#include "tst_runfiles.moc"
