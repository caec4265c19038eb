// frmMain: its controls after the start-up sequence, the tab switch, the mode coupling, the
// action button with its access keys, and the file pane's reactions inside the window.

#include "fullfilesystem.h"
#include "windowfixture.h"

#include "pane/drives.h"
#include "pane/folderpath.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "ui/drivelist.h"
#include "ui/folderlist.h"
#include "ui/helptext.h"
#include "ui/mainwindow.h"
#include "ui/messageservice.h"
#include "ui/textbox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSessionManager>
#include <QStyleOptionButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cmath>
#include <csignal>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A folder tree that stands for the machine: the root the temporary folder lies under ("/", or
// its drive on Windows) plus one readable drive, holding the program's folder and the process's
// working folder, plus a drive without a medium.
//   <tmp>/drive/        a drive
//   <tmp>/drive/bin     the program's own folder
//   <tmp>/drive/work    the process's working folder, where the test's files go
//   <tmp>/no-medium     a drive whose root does not exist
struct Fixture : WindowFixture
{
    QString root() const { return folderRoot(drive()); }
    QString drive() const { return toFolderPath(dir.filePath(u"drive"_s)); }
    QString work() const { return toFolderPath(dir.filePath(u"drive/work"_s)); }
    QString ownFolder() const { return toFolderPath(dir.filePath(u"drive/bin"_s)); }
    QString noMedium() const { return toFolderPath(dir.filePath(u"no-medium"_s)); }
    // A folder below the working folder, in the folder path format.
    QString inWork(const QString &name) const { return joinPath(work(), name); }

    bool makeTree()
    {
        return dir.isValid() && QDir().mkpath(work()) && QDir().mkpath(ownFolder());
    }

    // The window, started over that tree with the given process folder, shown and active.
    bool start(const QString &processFolder = QString())
    {
        const QList<Volume> volumes{{root(), u"ext4"_s}, {drive(), u"ext4"_s},
                                    {noMedium(), u"vfat"_s}};
        return startWindow(
            Drives(volumes, processFolder.isEmpty() ? work() : processFolder, ownFolder()));
    }
};

bool makeFiles(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

QString captionOf(const QWidget *widget)
{
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->text();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    return QString();
}

// The named control that holds the focus widget (a combo box's line edit stands for the box).
QString focusedControl()
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"_s))
            return widget->objectName();
    }
    return QString();
}

void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void clickInto(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Calls back when the watched object receives an event of the given type: the first time
// only, or every time.
class OnEvent : public QObject
{
public:
    OnEvent(QObject *watched, QEvent::Type type, std::function<void()> action, bool once = true)
        : m_type(type), m_action(std::move(action)), m_once(once)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type && m_action) {
            if (m_once)
                std::exchange(m_action, nullptr)();
            else
                m_action();
        }
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
    bool m_once;
};

// What a user does to the action button while a run holds the window: input the platform
// queues (posted) or hands over at once (sent).
enum class Input { PostedClick, PostedSpace, PostedClose, SentClick, SentAccessKey };

void giveInput(QWidget *button, Input input)
{
    QWidget *window = button->window();
    const QPointF inWindow = button->mapTo(window, button->rect().center());
    const QPointF global = button->mapToGlobal(button->rect().center());
    switch (input) {
    case Input::PostedClick:
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                window->windowHandle(),
                new QMouseEvent(type, inWindow, global, Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        return;
    case Input::PostedSpace:
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(button, new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier,
                                                              u" "_s));
        return;
    case Input::PostedClose:
        QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent);
        return;
    case Input::SentClick:
        clickInto(button);
        return;
    case Input::SentAccessKey: {
        // The key of whichever caption the button shows.
        const QString caption = static_cast<QPushButton *>(button)->text();
        const int key = caption.at(caption.indexOf(u'&') + 1).toUpper().unicode();
        QTest::keyClick(window, Qt::Key(key), Qt::AltModifier);
        return;
    }
    }
}

// The rename log of the folder as text; it is written in the system's code page.
QString logText(const QString &folder)
{
    QFile log(folder + u"/QuillmarkLog.txt"_s);
    return log.open(QIODevice::ReadOnly) ? CodePage::system().decode(log.readAll()) : QString();
}

int logHeaders(const QString &folder)
{
    int headers = 0;
    for (const QString &line : logText(folder).split(u'\n'))
        headers += !line.isEmpty() && !line.contains(u"改名为"_s);
    return headers;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void controls_data();
    void controls();
    void startState();
    void startShowsTheProcessFolderOnlyOnTheOwnDrive();
    void helpPage();
    void icon_data();
    void icon();
    void tabOrder_data();
    void tabOrder();

    void tabSwitch();
    void tabKeys_data();
    void tabKeys();
    void coupling_data();
    void coupling();
    void focusAloneChoosesNoMode_data();
    void focusAloneChoosesNoMode();
    void tabbingToTheButtonKeepsTheMode();
    void clickIntoAnInactiveWindowChoosesTheMode();

    void emptyFolder_data();
    void emptyFolder();
    void accessKeys_data();
    void accessKeys();
    void actionDecidesByCaption_data();
    void actionDecidesByCaption();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void focusFrameShowsAtStart();
    void altWithoutAccessKeyTypesNothing_data();
    void altWithoutAccessKeyTypesNothing();
    void deadAccessKeyLeavesNoListName();
    void longTextKeptWhole_data();
    void longTextKeptWhole();
    void accessibleNames_data();
    void accessibleNames();
    void everyControlHasAName();
    void folderThatCannotBeOpened();
    void renameRunThroughTheWindow();
    void noMoreRefusalsThisRun();
    void listRunThroughTheWindow();
    void inputDuringARunNeverActsAfterIt_data();
    void inputDuringARunNeverActsAfterIt();
    void windowStaysAliveDuringARun();
    void refusedTextsThroughTheWindow_data();
    void refusedTextsThroughTheWindow();

    void patternFollowsEveryKeystroke();
    void patternFollowsAPickedItem();
    void clickIntoTheFileListReadsItAgain();
    void openingAFolderMovesTheFileList();
    void unreadableDriveFallsBackSilently();
    void exitClosesTheWindow();
    void fullDiskStopsTheRunAndFreesTheWindow();
    void requestToEndStopsTheRunAfterTheFileAtHand_data();
    void requestToEndStopsTheRunAfterTheFileAtHand();
    void sessionEndClosesTheBoxOfARun();
    void runOfAnotherWindowKeepsTheFolder();
    void teardownReachesNoReaction();
    void optionButtonsDrawnWhole_data();
    void optionButtonsDrawnWhole();
    void longDriveLabelsElided();
    void cutFileNamesShowInTooltips();
    void outlinesKeepTheirContrastWhenDark_data();
    void outlinesKeepTheirContrastWhenDark();
};

void TestMainWindow::cleanup()
{
    verifyNoBoxLeftOpen();
    QVERIFY(!QApplication::overrideCursor());
}

void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("shown");

    auto row = [](const char *name, const char *kind, const char *container, const QString &caption,
                  QRect geometry, bool shown = true) {
        QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(container)
                            << caption << geometry << shown;
    };
    row("driTrim", "QComboBox", "frmMain", QString(), QRect(8, 8, 145, 21)); // caption below
    row("dirTrim", "FolderList", "frmMain", QString(), QRect(8, 32, 141, 81));
    row("filTrim", "QListView", "frmMain", QString(), QRect(8, 116, 141, 136));
    row("comPostfix", "QComboBox", "frmMain", u"*.JPG"_s, QRect(8, 256, 141, 21));
    row("TabFunction", "QTabWidget", "frmMain", QString(), QRect(155, 6, 169, 193));
    row("frmRename", "QGroupBox", "frmMain", QString(), QRect(160, 28, 158, 165));
    row("optReplace", "QRadioButton", "frmRename", u"左栏内字符替换为右栏"_s,
        QRect(8, 16, 140, 13));
    row("txtReplaceS", "TextBox", "frmRename", QString(), QRect(8, 40, 69, 19));
    row("txtReplaceT", "TextBox", "frmRename", QString(), QRect(80, 40, 69, 19));
    row("optPrefix", "QRadioButton", "frmRename", u"加词头对文件顺序编号"_s,
        QRect(8, 64, 140, 13));
    row("txtPrefix", "TextBox", "frmRename", QString(), QRect(8, 88, 141, 19));
    row("optFill", "QRadioButton", "frmRename", u"用以下字符补齐文件名"_s,
        QRect(8, 112, 140, 13));
    row("txtFill", "TextBox", "frmRename", QString(), QRect(8, 136, 141, 19));
    row("frmBill", "QGroupBox", "frmMain", QString(), QRect(160, 28, 158, 165), false);
    row("labName", "QLabel", "frmBill", u"清单文本存为："_s, QRect(8, 26, 84, 13), false);
    row("txtName", "TextBox", "frmBill", QString(), QRect(88, 24, 61, 19), false);
    row("optPostfix", "QRadioButton", "frmBill", u"清单中文件名带后缀"_s, QRect(4, 78, 137, 17),
        false);
    row("optNo", "QRadioButton", "frmBill", u"清单中文件名不带后缀"_s, QRect(4, 128, 145, 13),
        false);
    row("cmdTrim", "QPushButton", "frmMain", u"确认改名&N"_s, QRect(168, 208, 143, 23));
    row("cmdExit", "QPushButton", "frmMain", u"退出&X"_s, QRect(242, 244, 69, 23));
    row("txtHelp", "QPlainTextEdit", "frmMain", QString(), QRect(328, 8, 161, 269));
    row("proCourse", "QProgressBar", "frmMain", QString(), QRect(8, 280, 481, 14));
}

