// The file list by capture time, over a folder of 10 000 camera JPEGs (each with an EXIF block
// of 20 to 60 KiB: a camera's tags, a maker note, a thumbnail), warm in the page cache:
// - reading their capture times beside the read floor, which opens each file, reads its first
//   64 KiB and closes it (goal: at most 1.5 x);
// - numbering them by capture time headless beside the read floor plus bench/floor.c's
//   numbering (goal: at most 1.2 x);
// - the peak memory of `quillmark list --order taken` beside `--order name` (goal: at most 64
//   bytes a file more), at 10 000 and 40 000 small photos, so the program's fixed part drops out;
// - the window (offscreen) showing the folder in capture order beside the headless read,
//   `quillmark list --order taken` (goal: at most 1.5 x).
// Interleaved rounds, the median of the per-round ratios.

#include "benchsupport.h"
#include "photofiles.h"

#include "pane/filesnapshot.h"
#include "ui/folderlist.h"
#include "ui/mainwindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMenu>

#include <dirent.h>

namespace {

// count photos named DSC_NNNNNN.JPG in folder, their capture times out of name order.
bench::Names makePhotos(const bench::Scratch &folder, int count, bool cameraSized)
{
    bench::Names names;
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "DSC_%06d.JPG", i);
        names.emplace_back(name);
        const int minute = (i * 7919) % (24 * 60); // a shuffle of the day
        char text[32];
        std::snprintf(text, sizeof text, "2026:07:01 %02d:%02d:%02d", minute / 60, minute % 60,
                      i % 60);
        const QByteArray taken(text);
        ExifDates dates{taken, QByteArray::number(i % 100), taken};
        if (cameraSized) {
            dates.thumbnailBytes = 16 * 1024 + (i * 4099) % (40 * 1024);
            dates.cameraTags = 60;
        }
        const QByteArray bytes = jpegWithExif(dates, cameraSized ? 8 * 1024 : 64);
        if (!writeBytes(QString::fromStdString(folder.path() + '/' + name), bytes)) {
            std::perror(name);
            std::exit(1);
        }
    }
    return names;
}

// This process's user and system time so far.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The read floor's work: each file opened, its first 64 KiB read, closed.
void readFirstBytes(const std::string &folder, const bench::Names &names)
{
    static char buffer[64 * 1024];
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (const std::string &name : names) {
        const int fd = ::openat(dir, name.c_str(), O_RDONLY);
        if (fd >= 0) {
            if (::read(fd, buffer, sizeof buffer) < 0)
                std::perror(name.c_str());
            ::close(fd);
        }
    }
    ::close(dir);
}

// The read floor's wall time, and its cpu time into cpu when asked.
double readFloor(const bench::Scratch &folder, const bench::Names &names, double *cpu = nullptr)
{
    const double cpuBefore = cpuSeconds();
    const double wall = bench::seconds([&] { readFirstBytes(folder.path(), names); });
    if (cpu)
        *cpu = cpuSeconds() - cpuBefore;
    return wall;
}

// The capture times read by the file list of the folder, already listed by name.
double captureRead(const bench::Scratch &folder)
{
    FileSnapshot files;
    files.setPattern(QStringLiteral("*.JPG"));
    files.setFolder(folder.qpath());
    return bench::seconds([&] { files.setOrder(FileOrder::Taken); });
}

// The instructions one piece of work costs, by callgrind: this program run under valgrind to do
// only that work over folder, less a run that does nothing; -1 without valgrind.
long long instructions(const char *work, const std::string &folder)
{
    const auto collected = [&](const char *what) -> long long {
        const std::string command = "valgrind --tool=callgrind --callgrind-out-file=/dev/null '"
            + bench::besideThis("bench_capture") + "' --only " + what + " '" + folder + "' 2>&1";
        FILE *output = popen(command.c_str(), "r");
        if (!output)
            return -1;
        long long count = -1;
        char line[512];
        while (std::fgets(line, sizeof line, output)) {
            if (const char *at = std::strstr(line, "Collected : "))
                count = std::atoll(at + 12);
        }
        pclose(output);
        return count;
    };
    const long long nothing = collected("nothing"), done = collected(work);
    return nothing < 0 || done < 0 ? -1 : done - nothing;
}

