#include "platform/session.h"

// Every interactive Windows session has its desktop.
bool windowSystemAvailable() { return true; }
