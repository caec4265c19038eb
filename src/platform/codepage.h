#pragma once
// Text in a byte code page: the system's (the character set of the user's locale on POSIX,
// UTF-8 under the C/POSIX locale; the ANSI code page on Windows) or one given by name.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>
#include <span>

class CodePage;

// A text written again and again beside other texts (the fixed words of a log line), with its
// bytes in one code page made once where they are the same whatever text stands around it.
class FixedText
{
public:
    // Only the text, for lines that are made as text.
    explicit FixedText(QStringView text) : m_text(text) {}
    // With its bytes in page, which must outlive it.
    FixedText(QStringView text, const CodePage &page);

    QStringView text() const { return m_text; }

private:
    friend class CodePage;
    // The bytes are copied a block at a time, into room kept for a block more than they take.
    static constexpr qsizetype copyBlock = 16;
    QStringView m_text;
    const CodePage *m_page = nullptr; // the page m_bytes are in; none when they were not made
    QByteArray m_bytes;               // then padded to whole blocks
    qsizetype m_size = 0;             // how many of them are the text's
};

// One piece of a text encoded in pieces: any text, or a fixed text with the bytes it keeps.
class TextPiece
{
public:
    TextPiece(QStringView text) : m_text(text) {}
    TextPiece(const FixedText &text) : m_text(text.text()), m_fixed(&text) {}

    QStringView text() const { return m_text; }

private:
    friend class CodePage;
    QStringView m_text;
    const FixedText *m_fixed = nullptr;
};

class CodePage
{
public:
    // The code page the program's text files are written in and HasIllegalChars tests against.
    static const CodePage &system();

    // UTF-8, and GB18030 (which holds every character and reads every GBK text; GBK where the
    // system has no GB18030 converter): the pages a log written under another locale may be in.
    static const CodePage &utf8();
    static const CodePage &gb18030();

    // A code page by its iconv name, such as "GBK" or "UTF-8". Check isValid().
    explicit CodePage(const QByteArray &name);
    ~CodePage();
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    bool isValid() const { return m_valid; }
    QByteArray name() const;
    // Whether every character has bytes of its own here (UTF-8, GB18030), so that a "?" the
    // code page wrote was a "?" in the text; elsewhere it may stand for any character it cannot
    // hold.
    bool writesEveryCharacter() const { return m_everyCharacter; }
    // Whether ASCII text is written as its own bytes, so that the page holds it whole.
    bool writesAsciiAsItself() const { return m_asciiAsItself; }
    // Whether a byte below 0x80 at the start of bytes, or after another such byte or a whole
    // character, is that ASCII character: UTF-8, and the code pages without state whose
    // characters of several bytes start above ASCII (GBK, GB18030, ...). Text of ASCII and fixed
    // words may then be read straight from the bytes.
    bool readsAsciiAsItself() const;

    // The bytes of text. Every UTF-16 unit that cannot be represented, each half of a surrogate
    // pair the code page cannot hold included, becomes one "?".
    QByteArray encode(QStringView text) const;
    // Whether encode() writes every character of text as itself, none as "?".
    bool holdsWhole(QStringView text) const;
    // encode() of the pieces taken as one text, appended to out without that text being made,
    // then the bytes of after as they are: a log line is two names between fixed words and
    // ends in CR LF, and a run writes one for every file.
    void appendEncoded(QByteArray &out, std::span<const TextPiece> pieces,
                       QByteArrayView after = {}) const;
    // Text from bytes; bytes that do not decode become U+FFFD. With whole, whether every byte
    // decoded.
    QString decode(QByteArrayView bytes, bool *whole = nullptr) const;
    // Whether every byte decodes, without the text being made.
    bool decodesWhole(QByteArrayView bytes) const;

    // The character code of one UTF-16 unit taken on its own: its byte (0 to 255) when the code
    // page holds it as one byte; the first two bytes read as a 16-bit signed integer, lead byte
    // high, when it takes several (always negative); 63, the code of "?", when it cannot be
    // represented. A lone surrogate can never be represented.
    int charCode(char16_t unit) const;

private:
    friend class FixedText;
    // Writes a piece's bytes from at (room for four a unit), moving at past them, and answers
    // true where they are the same whatever text stands around it: the piece holds no
    // surrogate at either end, which may pair with one across the join, and the page writes it
    // without state; else false, what was written being left for the caller to drop.
    bool writePiece(char *&at, QStringView text) const;
    // The same for text holding no surrogate at either end.
    bool writeStandalone(char *&at, QStringView text) const;
    // encode(), decode() and writeStandalone() for a valid code page other than UTF-8, each
    // system by its own converter.
    QByteArray encodeConverted(QStringView text) const;
    QString decodeConverted(QByteArrayView bytes, bool *whole) const;
    bool decodesWholeConverted(QByteArrayView bytes) const;
    bool writeStandaloneConverted(char *&at, QStringView text) const;

    struct Converter;
    QByteArray m_name;
    bool m_utf8 = false;
    bool m_everyCharacter = false;
    bool m_valid = false; // UTF-8, or both converters made
    // Whether a piece of ASCII only is written as its own bytes, whatever stands around it.
    bool m_asciiAsItself = false;
    std::unique_ptr<Converter> m_toBytes;
    std::unique_ptr<Converter> m_toText;
};
