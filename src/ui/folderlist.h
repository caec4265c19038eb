#pragma once
// The folder list: the current folder's path from the root, one line per folder, then its
// subfolders. Opening a line (double-click or Enter) makes that folder current.

#include "platform/folderlisting.h"

#include <QListWidget>
#include <QString>

#include <optional>

class FolderList : public QListWidget
{
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    // The folder shown, in the folder path format; empty before the first one is set.
    QString currentFolder() const { return m_folder; }

    // Shows folder and reads its subfolders again; reports folderChanged when it is another
    // folder than the one shown. A folder whose subfolders cannot be read shows its path alone.
    void setCurrentFolder(const QString &folder);

    // While folderChanged is being reported: the reading of the folder that the list was just
    // filled from, handed over once so that the folder is not read a second time for its files.
    std::optional<FolderListing> takeListing() { return std::exchange(m_listing, std::nullopt); }

signals:
    void folderChanged(const QString &folder);

private:
    void open(QListWidgetItem *item);
    void fill();

    QString m_folder;
    std::optional<FolderListing> m_listing;
};
