// The folder the window shows, given from outside: a folder or a file named at start, and one
// dragged from a file manager onto the window.

#include "windowfixture.h"

#include "engine/errortext.h"
#include "pane/folderpath.h"
#include "platform/files.h"
#include "ui/folderlist.h"

#include "systemfixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// The window over two drives: the root the temporary folder lies under, and <tmp>/drive, which
// holds the program's folder and the process's working folder.
//   <tmp>/drive/bin          the program's own folder
//   <tmp>/drive/work         the process's working folder: where the window starts by itself
//   <tmp>/drive/照片          a folder to open, with a file and a subfolder
//   <tmp>/elsewhere          a folder on the root's drive
struct Fixture : WindowFixture
{
    QString path(const QString &below) const { return toFolderPath(dir.filePath(below)); }
    QString drive() const { return path(u"drive"_s); }
    QString work() const { return path(u"drive/work"_s); }
    QString photos() const { return path(u"drive/照片"_s); }
    QString elsewhere() const { return path(u"elsewhere"_s); }

    bool makeTree()
    {
        return dir.isValid() && QDir().mkpath(work()) && QDir().mkpath(path(u"drive/bin"_s))
            && QDir().mkpath(photos() + u"/相册"_s) && QDir().mkpath(elsewhere())
            && makeFile(work() + u"/start.JPG"_s) && makeFile(photos() + u"/IMG_0001.JPG"_s)
            && makeFile(elsewhere() + u"/far.JPG"_s);
    }

    static bool makeFile(const QString &filePath)
    {
        QFile file(filePath);
        return file.open(QIODevice::WriteOnly);
    }

    bool start(const QString &startPath = QString())
    {
        return startWindow(Drives({{folderRoot(drive()), u"ext4"_s}, {drive(), u"ext4"_s}}, work(),
                                  path(u"drive/bin"_s)),
                           startPath);
    }

    QString shownFolder() const { return get<FolderList>("dirTrim")->currentFolder(); }
    QString shownDrive() const { return get<QComboBox>("driTrim")->currentData().toString(); }
};

bool makeFileIn(const QString &folder, const QString &name)
{
    return Fixture::makeFile(folder + u'/' + name);
}

