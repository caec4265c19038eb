#include "engine/undorun.h"

#include "engine/errortext.h"
#include "engine/logreader.h"
#include "engine/modestep.h"
#include "engine/namehelpers.h"
#include "engine/progress.h"
#include "engine/renamelog.h"
#include "engine/undoplan.h"

#include <cerrno>

namespace {

LogReader logOf(RunFiles &files, const QString &folder, const CodePage &codePage)
{
    return LogReader([&files, folder](qint64 end, qint64 maxBytes) {
        return files.readLogPart(folder, end, maxBytes);
    },
                     codePage);
}

// How many steps an undo of the run takes, the folder as it stands; at most enough of them.
qsizetype countSteps(LogReader &log, const RunToUndo &run, UndoFolder &folder,
                     QStringView ownName, qsizetype enough = -1)
{
    qsizetype count = 0;
    UndoLines lines(log, run);
    for (auto line = lines.next(); line && count != enough; line = lines.next())
        count += takesStep(*line, folder, ownName) ? 1 : 0;
    return count;
}

} // namespace

std::optional<LastRun> lastRunToUndo(RunFiles &files, const QString &folder,
                                     const CodePage &codePage, QStringView ownName)
{
    LogReader log = logOf(files, folder, codePage);
    const std::optional<RunToUndo> run = runToUndo(log);
    if (!run || log.error())
        return std::nullopt;
    UndoFolder names(files, folder);
    const qsizetype count = countSteps(log, *run, names, ownName);
    // A run that cannot be read is offered all the same, so that the undo says why.
    if (count == 0 && run->readWhole)
        return std::nullopt;
    return LastRun{run->dateAndTime, count};
}

RenameOutcome UndoLastRun(UndoHost &host)
{
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    return UndoLastRun(host, systemEnvironment(*files));
}

namespace {

// The run an undo takes back (runToUndo) and the count of its steps, the folder as it stands;
// none where a message has ended the undo (the folder or the log cannot be read, nothing to
// undo). A run equal to known is not counted again: its count is known's. For a host that
// shows no count, counting stops at the first step: all it needs is that there is one.
struct Counted
{
    RunToUndo run;
    qsizetype count = 0;
};

std::optional<Counted> countRun(UndoHost &host, const RunEnvironment &environment,
                                const QString &folder, const QString &ownName,
                                const std::optional<Counted> &known, RenameOutcome &outcome)
{
    // The folder first: a folder that is not there has no log either, and must say so.
    if (const auto opened = OpenFolder::open(folder); !opened) {
        host.showMessage(folderUnreadableMessage(folder, opened.error()));
        outcome.end = RenameOutcome::End::LogUnavailable;
        return std::nullopt;
    }
    LogReader log = logOf(environment.files, folder, environment.codePage);
    const std::optional<RunToUndo> run = runToUndo(log);
    if (log.error()) {
        host.showMessage(logUnreadableMessage(folder, log.error()));
        outcome.end = RenameOutcome::End::LogUnavailable;
        return std::nullopt;
    }
    // Every run starts a block of its own: the same run, and no run came in between.
    if (known && run == known->run)
        return known;
    UndoFolder names(environment.files, folder);
    const qsizetype count =
        run ? countSteps(log, *run, names, ownName, host.showsCount() ? -1 : 1) : 0;
    if (count == 0 && run && !run->readWhole) {
        host.showMessage(logUndecodableMessage(folder));
        outcome.end = RenameOutcome::End::LogUnavailable;
        return std::nullopt;
    }
    if (count == 0) {
        host.showMessage(nothingToUndoMessage());
        outcome.end = RenameOutcome::End::StoppedAtCheck;
        return std::nullopt;
    }
    return Counted{*run, count};
}

bool askAbout(UndoHost &host, const Counted &counted, RenameOutcome &outcome)
{
    if (host.askYesNo(undoQuestion(counted.run.dateAndTime, counted.count)))
        return true;
    outcome.end = RenameOutcome::End::StoppedAtCheck;
    return false;
}

} // namespace