void TestMainWindow::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, container);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget *control = f.get(QTest::currentDataTag());
    QVERIFY2(control, "no control of that name");
    QVERIFY2(control->inherits(kind.toLatin1()), control->metaObject()->className());
    QCOMPARE(control->parentWidget()->objectName(), container);
    QCOMPARE(control->isVisibleTo(f.window.get()), shown);
    QVERIFY(control->isEnabled());
    // The drive list names the drive of the program's own folder.
    if (name == u"driTrim")
        caption = f.drive() + u"  [ext4]"_s;
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->geometry(), geometry);
}

void TestMainWindow::startState()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"b.jpg"_s, u"A.JPG"_s, u"照片.JPG"_s, u"c.txt"_s}));
    QVERIFY(makeFiles(f.ownFolder(), {u"own.JPG"_s}));
    QVERIFY(f.start());
    MainWindow &w = *f.window;

    QCOMPARE(w.objectName(), u"frmMain"_s);
    QCOMPARE(w.windowTitle(), u"Quillmark"_s);
    // The outer size, frame included (the offscreen platform draws a thin one); the client
    // area is what the frame leaves, and the user cannot change it.
    QCOMPARE(w.frameGeometry().size(), QSize(503, 333));
    QCOMPARE(w.minimumSize(), w.size());
    QCOMPARE(w.maximumSize(), w.size());

    QVERIFY(f.get<QRadioButton>("optReplace")->isChecked());
    QVERIFY(!f.get<QRadioButton>("optPrefix")->isChecked());
    QVERIFY(!f.get<QRadioButton>("optFill")->isChecked());
    QVERIFY(f.get<QRadioButton>("optPostfix")->isChecked());
    QVERIFY(!f.get<QRadioButton>("optNo")->isChecked());

    auto *tabs = f.get<QTabWidget>("TabFunction");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), u"文件改名"_s);
    QCOMPARE(tabs->tabText(1), u"文件清单"_s);
    QCOMPARE(tabs->currentIndex(), 0);

    auto *pattern = f.get<QComboBox>("comPostfix");
    QVERIFY(pattern->isEditable());
    QStringList items;
    for (int i = 0; i < pattern->count(); ++i)
        items.append(pattern->itemText(i));
    QCOMPARE(items, (QStringList{u"*.txt"_s, u"*.JPG"_s, u"*.doc"_s, u"*.BMP"_s, u"*.*"_s}));

    auto *progress = f.get<QProgressBar>("proCourse");
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(progress->value(), 0);

    QCOMPARE(focusedControl(), u"cmdTrim"_s);

    // The pane starts in the process's working folder on the program's drive, with "*.JPG".
    QCOMPARE(f.get<FolderList>("dirTrim")->currentFolder(), f.work());
    QCOMPARE(f.get<QComboBox>("driTrim")->currentData().toString(), f.drive());
    QStringList listed = f.listed();
    QCOMPARE(listed.size(), 3);
    QCOMPARE(listed.mid(0, 2), (QStringList{u"A.JPG"_s, u"b.jpg"_s}) );
    listed.sort();
    QCOMPARE(listed, (QStringList{u"A.JPG"_s, u"b.jpg"_s, u"照片.JPG"_s}));
}

void TestMainWindow::startShowsTheProcessFolderOnlyOnTheOwnDrive()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QTemporaryDir elsewhere;
    QVERIFY2(elsewhere.isValid(), qPrintable(elsewhere.errorString()));
    // The process works on the root's drive, not on the program's: that drive starts at its root.
    QVERIFY(f.start(elsewhere.path()));
    QCOMPARE(f.get<FolderList>("dirTrim")->currentFolder(), f.drive());
    QCOMPARE(f.get<QComboBox>("driTrim")->currentData().toString(), f.drive());
}

void TestMainWindow::helpPage()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    auto *help = f.get<QPlainTextEdit>("txtHelp");
    QVERIFY(help->isReadOnly());
    QCOMPARE(help->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(help->font().families().value(0), u"MS Sans Serif"_s);
    QCOMPARE(help->font().pointSizeF(), 9.75);
    // The box keeps paragraphs, not line ends: CR LF comes back as one break per line.
    QString shown = helpText();
    shown.replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(help->toPlainText(), shown);

    QTest::keyClicks(help, u"x"_s);
    QCOMPARE(help->toPlainText(), shown);
}

// Every size the desktop's icon theme asks for is drawn, not scaled, in the 16-colour palette.
void TestMainWindow::icon_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d px", size) << size;
}

void TestMainWindow::icon()
{
    QFETCH(int, size);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    const QIcon icon = f.window->windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage drawn(u":/icons/quillmark-%1.png"_s.arg(size));
    QCOMPARE(drawn.size(), QSize(size, size));
    QVERIFY(drawn.colorCount() > 0);
    QVERIFY(drawn.colorCount() <= 16);
    const QImage shown = icon.pixmap(QSize(size, size), 1.0).toImage();
    // Premultiplied, so fully transparent pixels compare equal whatever their colour.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestMainWindow::tabOrder_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("select"); // an option to select first
    QTest::addColumn<QStringList>("stops");
    const QStringList common{u"cmdTrim"_s,   u"dirTrim"_s, u"filTrim"_s, u"comPostfix"_s,
                             u"cmdExit"_s,   u"driTrim"_s, u"txtHelp"_s, u"TabFunction"_s};
    QTest::newRow("rename tab")
        << 0 << QString()
        << common + QStringList{u"txtReplaceT"_s, u"txtReplaceS"_s, u"optReplace"_s,
                                u"txtFill"_s, u"txtPrefix"_s};
    // Tabbing through the boxes chooses no mode: the selected button stays the group's stop.
    QTest::newRow("rename tab, numbering mode")
        << 0 << u"optPrefix"_s
        << common + QStringList{u"txtReplaceT"_s, u"txtReplaceS"_s, u"optPrefix"_s,
                                u"txtFill"_s, u"txtPrefix"_s};
    QTest::newRow("list tab")
        << 1 << QString() << common + QStringList{u"optPostfix"_s, u"txtName"_s};
    QTest::newRow("list tab, without extensions")
        << 1 << u"optNo"_s << common + QStringList{u"optNo"_s, u"txtName"_s};
}

// The focus chain holds the controls in the listed order. Tab stops at each of them that can
// take the focus, passing over the frames, the label, the progress bar, the hidden frame's
// controls and the option buttons of a group but the selected one.
void TestMainWindow::tabOrder()
{
    QFETCH(int, tab);
    QFETCH(QString, select);
    QFETCH(QStringList, stops);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());

    const QStringList listed{u"cmdTrim"_s,     u"dirTrim"_s,     u"filTrim"_s,
                             u"comPostfix"_s,  u"cmdExit"_s,     u"driTrim"_s,
                             u"txtHelp"_s,     u"TabFunction"_s, u"txtReplaceT"_s,
                             u"txtReplaceS"_s, u"optFill"_s,     u"optPrefix"_s,
                             u"optReplace"_s,  u"txtFill"_s,     u"txtPrefix"_s,
                             u"optNo"_s,       u"optPostfix"_s,  u"txtName"_s};
    QStringList chain;
    QWidget *start = f.get("cmdTrim");
    QWidget *widget = start;
    do {
        if (listed.contains(widget->objectName()) && !chain.contains(widget->objectName()))
            chain.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != start);
    QCOMPARE(chain, listed);

    f.get<QTabWidget>("TabFunction")->setCurrentIndex(tab);
    if (!select.isEmpty())
        f.get<QRadioButton>(select.toLatin1())->setChecked(true);
    f.get("cmdTrim")->setFocus(Qt::TabFocusReason);
    QStringList walked{focusedControl()};
    for (qsizetype i = 1; i <= stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.append(focusedControl());
    }
    QCOMPARE(walked, stops + QStringList{stops.first()});
}

void TestMainWindow::tabSwitch()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    auto *tabs = f.get<QTabWidget>("TabFunction");
    QWidget *rename = f.get("frmRename");
    QWidget *bill = f.get("frmBill");
    auto *action = f.get<QPushButton>("cmdTrim");
    auto lowest = [&] {
        for (QObject *child : f.window->children()) {
            if (child->isWidgetType())
                return child->objectName();
        }
        return QString();
    };
    QCOMPARE(lowest(), u"TabFunction"_s);

    clickTab(tabs, 1);
    QVERIFY(!rename->isVisible());
    QVERIFY(bill->isVisible());
    QCOMPARE(action->text(), u"生成清单&C"_s);
    QCOMPARE(focusedControl(), u"txtName"_s);
    QCOMPARE(lowest(), u"TabFunction"_s);

    // A click on the tab in front switches again.
    f.get("cmdExit")->setFocus();
    action->setText(u"something else"_s);
    clickTab(tabs, 1);
    QCOMPARE(action->text(), u"生成清单&C"_s);
    QCOMPARE(focusedControl(), u"txtName"_s);

    clickTab(tabs, 0);
    QVERIFY(rename->isVisible());
    QVERIFY(!bill->isVisible());
    QCOMPARE(action->text(), u"确认改名&N"_s);
    QCOMPARE(lowest(), u"TabFunction"_s);
    // Both frames lie over the strip's page area.
    QVERIFY(tabs->geometry().contains(rename->geometry()));
    QCOMPARE(bill->geometry(), rename->geometry());
}

