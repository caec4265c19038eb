// Drives as on a system without drive letters, nested mount points and all: which volume a path
// lies on, the working folder each volume keeps, and the drive change that falls back silently.

#include "pane/drives.h"
#include "pane/folderpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A path written in the POSIX form as this system writes it: itself on POSIX; on Windows the
// same folders on the system drive ("/" is "C:\", "/home/ann" is "C:\home\ann").
QString here(const QString &posixPath)
{
    return QDir::toNativeSeparators(QDir::rootPath() + posixPath.mid(1));
}

// Volumes of those roots; the POSIX ones as this system writes them.
QList<Volume> volumes(const QStringList &roots)
{
    QList<Volume> list;
    for (const QString &root : roots)
        list.append({root.startsWith(u'/') ? here(root) : root, u"ext4"_s});
    return list;
}

// The process works in another folder while it lives.
class WorkingIn
{
public:
    explicit WorkingIn(const QString &folder) : m_previous(QDir::currentPath())
    {
        if (!QDir::setCurrent(folder))
            qWarning("cannot work in %s", qPrintable(folder));
    }
    ~WorkingIn() { QDir::setCurrent(m_previous); }
    WorkingIn(const WorkingIn &) = delete;
    WorkingIn &operator=(const WorkingIn &) = delete;

private:
    QString m_previous;
};

// Drives on POSIX roots as this system writes them, with the process and program folders given.
// A drive other than the process folder's starts at the folder the system keeps for it: the
// root on POSIX, and on Windows the same for every drive letter but the one the process works
// on, which keeps the process's working folder. So they are made while the process works at
// the root of the system drive, where "/" lies, wherever the tests were started from.
Drives posixDrives(const QStringList &roots, const QString &processFolder,
                   const QString &ownFolder)
{
    const WorkingIn systemRoot(here(u"/"_s));
    return Drives(volumes(roots), here(processFolder), here(ownFolder));
}

} // namespace

class TestDrives : public QObject
{
    Q_OBJECT
private slots:
    void driveOfIsTheLongestRoot_data();
    void driveOfIsTheLongestRoot();
    void rootIsAlwaysADrive();
    void workingFoldersStartAtTheProcessFolderOrTheRoot();
    void noteFolderMovesOnlyItsDrivesWorkingFolder();
    void ownDriveHoldsTheProgramsFolder();
    void changeToAReadableDrive();
    void changeToAnUnreadableDriveFallsBack();
    void changeFallsBackWhenTheWorkingFolderVanished();
    void changeBeforeAnyFolderIsShown();
    void systemDrives();
};

void TestDrives::driveOfIsTheLongestRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("root");
    QTest::newRow("root itself") << u"/"_s << u"/"_s;
    QTest::newRow("plain folder on the root volume") << u"/etc/ssh"_s << u"/"_s;
    QTest::newRow("mount point itself") << u"/home"_s << u"/home"_s;
    QTest::newRow("below a mount point") << u"/home/ann/docs"_s << u"/home"_s;
    QTest::newRow("name that only starts like a mount point") << u"/homer"_s << u"/"_s;
    QTest::newRow("nested mount wins") << u"/home/ann/usb/照片"_s << u"/home/ann/usb"_s;
    QTest::newRow("beside the nested mount") << u"/home/ann/usb2"_s << u"/home"_s;
    QTest::newRow("chinese mount point") << u"/media/U盘/照片"_s << u"/media/U盘"_s;
    QTest::newRow("path cleaned first") << u"/home/ann/../../etc/"_s << u"/"_s;
    QTest::newRow("trailing separator") << u"/media/U盘/"_s << u"/media/U盘"_s;
}

void TestDrives::driveOfIsTheLongestRoot()
{
    QFETCH(QString, path);
    QFETCH(QString, root);
    const Drives drives =
        posixDrives({u"/"_s, u"/home"_s, u"/home/ann/usb"_s, u"/media/U盘"_s}, u"/"_s, u"/"_s);
    QCOMPARE(drives.root(drives.driveOf(here(path))), here(root));
}

void TestDrives::rootIsAlwaysADrive()
{
    const Drives drives = posixDrives({u"/srv"_s}, u"/srv/www"_s, u"/usr/bin"_s);
    QCOMPARE(drives.count(), 2);
    QCOMPARE(drives.root(0), here(u"/"_s));
    QCOMPARE(drives.root(drives.driveOf(here(u"/usr/bin"_s))), here(u"/"_s));
    QCOMPARE(drives.root(drives.ownDrive()), here(u"/"_s));
}

void TestDrives::workingFoldersStartAtTheProcessFolderOrTheRoot()
{
    const Drives drives = posixDrives({u"/"_s, u"/home"_s, u"/media/usb"_s}, u"/home/ann/照片/"_s,
                                      u"/usr/bin"_s);
    QCOMPARE(drives.workingFolder(drives.driveOf(here(u"/home"_s))), here(u"/home/ann/照片"_s));
    QCOMPARE(drives.workingFolder(drives.driveOf(here(u"/"_s))), here(u"/"_s));
    QCOMPARE(drives.workingFolder(drives.driveOf(here(u"/media/usb"_s))), here(u"/media/usb"_s));
}

