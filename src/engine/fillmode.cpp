#include "engine/fillmode.h"

#include "engine/namehelpers.h"
#include "platform/text.h"

#include <algorithm>

QString filledName(const QString &fill, qsizetype longestNameLength, const QString &name)
{
    QString filled;
    writeFilledName(filled, fill, longestNameLength, name);
    return filled;
}

void writeFilledName(QString &filled, const QString &fill, qsizetype longestNameLength,
                     const QString &name)
{
    const qsizetype count = longestNameLength - name.size();
    // The common cases, one fill character or none needed, written into the room filled has:
    // this runs for every file of a run, and a filled that shared name's text would make the
    // next name read into it copy itself.
    if (count <= 0 || fill.size() == 1) {
        const qsizetype pad = std::max<qsizetype>(count, 0);
        if (filled.size() != pad + name.size())
            filled.resize(pad + name.size());
        if (pad > 0)
            std::fill_n(filled.begin(), pad, fill.front());
        std::copy(name.begin(), name.end(), filled.begin() + pad);
        return;
    }
    filled = RepeatString(fill, count) + name;
}

void fillModeStep(ModeContext &context, const QString &currentName, qsizetype longestNameLength)
{
    QString &newName = context.newName;
    writeFilledName(newName, context.host.fillText(), longestNameLength, currentName);
    if (textEquals(newName, currentName))
        return;
    renameAndRecord(context, currentName, newName);
}