// The keys every tab strip answers to, from wherever the focus is in the window, and the tab
// switch they run is the one a click runs. Two tabs: each key goes round to the other one.
void TestMainWindow::tabKeys_data()
{
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const struct
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
                {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier},
                {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier},
                {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}};
    for (const char *focus : {"cmdTrim", "txtReplaceS", "optReplace", "dirTrim", "filTrim",
                              "comPostfix", "driTrim", "txtHelp", "TabFunction"}) {
        for (const auto &key : keys)
            QTest::addRow("%s in %s", key.name, focus)
                << QByteArray(focus) << key.key << int(key.modifiers);
    }
}

void TestMainWindow::tabKeys()
{
    QFETCH(QByteArray, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    auto *tabs = f.get<QTabWidget>("TabFunction");
    QWidget *start = focus == "TabFunction" ? tabs->tabBar() : f.get(focus.constData());
    start->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget() == start
                 || QApplication::focusWidget()->parentWidget() == start,
             true);

    QTest::keyClick(f.window->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(f.get("frmBill")->isVisible());
    QCOMPARE(f.get<QPushButton>("cmdTrim")->text(), u"生成清单&C"_s);
    QCOMPARE(focusedControl(), u"txtName"_s);

    QTest::keyClick(f.window->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(f.get("frmRename")->isVisible());
    QCOMPARE(f.get<QPushButton>("cmdTrim")->text(), u"确认改名&N"_s);
    // Nothing typed into a box on the way.
    QCOMPARE(f.get<QLineEdit>("txtName")->text(), QString());
    QCOMPARE(f.get<QLineEdit>("txtReplaceS")->text(), QString());
}

void TestMainWindow::coupling_data()
{
    QTest::addColumn<QString>("before"); // the mode selected first
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed"); // typed into the control after the program focused it;
                                        // none: the control is clicked
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("toggles"); // times the newly selected button reported it

    auto click = [](const char *name, const char *before, const char *control,
                    const char *selected, const char *focus, int toggles) {
        QTest::newRow(name) << QString::fromLatin1(before) << QString::fromLatin1(control)
                            << QString() << QString::fromLatin1(selected)
                            << QString::fromLatin1(focus) << toggles;
    };
    click("right box selects replace mode, focus on to the left box", "optPrefix", "txtReplaceT",
          "optReplace", "txtReplaceS", 1);
    click("right box in replace mode keeps the focus", "optReplace", "txtReplaceT", "optReplace",
          "txtReplaceT", 0);
    click("left box selects replace mode", "optFill", "txtReplaceS", "optReplace", "txtReplaceS",
          1);
    click("fill option: focus to its box", "optReplace", "optFill", "optFill", "txtFill", 1);
    click("prefix option: focus to its box", "optFill", "optPrefix", "optPrefix", "txtPrefix", 1);
    click("replace option: focus to the left box", "optPrefix", "optReplace", "optReplace",
          "txtReplaceS", 1);
    click("prefix box selects numbering mode", "optReplace", "txtPrefix", "optPrefix",
          "txtPrefix", 1);
    click("fill box selects fill mode", "optPrefix", "txtFill", "optFill", "txtFill", 1);
    click("selected option clicked again: nothing", "optFill", "optFill", "optFill", "optFill", 0);

    QTest::newRow("typing into the right box selects replace mode, the focus stays")
        << u"optPrefix"_s << u"txtReplaceT"_s << u"nuv"_s << u"optReplace"_s << u"txtReplaceT"_s
        << 1;
    QTest::newRow("typing into the prefix box selects numbering mode")
        << u"optReplace"_s << u"txtPrefix"_s << u"img"_s << u"optPrefix"_s << u"txtPrefix"_s << 1;
    QTest::newRow("typing into the fill box in fill mode: nothing more")
        << u"optFill"_s << u"txtFill"_s << u"0"_s << u"optFill"_s << u"txtFill"_s << 0;
}

void TestMainWindow::coupling()
{
    QFETCH(QString, before);
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    QFETCH(QString, focus);
    QFETCH(int, toggles);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    f.get<QRadioButton>(before.toLatin1())->setChecked(true);
    f.get("cmdTrim")->setFocus();

    auto *target = f.get<QRadioButton>(selected.toLatin1());
    QSignalSpy toggled(target, &QRadioButton::toggled);
    QMap<QString, int> focusIns;
    std::vector<std::unique_ptr<OnEvent>> counters;
    for (TextBox *box : f.window->findChildren<TextBox *>())
        counters.push_back(std::make_unique<OnEvent>(
            box, QEvent::FocusIn, [&focusIns, box] { ++focusIns[box->objectName()]; }, false));

    QWidget *widget = f.get(control.toLatin1());
    if (typed.isEmpty()) {
        clickInto(widget);
    } else {
        widget->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(widget, typed);
        QCOMPARE(static_cast<QLineEdit *>(widget)->text(), typed);
    }
    QVERIFY(target->isChecked());
    QCOMPARE(focusedControl(), focus);
    QCOMPARE(toggled.count(), toggles);
    // No box took the focus more than once: the two directions did not call each other back.
    for (auto it = focusIns.cbegin(); it != focusIns.cend(); ++it)
        QVERIFY2(it.value() <= 1, qPrintable(it.key()));
    int checked = 0;
    for (const char *option : {"optReplace", "optPrefix", "optFill"})
        checked += f.get<QRadioButton>(option)->isChecked();
    QCOMPARE(checked, 1);
}

void TestMainWindow::focusAloneChoosesNoMode_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("how");
    for (const char *box : {"txtReplaceT", "txtPrefix", "txtFill"}) {
        for (const char *how : {"Tab", "Shift+Tab", "program", "window activated"})
            QTest::addRow("%s by %s", box, how)
                << QString::fromLatin1(box) << QString::fromLatin1(how);
    }
}

// The focus reaching a box chooses nothing: only a click or typing does.
void TestMainWindow::focusAloneChoosesNoMode()
{
    QFETCH(QString, box);
    QFETCH(QString, how);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    // A mode other than the box's own.
    auto *other = f.get<QRadioButton>(box == u"txtPrefix" ? "optFill" : "optPrefix");
    other->setChecked(true);
    QWidget *target = f.get(box.toLatin1());

    // Tab arrives from the stop before the box, Shift+Tab from the one after it.
    if (how == u"Tab") {
        target->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else if (how == u"Shift+Tab") {
        target->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (how == u"program") {
        target->setFocus(Qt::OtherFocusReason);
    } else {
        target->setFocus();
        // Another window takes over and the user comes back.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        other->setChecked(true);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    }
    QCOMPARE(focusedControl(), box);
    QVERIFY(other->isChecked());
}

// Typed into the search box, then Tab through the other boxes to the button and Space: the
// run is the replace run the user set up, not numbering with an empty prefix.
void TestMainWindow::tabbingToTheButtonKeepsTheMode()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"autocad.JPG"_s, u"Imagecad.JPG"_s}));
    QVERIFY(f.start());
    clickInto(f.get("txtReplaceS"));
    QTest::keyClicks(QApplication::focusWidget(), u"cad"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedControl(), u"txtReplaceT"_s);
    QTest::keyClicks(QApplication::focusWidget(), u"nuv"_s);
    for (int i = 0; i < 30 && focusedControl() != u"cmdTrim"_s; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), u"cmdTrim"_s);
    QVERIFY(f.get<QRadioButton>("optReplace")->isChecked());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(f.messages.messages.isEmpty());
    QCOMPARE(f.listed(), (QStringList{u"autonuv.JPG"_s, u"Imagenuv.JPG"_s}));
}

// A click into a box of a window that was not active is a click into the box all the same.
void TestMainWindow::clickIntoAnInactiveWindowChoosesTheMode()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    f.get("txtPrefix")->setFocus(); // the box the window gives the focus back to
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(!f.window->isActiveWindow());

    clickInto(f.get("txtPrefix"));
    QVERIFY(f.get<QRadioButton>("optPrefix")->isChecked());
}

void TestMainWindow::emptyFolder_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("rename tab, empty folder") << 0 << QStringList();
    QTest::newRow("list tab, empty folder") << 1 << QStringList();
    QTest::newRow("rename tab, nothing matches") << 0 << QStringList{u"a.txt"_s, u"说明"_s};
    QTest::newRow("list tab, nothing matches") << 1 << QStringList{u"a.txt"_s};
}

