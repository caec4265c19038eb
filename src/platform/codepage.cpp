#include "platform/codepage.h"
#include "platform/utf8_text.h"

#include <algorithm>

// UTF-8, a code page without a converter, the character code rule and the joining of pieces
// are the same on every platform; only the converters differ (encodeConverted(),
// decodeConverted(), writeStandaloneConverted()).

QByteArray CodePage::name() const { return m_name; }

QByteArray CodePage::encode(QStringView text) const
{
    if (m_utf8)
        return encodeUtf8(text);
    if (!isValid())
        return QByteArray(text.size(), '?');
    return encodeConverted(text);
}

QString CodePage::decode(const QByteArray &bytes) const
{
    if (m_utf8)
        return QString::fromUtf8(bytes);
    if (!isValid())
        return QString(bytes.size(), QChar::ReplacementCharacter);
    return decodeConverted(bytes);
}

void CodePage::appendEncoded(QByteArray &out, std::span<const QStringView> pieces) const
{
    qsizetype units = 0;
    for (const QStringView piece : pieces)
        units += piece.size();
    const qsizetype start = out.size();
    out.resize(start + units * 4);
    char *at = out.data() + start;
    bool standalone = true;
    for (const QStringView piece : pieces) {
        // A surrogate at a piece's end may pair with one across the join.
        const bool surrogateAtEnd = !piece.isEmpty()
            && (piece.front().isSurrogate() || piece.back().isSurrogate());
        if (surrogateAtEnd || !writeStandalone(at, piece)) {
            standalone = false;
            break;
        }
    }
    if (standalone) {
        out.truncate(at - out.constData());
        return;
    }
    out.truncate(start);
    QString whole;
    whole.reserve(units);
    for (const QStringView piece : pieces)
        whole += piece;
    out += encode(whole);
}

bool CodePage::writeStandalone(char *&at, QStringView text) const
{
    if (m_utf8) {
        at = writeUtf8(at, text);
        return true;
    }
    if (!isValid()) {
        at = std::fill_n(at, text.size(), '?');
        return true;
    }
    return writeStandaloneConverted(at, text);
}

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