// Makes the process's working folder another for as long as it lives.
struct WorkingFolder
{
    explicit WorkingFolder(const QString &folder) : kept(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~WorkingFolder() { QDir::setCurrent(kept); }
    QString kept;
};

// A drag from a file manager: the paths as file addresses (text/uri-list) and, as file managers
// add them, as plain text, entered over the control at the point given, moved there and
// dropped, posted to the window as the platform hands them over.
void dropOnto(QWidget *control, const QList<QUrl> &urls)
{
    QWidget *window = control->window();
    const QPoint at = control->mapTo(window, control->rect().center());
    auto data = [&urls] {
        auto *mime = new QMimeData;
        mime->setUrls(urls);
        QStringList text;
        for (const QUrl &url : urls)
            text.append(url.toString());
        mime->setText(text.join(u'\n'));
        return mime;
    };
    // The platform's drag owns its data; here the data lives until every event is handled.
    QMimeData *entered = data();
    QMimeData *dropped = data();
    QWindow *handle = window->windowHandle();
    QCoreApplication::postEvent(handle, new QDragEnterEvent(at, Qt::CopyAction | Qt::LinkAction,
                                                            entered, Qt::LeftButton,
                                                            Qt::NoModifier));
    QCoreApplication::postEvent(handle, new QDragMoveEvent(at, Qt::CopyAction | Qt::LinkAction,
                                                           entered, Qt::LeftButton,
                                                           Qt::NoModifier));
    QCoreApplication::postEvent(handle, new QDropEvent(at, Qt::CopyAction | Qt::LinkAction,
                                                       dropped, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    delete entered;
    delete dropped;
}

} // namespace

class TestWindowFolder : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void startsOnAGivenPath_data();
    void startsOnAGivenPath();
    void startPathThatCannotBeOpened_data();
    void startPathThatCannotBeOpened();

    void dropOpensTheFolder_data();
    void dropOpensTheFolder();
    void dropOfWhatIsNoLocalPath();
    void dropOfAFolderThatCannotBeOpened();
    void dropDuringARunOpensNothing();

    void listFollowsTheFolder_data();
    void listFollowsTheFolder();
    void burstOfChangesReadsTheFolderOnce();
    void changeKeepsTheUsersPlace();
    void noChangeShowsDuringARun();
};

void TestWindowFolder::cleanup()
{
    verifyNoBoxLeftOpen();
}

void TestWindowFolder::startsOnAGivenPath_data()
{
    QTest::addColumn<QString>("given");  // below the temporary folder, or from its drive/ folder
    QTest::addColumn<bool>("relative"); // given from the working folder <tmp>/drive
    QTest::addColumn<QString>("folder"); // shown, below the temporary folder
    QTest::addColumn<QString>("drive");  // the drive list's, below the temporary folder; "/" the root's
    QTest::addColumn<QStringList>("files");
    QTest::newRow("a folder") << u"drive/照片"_s << false << u"drive/照片"_s << u"drive"_s
                              << QStringList{u"IMG_0001.JPG"_s};
    QTest::newRow("a folder, with a trailing separator")
        << u"drive/照片/"_s << false << u"drive/照片"_s << u"drive"_s
        << QStringList{u"IMG_0001.JPG"_s};
    QTest::newRow("a file: its folder") << u"drive/照片/IMG_0001.JPG"_s << false << u"drive/照片"_s
                                        << u"drive"_s << QStringList{u"IMG_0001.JPG"_s};
    QTest::newRow("a relative folder") << u"照片"_s << true << u"drive/照片"_s << u"drive"_s
                                       << QStringList{u"IMG_0001.JPG"_s};
    QTest::newRow("a relative file") << u"照片/IMG_0001.JPG"_s << true << u"drive/照片"_s
                                     << u"drive"_s << QStringList{u"IMG_0001.JPG"_s};
    QTest::newRow("a folder named like a command, written as a path")
        << u"./list"_s << true << u"drive/list"_s << u"drive"_s << QStringList();
    QTest::newRow("a folder on another drive")
        << u"elsewhere"_s << false << u"elsewhere"_s << u"/"_s << QStringList{u"far.JPG"_s};
    QTest::newRow("a subfolder, then ..") << u"drive/照片/相册/.."_s << false << u"drive/照片"_s
                                          << u"drive"_s << QStringList{u"IMG_0001.JPG"_s};
}

void TestWindowFolder::startsOnAGivenPath()
{
    QFETCH(QString, given);
    QFETCH(bool, relative);
    QFETCH(QString, folder);
    QFETCH(QString, drive);
    QFETCH(QStringList, files);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(QDir().mkpath(f.path(u"drive/list"_s)));
    WorkingFolder working(f.drive());
    QVERIFY(f.start(relative ? given : f.dir.filePath(given)));

    QCOMPARE(f.shownFolder(), f.path(folder));
    QCOMPARE(f.shownDrive(), drive == u"/" ? folderRoot(f.drive()) : f.path(drive));
    QCOMPARE(f.listed(), files);
    // The rest of the start is as without a path.
    QCOMPARE(f.get<QComboBox>("comPostfix")->currentText(), u"*.JPG"_s);
    QCOMPARE(f.get("cmdTrim"), QApplication::focusWidget());
    QCoreApplication::processEvents();
    QCOMPARE(f.messages.messages, QStringList());

    // The program's drive kept its own working folder.
    auto *drives = f.get<QComboBox>("driTrim");
    drives->setCurrentIndex(drives->findData(f.drive()));
    if (drive == u"/")
        QCOMPARE(f.shownFolder(), f.work());
}

void TestWindowFolder::startPathThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("given"); // below the temporary folder
    QTest::addColumn<QString>("reason"); // empty: as the system names it for that path
    QTest::newRow("nothing there") << u"drive/相片"_s << u"文件夹不存在"_s;
    // POSIX finds a file on the way, Windows no such folder.
    QTest::newRow("a path through a file") << u"drive/照片/IMG_0001.JPG/x"_s << QString();
}

void TestWindowFolder::startPathThatCannotBeOpened()
{
    QFETCH(QString, given);
    QFETCH(QString, reason);
    Fixture f;
    QVERIFY(f.makeTree());
    const QString path = f.dir.filePath(given);
    if (reason.isEmpty()) {
        const auto folder = resolveFolder(path);
        QVERIFY(!folder);
        reason = describeSystemError(folder.error());
    }
    QVERIFY(f.start(path));

    // The start the window makes without a path, and the reason in a message once it is up.
    QCOMPARE(f.shownFolder(), f.work());
    QCOMPARE(f.shownDrive(), f.drive());
    QCOMPARE(f.listed(), QStringList{u"start.JPG"_s});
    QTRY_COMPARE(f.messages.messages,
                 QStringList{u"无法打开文件夹 "_s + path + u"（"_s + reason + u"）。"_s});
    QCOMPARE(f.messages.lastParent, f.window.get());
}

