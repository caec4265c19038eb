#include "platform/codepage.h"
#include "platform/utf8_text.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <iconv.h>
#include <langinfo.h>
#include <string>
#include <unordered_map>

// One iconv descriptor, reset before every conversion. The program converts on one thread only.
struct CodePage::Converter
{
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    // Whether every ASCII unit becomes its own single byte, as in GBK and most code pages.
    bool asciiAsItself = false;
    // Whether, reading bytes, a byte below 0x80 right after another is always that ASCII
    // character: the code pages without state whose characters of several bytes start with a
    // byte of 0x80 and above (their later bytes may be ASCII's). Runs of ASCII then go
    // straight into the text, and iconv sees only the bytes around the others.
    bool asciiRunsAsThemselves = false;
    // The text of each such run of other bytes once iconv has given it whole: a log's lines
    // hold the same few words again and again. Emptied when it grows past a few thousand.
    mutable std::unordered_map<std::string, std::u16string> runTexts;
    // Each other unit's bytes once iconv has given them, where they may be joined to others as
    // they are: one to four bytes of 0x80 and above, or the "?" of a unit it cannot represent (a
    // stateful code page's escapes are not, and surrogates go to iconv in pairs). Empty when
    // they may not. A log line is mostly ASCII names around a few Chinese characters: this way
    // iconv sees each character once per run instead of every line.
    mutable std::unordered_map<char16_t, QByteArray> unitBytes;

    const QByteArray &bytesOf(char16_t unit) const
    {
        auto found = unitBytes.find(unit);
        if (found != unitBytes.end())
            return found->second;
        QByteArray bytes;
        append(QStringView(&unit, 1), bytes);
        const bool joinable = bytes == "?"
            || (!bytes.isEmpty() && bytes.size() <= 4
                && std::all_of(bytes.begin(), bytes.end(),
                               [](char b) { return static_cast<unsigned char>(b) >= 0x80; }));
        return unitBytes.emplace(unit, joinable ? bytes : QByteArray()).first->second;
    }

    // Writes each unit's bytes as bytesOf gives them from at (room for four a unit), ASCII as
    // itself (asciiAsItself only); false, part-written, at the first unit whose bytes may not be
    // joined so.
    bool writeJoined(QStringView text, char *&at) const
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype ascii = writeLeadingAscii(at, text.sliced(i));
            at += ascii;
            i += ascii;
            if (i == text.size())
                break;
            const char16_t unit = text[i].unicode();
            if (QChar::isSurrogate(unit))
                return false;
            const QByteArray &bytes = bytesOf(unit);
            if (bytes.isEmpty())
                return false;
            at = std::copy(bytes.begin(), bytes.end(), at);
        }
        return true;
    }

    Converter(const char *to, const char *from) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(cd);
    }
    bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
    void reset() const { iconv(cd, nullptr, nullptr, nullptr, nullptr); }

    // Appends the bytes of units (UTF-16 to the code page) to out: one "?" for each unit that
    // cannot be represented, and at the end the converter back in its first state (a stateful
    // code page's shift back written), so that ASCII bytes may follow.
    void append(QStringView units, QByteArray &out) const
    {
        reset();
        const qsizetype start = out.size();
        out.resize(start + units.size() * 4 + 16);
        char *in = const_cast<char *>(reinterpret_cast<const char *>(units.utf16()));
        size_t inLeft = size_t(units.size()) * 2;
        char *dst = out.data() + start;
        size_t outLeft = size_t(out.size() - start);
        auto grow = [&] {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = size_t(out.size() - used);
        };
        while (inLeft > 0) {
            if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1))
                break;
            if (errno == E2BIG) {
                grow();
                continue;
            }
            // An unrepresentable unit (or a lone surrogate): one "?" for it, then go on.
            if (outLeft == 0)
                grow();
            *dst++ = '?';
            --outLeft;
            in += 2;
            inLeft -= 2;
            reset();
        }
        while (iconv(cd, nullptr, nullptr, &dst, &outLeft) == size_t(-1) && errno == E2BIG)
            grow();
        out.resize(dst - out.data());
    }
};

