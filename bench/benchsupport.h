#pragma once
// Small helpers the benchmark programs share: a fresh folder of empty files, a stopwatch, an
// outside command timed as a whole.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace bench {

inline void makeFiles(const QString &folder, const QStringList &names)
{
    const QByteArray base = QFile::encodeName(folder) + '/';
    for (const QString &name : names) {
        const int fd = ::open((base + QFile::encodeName(name)).constData(),
                              O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

inline double seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The fastest of several rounds: on a shared machine with a virtual disk, the round least
// disturbed by others tells the cost of the work itself best.
inline double fastest(std::vector<double> values)
{
    return *std::min_element(values.begin(), values.end());
}

// Runs program with arguments in folder, standard output to outputFile (or discarded), and
// returns the wall time of the whole process.
inline double timeCommand(const QString &program, const QStringList &arguments,
                          const QString &folder, const QString &outputFile = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(outputFile.isEmpty() ? QProcess::nullDevice() : outputFile);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    if (process.exitStatus() != QProcess::NormalExit)
        std::fprintf(stderr, "warning: %s crashed\n", qPrintable(program));
    return elapsed;
}

inline QString quillmark()
{
    const QString fromEnv = qEnvironmentVariable("QUILLMARK_EXECUTABLE");
    return fromEnv.isEmpty() ? QStringLiteral("build/quillmark") : fromEnv;
}

} // namespace bench
