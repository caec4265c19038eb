// The folder path format and the joining of a file's full path.

#include "pane/folderpath.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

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

void TestFolderPath::toFolderPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root") << u"/"_s << u"/"_s;
    QTest::newRow("doubled root") << u"//"_s << u"/"_s;
    QTest::newRow("trailing separator") << u"/srv/photos/"_s << u"/srv/photos"_s;
    QTest::newRow("dots and doubled separators") << u"/srv//a/./b/../c"_s << u"/srv/a/c"_s;
    QTest::newRow("up past the root") << u"/../srv"_s << u"/srv"_s;
    QTest::newRow("parent of the root") << u"/.."_s << u"/"_s;
    QTest::newRow("chinese folder") << u"/home/用户/照片/"_s << u"/home/用户/照片"_s;
}

void TestFolderPath::toFolderPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(::toFolderPath(path), expected);
    QCOMPARE(isRootFolder(::toFolderPath(path)), expected == u"/");
}

void TestFolderPath::relativePathsStartAtTheWorkingFolder()
{
    const QString current = QDir::currentPath();
    QCOMPARE(::toFolderPath(u"sub/dir/"_s), ::toFolderPath(current) + u"/sub/dir"_s);
    QCOMPARE(::toFolderPath(u"."_s), ::toFolderPath(current));
}

void TestFolderPath::joinPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root: one separator") << u"/"_s << u"a.txt"_s << u"/a.txt"_s;
    QTest::newRow("folder") << u"/srv/photos"_s << u"a.JPG"_s << u"/srv/photos/a.JPG"_s;
    QTest::newRow("chinese") << u"/home/用户"_s << u"照片.JPG"_s << u"/home/用户/照片.JPG"_s;
    QTest::newRow("name without extension") << u"/srv"_s << u"README"_s << u"/srv/README"_s;
}

void TestFolderPath::joinPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(::joinPath(folder, name), expected);
    QVERIFY(!::joinPath(folder, name).contains(u"//"_s));
}

void TestFolderPath::rootPathReachesItsEntries()
{
    const QString root = ::toFolderPath(u"/"_s);
    QVERIFY(isRootFolder(root));
    const QStringList entries = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY2(!entries.isEmpty(), "the root holds no folder");
    for (const QString &entry : entries)
        QVERIFY2(QFileInfo::exists(::joinPath(root, entry)), qPrintable(entry));
}

QTEST_GUILESS_MAIN(TestFolderPath)
#include "tst_folderpath.moc"
