#include "engine/modestep.h"

QString emptyNameMessage(const QString &name)
{
    return name + QStringLiteral("改名后为空名,故保留原名!");
}

QString collisionMessage(const QString &oldName, const QString &newName)
{
    return oldName + QStringLiteral("改名后与") + newName + QStringLiteral("同名,故保留原名!");
}

void renameAndRecord(ModeContext &context, const QString &oldName, const QString &newName)
{
    switch (context.files.rename(context.folder, oldName, newName)) {
    case RenameResult::Renamed:
        context.log.appendRenamed(oldName, newName);
        ++context.outcome.renamed;
        return;
    case RenameResult::Exists:
        context.host.showMessage(collisionMessage(oldName, newName));
        context.log.appendDuplicate(oldName, newName);
        ++context.outcome.refused;
        return;
    case RenameResult::Failed:
        context.log.appendFailed(oldName, newName);
        ++context.outcome.failed;
        return;
    }
}
