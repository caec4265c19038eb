#pragma once
// The action's test before either run: with no file in the list, neither the rename run nor
// the list writer starts, and the user is told so.

#include "engine/runhost.h"

// Shows the empty-folder message and returns true when the host's list holds no name.
bool refuseEmptyList(RunHost &host);
