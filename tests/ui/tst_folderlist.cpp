// The folder list: the path from the root, the subfolders, and opening a folder.

#include "pane/folderpath.h"
#include "ui/folderlist.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList lines(const FolderList &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.item(row)->text().trimmed());
    return texts;
}

QListWidgetItem *line(const FolderList &list, const QString &name)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->text().trimmed() == name)
            return list.item(row);
    }
    return nullptr;
}

} // namespace

class TestFolderList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void showsPathThenSubfolders();
    void root();
    void openByEnter();
    void openByDoubleClick();
    void openingAnAncestorGoesUp();
    void sameFolderIsNoChange();
    void changeHandsOnItsReadingOnce();
    void vanishedFolderStaysClosed();
    void unreadableFolderShowsItsPath();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_base;
};

void TestFolderList::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
    m_base = toFolderPath(m_dir->path());
    for (const QString &folder : {u"b"_s, u"A"_s, u"照片"_s, u".hidden"_s, u"A/inner"_s})
        QVERIFY(QDir(m_base).mkpath(folder));
    QVERIFY(QFile(m_base + u"/file.txt"_s).open(QIODevice::WriteOnly));
}

void TestFolderList::showsPathThenSubfolders()
{
    FolderList list;
    list.setCurrentFolder(m_base);
    QStringList expected{u"/"_s};
    expected += m_base.split(u'/', Qt::SkipEmptyParts);
    const qsizetype pathLines = expected.size();
    expected += QStringList{u"A"_s, u"b"_s, u"照片"_s};
    QCOMPARE(lines(list), expected);
    // The current folder is the last line of the path.
    QCOMPARE(list.currentRow(), int(pathLines - 1));
    QCOMPARE(list.currentFolder(), m_base);
}

void TestFolderList::root()
{
    FolderList list;
    list.setCurrentFolder(u"/"_s);
    QCOMPARE(list.currentFolder(), u"/"_s);
    QCOMPARE(list.item(0)->text(), u"/"_s);
    QCOMPARE(list.currentRow(), 0);
    QVERIFY(lines(list).contains(m_base.split(u'/', Qt::SkipEmptyParts).first()));
}

void TestFolderList::openByEnter()
{
    FolderList list;
    list.setCurrentFolder(m_base);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy changed(&list, &FolderList::folderChanged);
    list.setCurrentItem(line(list, u"照片"_s));
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), m_base + u"/照片"_s);
    QCOMPARE(list.currentFolder(), m_base + u"/照片"_s);
    QCOMPARE(lines(list).last(), u"照片"_s); // no subfolders
}

void TestFolderList::openByDoubleClick()
{
    FolderList list;
    list.resize(300, 600);
    list.setCurrentFolder(m_base);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy changed(&list, &FolderList::folderChanged);
    QListWidgetItem *a = line(list, u"A"_s);
    QVERIFY(a);
    const QPoint at = list.visualItemRect(a).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(changed.count(), 0); // a single click only selects
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(list.currentFolder(), m_base + u"/A"_s);
    QCOMPARE(lines(list).last(), u"inner"_s);
}

void TestFolderList::openingAnAncestorGoesUp()
{
    FolderList list;
    list.setCurrentFolder(m_base + u"/A/inner"_s);
    list.setCurrentItem(line(list, u"A"_s));
    emit list.itemActivated(list.currentItem());
    QCOMPARE(list.currentFolder(), m_base + u"/A"_s);
    list.setCurrentRow(0);
    emit list.itemActivated(list.currentItem());
    QCOMPARE(list.currentFolder(), u"/"_s);
}

void TestFolderList::sameFolderIsNoChange()
{
    FolderList list;
    list.setCurrentFolder(m_base);
    QSignalSpy changed(&list, &FolderList::folderChanged);
    list.setCurrentFolder(m_base + u"/"_s);
    emit list.itemActivated(list.currentItem()); // the current folder's own line
    QCOMPARE(changed.count(), 0);
}

void TestFolderList::changeHandsOnItsReadingOnce()
{
    FolderList list;
    std::optional<FolderListing> first, second;
    connect(&list, &FolderList::folderChanged, &list, [&] {
        first = list.takeListing();
        second = list.takeListing();
    });
    list.setCurrentFolder(m_base);
    QVERIFY(first.has_value());
    QCOMPARE(first->fileNames, QByteArray("file.txt", 9)); // with its NUL
    QStringList subfolders = first->subfolders;
    subfolders.sort();
    QCOMPARE(subfolders, (QStringList{u"A"_s, u"b"_s, u"照片"_s}));
    QVERIFY(!second.has_value());
    // Nothing is left over for a later taker once the change has been reported.
    QVERIFY(!list.takeListing().has_value());
}

void TestFolderList::vanishedFolderStaysClosed()
{
    FolderList list;
    list.setCurrentFolder(m_base);
    QSignalSpy changed(&list, &FolderList::folderChanged);
    QVERIFY(QDir(m_base + u"/b"_s).removeRecursively());
    QListWidgetItem *b = line(list, u"b"_s);
    QVERIFY(b);
    emit list.itemActivated(b);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(list.currentFolder(), m_base);
    QVERIFY(!line(list, u"b"_s)); // read again, the folder is gone from the list
}

void TestFolderList::unreadableFolderShowsItsPath()
{
    FolderList list;
    const QString file = m_base + u"/file.txt"_s; // a file where a folder is expected
    list.setCurrentFolder(file);
    QStringList expected{u"/"_s};
    expected += file.split(u'/', Qt::SkipEmptyParts);
    QCOMPARE(lines(list), expected);
}

QTEST_MAIN(TestFolderList)
#include "tst_folderlist.moc"