QAction *orderAction(MainWindow &window, const QString &text)
{
    for (QMenu *menu : window.findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    // One piece of work alone, for callgrind: "--only floor|capture|nothing FOLDER".
    if (argc == 4 && std::strcmp(argv[1], "--only") == 0) {
        QCoreApplication core(argc, argv);
        bench::Scratch none(bench::diskBase());
        const std::string folder = argv[3];
        const bench::Names names = bench::namesIn(folder);
        FileSnapshot files;
        files.setPattern(QStringLiteral("*.JPG"));
        files.setFolder(QString::fromStdString(folder));
        if (std::strcmp(argv[2], "floor") == 0)
            readFirstBytes(folder, names);
        else if (std::strcmp(argv[2], "capture") == 0)
            files.setOrder(FileOrder::Taken);
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = 10000;
    const int roundCount = bench::rounds();
    bench::Scratch photos(bench::diskBase());
    const bench::Names names = makePhotos(photos, count, true);
    readFloor(photos, names); // warm
    captureRead(photos);

    // Reading.
    const bench::Paired reading = bench::pairedRounds(
        roundCount, [&] { return captureRead(photos); }, [&] { return readFloor(photos, names); });
    std::printf("capture: reading the capture times of %d camera JPEGs (EXIF 20-60 KiB), warm, "
                "median of %d\n", count, roundCount);
    std::printf("%14s %14s %8s %s\n", "read floor s", "capture s", "ratio", "goal <= 1.5");
    const double readRatio = bench::median(reading.ratios);
    std::printf("%14.4f %14.4f %8.2f %s\n", bench::median(reading.peer),
                bench::median(reading.work), readRatio, readRatio <= 1.5 ? "met" : "MISSED");
    const long long floorCount = instructions("floor", photos.path());
    const long long captureCount = instructions("capture", photos.path());
    // User-space instructions only: repeatable where wall time is not, but blind to the
    // system's part, which is most of the floor.
    if (floorCount > 0 && captureCount > 0)
        std::printf("callgrind, user-space instructions a file: read floor %lld, capture %lld\n",
                    floorCount / count, captureCount / count);

    // Numbering: each round renames every file, quillmark and the floor in turn.
    const std::string floorProgram = bench::besideThis("floor");
    std::vector<double> numbered, floorNumbered, numberRatios, cpuRatios;
    for (int round = 0; round < roundCount; ++round) {
        double readCpu = 0;
        const double readPart = readFloor(photos, photos.names(), &readCpu);
        const bench::Measured floorRun =
            bench::run({floorProgram, photos.path(), "number", "f" + std::to_string(round) + "_"},
                       photos.path(), "C.UTF-8");
        const bench::Measured run = bench::run(
            {bench::quillmark(), "rename", photos.path(), "--order", "taken", "--number",
             "q" + std::to_string(round) + "_"},
            photos.path(), "C.UTF-8");
        numbered.push_back(run.seconds);
        floorNumbered.push_back(readPart + floorRun.seconds);
        numberRatios.push_back(run.seconds / (readPart + floorRun.seconds));
        cpuRatios.push_back(run.cpuSeconds / (readCpu + floorRun.cpuSeconds));
    }
    std::printf("capture: numbering them by capture time (quillmark rename --order taken)\n");
    std::printf("%22s %14s %8s %8s %s\n", "read + rename floor s", "quillmark s", "ratio",
                "cpu x", "goal <= 1.2 (wall, cpu)");
    std::printf("%22.4f %14.4f %8.2f %8.2f %s %s\n", bench::median(floorNumbered),
                bench::median(numbered), bench::median(numberRatios), bench::median(cpuRatios),
                bench::median(numberRatios) <= 1.2 ? "met" : "MISSED",
                bench::median(cpuRatios) <= 1.2 ? "met" : "MISSED");

    // Memory, at two sizes of small photos: the growth per file is what the order costs.
    std::printf("capture: peak memory of quillmark list, by capture time beside by name\n");
    std::printf("%8s %12s %12s %14s\n", "files", "name MiB", "taken MiB", "bytes a file");
    double lastExtra = 0;
    int lastCount = 0;
    for (const int size : {10000, 40000}) {
        bench::Scratch small(bench::diskBase());
        makePhotos(small, size, false);
        std::vector<double> byName, byTaken;
        for (int round = 0; round < roundCount; ++round) {
            for (const char *order : {"name", "taken"}) {
                const bench::Measured m = bench::run(
                    {bench::quillmark(), "list", small.path(), "--order", order, "--name", "清单",
                     "--overwrite"},
                    small.path(), "C.UTF-8");
                (std::strcmp(order, "name") == 0 ? byName : byTaken).push_back(m.peakMiB);
            }
        }
        const double extra = (bench::median(byTaken) - bench::median(byName)) * 1024 * 1024;
        std::printf("%8d %12.2f %12.2f %14.1f\n", size, bench::median(byName),
                    bench::median(byTaken), extra / size);
        if (lastCount) {
            const double perFile = (extra - lastExtra) / (size - lastCount);
            std::printf("growth from %d to %d files: %.1f bytes a file (goal <= 64: %s)\n",
                        lastCount, size, perFile, perFile <= 64 ? "met" : "MISSED");
        }
        lastExtra = extra;
        lastCount = size;
    }

    // The window: the order chosen, then the folder selected, alternately with an empty one.
    bench::Scratch empty(bench::diskBase());
    if (::chdir(empty.path().c_str()) != 0)
        return 1;
    MainWindow window;
    window.show();
    QApplication::processEvents();
    auto *folders = window.findChild<FolderList *>(QStringLiteral("dirTrim"));
    auto *files = window.findChild<QListView *>(QStringLiteral("filTrim"));
    QAction *byTaken = orderAction(window, QStringLiteral("按拍摄时间排序(&T)"));
    if (!folders || !files || !byTaken)
        return 1;
    byTaken->trigger();
    const auto show = [folders](const QString &folder) { folders->setCurrentFolder(folder); };
    qsizetype rows = 0;
    const bench::Paired shown = bench::pairedRounds(
        roundCount,
        [&] {
            const double seconds = bench::showingSeconds(show, empty.qpath(), photos.qpath());
            rows = files->model()->rowCount();
            return seconds;
        },
        [&] {
            return bench::run({bench::quillmark(), "list", photos.path(), "--order", "taken",
                               "--name", "清单", "--overwrite"},
                              photos.path(), "C.UTF-8")
                .seconds;
        });
    std::printf("capture: the window showing the folder in capture order (%lld rows) beside "
                "quillmark list --order taken\n", static_cast<long long>(rows));
    std::printf("%12s %14s %8s %s\n", "window s", "headless s", "ratio", "goal <= 1.5");
    const double windowRatio = bench::median(shown.ratios);
    std::printf("%12.4f %14.4f %8.2f %s\n", bench::median(shown.work), bench::median(shown.peer),
                windowRatio, windowRatio <= 1.5 ? "met" : "MISSED");
    return 0;
}
