#include "pane/nameorder.h"

#include "platform/text.h"

#include <QCollator>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

QCollator listCollator()
{
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

bool isCLocale(const QCollator &collator) { return collator.locale().language() == QLocale::C; }

const char *bytesOf(const QByteArray &block, const NameInBlock &name)
{
    return block.constData() + name.start;
}

// Compares two byte strings by weight(byte), then by length. Equal bytes weigh the same, so the
// common run is passed over eight bytes at a time: names of one folder tend to share long
// beginnings.
template <typename Weight>
int compareWeighted(const char *a, size_t aLength, const char *b, size_t bLength, Weight weight)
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
        const int wa = weight(static_cast<unsigned char>(a[i]));
        const int wb = weight(static_cast<unsigned char>(b[i]));
        if (wa != wb)
            return wa < wb ? -1 : 1;
        ++i;
    }
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

int compareBytes(const char *a, size_t aLength, const char *b, size_t bLength)
{
    const int c = std::memcmp(a, b, std::min(aLength, bLength));
    if (c != 0)
        return c;
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

// UTF-8 to UTF-16 exactly as QString::fromUtf8 decodes, into a buffer of the caller's.
class Decoder
{
public:
    QStringView decode(QByteArrayView bytes, bool ascii, std::vector<char16_t> &buffer)
    {
        // Grown, never shrunk: the order's check decodes every name into one of two buffers.
        if (buffer.size() <= size_t(bytes.size()))
            buffer.resize(size_t(bytes.size()) + 1);
        if (ascii) { // each byte its own unit
            widenAscii(bytes.data(), bytes.size(), buffer.data());
            return QStringView(buffer.data(), bytes.size());
        }
        const QChar *begin = reinterpret_cast<const QChar *>(buffer.data());
        const QChar *end =
            m_decoder.appendToBuffer(reinterpret_cast<QChar *>(buffer.data()), bytes);
        return QStringView(begin, end - begin);
    }

private:
    QStringDecoder m_decoder{QStringDecoder::Utf8,
                             QStringDecoder::Flag::Stateless
                                 | QStringDecoder::Flag::ConvertInitialBom};
};

// Names equal under the order keep a fixed order among themselves: by their code units.
int compareUnits(const QByteArray &block, const NameInBlock &a, const NameInBlock &b)
{
    if (a.ascii && b.ascii) // ASCII bytes are their code units
        return compareBytes(bytesOf(block, a), a.length, bytesOf(block, b), b.length);
    const QString ua = QString::fromUtf8(bytesOf(block, a), a.length);
    const QString ub = QString::fromUtf8(bytesOf(block, b), b.length);
    return QStringView(ua).compare(QStringView(ub));
}

// Sorts names by weight(byte) of their bytes, then by their bytes: a three-way radix quicksort
// (one byte position at a time, each name's byte compared once per level), so the long
// beginnings that the names of one folder share cost one pass each rather than one per
// comparison. Where the partitions stop shrinking, an ordinary sort takes over.
template <typename Weight>
class WeightedSort
{
public:
    WeightedSort(const QByteArray &block, Weight weight) : m_block(block.constData()), m_weight(weight) {}

    void sort(NameInBlock *names, size_t count)
    {
        const size_t depth = commonBeginning(names, count);
        if (!mergeRuns(names, count, depth))
            countingSortFrom(names, count, depth);
    }

private:
    // How many leading bytes every name shares: equal bytes weigh the same, so the sort starts
    // past them rather than passing over every name once for each of them.
    size_t commonBeginning(const NameInBlock *names, size_t count) const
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
            while (k < n && first[k] == other[k])
                ++k;
            common = k;
        }
        return common;
    }

    // Past the end of a name, then every weight either order gives (at most 128 + 255).
    static constexpr size_t bucketCount = 1 + 128 + 256;
    // Below this many names, counting the buckets costs more than it saves.
    static constexpr size_t countingMinimum = 256;

    static size_t budgetFor(size_t count)
    {
        size_t budget = 2;
        for (size_t n = count; n > 1; n /= 2)
            budget += 2;
        return budget;
    }

    size_t bucketOf(const NameInBlock &name, size_t depth) const
    {
        return size_t(key(name, depth) + 1);
    }

    // Many names are sorted one byte position at a time by counting: each name's byte is read
    // twice per position, however many weights the position holds, the names are moved into
    // their buckets in place, and only the weights the position holds are passed over. The
    // smaller buckets nest, the largest goes on in this loop, so the nesting stays within
    // log2 of the count; a bucket of few names goes to the three-way sort.
    void countingSortFrom(NameInBlock *names, size_t count, size_t depth)
    {
        while (count >= countingMinimum) {
            std::array<std::uint32_t, bucketCount> sizes{};
            size_t lowest = bucketCount - 1, highest = 0;
            for (size_t i = 0; i < count; ++i) {
                const size_t b = bucketOf(names[i], depth);
                ++sizes[b];
                lowest = std::min(lowest, b);
                highest = std::max(highest, b);
            }
            if (lowest == highest) {
                // One weight for every name here: past the end of all of them (equal all
                // through, so by their bytes), or one more position.
                if (lowest == 0) {
                    ordinarySort(names, count, depth);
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
                    for (size_t k = bucketOf(moving, depth); k != b; k = bucketOf(moving, depth))
                        std::swap(moving, names[next[k]++]);
                    names[next[b]++] = moving;
                }
            }
            for (size_t b = lowest; b <= highest; ++b) {
                if (b == largest || sizes[b] < 2)
                    continue;
                // The names that end here are equal under the weights all through: by their
                // bytes.
                if (b == 0)
                    ordinarySort(names + starts[b], sizes[b], depth);
                else
                    countingSortFrom(names + starts[b], sizes[b], depth + 1);
            }
            names += starts[largest];
            count = sizes[largest];
            if (largest == 0) {
                ordinarySort(names, count, depth);
                return;
            }
            ++depth;
        }
        sortFrom(names, count, depth, budgetFor(count));
    }

    // Names often come as a few runs in order or in reverse: tmpfs lists the newest first, and
    // folders are often filled in order (1 to 9, then 10 to 99, ...). Such runs are found in
    // one pass, which gives up at the first of more than a few; they are turned the right way
    // and merged, and the answer is true. Otherwise the names are still to be sorted.
    bool mergeRuns(NameInBlock *names, size_t count, size_t depth) const
    {
        constexpr size_t mostRuns = 32;
        std::array<size_t, mostRuns + 1> starts;
        size_t runs = 0;
        for (size_t i = 0; i < count;) {
            if (runs == mostRuns)
                return false;
            starts[runs++] = i;
            size_t j = i + 1;
            if (j < count && less(names[j], names[i], depth)) {
                while (j < count && less(names[j], names[j - 1], depth))
                    ++j;
                std::reverse(names + i, names + j);
            } else {
                while (j < count && !less(names[j], names[j - 1], depth))
                    ++j;
            }
            i = j;
        }
        starts[runs] = count;
        const auto inOrder = [&](const NameInBlock &a, const NameInBlock &b) {
            return less(a, b, depth);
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

    // The weight of the name's byte at depth; -1 past its end.
    int key(const NameInBlock &name, size_t depth) const
    {
        return depth < name.length ? m_weight(static_cast<unsigned char>(
                   m_block[name.start + depth]))
                                   : -1;
    }

    bool less(const NameInBlock &a, const NameInBlock &b, size_t depth) const
    {
        const char *pa = m_block + a.start, *pb = m_block + b.start;
        const int byWeight = compareWeighted(pa + depth, a.length - depth, pb + depth,
                                             b.length - depth, m_weight);
        return byWeight != 0 ? byWeight < 0 : compareBytes(pa, a.length, pb, b.length) < 0;
    }

    void ordinarySort(NameInBlock *names, size_t count, size_t depth)
    {
        std::sort(names, names + count, [&](const NameInBlock &a, const NameInBlock &b) {
            return less(a, b, depth);
        });
    }

    void sortFrom(NameInBlock *names, size_t count, size_t depth, size_t budget)
    {
        while (count > 1) {
            if (count < 12 || budget == 0) {
                ordinarySort(names, count, depth);
                return;
            }
            const int a = key(names[0], depth), b = key(names[count / 2], depth),
                      c = key(names[count - 1], depth);
            const int pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
            size_t lt = 0, i = 0, gt = count;
            while (i < gt) {
                const int k = key(names[i], depth);
                if (k < pivot)
                    std::swap(names[lt++], names[i++]);
                else if (k > pivot)
                    std::swap(names[i], names[--gt]);
                else
                    ++i;
            }
            // Only these two calls nest; the middle goes on one level deeper in this loop.
            sortFrom(names, lt, depth, budget - 1);
            sortFrom(names + gt, count - gt, depth, budget - 1);
            names += lt;
            count = gt - lt;
            if (pivot < 0) {
                // Names equal under the weights all through: by their bytes.
                ordinarySort(names, count, depth);
                return;
            }
            ++depth;
        }
    }

    const char *m_block;
    Weight m_weight;
};

template <typename Weight>
void sortWeighted(const QByteArray &block, std::vector<NameInBlock> &names, Weight weight)
{
    WeightedSort<Weight>(block, weight).sort(names.data(), names.size());
}

// --- the C locale: Unicode case folding, then code units ---

// Folded code units as bytes whose plain byte order is the units' order: a unit below 0x80 as
// itself, any other as three bytes led by 0x80 to 0x8F.
void appendUnitKey(QByteArray &key, char16_t unit)
{
    if (unit < 0x80) {
        key.append(char(unit));
        return;
    }
    key.append(char(0x80 | (unit >> 12)));
    key.append(char((unit >> 6) & 0x3F));
    key.append(char(unit & 0x3F));
}

void sortFoldedBytes(const QByteArray &block, std::vector<NameInBlock> &names)
{
    sortWeighted(block, names, [](unsigned char c) { return int(asciiFolded(c)); });
}

// Whether the names' bytes, their ASCII letters folded, are already in the order of their folded
// code units: every character beyond ASCII is its own folded form (Chinese characters are), and
// the names do not hold both characters beyond 16 bits and ones from U+E000 to U+FFFF, the only
// characters whose UTF-8 order differs from their UTF-16 order. So most Chinese names sort as
// bytes too, with no key made for them.
bool bytesInUnitOrder(const QByteArray &block, const std::vector<NameInBlock> &names)
{
    bool beyond16Bits = false, fromE000 = false;
    for (const NameInBlock &name : names) {
        if (name.ascii)
            continue;
        const QList<uint> characters =
            QString::fromUtf8(bytesOf(block, name), name.length).toUcs4();
        for (const uint c : characters) {
            if (c < 0x80)
                continue;
            if (QChar::toCaseFolded(char32_t(c)) != c)
                return false;
            beyond16Bits = beyond16Bits || c > 0xFFFF;
            fromE000 = fromE000 || (c >= 0xE000 && c <= 0xFFFF);
        }
    }
    return !(beyond16Bits && fromE000);
}

// Some name's bytes are not in its folded units' order: every name gets its folded key for the
// sort's length.
void sortFoldedKeyed(const QByteArray &block, std::vector<NameInBlock> &names)
{
    struct Keyed
    {
        NameInBlock name;
        std::uint32_t keyStart;
        std::uint32_t keyLength;
    };
    QByteArray keys;
    keys.reserve(block.size());
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (const NameInBlock &name : names) {
        const std::uint32_t start = std::uint32_t(keys.size());
        if (name.ascii) {
            for (std::uint16_t i = 0; i < name.length; ++i)
                keys.append(char(asciiFolded(static_cast<unsigned char>(bytesOf(block, name)[i]))));
        } else {
            const QString folded = QString::fromUtf8(bytesOf(block, name), name.length)
                                       .toCaseFolded();
            for (const QChar unit : folded)
                appendUnitKey(keys, unit.unicode());
        }
        keyed.push_back({name, start, std::uint32_t(keys.size()) - start});
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        const int folded = compareBytes(keys.constData() + a.keyStart, a.keyLength,
                                        keys.constData() + b.keyStart, b.keyLength);
        return folded != 0 ? folded < 0 : compareUnits(block, a.name, b.name) < 0;
    });
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = keyed[i].name;
}

