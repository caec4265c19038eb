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
    // The common case, one fill character, in one buffer: this runs for every file of a run.
    if (fill.size() == 1 && count > 0) {
        filled.resize(longestNameLength);
        std::fill_n(filled.begin(), count, fill.front());
        std::copy(name.begin(), name.end(), filled.begin() + count);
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
