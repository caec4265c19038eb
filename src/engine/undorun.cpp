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

// The log's blocks from its end, read as far back as they are asked for. The log is never
// trimmed, so it is read from its end, further back only until the blocks asked for are whole.
class LogEnd
{
public:
    LogEnd(RunFiles &files, const QString &folder, const CodePage &codePage)
        : m_files(files), m_folder(folder), m_codePage(codePage)
    {
    }

    // The k-th block from the end; none past the first, or when the log cannot be read (error).
    std::optional<LogBlock> blockAt(qsizetype k)
    {
        if (k >= m_blocks.size() && k >= m_parsed && !m_error)
            read(k + 1);
        if (k >= m_blocks.size())
            return std::nullopt;
        return m_blocks[k];
    }

    SystemError error() const { return m_error; }

private:
    // The last count blocks, or as many as the log holds.
    void read(qsizetype count)
    {
        for (;;) {
            if (!m_whole) {
                m_wanted *= 8;
                auto end = m_files.readLogEnd(m_folder, m_wanted);
                if (!end) {
                    if (end.error() != ENOENT)
                        m_error = end.error();
                    m_whole = true;
                    return;
                }
                m_whole = end->size() < m_wanted;
                m_end = std::move(*end);
            }
            m_blocks = lastLogBlocks(m_end, m_codePage, count, m_whole);
            m_parsed = count;
            if (m_blocks.size() >= count || m_whole)
                return;
        }
    }

    RunFiles &m_files;
    const QString &m_folder;
    const CodePage &m_codePage;
    qint64 m_wanted = qint64(1) << 13; // 64 KiB at the first read
    bool m_whole = false;
    SystemError m_error = 0;
    QByteArray m_end;
    QList<LogBlock> m_blocks;
    qsizetype m_parsed = 0; // how many blocks m_blocks was asked for
};

// The lines the next undo takes back (runToUndo); none when there is no log or no header in
// it.
std::expected<std::optional<LogBlock>, SystemError>
readRunToUndo(RunFiles &files, const QString &folder, const CodePage &codePage)
{
    LogEnd log(files, folder, codePage);
    std::optional<LogBlock> run = runToUndo([&](qsizetype k) { return log.blockAt(k); });
    if (log.error())
        return std::unexpected(log.error());
    return run;
}

} // namespace

std::optional<LastRun> lastRunToUndo(RunFiles &files, const QString &folder,
                                     const CodePage &codePage, QStringView ownName)
{
    const auto block = readRunToUndo(files, folder, codePage);
    if (!block || !*block)
        return std::nullopt;
    qsizetype count = undoableEntries(**block, ownName);
    // Where the log alone does not tell (a line that reads as a refusal too), the folder does;
    // a run that cannot be read is offered all the same, so that the undo says why.
    if (count == 0 && (*block)->readWhole) {
        const auto entries = files.listEntries(folder);
        if (entries)
            count = planUndo(**block, *entries, codePage, ownName).size();
    }
    if (count == 0 && (*block)->readWhole)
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
    std::expected<FolderEntries, SystemError> entries = files.listEntries(folder);
    for (;;) {
        // The folder first: a folder that is not there has no log either, and must say so.
        if (!entries) {
            host.showMessage(folderUnreadableMessage(folder, entries.error()));
            outcome.end = RenameOutcome::End::LogUnavailable;
            return outcome;
        }
        const auto block = readRunToUndo(files, folder, environment.codePage);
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
        if (steps.isEmpty() && *block && !(*block)->readWhole) {
            host.showMessage(logUndecodableMessage(folder));
            outcome.end = RenameOutcome::End::LogUnavailable;
            return outcome;
        }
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
    if (auto opened = log.open(folder, environment.dateAndTime(), true); !opened) {
        reportLogRefusal(host, folder, opened.error(), outcome);
        log.close();
        endBusy(host);
        return outcome;
    }
    // As in a rename run, the user may ask to see no more collision messages; the files still
    // go in the log. A file missing or unclear has no entry, so its message always shows.
    bool refusalsSilenced = false;
    bool stopped = false;
    for (qsizetype position = 0; position < steps.size(); ++position) {
        showProgress(host, position, steps.size());
        const UndoStep &step = steps[position];
        if (position == steps.size() - 1)
            log.markUndoEndWithNextEntry();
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
        if (stopsAtLostEntry(host, log, folder, outcome)) {
            stopped = true;
            break;
        }
        // After the last file, a request is answered once the block is finished.
        if (position + 1 < steps.size() && stopsAtRequest(host, files, folder, outcome)) {
            stopped = true;
            break;
        }
    }
    if (!stopped) {
        log.finishUndoBlock();
        // A request after the last file still ends the process, and says so.
        stopsAtRequest(host, files, folder, outcome);
    }
    reportFailures(host, outcome);
    log.close();
    endBusy(host);
    return outcome;
}