void TestMainWindow::emptyFolder()
{
    QFETCH(int, tab);
    QFETCH(QStringList, files);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), files));
    QVERIFY(f.start());
    clickTab(f.get<QTabWidget>("TabFunction"), tab);
    f.get<QLineEdit>("txtReplaceS")->setText(u"a"_s);
    f.get<QLineEdit>("txtName")->setText(u"清单"_s);
    const QString caption = f.get<QPushButton>("cmdTrim")->text();

    clickInto(f.get("cmdTrim"));
    QCOMPARE(f.messages.messages, QStringList{u"文件夹内没有可执行文件！"_s});
    QCOMPARE(f.messages.lastParent.data(), f.window.get());
    QCOMPARE(f.get<QPushButton>("cmdTrim")->text(), caption);
    QCOMPARE(f.get<QTabWidget>("TabFunction")->currentIndex(), tab);
    QVERIFY(f.window->isEnabled());
    // Neither run started: no rename log, no list file.
    QStringList left = QDir(f.work()).entryList(QDir::Files);
    left.sort();
    files.sort();
    QCOMPARE(left, files);
}

void TestMainWindow::accessKeys_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("presses");
    QTest::newRow("rename tab, Alt+N") << 0 << int(Qt::Key_N) << true;
    QTest::newRow("rename tab, Alt+C") << 0 << int(Qt::Key_C) << false;
    QTest::newRow("list tab, Alt+C") << 1 << int(Qt::Key_C) << true;
    QTest::newRow("list tab, Alt+N") << 1 << int(Qt::Key_N) << false;
}

void TestMainWindow::accessKeys()
{
    QFETCH(int, tab);
    QFETCH(int, key);
    QFETCH(bool, presses);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    clickTab(f.get<QTabWidget>("TabFunction"), tab);
    auto *action = f.get<QPushButton>("cmdTrim");

    QTest::keyClick(f.window.get(), Qt::Key(key), Qt::AltModifier);
    // An access key presses the button at once and lets it go a moment later.
    QCOMPARE(action->isDown(), presses);
    if (presses)
        QTRY_COMPARE(f.messages.messages, QStringList{u"文件夹内没有可执行文件！"_s});
    else
        QVERIFY(f.messages.messages.isEmpty());
}

void TestMainWindow::actionDecidesByCaption_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("messages");
    // The first input check of each run names the run that started.
    QTest::newRow("rename caption starts the rename run")
        << 0 << QString() << QStringList{u"没有输入替换内容！"_s};
    QTest::newRow("list caption starts the list run")
        << 1 << QString() << QStringList{u"没有输入清单文本名称！"_s};
    QTest::newRow("caption compared without regard to case")
        << 1 << u"确认改名&n"_s << QStringList{u"没有输入替换内容！"_s};
    QTest::newRow("caption of neither: nothing happens")
        << 0 << u"确认改名"_s << QStringList();
}

void TestMainWindow::actionDecidesByCaption()
{
    QFETCH(int, tab);
    QFETCH(QString, caption);
    QFETCH(QStringList, messages);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a.JPG"_s}));
    QVERIFY(f.start());
    clickTab(f.get<QTabWidget>("TabFunction"), tab);
    if (!caption.isEmpty())
        f.get<QPushButton>("cmdTrim")->setText(caption);

    clickInto(f.get("cmdTrim"));
    QCOMPARE(f.messages.messages, messages);
    QCOMPARE(QDir(f.work()).entryList(QDir::Files), QStringList{u"a.JPG"_s});
}

void TestMainWindow::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("action button, rename tab")
        << 0 << u"cmdTrim"_s << int(Qt::Key_Return);
    QTest::newRow("action button, list tab, keypad Enter")
        << 1 << u"cmdTrim"_s << int(Qt::Key_Enter);
    QTest::newRow("exit button") << 0 << u"cmdExit"_s << int(Qt::Key_Return);
}

void TestMainWindow::enterPressesTheFocusedButton()
{
    QFETCH(int, tab);
    QFETCH(QString, button);
    QFETCH(int, key);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    clickTab(f.get<QTabWidget>("TabFunction"), tab);
    f.get(button.toLatin1())->setFocus(Qt::TabFocusReason);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    if (button == u"cmdExit") {
        QVERIFY(!f.window->isVisible());
    } else {
        // The folder is empty: the button's action answers with the empty-folder message.
        QCOMPARE(f.messages.messages, QStringList{u"文件夹内没有可执行文件！"_s});
    }
}

void TestMainWindow::focusFrameShowsAtStart()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    auto *action = f.get<QPushButton>("cmdTrim");
    QVERIFY(action->hasFocus());
    // What a style draws the focus frame by.
    QStyleOptionButton option;
    option.initFrom(action);
    QVERIFY(option.state.testFlag(QStyle::State_HasFocus));
    QVERIFY(option.state.testFlag(QStyle::State_KeyboardFocusChange));
}

void TestMainWindow::altWithoutAccessKeyTypesNothing_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::newRow("list tab, Alt+N into the list name") << 1 << u"txtName"_s << int(Qt::Key_N);
    QTest::newRow("list tab, Alt+X into the list name: exit") << 1 << u"txtName"_s
                                                              << int(Qt::Key_X);
    QTest::newRow("rename tab, Alt+C into the search text")
        << 0 << u"txtReplaceS"_s << int(Qt::Key_C);
    QTest::newRow("rename tab, Alt+Q into the prefix") << 0 << u"txtPrefix"_s << int(Qt::Key_Q);
    QTest::newRow("rename tab, Alt+1 into the fill text") << 0 << u"txtFill"_s << int(Qt::Key_1);
    QTest::newRow("Alt+J into the pattern") << 0 << u"comPostfix"_s << int(Qt::Key_J);
}

// Alt with a key that no caption offers types nothing; a live one still presses its button.
void TestMainWindow::altWithoutAccessKeyTypesNothing()
{
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(int, key);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    clickTab(f.get<QTabWidget>("TabFunction"), tab);
    QWidget *widget = f.get(box.toLatin1());
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (!edit)
        edit = static_cast<QComboBox *>(widget)->lineEdit();
    edit->setFocus();
    const QString before = edit->text();

    QTest::keyClick(edit, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(edit->text(), before);
    // Alt+X is the exit button's key and closes the window; nothing else happened.
    if (key == Qt::Key_X)
        QTRY_VERIFY(!f.window->isVisible());
    QVERIFY(f.messages.messages.isEmpty());
}

// Alt+N on the list tab (the rename tab's key) and then Alt+C: no list file named "n".
void TestMainWindow::deadAccessKeyLeavesNoListName()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a.JPG"_s}));
    QVERIFY(f.start());
    clickTab(f.get<QTabWidget>("TabFunction"), 1);
    QCOMPARE(focusedControl(), u"txtName"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(f.messages.messages, QStringList{u"没有输入清单文本名称！"_s});
    QCOMPARE(QDir(f.work()).entryList(QDir::Files), QStringList{u"a.JPG"_s});
}

void TestMainWindow::longTextKeptWhole_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    for (const char *box : {"txtReplaceS", "txtReplaceT", "txtPrefix", "txtFill"})
        QTest::newRow(box) << 0 << QString::fromLatin1(box);
    QTest::newRow("txtName") << 1 << u"txtName"_s;
    QTest::newRow("comPostfix") << 0 << u"comPostfix"_s;
}

// Pasted and set by the program alike, 40 000 characters stay 40 000 characters.
void TestMainWindow::longTextKeptWhole()
{
    QFETCH(int, tab);
    QFETCH(QString, box);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    clickTab(f.get<QTabWidget>("TabFunction"), tab);
    QWidget *widget = f.get(box.toLatin1());
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (!edit)
        edit = static_cast<QComboBox *>(widget)->lineEdit();

    QString text;
    for (int i = 0; text.size() < 40000; ++i)
        text += (i % 2 ? u"照片"_s : u"photo"_s) + QString::number(i);
    text.truncate(40000);
    edit->setText(text);
    QCOMPARE(edit->text().size(), text.size());

    edit->clear();
    edit->setFocus();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text().size(), text.size());
    QCOMPARE(edit->text(), text);
}

void TestMainWindow::accessibleNames_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    auto row = [](const char *control, int tab, const QString &name) {
        QTest::newRow(control) << tab << name;
    };
    row("txtReplaceS", 0, u"左栏：要替换的字符"_s);
    row("txtReplaceT", 0, u"右栏：替换为"_s);
    row("txtPrefix", 0, u"编号的词头"_s);
    row("txtFill", 0, u"补齐所用字符"_s);
    row("txtName", 1, u"清单文本存为："_s); // by its label
    row("driTrim", 0, u"驱动器"_s);
    row("dirTrim", 0, u"文件夹"_s);
    row("filTrim", 0, u"文件"_s);
    row("comPostfix", 0, u"文件类型"_s);
    row("txtHelp", 0, u"帮助"_s);
    row("proCourse", 0, u"进度"_s);
    row("frmRename", 0, u"文件改名"_s);
    row("frmBill", 1, u"文件清单"_s);
    row("optReplace", 0, u"左栏内字符替换为右栏"_s);
    row("cmdExit", 0, u"退出"_s);
    QTest::newRow("cmdTrim on the rename tab") << 0 << u"确认改名"_s;
    QTest::newRow("cmdTrim on the list tab") << 1 << u"生成清单"_s;
}