// --- a locale's collation ---

// Each ASCII character's place under the collator, characters it holds equal sharing one.
std::array<unsigned char, 128> asciiRanks(const QCollator &collator)
{
    std::array<char16_t, 127> characters;
    for (char16_t c = 1; c < 128; ++c)
        characters[c - 1] = c;
    auto compare = [&](char16_t a, char16_t b) {
        return collator.compare(QStringView(&a, 1), QStringView(&b, 1));
    };
    std::stable_sort(characters.begin(), characters.end(),
                     [&](char16_t a, char16_t b) { return compare(a, b) < 0; });
    std::array<unsigned char, 128> ranks{};
    unsigned char rank = 0;
    for (size_t i = 0; i < characters.size(); ++i) {
        if (i == 0 || compare(characters[i - 1], characters[i]) != 0)
            ++rank;
        ranks[characters[i]] = rank;
    }
    return ranks;
}

// The exact order of a sequence of names under the collator, told pair by pair: each name is
// decoded once, as the second of one pair and then the first of the next.
class CollatedOrder
{
public:
    CollatedOrder(const QCollator &collator, const QByteArray &block, const NameInBlock &first)
        : m_collator(collator), m_block(block)
    {
        m_previousText = m_decoder.decode(view(first), first.ascii, m_previous);
    }

