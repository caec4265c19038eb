#include "pane/folderpath.h"

#include <QDir>

QString toFolderPath(const QString &path)
{
    QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    // cleanPath keeps a ".." that climbs above the root ("/../srv"); the root is its own parent.
    while (clean == u"/.." || clean.startsWith(u"/../"))
        clean.remove(0, 3);
    return clean.isEmpty() ? QStringLiteral("/") : clean;
}

bool isRootFolder(const QString &folderPath)
{
    return folderPath.endsWith(u'/');
}

QString joinPath(const QString &folderPath, const QString &name)
{
    return isRootFolder(folderPath) ? folderPath + name : folderPath + u'/' + name;
}
