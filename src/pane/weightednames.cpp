/*
 * Shrinks a candidate length, at first the whole first name, against each further name in turn.
 */
#include "pane/weightednames.h"

size_t WeightedNames::commonBeginning(const NameInBlock *names, size_t count) const
{
    if (count == 0)
        return 0;
    const char *first = m_block + names[0].start;
    size_t common = names[0].length;
    for (size_t i = 1; i < count && common > 0; ++i) {
        const char *other = m_block + names[i].start;
        const size_t n = std::min<size_t>(common, names[i].length);
        size_t k = 0;
        for (std::uint64_t a, b; k + 8 <= n; k += 8) {
            std::memcpy(&a, first + k, 8);
            std::memcpy(&b, other + k, 8);
            if (a != b)
                break;
        }
        // Finds the exact end inside a word that differed: "report_a" and "report_b" stop here at
        // k = 7.
        while (k < n && first[k] == other[k])
            ++k;
        common = k;
    }
    return common;
}
