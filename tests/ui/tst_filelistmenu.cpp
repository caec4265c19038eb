// The file list's context menu inside the window: opening it from the mouse and the keyboard,
// the undo of the last run, and the preview of the rename tab's run.

#include "photofiles.h"
#include "systemfixtures.h"
#include "windowfixture.h"

#include "pane/drives.h"
#include "pane/folderpath.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "ui/mainwindow.h"
#include "ui/messageservice.h"
#include "ui/previewdialog.h"
#include "ui/runpreview.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// Works the file list's menu in a real main window over real files in a temporary folder. A test
// fills the working folder, starts the window, opens the menu by key or mouse, picks an entry and
// then compares what the user would find: the list, the files' contents, the rename log, the
// preview table and the messages. Files made by the fixture hold their own first name as content,
// so a file can be followed through renames. Messages go to a recorder that answers at once,
// except in the test that puts real boxes up and lets a polling BoxUser answer them. The metatype
// declared here lets test data rows carry keys.
Q_DECLARE_METATYPE(Qt::Key)

namespace {

// The window over one drive whose working folder holds the test's files.
struct Fixture : WindowFixture
{
    QString work() const { return toFolderPath(dir.filePath(u"drive/work"_s)); }

    // Makes the folders, writes the files and only then opens the window, so its first listing
    // already has them. Folders and files that are there already stay, unless a file is named in
    // the list; tests with prepared photos therefore make them first and pass an empty list. False
    // at the first step that fails.
    bool start(const QStringList &files)
    {
        if (!dir.isValid() || !QDir().mkpath(work()) || !QDir().mkpath(dir.filePath(u"drive/bin"_s)))
            return false;
        // Each file is closed at the end of its turn, so its content is on disk before the window
        // starts.
        for (const QString &name : files) {
            QFile file(work() + u'/' + name);
            if (!file.open(QIODevice::WriteOnly) || file.write(name.toUtf8()) < 0)
                return false;
        }
        const QString drive = toFolderPath(dir.filePath(u"drive"_s));
        return startWindow(Drives({{folderRoot(drive), u"ext4"_s}, {drive, u"ext4"_s}}, work(),
                                  drive + u"/bin"_s));
    }

