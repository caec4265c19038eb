#include "platform/utf8_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

QByteArray encodeUtf8(QStringView text)
{
    QByteArray out(text.size() * 3, Qt::Uninitialized);
    out.truncate(writeUtf8(out.data(), text) - out.constData());
    return out;
}

char *writeUtf8(char *to, QStringView text)
{
    auto *at = reinterpret_cast<unsigned char *>(to);
    const char16_t *units = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype ascii = writeLeadingAscii(reinterpret_cast<char *>(at), text.sliced(i));
        at += ascii;
        i += ascii;
        if (i == n)
            break;
        const char16_t u = units[i];
        if (u < 0x800) {
            *at++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            *at++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || u > 0xDFFF) {
            *at++ = static_cast<unsigned char>(0xE0 | (u >> 12));
            *at++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *at++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (u <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // A pair's four bytes take the room of its two units.
            const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            *at++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *at++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *at++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *at++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            ++i;
        } else {
            *at++ = '?';
        }
    }
    return reinterpret_cast<char *>(at);
}

namespace {

// ASCII looked at in groups of units as memory holds them, one 64-bit word for four. A unit is
// ASCII when neither its high byte nor its low byte's top bit is set.
constexpr std::uint64_t nonAsciiBits = 0xFF80FF80FF80FF80u;
constexpr bool wordsInOrder = std::endian::native == std::endian::little;

std::uint64_t fourUnits(const char16_t *at)
{
    std::uint64_t four;
    std::memcpy(&four, at, sizeof four);
    return four;
}

// The place within four of its first non-ASCII unit, nonAscii being its non-ASCII bits.
qsizetype firstNonAscii(std::uint64_t nonAscii) { return std::countr_zero(nonAscii) / 16; }

// The low bytes of four units, in their order. Each byte depends only on its own unit and the
// units before it, so the bytes before the first non-ASCII unit are right whatever follows.
std::uint32_t lowBytes(std::uint64_t four)
{
    four = (four | (four >> 8)) & 0x0000FFFF0000FFFFu;
    return std::uint32_t(four | (four >> 16));
}

// Whether a group of units (a whole number of fours) is ASCII.
template <int Units>
bool groupIsAscii(const char16_t *units)
{
    std::uint64_t bits = 0;
    for (int k = 0; k < Units; k += 4)
        bits |= fourUnits(units + k);
    return (bits & nonAsciiBits) == 0;
}

// A group of units written as their low bytes from at; answers whether they are ASCII. The
// bytes are a plain loop into a buffer of their own (so that no store may change a unit),
// which compilers make a few vector steps of where the machine has them.
template <int Units>
bool writeGroup(char *at, const char16_t *units)
{
    unsigned char bytes[Units];
    for (int k = 0; k < Units; ++k)
        bytes[k] = static_cast<unsigned char>(units[k]);
    std::memcpy(at, bytes, sizeof bytes);
    return groupIsAscii<Units>(units);
}

// Passes over the units from i in groups of Units while group(from) answers that the group at
// from is ASCII, the units left after the whole groups taken as the last group (overlapping the
// one before). Answers true when that reached the end of all n units; else i is where the
// group that holds an other unit begins, to be looked at again in smaller steps. Each caller
// passes its own lambda, so each group step stays inline in its loop.
template <qsizetype Units, typename Group>
bool passAsciiGroups(qsizetype &i, qsizetype n, Group group)
{
    if (n - i < Units)
        return false;
    for (;; i += Units) {
        const qsizetype from = std::min(i, n - Units);
        if (!group(from))
            return false;
        if (from + Units == n)
            return true;
    }
}

} // namespace

qsizetype writeLeadingAscii(char *at, QStringView text)
{
    const char16_t *const units = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Groups of sixteen, then of eight; the group that holds an other unit is looked at again
    // below, where its place is found. Those before i are ASCII already.
    if (passAsciiGroups<16>(i, n, [&](qsizetype from) {
            return writeGroup<16>(at + from, units + from);
        }))
        return n;
    if (passAsciiGroups<8>(i, n, [&](qsizetype from) {
            return writeGroup<8>(at + from, units + from);
        }))
        return n;
    if constexpr (wordsInOrder) {
        // Every group's bytes are written before its test: a group that is not ASCII all
        // through still has right bytes up to its first other unit, and its room is there.
        for (; n - i >= 8; i += 8) {
            const std::uint64_t first = fourUnits(units + i), second = fourUnits(units + i + 4);
            const std::uint64_t eight = std::uint64_t(lowBytes(first))
                | std::uint64_t(lowBytes(second)) << 32;
            std::memcpy(at + i, &eight, sizeof eight);
            if (const std::uint64_t nonAscii = (first | second) & nonAsciiBits) {
                if (const std::uint64_t inFirst = first & nonAsciiBits)
                    return i + firstNonAscii(inFirst);
                return i + 4 + firstNonAscii(second & nonAsciiBits);
            }
        }
        if (n >= 4) {
            // What is left, four units or fewer, as the last four: those before i are ASCII
            // already, so the first other unit found is at or after i.
            for (;; i += 4) {
                const qsizetype from = std::min(i, n - 4);
                const std::uint64_t four = fourUnits(units + from);
                const std::uint32_t bytes = lowBytes(four);
                std::memcpy(at + from, &bytes, sizeof bytes);
                if (const std::uint64_t nonAscii = four & nonAsciiBits)
                    return from + firstNonAscii(nonAscii);
                if (from + 4 == n)
                    return n;
            }
        }
    }
    for (; i < n && units[i] < 0x80; ++i)
        at[i] = char(units[i]);
    return i;
}

qsizetype leadingAsciiUnits(QStringView text)
{
    const char16_t *const units = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (passAsciiGroups<16>(i, n, [&](qsizetype from) { return groupIsAscii<16>(units + from); }))
        return n;
    if (passAsciiGroups<8>(i, n, [&](qsizetype from) { return groupIsAscii<8>(units + from); }))
        return n;
    for (; n - i >= 8; i += 8) {
        const std::uint64_t first = fourUnits(units + i), second = fourUnits(units + i + 4);
        if ((first | second) & nonAsciiBits)
            break;
    }
    if constexpr (wordsInOrder) {
        if (n >= 4) {
            for (;; i += 4) {
                const qsizetype from = std::min(i, n - 4);
                if (const std::uint64_t nonAscii = fourUnits(units + from) & nonAsciiBits)
                    return from + firstNonAscii(nonAscii);
                if (from + 4 == n)
                    return n;
            }
        }
    }
    while (i < n && units[i] < 0x80)
        ++i;
    return i;
}
