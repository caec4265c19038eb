#include "platform/codepage.h"
#include "platform/utf8_text.h"

#include <algorithm>
#include <cstring>

// UTF-8, a code page without a converter, the character code rule and the joining of pieces
// are the same on every platform; only the converters differ (encodeConverted(),
// decodeConverted(), writeStandaloneConverted()).

QByteArray CodePage::name() const { return m_name; }

const CodePage &CodePage::utf8()
{
    static const CodePage page("UTF-8");
    return page;
}

const CodePage &CodePage::gb18030()
{
    // wine has no GB18030 converter; GBK, GB18030's two-byte part, reads every GBK text there.
    static const CodePage page(CodePage("GB18030").isValid() ? "GB18030" : "GBK");
    return page;
}

QByteArray CodePage::encode(QStringView text) const
{
    if (m_utf8)
        return encodeUtf8(text);
    if (!isValid())
        return QByteArray(text.size(), '?');
    return encodeConverted(text);
}

bool CodePage::holdsWhole(QStringView text) const
{
    if (m_asciiAsItself && leadingAsciiUnits(text) == text.size())
        return true;
    // A unit the page cannot hold becomes one "?"; no page this program writes has the byte of
    // "?" inside the bytes of another character.
    return encode(text).count('?') == text.count(u'?');
}

QString CodePage::decode(QByteArrayView bytes, bool *whole) const
{
    if (m_utf8) {
        if (whole)
            *whole = bytes.isValidUtf8();
        return QString::fromUtf8(bytes);
    }
    if (!isValid()) {
        if (whole)
            *whole = bytes.isEmpty();
        return QString(bytes.size(), QChar::ReplacementCharacter);
    }
    return decodeConverted(bytes, whole);
}

bool CodePage::decodesWhole(QByteArrayView bytes) const
{
    if (m_utf8)
        return bytes.isValidUtf8();
    if (!isValid())
        return bytes.isEmpty();
    return decodesWholeConverted(bytes);
}

FixedText::FixedText(QStringView text, const CodePage &page) : m_text(text)
{
    // The bytes that writing the text as a piece gives, kept only where they may be joined to
    // any others as they are; else every line encodes it with its neighbours.
    QByteArray bytes(text.size() * 4, Qt::Uninitialized);
    char *at = bytes.data();
    if (page.writePiece(at, text)) {
        m_size = at - bytes.constData();
        bytes.truncate(m_size);
        bytes.append((copyBlock - m_size % copyBlock) % copyBlock, '\0');
        m_bytes = bytes;
        m_page = &page;
    }
}

void CodePage::appendEncoded(QByteArray &out, std::span<const TextPiece> pieces,
                             QByteArrayView after) const
{
    // A piece's bytes, its fixed bytes too, take at most four a unit.
    qsizetype room = after.size() + FixedText::copyBlock;
    for (const TextPiece &piece : pieces)
        room += piece.m_text.size() * 4;
    const qsizetype start = out.size();
    out.resize(start + room);
    char *at = out.data() + start;
    bool standalone = true;
    for (const TextPiece &piece : pieces) {
        if (const FixedText *fixed = piece.m_fixed; fixed && fixed->m_page == this) {
            const char *bytes = fixed->m_bytes.constData();
            for (qsizetype k = 0; k < fixed->m_size; k += FixedText::copyBlock)
                std::memcpy(at + k, bytes + k, FixedText::copyBlock);
            at += fixed->m_size;
            continue;
        }
        // Names are mostly ASCII all through.
        const QStringView text = piece.m_text;
        if (m_asciiAsItself && writeLeadingAscii(at, text) == text.size()) {
            at += text.size();
        } else if (!writePiece(at, text)) {
            standalone = false;
            break;
        }
    }
    if (standalone) {
        for (const char byte : after)
            *at++ = byte;
        out.truncate(at - out.constData());
        return;
    }
    out.truncate(start);
    QString whole;
    qsizetype units = 0;
    for (const TextPiece &piece : pieces)
        units += piece.m_text.size();
    whole.reserve(units);
    for (const TextPiece &piece : pieces)
        whole += piece.m_text;
    out += encode(whole);
    out += after;
}

bool CodePage::writePiece(char *&at, QStringView text) const
{
    if (!text.isEmpty() && (text.front().isSurrogate() || text.back().isSurrogate()))
        return false;
    return writeStandalone(at, text);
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