    QString contentOf(const QString &name) const
    {
        // A missing file gives an empty string, so comparing with a name proves both that the file
        // is there and which one it was.
        QFile file(work() + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The rename log's lines; it is written in the system's code page.
    QStringList logLines() const
    {
        QFile log(work() + u"/QuillmarkLog.txt"_s);
        const QString text =
            log.open(QIODevice::ReadOnly) ? CodePage::system().decode(log.readAll()) : QString();
        return text.split(u"\r\n"_s, Qt::SkipEmptyParts);
    }

    // The rename tab's numbering mode with a prefix, run by a click on the action button.
    void numberWith(const QString &prefix)
    {
        // Callers read the list and the log right after this, so they count on the run being over
        // when the click returns.
        setMode("optPrefix", "txtPrefix", prefix);
        clickOn(get("cmdTrim"));
    }

    // Only sets the tab up and starts nothing, so a preview and the run after it can share the
    // same settings.
    void setMode(const char *option, const char *box, const QString &text)
    {
        get<QRadioButton>(option)->setChecked(true);
        get<QLineEdit>(box)->setText(text);
    }

    static void clickOn(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // The menu, opened the way a user does from the keyboard, with the focus in the list.
    QMenu *openMenu()
    {
        QListView *files = get<QListView>("filTrim");
        // The key below goes to the native window and from there to whatever has the focus, so the
        // list must have it first.
        files->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(window->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        // Null when no popup came up or it is no menu; callers check before using it.
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

    // Picks the menu's entry by its access key, as a user does.
    QMenu *pick(Qt::Key key)
    {
        // The key closes the menu and the entry acts before this returns. Callers use the result
        // only to learn that a menu opened, not to look into it.
        QMenu *menu = openMenu();
        if (menu)
            QTest::keyClick(menu, key);
        return menu;
    }
};

QStringList actionTexts(const QMenu *menu)
{
    // Texts keep the "&" of their access keys, and a separator gives an empty string, so positions
    // match the menu's actions.
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

// The undo entry is the menu's first; an empty menu gives null instead of an index out of range.
QAction *undoAction(const QMenu *menu) { return menu->actions().value(0); }

// The texts of the checked items: the order in force.
QString checkedOrder(const QMenu *menu)
{
    // No checked item gives an empty string and two give both joined by "|", so a comparison with
    // one order fails and shows what was checked.
    QStringList checked;
    for (const QAction *action : menu->actions()) {
        if (action->isCheckable() && action->isChecked())
            checked.append(action->text());
    }
    return checked.size() == 1 ? checked.first() : checked.join(u'|');
}

// Photos of a trip in the working folder, their names out of the order they were taken in, the
// last changes in yet another order.
bool makeTrip(const QString &folder)
{
    const auto photo = [&](const QString &name, const char *taken, QTime modified) {
        return writePhoto(folder + u'/' + name,
                          jpegWithExif({QByteArray("2026:07:01 ") + taken, "5", {}}),
                          QDateTime(QDate(2026, 7, 1), modified));
    };
    // Three different orders, so a list tells which one is in force. By name: IMG_0001, IMG_0002,
    // 三亚. By capture time: IMG_0002 (10:00), 三亚 (10:01), IMG_0001 (10:02). By modification time:
    // 三亚 (7:00), IMG_0001 (8:00), IMG_0002 (9:00). The folder must exist already.
    return photo(u"IMG_0001.JPG"_s, "10:02:00", QTime(8, 0))
        && photo(u"IMG_0002.JPG"_s, "10:00:00", QTime(9, 0))
        && photo(u"三亚.JPG"_s, "10:01:00", QTime(7, 0));
}

// The user in front of the real message boxes: notes each box as it comes up, answers a
// question Yes, checks "本次改名不再提示" on the first box that offers it when told to, and
// closes every box with Enter, so that none stays open.
class BoxUser : public QObject
{
public:
    struct Seen
    {
        QString text;
        bool offersNoMore;
        bool operator==(const Seen &) const = default;
        // Found by QCOMPARE through the argument's type, so a failing comparison prints the box's
        // text and whether it had the check box. QTest frees the returned array.
        friend char *toString(const Seen &seen)
        {
            return QTest::toString(seen.text + (seen.offersNoMore ? u" [check box]"_s : QString()));
        }
    };
    QList<Seen> seen;

    explicit BoxUser(bool checkNoMore) : m_checkNoMore(checkNoMore)
    {
        // A box blocks its caller in an event loop of its own, where this timer still fires; that
        // is how the user gets to act while the test's own code waits inside a pick.
        connect(&m_poll, &QTimer::timeout, this, [this] { act(); });
        m_poll.start(5);
    }

private:
    void act()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box may still be up at the next tick, and noting it twice would spoil the list of
        // boxes seen.
        if (!box || box == m_handled)
            return;
        m_handled = box;
        seen.append({box->text(), box->checkBox() != nullptr});
        if (box->icon() == QMessageBox::Question) {
            QTest::keyClick(box, Qt::Key_Y);
            return;
        }
        // Done once only. If a later box shows all the same, it is noted and closed like the
        // others, and the comparison of the boxes seen fails.
        if (m_checkNoMore && box->checkBox()) {
            QTest::mouseClick(box->checkBox(), Qt::LeftButton);
            m_checkNoMore = false;
        }
        QTest::keyClick(box, Qt::Key_Return);
    }

    QTimer m_poll;
    // A QPointer goes null when its box is deleted, so a new box at the same address is not taken
    // for the one already handled.
    QPointer<QMessageBox> m_handled;
    bool m_checkNoMore;
};

} // namespace

// Each test builds its own Fixture, so folder, window and log start fresh; one with a _data
// partner runs once for each of its rows.
class TestFileListMenu : public QObject
{
    Q_OBJECT

private slots:
    void opensFromMouseAndKeyboard_data();
    void opensFromMouseAndKeyboard();
    void screenReaderPressesAnItem();
    void undoAsksThenRunsAsARun();
    void undoAnsweredNoChangesNothing();
    void undoCollisionBoxesOfferNoMore_data();
    void undoCollisionBoxesOfferNoMore();
    void previewAgreesWithTheRunAfterIt_data();
    void previewAgreesWithTheRunAfterIt();
    void previewShowsTheStoppingMessageInstead_data();
    void previewShowsTheStoppingMessageInstead();
    void orderChoiceReordersTheList();
    void numberingFollowsTheChosenOrder();
    void previewShowsTheTimeTheOrderUsed_data();
    void previewShowsTheTimeTheOrderUsed();
    void readingALargeFolderShowsProgress();
    void nameThatCannotBeReadExactlyLeftAlone();
};

void TestFileListMenu::opensFromMouseAndKeyboard_data()
{
    QTest::addColumn<Qt::Key>("key"); // Key_unknown: the right mouse button
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("right mouse button") << Qt::Key_unknown << Qt::KeyboardModifiers();
    QTest::newRow("context-menu key") << Qt::Key_Menu << Qt::KeyboardModifiers();
    QTest::newRow("Shift+F10") << Qt::Key_F10 << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestFileListMenu::opensFromMouseAndKeyboard()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Fixture f;
    QVERIFY(f.start({u"a.JPG"_s, u"b.JPG"_s}));
    QListView *files = f.get<QListView>("filTrim");
    files->setFocus(Qt::OtherFocusReason);
    if (key == Qt::Key_unknown) {
        // The click goes to the native window, where Qt makes a context-menu event out of a right
        // click, so a point just inside the list's viewport is turned into window coordinates.
        const QPoint at = files->viewport()->mapTo(f.window.get(), QPoint(10, 5));
        QTest::mouseClick(f.window->windowHandle(), Qt::RightButton, {}, at);
    } else {
        QTest::keyClick(f.window->windowHandle(), key, modifiers);
    }

    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // The empty text in third place is the separator between the actions and the orders.
    QCOMPARE(actionTexts(menu),
             (QStringList{u"撤销上次改名(&U)"_s, u"预览改名结果(&P)"_s, QString(),
                          u"按文件名排序(&N)"_s, u"按拍摄时间排序(&T)"_s, u"按修改时间排序(&M)"_s}));
    // By name at the start, one order checked.
    QCOMPARE(checkedOrder(menu), u"按文件名排序(&N)"_s);
    // Spoken without the access key's letter, the key given apart.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(spoken);
    // The separator counts as a child too, so a child's index is also its action's index in the
    // checks below.
    QCOMPARE(spoken->childCount(), menu->actions().size());
    QStringList names, keys;
    for (int i = 0; i < spoken->childCount(); ++i) {
        QAccessibleInterface *item = spoken->child(i);
        // Object, parent and index must agree, so that a screen reader can go from the menu to an
        // item and back again.
        QCOMPARE(item->object(), menu->actions()[i]);
        QCOMPARE(item->parent()->object(), menu);
        QCOMPARE(spoken->indexOfChild(item), i);
        // The separator has no name or key to speak, so six children give five names.
        if (item->role() == QAccessible::Separator)
            continue;
        QCOMPARE(item->role(), QAccessible::MenuItem);
        QVERIFY2(!item->text(QAccessible::Name).contains(u'&'), qPrintable(item->text(QAccessible::Name)));
        names.append(item->text(QAccessible::Name));
        keys.append(item->text(QAccessible::Accelerator));
    }
    QCOMPARE(names, (QStringList{u"撤销上次改名"_s, u"预览改名结果"_s, u"按文件名排序"_s,
                                 u"按拍摄时间排序"_s, u"按修改时间排序"_s}));
    // The keys of undo and preview, written as the platform spells them, since NativeText differs
    // between systems.
    QCOMPARE(keys.mid(0, 2),
             (QStringList{QKeySequence(Qt::ALT | Qt::Key_U).toString(QKeySequence::NativeText),
                          QKeySequence(Qt::ALT | Qt::Key_P).toString(QKeySequence::NativeText)}));
    QVERIFY(spoken->child(0)->state().disabled);
    QVERIFY(!spoken->child(1)->state().disabled);
    // No log in the folder: nothing to undo.
    QVERIFY(!undoAction(menu)->isEnabled());
    QVERIFY(menu->actions().value(1)->isEnabled());
    // Closed by the test itself, or the popup would still be there when the next row starts.
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
}

// A screen reader's press on an item acts as a click on it: the menu closes, the item acts.
void TestFileListMenu::screenReaderPressesAnItem()
{
    Fixture f;
    QVERIFY(f.start({u"a.JPG"_s}));
    // A prefix gives the preview names to show; without valid input it would show a message
    // instead of the dialog.
    f.setMode("optPrefix", "txtPrefix", u"p"_s);
    QMenu *menu = f.openMenu();
    QVERIFY(menu);
    // Child 1 is the preview entry, after undo at 0.
    QAccessibleInterface *preview = QAccessible::queryAccessibleInterface(menu)->child(1);
    QVERIFY(preview && preview->actionInterface());
    QCOMPARE(preview->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    preview->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The menu is queried again further down, so the press may hide it but must not destroy it.
    QVERIFY(!menu->isVisible());
    auto *dialog = f.window->findChild<PreviewDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // Nothing to undo: the disabled item offers no press.
    QVERIFY(QAccessible::queryAccessibleInterface(menu)->child(0)->actionInterface()
                ->actionNames().isEmpty());
    Fixture::clickOn(dialog->findChild<QPushButton *>(u"cmdClose"_s));
    QVERIFY(!dialog->isVisible());
}

// Numbers three files, takes one old name again and undoes the run. The files are made out of
// order but listed by name, so a, b and c become img0, img1 and img2; the undo goes back from the
// last entry to the first and can restore only c and b.
void TestFileListMenu::undoAsksThenRunsAsARun()
{
    Fixture f;
    QVERIFY(f.start({u"b.JPG"_s, u"a.JPG"_s, u"c.JPG"_s}));
    f.numberWith(u"img"_s);
    QCOMPARE(f.listed(), (QStringList{u"img0.JPG"_s, u"img1.JPG"_s, u"img2.JPG"_s}));
    // a.JPG is taken again by now: that file stays, the others come back.
    QFile again(f.work() + u"/a.JPG"_s);
    // Opening for writing creates the file, empty, which is enough to take the name.
    QVERIFY(again.open(QIODevice::WriteOnly));
    again.close();
    f.messages.answerYes = true;
    // Leaves only what the undo shows in the record compared below.
    f.messages.parentEnabled.clear();

    QMenu *menu = f.openMenu();
    QVERIFY(menu);
    QVERIFY(undoAction(menu)->isEnabled());
    // Not through pick, because the entry's enabled state has to be checked while the menu is
    // open.
    QTest::keyClick(menu, Qt::Key_U);

    // The undo adds its entries at the log's end, so the first line is still the rename run's
    // header. Cutting the fixed words off it leaves the date and time that the question quotes.
    const QString header = f.logLines().first();
    const QString dateAndTime = header.chopped(QStringView(u" Quillmark Log:").size());
    QCOMPARE(f.messages.questions,
             QStringList{u"撤销 "_s + dateAndTime + u" 的改名（3 个文件）？"_s});
    QCOMPARE(f.messages.messages, QStringList{u"img0.JPG改名后与a.JPG同名,故保留原名!"_s});
    // Asked while the window takes input; the message comes from the busy run.
    QCOMPARE(f.messages.parentEnabled, (QList<bool>{true, false}));
    QCOMPARE(f.listed(), (QStringList{u"a.JPG"_s, u"b.JPG"_s, u"c.JPG"_s, u"img0.JPG"_s}));
    QCOMPARE(f.contentOf(u"b.JPG"_s), u"b.JPG"_s);
    QCOMPARE(f.contentOf(u"c.JPG"_s), u"c.JPG"_s);
    // Still the content of the first a.JPG: the undo neither moved this file nor wrote it over the
    // new, empty a.JPG.
    QCOMPARE(f.contentOf(u"img0.JPG"_s), u"a.JPG"_s);
    QVERIFY(f.window->isEnabled());
    QCOMPARE(f.get<QProgressBar>("proCourse")->value(), 0);
    QVERIFY(!QApplication::overrideCursor());
    // The undo's own entries, newest rename first. The refused one is logged with its reason, and
    // the log's line naming itself closes them.
    QCOMPARE(f.logLines().mid(f.logLines().size() - 4),
             (QStringList{u"img2.JPG改名为c.JPG！"_s, u"img1.JPG改名为b.JPG！"_s,
                          u"img0.JPG改名为a.JPG，因重名未执行！"_s,
                          u"QuillmarkLog.txt改名为QuillmarkLog.txt！"_s}));
}

void TestFileListMenu::undoAnsweredNoChangesNothing()
{
    Fixture f;
    QVERIFY(f.start({u"a.JPG"_s}));
    f.numberWith(u"img"_s);
    // Compared as a whole afterwards, so even a header written by a refused undo would show.
    const QStringList log = f.logLines();
    f.messages.answerYes = false;

    QVERIFY(f.pick(Qt::Key_U));

    // One question proves that the entry acted and that the answer, not a disabled entry, stopped
    // the undo.
    QCOMPARE(f.messages.questions.size(), 1);
    QCOMPARE(f.listed(), QStringList{u"img0.JPG"_s});
    QCOMPARE(f.logLines(), log);
}

void TestFileListMenu::undoCollisionBoxesOfferNoMore_data()
{
    QTest::addColumn<bool>("checkNoMore");
    QTest::newRow("each box closed with Enter") << false;
    QTest::newRow("no more asked for in the first") << true;
}

// The undo's collision boxes are the rename run's refusal boxes, check box and all, in the real
// boxes over the real window. The file that is gone has no entry in the log: its box shows,
// without the check box, whatever the user asked for.
void TestFileListMenu::undoCollisionBoxesOfferNoMore()
{
    QFETCH(bool, checkNoMore);
    Fixture f;
    QVERIFY(f.start({u"a.JPG"_s, u"b.JPG"_s, u"c.JPG"_s, u"d.JPG"_s}));
    f.numberWith(u"img"_s);
    QCOMPARE(f.listed(), (QStringList{u"img0.JPG"_s, u"img1.JPG"_s, u"img2.JPG"_s, u"img3.JPG"_s}));
    // Sets up both kinds of failure: img0.JPG is gone and cannot go back to a.JPG, while b, c and
    // d are taken again and collide with img1, img2 and img3.
    QVERIFY(QFile::remove(f.work() + u"/img0.JPG"_s));
    for (const QString &name : {u"b.JPG"_s, u"c.JPG"_s, u"d.JPG"_s}) {
        QFile again(f.work() + u'/' + name);
        QVERIFY(again.open(QIODevice::WriteOnly));
    }
    MessageBoxService boxes;
    f.window->setMessageService(&boxes);
    // Read before the undo runs, as the question quotes this header's date and time.
    const QString header = f.logLines().first();
    const QString dateAndTime = header.chopped(QStringView(u" Quillmark Log:").size());

    // Must be polling before the pick, which does not return while the question waits for its
    // answer.
    BoxUser user(checkNoMore);
    QVERIFY(f.pick(Qt::Key_U));
    QTRY_VERIFY(f.window->isEnabled());
    QVERIFY(!QApplication::activeModalWidget());

    using Seen = BoxUser::Seen;
    // Boxes in the order they come up, the newest rename first. Closed with Enter alone there are
    // five: the question, three collisions and the missing file. With the check box used on
    // img3.JPG's box, those for img2.JPG and img1.JPG stay away, which leaves three.
    QList<Seen> expected{{u"撤销 "_s + dateAndTime + u" 的改名（4 个文件）？"_s, false},
                         {u"img3.JPG改名后与d.JPG同名,故保留原名!"_s, true}};
    if (!checkNoMore)
        expected += {{u"img2.JPG改名后与c.JPG同名,故保留原名!"_s, true},
                     {u"img1.JPG改名后与b.JPG同名,故保留原名!"_s, true}};
    expected += {u"img0.JPG已不存在,无法恢复为a.JPG!"_s, false};
    QCOMPARE(user.seen, expected);
    QCOMPARE(f.listed(), (QStringList{u"b.JPG"_s, u"c.JPG"_s, u"d.JPG"_s, u"img1.JPG"_s,
                                      u"img2.JPG"_s, u"img3.JPG"_s}));
    // The same in both rows: asking for no more boxes silences the messages, not the log. The
    // missing img0.JPG has no line here.
    QCOMPARE(f.logLines().mid(f.logLines().size() - 4),
             (QStringList{u"img3.JPG改名为d.JPG，因重名未执行！"_s,
                          u"img2.JPG改名为c.JPG，因重名未执行！"_s,
                          u"img1.JPG改名为b.JPG，因重名未执行！"_s,
                          u"QuillmarkLog.txt改名为QuillmarkLog.txt！"_s}));
}

void TestFileListMenu::previewAgreesWithTheRunAfterIt_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QString>("text");
    // a.JPG becomes img0.JPG, then b.JPG wants img1.JPG, which the third file already has.
    QTest::newRow("numbering with a collision")
        << QStringList{u"a.JPG"_s, u"b.JPG"_s, u"img1.JPG"_s} << QByteArray("optPrefix")
        << QByteArray("txtPrefix") << u"img"_s;
    // The searched text is the first file's whole name, the end of the second's and absent from
    // the third's, so one list gives an empty name, a shorter one and an unchanged one.
    QTest::newRow("replace with an empty name and an unchanged one")
        << QStringList{u"cad.JPG"_s, u"xcad.JPG"_s, u"照片.JPG"_s} << QByteArray("optReplace")
        << QByteArray("txtReplaceS") << u"cad"_s;
    QTest::newRow("fill") << QStringList{u"1.JPG"_s, u"22.JPG"_s, u"333.JPG"_s}
                          << QByteArray("optFill") << QByteArray("txtFill") << u"0"_s;
    // Filling the shorter names with dots makes them start with one, which hides a file on Unix;
    // the run refuses these without a message.
    QTest::newRow("fill giving hidden names")
        << QStringList{u"1.JPG"_s, u"22.JPG"_s, u"333.JPG"_s} << QByteArray("optFill")
        << QByteArray("txtFill") << u"."_s;
}

// Reads the preview into pairs of names, closes it, runs the rename with the same settings and
// holds every pair against the log entry in the same place. The log stands for what really
// happened, so neither side's names are spelled out in the test.
void TestFileListMenu::previewAgreesWithTheRunAfterIt()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, option);
    QFETCH(QByteArray, box);
    QFETCH(QString, text);
    Fixture f;
    QVERIFY(f.start(files));
    f.setMode(option.constData(), box.constData(), text);

    QVERIFY(f.pick(Qt::Key_P));
    auto *dialog = f.window->findChild<PreviewDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->windowTitle(), u"预览改名结果 - Quillmark"_s);
    auto *table = dialog->findChild<QTableView *>();
    QVERIFY(table);
    // Spoken by names of their own, not by a cell's text or not at all.
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name),
             u"预览改名结果"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(table)->text(QAccessible::Name),
             u"原名与新名"_s);
    const QAbstractItemModel *model = table->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"原名"_s);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), u"新名"_s);
    // An empty table and an empty log would agree as well and prove nothing.
    QVERIFY(model->rowCount() > 0);
    QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
    // Copied out as text, because the dialog is closed before the rows are compared.
    QList<std::pair<QString, QString>> rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows.append({model->index(row, 0).data().toString(), model->index(row, 1).data().toString()});
    // Nothing touched, nothing shown: the preview only predicts.
    QCOMPARE(f.listed().size(), files.size());
    QVERIFY(!QFile::exists(f.work() + u"/QuillmarkLog.txt"_s));
    QVERIFY(f.messages.messages.isEmpty());
    // The dialog is modal and would keep the click on the action button from the window, so it has
    // to go first.
    Fixture::clickOn(dialog->findChild<QPushButton *>(u"cmdClose"_s));
    QVERIFY(!dialog->isVisible());

    Fixture::clickOn(f.get("cmdTrim"));

    // Row by row the run's log entries: a new name where it renamed, its message in order
    // where it refused.
    const QStringList entries = f.logLines().mid(1);
    // One row for each entry, in the same order; the loop below relies on it.
    QCOMPARE(rows.size(), entries.size());
    // Index of the next message not yet matched. It moves only for a refusal that showed one, so
    // renamed and hidden names use up none.
    qsizetype message = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto &[original, result] = rows[i];
        QVERIFY2(entries[i].startsWith(original + u"改名为"_s), qPrintable(entries[i]));
        if (entries[i] == original + u"改名为"_s + result + u"！"_s)
            continue;
        // A hidden name is refused without a message; the row says why.
        const QString newName = entries[i].section(u"改名为"_s, 1).section(u"，"_s, 0, 0);
        if (entries[i].endsWith(u"，因非法未执行！"_s) && result == hiddenNameText(newName))
            continue;
        QVERIFY2(entries[i].endsWith(u"未执行！"_s), qPrintable(entries[i]));
        // value gives an empty string when the messages run out, so a refusal predicted but never
        // shown fails here.
        QCOMPARE(result, f.messages.messages.value(message++));
    }
    // The other way round: the run showed no message that the preview had not foretold.
    QCOMPARE(message, f.messages.messages.size());
}

