#include "engine/namehelpers.h"

#include <algorithm>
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

namespace {

// The control characters: the file systems of Windows refuse them, and here they would split
// the lines of the log and the list file.
bool isControlCode(int code)
{
    return (code >= 0 && code < 32) || code == 127;
}

} // namespace

bool HasControlChars(QStringView text, const CodePage &codePage)
{
    for (const QChar unit : text) {
        if (isControlCode(codePage.charCode(unit.unicode())))
            return true;
    }
    return false;
}

bool HasIllegalChars(QStringView text, const CodePage &codePage)
{
    // Each unit is converted on its own, as the character codes are defined: a surrogate pair's
    // halves therefore never pass, whatever the code page.
    for (const QChar unit : text) {
        const int code = codePage.charCode(unit.unicode());
        if (isControlCode(code))
            return true;
        switch (code) {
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

QString forbiddenCharactersMessage()
{
    return QStringLiteral("文件名不能包含下列任何字符 / \\ : * ? < > | \"");
}

namespace {

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

} // namespace

bool holdsLineEnd(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isLineEnd);
}

QString asOneLine(const QString &text)
{
    if (!holdsLineEnd(text))
        return text;
    QString line = text;
    std::replace_if(line.begin(), line.end(), isLineEnd, QChar(u'?'));
    return line;
}

QStringView GetExtension(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.mid(dot);
}

QStringView baseNameOf(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}
