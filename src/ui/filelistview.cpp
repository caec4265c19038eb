#include "ui/filelistview.h"

#include <QHelpEvent>
#include <QToolTip>

FileListView::FileListView(QWidget *parent) : QListView(parent)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FileListView::mousePressEvent(QMouseEvent *event)
{
    // Announced first, so that a list read again takes the press on its new rows.
    emit clickedInto();
    QListView::mousePressEvent(event);
}

bool FileListView::showsWhole(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect row = visualRect(index);
    const int needed = itemDelegateForIndex(index)->sizeHint(option, index).width();
    return row.left() >= 0 && row.left() + needed <= viewport()->width();
}

bool FileListView::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    // Every row is as wide as the first one's name, so a longer name is cut short; one the list
    // is too narrow for, or scrolled away from, is cut at the edge.
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && !showsWhole(index)) {
        QToolTip::showText(help->globalPos(), index.data().toString(), viewport(),
                           visualRect(index));
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}
