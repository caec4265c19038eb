/*
 * Derives the program's base name from its executable path.
 */
#include "engine/programname.h"

#include "engine/namehelpers.h"

#include <QCoreApplication>
#include <QFileInfo>

QString programOwnName()
{
    const QString fileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Copied, since the view points into the local fileName.
    return baseNameOf(fileName).toString();
}