namespace {

bool isUtf8Name(const QByteArray &name)
{
    const QByteArray n = name.toUpper();
    return n == "UTF-8" || n == "UTF8";
}

QByteArray localeCodeset()
{
    // QCoreApplication has run setlocale(LC_ALL, "") by the time anything asks.
    const char *set = nl_langinfo(CODESET);
    QByteArray name = set ? QByteArray(set) : QByteArray();
    // The C/POSIX locale reports plain ASCII; the program writes UTF-8 there.
    if (name.isEmpty() || name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII")
        return "UTF-8";
    return name;
}

// The code pages known to keep no state and to start every character of several bytes with a
// byte of 0x80 and above (GB18030's four-byte ones hold ASCII digits only after such a byte).
bool leadsAboveAscii(const QByteArray &name)
{
    static const QByteArray pages[] = {"GBK",     "GB2312", "EUC-CN", "GB18030", "CP936",
                                       "BIG5",    "BIG-5",  "BIG5-HKSCS", "EUC-TW", "SHIFT_JIS",
                                       "SJIS",    "CP932",  "EUC-JP",  "EUC-KR",  "CP949", "UHC"};
    const QByteArray upper = name.toUpper();
    return std::find(std::begin(pages), std::end(pages), upper) != std::end(pages);
}

} // namespace

const CodePage &CodePage::system()
{
    static const CodePage page(localeCodeset());
    return page;
}

CodePage::CodePage(const QByteArray &name)
    : m_name(name), m_utf8(isUtf8Name(name)),
      m_everyCharacter(m_utf8 || name.toUpper() == "GB18030"), m_valid(m_utf8),
      m_asciiAsItself(m_utf8)
{
    if (m_utf8)
        return;
    m_toBytes = std::make_unique<Converter>(name.constData(), "UTF-16LE");
    m_toText = std::make_unique<Converter>("UTF-16LE", name.constData());
    m_valid = m_toBytes->ok() && m_toText->ok();
    m_everyCharacter = m_everyCharacter && m_valid;
    if (m_toBytes->ok()) {
        char16_t ascii[128];
        QByteArray expected(128, Qt::Uninitialized);
        for (int c = 0; c < 128; ++c) {
            ascii[c] = char16_t(c);
            expected[c] = char(c);
        }
        QByteArray bytes;
        m_toBytes->append(QStringView(ascii, 128), bytes);
        m_toBytes->asciiAsItself = bytes == expected;
    }
    // Joined bytes carry no state (writeStandaloneConverted).
    m_asciiAsItself = m_valid && m_toBytes->asciiAsItself;
    m_toText->asciiRunsAsThemselves = m_asciiAsItself && leadsAboveAscii(name);
}

CodePage::~CodePage() = default;

bool CodePage::readsAsciiAsItself() const
{
    return m_utf8 || (m_toText && m_toText->asciiRunsAsThemselves);
}

QByteArray CodePage::encodeConverted(QStringView text) const
{
    QByteArray out;
    if (m_toBytes->asciiAsItself) {
        out.resize(text.size() * 4);
        char *at = out.data();
        if (m_toBytes->writeJoined(text, at)) {
            out.truncate(at - out.constData());
            return out;
        }
        out.clear();
    }
    m_toBytes->append(text, out);
    return out;
}

bool CodePage::writeStandaloneConverted(char *&at, QStringView text) const
{
    // Joined bytes carry no state; anything else goes to iconv with the whole text.
    return m_toBytes->asciiAsItself && m_toBytes->writeJoined(text, at);
}

namespace {

// Writes the text of bytes by the converter (the code page to UTF-16) into out from its unit
// written on, moving written past it and growing out where it must: U+FFFD for each byte that
// starts no character, and whole false when there was one.
void decodeInto(iconv_t cd, QByteArrayView bytes, QString &out, qsizetype &written, bool *whole)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (out.size() - written < bytes.size() + 16)
        out.resize(written + bytes.size() + 16);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *dst = reinterpret_cast<char *>(out.data() + written);
    size_t outLeft = size_t(out.size() - written) * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG || outLeft < 2) {
            const qsizetype used = (dst - reinterpret_cast<char *>(out.data()));
            out.resize(out.size() * 2);
            dst = reinterpret_cast<char *>(out.data()) + used;
            outLeft = size_t(out.size()) * 2 - size_t(used);
            continue;
        }
        if (whole)
            *whole = false;
        *reinterpret_cast<char16_t *>(dst) = QChar::ReplacementCharacter;
        dst += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    written = (dst - reinterpret_cast<char *>(out.data())) / 2;
}

