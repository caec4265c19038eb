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

// The log's last block; none when there is no log or no header in it. The log is never trimmed,
// so it is read from its end, further back only until its last header line is whole.
std::expected<std::optional<LogBlock>, SystemError>
readLastBlock(RunFiles &files, const QString &folder, const CodePage &codePage)
{
    for (qint64 wanted = qint64(1) << 16;; wanted *= 8) {
        const auto end = files.readLogEnd(folder, wanted);
        if (!end) {
            if (end.error() == ENOENT)
                return std::optional<LogBlock>();
            return std::unexpected(end.error());
        }
        const bool whole = end->size() < wanted;
        std::optional<LogBlock> block = lastLogBlock(*end, codePage, whole);
        if (block || whole)
            return block;
    }
}

} // namespace

std::optional<LastRun> lastRunToUndo(RunFiles &files, const QString &folder,
                                     const CodePage &codePage, QStringView ownName)
{
    const auto block = readLastBlock(files, folder, codePage);
    if (!block || !*block)
        return std::nullopt;
    const qsizetype count = undoableEntries(**block, ownName);
    if (count == 0)
        return std::nullopt;
    return LastRun{(*block)->dateAndTime, count};
}

RenameOutcome UndoLastRun(UndoHost &host)
{
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    return UndoLastRun(host, systemEnvironment(*files));
}

RenameOutcome UndoLastRun(UndoHost &host, const RunEnvironment &environment)
{
    RenameOutcome outcome;
    RunFiles &files = environment.files;
    const QString folder = host.folderPath();
    const QString ownName = host.ownName();

    // The user answers about one block of the log. Another window or command may finish a run
    // in the folder meanwhile; the log is read again after the answer, and a block that is not
    // the one answered for is asked about anew. The lock the log takes below keeps it so.
    std::optional<LogBlock> answered;
    QList<UndoStep> steps;
    std::expected<QStringList, SystemError> entries = files.listEntries(folder);
    for (;;) {
        // The folder first: a folder that is not there has no log either, and must say so.
        if (!entries) {
            host.showMessage(folderUnreadableMessage(folder, entries.error()));
            outcome.end = RenameOutcome::End::LogUnavailable;
            return outcome;
        }
        const auto block = readLastBlock(files, folder, environment.codePage);
        if (!block) {
            host.showMessage(logUnreadableMessage(folder, block.error()));
            outcome.end = RenameOutcome::End::LogUnavailable;
            return outcome;
        }
        // Every run starts a block of its own: the same block, and no run came in between.
        if (answered && answered == *block)
            break;
        if (answered) {
            entries = files.listEntries(folder);
            if (!entries)
                continue; // reported above
        }
        steps = *block ? planUndo(**block, *entries, environment.codePage, ownName)
                       : QList<UndoStep>();
        if (steps.isEmpty()) {
            host.showMessage(nothingToUndoMessage());
            outcome.end = RenameOutcome::End::StoppedAtCheck;
            return outcome;
        }
        if (!host.askYesNo(undoQuestion((*block)->dateAndTime, steps.size()))) {
            outcome.end = RenameOutcome::End::StoppedAtCheck;
            return outcome;
        }
        answered = *block;
    }

    beginBusy(host);
    RenameLog log(files, environment.codePage);
    if (auto opened = log.open(folder, environment.dateAndTime()); !opened) {
        reportLogRefusal(host, folder, opened.error(), outcome);
        log.close();
        endBusy(host);
        return outcome;
    }
    // As in a rename run, the user may ask to see no more collision messages; the files still
    // go in the log. A file missing or unclear has no entry, so its message always shows.
    bool refusalsSilenced = false;
    for (qsizetype position = 0; position < steps.size(); ++position) {
        showProgress(host, position, steps.size());
        const UndoStep &step = steps[position];
        switch (step.kind) {
        case UndoStep::Kind::Restore:
            renameAndRecord(host, files, log, outcome, step.current, step.original,
                            refusalsSilenced);
            break;
        case UndoStep::Kind::Missing:
            host.showMessage(missingFileMessage(step.current, step.original));
            ++outcome.refused;
            break;
        case UndoStep::Kind::Unclear:
            host.showMessage(unclearEntryMessage(step.line));
            ++outcome.refused;
            break;
        }
        if (stopsAtLostEntry(host, log, folder, outcome))
            break;
    }
    log.close();
    endBusy(host);
    return outcome;
}
