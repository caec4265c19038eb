#pragma once
// The progress bar of both runs: the share of list positions visited, 0 at the first and 100
// at the last, worked out in double precision and shown as single precision. A list of one
// name has no share to show, and the bar stays where it is.

#include "engine/runhost.h"

// Sets host's bar for position of count; does nothing when count is 1 or less.
void showProgress(RunHost &host, qsizetype position, qsizetype count);