bool isAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// Where a run of bytes that are not all ASCII, starting at from, ends: at the second of two
// ASCII bytes in a row, a character's start in the code pages whose runs of ASCII read as
// themselves, or at the end.
qsizetype otherRunEnd(QByteArrayView bytes, qsizetype from)
{
    qsizetype end = from + 1;
    while (end < bytes.size() && !(isAscii(bytes[end]) && isAscii(bytes[end - 1])))
        ++end;
    return end;
}

} // namespace

QString CodePage::decodeConverted(QByteArrayView bytes, bool *whole) const
{
    if (whole)
        *whole = true;
    // These code pages take at least one byte a unit.
    QString out(bytes.size() + 16, Qt::Uninitialized);
    qsizetype written = 0;
    if (!m_toText->asciiRunsAsThemselves) {
        decodeInto(m_toText->cd, bytes, out, written, whole);
        out.truncate(written);
        return out;
    }
    const qsizetype n = bytes.size();
    for (qsizetype at = 0; at < n;) {
        qsizetype ascii = at;
        char16_t *units = reinterpret_cast<char16_t *>(out.data());
        while (ascii < n && isAscii(bytes[ascii]))
            units[written++] = char16_t(bytes[ascii++]);
        if (ascii == n)
            break;
        const qsizetype end = otherRunEnd(bytes, ascii);
        const QByteArrayView run = bytes.sliced(ascii, end - ascii);
        std::string key(run.constData(), size_t(run.size()));
        auto known = m_toText->runTexts.find(key);
        if (known != m_toText->runTexts.end()) {
            std::copy(known->second.begin(), known->second.end(),
                      reinterpret_cast<char16_t *>(out.data()) + written);
            written += qsizetype(known->second.size());
        } else {
            const qsizetype from = written;
            bool runWhole = true;
            decodeInto(m_toText->cd, run, out, written, &runWhole);
            if (runWhole) {
                if (m_toText->runTexts.size() > 4096)
                    m_toText->runTexts.clear();
                const char16_t *text = reinterpret_cast<const char16_t *>(out.constData()) + from;
                m_toText->runTexts.emplace(std::move(key), std::u16string(text, size_t(written - from)));
            } else if (whole) {
                *whole = false;
            }
        }
        at = end;
    }
    out.truncate(written);
    return out;
}

bool CodePage::decodesWholeConverted(QByteArrayView bytes) const
{
    if (!m_toText->asciiRunsAsThemselves) {
        bool whole = true;
        decodeConverted(bytes, &whole);
        return whole;
    }
    // As decodeConverted reads them, the text of the runs of other bytes only looked up, or
    // made for iconv's answer.
    const qsizetype n = bytes.size();
    for (qsizetype at = 0; at < n;) {
        while (at < n && isAscii(bytes[at]))
            ++at;
        if (at == n)
            break;
        const qsizetype end = otherRunEnd(bytes, at);
        const QByteArrayView run = bytes.sliced(at, end - at);
        if (!m_toText->runTexts.contains(std::string(run.constData(), size_t(run.size())))) {
            bool whole = true;
            decodeConverted(run, &whole);
            if (!whole)
                return false;
        }
        at = end;
    }
    return true;
}