void TestWindowFolder::dropOpensTheFolder_data()
{
    QTest::addColumn<QString>("dragged"); // below the temporary folder
    QTest::addColumn<QByteArray>("over"); // the control it is dropped on
    QTest::newRow("a folder, over the file list") << u"drive/照片"_s << QByteArray("filTrim");
    QTest::newRow("a file, over the folder list")
        << u"drive/照片/IMG_0001.JPG"_s << QByteArray("dirTrim");
    QTest::newRow("a folder, over a text box") << u"drive/照片"_s << QByteArray("txtReplaceS");
    QTest::newRow("a folder, over the help page") << u"drive/照片"_s << QByteArray("txtHelp");
    QTest::newRow("a folder, over the pattern box") << u"drive/照片"_s << QByteArray("comPostfix");
}

void TestWindowFolder::dropOpensTheFolder()
{
    QFETCH(QString, dragged);
    QFETCH(QByteArray, over);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    QCOMPARE(f.shownFolder(), f.work());
    auto *box = f.get<QLineEdit>("txtReplaceS");

    dropOnto(f.get(over.constData()),
             {QUrl::fromLocalFile(f.dir.filePath(dragged)), QUrl::fromLocalFile(f.elsewhere())});
    QCOMPARE(f.shownFolder(), f.photos());
    QCOMPARE(f.listed(), QStringList{u"IMG_0001.JPG"_s});
    QCOMPARE(f.messages.messages, QStringList());
    // Nothing typed the path into a box.
    QCOMPARE(box->text(), QString());
    QCOMPARE(f.get<QComboBox>("comPostfix")->currentText(), u"*.JPG"_s);
}

void TestWindowFolder::dropOfWhatIsNoLocalPath()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    dropOnto(f.get("filTrim"), {QUrl(u"https://example.org/photos/"_s)});
    QCOMPARE(f.shownFolder(), f.work());
    QCOMPARE(f.listed(), QStringList{u"start.JPG"_s});
    QCOMPARE(f.messages.messages, QStringList());
}

void TestWindowFolder::dropOfAFolderThatCannotBeOpened()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    const QString gone = f.path(u"drive/gone"_s);
    dropOnto(f.get("filTrim"), {QUrl::fromLocalFile(gone)});
    QCOMPARE(f.messages.messages,
             QStringList{u"无法打开文件夹 "_s + gone + u"（文件夹不存在）。"_s});
    QCOMPARE(f.shownFolder(), f.work());
}

// A drop made while a run holds the window is dropped with the rest of the user's input.
void TestWindowFolder::dropDuringARunOpensNothing()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFileIn(f.work(), u"IMG.JPG"_s) && makeFileIn(f.work(), u"IMG_.JPG"_s));
    QVERIFY(f.start());
    // start.JPG becomes IMG.JPG: a collision, whose message comes while the run is busy.
    f.get<QLineEdit>("txtReplaceS")->setText(u"start"_s);
    f.get<QLineEdit>("txtReplaceT")->setText(u"IMG"_s);
    f.messages.whileShown = [&] {
        dropOnto(f.get("filTrim"), {QUrl::fromLocalFile(f.photos())});
    };
    QTest::mouseClick(f.get("cmdTrim"), Qt::LeftButton);
    QCOMPARE(f.messages.messages.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(f.shownFolder(), f.work());
}

void TestWindowFolder::listFollowsTheFolder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("listed"); // afterwards; the folder holds IMG_0001.JPG
    QTest::newRow("a file added") << u"add"_s
                                  << QStringList{u"IMG_0001.JPG"_s, u"新.JPG"_s};
    QTest::newRow("a file removed") << u"remove"_s << QStringList();
    QTest::newRow("a file renamed") << u"rename"_s << QStringList{u"IMG_0002.JPG"_s};
    QTest::newRow("a file renamed out of the pattern") << u"rename out"_s << QStringList();
}

