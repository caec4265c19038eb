#pragma once
// The busy span and the progress bar that both runs share.
//
// The bar: the share of list positions visited, 0 at the first and 100
// at the last, worked out in double precision and shown as single precision. A list of one
// name has no share to show, and the bar stays where it is.

#include "engine/runhost.h"

// Sets host's bar for position of count; does nothing when count is 1 or less.
void showProgress(RunHost &host, qsizetype position, qsizetype count);

// The set-up both runs begin their work with: the window disabled with the hourglass, the bar
// at 0, and the one yield to the event loop that lets the window repaint.
void beginBusy(RunHost &host);

// The finish both runs end with: the list read again so it shows what the run did, the bar
// back at 0, the window enabled with the normal pointer.
void endBusy(RunHost &host);
