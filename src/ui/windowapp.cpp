#include "ui/windowapp.h"
int runWindow(int, char **) { return 1; }
