#pragma once
// The rename run: input checks, set-up with the rename log, pre-scan, main loop over the file
// list handing each file to the selected mode, finish.

#include "engine/runfiles.h"
#include "engine/runhost.h"
#include "platform/codepage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What a run works with besides its host. systemEnvironment() is the real one.
struct RunEnvironment
{
    RunFiles &files;
    const CodePage &codePage;            // the log's text and the input checks' character codes
    std::function<QString()> dateAndTime; // the log header's "<short date> <time>"
};

// How a run ended, for callers that need to tell (the command line's exit status).
struct RenameOutcome
{
    // FolderBusy: another run held the folder's log, nothing was touched. EntryLost: an entry
    // could not be written to the log, and the run stopped right there. Interrupted: the process
    // was asked to end (stopSignal), and the run stopped after recording the file at hand.
    enum class End { Finished, StoppedAtCheck, FolderBusy, LogUnavailable, EntryLost, Interrupted };
    End end = End::Finished;
    int stopSignal = 0; // for Interrupted: the signal's number
    qsizetype renamed = 0; // renamed entries written
    qsizetype refused = 0; // empty-name and collision refusals
    qsizetype failed = 0;  // renames that failed for another reason
    // What the first of them say (failureMessage: which file and why), failureLinesShown at most.
    QStringList failureLines;
};

// The system's code page and clock over the given files (the disk's, or a dry run's).
RunEnvironment systemEnvironment(RunFiles &files);

// Runs over the disk's files with the system's code page and clock.
RenameOutcome RenameFiles(RenameHost &host);
RenameOutcome RenameFiles(RenameHost &host, const RunEnvironment &environment);
