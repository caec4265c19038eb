#pragma once
// The folder list: the current folder's path from the root, one line per folder, then its
// subfolders. Opening a line (double-click or Enter) makes that folder current. Each line
// names one folder and tells its level, to the eye by an indent and to a screen reader in
// words; the indent stops growing at a depth, so a deep folder's name still fits.

#include "platform/files.h"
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

    // The level of a line: 1 for the root, one more for each folder below it.
    static int levelOf(const QListWidgetItem *line);
    // The indent of a line of that level, in pixels.
    static int indentOf(int level);

signals:
    void folderChanged(const QString &folder);
    // The user opened a folder that cannot be opened; the list stays as it was, on that line.
    void openRefused(const QString &folder, SystemError error);

private:
    void open(QListWidgetItem *item);
    void fill();

    QString m_folder;
    std::optional<FolderListing> m_listing;
};

// What the user reads when a folder cannot be opened.
QString folderUnopenableMessage(const QString &folder, SystemError error);
