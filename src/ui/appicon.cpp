#include "ui/appicon.h"

#include <QDir>

using namespace Qt::StringLiterals;

QIcon applicationIcon()
{
    // The sizes are those the drawing script writes; the resources list them all.
    QIcon icon;
    const QDir icons(u":/icons"_s);
    for (const QString &name : icons.entryList({u"quillmark-*.png"_s}, QDir::Files))
        icon.addFile(icons.filePath(name));
    return icon;
}
