/*
 * Takes one pass over a host's file list and renames through the selected mode's step. Checks and
 * questions come first, while nothing is open or busy; then the log is opened, and each listed
 * file goes to one step that shares the log and the outcome through a ModeContext. The outcome
 * gathers how the run ended and its counts, and the loop breaks when a lost log entry or a stop
 * request is found. Once busy, both ways out pass through finish.
 */
#include "engine/renamerun.h"

#include "engine/errortext.h"
#include "engine/fillmode.h"
#include "engine/modestep.h"
#include "engine/namehelpers.h"
#include "engine/numberingmode.h"
#include "engine/prescan.h"
#include "engine/progress.h"
#include "engine/renamelog.h"
#include "engine/replacemode.h"
#include "engine/unloggablenames.h"
#include "platform/clock.h"

#include <optional>

namespace {

// The first input check that holds, in their fixed order; only the selected mode's boxes count.
std::optional<QString> failedInputCheck(const RenameHost &host, const CodePage &codePage)
{
    const RenameMode mode = host.selectedMode();
    if (mode == RenameMode::Replace && host.searchText().isEmpty())
        return noSearchTextMessage();
    if (mode == RenameMode::Fill && host.fillText().isEmpty())
        return noFillTextMessage();
    if (mode == RenameMode::Replace && HasIllegalChars(host.replacementText(), codePage))
        return forbiddenCharactersMessage();
    if (mode == RenameMode::Numbering && HasIllegalChars(host.prefixText(), codePage))
        return forbiddenCharactersMessage();
    if (mode == RenameMode::Fill && HasIllegalChars(host.fillText(), codePage))
        return forbiddenCharactersMessage();
    // Reached only when the fill text has no forbidden character, so that message comes first.
    // size() counts UTF-16 units: a character outside the basic plane counts as 2 and is refused
    // here.
    if (mode == RenameMode::Fill && host.fillText().size() > 1)
        return singleFillCharacterMessage();
    return std::nullopt;
}

// Pairs with beginBusy and RenameLog::open, and is called after a refused open too.
void finish(RenameHost &host, RenameLog &log)
{
    log.close();
    endBusy(host);
}

} // namespace

RunEnvironment systemEnvironment(RunFiles &files)
{
    // Holds files by reference, so the caller must keep them alive as long as the environment.
    return RunEnvironment{files, CodePage::system(), localDateAndTime};
}

RenameOutcome RenameFiles(RenameHost &host)
{
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    return RenameFiles(host, systemEnvironment(*files));
}

RenameOutcome RenameFiles(RenameHost &host, const RunEnvironment &environment)
{
    RenameOutcome outcome;
    if (const auto message = failedInputCheck(host, environment.codePage)) {
        host.showMessage(*message);
        outcome.end = RenameOutcome::End::StoppedAtCheck;
        return outcome;
    }
    // A name the log would hold as "?" could never be taken back: the user decides first.
    if (const UnloggableNames unloggable = unloggableNames(host, environment.codePage);
        unloggable.count > 0 && !host.askYesNo(unloggableNamesQuestion(unloggable.count, unloggable.first))) {
        outcome.end = RenameOutcome::End::StoppedAtCheck;
        return outcome;
    }

    // Busy starts only after the last early return that skips finish.
    beginBusy(host);
    const QString folder = host.folderPath();
    RenameLog log(environment.files, environment.codePage);
    if (auto opened = log.open(folder, environment.dateAndTime()); !opened) {
        reportLogRefusal(host, folder, opened.error(), outcome);
        finish(host, log);
        return outcome;
    }

    // Read once: the loop's bound and the numbering step keep this count even if the host's
    // changes.
    const qsizetype listCount = host.listCount();
    const RenameMode mode = host.selectedMode();
    // Replace mode needs neither the longest name nor the excluded positions: its files are
    // read once.
    const PreScan scan = mode == RenameMode::Replace ? PreScan{} : preScanList(host, listCount);
    const QString ownName = host.ownName();
    ModeContext context{host, environment.files, log, outcome};

    QString name;
    for (qsizetype position = 0; position < listCount; ++position) {
        showProgress(host, position, host.listCount()); // the count is read again for the bar
        host.readListName(position, name);
        if (isExcludedFile(name, ownName))
            continue;
        // Set anew for each file before its step, as the context outlives the pass.
        context.nameIsExact = host.isListNameExact(position);
        if (mode == RenameMode::Replace)
            replaceModeStep(context, name);
        if (mode == RenameMode::Numbering)
            numberingModeStep(context, name, position, listCount, scan);
        if (mode == RenameMode::Fill)
            fillModeStep(context, name, scan.longestNameLength);
        // A lost entry is looked for first, and finding one skips the stop request test. An
        // excluded file skips both, so a request made then is met at a later file or after the
        // loop.
        if (stopsAtLostEntry(host, log, folder, outcome)
            || stopsAtRequest(host, environment.files, folder, outcome))
            break;
    }
    // A request after the last file still ends the process, and says so.
    if (outcome.end == RenameOutcome::End::Finished)
        stopsAtRequest(host, environment.files, folder, outcome);
    reportFailures(host, outcome);

    finish(host, log);
    return outcome;
}
