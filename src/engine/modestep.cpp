/*
 * Carries one file's rename from the refusal tests through the rename itself to its log entry, its
 * count in the outcome and its message. Both public ways in, one with the tests for line ends and
 * hidden names and one without, end in renameAndLog, which alone touches the file. The outcome and
 * the silenced flag belong to the caller and build up over the run. The remaining functions turn a
 * run's end into a message and a value of RenameOutcome::End, which reportFailures reads, so it
 * has to come after them.
 */
#include "engine/modestep.h"

#include "engine/caserename.h"
#include "engine/errortext.h"
#include "engine/namehelpers.h"
#include "platform/files.h"

#include <functional>

namespace {

void showRefusal(RunHost &host, const QString &text, bool &silenced)
{
    // A latch: once the host answers true it is not asked again, so a later answer cannot turn the
    // messages back on.
    if (!silenced)
        silenced = host.showRefusal(text);
}

// The run's end message details the first few failed files.
void countFailure(RenameOutcome &outcome, const QString &line)
{
    // The count goes on past the lines kept: with failureLinesShown + 2 failures it holds them
    // all, while the list stops at failureLinesShown.
    ++outcome.failed;
    if (outcome.failureLines.size() < failureLinesShown)
        outcome.failureLines.append(line);
}

} // namespace

void showRefusal(ModeContext &context, const QString &text)
{
    showRefusal(context.host, text, context.refusalsSilenced);
}

namespace {

// Apart, so that the common way stays a plain call on.
[[gnu::noinline]] void refuseUndecodable(ModeContext &context, const QString &oldName,
                                         const QString &newName)
{
    showRefusal(context, undecodableNameMessage(oldName));
    context.log.appendUndecodable(oldName, newName);
    countFailure(context.outcome, failureMessage(oldName, newName, undecodableNameError));
}

} // namespace

void renameAndRecord(ModeContext &context, const QString &oldName, const QString &newName)
{
    // The flag speaks of the file at hand alone, so the caller must set it anew before each file.
    if (!context.nameIsExact) [[unlikely]]
        return refuseUndecodable(context, oldName, newName);
    renameAndRecord(context.host, context.files, context.log, context.outcome, oldName, newName,
                    context.refusalsSilenced);
}

namespace {

// The rename of names fit for it (no line end, no hidden new name) and its entry, and false with
// nothing done where absent() says the failed rename found no oldName.
bool renameAndLog(RunHost &host, RunFiles &files, RenameLog &log, RenameOutcome &outcome,
                  const QString &oldName, const QString &newName, bool &refusalsSilenced,
                  const std::function<bool()> &absent)
{
    // The rename comes before its entry, so the log tells what happened rather than what was meant
    // to happen.
    const RenameDone done = renameSeeingCase(files, oldName, newName);
    switch (done.result) {
    case RenameResult::Renamed:
        log.appendRenamed(oldName, newName);
        ++outcome.renamed;
        return true;
    case RenameResult::Exists:
        showRefusal(host, collisionMessage(oldName, newName), refusalsSilenced);
        log.appendDuplicate(oldName, newName);
        ++outcome.refused;
        return true;
    case RenameResult::Failed:
        // A file left under a temporary name is a rename all the same, and the log says so.
        if (done.standsUnder != oldName)
            log.appendRenamed(oldName, done.standsUnder);
        else if (absent && absent())
            return false;
        else
            log.appendFailed(oldName, newName);
        // A file left under a temporary name gets here too: it counts as failed, not renamed, and
        // its message names the newName asked for, while its log entry holds the name it stands
        // under.
        const QString line = failureMessage(oldName, newName, done.error);
        host.showFailure(line);
        countFailure(outcome, line);
        return true;
    }
    return true;
}

} // namespace

void renameAndRecord(RunHost &host, RunFiles &files, RenameLog &log, RenameOutcome &outcome,
                     const QString &oldName, const QString &newName, bool &refusalsSilenced)
{
    // Renaming it would leave an entry the undo could not read back.
    if (holdsLineEnd(oldName) || holdsLineEnd(newName)) {
        showRefusal(host, lineBreakMessage(oldName), refusalsSilenced);
        log.appendIllegal(oldName, newName);
        ++outcome.refused;
        return;
    }
    if (isHiddenName(newName)) {
        log.appendHidden(oldName, newName);
        ++outcome.refused;
        return;
    }
    // With an empty absent the answer is true whatever happens, so it can be dropped here.
    renameAndLog(host, files, log, outcome, oldName, newName, refusalsSilenced, {});
}

bool renameBackAndRecord(RunHost &host, RunFiles &files, RenameLog &log, RenameOutcome &outcome,
                         const QString &oldName, const QString &newName, bool &refusalsSilenced)
{
    // The lambda holds files and oldName by reference, which is sound because renameAndLog calls
    // it before returning and does not keep it.
    return renameAndLog(host, files, log, outcome, oldName, newName, refusalsSilenced,
                        [&] { return files.holdsFile(oldName) == false; });
}

void reportLogRefusal(RunHost &host, const QString &folder, const LogRefusal &refusal,
                      RenameOutcome &outcome)
{
    if (refusal.heldByAnotherRun) {
        host.showMessage(runInProgressMessage());
        outcome.end = RenameOutcome::End::FolderBusy;
        return;
    }
    host.showMessage(logUnavailableMessage(folder, refusal.error));
    outcome.end = RenameOutcome::End::LogUnavailable;
}

bool stopsAtLostEntry(RunHost &host, const RenameLog &log, const QString &folder,
                      RenameOutcome &outcome)
{
    const auto &lost = log.lostEntry();
    if (!lost)
        return false;
    // At most this one file is without its record.
    host.showMessage(lostEntryMessage(folder, lost->oldName, lost->newName, lost->error));
    outcome.end = RenameOutcome::End::EntryLost;
    return true;
}

void reportFailures(RunHost &host, const RenameOutcome &outcome)
{
    // A run that ended early keeps its failed count but gets no summary here.
    if (outcome.end == RenameOutcome::End::Finished && outcome.failed > 0)
        host.showDetailedMessage(failuresMessage(outcome.failed),
                                 failuresDetails(outcome.failureLines, outcome.failed));
}

bool reportInterruption(RunHost &host, const QString &folder, int signalNumber,
                        RenameOutcome &outcome)
{
    outcome.end = RenameOutcome::End::Interrupted;
    outcome.stopSignal = signalNumber;
    host.showInterruption(interruptedMessage(folder), signalNumber);
    // The constant true lets stopsAtRequest hand this call's answer straight on as its own.
    return true;
}