void TestFileListMenu::previewShowsTheStoppingMessageInstead_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("message");
    // The search text is filled in here, so only the empty folder can stop the preview; the next
    // row has a file and lacks the text.
    QTest::newRow("empty list") << QStringList{} << u"a"_s << u"文件夹内没有可执行文件！"_s;
    QTest::newRow("input check") << QStringList{u"a.JPG"_s} << u""_s << u"没有输入替换内容！"_s;
}

void TestFileListMenu::previewShowsTheStoppingMessageInstead()
{
    QFETCH(QStringList, files);
    QFETCH(QString, search);
    QFETCH(QString, message);
    Fixture f;
    QVERIFY(f.start(files));
    f.setMode("optReplace", "txtReplaceS", search);

    QVERIFY(f.pick(Qt::Key_P));

    QCOMPARE(f.messages.messages, QStringList{message});
    // The message comes instead of the dialog, not before it, so none may have been made.
    QVERIFY(!f.window->findChild<PreviewDialog *>());
    QVERIFY(!QFile::exists(f.work() + u"/QuillmarkLog.txt"_s));
}


void TestFileListMenu::orderChoiceReordersTheList()
{
    Fixture f;
    // The photos must be in place before start, which lists the folder; its empty list then adds
    // no file.
    QVERIFY(QDir().mkpath(f.work()) && makeTrip(f.work()));
    QVERIFY(f.start({}));
    QCOMPARE(f.listed(), (QStringList{u"IMG_0001.JPG"_s, u"IMG_0002.JPG"_s, u"三亚.JPG"_s}));

    QVERIFY(f.pick(Qt::Key_T));
    // By capture time: 10:00, 10:01, 10:02.
    QCOMPARE(f.listed(), (QStringList{u"IMG_0002.JPG"_s, u"三亚.JPG"_s, u"IMG_0001.JPG"_s}));
    QMenu *menu = f.openMenu();
    QVERIFY(menu);
    QCOMPARE(checkedOrder(menu), u"按拍摄时间排序(&T)"_s);
    QTest::keyClick(menu, Qt::Key_M);
    // By modification time: 7:00, 8:00, 9:00.
    QCOMPARE(f.listed(), (QStringList{u"三亚.JPG"_s, u"IMG_0001.JPG"_s, u"IMG_0002.JPG"_s}));

    // Kept through a refresh.
    Fixture::clickOn(f.get<QListView>("filTrim")->viewport());
    QCOMPARE(f.listed(), (QStringList{u"三亚.JPG"_s, u"IMG_0001.JPG"_s, u"IMG_0002.JPG"_s}));

    QVERIFY(f.pick(Qt::Key_N));
    QCOMPARE(f.listed(), (QStringList{u"IMG_0001.JPG"_s, u"IMG_0002.JPG"_s, u"三亚.JPG"_s}));
    QVERIFY(!QApplication::activePopupWidget());
}

