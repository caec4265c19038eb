#include "engine/replacemode.h"

#include "engine/namehelpers.h"
#include "platform/text.h"

#include <algorithm>

void appendReplacedBaseName(QString &out, QStringView baseName, QStringView search,
                            QStringView replacement)
{
    // Written straight into room for the most the result can take, then cut to what it took:
    // this runs for every file of a run.
    const qsizetype start = out.size();
    qsizetype most = baseName.size();
    if (!search.isEmpty() && replacement.size() > search.size())
        most += baseName.size() / search.size() * (replacement.size() - search.size());
    out.resize(start + most);
    QChar *at = out.data() + start;
    qsizetype from = 0;
    qsizetype found = search.isEmpty() ? -1 : textIndexOf(baseName, search, from);
    while (found >= 0) {
        at = std::copy(baseName.begin() + from, baseName.begin() + found, at);
        at = std::copy(replacement.begin(), replacement.end(), at);
        from = found + search.size();
        found = textIndexOf(baseName, search, from);
    }
    at = std::copy(baseName.begin() + from, baseName.end(), at);
    out.truncate(at - out.constData());
}

void replaceModeStep(ModeContext &context, const QString &currentName)
{
    const QStringView extension = GetExtension(currentName);
    // The new name in one buffer: the replaced base name, then the extension.
    QString &newName = context.newName;
    newName.truncate(0);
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
