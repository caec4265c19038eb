#include "pane/countingsort.h"

#include "pane/threewaysort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

// Past the end of a name, then every weight.
constexpr size_t bucketCount = 1 + byteWeightCount;
// Below this many names, counting the buckets costs more than it saves.
constexpr size_t countingMinimum = 256;

size_t bucketOf(const WeightedNames &order, const NameInBlock &name, size_t depth)
{
    return size_t(order.key(name, depth) + 1);
}

} // namespace

// Each name's byte is read twice per position, however many weights the position holds, and
// only the weights the position holds are passed over. The smaller buckets nest, the largest
// goes on in this loop, so the nesting stays within log2 of the count.
void countingSortFrom(const WeightedNames &order, NameInBlock *names, size_t count, size_t depth)
{
    while (count >= countingMinimum) {
        std::array<std::uint32_t, bucketCount> sizes{};
        size_t lowest = bucketCount - 1, highest = 0;
        for (size_t i = 0; i < count; ++i) {
            const size_t b = bucketOf(order, names[i], depth);
            ++sizes[b];
            lowest = std::min(lowest, b);
            highest = std::max(highest, b);
        }
        if (lowest == highest) {
            // One weight for every name here: past the end of all of them (equal all through,
            // so by their bytes), or one more position.
            if (lowest == 0) {
                order.ordinarySort(names, count, depth);
                return;
            }
            ++depth;
            continue;
        }
        // Bucket b runs from starts[b] to starts[b + 1], for the buckets lowest to highest.
        std::array<std::uint32_t, bucketCount + 1> starts;
        std::array<std::uint32_t, bucketCount> next;
        size_t largest = lowest;
        std::uint32_t sum = 0;
        for (size_t b = lowest; b <= highest; ++b) {
            if (sizes[b] > sizes[largest])
                largest = b;
            starts[b] = next[b] = sum;
            sum += sizes[b];
        }
        starts[highest + 1] = sum;
        for (size_t b = lowest; b <= highest; ++b) {
            while (next[b] < starts[b + 1]) {
                NameInBlock moving = names[next[b]];
                for (size_t k = bucketOf(order, moving, depth); k != b;
                     k = bucketOf(order, moving, depth))
                    std::swap(moving, names[next[k]++]);
                names[next[b]++] = moving;
            }
        }
        for (size_t b = lowest; b <= highest; ++b) {
            if (b == largest || sizes[b] < 2)
                continue;
            // The names that end here are equal under the weights all through: by their bytes.
            if (b == 0)
                order.ordinarySort(names + starts[b], sizes[b], depth);
            else
                countingSortFrom(order, names + starts[b], sizes[b], depth + 1);
        }
        names += starts[largest];
        count = sizes[largest];
        if (largest == 0) {
            order.ordinarySort(names, count, depth);
            return;
        }
        ++depth;
    }
    threeWaySortFrom(order, names, count, depth);
}
