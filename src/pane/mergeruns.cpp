#include "pane/mergeruns.h"

#include <algorithm>
#include <array>

// Names often come so: tmpfs lists the newest first, and folders are often filled in order
// (1 to 9, then 10 to 99, ...). The runs are found in one pass, which gives up at the first of
// more than a few.
bool mergeRuns(const WeightedNames &order, NameInBlock *names, size_t count, size_t depth)
{
    constexpr size_t mostRuns = 32;
    std::array<size_t, mostRuns + 1> starts;
    size_t runs = 0;
    for (size_t i = 0; i < count;) {
        if (runs == mostRuns)
            return false;
        starts[runs++] = i;
        size_t j = i + 1;
        if (j < count && order.less(names[j], names[i], depth)) {
            while (j < count && order.less(names[j], names[j - 1], depth))
                ++j;
            std::reverse(names + i, names + j);
        } else {
            while (j < count && !order.less(names[j], names[j - 1], depth))
                ++j;
        }
        i = j;
    }
    starts[runs] = count;
    const auto inOrder = [&](const NameInBlock &a, const NameInBlock &b) {
        return order.less(a, b, depth);
    };
    // The two neighbouring runs with the fewest names between them first: runs like 1 to 9,
    // 10 to 99, ... then cost each name about one merge, not one for every level.
    while (runs > 1) {
        size_t fewest = 0;
        for (size_t r = 1; r + 1 < runs; ++r) {
            if (starts[r + 2] - starts[r] < starts[fewest + 2] - starts[fewest])
                fewest = r;
        }
        std::inplace_merge(names + starts[fewest], names + starts[fewest + 1],
                           names + starts[fewest + 2], inOrder);
        std::copy(starts.begin() + fewest + 2, starts.begin() + runs + 1,
                  starts.begin() + fewest + 1);
        --runs;
    }
    return true;
}
