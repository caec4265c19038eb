#include "platform/utf8_text.h"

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

qsizetype writeLeadingAscii(char *at, QStringView text)
{
    const qsizetype ascii = leadingAsciiUnits(text);
    const char16_t *const units = text.utf16();
    for (qsizetype i = 0; i < ascii; ++i)
        at[i] = char(units[i]);
    return ascii;
}

qsizetype leadingAsciiUnits(QStringView text)
{
    const char16_t *const units = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (std::uint64_t four; n - i >= 4; i += 4) {
        std::memcpy(&four, units + i, sizeof four);
        if (four & 0xFF80FF80FF80FF80u)
            break;
    }
    while (i < n && units[i] < 0x80)
        ++i;
    return i;
}
