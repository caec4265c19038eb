/*
 * Answers a fixed yes, without looking at the locale or Qt's build.
 */
#include "platform/collation.h"

bool collatesWithIcu() { return true; }
