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

namespace {

// The plan of an undo over the lines it takes back (runToUndo) as the folder now holds them;
// none where a message has ended the undo (the folder or the log cannot be read, nothing to
// undo).
struct Planned
{
    std::optional<LogBlock> block;
    QList<UndoStep> steps;
};

std::optional<Planned> planFromFolder(UndoHost &host, const RunEnvironment &environment,
                                      const QString &folder, const QString &ownName,
                                      RenameOutcome &outcome)
{
    // The folder first: a folder that is not there has no log either, and must say so.
    const auto entries = environment.files.listEntries(folder);
    if (!entries) {
        host.showMessage(folderUnreadableMessage(folder, entries.error()));
        outcome.end = RenameOutcome::End::LogUnavailable;
        return std::nullopt;
    }
    auto block = readRunToUndo(environment.files, folder, environment.codePage);
    if (!block) {
        host.showMessage(logUnreadableMessage(folder, block.error()));
        outcome.end = RenameOutcome::End::LogUnavailable;
        return std::nullopt;
    }
    Planned planned{std::move(*block), {}};
    if (planned.block)
        planned.steps = planUndo(*planned.block, *entries, environment.codePage, ownName);
    if (planned.steps.isEmpty() && planned.block && !planned.block->readWhole) {
        host.showMessage(logUndecodableMessage(folder));
        outcome.end = RenameOutcome::End::LogUnavailable;
        return std::nullopt;
    }
    if (planned.steps.isEmpty()) {
        host.showMessage(nothingToUndoMessage());
        outcome.end = RenameOutcome::End::StoppedAtCheck;
        return std::nullopt;
    }
    return planned;
}

bool askAbout(UndoHost &host, const Planned &planned, RenameOutcome &outcome)
{
    if (host.askYesNo(undoQuestion(planned.block->dateAndTime, planned.steps.size())))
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
    // The user answers about one block of the log, with the folder free meanwhile: another
    // window or command may finish a run in it while the question is up.
    std::optional<Planned> planned = planFromFolder(host, environment, folder, ownName, outcome);
    if (!planned || !askAbout(host, *planned, outcome))
        return outcome;

    // From here on the log is locked: the log and the folder are read again and the undo
    // planned anew under the lock, so that what it renames is what the log's last block says
    // now. A run that finished after the answer has a block of its own, which is asked about
    // instead; the lock keeps any other from coming in after that.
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
    const std::optional<LogBlock> answered = std::move(planned->block);
    planned = planFromFolder(host, environment, folder, ownName, outcome);
    if (!planned || (planned->block != answered && !askAbout(host, *planned, outcome)))
        return stop();
    if (auto started = log.writeHeader(environment.dateAndTime(), true); !started) {
        reportLogRefusal(host, folder, started.error(), outcome);
        return stop();
    }
    const QList<UndoStep> &steps = planned->steps;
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
    return stop();
}
