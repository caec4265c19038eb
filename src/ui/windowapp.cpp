#include "ui/windowapp.h"

#include "ui/apptitle.h"
#include "ui/mainwindow.h"
#include "ui/qttexts.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool set(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

// A platform named outright (offscreen, vnc, ...) needs no display; the desktop ones need an
// X or a Wayland server to talk to.
bool displayAvailable()
{
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int runWindow(int argc, char **argv)
{
    if (!displayAvailable()) {
        std::fputs("quillmark: no display found; run it inside a desktop session or under a "
                   "virtual display, e.g. xvfb-run ./quillmark\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    installQtTranslation();
    MainWindow window;
    window.show();
    return QApplication::exec();
}
