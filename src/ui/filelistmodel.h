#pragma once
// The file list's names for a view: one row per name of the snapshot, nothing stored per row,
// so a folder of a hundred thousand files costs one reset and no item objects.

#include "pane/filesnapshot.h"

#include <QAbstractListModel>

class FileListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit FileListModel(QObject *parent = nullptr);

    const FileSnapshot &snapshot() const { return m_snapshot; }

    // Each reads the folder again and shows the new snapshot.
    void setFolder(const QString &folder);
    // The same with the folder's files from a reading of it made just now.
    void setFolder(const QString &folder, FolderListing listing);
    void setPattern(const QString &pattern);
    void refresh();
    // Shows the list in another order; the folder is not read again.
    void setOrder(FileOrder order);
    // Told how far a reading of the files' capture times has come.
    void setReadingProgress(FileSnapshot::ReadingProgress progress);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    // The list is about to be read from folder (or, when a reading is handed over, has just
    // been): every change to the folder after this shows the next time it is read.
    void readingFolder(const QString &folder);

private:
    FileSnapshot m_snapshot;
};
