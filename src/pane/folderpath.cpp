#include "pane/folderpath.h"

#include "platform/paths.h"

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
