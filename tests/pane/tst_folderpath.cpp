// The folder path format and the joining of a file's full path.

#include "pane/folderpath.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

// Two of the slots bear the names of the functions they test. Inside the class the plain name
// finds the slot, so the tests call ::toFolderPath() and ::joinPath().
class TestFolderPath : public QObject
{
    Q_OBJECT
private slots:
    void toFolderPath_data();
    void toFolderPath();
    void relativePathsStartAtTheWorkingFolder();
    void joinPath_data();
    void joinPath();
    void rootPathReachesItsEntries();
};

// Each row names the system whose path form it is written in ("/" or "\" as the separator) and
// runs where that is this system's separator.
void TestFolderPath::toFolderPath_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("root");
    QTest::newRow("root") << u"/"_s << u"/"_s << u"/"_s << true;
    QTest::newRow("doubled root") << u"/"_s << u"//"_s << u"/"_s << true;
    QTest::newRow("trailing separator") << u"/"_s << u"/srv/photos/"_s << u"/srv/photos"_s << false;
    // The doubled separator becomes one, "." is dropped and ".." takes "b" away with it, which
    // leaves /srv/a/c.
    QTest::newRow("dots and doubled separators")
        << u"/"_s << u"/srv//a/./b/../c"_s << u"/srv/a/c"_s << false;
    // A ".." with nothing above it is dropped and does not make the path invalid.
    QTest::newRow("up past the root") << u"/"_s << u"/../srv"_s << u"/srv"_s << false;
    QTest::newRow("parent of the root") << u"/"_s << u"/.."_s << u"/"_s << true;
    QTest::newRow("chinese folder")
        << u"/"_s << u"/home/用户/照片/"_s << u"/home/用户/照片"_s << false;
    QTest::newRow("drive root") << u"\\"_s << u"C:\\"_s << u"C:\\"_s << true;
    QTest::newRow("drive root, doubled separator") << u"\\"_s << u"C:\\\\"_s << u"C:\\"_s << true;
    QTest::newRow("drive, trailing separator")
        << u"\\"_s << u"C:\\Photos\\"_s << u"C:\\Photos"_s << false;
    QTest::newRow("drive, dots and doubled separators")
        << u"\\"_s << u"C:\\srv\\\\a\\.\\b\\..\\c"_s << u"C:\\srv\\a\\c"_s << false;
    QTest::newRow("drive, up past the root")
        << u"\\"_s << u"C:\\..\\srv"_s << u"C:\\srv"_s << false;
    QTest::newRow("drive, parent of the root") << u"\\"_s << u"C:\\.."_s << u"C:\\"_s << true;
    // Three changes in one row: the drive letter is raised to upper case, the slashes become
    // backslashes and the trailing one goes.
    QTest::newRow("drive, chinese folder, forward slashes")
        << u"\\"_s << u"d:/用户/照片/"_s << u"D:\\用户\\照片"_s << false;
}

void TestFolderPath::toFolderPath()
{
    QFETCH(QString, separator);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(bool, root);
    if (separator != QString(folderSeparator()))
        QSKIP("a row of the other system's path form");
    QCOMPARE(::toFolderPath(path), expected);
    // The check for a root is made on the converted path: "/.." counts as one because it has
    // already become "/".
    QCOMPARE(isRootFolder(::toFolderPath(path)), root);
}

// The separator is taken from the system, so this test runs on both. The expected text puts one
// after the working folder, which presumes that this is not itself a root. The folder sub/dir is
// not created: the conversion works on the text.
void TestFolderPath::relativePathsStartAtTheWorkingFolder()
{
    const QString current = QDir::currentPath();
    const QString separator(folderSeparator());
    QCOMPARE(::toFolderPath(u"sub/dir/"_s),
             ::toFolderPath(current) + separator + u"sub"_s + separator + u"dir"_s);
    QCOMPARE(::toFolderPath(u"."_s), ::toFolderPath(current));
}

void TestFolderPath::joinPath_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // A root already ends in its separator, so joining adds none: "/" and "a.txt" give "/a.txt",
    // while "/srv/photos" gets one put in between.
    QTest::newRow("root: one separator") << u"/"_s << u"/"_s << u"a.txt"_s << u"/a.txt"_s;
    QTest::newRow("folder") << u"/"_s << u"/srv/photos"_s << u"a.JPG"_s << u"/srv/photos/a.JPG"_s;
    QTest::newRow("chinese")
        << u"/"_s << u"/home/用户"_s << u"照片.JPG"_s << u"/home/用户/照片.JPG"_s;
    QTest::newRow("name without extension")
        << u"/"_s << u"/srv"_s << u"README"_s << u"/srv/README"_s;
    QTest::newRow("drive root: one separator")
        << u"\\"_s << u"D:\\"_s << u"a.txt"_s << u"D:\\a.txt"_s;
    QTest::newRow("drive folder")
        << u"\\"_s << u"C:\\Photos"_s << u"a.JPG"_s << u"C:\\Photos\\a.JPG"_s;
    QTest::newRow("drive, chinese")
        << u"\\"_s << u"C:\\用户"_s << u"照片.JPG"_s << u"C:\\用户\\照片.JPG"_s;
}

void TestFolderPath::joinPath()
{
    QFETCH(QString, separator);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    if (separator != QString(folderSeparator()))
        QSKIP("a row of the other system's path form");
    QCOMPARE(::joinPath(folder, name), expected);
    // States the rule apart from the expected text, so that a new row with a doubled separator by
    // mistake fails too.
    QVERIFY(!::joinPath(folder, name).contains(separator + separator));
}

void TestFolderPath::rootPathReachesItsEntries()
{
    const QString root = ::toFolderPath(u"/"_s);
    QVERIFY(isRootFolder(root));
    // Reads the real root of the machine. "." and ".." are left out, as they would be found there
    // in any case and show nothing.
    const QStringList entries = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // With no entries the loop below would pass without having checked a single path.
    QVERIFY2(!entries.isEmpty(), "the root holds no folder");
    for (const QString &entry : entries)
        QVERIFY2(QFileInfo::exists(::joinPath(root, entry)), qPrintable(entry));
}

// A QCoreApplication is enough here, as only paths and folders are used.
QTEST_GUILESS_MAIN(TestFolderPath)
#include "tst_folderpath.moc"