// What a screen reader speaks for each control.
void TestMainWindow::accessibleNames()
{
    QFETCH(int, tab);
    QFETCH(QString, name);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    clickTab(f.get<QTabWidget>("TabFunction"), tab);
    const QByteArray control = QByteArray(QTest::currentDataTag()).split(' ').first();
    QWidget *widget = f.get(control.constData());
    QVERIFY(widget);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // A combo box is spoken by its name, its text as its value; the pattern box's edit field,
    // which a screen reader reaches on its own, by the box's name.
    if (auto *box = qobject_cast<QComboBox *>(widget)) {
        QCOMPARE(accessible->role(), QAccessible::ComboBox);
        QCOMPARE(accessible->text(QAccessible::Value), box->currentText());
        QVERIFY(!box->currentText().isEmpty());
        // A screen reader opens its list as a click does.
        QVERIFY(accessible->state().expandable);
        QVERIFY(!accessible->state().expanded);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QVERIFY(box->view()->isVisible());
        QVERIFY(accessible->state().expanded);
        box->hidePopup();
        if (box->isEditable()) {
            QCOMPARE(QAccessible::queryAccessibleInterface(box->lineEdit())->text(QAccessible::Name),
                     name);
        }
    }
    if (control == "txtName")
        QCOMPARE(f.get<QLabel>("labName")->buddy(), widget);
}

void TestMainWindow::everyControlHasAName()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    for (QWidget *widget : f.window->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        // Popups are spoken by their items, the tab strip by its tabs (below).
        if (name.isEmpty() || name.startsWith(u"qt_"_s) || name == u"TabFunction"
            || widget->isWindow())
            continue;
        const QString spoken =
            QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        QVERIFY2(!spoken.isEmpty(), qPrintable(name));
        QVERIFY2(!spoken.contains(u'&'), qPrintable(name));
    }
    // The tabs are spoken by their texts.
    QAccessibleInterface *tabs =
        QAccessible::queryAccessibleInterface(f.get<QTabWidget>("TabFunction")->tabBar());
    QStringList spokenTabs;
    for (int i = 0; i < tabs->childCount(); ++i) {
        if (tabs->child(i)->role() == QAccessible::PageTab)
            spokenTabs.append(tabs->child(i)->text(QAccessible::Name));
    }
    QCOMPARE(spokenTabs, (QStringList{u"文件改名"_s, u"文件清单"_s}));
}

// A folder gone since the list was read: the user is told, and stays where they were.
void TestMainWindow::folderThatCannotBeOpened()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(QDir().mkpath(f.work() + u"/相册"_s));
    QVERIFY(makeFiles(f.work(), {u"a.JPG"_s}));
    QVERIFY(f.start());
    auto *folders = f.get<FolderList>("dirTrim");
    const QList<QListWidgetItem *> lines = folders->findItems(u"相册"_s, Qt::MatchExactly);
    QCOMPARE(lines.size(), 1);
    QVERIFY(QDir(f.work() + u"/相册"_s).removeRecursively());
    folders->setFocus();
    folders->setCurrentItem(lines.first());

    QTest::keyClick(folders, Qt::Key_Return);
    QCOMPARE(f.messages.messages,
             QStringList{u"无法打开文件夹 "_s + f.inWork(u"相册"_s) + u"（文件夹不存在）。"_s});
    QCOMPARE(folders->currentFolder(), f.work());
    QCOMPARE(folders->currentItem(), lines.first());
    QCOMPARE(f.listed(), QStringList{u"a.JPG"_s});
}

void TestMainWindow::renameRunThroughTheWindow()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a1.JPG"_s, u"a2.JPG"_s, u"b1.JPG"_s}));
    QVERIFY(f.start());
    f.get<QLineEdit>("txtReplaceS")->setText(u"a"_s);
    f.get<QLineEdit>("txtReplaceT")->setText(u"b"_s);

    clickInto(f.get("cmdTrim"));
    // a1 would become b1, which exists: refused while the run held the window.
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.parentEnabled, QList<bool>{false});
    QVERIFY(f.window->isEnabled());
    QCOMPARE(f.get<QProgressBar>("proCourse")->value(), 0);

    QStringList files = QDir(f.work()).entryList(QDir::Files);
    files.sort();
    QCOMPARE(files, (QStringList{u"QuillmarkLog.txt"_s, u"a1.JPG"_s, u"b1.JPG"_s, u"b2.JPG"_s}));
    // The run refreshed the list; tab, mode and texts are as they were.
    QCOMPARE(f.listed(), (QStringList{u"a1.JPG"_s, u"b1.JPG"_s, u"b2.JPG"_s}));
    QCOMPARE(f.get<QTabWidget>("TabFunction")->currentIndex(), 0);
    QVERIFY(f.get<QRadioButton>("optReplace")->isChecked());
    QCOMPARE(f.get<QLineEdit>("txtReplaceS")->text(), u"a"_s);
    QCOMPARE(f.get<QLineEdit>("txtReplaceT")->text(), u"b"_s);
}

// A folder full of collisions: the user checks "本次改名不再提示" on the first box, the rest of
// the run shows none, the log holds every refused file, and the next run asks again.
void TestMainWindow::noMoreRefusalsThisRun()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << u"a%1.JPG"_s.arg(i) << u"b%1.JPG"_s.arg(i);
    QVERIFY(makeFiles(f.work(), names));
    QVERIFY(f.start());
    f.get<QLineEdit>("txtReplaceS")->setText(u"a"_s);
    f.get<QLineEdit>("txtReplaceT")->setText(u"b"_s);
    f.messages.checkNoMore = true;

    clickInto(f.get("cmdTrim"));
    QCOMPARE(f.messages.refusals, 1);
    QCOMPARE(logText(f.work()).count(u"因重名未执行"_s), 20);

    clickInto(f.get("cmdTrim"));
    QCOMPARE(f.messages.refusals, 2);
}

void TestMainWindow::listRunThroughTheWindow()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a.JPG"_s, u"照片.JPG"_s}));
    QVERIFY(f.start());
    clickTab(f.get<QTabWidget>("TabFunction"), 1);
    f.get<QLineEdit>("txtName")->setText(u"清单"_s);
    f.get<QComboBox>("comPostfix")->setEditText(u"*.*"_s);
    QCOMPARE(f.listed().size(), 2);

    clickInto(f.get("cmdTrim"));
    QVERIFY(f.messages.messages.isEmpty());
    QVERIFY(QFile::exists(f.work() + u"/清单.txt"_s));
    QVERIFY(f.listed().contains(u"清单.txt"_s));
    QVERIFY(f.window->isEnabled());

    // Asked before the file is replaced; No leaves it alone.
    clickInto(f.get("cmdTrim"));
    QCOMPARE(f.messages.questions, QStringList{u"清单.txt 已存在，是否覆盖？"_s});
}

void TestMainWindow::inputDuringARunNeverActsAfterIt_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("atEnd"); // given as the run ends, else as it begins
    QTest::addColumn<Input>("input");
    QTest::newRow("rename run, click posted as it begins") << 0 << false << Input::PostedClick;
    QTest::newRow("rename run, Space posted as it begins") << 0 << false << Input::PostedSpace;
    QTest::newRow("rename run, click posted as it ends") << 0 << true << Input::PostedClick;
    QTest::newRow("rename run, Space posted as it ends") << 0 << true << Input::PostedSpace;
    QTest::newRow("rename run, click during it") << 0 << false << Input::SentClick;
    QTest::newRow("rename run, window closed as it begins") << 0 << false << Input::PostedClose;
    QTest::newRow("rename run, access key during it") << 0 << true << Input::SentAccessKey;
    QTest::newRow("list run, click posted as it begins") << 1 << false << Input::PostedClick;
    QTest::newRow("list run, Space posted as it ends") << 1 << true << Input::PostedSpace;
    QTest::newRow("list run, click posted as it ends") << 1 << true << Input::PostedClick;
    QTest::newRow("list run, access key during it") << 1 << false << Input::SentAccessKey;
}

