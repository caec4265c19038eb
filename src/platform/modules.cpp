#include "platform/modules.h"

#include "platform/process.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

QStringList modulePlaces(const QString &fileName)
{
    const QDir beside(executableFolder());
    const QDir installed(beside.filePath(QStringLiteral(QUILLMARK_MODULE_FOLDER)));
    return {QDir::cleanPath(beside.filePath(fileName)),
            QDir::cleanPath(installed.filePath(fileName))};
}

ModuleEntry loadModuleEntry(const QString &fileName, const char *entryName)
{
    const QStringList places = modulePlaces(fileName);
    for (const QString &place : places) {
        if (!QFileInfo(place).isFile())
            continue;
        // A QLibrary left without unload() keeps its library loaded: the code of a module's
        // objects may still run at the process's exit.
        QLibrary module(place);
        if (const QFunctionPointer entry = module.resolve(entryName))
            return {entry, {}};
        return {nullptr, module.errorString()};
    }
    return {nullptr, QStringLiteral("%1 is missing (looked for at %2)")
                         .arg(fileName, places.join(QStringLiteral(" and ")))};
}
