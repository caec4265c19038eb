/*
 * Checks the functions that bring a path to the system's own absolute form and find its root. Two
 * tests are driven by tables of fixed paths, one row per case, and create none of the folders they
 * name. The other two use real folders: one switches the process's working folder for a moment,
 * the other takes the root that the system reports.
 */
#include "platform/paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The system's own path form: each row names the system it holds on ("/" or "\" as the
// separator), and runs where that is this system's separator.
class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void absoluteCleanPath_data();
    void absoluteCleanPath();
    void roots_data();
    void roots();
    void relativeFromTheWorkingFolder();
    void systemRootIsAFolderThatIsThere();
};

void TestPaths::absoluteCleanPath_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("posix root") << "/" << "/" << "/";
    QTest::newRow("posix trailing separator") << "/" << "/srv/照片/" << "/srv/照片";
    QTest::newRow("posix dots") << "/" << "/srv/./a/../b" << "/srv/b";
    // A ".." at the root has nothing to remove and is dropped, so "/../srv" gives "/srv".
    QTest::newRow("posix above the root") << "/" << "/../srv" << "/srv";
    // A root keeps its separator, though a trailing one is cut elsewhere: "C:\" stays whole, while
    // "C:\Photos\" loses its last character.
    QTest::newRow("windows drive root") << "\\" << "C:\\" << "C:\\";
    QTest::newRow("windows drive root, slash") << "\\" << "C:/" << "C:\\";
    QTest::newRow("windows lower-case drive") << "\\" << "c:\\Photos" << "C:\\Photos";
    QTest::newRow("windows trailing separator") << "\\" << "C:\\Photos\\" << "C:\\Photos";
    QTest::newRow("windows forward slashes") << "\\" << "C:/照片/2024" << "C:\\照片\\2024";
    QTest::newRow("windows dots") << "\\" << "C:\\a\\.\\b\\..\\c" << "C:\\a\\c";
    QTest::newRow("windows above the root") << "\\" << "C:\\..\\..\\x" << "C:\\x";
    QTest::newRow("windows share") << "\\" << "\\\\server\\share\\dir\\" << "\\\\server\\share\\dir";
}

void TestPaths::absoluteCleanPath()
{
    QFETCH(QString, separator);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    if (separator != QString(folderSeparator()))
        QSKIP("a row of the other system's path form");
    // The leading :: is needed: inside the class the plain name finds the test slot, which hides
    // the function under test.
    QCOMPARE(::absoluteCleanPath(path), expected);
}

void TestPaths::roots_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("root");
    QTest::newRow("posix") << "/" << "/srv/照片" << "/";
    QTest::newRow("windows drive") << "\\" << "D:\\照片\\2024" << "D:\\";
    QTest::newRow("windows drive root") << "\\" << "D:\\" << "D:\\";
    QTest::newRow("windows share") << "\\" << "\\\\server\\share\\dir" << "\\\\server\\share\\";
}

void TestPaths::roots()
{
    QFETCH(QString, separator);
    QFETCH(QString, path);
    QFETCH(QString, root);
    if (separator != QString(folderSeparator()))
        QSKIP("a row of the other system's path form");
    QCOMPARE(pathRoot(path), root);
}

void TestPaths::relativeFromTheWorkingFolder()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QVERIFY(QDir(dir.path()).mkdir("子"));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString here = ::absoluteCleanPath(QStringLiteral("."));
    const QString child = ::absoluteCleanPath(QStringLiteral("子"));
    const QString empty = ::absoluteCleanPath(QString());
    // The working folder belongs to the whole process, so it is put back before any comparison: a
    // failed QCOMPARE returns at once and would leave the process in a folder about to be removed.
    QDir::setCurrent(before);
    // The temporary folder may be reached through a symbolic link, while the system can report the
    // working folder with links resolved, hence the canonical path.
    const QString expected = QDir::toNativeSeparators(QDir(dir.path()).canonicalPath());
    QCOMPARE(here.toLower(), expected.toLower());
    QCOMPARE(empty, here);
    QCOMPARE(child, here + folderSeparator() + QStringLiteral("子"));
}

void TestPaths::systemRootIsAFolderThatIsThere()
{
    const QString root = systemRoot();
    QVERIFY(QDir(root).exists());
    // A root is its own root and already clean, so both calls must return it unchanged.
    QCOMPARE(pathRoot(root), root);
    QCOMPARE(::absoluteCleanPath(root), root);
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
