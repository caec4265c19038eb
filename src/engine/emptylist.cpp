/*
 * Stops a run whose list is empty, after telling the user.
 */
#include "engine/emptylist.h"

#include "engine/errortext.h"

bool refuseEmptyList(RunHost &host)
{
    if (host.listCount() > 0)
        return false;
    host.showMessage(emptyListMessage());
    return true;
}
