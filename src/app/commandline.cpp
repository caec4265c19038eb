#include "app/commandline.h"

#include "app/console.h"
#include "app/consolehosts.h"
#include "app/predictedfiles.h"
#include "engine/emptylist.h"
#include "engine/programname.h"
#include "engine/renamerun.h"
#include "list/filelistwriter.h"
#include "pane/filepattern.h"
#include "pane/filesnapshot.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

enum ExitStatus { Success = 0, Stopped = 1, Usage = 2, Incomplete = 3 };

const char16_t *const usageText = uR"(Usage:
  quillmark                 open the window
  quillmark rename FOLDER [--pattern PATTERN]
                   (--replace FIND REPLACEMENT | --number PREFIX | --fill CHARACTER)
                   [--dry-run]
  quillmark list FOLDER [--pattern PATTERN] --name NAME [--no-extension] [--overwrite]
  quillmark --help

rename  renames every file of FOLDER that PATTERN selects, as the window's rename tab does:
        --replace  replaces FIND by REPLACEMENT in the base names
        --number   names the files PREFIX and an equal-width number from 0
        --fill     pads the names at their start with CHARACTER to the longest name
        --dry-run  touches nothing; prints "OLD -> NEW" for every rename the run would make
                   and every message it would show
list    writes the list file NAME (".txt" added unless present) into FOLDER
        --no-extension  entries without their extensions
        --overwrite     answers Yes when the list file exists (otherwise No: nothing written)

PATTERN defaults to "*.JPG"; several patterns are separated by ";".
Messages are written to standard output, one line each. Exit status: 0 done; 1 stopped by a
check or by the answer No, nothing changed; 2 usage error; 3 some file refused or failed, the
rename log or the list file could not be written.
)";

int usageError(Console &console, const QString &problem)
{
    console.errorLine(u"quillmark: "_s + problem);
    console.errorLine(QString::fromUtf16(usageText));
    return Usage;
}

// The arguments after the subcommand, as options with their values and the positional ones.
struct Parsed
{
    QStringList positional;
    QString pattern = startPattern.toString();
    std::optional<RenameArguments> rename;
    bool dryRun = false;
    std::optional<QString> name;
    bool noExtension = false;
    bool overwrite = false;
    QString error;
};

Parsed parse(const QStringList &args, bool forRename)
{
    Parsed p;
    auto take = [&](qsizetype &i, int count) -> std::optional<QStringList> {
        if (i + count >= args.size()) {
            p.error = args[i] + u" needs "_s + QString::number(count)
                + (count == 1 ? u" value"_s : u" values"_s);
            return std::nullopt;
        }
        QStringList values = args.mid(i + 1, count);
        i += count;
        return values;
    };
    auto setMode = [&](RenameMode mode) {
        if (p.rename) {
            p.error = u"give only one of --replace, --number and --fill"_s;
            return false;
        }
        p.rename = RenameArguments{};
        p.rename->mode = mode;
        return true;
    };
    for (qsizetype i = 0; i < args.size() && p.error.isEmpty(); ++i) {
        const QString &a = args[i];
        if (a == u"--pattern") {
            if (auto v = take(i, 1))
                p.pattern = v->at(0);
        } else if (forRename && a == u"--replace") {
            if (auto v = take(i, 2); v && setMode(RenameMode::Replace)) {
                p.rename->search = v->at(0);
                p.rename->replacement = v->at(1);
            }
        } else if (forRename && a == u"--number") {
            if (auto v = take(i, 1); v && setMode(RenameMode::Numbering))
                p.rename->prefix = v->at(0);
        } else if (forRename && a == u"--fill") {
            if (auto v = take(i, 1); v && setMode(RenameMode::Fill))
                p.rename->fill = v->at(0);
        } else if (forRename && a == u"--dry-run") {
            p.dryRun = true;
        } else if (!forRename && a == u"--name") {
            if (auto v = take(i, 1))
                p.name = v->at(0);
        } else if (!forRename && a == u"--no-extension") {
            p.noExtension = true;
        } else if (!forRename && a == u"--overwrite") {
            p.overwrite = true;
        } else if (a == u"--") {
            p.positional += args.mid(i + 1);
            break;
        } else if (a.startsWith(u"--")) {
            p.error = u"unknown option "_s + a;
        } else {
            p.positional.append(a);
        }
    }
    if (p.error.isEmpty() && p.positional.size() != 1)
        p.error = p.positional.isEmpty() ? u"FOLDER is missing"_s : u"give exactly one FOLDER"_s;
    // An empty FOLDER would quietly mean the working folder.
    if (p.error.isEmpty() && p.positional[0].isEmpty())
        p.error = u"FOLDER is empty"_s;
    if (p.error.isEmpty() && forRename && !p.rename)
        p.error = u"give one of --replace, --number and --fill"_s;
    if (p.error.isEmpty() && !forRename && !p.name)
        p.error = u"--name is missing"_s;
    return p;
}

// The file list the window would show for the folder and pattern given.
FileSnapshot listedFiles(const Parsed &p)
{
    FileSnapshot files;
    files.setPattern(p.pattern); // no folder yet: nothing is read twice
    files.setFolder(p.positional[0]);
    return files;
}

int runRename(const Parsed &p, Console &console)
{
    FileSnapshot files = listedFiles(p);
    ConsoleRenameHost host(files, console, *p.rename, programOwnName());
    if (refuseEmptyList(host))
        return Stopped;
    RenameOutcome outcome;
    if (p.dryRun) {
        PredictedFiles predicted(console);
        outcome = RenameFiles(host, systemEnvironment(predicted));
    } else {
        const auto disk = makeDiskFiles();
        outcome = RenameFiles(host, systemEnvironment(*disk));
    }
    switch (outcome.end) {
    case RenameOutcome::End::StoppedAtCheck:
        return Stopped;
    case RenameOutcome::End::LogUnavailable:
        return Incomplete;
    case RenameOutcome::End::Finished:
        break;
    }
    return outcome.refused + outcome.failed > 0 ? Incomplete : Success;
}

int runList(const Parsed &p, Console &console)
{
    FileSnapshot files = listedFiles(p);
    ConsoleListHost host(files, console, *p.name, !p.noExtension, p.overwrite);
    if (refuseEmptyList(host))
        return Stopped;
    switch (WriteFileList(host)) {
    case ListOutcome::Written:
        return Success;
    case ListOutcome::StoppedAtCheck:
    case ListOutcome::Declined:
        return Stopped;
    case ListOutcome::WriteFailed:
        break;
    }
    return Incomplete;
}

} // namespace

int runCommandLine(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Console console;
    QStringList args = app.arguments().mid(1);
    const QString command = args.takeFirst();
    if (command == u"--help" || command == u"-h" || command == u"help") {
        console.line(QString::fromUtf16(usageText).chopped(1));
        return Success;
    }
    const bool forRename = command == u"rename";
    if (!forRename && command != u"list")
        return usageError(console, u"unknown command "_s + command);
    const Parsed parsed = parse(args, forRename);
    if (!parsed.error.isEmpty())
        return usageError(console, parsed.error);
    return forRename ? runRename(parsed, console) : runList(parsed, console);
}
