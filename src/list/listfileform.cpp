#include "list/listfileform.h"

#include "engine/namehelpers.h"
#include "pane/folderpath.h"
#include "platform/text.h"

QString completeListFileName(QStringView text)
{
    const QString ending = QStringLiteral(".txt");
    if (textEndsWith(text, ending))
        return text.toString();
    return text.toString() + ending;
}

QString listHeaderLine(const QString &folderPath, const QString &pattern)
{
    return joinPath(folderPath, pattern) + QStringLiteral("文件清单：");
}

QString listEntryLine(qsizetype position, QStringView name, bool withExtension)
{
    return QString::number(position + 1) + u'.'
        + (withExtension ? name.toString() : baseName(name));
}