// A second press made while a run works must not start a second run once it is over: every
// file would be renamed twice, or the user asked about the list file just written.
void TestMainWindow::inputDuringARunNeverActsAfterIt()
{
    QFETCH(int, tab);
    QFETCH(bool, atEnd);
    QFETCH(Input, input);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a.JPG"_s, u"ba.JPG"_s}));
    QVERIFY(f.start());
    clickTab(f.get<QTabWidget>("TabFunction"), tab);
    f.get<QLineEdit>("txtReplaceS")->setText(u"a"_s);
    f.get<QLineEdit>("txtReplaceT")->setText(u"aa"_s);
    f.get<QLineEdit>("txtName")->setText(u"清单"_s);
    auto *action = f.get<QPushButton>("cmdTrim");

    bool given = false;
    auto give = [&] {
        QVERIFY(!f.window->isEnabled());
        giveInput(action, input);
        given = true;
    };
    std::unique_ptr<OnEvent> atStart;
    QMetaObject::Connection atFinish;
    if (atEnd)
        atFinish = connect(f.get<QListView>("filTrim")->model(),
                           &QAbstractItemModel::modelReset, f.window.get(), [&] {
                               disconnect(atFinish);
                               give();
                           });
    else
        atStart = std::make_unique<OnEvent>(f.window.get(), QEvent::EnabledChange, give);

    action->setFocus();
    QTest::keyClick(action, Qt::Key_Space);
    QVERIFY(given);
    QVERIFY(f.window->isVisible());
    QVERIFY(f.window->isEnabled());
    // Whatever was still queued has been handled by now.
    QCoreApplication::processEvents();
    QTest::qWait(20);

    QVERIFY(f.messages.messages.isEmpty());
    QVERIFY(f.messages.questions.isEmpty());
    QStringList files = QDir(f.work()).entryList(QDir::Files);
    files.sort();
    if (tab == 0) {
        QCOMPARE(files, (QStringList{u"QuillmarkLog.txt"_s, u"aa.JPG"_s, u"baa.JPG"_s}));
        QCOMPARE(logHeaders(f.work()), 1);
    } else {
        QCOMPARE(files, (QStringList{u"a.JPG"_s, u"ba.JPG"_s, u"清单.txt"_s}));
    }
    QCOMPARE(focusedControl(), u"cmdTrim"_s);
}

// While busy the window still handles what is not the user's input, all through the run and
// not only at its one yield: a repaint, the window system's messages, a queued call.
void TestMainWindow::windowStaysAliveDuringARun()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a1.JPG"_s, u"a2.JPG"_s, u"a3.JPG"_s, u"b1.JPG"_s}));
    QVERIFY(f.start());
    f.get<QLineEdit>("txtReplaceS")->setText(u"a"_s);
    f.get<QLineEdit>("txtReplaceT")->setText(u"b"_s);
    // a1 collides with b1, first of the list; a3 is renamed last.
    bool handled = false;
    bool handledWhileBusy = false;
    bool a3StillThere = false;
    int paintsWhileBusy = 0;
    OnEvent countPaints(f.get("proCourse"), QEvent::Paint, [&] {
        paintsWhileBusy += !f.window->isEnabled();
    }, false);
    f.messages.whileShown = [&] {
        QMetaObject::invokeMethod(
            f.window.get(),
            [&] {
                handled = true;
                handledWhileBusy = !f.window->isEnabled();
                a3StillThere = QFile::exists(f.work() + u"/a3.JPG"_s);
            },
            Qt::QueuedConnection);
        f.get("proCourse")->update();
    };

    clickInto(f.get("cmdTrim"));
    QCOMPARE(f.messages.messages.size(), 1);
    QVERIFY(handled);
    QVERIFY(handledWhileBusy);
    QVERIFY2(a3StillThere, "handled only once the run was over");
    QVERIFY(paintsWhileBusy >= 1);
    QVERIFY(QFile::exists(f.work() + u"/b3.JPG"_s));
}

void TestMainWindow::refusedTextsThroughTheWindow_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted"); // through the clipboard, as a NUL can only come
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("files"); // the folder afterwards
    QTest::addColumn<QByteArray>("logEnd"); // how the log ends afterwards
    QTest::addColumn<bool>("hiddenByItsDot");
    const QString forbidden = u"文件名不能包含下列任何字符 / \\ : * ? < > | \""_s;
    const QByteArray oldLog = "2024/5/6 7:08:09 Quillmark Log:\r\n";
    const QStringList untouched{u"QuillmarkLog.txt"_s, u"a.JPG"_s};
    QTest::newRow("list named as the log")
        << u"txtName"_s << u"quillmarklog"_s << QString()
        << QStringList{u"清单文本名称不能与改名日志 QuillmarkLog.txt 相同！"_s} << untouched
        << oldLog << false;
    QTest::newRow("NUL in the list name")
        << u"txtName"_s << u"list"_s << QString(QChar(0)) << QStringList{forbidden} << untouched
        << oldLog << false;
    QTest::newRow("NUL in the prefix")
        << u"txtPrefix"_s << u"img"_s << QString(QChar(0)) << QStringList{forbidden}
        << untouched << oldLog << false;
    QTest::newRow("NUL as the fill character")
        << u"txtFill"_s << QString() << QString(QChar(0)) << QStringList{forbidden} << untouched
        << oldLog << false;
    // No box for a hidden name: the log says why the file kept its name.
    QTest::newRow("prefix that is a dot")
        << u"txtPrefix"_s << u"."_s << QString() << QStringList() << untouched
        << QByteArray("a.JPG\xe6\x94\xb9\xe5\x90\x8d\xe4\xb8\xba.0.JPG"
                      "\xef\xbc\x8c\xe5\x9b\xa0\xe9\x9d\x9e\xe6\xb3\x95"
                      "\xe6\x9c\xaa\xe6\x89\xa7\xe8\xa1\x8c\xef\xbc\x81\r\n")
        << true;
}

// What the user types or pastes into the boxes reaches the runs' checks as it is.
void TestMainWindow::refusedTextsThroughTheWindow()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, logEnd);
    QFETCH(bool, hiddenByItsDot);
    if (hiddenByItsDot && !isHiddenName(u".0.JPG"))
        QSKIP("a leading dot hides no file on this system (Windows hides by attribute)");
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a.JPG"_s}));
    {
        QFile log(f.work() + u"/QuillmarkLog.txt"_s);
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("2024/5/6 7:08:09 Quillmark Log:\r\n");
    }
    QVERIFY(f.start());
    if (box == u"txtName"_s)
        clickTab(f.get<QTabWidget>("TabFunction"), 1);
    auto *edit = f.get<QLineEdit>(qPrintable(box));
    clickInto(edit);
    QTest::keyClicks(edit, typed);
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(edit->text(), typed + pasted);

    clickInto(f.get("cmdTrim"));
    QCOMPARE(f.messages.messages, messages);
    QVERIFY(f.messages.questions.isEmpty());
    QVERIFY(f.window->isEnabled());
    QStringList left = QDir(f.work()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QCOMPARE(left, files);
    QFile log(f.work() + u"/QuillmarkLog.txt"_s);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY2(log.readAll().endsWith(logEnd), qPrintable(box));
}

void TestMainWindow::patternFollowsEveryKeystroke()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a.txt"_s, u"b.JPG"_s, u"c.doc"_s, u"说明"_s}));
    QVERIFY(f.start());
    QLineEdit *edit = f.get<QComboBox>("comPostfix")->lineEdit();
    edit->setFocus();
    edit->clear();
    QCOMPARE(f.listed(), QStringList());

    QList<qsizetype> counts;
    for (const QChar key : u"*.txt"_s) {
        QTest::keyClicks(edit, QString(key));
        counts.append(f.listed().size());
    }
    QCOMPARE(counts, (QList<qsizetype>{4, 0, 0, 0, 1}));
    QCOMPARE(f.listed(), QStringList{u"a.txt"_s});
    QCOMPARE(f.get<QComboBox>("comPostfix")->count(), 5);
}

void TestMainWindow::patternFollowsAPickedItem()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a.txt"_s, u"b.JPG"_s, u"c.doc"_s}));
    QVERIFY(f.start());
    auto *pattern = f.get<QComboBox>("comPostfix");
    QCOMPARE(f.listed(), QStringList{u"b.JPG"_s});

    pattern->setFocus();
    QTest::keyClick(pattern, Qt::Key_Down); // the item after "*.JPG"
    QCOMPARE(pattern->currentText(), u"*.doc"_s);
    QCOMPARE(f.listed(), QStringList{u"c.doc"_s});

    // Picking the item that is already the text still reads the folder again.
    QVERIFY(makeFiles(f.work(), {u"d.doc"_s}));
    emit pattern->activated(pattern->currentIndex());
    QCOMPARE(f.listed(), (QStringList{u"c.doc"_s, u"d.doc"_s}));
}

void TestMainWindow::clickIntoTheFileListReadsItAgain()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a.JPG"_s}));
    QVERIFY(f.start());
    QVERIFY(makeFiles(f.work(), {u"b.JPG"_s}));
    QVERIFY(QFile::rename(f.work() + u"/a.JPG"_s, f.work() + u"/新.JPG"_s));
    QCOMPARE(f.listed(), QStringList{u"a.JPG"_s});

    auto *files = f.get<QListView>("filTrim");
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QStringList now = f.listed();
    now.sort();
    QCOMPARE(now, (QStringList{u"b.JPG"_s, u"新.JPG"_s}));
}

void TestMainWindow::openingAFolderMovesTheFileList()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(QDir().mkpath(f.work() + u"/相册"_s));
    QVERIFY(makeFiles(f.work(), {u"top.JPG"_s}));
    QVERIFY(makeFiles(f.work() + u"/相册"_s, {u"inner.JPG"_s}));
    QVERIFY(f.start());
    auto *folders = f.get<FolderList>("dirTrim");
    QCOMPARE(f.listed(), QStringList{u"top.JPG"_s});

    const QList<QListWidgetItem *> lines =
        folders->findItems(u"相册"_s, Qt::MatchEndsWith);
    QCOMPARE(lines.size(), 1);
    folders->setFocus();
    folders->setCurrentItem(lines.first());
    QTest::keyClick(folders, Qt::Key_Return);
    QCOMPARE(folders->currentFolder(), f.inWork(u"相册"_s));
    QCOMPARE(f.listed(), QStringList{u"inner.JPG"_s});

    // The root is another drive: the drive list follows the folder list onto it, and back.
    auto *driveList = f.get<QComboBox>("driTrim");
    folders->setCurrentFolder(f.root());
    QCOMPARE(driveList->currentData().toString(), f.root());
    driveList->setCurrentIndex(driveList->findData(f.drive()));
    // The drive kept its working folder.
    QCOMPARE(folders->currentFolder(), f.inWork(u"相册"_s));
    QCOMPARE(f.listed(), QStringList{u"inner.JPG"_s});
}

