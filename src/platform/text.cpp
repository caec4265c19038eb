#include "platform/text.h"

bool textEquals(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

qsizetype textIndexOf(QStringView haystack, QStringView needle, qsizetype from)
{
    return haystack.indexOf(needle, from, Qt::CaseInsensitive);
}

bool textEndsWith(QStringView text, QStringView ending)
{
    return text.size() >= ending.size() && textEquals(text.right(ending.size()), ending);
}
