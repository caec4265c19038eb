#pragma once
// The one text comparison of the program: names, captions and search texts are compared
// without regard to letter case, by Unicode case folding.

#include <QString>
#include <QStringView>

bool textEquals(QStringView a, QStringView b);

// A unit below 0x80 as that folding makes it: A to Z as a to z, every other as it is. The paths
// that read ASCII names as their bytes fold them with this, so they agree with textEquals.
constexpr char16_t asciiFolded(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Position (0-based) of the first occurrence of needle in haystack at or after from, compared
// without regard to case; -1 when there is none. Each unit of the needle matches exactly one
// unit of the haystack, so a match is always needle.size() units long.
qsizetype textIndexOf(QStringView haystack, QStringView needle, qsizetype from = 0);

bool textEndsWith(QStringView text, QStringView ending);
