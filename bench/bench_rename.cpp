// One headless rename run of each mode over 32767 files, beside the floor: a bare loop that
// renames the same files to the same new names with the same system call and nothing else.
// Also the floor with one log-line write per file, and Debian's perl rename and mmv doing the
// replace run.

#include "benchsupport.h"

#include "app/console.h"
#include "app/consolehosts.h"
#include "engine/renamerun.h"
#include "pane/filesnapshot.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdio>
#include <map>

namespace {

const int fileCount = 32767;

struct Mode
{
    const char *label;
    QStringList arguments; // after "rename FOLDER --pattern *.JPG"
    QStringList names;
};

using Mapping = std::vector<std::pair<QByteArray, QByteArray>>;

// The run's own prediction of what it renames: the dry run's "OLD -> NEW" lines.
Mapping predictedRenames(const QString &folder, const Mode &mode)
{
    QProcess process;
    process.start(bench::quillmark(),
                  QStringList{QStringLiteral("rename"), folder, QStringLiteral("--pattern"),
                              QStringLiteral("*.JPG")}
                      + mode.arguments + QStringList{QStringLiteral("--dry-run")});
    process.waitForFinished(-1);
    Mapping mapping;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const qsizetype arrow = line.indexOf(" -> ");
        if (arrow > 0)
            mapping.emplace_back(line.left(arrow), line.mid(arrow + 4));
    }
    return mapping;
}

double floorLoop(const QString &folder, const Mapping &mapping, bool withLog)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    return bench::seconds([&] {
        int log = -1;
        if (withLog)
            log = ::open((QFile::encodeName(folder) + "/floor.log").constData(),
                         O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, 0644);
        const QByteArray base = QFile::encodeName(folder) + '/';
        for (const auto &[from, to] : mapping) {
            // The run names its files by full path; so does the floor.
            renameat2(AT_FDCWD, (base + from).constData(), AT_FDCWD, (base + to).constData(),
                      RENAME_NOREPLACE);
            if (withLog) {
                const QByteArray line = from + "\xe6\x94\xb9\xe5\x90\x8d\xe4\xb8\xba" + to
                    + "\xef\xbc\x81\r\n";
                if (::write(log, line.constData(), size_t(line.size())) < 0)
                    std::perror("write");
            }
        }
        if (log >= 0)
            ::close(log);
    });
    ::close(dir);
}

// The engine alone, in this process, over a list already read: the run less the program's
// start and its reading and sorting of the folder.
double engineOnly(const QString &folder, const Mode &mode)
{
    RenameArguments arguments;
    const QStringList &a = mode.arguments;
    if (a[0] == QLatin1String("--replace")) {
        arguments.mode = RenameMode::Replace;
        arguments.search = a[1];
        arguments.replacement = a[2];
    } else if (a[0] == QLatin1String("--number")) {
        arguments.mode = RenameMode::Numbering;
        arguments.prefix = a[1];
    } else {
        arguments.mode = RenameMode::Fill;
        arguments.fill = a[1];
    }
    FileSnapshot files;
    files.setPattern(QStringLiteral("*.JPG"));
    files.setFolder(folder);
    Console console;
    ConsoleRenameHost host(files, console, arguments, QStringLiteral("quillmark"));
    const auto disk = makeDiskFiles();
    return bench::seconds([&] { RenameFiles(host, systemEnvironment(*disk)); });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = 7;

    QStringList replaceNames, fillNames;
    for (int i = 0; i < fileCount; ++i) {
        replaceNames.append(QStringLiteral("autocad_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
        fillNames.append(QStringLiteral("%1.JPG").arg(i + 1));
    }
    const std::vector<Mode> modes = {
        {"replace", {QStringLiteral("--replace"), QStringLiteral("cad"), QStringLiteral("nuv")},
         replaceNames},
        {"number", {QStringLiteral("--number"), QStringLiteral("img")}, replaceNames},
        {"fill", {QStringLiteral("--fill"), QStringLiteral("0")}, fillNames},
    };
    const bool havePerlRename = !QStandardPaths::findExecutable(QStringLiteral("file-rename")).isEmpty()
        || !QStandardPaths::findExecutable(QStringLiteral("rename")).isEmpty();
    const bool haveMmv = !QStandardPaths::findExecutable(QStringLiteral("mmv")).isEmpty();

    std::printf("rename run over %d files (%d rounds, median and fastest; seconds)\n", fileCount,
                runs);
    std::printf("%-8s %8s %8s %10s %8s %8s %10s %13s\n", "mode", "renamed", "floor",
                "floor+log", "engine", "run", "run/floor", "engine/floor");
    for (const Mode &mode : modes) {
        std::vector<double> run, bare, logged, engine, perl, mmv;
        qsizetype renamed = 0;
        for (int r = 0; r < runs; ++r) {
            QTemporaryDir a, b, c, d;
            bench::makeFiles(a.path(), mode.names);
            bench::makeFiles(b.path(), mode.names);
            bench::makeFiles(c.path(), mode.names);
            bench::makeFiles(d.path(), mode.names);
            const Mapping mapping = predictedRenames(a.path(), mode);
            renamed = qsizetype(mapping.size());
            run.push_back(bench::timeCommand(
                bench::quillmark(),
                QStringList{QStringLiteral("rename"), a.path(), QStringLiteral("--pattern"),
                            QStringLiteral("*.JPG")}
                    + mode.arguments,
                a.path()));
            bare.push_back(floorLoop(b.path(), mapping, false));
            logged.push_back(floorLoop(c.path(), mapping, true));
            engine.push_back(engineOnly(d.path(), mode));
            if (QStringLiteral("replace") == QLatin1String(mode.label)) {
                if (havePerlRename) {
                    QTemporaryDir p;
                    bench::makeFiles(p.path(), mode.names);
                    perl.push_back(bench::timeCommand(
                        QStringLiteral("sh"),
                        {QStringLiteral("-c"), QStringLiteral("rename 's/cad/nuv/' -- *.JPG")},
                        p.path()));
                }
                if (haveMmv) {
                    QTemporaryDir e;
                    bench::makeFiles(e.path(), mode.names);
                    mmv.push_back(bench::timeCommand(
                        QStringLiteral("mmv"),
                        {QStringLiteral("--"), QStringLiteral("*cad*.JPG"),
                         QStringLiteral("#1nuv#2.JPG")},
                        e.path()));
                }
            }
        }
        for (auto pick : {&bench::median, &bench::fastest}) {
            const double floorTime = pick(bare);
            std::printf("%-8s %8lld %8.4f %10.4f %8.4f %8.4f %10.2f %13.2f  %s\n", mode.label,
                        static_cast<long long>(renamed), floorTime, pick(logged), pick(engine),
                        pick(run), pick(run) / floorTime, pick(engine) / floorTime,
                        pick == &bench::median ? "median" : "fastest");
            std::printf("%-8s floor+log %.2f x floor\n", "", pick(logged) / floorTime);
            if (!perl.empty())
                std::printf("%-8s perl rename %9.4f s, %5.2f x floor\n", "", pick(perl),
                            pick(perl) / floorTime);
            if (!mmv.empty())
                std::printf("%-8s mmv         %9.4f s, %5.2f x floor\n", "", pick(mmv),
                            pick(mmv) / floorTime);
        }
    }
    return 0;
}