void TestWindowFolder::listFollowsTheFolder()
{
    QFETCH(QString, change);
    QFETCH(QStringList, listed);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start(f.photos()));
    QCOMPARE(f.listed(), QStringList{u"IMG_0001.JPG"_s});
    const QString file = f.photos() + u"/IMG_0001.JPG"_s;
    if (change == u"add")
        QVERIFY(makeFileIn(f.photos(), u"新.JPG"_s));
    else if (change == u"remove")
        QVERIFY(QFile::remove(file));
    else if (change == u"rename")
        QVERIFY(QFile::rename(file, f.photos() + u"/IMG_0002.JPG"_s));
    else
        QVERIFY(QFile::rename(file, f.photos() + u"/IMG_0001.txt"_s));
    QTRY_COMPARE(f.listed(), listed);
    QCOMPARE(f.messages.messages, QStringList());
}

// Another program adding files one after another, the window handling its events in between:
// the folder is read once the pause after the first change is over, for all of them.
void TestWindowFolder::burstOfChangesReadsTheFolderOnce()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start(f.photos()));
    QSignalSpy readings(f.get<QListView>("filTrim")->model(), &QAbstractItemModel::modelReset);
    QStringList expected;
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 100; ++i) {
        const QString name = u"burst-%1.JPG"_s.arg(i, 3, 10, QChar(u'0'));
        QVERIFY(makeFileIn(f.photos(), name));
        expected.append(name);
        QCoreApplication::processEvents();
    }
    const qint64 lasted = burst.elapsed();
    expected.append(u"IMG_0001.JPG"_s);
    QTRY_COMPARE(f.listed(), expected);
    // Once, or on a slow machine once more for each pause (a fifth of a second at least) the
    // burst outlasted; never once a file.
    QVERIFY2(readings.count() <= 2 + lasted / 200,
             qPrintable(u"%1 readings in %2 ms"_s.arg(readings.count()).arg(lasted)));
}

// A file added while the user is down in a long list: the list stays where it was scrolled to,
// with the same name current and selected.
void TestWindowFolder::changeKeepsTheUsersPlace()
{
    Fixture f;
    QVERIFY(f.makeTree());
    for (int i = 0; i < 300; ++i)
        QVERIFY(makeFileIn(f.photos(), u"P%1.JPG"_s.arg(i, 3, 10, QChar(u'0'))));
    QVERIFY(f.start(f.photos()));
    auto *view = f.get<QListView>("filTrim");
    QCOMPARE(view->model()->rowCount(), 301);
    view->setCurrentIndex(view->model()->index(200, 0));
    view->scrollTo(view->currentIndex(), QAbstractItemView::PositionAtTop);
    const int scrolled = view->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    QVERIFY(makeFileIn(f.photos(), u"A.JPG"_s)); // listed first, so every row moves down one
    QTRY_COMPARE(view->model()->rowCount(), 302);
    QCOMPARE(view->currentIndex().data().toString(), u"P199.JPG"_s);
    QVERIFY(view->selectionModel()->isSelected(view->currentIndex()));
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
}

// A change made while a run works is seen, but the list the run reads stays as it is until the
// run reads the folder again at its end.
void TestWindowFolder::noChangeShowsDuringARun()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFileIn(f.work(), u"IMG.JPG"_s));
    QVERIFY(f.start());
    auto *watch = f.window->findChild<QObject *>(u"watFiles"_s);
    QVERIFY(watch);
    QSignalSpy reported(watch, SIGNAL(changed()));
    QSignalSpy readings(f.get<QListView>("filTrim")->model(), &QAbstractItemModel::modelReset);
    f.get<QLineEdit>("txtReplaceS")->setText(u"start"_s);
    f.get<QLineEdit>("txtReplaceT")->setText(u"IMG"_s);
    QStringList listedWhileShown;
    f.messages.whileShown = [&] {
        QVERIFY(makeFileIn(f.work(), u"new.JPG"_s));
        QTRY_VERIFY(reported.count() > 0);
        QCoreApplication::processEvents();
        listedWhileShown = f.listed();
    };
    const int readBefore = int(readings.count());
    QTest::mouseClick(f.get("cmdTrim"), Qt::LeftButton);
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(listedWhileShown, (QStringList{u"IMG.JPG"_s, u"start.JPG"_s}));
    // Read once, by the run's end.
    QCOMPARE(readings.count(), readBefore + 1);
    QCOMPARE(f.listed(), (QStringList{u"IMG.JPG"_s, u"new.JPG"_s, u"start.JPG"_s}));
}

QTEST_MAIN(TestWindowFolder)
#include "tst_windowfolder.moc"