void TestMainWindow::unreadableDriveFallsBackSilently()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a.JPG"_s}));
    QVERIFY(f.start());
    auto *driveList = f.get<QComboBox>("driTrim");
    const int shown = driveList->currentIndex();
    const int noMedium = driveList->findData(f.noMedium());
    QVERIFY(noMedium >= 0);
    QSignalSpy folderChanged(f.get<FolderList>("dirTrim"), &FolderList::folderChanged);

    driveList->setCurrentIndex(noMedium);
    QCOMPARE(driveList->currentIndex(), shown);
    QCOMPARE(f.get<FolderList>("dirTrim")->currentFolder(), f.work());
    QCOMPARE(folderChanged.count(), 0);
    QCOMPARE(f.listed(), QStringList{u"a.JPG"_s});
    QVERIFY(f.messages.messages.isEmpty());
}

void TestMainWindow::exitClosesTheWindow()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    f.get<QLineEdit>("txtReplaceS")->setText(u"unsaved"_s);
    clickInto(f.get("cmdExit"));
    QVERIFY(!f.window->isVisible());
    QVERIFY(f.messages.messages.isEmpty());
    QVERIFY(f.messages.questions.isEmpty());
}

void TestMainWindow::fullDiskStopsTheRunAndFreesTheWindow()
{
    QUILLMARK_NEED_FILE_SIZE_CAP();
    Fixture f;
    QVERIFY(f.makeTree());
    const QStringList names{QString(100, u'a') + u".JPG"_s, QString(100, u'b') + u".JPG"_s};
    QVERIFY(makeFiles(f.work(), names));
    const QString logPath = f.work() + u"/QuillmarkLog.txt"_s;
    const QByteArray earlier = "earlier\r\n";
    {
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::WriteOnly));
        QCOMPARE(log.write(earlier), earlier.size());
    }
    QVERIFY(f.start());
    clickInto(f.get("optPrefix"));
    QTest::keyClicks(f.get("txtPrefix"), u"n"_s);
    {
        // Room for the header (under 100 bytes), none for the first entry (over 200).
        const FileSizeCap cap(earlier.size() + 100);
        QVERIFY(cap.isSet());
        clickInto(f.get("cmdTrim"));
    }
    QCOMPARE(f.messages.messages,
             QStringList{u"无法在文件夹 "_s + f.work()
                         + u" 中写入改名日志 QuillmarkLog.txt（文件太大），"_s + names[0]
                         + u" 改名为 n0.JPG 未记入日志，已停止改名。"_s});
    QCOMPARE(f.messages.parentEnabled, QList<bool>{false});
    QVERIFY(f.window->isEnabled());
    QCOMPARE(f.listed(), (QStringList{names[1], u"n0.JPG"_s}));
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray content = log.readAll();
    QVERIFY2(content.startsWith(earlier) && content.endsWith(" Quillmark Log:\r\n")
                 && content.count('\n') == 2,
             content.constData());
}

// A signal asking the program to end (here SIGTERM, as a session ending sends it) comes in the
// middle of a run: the run finishes the file at hand, records it and stops, and the window ends
// with 128 + 15 without a box; every file under a new name has its entry.
// A request to end the program during a run: a signal, or the session ending (logging off,
// shutting down), which reaches the window from the event loop as the session manager's request
// to save. Either way the run finishes the file at hand, logs it, stops and ends the program.
void TestMainWindow::requestToEndStopsTheRunAfterTheFileAtHand_data()
{
    QTest::addColumn<bool>("sessionEnds"); // else SIGTERM is raised
    QTest::newRow("SIGTERM") << false;
    QTest::newRow("the session ending") << true;
}

void TestMainWindow::requestToEndStopsTheRunAfterTheFileAtHand()
{
    QFETCH(bool, sessionEnds);
#ifdef Q_OS_WIN
    // A window on Windows is asked to end by its session alone: the C library's SIGTERM is no
    // request of the system's, and raising it ends the process there.
    if (!sessionEnds)
        QSKIP("Windows sends a window no signals: the session ending is its request to end");
#endif
    auto *sessionManager = qApp->findChild<QSessionManager *>();
    QVERIFY2(sessionManager || !sessionEnds, "the application has no session manager");
    Fixture f;
    QVERIFY(f.makeTree());
    QStringList names;
    for (int i = 0; i < 400; ++i) {
        names.append(u"p%1.JPG"_s.arg(i, 3, 10, QChar(u'0')));
        QFile file(f.work() + u'/' + names.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(names.last().toUtf8());
    }
    QVERIFY(f.start());
    clickInto(f.get("optPrefix"));
    QTest::keyClicks(f.get("txtPrefix"), u"n"_s);
    bool raised = false;
    QObject::connect(f.get<QProgressBar>("proCourse"), &QProgressBar::valueChanged, [&](int value) {
        if (value < 40 || raised)
            return;
        raised = true;
        if (!sessionEnds) {
            std::raise(SIGTERM);
            return;
        }
        // Delivered only when the run next hands the event loop its turn, as the session
        // manager's message is.
        QMetaObject::invokeMethod(
            qApp, [sessionManager] { emit qApp->commitDataRequest(*sessionManager); },
            Qt::QueuedConnection);
    });

    clickInto(f.get("cmdTrim"));

    QVERIFY(raised);
    QCOMPARE(f.messages.messages, QStringList());
    QCOMPARE(f.messages.endStatuses, QList<int>{128 + SIGTERM});
    QCOMPARE(f.messages.endTexts,
             QStringList{u"改名已被中断，文件夹 "_s + f.work()
                         + u" 中已改名的文件都已记入改名日志 QuillmarkLog.txt，其余文件未改名。"_s});
    QVERIFY(f.window->isEnabled());
    QStringList entries = logText(f.work()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    QVERIFY(!entries.isEmpty());
    QVERIFY(entries.takeFirst().endsWith(u" Quillmark Log:"_s));
    QStringList renamed;
    for (const QString &name : QDir(f.work()).entryList({u"n*"_s}, QDir::Files, QDir::Name)) {
        QFile file(f.work() + u'/' + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        renamed.append(QString::fromUtf8(file.readAll()) + u"改名为"_s + name + u"！"_s);
    }
    QCOMPARE(entries, renamed);
    QVERIFY2(renamed.size() > 0 && renamed.size() < names.size(), qPrintable(entries.join(u' ')));
}

// The session ends while a run waits on a box (a new name that is taken): the box closes by
// itself, and the run stops after that file with its line, so a logout never waits on a box.
void TestMainWindow::sessionEndClosesTheBoxOfARun()
{
    // Real boxes; the end of the program recorded instead of ending the test's event loop.
    struct BoxesRecordingTheEnd : MessageBoxService
    {
        void endProgram(const QString &text, int exitStatus) override
        {
            endTexts.append(text);
            endStatuses.append(exitStatus);
        }
        QStringList endTexts;
        QList<int> endStatuses;
    };
    auto *sessionManager = qApp->findChild<QSessionManager *>();
    QVERIFY2(sessionManager, "the application has no session manager");
    Fixture f;
    QVERIFY(f.makeTree());
    QStringList names;
    for (int i = 0; i < 100; ++i)
        names.append(u"p%1.JPG"_s.arg(i, 3, 10, QChar(u'0')));
    QVERIFY(makeFiles(f.work(), names + QStringList{u"q050.JPG"_s}));
    QVERIFY(f.start());
    BoxesRecordingTheEnd boxes;
    f.window->setMessageService(&boxes);
    f.get<QLineEdit>("txtReplaceS")->setText(u"p"_s);
    f.get<QLineEdit>("txtReplaceT")->setText(u"q"_s);
    QString boxText;
    bool leftOpen = false;
    QTimer whileRunning;
    QObject::connect(&whileRunning, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !boxText.isEmpty())
            return;
        boxText = box->text();
        emit qApp->commitDataRequest(*sessionManager);
        // Closed by the request itself, or else by the test, so that a fault fails, not hangs.
        leftOpen = QApplication::activeModalWidget() == box;
        if (leftOpen)
            box->close();
    });
    whileRunning.start(5);

    clickInto(f.get("cmdTrim"));
    whileRunning.stop();

    QCOMPARE(boxText, u"p050.JPG改名后与q050.JPG同名,故保留原名!"_s);
    QVERIFY(!leftOpen);
    QCOMPARE(boxes.endStatuses, QList<int>{128 + SIGTERM});
    QCOMPARE(boxes.endTexts.size(), 1);
    QVERIFY(f.window->isEnabled());
    // Renamed up to the refused p050.JPG, which keeps its name; nothing after it.
    QStringList expected{u"q050.JPG"_s};
    for (int i = 0; i < 100; ++i)
        expected.append(
            u"%1%2.JPG"_s.arg(i < 50 ? u"q"_s : u"p"_s).arg(i, 3, 10, QChar(u'0')));
    expected.sort();
    QCOMPARE(QDir(f.work()).entryList({u"*.JPG"_s}, QDir::Files, QDir::Name), expected);
    const QString log = logText(f.work());
    QCOMPARE(log.count(u"\r\n"_s), 1 + 51); // the header, 50 renames and the refused file
    QVERIFY(log.endsWith(u"p050.JPG改名为q050.JPG，因重名未执行！\r\n"_s));
}

// Another window (or command) is renaming in the folder: this one refuses and stays usable.
void TestMainWindow::runOfAnotherWindowKeepsTheFolder()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(makeFiles(f.work(), {u"a.JPG"_s}));
    auto otherRun = AppendFile::open(f.work(), u"QuillmarkLog.txt"_s);
    QVERIFY(otherRun.has_value());
    QCOMPARE(otherRun->tryLock(), LockResult::Locked);
    QVERIFY(f.start());
    clickInto(f.get("optPrefix"));
    QTest::keyClicks(f.get("txtPrefix"), u"n"_s);

    clickInto(f.get("cmdTrim"));

    QCOMPARE(f.messages.messages, QStringList{u"另一个改名正在此文件夹中进行，请稍后再试。"_s});
    QVERIFY(f.window->isEnabled());
    QCOMPARE(f.listed(), QStringList{u"a.JPG"_s});
    QCOMPARE(QFileInfo(f.work() + u"/QuillmarkLog.txt"_s).size(), 0);
}

