#include "ui/mainwindow.h"

#include "engine/emptylist.h"
#include "engine/renamerun.h"
#include "list/filelistwriter.h"
#include "pane/filepattern.h"
#include "pane/folderpath.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/appicon.h"
#include "ui/apptitle.h"
#include "ui/drivelist.h"
#include "ui/filelistmenu.h"
#include "ui/filelistmodel.h"
#include "ui/filelistview.h"
#include "ui/folderlist.h"
#include "ui/folderwatch.h"
#include "ui/helptext.h"
#include "ui/optionbutton.h"
#include "ui/pushbutton.h"
#include "ui/spokennames.h"
#include "ui/textbox.h"
#include "ui/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSessionManager>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <csignal>

using namespace Qt::StringLiterals;

// The window's resources live in this static library; nothing else would pull them in.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

const QString renameCaption = u"确认改名&N"_s;
const QString listCaption = u"生成清单&C"_s;

constexpr int outerWidth = 7545;
constexpr int outerHeight = 4995;

// One Tab stop per option group, on its selected button, the way keyboard users of such
// windows know them; a click or an arrow key still reaches every button.
void keepTabStopOnSelected(const QList<QRadioButton *> &group)
{
    auto update = [group] {
        for (QRadioButton *option : group)
            option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    update();
    for (QRadioButton *option : group)
        QObject::connect(option, &QRadioButton::toggled, option, update);
}

template <typename Control>
Control *placed(Control *control, const char *name, int left, int top, int width, int height)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(twipsRect(left, top, width, height));
    return control;
}

// The window's type face, with a CJK face behind it for the Chinese texts where the first one
// is missing or has no such characters.
QFont windowFont(qreal points)
{
    QFont font;
    font.setFamilies({u"MS Sans Serif"_s, u"WenQuanYi Micro Hei"_s, u"Noto Sans CJK SC"_s});
    font.setPointSizeF(points);
    return font;
}

QString driveLabel(const Volume &volume)
{
    return volume.type.isEmpty() ? volume.root : volume.root + u"  ["_s + volume.type + u']';
}

// The path a drag from a file manager brings, in the system's separators: its first local file
// or folder; empty for any other drag (text, a web address).
QString draggedPath(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    return urls.isEmpty() || !urls.first().isLocalFile()
        ? QString()
        : QDir::toNativeSeparators(urls.first().toLocalFile());
}

} // namespace

