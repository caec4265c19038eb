#include "pane/threewaysort.h"

#include <algorithm>
#include <utility>

namespace {

// Levels a partition may nest before the ordinary sort takes over: twice log2 of the count.
size_t budgetFor(size_t count)
{
    size_t budget = 2;
    for (size_t n = count; n > 1; n /= 2)
        budget += 2;
    return budget;
}

// The long beginnings that the names of one folder share cost one pass each rather than one
// per comparison.
void sortFrom(const WeightedNames &order, NameInBlock *names, size_t count, size_t depth,
              size_t budget)
{
    while (count > 1) {
        if (count < 12 || budget == 0) {
            order.ordinarySort(names, count, depth);
            return;
        }
        const int a = order.key(names[0], depth), b = order.key(names[count / 2], depth),
                  c = order.key(names[count - 1], depth);
        const int pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        size_t lt = 0, i = 0, gt = count;
        while (i < gt) {
            const int k = order.key(names[i], depth);
            if (k < pivot)
                std::swap(names[lt++], names[i++]);
            else if (k > pivot)
                std::swap(names[i], names[--gt]);
            else
                ++i;
        }
        // Only these two calls nest; the middle goes on one level deeper in this loop.
        sortFrom(order, names, lt, depth, budget - 1);
        sortFrom(order, names + gt, count - gt, depth, budget - 1);
        names += lt;
        count = gt - lt;
        if (pivot < 0) {
            // Names equal under the weights all through: by their bytes.
            order.ordinarySort(names, count, depth);
            return;
        }
        ++depth;
    }
}

} // namespace

void threeWaySortFrom(const WeightedNames &order, NameInBlock *names, size_t count, size_t depth)
{
    sortFrom(order, names, count, depth, budgetFor(count));
}
