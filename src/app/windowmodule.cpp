#include "app/windowmodule.h"

#include "platform/modules.h"
#include "ui/windowapp.h"

#include <QDir>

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
    const ModuleEntry module = loadModuleEntry(QStringLiteral(QUILLMARK_WINDOW_MODULE), windowEntryName);
    if (!module.entry) {
        reportUnstarted(module.failure);
        return noDisplayStatus;
    }
    return reinterpret_cast<WindowEntry>(module.entry)(argc, argv);
}