// A pattern typed to match an item, the focus still in the box, and the window goes: losing the
// focus, the box reports the item as picked while the window is being torn down. Nothing of
// the window may run then (the sanitizer build of this test tells).
void TestMainWindow::teardownReachesNoReaction()
{
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    auto *pattern = f.get<QComboBox>("comPostfix");
    pattern->lineEdit()->setFocus();
    pattern->lineEdit()->selectAll();
    QTest::keyClicks(pattern->lineEdit(), u"*.txt"_s);
    QSignalSpy picked(pattern, &QComboBox::activated);
    f.window.reset();
    QCOMPARE(picked.count(), 1);
}

void TestMainWindow::optionButtonsDrawnWhole_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<qreal>("scale");
    for (const char *button : {"optReplace", "optPrefix", "optFill", "optPostfix", "optNo"}) {
        for (qreal scale : {1.0, 1.5})
            QTest::addRow("%s at %g", button, scale) << QString::fromLatin1(button) << scale;
    }
}

// The circle of each option button lies whole inside the button: as tall as it is wide, not
// cut flat at the bottom.
void TestMainWindow::optionButtonsDrawnWhole()
{
    QFETCH(QString, button);
    QFETCH(qreal, scale);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    clickTab(f.get<QTabWidget>("TabFunction"), button == u"optPostfix" || button == u"optNo");
    auto *option = f.get<QRadioButton>(button.toLatin1());
    QVERIFY(option->isVisible());

    const QColor background(255, 0, 255);
    QImage image(option->size() * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(background);
    option->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    QStyleOptionButton styleOption;
    styleOption.initFrom(option);
    const int textLeft =
        option->style()->subElementRect(QStyle::SE_RadioButtonContents, &styleOption, option).left();
    QRect circle;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < int(textLeft * scale) && x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background)
                circle |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!circle.isEmpty());
    QVERIFY2(circle.height() >= circle.width(),
             qPrintable(u"%1 x %2 device pixels"_s.arg(circle.width()).arg(circle.height())));
}

void TestMainWindow::longDriveLabelsElided()
{
    Fixture f;
    QVERIFY(f.makeTree());
    const QString longRoot = f.dir.filePath(u"一个名字很长很长的移动硬盘卷标/备份/照片"_s);
    QVERIFY(QDir().mkpath(longRoot));
    const QList<Volume> volumes{{f.root(), u"ext4"_s}, {f.drive(), u"ext4"_s},
                                {toFolderPath(longRoot), u"exfat"_s}};
    f.window = std::make_unique<MainWindow>(Drives(volumes, f.work(), f.ownFolder()));
    f.window->setMessageService(&f.messages);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    auto *drives = f.get<DriveList>("driTrim");

    // A short label is shown whole.
    drives->setCurrentIndex(drives->findData(f.root()));
    QCOMPARE(drives->currentText(), f.root() + u"  [ext4]"_s);
    QCOMPARE(drives->shownText(), drives->currentText());
    drives->setCurrentIndex(drives->findData(toFolderPath(longRoot)));
    const QString full = drives->currentText();
    const QString shown = drives->shownText();
    QVERIFY(shown != full);
    QVERIFY(shown.contains(u'…'));
    QVERIFY(shown.endsWith(u"[exfat]"_s));
    QVERIFY(drives->fontMetrics().horizontalAdvance(shown) < drives->width());
    QCOMPARE(drives->itemData(drives->currentIndex(), Qt::ToolTipRole).toString(), full);
    QCOMPARE(drives->toolTip(), full);
}

// A name cut at the file list's edge shows whole in its tooltip, a name shown whole has none.
void TestMainWindow::cutFileNamesShowInTooltips()
{
    Fixture f;
    QVERIFY(f.makeTree());
    const QString longName = u"海边拍的照片之一，2026年12月25日，天气很好.JPG"_s;
    QVERIFY(makeFiles(f.work(), {u"a.JPG"_s, longName}));
    QVERIFY(f.start());
    auto *files = f.get<QListView>("filTrim");
    QCOMPARE(f.listed(), (QStringList{u"a.JPG"_s, longName}));
    auto hover = [&](int row) {
        const QPoint at = files->visualRect(files->model()->index(row, 0)).center();
        QHelpEvent *help = new QHelpEvent(QEvent::ToolTip, at, files->viewport()->mapToGlobal(at));
        QCoreApplication::postEvent(files->viewport(), help);
        QCoreApplication::sendPostedEvents();
    };

    hover(1);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), longName);
    hover(0);
    QTRY_VERIFY(!QToolTip::isVisible());
}

namespace {

// The contrast ratio of two colours, as the web's accessibility guidelines reckon it: 3 to 1 is
// what they ask of a control's outline against what lies beside it.
double contrastRatio(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette darkPalette()
{
    QPalette dark;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, QColor(53, 53, 53));
        dark.setColor(group, QPalette::WindowText, Qt::white);
        dark.setColor(group, QPalette::Base, QColor(35, 35, 35));
        dark.setColor(group, QPalette::AlternateBase, QColor(66, 66, 66));
        dark.setColor(group, QPalette::Text, Qt::white);
        dark.setColor(group, QPalette::Button, QColor(53, 53, 53));
        dark.setColor(group, QPalette::ButtonText, Qt::white);
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    return dark;
}

} // namespace

// Under a dark palette an unselected option button's circle and a text box's border stand out
// from the window (and the border from the box's inside) as a control's outline must.
void TestMainWindow::outlinesKeepTheirContrastWhenDark_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("optPrefix") << 0;
    QTest::newRow("optFill") << 0;
    QTest::newRow("optNo") << 1;
    QTest::newRow("txtPrefix") << 0;
    QTest::newRow("txtName") << 1;
}

void TestMainWindow::outlinesKeepTheirContrastWhenDark()
{
    QFETCH(int, tab);
    Fixture f;
    QVERIFY(f.makeTree());
    QVERIFY(f.start());
    f.window->setPalette(darkPalette());
    clickTab(f.get<QTabWidget>("TabFunction"), tab);
    f.get("cmdTrim")->setFocus(); // no control measured has the focus
    QWidget *control = f.get(QTest::currentDataTag());
    QVERIFY(control->isVisible());
    const QColor window = control->palette().color(QPalette::Window);
    const QColor base = control->palette().color(QPalette::Base);

    QImage image(control->size(), QImage::Format_ARGB32);
    image.fill(window);
    control->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The outline: the circle left of an option button's text, a text box's left edge.
    QRect outline(0, 0, 2, image.height());
    if (auto *option = qobject_cast<QRadioButton *>(control)) {
        QVERIFY(!option->isChecked());
        QStyleOptionButton styleOption;
        styleOption.initFrom(option);
        outline.setWidth(option->style()
                             ->subElementRect(QStyle::SE_RadioButtonContents, &styleOption, option)
                             .left());
    } else {
        outline.adjust(0, 3, 0, -3); // away from the corners
    }
    double best = 0;
    for (int y = outline.top(); y <= outline.bottom(); ++y) {
        for (int x = outline.left(); x <= outline.right(); ++x)
            best = std::max(best, contrastRatio(image.pixelColor(x, y), window));
    }
    QVERIFY2(best >= 3.0, qPrintable(QString::number(best)));
    if (qobject_cast<QLineEdit *>(control)) {
        const QColor border = image.pixelColor(0, image.height() / 2);
        QVERIFY2(contrastRatio(border, base) >= 3.0, qPrintable(border.name()));
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), base);
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
