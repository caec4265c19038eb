#include "platform/text.h"

#include <algorithm>

bool textEquals(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char16_t asciiFolded(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

} // namespace

qsizetype textIndexOf(QStringView haystack, QStringView needle, qsizetype from)
{
    // Replace mode searches every base name of a run: plain ASCII, the common case, is
    // matched here directly. Anything else goes to Qt's folding, since some non-ASCII
    // characters fold to ASCII letters (the Kelvin sign to "k").
    if (needle.isEmpty() || from < 0 || !isAscii(needle) || !isAscii(haystack))
        return haystack.indexOf(needle, from, Qt::CaseInsensitive);
    const qsizetype last = haystack.size() - needle.size();
    for (qsizetype at = from; at <= last; ++at) {
        qsizetype i = 0;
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
