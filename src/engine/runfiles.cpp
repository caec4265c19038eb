#include "engine/runfiles.h"
