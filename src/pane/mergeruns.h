#pragma once
// Names that come as a few runs in order or in reverse, sorted by merging the runs.

#include "pane/weightednames.h"

#include <cstddef>

// Sorts the names (alike in weight up to depth) by order.less when they are at most 32 runs,
// each in order or in reverse, and answers true; answers false, the names still to be sorted
// (some runs turned), when they are more.
bool mergeRuns(const WeightedNames &order, NameInBlock *names, size_t count, size_t depth);