void TestFileListMenu::numberingFollowsTheChosenOrder()
{
    Fixture f;
    QVERIFY(QDir().mkpath(f.work()) && makeTrip(f.work()));
    QVERIFY(f.start({}));
    QVERIFY(f.pick(Qt::Key_T));
    // The photos differ in their capture time, so their bytes tell them apart once the names have
    // changed.
    const auto bytesOf = [&](const QString &name) {
        QFile file(f.work() + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Taken before the run, in order of capture; afterwards these names no longer exist.
    const QByteArray first = bytesOf(u"IMG_0002.JPG"_s), second = bytesOf(u"三亚.JPG"_s),
                     third = bytesOf(u"IMG_0001.JPG"_s);
    f.numberWith(u"三亚"_s);
    QCOMPARE(bytesOf(u"三亚0.JPG"_s), first);
    QCOMPARE(bytesOf(u"三亚1.JPG"_s), second);
    QCOMPARE(bytesOf(u"三亚2.JPG"_s), third);
    // The list read again after the run, still by capture time.
    QCOMPARE(f.listed(), (QStringList{u"三亚0.JPG"_s, u"三亚1.JPG"_s, u"三亚2.JPG"_s}));
    QVERIFY(f.messages.messages.isEmpty());
}

void TestFileListMenu::previewShowsTheTimeTheOrderUsed_data()
{
    QTest::addColumn<Qt::Key>("order");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("times"); // per row, as "hh:mm:ss" of the day
    // The times are those makeTrip gives, in ascending order, so checking them row by row also
    // checks the order of the rows.
    QTest::newRow("by capture time") << Qt::Key_T << u"拍摄时间"_s
                                     << QStringList{u"10:00:00"_s, u"10:01:00"_s, u"10:02:00"_s};
    QTest::newRow("by modification time") << Qt::Key_M << u"修改时间"_s
                                          << QStringList{u"07:00:00"_s, u"08:00:00"_s, u"09:00:00"_s};
    QTest::newRow("by name: no third column") << Qt::Key_N << QString() << QStringList{};
}

void TestFileListMenu::previewShowsTheTimeTheOrderUsed()
{
    QFETCH(Qt::Key, order);
    QFETCH(QString, title);
    QFETCH(QStringList, times);
    Fixture f;
    QVERIFY(QDir().mkpath(f.work()) && makeTrip(f.work()));
    QVERIFY(f.start({}));
    QVERIFY(f.pick(order));
    f.setMode("optPrefix", "txtPrefix", u"三亚"_s);
    QVERIFY(f.pick(Qt::Key_P));
    auto *dialog = f.window->findChild<PreviewDialog *>();
    QVERIFY(dialog);
    const QAbstractItemModel *model = dialog->findChild<QTableView *>()->model();
    // An empty title stands for the order by name, which uses no time and so adds no column.
    QCOMPARE(model->columnCount(), title.isEmpty() ? 2 : 3);
    QCOMPARE(model->rowCount(), 3);
    if (!title.isEmpty()) {
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), title);
        for (int row = 0; row < 3; ++row) {
            const QString expected =
                localDateAndTimeOf(QDate(2026, 7, 1), QTime::fromString(times[row], u"hh:mm:ss"_s));
            QCOMPARE(model->index(row, 2).data().toString(), expected);
            // Numbers follow the rows: by capture time, row 0 is the photo taken at 10:00:00 and
            // becomes 三亚0.JPG.
            QCOMPARE(model->index(row, 1).data().toString(), u"三亚%1.JPG"_s.arg(row));
        }
    }
    Fixture::clickOn(dialog->findChild<QPushButton *>(u"cmdClose"_s));
}

