#include "engine/namehelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

namespace {

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

} // namespace

bool holdsLineEnd(QStringView text)
{
    // A run asks this four times for every file. Four units at a time, the last four ending at
    // the text's end (overlapping the four before), gather whether any unit is below 14 (CR is
    // 13), with no branch per four; only a text that holds one is looked at unit by unit.
    const char16_t *const begin = text.utf16();
    const qsizetype n = text.size();
    const auto lineEnd = [](char16_t c) { return isLineEnd(QChar(c)); };
    if (n < 4)
        return std::any_of(begin, begin + n, lineEnd);
    constexpr std::uint64_t lanes = 0x0001000100010001u;
    const auto below14 = [](const char16_t *four) {
        std::uint64_t units;
        std::memcpy(&units, four, sizeof units);
        return (units - lanes * 14) & ~units & lanes * 0x8000;
    };
    const char16_t *const lastFour = begin + n - 4;
    std::uint64_t below = below14(lastFour);
    for (const char16_t *at = begin; at < lastFour; at += 4)
        below |= below14(at);
    return below != 0 && std::any_of(begin, begin + n, lineEnd);
}

QString asOneLine(const QString &text)
{
    if (!holdsLineEnd(text))
        return text;
    QString line = text;
    std::replace_if(line.begin(), line.end(), isLineEnd, QChar(u'?'));
    return line;
}

namespace {

// Where name's last "." is, or -1: looked for from the end, where it stands in most names.
// A run asks this several times for every file.
qsizetype lastDot(QStringView name)
{
    const char16_t *units = name.utf16();
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (units[i] == u'.')
            return i;
    }
    return -1;
}

} // namespace

QStringView GetExtension(QStringView name)
{
    const qsizetype dot = lastDot(name);
    return dot < 0 ? QStringView() : name.mid(dot);
}

QStringView baseNameOf(QStringView name)
{
    const qsizetype dot = lastDot(name);
    return dot < 0 ? name : name.left(dot);
}
