#include "engine/replacemode.h"

#include "engine/errortext.h"
#include "engine/namehelpers.h"
#include "platform/text.h"

#include <algorithm>

namespace {

// The most units baseName can take once search is replaced in it.
qsizetype mostReplacedUnits(QStringView baseName, QStringView search, QStringView replacement)
{
    qsizetype most = baseName.size();
    if (!search.isEmpty() && replacement.size() > search.size())
        most += baseName.size() / search.size() * (replacement.size() - search.size());
    return most;
}

// Writes baseName with every occurrence of search replaced to at, which has room for
// mostReplacedUnits, and answers where the writing ended.
QChar *writeReplacedBaseName(QChar *at, QStringView baseName, QStringView search,
                             QStringView replacement)
{
    qsizetype from = 0;
    qsizetype found = search.isEmpty() ? -1 : textIndexOf(baseName, search, from);
    while (found >= 0) {
        at = std::copy(baseName.begin() + from, baseName.begin() + found, at);
        at = std::copy(replacement.begin(), replacement.end(), at);
        from = found + search.size();
        found = textIndexOf(baseName, search, from);
    }
    return std::copy(baseName.begin() + from, baseName.end(), at);
}

} // namespace

void appendReplacedBaseName(QString &out, QStringView baseName, QStringView search,
                            QStringView replacement)
{
    // Written straight into room for the most the result can take, then cut to what it took:
    // this runs for every file of a run.
    const qsizetype start = out.size();
    out.resize(start + mostReplacedUnits(baseName, search, replacement));
    const QChar *end = writeReplacedBaseName(out.data() + start, baseName, search, replacement);
    out.truncate(end - out.constData());
}

void replaceModeStep(ModeContext &context, const QString &currentName)
{
    const QStringView extension = GetExtension(currentName);
    const QStringView baseName = baseNameOf(currentName);
    const QString &search = context.host.searchText();
    const QString &replacement = context.host.replacementText();
    // The new name in one buffer, sized once for the most it can take: the replaced base name,
    // then the extension.
    QString &newName = context.newName;
    newName.resize(mostReplacedUnits(baseName, search, replacement) + extension.size());
    QChar *const begin = newName.data();
    QChar *end = writeReplacedBaseName(begin, baseName, search, replacement);
    // Before the unchanged test: a name with an empty base name is refused even though it
    // would not change.
    if (end == begin) {
        newName.truncate(0);
        showRefusal(context, emptyNameMessage(currentName));
        context.log.appendIllegal(currentName, extension.toString());
        ++context.outcome.refused;
        return;
    }
    end = std::copy(extension.begin(), extension.end(), end);
    newName.truncate(end - begin);
    if (textEquals(newName, currentName))
        return;
    renameAndRecord(context, currentName, newName);
}
