// The file list's model: one row per name of the snapshot, reset on every read.

#include "ui/filelistmodel.h"
#include "ui/filelistview.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks the file list's model against real files in a temporary folder, then the view on top of
// it. The model tests set a pattern and a folder, which makes the model read the disk, and compare
// its rows with the snapshot or count its resets. The last test joins both classes: a mouse press
// makes the view emit a signal that refreshes the model.
class TestFileListModel : public QObject
{
    Q_OBJECT
private slots:
    void rowsAreTheSnapshotsNames();
    void everyReadResetsTheModel();
    void viewTakesEveryRowAsOneHeight();
    void pressInTheViewIsAnnouncedFirst();
};

void TestFileListModel::rowsAreTheSnapshotsNames()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    for (const QString &name : {u"b.JPG"_s, u"A.jpg"_s, u"照片.JPG"_s, u"c.txt"_s})
        QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
    FileListModel model;
    model.setPattern(u"*.JPG"_s);
    model.setFolder(dir.path());
    // Three of the four files match: the pattern ignores case, so A.jpg counts, and c.txt drops
    // out.
    QCOMPARE(model.rowCount(), 3);
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.index(row).data().toString(), model.snapshot().name(row));
    QCOMPARE(model.index(0).data().toString(), u"A.jpg"_s);
    QVERIFY(!model.index(0).data(Qt::DecorationRole).isValid());
    // Rows run from 0 to 2, so row 3 is one past the end.
    QVERIFY(!model.index(3).data().isValid());
    QCOMPARE(model.rowCount(model.index(0)), 0);
}

void TestFileListModel::everyReadResetsTheModel()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    FileListModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setFolder(dir.path());
    model.setPattern(u"*.*"_s);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(QFile(dir.filePath(u"新.txt"_s)).open(QIODevice::WriteOnly));
    // A new file on disk stays unseen until the next read.
    QCOMPARE(model.rowCount(), 0);
    model.refresh();
    // One reset each for setFolder, setPattern and refresh.
    QCOMPARE(reset.count(), 3);
    QCOMPARE(model.rowCount(), 1);
}

void TestFileListModel::viewTakesEveryRowAsOneHeight()
{
    FileListView view;
    QVERIFY(view.uniformItemSizes());
    QCOMPARE(view.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestFileListModel::pressInTheViewIsAnnouncedFirst()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QVERIFY(QFile(dir.filePath(u"a.txt"_s)).open(QIODevice::WriteOnly));
    FileListModel model;
    model.setPattern(u"*.txt"_s);
    model.setFolder(dir.path());
    FileListView view;
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QObject::connect(&view, &FileListView::clickedInto, &model, &FileListModel::refresh);
    // Created after the setup reads, so it counts only the reset caused by the press.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(0)).center());
    // A reset clears the view's current index, so a refresh after the selection would leave row -1
    // below.
    QCOMPARE(reset.count(), 1);
    // The press landed on the list as read again.
    QCOMPARE(view.currentIndex().row(), 0);
}

QTEST_MAIN(TestFileListModel)
#include "tst_filelistmodel.moc"
