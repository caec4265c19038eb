#include "engine/fillmode.h"

#include "engine/namehelpers.h"
#include "platform/text.h"

QString filledName(const QString &fill, qsizetype longestNameLength, const QString &name)
{
    return RepeatString(fill, longestNameLength - name.size()) + name;
}

void fillModeStep(ModeContext &context, const QString &currentName, qsizetype longestNameLength)
{
    const QString newName = filledName(context.host.fillText(), longestNameLength, currentName);
    if (textEquals(newName, currentName))
        return;
    renameAndRecord(context, currentName, newName);
}
