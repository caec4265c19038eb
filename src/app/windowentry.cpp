// The window module's one entry. The module holds the window and everything it links (Qt's GUI
// libraries among them); the program loads it only when it opens its window.

#include "ui/windowapp.h"

#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT int quillmarkRunWindow(int argc, char **argv)
{
    return runWindow(argc, argv);
}

static_assert(std::is_same_v<decltype(&quillmarkRunWindow), WindowEntry>);