    // The name before next, or the same name; next then becomes the name before.
    bool nextInOrder(const NameInBlock &next)
    {
        const QStringView text = m_decoder.decode(view(next), next.ascii, m_next);
        const int byLocale = m_collator.compare(m_previousText, text);
        const bool inOrder = (byLocale != 0 ? byLocale : m_previousText.compare(text)) <= 0;
        std::swap(m_previous, m_next);
        m_previousText = text; // its units now belong to m_previous, which moved with them
        return inOrder;
    }

private:
    QByteArrayView view(const NameInBlock &name) const
    {
        return QByteArrayView(bytesOf(m_block, name), name.length);
    }

    const QCollator &m_collator;
    const QByteArray &m_block;
    Decoder m_decoder;
    std::vector<char16_t> m_previous, m_next;
    QStringView m_previousText;
};

// Sorting by the collator name against name costs a collation per comparison, and sort keys
// for every name cost several times the names' own memory. So the names are first sorted by a
// cheap stand-in (ASCII characters by their place under the collator, other bytes after them)
// and the result checked pair by pair under the collator itself: a sequence whose every
// neighbouring pair is in order is sorted. Only when the check fails is the collator sorted by
// in full.
void sortCollated(const QCollator &collator, const QByteArray &block,
                  std::vector<NameInBlock> &names)
{
    const std::array<unsigned char, 128> ranks = asciiRanks(collator);
    auto weight = [&](unsigned char c) { return c < 128 ? int(ranks[c]) : 128 + int(c); };
    sortWeighted(block, names, weight);
    if (names.empty())
        return;
    CollatedOrder order(collator, block, names[0]);
    bool sorted = true;
    for (size_t i = 1; i < names.size() && sorted; ++i)
        sorted = order.nextInOrder(names[i]);
    if (sorted)
        return;

    // The full sort, over the names decoded once into one block of code units.
    struct Decoded
    {
        NameInBlock name;
        std::uint32_t unitStart;
        std::uint32_t unitLength;
    };
    std::vector<char16_t> units;
    units.reserve(size_t(block.size()));
    std::vector<Decoded> decoded;
    decoded.reserve(names.size());
    Decoder decoder;
    std::vector<char16_t> buffer;
    for (const NameInBlock &name : names) {
        const QStringView text =
            decoder.decode(QByteArrayView(bytesOf(block, name), name.length), name.ascii, buffer);
        decoded.push_back({name, std::uint32_t(units.size()), std::uint32_t(text.size())});
        units.insert(units.end(), text.utf16(), text.utf16() + text.size());
    }
    std::sort(decoded.begin(), decoded.end(), [&](const Decoded &a, const Decoded &b) {
        const QStringView ua(units.data() + a.unitStart, a.unitLength);
        const QStringView ub(units.data() + b.unitStart, b.unitLength);
        const int byLocale = collator.compare(ua, ub);
        return byLocale != 0 ? byLocale < 0 : ua.compare(ub) < 0;
    });
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = decoded[i].name;
}

} // namespace

