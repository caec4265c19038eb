#pragma once
// Numbering mode: the prefix and a zero-padded sequential number from 0, the extension kept.
// The excluded files take no number, and leave no gap in the numbers.

#include "engine/modestep.h"
#include "engine/prescan.h"

#include <QString>
#include <QStringView>

struct FileNumber
{
    qsizetype number = 0;
    qsizetype greatest = 0; // the same for every file of the run; sets the width
};

// The number of the file at position: its position less the excluded files before it; the
// greatest number is the list count less one and less every excluded file.
FileNumber fileNumberAt(qsizetype position, qsizetype listCount, const PreScan &scan);

// prefix, the number padded with zeros to the width of the greatest number, the extension.
QString numberedName(QStringView prefix, qsizetype number, qsizetype greatestNumber,
                     QStringView extension);
// The same into name, its room reused.
void writeNumberedName(QString &name, QStringView prefix, qsizetype number,
                       qsizetype greatestNumber, QStringView extension);

// One file: renames it to its numbered name. A file that already bears exactly that name
// counts as renamed without asking the file system, which would answer that the name exists.
void numberingModeStep(ModeContext &context, const QString &currentName, qsizetype position,
                       qsizetype listCount, const PreScan &scan);
