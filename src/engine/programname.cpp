#include "engine/programname.h"

#include "engine/namehelpers.h"

#include <QCoreApplication>
#include <QFileInfo>

QString programOwnName()
{
    return baseName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}