void widenAscii(const char *bytes, qsizetype length, char16_t *units)
{
    const auto widenEight = [&](qsizetype at) {
        unsigned char eight[8];
        std::memcpy(eight, bytes + at, 8);
        char16_t wide[8];
        for (int k = 0; k < 8; ++k)
            wide[k] = eight[k];
        std::memcpy(units + at, wide, sizeof wide);
    };
    if (length < 8) {
        for (qsizetype i = 0; i < length; ++i)
            units[i] = static_cast<unsigned char>(bytes[i]);
        return;
    }
    // Eight at a time, the last eight ending at the name's end: they may widen again what the
    // eight before widened, to the same units.
    for (qsizetype i = 0; i < length - 8; i += 8)
        widenEight(i);
    widenEight(length - 8);
}

NameInBlock nameInBlock(QByteArrayView name, std::uint32_t start)
{
    NameInBlock result;
    result.start = start;
    result.length = std::uint16_t(name.size());
    // Eight bytes at a time: the snapshot asks this of every name it reads.
    const char *at = name.data(), *const end = at + name.size();
    std::uint64_t bits = 0;
    for (std::uint64_t eight; end - at >= 8; at += 8) {
        std::memcpy(&eight, at, sizeof eight);
        bits |= eight;
    }
    for (; at < end; ++at)
        bits |= static_cast<unsigned char>(*at);
    result.ascii = (bits & 0x8080808080808080u) == 0;
    return result;
}

void sortNames(const QByteArray &block, std::vector<NameInBlock> &names)
{
    const QCollator collator = listCollator();
    // The C locale has no collation of its own and Qt's ignores the case setting there.
    if (isCLocale(collator)) {
        if (bytesInUnitOrder(block, names))
            sortFoldedBytes(block, names);
        else
            sortFoldedKeyed(block, names);
        return;
    }
    sortCollated(collator, block, names);
}
