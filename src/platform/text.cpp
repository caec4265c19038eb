#include "platform/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

bool textEquals(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    // The leading ASCII units, most names whole, are folded here; from the first other unit
    // on, Qt's folding decides, since some non-ASCII characters fold to ASCII letters. Folding
    // goes unit by unit, so the split changes nothing.
    const char16_t *ua = a.utf16(), *ub = b.utf16();
    qsizetype i = 0;
    // Units equal as they are need no folding: passed over four at a time, since the names
    // compared here mostly agree for long stretches, often all through.
    for (std::uint64_t fourA, fourB; a.size() - i >= 4; i += 4) {
        std::memcpy(&fourA, ua + i, sizeof fourA);
        std::memcpy(&fourB, ub + i, sizeof fourB);
        if (fourA != fourB)
            break;
    }
    // A pair's high surrogate at the end of the units passed over belongs to the character
    // that differs: folding takes the pair whole, so it starts there.
    if (i > 0 && QChar::isHighSurrogate(ua[i - 1]))
        --i;
    for (; i < a.size() && ua[i] < 0x80 && ub[i] < 0x80; ++i) {
        if (ua[i] != ub[i] && asciiFolded(ua[i]) != asciiFolded(ub[i]))
            return false;
    }
    return i == a.size() || a.mid(i).compare(b.mid(i), Qt::CaseInsensitive) == 0;
}

qsizetype textIndexOf(QStringView haystack, QStringView needle, qsizetype from)
{
    // Replace mode searches every base name of a run: an ASCII needle is matched here
    // directly, in one pass, while the haystack's units are ASCII. At the first other unit Qt's
    // folding takes over from the window at hand, since some non-ASCII characters fold to
    // ASCII letters (the Kelvin sign to "k"); every window before it held ASCII units only and
    // was told apart exactly.
    const auto ascii = [](QChar c) { return c.unicode() < 0x80; };
    if (needle.isEmpty() || from < 0 || !std::all_of(needle.begin(), needle.end(), ascii))
        return haystack.indexOf(needle, from, Qt::CaseInsensitive);
    const char16_t *const units = haystack.utf16();
    const char16_t *const wanted = needle.utf16();
    const qsizetype length = needle.size();
    const qsizetype last = haystack.size() - length;
    const char16_t first = asciiFolded(wanted[0]);
    for (qsizetype at = from; at <= last; ++at) {
        if (units[at] >= 0x80)
            return haystack.indexOf(needle, at, Qt::CaseInsensitive);
        if (asciiFolded(units[at]) != first)
            continue;
        qsizetype i = 1;
        for (; i < length; ++i) {
            const char16_t unit = units[at + i];
            if (unit >= 0x80)
                return haystack.indexOf(needle, at, Qt::CaseInsensitive);
            if (asciiFolded(unit) != asciiFolded(wanted[i]))
                break;
        }
        if (i == length)
            return at;
    }
    return -1;
}

bool textEndsWith(QStringView text, QStringView ending)
{
    return text.size() >= ending.size() && textEquals(text.right(ending.size()), ending);
}
