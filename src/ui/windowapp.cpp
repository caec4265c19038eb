#include "ui/windowapp.h"

#include "ui/apptitle.h"
#include "ui/mainwindow.h"
#include "ui/qttexts.h"
#include "programversion.h"

#include "platform/process.h"
#include "platform/session.h"

#include <QApplication>

#include <cstdio>

int runWindow(int argc, char **argv)
{
    if (!windowSystemAvailable()) {
        // Named as it was started, so the line can be typed again as it stands.
        const char *self = argc > 0 && argv[0] && *argv[0] ? argv[0] : "quillmark";
        std::fprintf(stderr,
                     "quillmark: no display found; start it inside a desktop session or under a "
                     "virtual display, e.g. xvfb-run %s (the commands need none: %s --help)\n",
                     self, self);
        return noDisplayStatus;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    // On Wayland the window's app id; the desktop finds its entry and icon by it.
    QGuiApplication::setDesktopFileName(programDesktopId());
    installQtTranslation();
    // Started on paths ("quillmark /srv/photos", a file manager's "Open with"): on the first.
    MainWindow window(Drives(), commandLineArguments(argc, argv).value(0));
    window.show();
    return QApplication::exec();
}
