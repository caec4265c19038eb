/*
 * Builds each message as a new string and returns it, leaving the showing to the caller.
 */
#include "list/listtexts.h"

#include "engine/errortext.h"
#include "engine/renamelog.h"

QString noListNameMessage() { return QStringLiteral("没有输入清单文本名称！"); }

QString listNameIsLogMessage()
{
    // The log's name is taken from renameLogName, so the message follows it if it changes.
    return QStringLiteral("清单文本名称不能与改名日志 ") + renameLogName.toString()
        + QStringLiteral(" 相同！");
}

QString replaceListQuestion(const QString &name)
{
    return name + QStringLiteral(" 已存在，是否覆盖？");
}

QString listUnwritableMessage(const QString &path, SystemError error)
{
    return QStringLiteral("无法写入清单文件 ") + path + QStringLiteral("（")
        + describeSystemError(error) + QStringLiteral("）。");
}
