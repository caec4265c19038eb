#include "engine/replacemode.h"

#include "engine/namehelpers.h"
#include "platform/text.h"

QString replacedBaseName(QStringView baseName, QStringView search, QStringView replacement)
{
    if (search.isEmpty())
        return baseName.toString();
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = textIndexOf(baseName, search, from);
        if (found < 0)
            break;
        result += baseName.mid(from, found - from);
        result += replacement;
        from = found + search.size();
    }
    result += baseName.mid(from);
    return result;
}

void replaceModeStep(ModeContext &context, const QString &currentName)
{
    const QString extension = GetExtension(currentName);
    const QString newBaseName = replacedBaseName(baseName(currentName),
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
