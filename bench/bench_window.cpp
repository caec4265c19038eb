// The window selecting a folder of 100 000 files (offscreen platform): from the folder list's
// change until the event loop is idle again with the file list shown, beside `quillmark list`
// writing the list file of the same folder. The window alternates between that folder and an
// empty one so that each selection reads the folder anew; inotify counts how often the folder
// is opened for one selection. Then another program adds files to the folder shown, a few at a
// time with the window handling its events in between: how often the window reads the folder
// for that burst, and how soon after the last file the list shows them all.

#include "benchsupport.h"

#include "pane/drives.h"
#include "ui/filelistview.h"
#include "ui/folderlist.h"
#include "ui/mainwindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <unistd.h>

#include <poll.h>
#include <sys/inotify.h>

namespace {

// Opens of the watched folder reported since the last call.
int foldersOpened(int watch)
{
    int opened = 0;
    alignas(inotify_event) char buffer[4096];
    pollfd ready{watch, POLLIN, 0};
    while (poll(&ready, 1, 0) > 0) {
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if ((event->mask & IN_OPEN) && (event->mask & IN_ISDIR) && event->len == 0)
                ++opened;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return opened;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = 100000;
    bench::Names names;
    char buffer[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "DSC_%06d.JPG", i);
        names.emplace_back(buffer);
    }
    bench::Scratch big(bench::diskBase()), empty(bench::diskBase());
    big.fill(names);
    if (::chdir(empty.path().c_str()) != 0)
        return 1;

    MainWindow window;
    window.show();
    QApplication::processEvents();
    auto *folders = window.findChild<FolderList *>(QStringLiteral("dirTrim"));
    auto *files = window.findChild<FileListView *>(QStringLiteral("filTrim"));
    if (!folders || !files)
        return 1;

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Closes too: inotify folds an event into an identical one just before it, so two opens in a
    // row would count as one.
    inotify_add_watch(watch, big.path().c_str(), IN_OPEN | IN_CLOSE_NOWRITE);
    int opens = 0;
    const char *locale = std::getenv("LC_ALL");
    const auto show = [folders](const QString &folder) { folders->setCurrentFolder(folder); };
    qsizetype rows = 0;
    foldersOpened(watch);
    const bench::Paired shown = bench::pairedRounds(
        bench::rounds(),
        [&] {
            const double seconds = bench::showingSeconds(show, empty.qpath(), big.qpath());
            rows = files->model()->rowCount();
            opens = foldersOpened(watch);
            return seconds;
        },
        [&] {
            const double seconds =
                bench::run({bench::quillmark(), "list", big.path(), "--pattern", "*.JPG",
                            "--name", "清单", "--overwrite"},
                           big.path(), locale ? locale : "")
                    .seconds;
            foldersOpened(watch); // the command's own opens are not the window's
            return seconds;
        });
    std::printf("window: selecting a folder of %d files (%lld rows shown, folder opened %d "
                "times), %s, median of %d\n",
                count, static_cast<long long>(rows), opens, locale ? locale : "default locale",
                bench::rounds());
    std::printf("%12s %14s %8s\n", "window s", "quillmark list", "ratio");
    std::printf("%12.4f %14.4f %8.2f\n", bench::median(shown.work), bench::median(shown.peer),
                bench::median(shown.ratios));

    // The window shows the folder now; the list files the runs above wrote are not listed.
    const int added = 20000;
    const int before = files->model()->rowCount();
    QApplication::processEvents();
    foldersOpened(watch);
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < added; ++i) {
        std::snprintf(buffer, sizeof buffer, "NEW_%05d.JPG", i);
        const std::string path = big.path() + '/' + buffer;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return 1;
        ::close(fd);
        if (i % 20 == 19)
            QApplication::processEvents();
    }
    const double burstSeconds = burst.elapsed() / 1000.0;
    QElapsedTimer caughtUp;
    caughtUp.start();
    while (files->model()->rowCount() < before + added && caughtUp.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("window: %d files added to the folder shown in %.3f s, 20 at a time: folder read "
                "%d times, all listed %.3f s after the last (%d rows)\n",
                added, burstSeconds, foldersOpened(watch), caughtUp.elapsed() / 1000.0,
                files->model()->rowCount());
    return 0;
}
