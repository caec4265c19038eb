#include "pane/folderpath.h"

#include "platform/paths.h"

#include <QFileInfo>

#include <cerrno>

QString toFolderPath(const QString &path) { return absoluteCleanPath(path); }

bool isRootFolder(const QString &folderPath) { return folderPath.endsWith(folderSeparator()); }

QString joinPath(const QString &folderPath, const QString &name)
{
    return isRootFolder(folderPath) ? folderPath + name : folderPath + folderSeparator() + name;
}

QString folderRoot(const QString &folderPath) { return pathRoot(folderPath); }

QStringList foldersBelowRoot(const QString &folderPath)
{
    return folderPath.mid(pathRoot(folderPath).size()).split(folderSeparator(), Qt::SkipEmptyParts);
}

QString fallbackFolder() { return systemRoot(); }

std::expected<QString, SystemError> folderToOpen(const QString &path)
{
    auto folder = resolveFolder(path);
    if (folder || folder.error() != ENOTDIR)
        return folder;
    // Not a folder: the one the path's last step lies in. The path is cut by its text, so
    // every link and ".." before that step is still taken as the system takes it; a path that
    // runs through a file ("a.txt/b") stays refused.
    return resolveFolder(QFileInfo(path).path());
}