void TestDrives::noteFolderMovesOnlyItsDrivesWorkingFolder()
{
    Drives drives = posixDrives({u"/"_s, u"/home"_s, u"/media/usb"_s}, u"/home/ann"_s, u"/"_s);
    const qsizetype home = drives.driveOf(here(u"/home"_s));
    const qsizetype usb = drives.driveOf(here(u"/media/usb"_s));
    const qsizetype root = drives.driveOf(here(u"/"_s));

    drives.noteFolder(here(u"/media/usb/相册/2024"_s));
    QCOMPARE(drives.workingFolder(usb), here(u"/media/usb/相册/2024"_s));
    QCOMPARE(drives.workingFolder(home), here(u"/home/ann"_s));
    QCOMPARE(drives.workingFolder(root), here(u"/"_s));

    drives.noteFolder(here(u"/etc/"_s));
    QCOMPARE(drives.workingFolder(root), here(u"/etc"_s));
    QCOMPARE(drives.workingFolder(usb), here(u"/media/usb/相册/2024"_s));
}

void TestDrives::ownDriveHoldsTheProgramsFolder()
{
    const Drives drives =
        posixDrives({u"/"_s, u"/opt"_s, u"/home"_s}, u"/home/ann"_s, u"/opt/quillmark/bin"_s);
    QCOMPARE(drives.root(drives.ownDrive()), here(u"/opt"_s));
    // The process's working folder lies elsewhere, so the own drive starts at its root.
    QCOMPARE(drives.workingFolder(drives.ownDrive()), here(u"/opt"_s));
}

void TestDrives::changeToAReadableDrive()
{
    QTemporaryDir one, two;
    QVERIFY2(one.isValid(), qPrintable(one.errorString()));
    QVERIFY2(two.isValid(), qPrintable(two.errorString()));
    QVERIFY(QDir(two.path()).mkdir(u"子目录"_s));
    Drives drives(volumes({u"/"_s, one.path(), two.path()}), one.path(), one.path());
    const qsizetype second = drives.driveOf(two.path());
    drives.noteFolder(two.filePath(u"子目录"_s));

    const Drives::Change change = drives.change(second, one.path());
    QCOMPARE(change.folder, toFolderPath(two.filePath(u"子目录"_s)));
    QCOMPARE(change.drive, second);
}

void TestDrives::changeToAnUnreadableDriveFallsBack()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString shown = toFolderPath(dir.path()); // in the folder path format, as the list has it
    const QString missing = dir.filePath(u"no-medium"_s); // a drive that cannot be read
    const Drives drives(volumes({u"/"_s, dir.path(), missing}), dir.path(), dir.path());
    const qsizetype shownDrive = drives.driveOf(dir.path());
    const qsizetype unreadable = drives.driveOf(missing);
    QVERIFY(unreadable != shownDrive);

    const Drives::Change change = drives.change(unreadable, shown);
    QCOMPARE(change.folder, shown);
    QCOMPARE(change.drive, shownDrive);
    // Going back is itself a drive change, and that one stays put.
    const Drives::Change back = drives.change(change.drive, change.folder);
    QCOMPARE(back.folder, shown);
    QCOMPARE(back.drive, shownDrive);
}

void TestDrives::changeFallsBackWhenTheWorkingFolderVanished()
{
    QTemporaryDir one, two;
    QVERIFY2(one.isValid(), qPrintable(one.errorString()));
    QVERIFY2(two.isValid(), qPrintable(two.errorString()));
    const QString gone = two.filePath(u"gone"_s);
    QVERIFY(QDir().mkdir(gone));
    Drives drives(volumes({u"/"_s, one.path(), two.path()}), one.path(), one.path());
    drives.noteFolder(gone);
    QVERIFY(QDir().rmdir(gone));

    const Drives::Change change = drives.change(drives.driveOf(two.path()), one.path());
    QCOMPARE(change.folder, one.path());
    QCOMPARE(change.drive, drives.driveOf(one.path()));
}

void TestDrives::changeBeforeAnyFolderIsShown()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString gone = dir.filePath(u"gone"_s);
    // The process's working folder no longer exists: the drive's root stands in.
    const Drives drives(volumes({u"/"_s, dir.path()}), gone, gone);
    const Drives::Change change = drives.change(drives.ownDrive(), QString());
    QCOMPARE(change.folder, toFolderPath(dir.path()));
    QCOMPARE(change.drive, drives.ownDrive());

    // Nor can the root be read: "/" is where the list starts.
    const QString missing = dir.filePath(u"missing"_s);
    const Drives none(volumes({u"/"_s, missing}), missing, missing);
    const Drives::Change last = none.change(none.ownDrive(), QString());
    QCOMPARE(last.folder, here(u"/"_s));
    QCOMPARE(last.drive, none.driveOf(here(u"/"_s)));
}

void TestDrives::systemDrives()
{
    const Drives drives;
    QVERIFY(drives.count() >= 1);
    QCOMPARE(drives.root(drives.driveOf(here(u"/"_s))), here(u"/"_s));
    const QString current = toFolderPath(QDir::currentPath());
    QCOMPARE(drives.workingFolder(drives.driveOf(current)), current);
    QCOMPARE(drives.ownDrive(), drives.driveOf(QCoreApplication::applicationDirPath()));
}

QTEST_GUILESS_MAIN(TestDrives)
#include "tst_drives.moc"
