#pragma once
// Taking back a folder's last rename run from its rename log, as a run of its own: the
// question first, then the busy window, the never-replace renames newest first with the
// messages of a run, and a block of its own in the log, so that a second undo redoes.

#include "engine/renamerun.h"
#include "engine/runhost.h"

#include <QString>
#include <optional>

// The run an undo would take back: its header's date and time, and how many files it renamed.
struct LastRun
{
    QString dateAndTime;
    qsizetype files = 0;
};

// What the folder's log offers to undo; none when it has nothing to undo or cannot be read.
std::optional<LastRun> lastRunToUndo(RunFiles &files, const QString &folder,
                                     const CodePage &codePage, QStringView ownName);

// Undoes the last run in the host's folder. Ends StoppedAtCheck when there is nothing to undo
// or the answer is No, LogUnavailable when the folder or its log cannot be read or the log
// cannot be written, FolderBusy when another run holds the log, EntryLost as a rename run does.
RenameOutcome UndoLastRun(UndoHost &host, const RunEnvironment &environment);
// Over the disk's files with the system's code page and clock.
RenameOutcome UndoLastRun(UndoHost &host);