RenameOutcome UndoLastRun(UndoHost &host, const RunEnvironment &environment)
{
    RenameOutcome outcome;
    RunFiles &files = environment.files;
    const QString folder = host.folderPath();
    const QString ownName = host.ownName();

    // Another run at work in the folder refuses the undo at once, before the log is read.
    if (files.isLogHeldElsewhere(folder)) {
        host.showMessage(runInProgressMessage());
        outcome.end = RenameOutcome::End::FolderBusy;
        return outcome;
    }
    // The user answers about one run of the log, with the folder free meanwhile: another
    // window or command may finish a run in it while the question is up.
    const std::optional<Counted> answered =
        countRun(host, environment, folder, ownName, std::nullopt, outcome);
    if (!answered || !askAbout(host, *answered, outcome))
        return outcome;

    // From here on the log is locked: the log is read again under the lock, so that what the
    // undo takes back is what the log's last block says now. A run that finished after the
    // answer has a block of its own, which is asked about instead; the lock keeps any other
    // from coming in after that.
    beginBusy(host);
    RenameLog log(files, environment.codePage);
    const auto stop = [&] {
        log.close();
        endBusy(host);
        return outcome;
    };
    if (auto opened = log.openLocked(folder); !opened) {
        reportLogRefusal(host, folder, opened.error(), outcome);
        return stop();
    }
    const std::optional<Counted> counted =
        countRun(host, environment, folder, ownName, answered, outcome);
    if (!counted || (counted->run != answered->run && !askAbout(host, *counted, outcome)))
        return stop();
    if (auto started = log.writeHeader(environment.dateAndTime(), true); !started) {
        reportLogRefusal(host, folder, started.error(), outcome);
        return stop();
    }
    const qsizetype count = counted->count;
    const bool showsCount = host.showsCount();
    // The lines are read again as the undo goes, newest first, each step taken against the
    // folder as the steps before it left it: nothing of the run is held but the line at hand.
    LogReader logLines = logOf(files, folder, environment.codePage);
    UndoLines lines(logLines, counted->run);
    UndoFolder names(files, folder);
    // As in a rename run, the user may ask to see no more collision messages; the files still
    // go in the log. A file missing or unclear has no entry, so its message always shows.
    bool refusalsSilenced = false;
    bool stopped = false;
    bool endMarked = false;
    qsizetype position = 0;
    std::optional<UndoLines::Line> line = lines.next();
    while (line) {
        std::optional<UndoLines::Line> older = lines.next();
        // Without the line before it, the line at hand cannot be told for sure either.
        if (lines.failed())
            break;
        const std::optional<UndoStep> step = undoStep(*line, older, names, ownName);
        line = std::move(older);
        if (!step)
            continue;
        // A request after a file is answered before the next; after the last one, once the
        // block is finished.
        if (position > 0 && stopsAtRequest(host, files, folder, outcome)) {
            stopped = true;
            break;
        }
        if (showsCount)
            showProgress(host, position, count);
        ++position;
        // The closing mark goes out in one write with the entry of the run's oldest line.
        if (!line) {
            log.markUndoEndWithNextEntry();
            endMarked = true;
        }
        switch (step->kind) {
        case UndoStep::Kind::Restore: {
            const qsizetype renamed = outcome.renamed;
            if (!step->unchecked) {
                renameAndRecord(host, files, log, outcome, step->current, step->original,
                                refusalsSilenced);
            } else if (!renameBackAndRecord(host, files, log, outcome, step->current,
                                            step->original, refusalsSilenced)) {
                host.showMessage(missingFileMessage(step->current, step->original));
                ++outcome.refused;
            }
            if (outcome.renamed > renamed)
                names.renamed(step->current, step->original);
            break;
        }
        case UndoStep::Kind::Missing:
            host.showMessage(missingFileMessage(step->current, step->original));
            ++outcome.refused;
            break;
        case UndoStep::Kind::Unclear:
            host.showMessage(unclearEntryMessage(step->line));
            ++outcome.refused;
            break;
        case UndoStep::Kind::Damaged:
            host.showMessage(damagedLineMessage(step->line));
            ++outcome.refused;
            break;
        }
        if (stopsAtLostEntry(host, log, folder, outcome)) {
            stopped = true;
            break;
        }
    }
    // A log that cannot be read on stops the undo where it is: its block stays without the
    // closing mark, so that the next undo goes on with the rest.
    if (lines.failed()) {
        host.showMessage(logUnreadablePartWayMessage(folder, logLines.error()));
        outcome.end = RenameOutcome::End::LogUnavailable;
        stopped = true;
    }
    if (!stopped) {
        // Where the oldest line took no step, the closing mark goes out on its own.
        if (!endMarked)
            log.markUndoEndWithNextEntry();
        log.finishUndoBlock();
        // A request after the last file still ends the process, and says so.
        stopsAtRequest(host, files, folder, outcome);
    }
    reportFailures(host, outcome);
    return stop();
}
