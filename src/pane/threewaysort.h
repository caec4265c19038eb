#pragma once
// A three-way radix quicksort of names by the weights of their bytes.

#include "pane/weightednames.h"

#include <cstddef>

// Sorts the names (alike in weight up to depth) by order.less, one byte position at a time,
// each name's byte compared once per level; where the partitions stop shrinking, or a dozen
// names are left, an ordinary sort takes over.
void threeWaySortFrom(const WeightedNames &order, NameInBlock *names, size_t count, size_t depth);
