#pragma once
// What the three modes share for one file: the run's context, the two refusal messages, and
// the one way a mode renames a file and records how that went.

#include "engine/renamelog.h"
#include "engine/renamerun.h"
#include "engine/runfiles.h"
#include "engine/runhost.h"

#include <QString>

struct ModeContext
{
    RenameHost &host;
    RunFiles &files;
    RenameLog &log;
    RenameOutcome &outcome;
    // The user asked to see no more refusal messages in this run.
    bool refusalsSilenced = false;
    // The new name of the file at hand, its room kept from one file to the next.
    QString newName{};
    // Whether the file at hand's name is its own exactly (RunHost::isListNameExact).
    bool nameIsExact = true;
};

// Shows a refused file's message, unless the user asked for no more of them in this run.
void showRefusal(ModeContext &context, const QString &text);

// Renames oldName to newName in the folder, never replacing, a change of letter case alone on a
// file system that ignores case included (renameSeeingCase). A file whose name is not exact
// (ModeContext::nameIsExact) is refused before anything, with its refusal message and the failed
// entry: its text would rename another entry, or none. A name holding a line end, which
// the log could not hold on one line, is refused next, with its refusal message and the
// illegal entry. A newName the system would hide (it would vanish from the list and from every
// later run) is refused then, with the illegal entry and no message. The rename itself is the collision test: an existing newName shows the
// collision message and writes the duplicate entry; any other failure writes the failed entry
// and shows the failure (RunHost::showFailure) with its reason.
void renameAndRecord(ModeContext &context, const QString &oldName, const QString &newName);
// The same for a run without a mode (the undo), with its own record of whether the user asked
// to see no more refusal messages in this run.
void renameAndRecord(RunHost &host, RunFiles &files, RenameLog &log, RenameOutcome &outcome,
                     const QString &oldName, const QString &newName, bool &refusalsSilenced);

// The undo's unchecked step (UndoStep::unchecked, whose names the step made sure hold no line
// end and whose newName is no hidden name): renameAndRecord without those two tests, save that
// where the rename fails and the folder holds nothing under oldName any more, nothing is shown
// or logged and the answer is false: the file is gone. The folder is asked only then, so a file
// taken back costs its rename and its line alone.
bool renameBackAndRecord(RunHost &host, RunFiles &files, RenameLog &log, RenameOutcome &outcome,
                         const QString &oldName, const QString &newName, bool &refusalsSilenced);

// A run whose log would not open (RenameLog::open) says why and ends its outcome there:
// FolderBusy or LogUnavailable.
void reportLogRefusal(RunHost &host, const QString &folder, const LogRefusal &refusal,
                      RenameOutcome &outcome);

// After each file of a run: when its entry could not be written to the log, shows which and
// why, ends the run's outcome as EntryLost and answers true; the run then renames nothing more.
bool stopsAtLostEntry(RunHost &host, const RenameLog &log, const QString &folder,
                      RenameOutcome &outcome);

// At the end of a run that went through all its files: when some failed for a reason of the
// system, the one message that says how many and why.
void reportFailures(RunHost &host, const RenameOutcome &outcome);

// After each file of a run, and once after its last: when the process was asked to end
// (RunFiles::stopRequest), says that the run was interrupted, ends the run's outcome as
// Interrupted with the signal's number and answers true; the run then renames nothing more.
// Inline: it runs for every file.
bool reportInterruption(RunHost &host, const QString &folder, int signalNumber,
                        RenameOutcome &outcome);
inline bool stopsAtRequest(RunHost &host, RunFiles &files, const QString &folder,
                           RenameOutcome &outcome)
{
    const int signalNumber = files.stopRequest();
    return signalNumber != 0 && reportInterruption(host, folder, signalNumber, outcome);
}
