#pragma once
// frmMain, the program's one window: the folder and file pane on the left, the tab strip with
// the rename and list settings, the action and exit buttons, the help page and the progress
// bar. It owns every control and hands them to a run through its host.

#include "pane/drives.h"
#include "ui/messageservice.h"
#include "ui/windowhost.h"

#include <QWidget>

#include <memory>

class FileListModel;
class FileListView;
class FolderList;
class FolderWatch;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class PushButton;
class QRadioButton;
class QTabWidget;
class TextBox;

class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // The window over the given drives, after its start-up sequence, not yet shown. Given a
    // start path, the pane starts on the folder it names (or the folder of the file it names)
    // in place of the program's drive; a path that cannot be opened leaves the start as it is
    // without one, and the window says why once it is shown.
    explicit MainWindow(Drives drives = Drives(), const QString &startPath = QString(),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    // Where the window's messages and questions go; the modal boxes unless replaced. The
    // service must outlive the window or be replaced again; nullptr restores the boxes.
    void setMessageService(MessageService *messages);

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    // A folder or a file dragged from a file manager opens its folder.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildControls();
    void nameForScreenReaders();
    void orderTabs();
    void connectReactions();
    void startUp(const QString &startPath);

    void changeDrive(int drive);
    void followFolder(const QString &folder);
    void openGivenPath(const QString &path);
    void followFolderChanges();
    void takePattern();
    void switchTab();
    void runAction();
    void keepOuterSize();

    Drives m_drives;
    MessageBoxService m_boxes;

    QComboBox *m_driTrim = nullptr;
    FolderList *m_dirTrim = nullptr;
    FileListView *m_filTrim = nullptr;
    FileListModel *m_files = nullptr;
    FolderWatch *m_watch = nullptr;
    QComboBox *m_comPostfix = nullptr;
    QTabWidget *m_tabFunction = nullptr;
    QGroupBox *m_frmRename = nullptr;
    QRadioButton *m_optReplace = nullptr;
    TextBox *m_txtReplaceS = nullptr;
    TextBox *m_txtReplaceT = nullptr;
    QRadioButton *m_optPrefix = nullptr;
    TextBox *m_txtPrefix = nullptr;
    QRadioButton *m_optFill = nullptr;
    TextBox *m_txtFill = nullptr;
    QGroupBox *m_frmBill = nullptr;
    QLabel *m_labName = nullptr;
    TextBox *m_txtName = nullptr;
    QRadioButton *m_optPostfix = nullptr;
    QRadioButton *m_optNo = nullptr;
    PushButton *m_cmdTrim = nullptr;
    PushButton *m_cmdExit = nullptr;
    QPlainTextEdit *m_txtHelp = nullptr;
    QProgressBar *m_proCourse = nullptr;

    std::unique_ptr<WindowHost> m_host;
    // A mode chosen by typing into its box leaves the focus in that box.
    bool m_selectingByTyping = false;
    // Why the start path could not be opened, said once the window is shown.
    QString m_startProblem;
};
