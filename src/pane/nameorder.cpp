#include "pane/nameorder.h"

#include "pane/countingsort.h"
#include "pane/mergeruns.h"
#include "pane/weightednames.h"
#include "platform/collation.h"
#include "platform/text.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The locale a collator made with no locale given follows: the user's for text order.
QLocale orderLocale() { return QLocale().collation(); }

QCollator listCollator(const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

const char *bytesOf(const QByteArray &block, const NameInBlock &name)
{
    return block.constData() + name.start;
}

// UTF-8 to UTF-16 exactly as QString::fromUtf8 decodes, into a buffer of the caller's.
class Decoder
{
public:
    QStringView decode(QByteArrayView bytes, bool ascii, std::vector<char16_t> &buffer)
    {
        // Grown, never shrunk: the order's check decodes every name into one of two buffers.
        if (buffer.size() <= size_t(bytes.size()))
            buffer.resize(size_t(bytes.size()) + 1);
        if (ascii) { // each byte its own unit
            widenAscii(bytes.data(), bytes.size(), buffer.data());
            return QStringView(buffer.data(), bytes.size());
        }
        const QChar *begin = reinterpret_cast<const QChar *>(buffer.data());
        const QChar *end =
            m_decoder.appendToBuffer(reinterpret_cast<QChar *>(buffer.data()), bytes);
        return QStringView(begin, end - begin);
    }

private:
    QStringDecoder m_decoder{QStringDecoder::Utf8,
                             QStringDecoder::Flag::Stateless
                                 | QStringDecoder::Flag::ConvertInitialBom};
};

// Names equal under the order keep a fixed order among themselves: by their code units.
int compareUnits(const QByteArray &block, const NameInBlock &a, const NameInBlock &b)
{
    if (a.ascii && b.ascii) // ASCII bytes are their code units
        return compareBytes(bytesOf(block, a), a.length, bytesOf(block, b), b.length);
    const QString ua = QString::fromUtf8(bytesOf(block, a), a.length);
    const QString ub = QString::fromUtf8(bytesOf(block, b), b.length);
    return QStringView(ua).compare(QStringView(ub));
}

// Sorts names by the weights of their bytes, then by their bytes. Past the beginning every name
// shares, names that come as a few runs are merged; the others are sorted by counting.
void sortWeighted(const QByteArray &block, std::vector<NameInBlock> &names,
                  const ByteWeights &weights)
{
    const WeightedNames order(block, weights);
    const size_t depth = order.commonBeginning(names.data(), names.size());
    if (!mergeRuns(order, names.data(), names.size(), depth))
        countingSortFrom(order, names.data(), names.size(), depth);
}

// --- the C locale: Unicode case folding, then code units ---

// Folded code units as bytes whose plain byte order is the units' order: a unit below 0x80 as
// itself, any other as three bytes led by 0x80 to 0x8F.
void appendUnitKey(QByteArray &key, char16_t unit)
{
    if (unit < 0x80) {
        key.append(char(unit));
        return;
    }
    key.append(char(0x80 | (unit >> 12)));
    key.append(char((unit >> 6) & 0x3F));
    key.append(char(unit & 0x3F));
}

void sortFoldedBytes(const QByteArray &block, std::vector<NameInBlock> &names)
{
    ByteWeights folded;
    for (size_t c = 0; c < folded.size(); ++c)
        folded[c] = asciiFolded(char16_t(c));
    sortWeighted(block, names, folded);
}

// Whether the names' bytes, their ASCII letters folded, are already in the order of their folded
// code units: every character beyond ASCII is its own folded form (Chinese characters are), and
// the names do not hold both characters beyond 16 bits and ones from U+E000 to U+FFFF, the only
// characters whose UTF-8 order differs from their UTF-16 order. So most Chinese names sort as
// bytes too, with no key made for them.
bool bytesInUnitOrder(const QByteArray &block, const std::vector<NameInBlock> &names)
{
    bool beyond16Bits = false, fromE000 = false;
    for (const NameInBlock &name : names) {
        if (name.ascii)
            continue;
        const QList<uint> characters =
            QString::fromUtf8(bytesOf(block, name), name.length).toUcs4();
        for (const uint c : characters) {
            if (c < 0x80)
                continue;
            if (QChar::toCaseFolded(char32_t(c)) != c)
                return false;
            beyond16Bits = beyond16Bits || c > 0xFFFF;
            fromE000 = fromE000 || (c >= 0xE000 && c <= 0xFFFF);
        }
    }
    return !(beyond16Bits && fromE000);
}

// Some name's bytes are not in its folded units' order: every name gets its folded key for the
// sort's length.
void sortFoldedKeyed(const QByteArray &block, std::vector<NameInBlock> &names)
{
    struct Keyed
    {
        NameInBlock name;
        std::uint32_t keyStart;
        std::uint32_t keyLength;
    };
    QByteArray keys;
    keys.reserve(block.size());
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (const NameInBlock &name : names) {
        const std::uint32_t start = std::uint32_t(keys.size());
        if (name.ascii) {
            for (std::uint16_t i = 0; i < name.length; ++i)
                keys.append(char(asciiFolded(static_cast<unsigned char>(bytesOf(block, name)[i]))));
        } else {
            const QString folded = QString::fromUtf8(bytesOf(block, name), name.length)
                                       .toCaseFolded();
            for (const QChar unit : folded)
                appendUnitKey(keys, unit.unicode());
        }
        keyed.push_back({name, start, std::uint32_t(keys.size()) - start});
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        const int folded = compareBytes(keys.constData() + a.keyStart, a.keyLength,
                                        keys.constData() + b.keyStart, b.keyLength);
        return folded != 0 ? folded < 0 : compareUnits(block, a.name, b.name) < 0;
    });
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = keyed[i].name;
}

