#pragma once
// The one way a run renames a file: through its files, never replacing, and also where the new
// name differs from the old in letter case alone on a file system that ignores case (the FAT and
// exFAT of camera cards and USB sticks). There the new name already names the file itself, and
// the rename would answer Exists: the file is renamed in two steps through a free temporary name
// in the same folder instead, and no collision is reported.

#include "engine/runfiles.h"

#include <QString>

struct RenameDone
{
    RenameResult result = RenameResult::Failed;
    // The file's name afterwards: the new name when renamed, else the old one; a temporary name
    // only when the second step failed and the file could not be given its old name back.
    QString standsUnder;
    // Failed: why, as the files tell it (0 where they do not).
    SystemError error = 0;
};

RenameDone renameSeeingCase(RunFiles &files, const QString &from, const QString &to);

// Whether the two names differ, and only in letter case.
bool differsInCaseOnly(const QString &first, const QString &second);
