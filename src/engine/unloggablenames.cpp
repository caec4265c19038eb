#include "engine/unloggablenames.h"

#include "engine/fillmode.h"
#include "engine/namehelpers.h"
#include "engine/prescan.h"
#include "engine/replacemode.h"
#include "platform/text.h"

#include <QList>

namespace {

// Whether the mode gives the file a new name (and the log a renamed entry), as its step decides.
bool modeRenames(const RenameHost &host, const QString &name, qsizetype longestNameLength)
{
    QString newName;
    switch (host.selectedMode()) {
    case RenameMode::Numbering:
        return true;
    case RenameMode::Replace:
        appendReplacedBaseName(newName, baseNameOf(name), host.searchText(),
                               host.replacementText());
        if (newName.isEmpty())
            return false; // refused, and the log names the file whole: it stays as it is
        newName += GetExtension(name);
        break;
    case RenameMode::Fill:
        writeFilledName(newName, host.fillText(), longestNameLength, name);
        break;
    }
    return !textEquals(newName, name);
}

} // namespace

UnloggableNames unloggableNames(const RenameHost &host, const CodePage &codePage)
{
    UnloggableNames found;
    if (codePage.writesEveryCharacter())
        return found;
    const qsizetype listCount = host.listCount();
    const QString ownName = host.ownName();
    QList<QString> unwritable;
    QString name;
    // Most names are ASCII, which the page holds: those are not read at all.
    const bool asciiHeld = codePage.writesAsciiAsItself();
    for (qsizetype position = 0; position < listCount; ++position) {
        if (asciiHeld && host.isListNameAscii(position))
            continue;
        host.readListName(position, name);
        if (!isExcludedFile(name, ownName) && !codePage.holdsWhole(name))
            unwritable.append(name);
    }
    if (unwritable.isEmpty())
        return found;
    // Only fill mode needs the longest name, and only now that some name is in question.
    const qsizetype longest = host.selectedMode() == RenameMode::Fill
        ? preScanList(host, listCount).longestNameLength
        : 0;
    for (const QString &candidate : unwritable) {
        if (!modeRenames(host, candidate, longest))
            continue;
        if (found.count++ == 0)
            found.first = candidate;
    }
    return found;
}
