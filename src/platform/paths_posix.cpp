#include "platform/paths.h"

#include <QDir>

QChar folderSeparator() { return u'/'; }

QString absoluteCleanPath(const QString &path)
{
    QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    // cleanPath keeps a ".." that climbs above the root ("/../srv"); the root is its own parent.
    while (clean == u"/.." || clean.startsWith(u"/../"))
        clean.remove(0, 3);
    return clean.isEmpty() ? QStringLiteral("/") : clean;
}

QString pathRoot(const QString &) { return QStringLiteral("/"); }

QString systemRoot() { return QStringLiteral("/"); }
