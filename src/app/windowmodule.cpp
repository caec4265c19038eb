#include "app/windowmodule.h"

#include "platform/process.h"
#include "ui/windowapp.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstdio>

namespace {

void reportUnstarted(const QString &what)
{
    std::fprintf(stderr, "quillmark: the window cannot start: %s; the installation is incomplete\n",
                 qPrintable(QDir::toNativeSeparators(what)));
}

} // namespace

int runWindowModule(int argc, char **argv)
{
    const QString moduleName = QStringLiteral(QUILLMARK_WINDOW_MODULE);
    const QDir beside(executableFolder());
    const QDir installed(beside.filePath(QStringLiteral(QUILLMARK_WINDOW_MODULE_FOLDER)));
    const QStringList places{QDir::cleanPath(beside.filePath(moduleName)),
                             QDir::cleanPath(installed.filePath(moduleName))};
    for (const QString &place : places) {
        if (!QFileInfo(place).isFile())
            continue;
        QLibrary module(place);
        const auto entry = reinterpret_cast<WindowEntry>(module.resolve(windowEntryName));
        if (!entry) {
            reportUnstarted(module.errorString());
            return noDisplayStatus;
        }
        // The module stays loaded to the end: the window's objects are gone by then, but its
        // code still runs the process's exit.
        return entry(argc, argv);
    }
    reportUnstarted(QStringLiteral("%1 is missing (looked for at %2)")
                        .arg(moduleName, places.join(QStringLiteral(" and "))));
    return noDisplayStatus;
}
