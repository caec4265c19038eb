#include "app/commandline.h"
int runCommandLine(int, char **) { return 2; }
