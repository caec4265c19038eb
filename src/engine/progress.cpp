#include "engine/progress.h"

void showProgress(RunHost &host, qsizetype position, qsizetype count)
{
    if (count <= 1)
        return;
    host.setProgress(float(double(position) / double(count - 1) * 100.0));
}
