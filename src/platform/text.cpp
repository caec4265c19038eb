#include "platform/text.h"

#include "platform/utf8_text.h"

namespace {

// Replace mode asks this of every base name, twice.
bool isAscii(QStringView text) { return leadingAsciiUnits(text) == text.size(); }

char16_t asciiFolded(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

} // namespace

bool textEquals(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    // The leading ASCII units, most names whole, are folded here; from the first other unit
    // on, Qt's folding decides, since some non-ASCII characters fold to ASCII letters. Folding
    // goes unit by unit, so the split changes nothing.
    const char16_t *ua = a.utf16(), *ub = b.utf16();
    qsizetype i = 0;
    for (; i < a.size() && ua[i] < 0x80 && ub[i] < 0x80; ++i) {
        if (ua[i] != ub[i] && asciiFolded(ua[i]) != asciiFolded(ub[i]))
            return false;
    }
    return i == a.size() || a.mid(i).compare(b.mid(i), Qt::CaseInsensitive) == 0;
}

qsizetype textIndexOf(QStringView haystack, QStringView needle, qsizetype from)
{
    // Replace mode searches every base name of a run: plain ASCII, the common case, is
    // matched here directly. Anything else goes to Qt's folding, since some non-ASCII
    // characters fold to ASCII letters (the Kelvin sign to "k").
    if (needle.isEmpty() || from < 0 || !isAscii(needle) || !isAscii(haystack))
        return haystack.indexOf(needle, from, Qt::CaseInsensitive);
    const qsizetype last = haystack.size() - needle.size();
    const char16_t first = asciiFolded(needle[0].unicode());
    for (qsizetype at = from; at <= last; ++at) {
        if (asciiFolded(haystack[at].unicode()) != first)
            continue;
        qsizetype i = 1;
        while (i < needle.size()
               && asciiFolded(haystack[at + i].unicode()) == asciiFolded(needle[i].unicode()))
            ++i;
        if (i == needle.size())
            return at;
    }
    return -1;
}

bool textEndsWith(QStringView text, QStringView ending)
{
    return text.size() >= ending.size() && textEquals(text.right(ending.size()), ending);
}
