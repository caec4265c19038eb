// The window selecting a folder of 100 000 files (offscreen platform): from the folder list's
// change until the event loop is idle again with the file list shown, beside `quillmark list`
// writing the list file of the same folder. The window alternates between that folder and an
// empty one so that each selection reads the folder anew.

#include "benchsupport.h"

#include "pane/drives.h"
#include "ui/filelistview.h"
#include "ui/folderlist.h"
#include "ui/mainwindow.h"

#include <QAbstractItemModel>
#include <QApplication>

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

    const char *locale = std::getenv("LC_ALL");
    std::vector<double> shown, listed, ratios;
    qsizetype rows = 0;
    for (int round = 0; round < bench::rounds(); ++round) {
        folders->setCurrentFolder(empty.qpath());
        QApplication::processEvents();
        const double windowSeconds = bench::seconds([&] {
            folders->setCurrentFolder(big.qpath());
            QApplication::processEvents();
        });
        rows = files->model()->rowCount();
        const bench::Measured list = bench::run(
            {bench::quillmark(), "list", big.path(), "--pattern", "*.JPG", "--name", "清单",
             "--overwrite"},
            big.path(), locale ? locale : "");
        shown.push_back(windowSeconds);
        listed.push_back(list.seconds);
        ratios.push_back(windowSeconds / list.seconds);
    }
    std::printf("window: selecting a folder of %d files (%lld rows shown), %s, median of %d\n",
                count, static_cast<long long>(rows), locale ? locale : "default locale",
                bench::rounds());
    std::printf("%12s %14s %8s\n", "window s", "quillmark list", "ratio");
    std::printf("%12.4f %14.4f %8.2f\n", bench::median(shown), bench::median(listed),
                bench::median(ratios));
    return 0;
}
