/*
 * Drives the host's progress bar and busy state around a run.
 */
#include "engine/progress.h"

void showProgress(RunHost &host, qsizetype position, qsizetype count)
{
    // A count of 1 would divide by zero below.
    if (count <= 1)
        return;
    host.setProgress(float(double(position) / double(count - 1) * 100.0));
}

void beginBusy(RunHost &host)
{
    host.setBusy(true);
    host.setProgress(0);
    host.yieldOnce();
}

void endBusy(RunHost &host)
{
    host.refreshList();
    host.setProgress(0);
    host.setBusy(false);
}
