#include "engine/namehelpers.h"

#include <limits>

QString RepeatString(const QString &text, qsizetype count)
{
    if (count <= 0 || text.isEmpty())
        return QString();
    // A length no text can have gives no text rather than an overflow; callers ask for at most
    // a file name's length.
    constexpr qsizetype maxUnits = std::numeric_limits<qsizetype>::max() / 4;
    if (count > maxUnits / text.size())
        return QString();
    return text.repeated(count);
}

bool HasIllegalChars(QStringView text, const CodePage &codePage)
{
    // Each unit is converted on its own, as the character codes are defined: a surrogate pair's
    // halves therefore never pass, whatever the code page.
    for (const QChar unit : text) {
        switch (codePage.charCode(unit.unicode())) {
        case 34: // "
        case 42: // *
        case 47: // /
        case 58: // :
        case 60: // <
        case 62: // >
        case 63: // ?
        case 92: // backslash
        case 124: // |
            return true;
        default:
            break;
        }
    }
    return false;
}

QString GetExtension(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    return name.mid(dot).toString();
}

QStringView baseNameOf(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString baseName(QStringView name)
{
    return baseNameOf(name).toString();
}
