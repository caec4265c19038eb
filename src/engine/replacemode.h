#pragma once
// Replace mode: every occurrence of the search text in a file's base name replaced, the
// extension kept.

#include "engine/modestep.h"

#include <QString>
#include <QStringView>

// The base name with every occurrence of search replaced, appended to out, with no text of its
// own made on the way. Occurrences are found left to right without regard to case, never
// overlapping; the inserted replacement is not searched again.
void appendReplacedBaseName(QString &out, QStringView baseName, QStringView search,
                            QStringView replacement);

// One file: refuses an empty base name, leaves an unchanged name alone, else renames.
void replaceModeStep(ModeContext &context, const QString &currentName);