// --- a locale's collation ---

// ASCII in the order of Unicode's root collation, which most languages keep for it character by
// character (Chinese and English among them; Turkish, for one, parts I from i): control
// characters, which it ignores, then blanks, punctuation, symbols, digits, and the letters.
constexpr char16_t rootAsciiOrder[] =
    u"\x01\x02\x03\x04\x05\x06\x07\x08\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a"
    u"\x1b\x1c\x1d\x1e\x1f\x7f"
    u"\t\n\v\f\r _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$"
    u"0123456789"
    u"AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz";
static_assert(std::size(rootAsciiOrder) == 128); // every character from 1 to 127, and the end

// Languages whose collation under ICU orders ASCII exactly as the root collation does, with no
// rule of their own for any ASCII character: Chinese (its pinyin, stroke and zhuyin rules place
// Chinese characters, letters beyond ASCII and Chinese ahead of the other scripts, which leaves
// punctuation, symbols, digits and Latin letters in their order) and English (no rules at all).
bool keepsRootAsciiOrder(QLocale::Language language)
{
    return collatesWithIcu() && (language == QLocale::Chinese || language == QLocale::English);
}

// Whether every name is printable ASCII, space to "~": under the root collation each of those
// characters has a weight of its own (both cases of a letter one, no difference in case counted)
// and none is ignored or read with its neighbours, so names of them are in the order of their
// characters' weights one by one, a name that begins another first. Control characters, which
// it ignores, are left to the collator.
bool allPrintableAscii(const QByteArray &block, const std::vector<NameInBlock> &names)
{
    constexpr std::uint64_t lanes = 0x0101010101010101u, high = lanes * 0x80;
    // Bytes below 0x80 all (ascii): one below 0x20 or equal to 0x7F.
    const auto holdsControl = [](std::uint64_t eight) {
        const std::uint64_t del = eight ^ (lanes * 0x7F);
        return (((eight - lanes * 0x20) & ~eight) | ((del - lanes) & ~del)) & high;
    };
    for (const NameInBlock &name : names) {
        if (!name.ascii)
            return false;
        const char *at = bytesOf(block, name), *const end = at + name.length;
        for (std::uint64_t eight; end - at >= 8; at += 8) {
            std::memcpy(&eight, at, sizeof eight);
            if (holdsControl(eight))
                return false;
        }
        for (; at < end; ++at) {
            if (*at < 0x20 || *at == 0x7F)
                return false;
        }
    }
    return true;
}

