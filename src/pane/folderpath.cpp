#include "pane/folderpath.h"

#include <QDir>

QString toFolderPath(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool isRootFolder(const QString &folderPath)
{
    return folderPath.endsWith(u'/');
}

QString joinPath(const QString &folderPath, const QString &name)
{
    return isRootFolder(folderPath) ? folderPath + name : folderPath + u'/' + name;
}
