#include "ui/filelistmenu.h"

#include "engine/emptylist.h"
#include "engine/undorun.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "ui/filelistmodel.h"
#include "ui/previewdialog.h"
#include "ui/runpreview.h"
#include "ui/windowhost.h"

#include <QActionGroup>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>

namespace {

// Gives each row of a file the time the list's order placed it by, as the user's short date
// and time; returns the column's title, or an empty text in name order.
QString addOrderTimes(const FileSnapshot &files, QList<PreviewRow> &rows)
{
    if (files.order() == FileOrder::Name)
        return QString();
    QHash<QString, qsizetype> positions;
    positions.reserve(files.count());
    for (qsizetype i = 0; i < files.count(); ++i)
        positions.insert(files.name(i), i);
    for (PreviewRow &row : rows) {
        const auto position = positions.constFind(row.original);
        if (row.original.isEmpty() || position == positions.cend())
            continue;
        if (const std::optional<LocalTime> time = files.orderTime(*position)) {
            const QDateTime shown = toDateTime(*time);
            row.time = localDateAndTimeOf(shown.date(), shown.time());
        }
    }
    return files.order() == FileOrder::Taken ? QStringLiteral("拍摄时间") : QStringLiteral("修改时间");
}

} // namespace

FileListMenu::FileListMenu(QListView *view, FileListModel &files, WindowHost &host)
    : QObject(view), m_view(view), m_files(files), m_host(host), m_menu(new QMenu(view))
{
    m_menu->setObjectName(QStringLiteral("mnuFiles"));
    m_undo = m_menu->addAction(QStringLiteral("撤销上次改名(&U)"), this, &FileListMenu::undoLastRun);
    m_preview =
        m_menu->addAction(QStringLiteral("预览改名结果(&P)"), this, &FileListMenu::showPreview);

    // The orders, one checked: by name at every start.
    m_menu->addSeparator();
    auto *orders = new QActionGroup(this);
    const std::pair<const char16_t *, FileOrder> choices[] = {
        {u"按文件名排序(&N)", FileOrder::Name},
        {u"按拍摄时间排序(&T)", FileOrder::Taken},
        {u"按修改时间排序(&M)", FileOrder::Modified},
    };
    for (const auto &[text, order] : choices) {
        QAction *action = m_menu->addAction(QString::fromUtf16(text));
        action->setCheckable(true);
        action->setChecked(order == m_files.snapshot().order());
        orders->addAction(action);
        connect(action, &QAction::triggered, this, [this, order = order] { m_files.setOrder(order); });
    }

    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        popUp(m_view->viewport()->mapToGlobal(at));
    });
    m_view->installEventFilter(this);
}

FileListMenu::~FileListMenu() = default;

bool FileListMenu::eventFilter(QObject *watched, QEvent *event)
{
    // The context-menu key and Shift+F10 open the menu where the keyboard is, at the current
    // name; the platform does not turn either into a context menu event everywhere.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
        const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
        if (menuKey || shiftF10) {
            popUpAtCurrentItem();
            return true;
        }
    }
    // A context menu event the keyboard made would open the menu a second time.
    if (watched == m_view && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        popUpAtCurrentItem();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void FileListMenu::popUpAtCurrentItem()
{
    const QModelIndex current = m_view->currentIndex();
    const QRect item = current.isValid() ? m_view->visualRect(current) : QRect();
    const QPoint at = item.isValid() && m_view->viewport()->rect().intersects(item)
        ? item.bottomLeft()
        : QPoint(0, 0);
    popUp(m_view->viewport()->mapToGlobal(at));
}

void FileListMenu::popUp(const QPoint &globalPosition)
{
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    m_undo->setEnabled(lastRunToUndo(*files, m_host.folderPath(), CodePage::system(),
                                     m_host.ownName())
                           .has_value());
    m_menu->popup(globalPosition);
}

void FileListMenu::undoLastRun()
{
    UndoLastRun(m_host);
}

void FileListMenu::showPreview()
{
    if (refuseEmptyList(m_host))
        return;
    // A large folder takes a moment to predict; the run's own busy state is not for this.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunPreview preview = previewRun(m_host);
    QApplication::restoreOverrideCursor();
    if (preview.stopMessage) {
        m_host.showMessage(*preview.stopMessage);
        return;
    }
    const QString timeTitle = addOrderTimes(m_files.snapshot(), preview.rows);
    auto *dialog = new PreviewDialog(std::move(preview.rows), m_view->window(), timeTitle);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
