#pragma once
// The files a rename run would rename whose current name the log's code page cannot write (an
// emoji, a rare character under GBK): the log would hold "?" for it, and no undo could ever
// tell the name the file had. A run asks before it renames such files.

#include "engine/runhost.h"
#include "platform/codepage.h"

#include <QString>

struct UnloggableNames
{
    qsizetype count = 0;
    QString first; // the first such name in list order
};

// Over the host's list, its excluded files left out, by the selected mode: a file whose name the
// mode leaves as it is, or would refuse as empty, keeps its name and counts for nothing. None
// where the code page writes every character (UTF-8), without a look at the list.
UnloggableNames unloggableNames(const RenameHost &host, const CodePage &codePage);

// The question they are asked about is errortext's unloggableNamesQuestion.