// The root collation's weights of printable ASCII, a letter's two cases one weight, as the
// weighted sort takes them.
ByteWeights rootAsciiWeights()
{
    ByteWeights weights;
    for (size_t c = 0; c < weights.size(); ++c)
        weights[c] = std::uint16_t(128 + c);
    for (std::uint16_t place = 0; place < 127; ++place) {
        const char16_t c = rootAsciiOrder[place];
        weights[c] = c >= u'a' && c <= u'z' ? weights[c - 32] : place;
    }
    return weights;
}

} // namespace

// The characters in that order, sorted by inserting each where the collator puts it: where the
// order holds (the common case) that is 126 comparisons, where a sort took about 1 500.
std::array<unsigned char, 128> asciiRanks(const QCollator &collator)
{
    std::array<char16_t, 127> characters;
    std::copy_n(rootAsciiOrder, characters.size(), characters.begin());
    auto compare = [&](char16_t a, char16_t b) {
        return collator.compare(QStringView(&a, 1), QStringView(&b, 1));
    };
    for (size_t i = 1; i < characters.size(); ++i) {
        const char16_t c = characters[i];
        size_t at = i;
        for (; at > 0 && compare(characters[at - 1], c) > 0; --at)
            characters[at] = characters[at - 1];
        characters[at] = c;
    }
    std::array<unsigned char, 128> ranks{};
    unsigned char rank = 0;
    for (size_t i = 0; i < characters.size(); ++i) {
        if (i == 0 || compare(characters[i - 1], characters[i]) != 0)
            ++rank;
        ranks[characters[i]] = rank;
    }
    return ranks;
}

namespace {

// The exact order of a sequence of names under the collator, told pair by pair: each name is
// decoded once, as the second of one pair and then the first of the next.
class CollatedOrder
{
public:
    CollatedOrder(const QCollator &collator, const QByteArray &block, const NameInBlock &first)
        : m_collator(collator), m_block(block)
    {
        m_previousText = m_decoder.decode(view(first), first.ascii, m_previous);
    }

    // The name before next, or the same name; next then becomes the name before.
    bool nextInOrder(const NameInBlock &next)
    {
        const QStringView text = m_decoder.decode(view(next), next.ascii, m_next);
        const int byLocale = m_collator.compare(m_previousText, text);
        const bool inOrder = (byLocale != 0 ? byLocale : m_previousText.compare(text)) <= 0;
        std::swap(m_previous, m_next);
        m_previousText = text; // its units now belong to m_previous, which moved with them
        return inOrder;
    }

private:
    QByteArrayView view(const NameInBlock &name) const
    {
        return QByteArrayView(bytesOf(m_block, name), name.length);
    }

