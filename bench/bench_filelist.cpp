// Reading and sorting the file list of a large folder, beside `ls -1` on the same folder
// (which also sorts by the locale).

#include "benchsupport.h"

#include "pane/filesnapshot.h"

#include <QCoreApplication>
#include <QRandomGenerator>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = 5;
    std::printf("file list: read + match + sort (median of %d)\n", runs);
    std::printf("%8s %12s %12s %8s\n", "files", "quillmark s", "ls -1 s", "ratio");
    for (const int count : {32767, 100000}) {
        QTemporaryDir dir;
        QStringList names;
        names.reserve(count);
        // Seeded with the file count, so every start of the program builds the same names for that
        // size. The random part may repeat; the running index at the end keeps each name unique.
        QRandomGenerator random(count);
        for (int i = 0; i < count; ++i) {
            // Mixed case and lengths, as a camera folder after some renaming.
            names.append(QStringLiteral("%1_%2_%4.%3")
                             .arg(i % 3 ? QStringLiteral("IMG") : QStringLiteral("img"))
                             .arg(random.bounded(1000000))
                             .arg(i % 5 ? QStringLiteral("JPG") : QStringLiteral("jpg"))
                             .arg(i));
        }
        bench::makeFiles(dir.path(), names);

        std::vector<double> ours, ls;
        qsizetype listed = 0;
        for (int r = 0; r < runs; ++r) {
            // The snapshot is created and destroyed inside the timed call, so every run begins
            // with an empty one and pays for its teardown too.
            ours.push_back(bench::seconds([&] {
                FileSnapshot snapshot;
                snapshot.setPattern(QStringLiteral("*.JPG"));
                snapshot.setFolder(dir.path());
                listed = snapshot.count();
            }));
            // ls runs as a command of its own, while the snapshot works inside this process.
            ls.push_back(bench::timeCommand(QStringLiteral("ls"), {QStringLiteral("-1")},
                                            dir.path()));
        }
        // The ratio divides one median by the other, here the third fastest of five each, so a
        // single slow run does not move it; below 1 the snapshot is the faster.
        const double a = bench::median(ours), b = bench::median(ls);
        std::printf("%8d %12.4f %12.4f %8.2f   (%lld listed)\n", count, a, b, a / b,
                    static_cast<long long>(listed));
    }
    return 0;
}