MainWindow::MainWindow(Drives drives, const QString &startPath, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      m_drives(std::move(drives))
{
    initResources();
    speakNamesOfOurOwn();
    setObjectName(u"frmMain"_s);
    setWindowIcon(applicationIcon());
    setFont(windowFont(9));
    buildControls();
    orderTabs();

    WindowControls controls;
    controls.window = this;
    controls.optReplace = m_optReplace;
    controls.optPrefix = m_optPrefix;
    controls.optFill = m_optFill;
    controls.optPostfix = m_optPostfix;
    controls.txtReplaceS = m_txtReplaceS;
    controls.txtReplaceT = m_txtReplaceT;
    controls.txtPrefix = m_txtPrefix;
    controls.txtFill = m_txtFill;
    controls.txtName = m_txtName;
    controls.comPostfix = m_comPostfix;
    controls.proCourse = m_proCourse;
    controls.files = m_files;
    m_host = std::make_unique<WindowHost>(controls, m_boxes);
    new FileListMenu(m_filTrim, *m_files, *m_host);

    connectReactions();
#ifndef QT_NO_SESSIONMANAGER
    // The session ending (logging off, shutting down) stops a run as SIGTERM does: the file at
    // hand is finished and recorded first. A box up at that moment (a run's refusal, a
    // question) would keep the logout waiting on a user who is leaving: it is closed, which
    // answers it as Escape does (No to a question), so the run goes on to its stop.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [](QSessionManager &) {
        requestStop(SIGTERM);
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
#endif
    startUp(startPath);
    setAcceptDrops(true);
}

MainWindow::~MainWindow()
{
    // QWidget's destructor still hides the window, and the pattern box that loses the focus
    // then reports activated: no child may call into this window once its own members are gone.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void MainWindow::setMessageService(MessageService *messages)
{
    m_host->setMessageService(messages ? *messages : m_boxes);
}

void MainWindow::buildControls()
{
    m_driTrim = placed(new DriveList(this), "driTrim", 120, 120, 2175, 315);
    {
        const QSignalBlocker quiet(m_driTrim);
        for (const Volume &volume : m_drives.volumes()) {
            m_driTrim->addItem(driveLabel(volume), volume.root);
            m_driTrim->setItemData(m_driTrim->count() - 1, driveLabel(volume), Qt::ToolTipRole);
        }
        // No drive until the start-up sequence picks one, so that picking it is a change.
        m_driTrim->setCurrentIndex(-1);
    }

    m_dirTrim = placed(new FolderList(this), "dirTrim", 120, 480, 2115, 1215);

    m_files = new FileListModel(this);
    m_watch = new FolderWatch(this);
    m_watch->setObjectName(u"watFiles"_s);
    m_filTrim = placed(new FileListView(this), "filTrim", 120, 1740, 2115, 2040);
    m_filTrim->setModel(m_files);

    m_comPostfix = placed(new QComboBox(this), "comPostfix", 120, 3840, 2115, 315);
    m_comPostfix->setEditable(true);
    m_comPostfix->setLineEdit(new TextBox(m_comPostfix));
    // The text is the user's: no completion that would type ahead of them, and no item added
    // when they press Enter.
    m_comPostfix->setCompleter(nullptr);
    m_comPostfix->setInsertPolicy(QComboBox::NoInsert);
    m_comPostfix->addItems({u"*.txt"_s, u"*.JPG"_s, u"*.doc"_s, u"*.BMP"_s, u"*.*"_s});
    m_comPostfix->setCurrentIndex(m_comPostfix->findText(startPattern.toString()));

    m_tabFunction = placed(new QTabWidget(this), "TabFunction", 2325, 90, 2535, 2895);
    m_tabFunction->addTab(new QWidget, u"文件改名"_s);
    m_tabFunction->addTab(new QWidget, u"文件清单"_s);
    m_tabFunction->setCurrentIndex(0);

    // The frames are not the tab strip's pages: they lie over its page area, and the tab
    // switch shows one and hides the other.
    m_frmRename = placed(new QGroupBox(this), "frmRename", 2400, 420, 2370, 2475);
    m_optReplace = placed(new OptionButton(u"左栏内字符替换为右栏"_s, m_frmRename), "optReplace",
                          120, 240, 2100, 195);
    m_txtReplaceS = placed(new TextBox(m_frmRename), "txtReplaceS", 120, 600, 1035, 285);
    m_txtReplaceT = placed(new TextBox(m_frmRename), "txtReplaceT", 1200, 600, 1035, 285);
    m_optPrefix = placed(new OptionButton(u"加词头对文件顺序编号"_s, m_frmRename), "optPrefix",
                         120, 960, 2100, 195);
    m_txtPrefix = placed(new TextBox(m_frmRename), "txtPrefix", 120, 1320, 2115, 285);
    m_optFill = placed(new OptionButton(u"用以下字符补齐文件名"_s, m_frmRename), "optFill", 120,
                       1680, 2100, 195);
    m_txtFill = placed(new TextBox(m_frmRename), "txtFill", 120, 2040, 2115, 285);
    m_optReplace->setChecked(true);

    m_frmBill = placed(new QGroupBox(this), "frmBill", 2400, 420, 2370, 2475);
    m_labName = placed(new QLabel(u"清单文本存为："_s, m_frmBill), "labName", 120, 390, 1260, 195);
    m_txtName = placed(new TextBox(m_frmBill), "txtName", 1320, 360, 915, 285);
    m_optPostfix = placed(new OptionButton(u"清单中文件名带后缀"_s, m_frmBill), "optPostfix", 60,
                          1170, 2055, 255);
    m_optNo = placed(new OptionButton(u"清单中文件名不带后缀"_s, m_frmBill), "optNo", 60, 1920,
                     2175, 195);
    m_optPostfix->setChecked(true);
    m_frmBill->hide();
    keepTabStopOnSelected({m_optReplace, m_optPrefix, m_optFill});
    keepTabStopOnSelected({m_optPostfix, m_optNo});
    for (QGroupBox *frame : {m_frmRename, m_frmBill})
        frame->setFocusPolicy(Qt::NoFocus);

    m_cmdTrim = placed(new PushButton(renameCaption, this), "cmdTrim", 2520, 3120, 2145, 345);
    m_cmdExit = placed(new PushButton(u"退出&X"_s, this), "cmdExit", 3630, 3660, 1035, 345);

    m_txtHelp = placed(new QPlainTextEdit(this), "txtHelp", 4920, 120, 2415, 4030);
    m_txtHelp->setFont(windowFont(9.75));
    m_txtHelp->setPlainText(helpText());
    m_txtHelp->setReadOnly(true);
    m_txtHelp->setTabChangesFocus(true);
    // Read-only, but it still takes the focus and the keys that move through it.
    m_txtHelp->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_txtHelp->setFocusPolicy(Qt::StrongFocus);
    m_txtHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_proCourse = placed(new QProgressBar(this), "proCourse", 120, 4200, 7215, 210);
    m_proCourse->setRange(0, 100);
    m_proCourse->setValue(0);
    m_proCourse->setTextVisible(false);

    nameForScreenReaders();
    m_cmdTrim->setFocus(Qt::OtherFocusReason);
}

void MainWindow::nameForScreenReaders()
{
    // Controls with a caption of their own (option buttons, command buttons, the tabs) are
    // spoken by it; the list name's box by its label.
    const struct
    {
        QWidget *control;
        QString name;
    } names[] = {{m_driTrim, u"驱动器"_s},
                 {m_dirTrim, u"文件夹"_s},
                 {m_filTrim, u"文件"_s},
                 {m_comPostfix, u"文件类型"_s},
                 {m_frmRename, u"文件改名"_s},
                 {m_txtReplaceS, u"左栏：要替换的字符"_s},
                 {m_txtReplaceT, u"右栏：替换为"_s},
                 {m_txtPrefix, u"编号的词头"_s},
                 {m_txtFill, u"补齐所用字符"_s},
                 {m_frmBill, u"文件清单"_s},
                 {m_txtHelp, u"帮助"_s},
                 {m_proCourse, u"进度"_s}};
    for (const auto &name : names)
        name.control->setAccessibleName(name.name);
    // The pattern box's edit field is the box to a screen reader that reaches it.
    m_comPostfix->lineEdit()->setAccessibleName(m_comPostfix->accessibleName());
    m_labName->setBuddy(m_txtName);
}

void MainWindow::orderTabs()
{
    // Frames, the label and the progress bar take no focus and so have no place here.
    const QList<QWidget *> order = {
        m_cmdTrim,     m_dirTrim,     m_filTrim,   m_comPostfix, m_cmdExit,   m_driTrim,
        m_txtHelp,     m_tabFunction, m_txtReplaceT, m_txtReplaceS, m_optFill, m_optPrefix,
        m_optReplace,  m_txtFill,     m_txtPrefix, m_optNo,      m_optPostfix, m_txtName};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::connectReactions()
{
    connect(m_driTrim, &QComboBox::currentIndexChanged, this, &MainWindow::changeDrive);
    connect(m_dirTrim, &FolderList::folderChanged, this, &MainWindow::followFolder);
    connect(m_dirTrim, &FolderList::openRefused, this, [this](const QString &folder, SystemError error) {
        m_host->messageService().showMessage(this, folderUnopenableMessage(folder, error));
    });
    connect(m_comPostfix, &QComboBox::editTextChanged, m_files, &FileListModel::setPattern);
    connect(m_comPostfix, &QComboBox::activated, this, &MainWindow::takePattern);
    connect(m_filTrim, &FileListView::clickedInto, m_files, &FileListModel::refresh);
    connect(m_files, &FileListModel::readingFolder, m_watch, &FolderWatch::watch);
    connect(m_watch, &FolderWatch::changed, this, &MainWindow::followFolderChanges);

    // A click on the tab in front changes no index, yet switches like any other click.
    connect(m_tabFunction, &QTabWidget::currentChanged, this, &MainWindow::switchTab);
    connect(m_tabFunction, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index == m_tabFunction->currentIndex())
            switchTab();
    });

    // Mode coupling. toggled(true) comes only from a button that was not selected, and moving
    // the focus chooses nothing, so the two directions cannot call each other more than once.
    const struct
    {
        QRadioButton *option;
        QList<TextBox *> boxes;
    } modes[] = {{m_optReplace, {m_txtReplaceS, m_txtReplaceT}},
                 {m_optPrefix, {m_txtPrefix}},
                 {m_optFill, {m_txtFill}}};
    for (const auto &mode : modes) {
        TextBox *first = mode.boxes.first();
        QRadioButton *option = mode.option;
        connect(option, &QRadioButton::toggled, this, [this, first](bool selected) {
            if (selected && !m_selectingByTyping)
                first->setFocus(Qt::OtherFocusReason);
        });
        // Only what the user does in a box chooses its mode: focus passing through it by Tab
        // on the way to the button must not switch the mode behind the user's back.
        for (TextBox *box : mode.boxes) {
            connect(box, &TextBox::clickedInto, this, [option] { option->setChecked(true); });
            // Typing goes on in the box typed into; the focus stays there.
            connect(box, &TextBox::typedInto, this, [this, option] {
                m_selectingByTyping = true;
                option->setChecked(true);
                m_selectingByTyping = false;
            });
        }
    }

    // The keys of every tab strip, from anywhere in the window: the frames the focus is in lie
    // outside the tab strip, which would never see the keys itself. Each goes round the tabs.
    const struct
    {
        QKeySequence keys;
        int step;
    } tabKeys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                   {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                   {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto &tabKey : tabKeys) {
        connect(new QShortcut(tabKey.keys, this), &QShortcut::activated, this,
                [this, step = tabKey.step] {
                    const int count = m_tabFunction->count();
                    m_tabFunction->setCurrentIndex((m_tabFunction->currentIndex() + step + count)
                                                   % count);
                });
    }

    connect(m_cmdTrim, &QPushButton::clicked, this, &MainWindow::runAction);
    connect(m_cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

void MainWindow::startUp(const QString &startPath)
{
    // A folder given at start becomes its drive's working folder, and that drive is picked in
    // place of the program's own: the pane reads that one folder, as it would have read the
    // start folder.
    qsizetype drive = m_drives.ownDrive();
    if (!startPath.isEmpty()) {
        if (const auto folder = folderToOpen(startPath)) {
            m_drives.noteFolder(*folder);
            drive = m_drives.driveOf(*folder);
        } else {
            m_startProblem = folderUnopenableMessage(startPath, folder.error());
        }
    }
    m_driTrim->setCurrentIndex(int(drive));
    setWindowTitle(applicationTitle());
    takePattern();
    setFixedSize(twipsSize(outerWidth, outerHeight));
    m_tabFunction->move(twipsToPixels(2325), twipsToPixels(90));
    m_frmRename->move(twipsToPixels(2400), twipsToPixels(420));
    m_frmBill->move(twipsToPixels(2400), twipsToPixels(420));
    switchTab();
}

void MainWindow::changeDrive(int drive)
{
    if (drive < 0)
        return;
    // A drive is a mounted volume and keeps its own working folder (see Drives). The folder
    // list moves to the picked drive's working folder; when that cannot be read the folder
    // list stays where it is, without a word, and the drive list goes back to the drive of the
    // folder still shown, which runs this reaction once more for that drive.
    const Drives::Change change = m_drives.change(drive, m_dirTrim->currentFolder());
    if (change.folder != m_dirTrim->currentFolder())
        m_dirTrim->setCurrentFolder(change.folder);
    if (change.drive != m_driTrim->currentIndex())
        m_driTrim->setCurrentIndex(int(change.drive));
}

void MainWindow::followFolder(const QString &folder)
{
    // The folder list has just read the folder for its subfolders; that one reading serves.
    if (auto listing = m_dirTrim->takeListing())
        m_files->setFolder(folder, std::move(*listing));
    else
        m_files->setFolder(folder);
    m_drives.noteFolder(folder);
    // Opening a mount point, or leaving one upwards, takes the folder list onto another drive:
    // the drive list follows, and that drive's working folder is the folder shown.
    const qsizetype drive = m_drives.driveOf(folder);
    if (drive != m_driTrim->currentIndex())
        m_driTrim->setCurrentIndex(int(drive));
}

void MainWindow::openGivenPath(const QString &path)
{
    const auto folder = folderToOpen(path);
    if (!folder) {
        m_host->messageService().showMessage(this, folderUnopenableMessage(path, folder.error()));
        return;
    }
    // The folder shown already is read again, as a click into the file list reads it.
    if (*folder == m_dirTrim->currentFolder())
        m_files->refresh();
    else
        m_dirTrim->setCurrentFolder(*folder);
}

void MainWindow::followFolderChanges()
{
    // A run reads the list by position from its start to its end, and reads the folder again
    // itself when it ends.
    if (m_host->isBusy())
        return;
    // The user keeps their place in the list: the view keeps its scroll position, and the name
    // current before is current again.
    const QModelIndex current = m_filTrim->currentIndex();
    const QString currentName = current.data().toString();
    const bool selected = m_filTrim->selectionModel()->isSelected(current);
    QElapsedTimer reading;
    reading.start();
    m_files->refresh();
    m_watch->noteReadingTime(std::chrono::milliseconds(reading.elapsed()));
    if (!currentName.isEmpty()) {
        const FileSnapshot &files = m_files->snapshot();
        QString name;
        for (qsizetype row = 0; row < files.count(); ++row) {
            files.readName(row, name);
            if (name == currentName) {
                m_filTrim->selectionModel()->setCurrentIndex(
                    m_files->index(int(row)), selected ? QItemSelectionModel::ClearAndSelect
                                                       : QItemSelectionModel::NoUpdate);
                break;
            }
        }
    }
}

void MainWindow::takePattern()
{
    m_files->setPattern(m_comPostfix->currentText());
}

void MainWindow::switchTab()
{
    const bool renameTab = m_tabFunction->currentIndex() == 0;
    m_frmRename->setVisible(renameTab);
    m_frmBill->setVisible(!renameTab);
    if (renameTab) {
        m_cmdTrim->setCaption(renameCaption);
    } else {
        m_cmdTrim->setCaption(listCaption);
        m_txtName->setFocus(Qt::OtherFocusReason);
    }
    // The shown frame lies over the tab strip's page area and must be drawn above it.
    m_tabFunction->lower();
}

void MainWindow::runAction()
{
    if (refuseEmptyList(*m_host))
        return;
    // Decided by the button's caption, each test on the caption at that moment.
    if (textEquals(m_cmdTrim->text(), renameCaption))
        RenameFiles(*m_host);
    if (textEquals(m_cmdTrim->text(), listCaption))
        WriteFileList(*m_host);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    keepOuterSize();
    // The focus frame shows from the start, as after a key press: the button the focus is on
    // is the one Space and Enter press.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (!m_startProblem.isEmpty()) {
        // Over the window, once it is up; the box waits for the user, the start does not.
        QTimer::singleShot(0, this, [this, text = std::exchange(m_startProblem, QString())] {
            m_host->messageService().showMessage(this, text);
        });
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // A run's window is disabled, and its input is dropped before it gets here.
    if (isEnabled() && !draggedPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = draggedPath(event->mimeData());
    if (!isEnabled() || path.isEmpty())
        return;
    event->acceptProposedAction();
    // Once the drop is over: the file manager waits for its end, not for the folder's reading
    // or for a message the user has to close.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (!m_host->isBusy())
                openGivenPath(path);
        },
        Qt::QueuedConnection);
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    keepOuterSize();
}

void MainWindow::keepOuterSize()
{
    // The outer size counts the frame a window manager draws around the client area, which
    // is known only once the window is shown (and is nothing without a window manager).
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize client = twipsSize(outerWidth, outerHeight) - frame;
    if (client.isValid() && client != size())
        setFixedSize(client);
}
