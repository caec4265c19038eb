#include "engine/caserename.h"

#include "platform/text.h"

#include <QRandomGenerator>

#include <cerrno>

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
    SystemError why = 0;
    const RenameResult direct = files.rename(from, to, &why);
    if (direct != RenameResult::Exists || !differsInCaseOnly(from, to)
        || !files.isSameEntry(from, to))
        return {direct, direct == RenameResult::Renamed ? to : from, why};
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString temporary = temporaryName();
        const RenameResult first = files.rename(from, temporary, &why);
        if (first == RenameResult::Exists)
            continue;
        if (first == RenameResult::Failed)
            return {RenameResult::Failed, from, why};
        const RenameResult second = files.rename(temporary, to, &why);
        if (second == RenameResult::Renamed)
            return {RenameResult::Renamed, to};
        // Another file took the new name meanwhile: the file goes back to its old name.
        if (files.rename(temporary, from) == RenameResult::Renamed)
            return {second, from, why};
        return {RenameResult::Failed, temporary, why};
    }
    return {RenameResult::Failed, from, EEXIST};
}
