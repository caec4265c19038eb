/*
 * Tests names against the program's own and the log's, and walks the list once before the renames
 * to gather what numbering needs: which positions to skip.
 */
#include "engine/prescan.h"

#include "engine/namehelpers.h"
#include "engine/renamelog.h"
#include "platform/text.h"

bool isOwnExecutable(QStringView name, QStringView ownName)
{
    return textEquals(baseNameOf(name), ownName);
}

bool isRenameLog(QStringView name)
{
    return textEquals(name, renameLogName);
}

bool isExcludedFile(QStringView name, QStringView ownName)
{
    return isOwnExecutable(name, ownName) || isRenameLog(name);
}

PreScan preScanList(const RenameHost &host, qsizetype listCount)
{
    const QString ownName = host.ownName();
    PreScan scan;
    QString name;
    for (qsizetype position = 0; position < listCount; ++position) {
        host.readListName(position, name);
        const bool executable = isOwnExecutable(name, ownName);
        const bool log = isRenameLog(name);
        // An excluded name sets no length, however long it is.
        if (scan.longestNameLength < name.size() && !executable && !log)
            scan.longestNameLength = name.size();
        // Appended in rising order, each position once, which the search in fileNumberAt relies
        // on.
        if (executable || log)
            scan.excludedPositions.append(position);
    }
    return scan;
}
