// Writing the list file of 32767 and of 100000 files headless, beside `ls -1 > FILE` on the same
// folder.

#include "benchsupport.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = 5;
    std::printf("list file (median of %d; seconds)\n", runs);
    std::printf("%8s %12s %12s %8s\n", "files", "quillmark", "ls -1 >", "ratio");
    for (const int count : {32767, 100000}) {
        QTemporaryDir dir;
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(QStringLiteral("DSC_%1.JPG").arg(i, 6, 10, QLatin1Char('0')));
        bench::makeFiles(dir.path(), names);
        std::vector<double> ours, ls;
        for (int r = 0; r < runs; ++r) {
            ours.push_back(bench::timeCommand(
                bench::quillmark(),
                {QStringLiteral("list"), dir.path(), QStringLiteral("--pattern"),
                 QStringLiteral("*.JPG"), QStringLiteral("--name"), QStringLiteral("清单"),
                 QStringLiteral("--overwrite")},
                dir.path()));
            ls.push_back(bench::timeCommand(QStringLiteral("sh"),
                                            {QStringLiteral("-c"), QStringLiteral("ls -1 > ls.txt")},
                                            dir.path()));
        }
        const double a = bench::median(ours), b = bench::median(ls);
        std::printf("%8d %12.4f %12.4f %8.2f\n", count, a, b, a / b);
    }
    return 0;
}
