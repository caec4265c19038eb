#include "engine/replacemode.h"

#include "engine/namehelpers.h"
#include "platform/text.h"

void appendReplacedBaseName(QString &out, QStringView baseName, QStringView search,
                            QStringView replacement)
{
    qsizetype from = 0;
    qsizetype found = search.isEmpty() ? -1 : textIndexOf(baseName, search, from);
    while (found >= 0) {
        out += baseName.mid(from, found - from);
        out += replacement;
        from = found + search.size();
        found = textIndexOf(baseName, search, from);
    }
    out += baseName.mid(from);
}

void replaceModeStep(ModeContext &context, const QString &currentName)
{
    const QStringView extension = GetExtension(currentName);
    // The new name in one buffer: the replaced base name, then the extension.
    QString newName;
    newName.reserve(currentName.size() + context.host.replacementText().size() * 2);
    appendReplacedBaseName(newName, baseNameOf(currentName), context.host.searchText(),
                           context.host.replacementText());
    // Before the unchanged test: a name with an empty base name is refused even though it
    // would not change.
    if (newName.isEmpty()) {
        showRefusal(context, emptyNameMessage(currentName));
        context.log.appendIllegal(currentName, extension.toString());
        ++context.outcome.refused;
        return;
    }
    newName += extension;
    if (textEquals(newName, currentName))
        return;
    renameAndRecord(context, currentName, newName);
}
