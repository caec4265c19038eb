/*
 * Puts a FileSnapshot behind Qt's list model interface. Each change to the snapshot's contents
 * runs inside a model reset, so a view drops its old rows, and with them its current item and
 * selection. The calls that read the folder emit readingFolder first; MainWindow ties that to
 * FolderWatch::watch, so the watch is in place before the reading starts and a change made
 * meanwhile is still reported.
 */
#include "ui/filelistmodel.h"

#include "pane/folderpath.h"

#include <limits>

FileListModel::FileListModel(QObject *parent) : QAbstractListModel(parent) {}

void FileListModel::setFolder(const QString &folder)
{
    emit readingFolder(toFolderPath(folder));
    beginResetModel();
    m_snapshot.setFolder(folder);
    endResetModel();
}

void FileListModel::setFolder(const QString &folder, FolderListing listing)
{
    emit readingFolder(toFolderPath(folder));
    beginResetModel();
    m_snapshot.setFolder(folder, std::move(listing));
    endResetModel();
}

void FileListModel::setPattern(const QString &pattern)
{
    emit readingFolder(m_snapshot.folderPath());
    beginResetModel();
    m_snapshot.setPattern(pattern);
    endResetModel();
}

void FileListModel::refresh()
{
    emit readingFolder(m_snapshot.folderPath());
    beginResetModel();
    m_snapshot.refresh();
    endResetModel();
}

void FileListModel::setOrder(FileOrder order)
{
    beginResetModel();
    m_snapshot.setOrder(order);
    endResetModel();
}

void FileListModel::setReadingProgress(FileSnapshot::ReadingProgress progress)
{
    m_snapshot.setReadingProgress(std::move(progress));
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invisible root has rows.
    if (parent.isValid())
        return 0;
    // A view counts rows in int; a folder never comes near that.
    return int(std::min<qsizetype>(m_snapshot.count(), std::numeric_limits<int>::max()));
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    // Other roles, such as tooltips, get an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return m_snapshot.name(index.row());
}
