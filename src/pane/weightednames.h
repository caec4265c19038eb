#pragma once
// Names of one block in the order of the weights of their bytes, then of their bytes: the
// comparison that the order's own sorts (countingsort.h, threewaysort.h, mergeruns.h) share.

#include "pane/nameorder.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

// Every byte's weight; bytes of equal weight are equal to the order. A weight is below
// byteWeightCount.
using ByteWeights = std::array<std::uint16_t, 256>;
inline constexpr size_t byteWeightCount = 128 + 256;

// Two byte strings in their plain byte order, a shorter one first where one begins the other.
inline int compareBytes(const char *a, size_t aLength, const char *b, size_t bLength)
{
    const int c = std::memcmp(a, b, std::min(aLength, bLength));
    if (c != 0)
        return c;
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

class WeightedNames
{
public:
    // block and weights must outlive it.
    WeightedNames(const QByteArray &block, const ByteWeights &weights)
        : m_block(block.constData()), m_weights(weights)
    {
    }

    // The weight of the name's byte at depth; -1 past its end.
    int key(const NameInBlock &name, size_t depth) const
    {
        return depth < name.length
            ? int(m_weights[static_cast<unsigned char>(m_block[name.start + depth])])
            : -1;
    }

    // Whether a comes before b, for names whose first depth bytes weigh the same: by the
    // weights from depth on, a shorter name first, then by their bytes.
    bool less(const NameInBlock &a, const NameInBlock &b, size_t depth) const
    {
        const char *pa = m_block + a.start, *pb = m_block + b.start;
        const int byWeight =
            compareWeighted(pa + depth, a.length - depth, pb + depth, b.length - depth);
        return byWeight != 0 ? byWeight < 0 : compareBytes(pa, a.length, pb, b.length) < 0;
    }

    // The names, alike in weight up to depth, sorted by less.
    void ordinarySort(NameInBlock *names, size_t count, size_t depth) const
    {
        std::sort(names, names + count, [&](const NameInBlock &a, const NameInBlock &b) {
            return less(a, b, depth);
        });
    }

    // How many leading bytes every name shares: equal bytes weigh the same, so a sort may
    // start past them rather than pass over every name once for each of them.
    size_t commonBeginning(const NameInBlock *names, size_t count) const;

private:
    // By weight, then by length. Equal bytes weigh the same, so the common run is passed over
    // eight bytes at a time: names of one folder tend to share long beginnings.
    int compareWeighted(const char *a, size_t aLength, const char *b, size_t bLength) const
    {
        const size_t n = std::min(aLength, bLength);
        size_t i = 0;
        while (i < n) {
            std::uint64_t wordA, wordB;
            while (i + 8 <= n && (std::memcpy(&wordA, a + i, 8), std::memcpy(&wordB, b + i, 8),
                                  wordA == wordB))
                i += 8;
            while (i < n && a[i] == b[i])
                ++i;
            if (i == n)
                break;
            const int wa = m_weights[static_cast<unsigned char>(a[i])];
            const int wb = m_weights[static_cast<unsigned char>(b[i])];
            if (wa != wb)
                return wa < wb ? -1 : 1;
            ++i;
        }
        return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
    }

    const char *m_block;
    const ByteWeights &m_weights;
};
