#include "engine/caserename.h"

#include "platform/text.h"

#include <QRandomGenerator>

namespace {

// Visible on purpose: should the program end between the two steps, the user finds the file.
QString temporaryName()
{
    return QStringLiteral("quillmark-") + QString::number(QRandomGenerator::global()->generate(), 36)
        + QStringLiteral(".tmp");
}

} // namespace

bool differsInCaseOnly(const QString &first, const QString &second)
{
    return first != second && textEquals(first, second);
}

RenameDone renameSeeingCase(RunFiles &files, const QString &from, const QString &to)
{
    const RenameResult direct = files.rename(from, to);
    if (direct != RenameResult::Exists || !differsInCaseOnly(from, to)
        || !files.isSameEntry(from, to))
        return {direct, direct == RenameResult::Renamed ? to : from};
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString temporary = temporaryName();
        const RenameResult first = files.rename(from, temporary);
        if (first == RenameResult::Exists)
            continue;
        if (first == RenameResult::Failed)
            return {RenameResult::Failed, from};
        const RenameResult second = files.rename(temporary, to);
        if (second == RenameResult::Renamed)
            return {RenameResult::Renamed, to};
        // Another file took the new name meanwhile: the file goes back to its old name.
        if (files.rename(temporary, from) == RenameResult::Renamed)
            return {second, from};
        return {RenameResult::Failed, temporary};
    }
    return {RenameResult::Failed, from};
}
