#pragma once
// The file list's context menu: "撤销上次改名(&U)", which takes back the folder's last run by its
// rename log (enabled only when the log has one to take back), "预览改名结果(&P)", which shows
// what the rename tab's run would do, and the list's three orders, one of them checked. It opens
// on the right mouse button, the context-menu key and Shift+F10.

#include <QObject>

class FileListModel;
class QAction;
class QListView;
class QMenu;
class QPoint;
class WindowHost;

class FileListMenu : public QObject
{
    Q_OBJECT
public:
    // The menu of view, which shows files; its runs and messages go through host.
    FileListMenu(QListView *view, FileListModel &files, WindowHost &host);
    ~FileListMenu() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void popUp(const QPoint &globalPosition);
    void popUpAtCurrentItem();
    void undoLastRun();
    void showPreview();

    QListView *m_view;
    FileListModel &m_files;
    WindowHost &m_host;
    QMenu *m_menu;
    QAction *m_undo;
    QAction *m_preview;
};
