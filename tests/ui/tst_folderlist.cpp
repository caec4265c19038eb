// The folder list: the path from the root, the subfolders, and opening a folder.

#include "pane/folderpath.h"
#include "platform/paths.h"
#include "ui/folderlist.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QStyle>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

QStringList lines(const FolderList &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.item(row)->text());
    return texts;
}

// The lines that show a folder's path: its root ("/", "C:\") and each folder below it.
QStringList pathLines(const QString &folder)
{
    const QChar separator = folderSeparator();
    const QStringList parts = folder.split(separator, Qt::SkipEmptyParts);
    if (folder.startsWith(separator))
        return QStringList{QString(separator)} + parts;
    return QStringList{parts.first() + separator} + parts.mid(1); // "C:" is the drive
}

QListWidgetItem *line(const FolderList &list, const QString &name)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->text() == name)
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
    void levelsForScreenReaders();
    void deepFolderStaysReadable();

private:
    // A folder below the temporary folder, in the folder path format.
    QString in(const QString &relative) const { return toFolderPath(m_base + u'/' + relative); }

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
    QStringList expected = pathLines(m_base);
    const qsizetype pathLineCount = expected.size();
    expected += QStringList{u"A"_s, u"b"_s, u"照片"_s};
    QCOMPARE(lines(list), expected);
    // The current folder is the last line of the path.
    QCOMPARE(list.currentRow(), int(pathLineCount - 1));
    QCOMPARE(list.currentFolder(), m_base);
}

void TestFolderList::root()
{
    const QString root = pathLines(m_base).first(); // "/", or the temporary folder's drive
    FolderList list;
    list.setCurrentFolder(root);
    QCOMPARE(list.currentFolder(), root);
    QCOMPARE(list.item(0)->text(), root);
    QCOMPARE(list.currentRow(), 0);
    QVERIFY(lines(list).contains(pathLines(m_base).at(1)));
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
    QCOMPARE(changed.first().first().toString(), in(u"照片"_s));
    QCOMPARE(list.currentFolder(), in(u"照片"_s));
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
    QCOMPARE(list.currentFolder(), in(u"A"_s));
    QCOMPARE(lines(list).last(), u"inner"_s);
}

void TestFolderList::openingAnAncestorGoesUp()
{
    FolderList list;
    list.setCurrentFolder(in(u"A/inner"_s));
    list.setCurrentItem(line(list, u"A"_s));
    emit list.itemActivated(list.currentItem());
    QCOMPARE(list.currentFolder(), in(u"A"_s));
    list.setCurrentRow(0);
    emit list.itemActivated(list.currentItem());
    QCOMPARE(list.currentFolder(), pathLines(m_base).first());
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
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    const int scrolled = list.verticalScrollBar()->value();
    QSignalSpy changed(&list, &FolderList::folderChanged);
    QSignalSpy refused(&list, &FolderList::openRefused);
    QVERIFY(QDir(m_base + u"/b"_s).removeRecursively());
    QListWidgetItem *b = line(list, u"b"_s);
    QVERIFY(b);
    list.setCurrentItem(b);
    emit list.itemActivated(b);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().at(0).toString(), in(u"b"_s));
    QCOMPARE(refused.first().at(1).value<SystemError>(), ENOENT);
    // The user's place: the same folder, the same line, the same scroll position.
    QCOMPARE(list.currentFolder(), m_base);
    QCOMPARE(list.currentItem(), b);
    QCOMPARE(list.verticalScrollBar()->value(), scrolled);
}

void TestFolderList::unreadableFolderShowsItsPath()
{
    FolderList list;
    const QString file = in(u"file.txt"_s); // a file where a folder is expected
    list.setCurrentFolder(file);
    QCOMPARE(lines(list), pathLines(file));
}

// Each line tells a screen reader its folder's level: the path from the root counts down
// from 1, the subfolders stand one level below the current folder.
void TestFolderList::levelsForScreenReaders()
{
    FolderList list;
    list.setCurrentFolder(in(u"A"_s));
    const QStringList path = pathLines(in(u"A"_s)); // the root first
    QStringList expected;
    for (qsizetype i = 0; i < path.size(); ++i)
        expected.append(path[i] + u"，第"_s + QString::number(i + 1) + u"级"_s);
    expected.append(u"inner，第"_s + QString::number(path.size() + 1) + u"级"_s);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&list);
    QVERIFY(accessible);
    QStringList spoken;
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface *child = accessible->child(i);
        if (child->role() == QAccessible::ListItem)
            spoken.append(child->text(QAccessible::Name));
    }
    QCOMPARE(spoken, expected);
    for (int row = 0; row < list.count(); ++row)
        QCOMPARE(FolderList::levelOf(list.item(row)), int(row + 1));
}

// Thirteen levels down, in the window's narrow list, the current folder's name is shown
// whole: the indent stops growing and no scroll bar takes rows away.
void TestFolderList::deepFolderStaysReadable()
{
    QString folder = m_base;
    for (int level = 1; level <= 13; ++level)
        folder += u"/level"_s + QString::number(level);
    QVERIFY(QDir().mkpath(folder));
    FolderList list;
    list.resize(141, 81); // its size in the window
    list.setCurrentFolder(folder);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QVERIFY(!list.horizontalScrollBar()->isVisible());
    QListWidgetItem *current = list.currentItem();
    QCOMPARE(current->text(), u"level13"_s);
    QCOMPARE(current->toolTip(), toFolderPath(folder));
    const QRect rect = list.visualItemRect(current);
    QVERIFY(list.viewport()->rect().contains(rect));
    const int level = FolderList::levelOf(current);
    QVERIFY(level > 13);
    QCOMPARE(FolderList::indentOf(level), FolderList::indentOf(level - 5)); // capped
    QVERIFY(FolderList::indentOf(2) > FolderList::indentOf(1));
    const int textWidth = list.fontMetrics().horizontalAdvance(current->text());
    const int iconWidth = list.iconSize().isValid() ? list.iconSize().width()
                                                    : list.style()->pixelMetric(QStyle::PM_SmallIconSize);
    QVERIFY2(FolderList::indentOf(level) + iconWidth + textWidth + 12 <= rect.width(),
             "the name does not fit beside its indent");
}

QTEST_MAIN(TestFolderList)
#include "tst_folderlist.moc"