    const QCollator &m_collator;
    const QByteArray &m_block;
    Decoder m_decoder;
    std::vector<char16_t> m_previous, m_next;
    QStringView m_previousText;
};

// Sorting by the collator name against name costs a collation per comparison, and sort keys
// for every name cost several times the names' own memory. So the names are first sorted by a
// cheap stand-in (ASCII characters by their place under the collator, other bytes after them)
// and the result checked pair by pair under the collator itself: a sequence whose every
// neighbouring pair is in order is sorted. Only when the check fails is the collator sorted by
// in full.
void sortCollated(const QCollator &collator, const QByteArray &block,
                  std::vector<NameInBlock> &names)
{
    const std::array<unsigned char, 128> ranks = asciiRanks(collator);
    ByteWeights weights;
    for (size_t c = 0; c < weights.size(); ++c)
        weights[c] = std::uint16_t(c < 128 ? ranks[c] : 128 + c);
    sortWeighted(block, names, weights);
    if (names.empty())
        return;
    CollatedOrder order(collator, block, names[0]);
    bool sorted = true;
    for (size_t i = 1; i < names.size() && sorted; ++i)
        sorted = order.nextInOrder(names[i]);
    if (sorted)
        return;

    // The full sort, over the names decoded once into one block of code units.
    struct Decoded
    {
        NameInBlock name;
        std::uint32_t unitStart;
        std::uint32_t unitLength;
    };
    std::vector<char16_t> units;
    units.reserve(size_t(block.size()));
    std::vector<Decoded> decoded;
    decoded.reserve(names.size());
    Decoder decoder;
    std::vector<char16_t> buffer;
    for (const NameInBlock &name : names) {
        const QStringView text =
            decoder.decode(QByteArrayView(bytesOf(block, name), name.length), name.ascii, buffer);
        decoded.push_back({name, std::uint32_t(units.size()), std::uint32_t(text.size())});
        units.insert(units.end(), text.utf16(), text.utf16() + text.size());
    }
    std::sort(decoded.begin(), decoded.end(), [&](const Decoded &a, const Decoded &b) {
        const QStringView ua(units.data() + a.unitStart, a.unitLength);
        const QStringView ub(units.data() + b.unitStart, b.unitLength);
        const int byLocale = collator.compare(ua, ub);
        return byLocale != 0 ? byLocale < 0 : ua.compare(ub) < 0;
    });
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = decoded[i].name;
}

} // namespace

void widenAscii(const char *bytes, qsizetype length, char16_t *units)
{
    const auto widenEight = [&](qsizetype at) {
        unsigned char eight[8];
        std::memcpy(eight, bytes + at, 8);
        char16_t wide[8];
        for (int k = 0; k < 8; ++k)
            wide[k] = eight[k];
        std::memcpy(units + at, wide, sizeof wide);
    };
    if (length < 8) {
        for (qsizetype i = 0; i < length; ++i)
            units[i] = static_cast<unsigned char>(bytes[i]);
        return;
    }
    // Eight at a time, the last eight ending at the name's end: they may widen again what the
    // eight before widened, to the same units.
    for (qsizetype i = 0; i < length - 8; i += 8)
        widenEight(i);
    widenEight(length - 8);
}

NameInBlock nameInBlock(QByteArrayView name, std::uint32_t start)
{
    NameInBlock result;
    result.start = start;
    result.length = std::uint16_t(name.size());
    // Eight bytes at a time: the snapshot asks this of every name it reads.
    const char *at = name.data(), *const end = at + name.size();
    std::uint64_t bits = 0;
    for (std::uint64_t eight; end - at >= 8; at += 8) {
        std::memcpy(&eight, at, sizeof eight);
        bits |= eight;
    }
    for (; at < end; ++at)
        bits |= static_cast<unsigned char>(*at);
    result.ascii = (bits & 0x8080808080808080u) == 0;
    return result;
}

void sortNames(const QByteArray &block, std::vector<NameInBlock> &names)
{
    const QLocale locale = orderLocale();
    // The C locale has no collation of its own and Qt's ignores the case setting there.
    if (locale.language() == QLocale::C) {
        if (bytesInUnitOrder(block, names))
            sortFoldedBytes(block, names);
        else
            sortFoldedKeyed(block, names);
        return;
    }
    // Camera and scanner names: their order needs no collator (the language's, which ICU makes
    // from its rules, is the larger part of a small folder's start).
    if (keepsRootAsciiOrder(locale.language()) && allPrintableAscii(block, names)) {
        sortWeighted(block, names, rootAsciiWeights());
        return;
    }
    sortCollated(listCollator(locale), block, names);
}
