#include "app/commandline.h"

#include "app/console.h"
#include "app/consolehosts.h"
#include "app/owntranslation.h"
#include "app/printedprediction.h"
#include "engine/emptylist.h"
#include "engine/errortext.h"
#include "engine/programname.h"
#include "engine/renamerun.h"
#include "engine/undorun.h"
#include "list/filelistwriter.h"
#include "pane/filepattern.h"
#include "pane/filesnapshot.h"
#include "pane/folderpath.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/session.h"
#include "programversion.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <array>
#include <optional>
#include <span>

using namespace Qt::StringLiterals;

namespace {

// The command line's own texts (its usage, help and usage errors) follow the user's language;
// the runs' messages are the program's Chinese texts in every language, as in the window.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

enum ExitStatus { Success = 0, Stopped = 1, Usage = 2, Incomplete = 3 };

// What the options of a command set; each command reads the fields its options fill.
struct Arguments
{
    QString folder;
    QString pattern = startPattern.toString();
    FileOrder order = FileOrder::Name;
    std::optional<RenameArguments> rename;
    bool dryRun = false;
    bool yes = false;
    std::optional<QString> name;
    bool noExtension = false;
    bool overwrite = false;
    // A value or FOLDER held bytes the locale's character set cannot read: its text is not
    // what the user typed, and would name other files.
    bool unreadableValue = false;
    bool unreadableFolder = false;
};

// One option of a command. It takes as many values as valueNames has words ("FIND REPLACEMENT"
// two, "" none). The first value may follow "=" in the same argument ("--pattern=*.txt").
struct Option
{
    QStringView name;       // "--pattern"
    QStringView shortName;  // "-n", or empty
    const char *valueNames; // as the usage names them, untranslated ("" for none)
    const char *help;       // its lines in the usage, untranslated; "" when the summary says it all
    // Stores the values; returns what is wrong with them, or an empty text.
    QString (*apply)(Arguments &, const QStringList &values);
};

// One subcommand: "quillmark NAME FOLDER [options]". Every command takes exactly one FOLDER.
struct Command
{
    QStringView name;
    // After "quillmark NAME "; one line per "\n", aligned when printed. Untranslated.
    const char *synopsis;
    const char *summary; // the start of its description in the usage, untranslated
    std::span<const Option> options;
    // What the options together must give; returns what is missing, or an empty text.
    QString (*check)(const Arguments &);
    int (*run)(const Arguments &, Console &);
};

QString setMode(Arguments &a, RenameMode mode)
{
    if (a.rename)
        return CommandLine::tr("give only one of --replace, --number and --fill");
    a.rename = RenameArguments{};
    a.rename->mode = mode;
    return {};
}

const Option patternOption{u"--pattern", u"", QT_TRANSLATE_NOOP("CommandLine", "PATTERN"), "",
                           [](Arguments &a, const QStringList &v) {
                               a.pattern = v[0];
                               return QString();
                           }};

// The order of the file list, as the window's menu chooses it.
const Option orderOption{u"--order", u"", QT_TRANSLATE_NOOP("CommandLine", "ORDER"),
                         QT_TRANSLATE_NOOP("CommandLine",
                                           "takes the files in ORDER: name (the default), "
                                           "taken (the\ntime each photo was taken, else its "
                                           "last change) or\nmodified (the time each file "
                                           "was last changed)"),
                         [](Arguments &a, const QStringList &v) {
                             if (v[0] == u"name")
                                 a.order = FileOrder::Name;
                             else if (v[0] == u"taken")
                                 a.order = FileOrder::Taken;
                             else if (v[0] == u"modified")
                                 a.order = FileOrder::Modified;
                             else
                                 return CommandLine::tr(
                                            "--order takes name, taken or modified, not %1")
                                     .arg(v[0]);
                             return QString();
                         }};

const std::array renameOptions{
    patternOption,
    orderOption,
    Option{u"--replace", u"", QT_TRANSLATE_NOOP("CommandLine", "FIND REPLACEMENT"),
           QT_TRANSLATE_NOOP("CommandLine", "replaces FIND by REPLACEMENT in the base names"),
           [](Arguments &a, const QStringList &v) {
               QString problem = setMode(a, RenameMode::Replace);
               if (problem.isEmpty()) {
                   a.rename->search = v[0];
                   a.rename->replacement = v[1];
               }
               return problem;
           }},
    Option{u"--number", u"", QT_TRANSLATE_NOOP("CommandLine", "PREFIX"),
           QT_TRANSLATE_NOOP("CommandLine",
                             "names the files PREFIX and an equal-width number from 0"),
           [](Arguments &a, const QStringList &v) {
               QString problem = setMode(a, RenameMode::Numbering);
               if (problem.isEmpty())
                   a.rename->prefix = v[0];
               return problem;
           }},
    Option{u"--fill", u"", QT_TRANSLATE_NOOP("CommandLine", "CHARACTER"),
           QT_TRANSLATE_NOOP("CommandLine",
                             "pads the names at their start with CHARACTER to the\n"
                             "longest name"),
           [](Arguments &a, const QStringList &v) {
               QString problem = setMode(a, RenameMode::Fill);
               if (problem.isEmpty())
                   a.rename->fill = v[0];
               return problem;
           }},
    Option{u"--dry-run", u"-n", "",
           QT_TRANSLATE_NOOP("CommandLine",
                             "touches nothing; prints \"OLD -> NEW\" for every rename\n"
                             "the run would make, and every message it would show"),
           [](Arguments &a, const QStringList &) {
               a.dryRun = true;
               return QString();
           }},
    Option{u"--yes", u"", "",
           QT_TRANSLATE_NOOP("CommandLine", "answers Yes when the rename log cannot hold some file's\n"
                                            "name (otherwise No: nothing renamed)"),
           [](Arguments &a, const QStringList &) {
               a.yes = true;
               return QString();
           }},
};

const std::array undoOptions{
    Option{u"--dry-run", u"-n", "",
           QT_TRANSLATE_NOOP("CommandLine",
                             "touches nothing; prints \"NEW -> OLD\" for every file it\n"
                             "would rename back, and every message it would show"),
           [](Arguments &a, const QStringList &) {
               a.dryRun = true;
               return QString();
           }},
};

const std::array listOptions{
    patternOption,
    orderOption,
    Option{u"--name", u"", QT_TRANSLATE_NOOP("CommandLine", "NAME"), "",
           [](Arguments &a, const QStringList &v) {
               a.name = v[0];
               return QString();
           }},
    Option{u"--no-extension", u"", "",
           QT_TRANSLATE_NOOP("CommandLine", "entries without their extensions"),
           [](Arguments &a, const QStringList &) {
               a.noExtension = true;
               return QString();
           }},
    Option{u"--overwrite", u"", "",
           QT_TRANSLATE_NOOP("CommandLine",
                             "answers Yes when the list file exists (otherwise No:\n"
                             "nothing written)"),
           [](Arguments &a, const QStringList &) {
               a.overwrite = true;
               return QString();
           }},
};

// The file list the window would show for the folder and pattern given.
FileSnapshot listedFiles(const Arguments &a)
{
    FileSnapshot files;
    // No folder yet: nothing is read twice.
    files.setPattern(a.pattern);
    files.setOrder(a.order);
    files.setFolder(a.folder);
    return files;
}

// The same for a rename run and an undo.
int exitStatus(const RenameOutcome &outcome)
{
    switch (outcome.end) {
    case RenameOutcome::End::StoppedAtCheck:
    case RenameOutcome::End::FolderBusy:
        return Stopped;
    case RenameOutcome::End::LogUnavailable:
    case RenameOutcome::End::EntryLost:
        return Incomplete;
    case RenameOutcome::End::Interrupted:
        return interruptedExitStatus(outcome.stopSignal);
    case RenameOutcome::End::Finished:
        break;
    }
    return outcome.refused + outcome.failed > 0 ? Incomplete : Success;
}

// A run over the disk's files, or with --dry-run over printed predictions.
template <typename Host, typename Run>
int runOnFiles(const Arguments &a, Console &console, Host &host, Run run)
{
    if (a.dryRun) {
        console.showNoProgress();
        PrintedPrediction predicted(console);
        return exitStatus(run(host, systemEnvironment(predicted)));
    }
    const auto disk = makeDiskFiles();
    return exitStatus(run(host, systemEnvironment(*disk)));
}

int runRename(const Arguments &a, Console &console)
{
    FileSnapshot files = listedFiles(a);
    RenameArguments arguments = *a.rename;
    arguments.yes = a.yes;
    ConsoleRenameHost host(files, console, arguments, programOwnName());
    if (refuseEmptyList(host))
        return Stopped;
    return runOnFiles(a, console, host, [](RenameHost &h, const RunEnvironment &environment) {
        return RenameFiles(h, environment);
    });
}

int runUndo(const Arguments &a, Console &console)
{
    ConsoleUndoHost host(toFolderPath(a.folder), console, programOwnName());
    return runOnFiles(a, console, host, [](UndoHost &h, const RunEnvironment &environment) {
        return UndoLastRun(h, environment);
    });
}

int runList(const Arguments &a, Console &console)
{
    FileSnapshot files = listedFiles(a);
    ConsoleListHost host(files, console, *a.name, !a.noExtension, a.overwrite);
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

const std::array commands{
    Command{u"rename",
            QT_TRANSLATE_NOOP("CommandLine",
                              "FOLDER [--pattern PATTERN] [--order ORDER]\n"
                              "(--replace FIND REPLACEMENT | --number PREFIX |\n"
                              " --fill CHARACTER) [-n|--dry-run] [--yes]"),
            QT_TRANSLATE_NOOP("CommandLine",
                              "renames every file of FOLDER that PATTERN selects, as the "
                              "window's\nrename tab does:"),
            renameOptions,
            [](const Arguments &a) {
                return a.rename ? QString()
                                : CommandLine::tr("give one of --replace, --number and --fill");
            },
            runRename},
    Command{u"undo", QT_TRANSLATE_NOOP("CommandLine", "FOLDER [-n|--dry-run]"),
            QT_TRANSLATE_NOOP("CommandLine",
                              "renames back what the last rename run in FOLDER renamed, "
                              "by its log"),
            undoOptions, [](const Arguments &) { return QString(); }, runUndo},
    Command{u"list",
            QT_TRANSLATE_NOOP("CommandLine",
                              "FOLDER [--pattern PATTERN] [--order ORDER] --name NAME\n"
                              "[--no-extension] [--overwrite]"),
            QT_TRANSLATE_NOOP("CommandLine",
                              "writes the list file NAME (\".txt\" added unless present) "
                              "into FOLDER"),
            listOptions,
            [](const Arguments &a) {
                return a.name ? QString() : CommandLine::tr("--name is missing");
            },
            runList},
};

const Command *findCommand(QStringView name)
{
    for (const Command &c : commands) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

// "quillmark NAME " and the synopsis, its later lines aligned under its first.
QString synopsisLines(const Command &c)
{
    const QString lead = u"  quillmark "_s + c.name.toString() + u' ';
    QString lines = lead;
    lines += CommandLine::tr(c.synopsis).replace(u'\n', u'\n' + QString(lead.size(), u' '));
    return lines + u'\n';
}

// An option as its description names it: "-n, --dry-run", "--pattern".
QString optionNames(const Option &o)
{
    return o.shortName.isEmpty() ? o.name.toString()
                                 : o.shortName.toString() + u", "_s + o.name.toString();
}

// The command's summary and its described options, in two aligned columns.
QString descriptionLines(const Command &c)
{
    constexpr qsizetype commandColumn = 8;
    qsizetype optionColumn = 0;
    for (const Option &o : c.options) {
        if (*o.help)
            optionColumn = std::max(optionColumn, optionNames(o).size() + 2);
    }
    QString lines = c.name.toString().leftJustified(commandColumn)
        + CommandLine::tr(c.summary).replace(u'\n', u'\n' + QString(commandColumn, u' ')) + u'\n';
    const QString helpIndent(commandColumn + optionColumn, u' ');
    for (const Option &o : c.options) {
        if (!*o.help)
            continue;
        lines += QString(commandColumn, u' ') + optionNames(o).leftJustified(optionColumn)
            + CommandLine::tr(o.help).replace(u'\n', u'\n' + helpIndent) + u'\n';
    }
    return lines;
}

QString usageEnd()
{
    return u'\n'
        + CommandLine::tr("PATTERN defaults to \"%1\"; several patterns are separated by \";\".")
              .arg(startPattern.toString())
        + u'\n'
        + CommandLine::tr(
            "Messages go to standard error, one line each; standard output holds only the\n"
            "lines of a dry run. Exit status: 0 done; 1 stopped by a check, by the answer No,\n"
            "with nothing to undo or by another run in the folder, nothing changed; 2 usage\n"
            "error; 3 some file refused, failed or left alone, the rename log or the list\n"
            "file could not be read or written; 4 the window could not start.")
        + u'\n'
        + CommandLine::tr("128+N: a rename or an undo stopped by signal N; every rename it made\n"
                          "is in the log.");
}

// The whole usage, or one command's when a command is given; no line break at its end.
QString usage(const Command *only = nullptr)
{
    QString text = CommandLine::tr("Usage:") + u'\n';
    if (!only)
        text += u"  quillmark "_s
            + CommandLine::tr("[FOLDER | FILE]  open the window, on FOLDER or on FILE's folder")
            + u'\n';
    for (const Command &c : commands) {
        if (!only || &c == only)
            text += synopsisLines(c);
    }
    if (only)
        text += u"  quillmark "_s + only->name.toString() + u" -h|--help\n"_s;
    else
        text += u"  quillmark "_s + CommandLine::tr("[COMMAND]")
            + u" -h|--help\n  quillmark -V|--version\n"_s;
    text += u'\n';
    for (const Command &c : commands) {
        if (!only || &c == only)
            text += descriptionLines(c);
    }
    return text + usageEnd();
}

int usageError(Console &console, const QString &problem)
{
    console.errorLine(u"quillmark: "_s + problem);
    console.errorLine(CommandLine::tr("Try 'quillmark --help'."));
    return Usage;
}

// Why FOLDER names no folder that can be used, in the command line's language.
QString folderProblem(SystemError error)
{
    switch (error) {
    case ENOENT:
        return CommandLine::tr("no such folder");
    case ENOTDIR:
        return CommandLine::tr("a part of the path is not a folder");
    case EACCES:
    case EPERM:
        return CommandLine::tr("permission denied");
    default:
        return CommandLine::tr("cannot be read (system error %1)").arg(error);
    }
}

int folderError(Console &console, const QString &folder, const QString &problem)
{
    console.errorLine(u"quillmark: "_s + CommandLine::tr("FOLDER %1: %2").arg(folder, problem));
    return Usage;
}

bool isHelp(QStringView argument)
{
    return argument == u"--help" || argument == u"-h";
}

// An option is any argument starting with "-" but "-" itself; after "--" none is.
bool looksLikeOption(QStringView argument)
{
    return argument.size() > 1 && argument.startsWith(u'-');
}

struct Parsed
{
    Arguments arguments;
    bool help = false;
    QString error;
};

// The arguments after the command's name, against the command's table of options; readable
// tells, for each, whether the locale's character set read it exactly.
Parsed parse(const Command &command, const QStringList &args, const QList<bool> &readable)
{
    Parsed p;
    QStringList folders;
    QList<const Option *> given;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &argument = args[i];
        if (optionsEnded || !looksLikeOption(argument)) {
            folders.append(argument);
            p.arguments.unreadableFolder = p.arguments.unreadableFolder || !readable[i];
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        if (isHelp(argument)) {
            p.help = true; // wins over whatever else is wrong
            return p;
        }
        const qsizetype equals = argument.indexOf(u'=');
        const QStringView name = QStringView(argument).left(equals);
        const Option *option = nullptr;
        for (const Option &o : command.options) {
            if (o.name == name || (!o.shortName.isEmpty() && o.shortName == name))
                option = &o;
        }
        if (!option) {
            p.error = CommandLine::tr("unknown option %1 for %2")
                          .arg(name.toString(), command.name.toString());
            return p;
        }
        // A second value would silently take the first one's place.
        if (given.contains(option)) {
            p.error = CommandLine::tr("%1 given twice").arg(option->name.toString());
            return p;
        }
        given.append(option);
        const QLatin1StringView valueNames(option->valueNames);
        const qsizetype count = valueNames.isEmpty() ? 0 : valueNames.count(u' ') + 1;
        QStringList values;
        if (equals >= 0) {
            if (count == 0) {
                p.error = CommandLine::tr("%1 takes no value").arg(option->name.toString());
                return p;
            }
            values.append(argument.mid(equals + 1));
            p.arguments.unreadableValue = p.arguments.unreadableValue || !readable[i];
        }
        // Values are taken as they stand, so a value may start with "-".
        while (values.size() < count && i + 1 < args.size()) {
            values.append(args[++i]);
            p.arguments.unreadableValue = p.arguments.unreadableValue || !readable[i];
        }
        if (values.size() < count) {
            p.error = CommandLine::tr("%1 needs %2")
                          .arg(option->name.toString(), CommandLine::tr(option->valueNames));
            return p;
        }
        p.error = option->apply(p.arguments, values);
        if (!p.error.isEmpty())
            return p;
    }
    if (folders.size() != 1) {
        p.error = folders.isEmpty() ? CommandLine::tr("FOLDER is missing")
                                    : CommandLine::tr("give exactly one FOLDER");
        return p;
    }
    // An empty FOLDER would quietly mean the working folder.
    if (folders[0].isEmpty()) {
        p.error = CommandLine::tr("FOLDER is empty");
        return p;
    }
    p.arguments.folder = folders[0];
    p.error = command.check(p.arguments);
    return p;
}

} // namespace

bool isCommandLine(int argc, char **argv)
{
    if (argc < 2)
        return false;
    // Commands and options are ASCII; the first argument is decoded as the system decodes file
    // names only to ask whether it names an entry.
    const QString first = QFile::decodeName(argv[1]);
    if (findCommand(first) || first == u"help" || looksLikeOption(first))
        return true;
    const bool writtenAsPath = first.contains(u'/') || first.contains(folderSeparator());
    return !writtenAsPath && !QFileInfo::exists(first) && !QFileInfo(first).isSymLink();
}

int runCommandLine(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTranslator translator;
    loadOwnTranslation(translator);
    // A reader that stops early ("| head -1") must not stop a run half-way.
    keepRunningWhenOutputCloses();
    Console console;
    QStringList args = commandLineArguments(argc, argv);
    QList<bool> readable;
    for (qsizetype i = 0; i < args.size(); ++i)
        readable.append(i + 1 >= argc || argumentIsReadable(argv[i + 1]));
    const QString first = args.takeFirst();
    readable.removeFirst();
    if (first == u"--version" || first == u"-V") {
        if (!args.isEmpty())
            return usageError(console, CommandLine::tr("%1 takes no arguments").arg(first));
        console.line(u"quillmark "_s + programVersion());
        return Success;
    }
    if (isHelp(first) || first == u"help") {
        // "quillmark help rename" as "quillmark rename --help"
        const Command *command = args.isEmpty() ? nullptr : findCommand(args[0]);
        if (args.size() > 1)
            return usageError(console, CommandLine::tr("%1 takes one COMMAND at most").arg(first));
        if (!args.isEmpty() && !command)
            return usageError(console, CommandLine::tr("unknown command %1").arg(args[0]));
        console.line(usage(command));
        return Success;
    }
    if (looksLikeOption(first))
        return usageError(console, CommandLine::tr("unknown option %1").arg(first));
    const Command *command = findCommand(first);
    if (!command)
        return usageError(console, CommandLine::tr("unknown command %1").arg(first));
    const Parsed parsed = parse(*command, args, readable);
    if (parsed.help) {
        console.line(usage(command));
        return Success;
    }
    if (!parsed.error.isEmpty())
        return usageError(console, parsed.error);
    Arguments arguments = parsed.arguments;
    // The folder the system means by the path, for every command alike; a path that names no
    // readable folder is the caller's mistake, not an empty folder. A path that was not read as
    // typed would name another folder.
    if (arguments.unreadableFolder) {
        return folderError(console, arguments.folder,
                           CommandLine::tr("the path holds bytes the locale's character set "
                                           "cannot read"));
    }
    const auto folder = resolveFolder(arguments.folder);
    if (!folder)
        return folderError(console, arguments.folder, folderProblem(folder.error()));
    arguments.folder = *folder;
    // A text that was not read as typed would match or make other names: refused as a text
    // holding a character no file name may hold, before anything is touched.
    if (arguments.unreadableValue) {
        console.errorLine(forbiddenCharactersMessage());
        return Stopped;
    }
    return command->run(arguments, console);
}
