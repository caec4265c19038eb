#include "ui/filelistview.h"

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
