#pragma once
// The running program's own file name without its extension: the name the rename run's
// excluded-file test compares base names with ("quillmark" for /usr/bin/quillmark).

#include <QString>

// Needs the application object (QCoreApplication) to exist.
QString programOwnName();
