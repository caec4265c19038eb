#include "platform/codepage.h"

// The character code rule is the same on every platform; only encode() differs.

int CodePage::charCode(char16_t unit) const
{
    if (QChar::isSurrogate(unit))
        return '?';
    const QChar c(unit);
    const QByteArray bytes = encode(QStringView(&c, 1));
    if (bytes.isEmpty())
        return '?';
    if (bytes.size() == 1)
        return static_cast<unsigned char>(bytes[0]);
    return static_cast<int16_t>((static_cast<unsigned char>(bytes[0]) << 8)
                                | static_cast<unsigned char>(bytes[1]));
}
