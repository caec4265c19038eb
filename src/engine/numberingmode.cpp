#include "engine/numberingmode.h"

#include "engine/namehelpers.h"

FileNumber fileNumberAt(qsizetype position, qsizetype listCount, const PreScan &scan)
{
    FileNumber result{position, listCount - 1};
    for (const qsizetype recorded : {scan.executablePosition, scan.logPosition}) {
        if (recorded < 0)
            continue;
        --result.greatest;
        if (position > recorded)
            --result.number;
    }
    return result;
}

QString numberedName(QStringView prefix, qsizetype number, qsizetype greatestNumber,
                     QStringView extension)
{
    const QString digits = QString::number(number);
    const qsizetype width = QString::number(greatestNumber).size();
    QString name = prefix.toString();
    name += RepeatString(QStringLiteral("0"), width - digits.size());
    name += digits;
    name += extension;
    return name;
}

void numberingModeStep(ModeContext &context, const QString &currentName, qsizetype position,
                       qsizetype listCount, const PreScan &scan)
{
    const FileNumber number = fileNumberAt(position, listCount, scan);
    const QString newName = numberedName(context.host.prefixText(), number.number,
                                         number.greatest, GetExtension(currentName));
    if (newName == currentName) {
        context.log.appendRenamed(currentName, newName);
        ++context.outcome.renamed;
        return;
    }
    renameAndRecord(context, currentName, newName);
}
