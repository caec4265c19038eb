#include "engine/emptylist.h"

bool refuseEmptyList(RunHost &host)
{
    if (host.listCount() > 0)
        return false;
    host.showMessage(QStringLiteral("文件夹内没有可执行文件！"));
    return true;
}