void TestFileListMenu::readingALargeFolderShowsProgress()
{
    Fixture f;
    QVERIFY(QDir().mkpath(f.work()));
    // Enough files that reading their capture times takes a while and the bar has steps to show.
    const int count = 600;
    const QByteArray photo = jpegWithExif({"2026:07:01 10:00:00", {}, {}, 8 * 1024});
    for (int i = 0; i < count; ++i)
        QVERIFY(writeBytes(f.work() + u"/照片%1.JPG"_s.arg(i), photo));
    QVERIFY(f.start({}));

    // What a user sees while the capture times are read, sampled as the window paints.
    auto *progress = f.get<QProgressBar>("proCourse");
    QList<int> values;
    bool disabledMeanwhile = false;
    QTimer sampler;
    // With an interval of 0 the timer fires whenever events are processed, so it gets samples
    // during the reading only if the reading lets events through, as painting needs too.
    connect(&sampler, &QTimer::timeout, this, [&] {
        values.append(progress->value());
        disabledMeanwhile = disabledMeanwhile || !f.window->isEnabled();
    });
    sampler.start(0);
    QVERIFY(f.pick(Qt::Key_T));
    // Stopped at once, so that the samples cover the reading and not what comes after it.
    sampler.stop();
    // A bar that goes straight from 0 to 100 fails, as does a reading that lets no events through.
    // The number printed on failure is how many samples were taken.
    QVERIFY2(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; }),
             qPrintable(QString::number(values.size())));
    QVERIFY(disabledMeanwhile);
    // Once the order is in force, bar and window are as before and no file is lost from the list.
    QCOMPARE(progress->value(), 0);
    QVERIFY(f.window->isEnabled());
    QCOMPARE(f.listed().size(), count);
}

