#include "engine/replacemode.h"

#include "engine/namehelpers.h"
#include "platform/text.h"

QString replacedBaseName(QStringView baseName, QStringView search, QStringView replacement)
{
    if (search.isEmpty())
        return baseName.toString();
    qsizetype from = 0;
    qsizetype found = textIndexOf(baseName, search, from);
    if (found < 0)
        return baseName.toString(); // no occurrence: the name as it is
    QString result;
    result.reserve(baseName.size() + replacement.size());
    do {
        result += baseName.mid(from, found - from);
        result += replacement;
        from = found + search.size();
        found = textIndexOf(baseName, search, from);
    } while (found >= 0);
    result += baseName.mid(from);
    return result;
}

void replaceModeStep(ModeContext &context, const QString &currentName)
{
    const QString extension = GetExtension(currentName);
    const QString newBaseName = replacedBaseName(baseNameOf(currentName),
                                                 context.host.searchText(),
                                                 context.host.replacementText());
    // Before the unchanged test: a name with an empty base name is refused even though it
    // would not change.
    if (newBaseName.isEmpty()) {
        context.host.showMessage(emptyNameMessage(currentName));
        context.log.appendIllegal(currentName, extension);
        ++context.outcome.refused;
        return;
    }
    const QString newName = newBaseName + extension;
    if (textEquals(newName, currentName))
        return;
    renameAndRecord(context, currentName, newName);
}
