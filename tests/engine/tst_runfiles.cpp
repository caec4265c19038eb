/*
 * Tests the disk side of a run against real folders: creating, appending to and locking the log,
 * and renaming files. Each RunFiles object is bound to a folder by openLog; appending, locking and
 * renaming work only between that call and closeLog, after which the object can be opened again.
 * The tests check both the results returned and what is then in the folder, with open and append
 * errors compared as errno values.
 */
#include "engine/runfiles.h"

#include "enginefixture.h"
#include "systemfixtures.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QTemporaryDir>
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
    void renamesStayInTheFolderOpened();
    void logIsLockedWhileOpen();
};

void TestRunFiles::logIsCreatedInTheFolderAndAppended()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    QVERIFY(files->openLog(folder.path()).has_value());
    // Opening alone creates the log, before anything is appended.
    QCOMPARE(folder.entries(), QStringList{"QuillmarkLog.txt"});
    QVERIFY(files->appendLog("first\r\n").has_value());
    // Read while the log is still open: an appended text must be in the file at once, not only
    // after closeLog.
    QCOMPARE(folder.log(), QByteArray("first\r\n"));
    files->closeLog();
    // Opening an existing log must keep its text; the second entry goes behind the first.
    QVERIFY(files->openLog(folder.path()).has_value());
    QVERIFY(files->appendLog("second\r\n").has_value());
    files->closeLog();
    QCOMPARE(folder.log(), QByteArray("first\r\nsecond\r\n"));
}

void TestRunFiles::logThroughLinkIsRefused()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    // The link gets a target that exists, so an open that followed it would succeed and the log
    // would be written into elsewhere.txt.
    QVERIFY(folder.create({"elsewhere.txt"}));
    QUILLMARK_MAKE_SYMLINK(folder.filePath("elsewhere.txt"), folder.filePath("QuillmarkLog.txt"));
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    const auto opened = files->openLog(folder.path());
    QVERIFY(!opened.has_value());
    // ELOOP is also what POSIX open reports for a symbolic link under O_NOFOLLOW.
    QCOMPARE(opened.error(), ELOOP);
    // A refused open leaves no log behind to append to.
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
    // The same object can try another folder after a failure. A missing folder is reported and not
    // created.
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
    // The names carry no path and are taken relative to the folder that openLog opened, so without
    // one there is nothing to rename in.
    QCOMPARE(files->rename("a.txt", "文件.txt"), RenameResult::Failed); // no folder open yet
    QVERIFY(files->openLog(folder.path()).has_value());
    QCOMPARE(files->rename("a.txt", "b.txt"), RenameResult::Exists);
    QCOMPARE(files->rename("a.txt", "文件.txt"), RenameResult::Renamed);
    // a.txt has just been renamed away. A missing source is Failed, not Exists, which stands for a
    // taken target.
    QCOMPARE(files->rename("a.txt", "c.txt"), RenameResult::Failed);
    files->closeLog();
    QCOMPARE(files->rename("文件.txt", "d.txt"), RenameResult::Failed);
    QCOMPARE(folder.entries(), (QStringList{"QuillmarkLog.txt", "b.txt", "文件.txt"}));
    QCOMPARE(folder.origin("文件.txt"), QStringLiteral("a.txt"));
    // After the refused rename, b.txt must still be the file created under that name, not a.txt in
    // its place.
    QCOMPARE(folder.origin("b.txt"), QStringLiteral("b.txt"));
}

// Another program moves the folder away and puts a new one in its place during the run: the
// renames and the log stay with the folder the run opened.
void TestRunFiles::renamesStayInTheFolderOpened()
{
    // The tested folder lies one level below the temporary one, so it can be moved and replaced
    // while the root stays.
    QTemporaryDir root;
    QVERIFY2(root.isValid(), qPrintable(root.errorString()));
    const QString path = root.filePath("照片");
    const QString movedPath = root.filePath("moved");
    QVERIFY(QDir().mkdir(path));
    for (const char *name : {"a.txt", "b.txt"}) {
        QFile file(path + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    QVERIFY(files->openLog(path).has_value());
    QCOMPARE(files->rename("a.txt", "n0.txt"), RenameResult::Renamed);

    if (!QDir().rename(path, movedPath)) {
        // Windows keeps an open folder from moving away, as it does a working folder: the path
        // goes on naming the folder opened, the renames stay in it, and it moves once closed.
        QVERIFY2(folderSeparator() == u'\\', "the folder could not be moved");
        QCOMPARE(files->rename("b.txt", "n1.txt"), RenameResult::Renamed);
        QVERIFY(files->appendLog("entry\r\n").has_value());
        files->closeLog();
        QVERIFY(QDir().rename(path, movedPath));
        QStringList moved = QDir(movedPath).entryList(QDir::Files);
        // Sorted again by character code, which puts the capital Q before n whatever order
        // entryList uses.
        moved.sort();
        QCOMPARE(moved, (QStringList{"QuillmarkLog.txt", "n0.txt", "n1.txt"}));
        return;
    }
    QVERIFY(QDir().mkdir(path));
    // The new folder gets a b.txt of its own, so a rename that went by the path would succeed as
    // well, only in the wrong folder. The result alone cannot tell the two apart; the folder
    // listings at the end do.
    QFile stranger(path + "/b.txt");
    QVERIFY(stranger.open(QIODevice::WriteOnly));
    stranger.close();

    QCOMPARE(files->rename("b.txt", "n1.txt"), RenameResult::Renamed);
    QVERIFY(files->appendLog("entry\r\n").has_value());
    files->closeLog();
    QStringList moved = QDir(movedPath).entryList(QDir::Files);
    moved.sort();
    QCOMPARE(moved, (QStringList{"QuillmarkLog.txt", "n0.txt", "n1.txt"}));
    // Neither the log nor n1.txt may turn up in the new folder, and its b.txt must still be there.
    QCOMPARE(QDir(path).entryList(QDir::Files), QStringList{"b.txt"});
}

// The open log is the folder's lock: a second open of it waits for nothing and is told.
void TestRunFiles::logIsLockedWhileOpen()
{
    TestFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    const std::unique_ptr<RunFiles> first = makeDiskFiles();
    // Both objects live in one process, so the lock has to tell two opens of a file apart. POSIX
    // fcntl record locks belong to the process and would let the second one through.
    const std::unique_ptr<RunFiles> second = makeDiskFiles();
    QVERIFY(first->openLog(folder.path()).has_value());
    QCOMPARE(first->lockLog(), LockResult::Locked);
    // Opening does not take the lock and succeeds while another object holds it; only lockLog
    // reports the conflict.
    QVERIFY(second->openLog(folder.path()).has_value());
    QCOMPARE(second->lockLog(), LockResult::HeldElsewhere);
    second->closeLog();
    first->closeLog();
    // Closing the log gave up the first object's lock, so the second one gets it now.
    QVERIFY(second->openLog(folder.path()).has_value());
    QCOMPARE(second->lockLog(), LockResult::Locked);
    QCOMPARE(first->lockLog(), LockResult::Unsupported); // no log open: nothing to lock
}

QTEST_GUILESS_MAIN(TestRunFiles)
#include "tst_runfiles.moc"
