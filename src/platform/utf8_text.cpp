#include "platform/utf8_text.h"

#include <QString>

#include <algorithm>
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

// Whether a group of units is ASCII: or-ed together four at a time as 64-bit words, a unit is
// ASCII when neither its high byte nor its low byte's top bit is set.
template <int Units>
bool groupIsAscii(const char16_t *units)
{
    std::uint64_t bits = 0;
    for (int k = 0; k < Units; k += 4) {
        std::uint64_t four;
        std::memcpy(&four, units + k, sizeof four);
        bits |= four;
    }
    return (bits & 0xFF80FF80FF80FF80u) == 0;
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

// Writes the units from i in groups of Units while they are ASCII, the units left after the
// whole groups taken as the last group (overlapping the one before). Answers true when that
// reached the end of all n units; else every unit before i is ASCII, and an other unit lies
// within the Units from i (or from n - Units).
template <qsizetype Units>
bool writeAsciiGroups(char *at, const char16_t *units, qsizetype &i, qsizetype n)
{
    if (n - i < Units)
        return false;
    for (;; i += Units) {
        const qsizetype from = std::min(i, n - Units);
        if (!writeGroup<Units>(at + from, units + from))
            return false;
        if (from + Units == n)
            return true;
    }
}

} // namespace

qsizetype leadingAsciiUnits(QStringView text)
{
    return std::find_if(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; })
        - text.begin();
}

qsizetype writeLeadingAscii(char *at, QStringView text)
{
    const char16_t *const units = text.utf16();
    const qsizetype n = text.size();
    // Groups of sixteen, then of eight; the group that holds an other unit is looked at again
    // unit by unit. Those before i are ASCII already. (Smaller groups, or finding the other
    // unit within its group by words, saved less than 1 % of a run's instructions.)
    qsizetype i = 0;
    if (writeAsciiGroups<16>(at, units, i, n) || writeAsciiGroups<8>(at, units, i, n))
        return n;
    const qsizetype rest = leadingAsciiUnits(text.sliced(i));
    std::transform(units + i, units + i + rest, at + i, [](char16_t u) { return char(u); });
    return i + rest;
}

bool isExactUtf8(QByteArrayView bytes)
{
    // ASCII, most names, reads as itself. Anything else is read and written back: the one
    // reading and writing every name goes through, so nothing they do differently is missed.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
        return true;
    return QByteArrayView(QString::fromUtf8(bytes).toUtf8()) == bytes;
}
