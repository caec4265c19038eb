#pragma once
// Fill mode: every name shorter than the longest one padded at its start with the fill
// character, lengths counted in UTF-16 units.

#include "engine/modestep.h"

#include <QString>

// fill repeated (longest - length of name) times, then name.
QString filledName(const QString &fill, qsizetype longestNameLength, const QString &name);
// The same into filled, its room reused.
void writeFilledName(QString &filled, const QString &fill, qsizetype longestNameLength,
                     const QString &name);

// One file: a name that does not change is left alone without an entry, else renamed.
void fillModeStep(ModeContext &context, const QString &currentName, qsizetype longestNameLength);
