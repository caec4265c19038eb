#include "ui/windowapp.h"

#include "ui/apptitle.h"
#include "ui/mainwindow.h"
#include "ui/qttexts.h"
#include "programversion.h"

#include "platform/process.h"

#include <QApplication>

int runWindow(int argc, char **argv)
{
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