// A Linux name that is no UTF-8 (b"\xff.JPG") is listed as "\uFFFD.JPG", the name of another
// entry (a subfolder here): the preview and the run both leave it alone, with its message.
void TestFileListMenu::nameThatCannotBeReadExactlyLeftAlone()
{
    Fixture f;
    // Makes the working folder and, inside it, the subfolder whose real name is the replacement
    // character.
    QVERIFY(QDir().mkpath(f.work() + u"/\uFFFD.JPG"_s));
    // In place before the file is made, since the macro below can leave the test early.
    const EmptiedByBytes emptied(f.work());
    QUILLMARK_MAKE_FILE_OF_BYTES(QFile::encodeName(f.work()) + "/\xff.JPG");
    QVERIFY(f.start({u"b.JPG"_s}));
    // The second name is the undecodable file's: the list holds files, and the subfolder that
    // really bears the name is not in it.
    QCOMPARE(f.listed(), (QStringList{u"b.JPG"_s, u"\uFFFD.JPG"_s}));
    f.setMode("optPrefix", "txtPrefix", u"n"_s);
    const QString refused = u"\uFFFD.JPG的文件名含有无法识别的字符,故保留原名!"_s;

    QVERIFY(f.pick(Qt::Key_P));
    auto *dialog = f.window->findChild<PreviewDialog *>();
    QVERIFY(dialog);
    const QAbstractItemModel *model = dialog->findChild<QTableView *>()->model();
    QCOMPARE(model->rowCount(), 3); // the last: the failures' count
    // The good name beside it is still numbered and renamed; one unreadable name does not stop the
    // others.
    QCOMPARE(model->index(0, 1).data().toString(), u"n0.JPG"_s);
    QCOMPARE(model->index(1, 0).data().toString(), u"\uFFFD.JPG"_s);
    QCOMPARE(model->index(1, 1).data().toString(), refused);
    Fixture::clickOn(dialog->findChild<QPushButton *>(u"cmdClose"_s));

    Fixture::clickOn(f.get("cmdTrim"));

    // The end message says how many failed; its box's details say which and why.
    QCOMPARE(f.messages.messages,
             (QStringList{refused, u"1 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"_s}));
    QCOMPARE(f.messages.details,
             QStringList{u"\uFFFD.JPG 改名为 n1.JPG 未执行（文件名含有无法识别的字符）。"_s});
    // The refused file's entry still gives the name it would have had, n1.JPG, the next number
    // after n0.JPG.
    QCOMPARE(f.logLines().mid(1), (QStringList{u"b.JPG改名为n0.JPG！"_s,
                                               u"\uFFFD.JPG改名为n1.JPG，因出错未执行！"_s}));
    // Compared as bytes, because both names read the same as text: EF BF BD is the subfolder's
    // replacement character in UTF-8, FF the file's single bad byte. Both are still there, so
    // neither was renamed in the other's place.
    QCOMPARE(entryBytes(f.work()),
             (QList<QByteArray>{"QuillmarkLog.txt", "n0.JPG", "\xef\xbf\xbd.JPG", "\xff.JPG"}));
}

QTEST_MAIN(TestFileListMenu)
#include "tst_filelistmenu.moc"
