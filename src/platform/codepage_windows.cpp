#include "platform/codepage.h"

#include <QHash>

#include <windows.h>

// The Windows code page number a CodePage converts with.
struct CodePage::Converter
{
    UINT page = 0;
};

namespace {

// The iconv names the program and its tests use, and the "CPnnn" / "WINDOWS-nnn" forms.
UINT pageNumber(const QByteArray &name)
{
    static const QHash<QByteArray, UINT> known = {
        {"GBK", 936},        {"GB2312", 936},     {"EUC-CN", 936},      {"GB18030", 54936},
        {"BIG5", 950},       {"BIG-5", 950},      {"SHIFT_JIS", 932},   {"SJIS", 932},
        {"EUC-KR", 949},     {"UHC", 949},        {"ISO-8859-1", 28591}, {"LATIN1", 28591},
        {"ISO-8859-15", 28605}, {"KOI8-R", 20866}, {"US-ASCII", 20127}, {"ASCII", 20127},
        {"ISO-2022-JP", 50220},
        {"UTF-8", CP_UTF8},  {"UTF8", CP_UTF8},
    };
    const QByteArray upper = name.toUpper();
    if (auto it = known.constFind(upper); it != known.constEnd())
        return *it;
    for (const QByteArray &prefix : {QByteArray("CP"), QByteArray("WINDOWS-"), QByteArray("IBM")}) {
        if (upper.startsWith(prefix)) {
            bool ok = false;
            const uint number = upper.mid(prefix.size()).toUInt(&ok);
            return ok ? UINT(number) : 0;
        }
    }
    return 0;
}

// Whether the system converts with the page: IsValidCodePage asks exactly that, for the pages
// whose converters are libraries of their own (GB18030, ISO-2022) as for the table-driven ones.
bool pageExists(UINT page)
{
    return page != 0 && page != CP_UTF8 && IsValidCodePage(page);
}

// The code pages that take neither flags nor a default character: GB18030, which holds every
// character, and the stateful ISO-2022 and ISCII ones.
bool takesNoDefaultChar(UINT page)
{
    return page == 54936 || page == 42 || (page >= 50220 && page <= 50229)
        || (page >= 57002 && page <= 57011);
}

// Bytes of text in the page; false when some unit has no code there.
bool encodeExactly(UINT page, QStringView text, QByteArray &out)
{
    const auto *units = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length = int(text.size());
    if (takesNoDefaultChar(page)) {
        // GB18030 refuses only a lone surrogate, which WC_ERR_INVALID_CHARS reports.
        const DWORD flags = page == 54936 ? WC_ERR_INVALID_CHARS : 0;
        const int size = WideCharToMultiByte(page, flags, units, length, nullptr, 0, nullptr,
                                             nullptr);
        if (size <= 0)
            return false;
        out.resize(size);
        return WideCharToMultiByte(page, flags, units, length, out.data(), size, nullptr, nullptr)
            == size;
    }
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, units, length, nullptr, 0,
                                         "?", &usedDefault);
    if (size <= 0 || usedDefault)
        return false;
    out.resize(size);
    WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, units, length, out.data(), size, "?",
                        &usedDefault);
    return !usedDefault;
}

// Text from bytes that all decode; false when some do not.
bool decodeExactly(UINT page, const char *bytes, int length, QString &out)
{
    const int size = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes, length, nullptr, 0);
    if (size <= 0)
        return false;
    out.resize(size);
    MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes, length,
                        reinterpret_cast<wchar_t *>(out.data()), size);
    return true;
}

} // namespace

const CodePage &CodePage::system()
{
    // The ANSI code page; a system set to UTF-8 (65001) writes UTF-8.
    static const CodePage page(GetACP() == CP_UTF8 ? QByteArray("UTF-8")
                                                   : "CP" + QByteArray::number(uint(GetACP())));
    return page;
}

CodePage::CodePage(const QByteArray &name)
    : m_name(name), m_utf8(pageNumber(name) == CP_UTF8), m_everyCharacter(m_utf8),
      m_valid(m_utf8), m_asciiAsItself(m_utf8)
{
    if (m_utf8)
        return;
    const UINT page = pageNumber(name);
    if (!pageExists(page))
        return;
    m_toBytes = std::make_unique<Converter>(Converter{page});
    m_toText = std::make_unique<Converter>(Converter{page});
    m_valid = true;
    m_everyCharacter = page == 54936;
}

CodePage::~CodePage() = default;

// The ANSI code pages are not told apart here: only UTF-8 is read straight.
namespace {

// The code pages known to keep no state and to start every character of several bytes with a
// byte of 0x80 and above (GB18030's four-byte ones hold ASCII digits only after such a byte):
// GBK, Big5, Shift_JIS, the Korean one, GB18030.
bool leadsAboveAscii(UINT page)
{
    return page == 936 || page == 950 || page == 932 || page == 949 || page == 54936;
}

} // namespace

bool CodePage::readsAsciiAsItself() const
{
    return m_utf8 || (m_toText && leadsAboveAscii(m_toText->page));
}

QByteArray CodePage::encodeConverted(QStringView text) const
{
    QByteArray out;
    if (text.isEmpty() || encodeExactly(m_toBytes->page, text, out))
        return out;
    // Some unit has no code: one unit at a time, so that each such unit, each half of a
    // surrogate pair included, becomes one "?".
    out.clear();
    out.reserve(text.size() * 2);
    QByteArray one;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size()
            && text[i + 1].isLowSurrogate();
        if (pair && encodeExactly(m_toBytes->page, text.mid(i, 2), one)) {
            out.append(one);
            ++i;
        } else if (!text[i].isSurrogate() && encodeExactly(m_toBytes->page, text.mid(i, 1), one)) {
            out.append(one);
        } else {
            out.append('?');
        }
    }
    return out;
}

bool CodePage::writeStandaloneConverted(char *&, QStringView) const
{
    // A code page may carry state from one piece to the next (ISO-2022): the whole text goes
    // to Windows at once.
    return false;
}

QString CodePage::decodeConverted(QByteArrayView bytes, bool *whole) const
{
    QString out;
    const bool exact = bytes.isEmpty()
        || decodeExactly(m_toText->page, bytes.constData(), int(bytes.size()), out);
    if (whole)
        *whole = exact;
    if (exact)
        return out;
    // Some bytes do not decode: one character at a time, each the shortest run of bytes that
    // decodes, and U+FFFD for a byte that starts none.
    out.clear();
    QString one;
    qsizetype i = 0;
    while (i < bytes.size()) {
        int taken = 0;
        for (int length = 1; length <= 4 && i + length <= bytes.size(); ++length) {
            if (decodeExactly(m_toText->page, bytes.constData() + i, length, one)) {
                taken = length;
                break;
            }
        }
        if (taken == 0) {
            out.append(QChar::ReplacementCharacter);
            ++i;
        } else {
            out.append(one);
            i += taken;
        }
    }
    return out;
}

bool CodePage::decodesWholeConverted(QByteArrayView bytes) const
{
    return bytes.isEmpty()
        || MultiByteToWideChar(m_toText->page, MB_ERR_INVALID_CHARS, bytes.constData(),
                               int(bytes.size()), nullptr, 0)
        > 0;
}
