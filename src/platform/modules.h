#pragma once
// The program's own modules: libraries it loads itself, and only when it needs what one does, so
// that a command that does not starts without their cost.

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

// The places a module of the program is looked for, in order: beside the executable (a build,
// the Windows folder), then the installed module folder relative to it.
QStringList modulePlaces(const QString &fileName);

// A module's entry, or why there is none.
struct ModuleEntry
{
    QFunctionPointer entry = nullptr;
    // When entry is null: "NAME is missing (looked for at A and B)", or the system's reason
    // the module found could not be loaded or has no such entry.
    QString failure;
};

// Loads the module fileName from the first of its places that holds it and resolves its entry
// entryName. The module stays loaded to the end of the process.
ModuleEntry loadModuleEntry(const QString &fileName, const char *entryName);
