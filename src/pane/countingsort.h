#pragma once
// Many names sorted by counting, one byte position at a time, in place.

#include "pane/weightednames.h"

#include <cstddef>

// Sorts the names (alike in weight up to depth) by order.less. From a few hundred names on,
// each position's weights are counted and the names moved into their buckets; fewer go to the
// three-way sort (threewaysort.h).
void countingSortFrom(const WeightedNames &order, NameInBlock *names, size_t count, size_t depth);
