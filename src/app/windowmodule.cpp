#include "app/windowmodule.h"

#include "app/console.h"
#include "app/owntranslation.h"
#include "platform/modules.h"
#include "platform/session.h"
#include "ui/windowapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class WindowModule
{
    Q_DECLARE_TR_FUNCTIONS(WindowModule)
};

// Where the system needs a display to show a window and none is set: one line saying how to
// start the window, in the language of the command line's own texts. Named as it was started, so
// the line can be typed again as it stands.
int reportNoDisplay(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTranslator translator;
    loadOwnTranslation(translator);
    const QString self = argc > 0 && argv[0] && *argv[0] ? QString::fromLocal8Bit(argv[0])
                                                         : u"quillmark"_s;
    Console().errorLine(u"quillmark: "_s
                        + WindowModule::tr("no display found; start it inside a desktop session "
                                           "or under a virtual display, e.g. xvfb-run %1 (the "
                                           "commands need none: %1 --help)")
                              .arg(self));
    return noDisplayStatus;
}

void reportUnstarted(const QString &what)
{
    std::fprintf(stderr, "quillmark: the window cannot start: %s; the installation is incomplete\n",
                 qPrintable(QDir::toNativeSeparators(what)));
}

} // namespace

int runWindowModule(int argc, char **argv)
{
    // Asked before the module is loaded: without a display its GUI libraries would load for
    // nothing.
    if (!windowSystemAvailable())
        return reportNoDisplay(argc, argv);
    const ModuleEntry module = loadModuleEntry(QStringLiteral(QUILLMARK_WINDOW_MODULE), windowEntryName);
    if (!module.entry) {
        reportUnstarted(module.failure);
        return noDisplayStatus;
    }
    return reinterpret_cast<WindowEntry>(module.entry)(argc, argv);
}
