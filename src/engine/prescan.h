#pragma once
// The files no mode touches (the program's own executable by base name, the rename log by
// name), and the run's survey of the list before anything is renamed.

#include "engine/runhost.h"

#include <QList>
#include <QString>
#include <QStringView>

// Whether the name's base name is the program's own file name without extension, whatever
// the extension.
bool isOwnExecutable(QStringView name, QStringView ownName);
bool isRenameLog(QStringView name);
bool isExcludedFile(QStringView name, QStringView ownName);

struct PreScan
{
    qsizetype longestNameLength = 0; // over the names that are not excluded
    // Every excluded name's position, in list order: two names may pass either test (the log
    // name in two cases, several extensions of the program's name).
    QList<qsizetype> excludedPositions;
};

PreScan preScanList(const RenameHost &host, qsizetype listCount);
