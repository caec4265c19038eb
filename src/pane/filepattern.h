#pragma once
// The file list's pattern: "*" any run of characters, "?" any one character, letters without
// regard to case, "*.*" every file (names without an extension too), several patterns
// separated by ";". Blanks around each pattern are ignored; an empty pattern matches nothing.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QList>
#include <QStringList>

#include <cstdint>

// The pattern every start of the program begins with, in the window and on the command line.
inline constexpr QStringView startPattern = u"*.JPG";

class FilePattern
{
public:
    explicit FilePattern(const QString &text);
    bool matches(const QString &name) const;
    // The same for a name already case-folded (QString::toCaseFolded).
    bool matchesFolded(QStringView foldedName) const;
    // The same for a name of ASCII bytes, folded on the way: the file list reads most names so.
    // A star then at most eight ASCII units, the usual shape, is a shortcut that looks at the
    // name's last bytes at once (tested against matchesFolded over generated names).
    bool matchesAscii(QByteArrayView name) const;

private:
    struct Part
    {
        QString folded; // non-empty
        // "*.*", or a "*" and then text without wildcards, the usual shape ("*.JPG"): those
        // need no wildcard walk.
        bool everyFile = false;
        bool starThenText = false;
        // For a star then at most eight ASCII units: those units as bytes, and 0x20 for each
        // letter among them, so that an ASCII name's last bytes match when, with those bits
        // set, they are these bytes ("*.*" as a star and no units). -1 for any other pattern.
        qsizetype asciiEndingLength = -1;
        std::uint64_t asciiEnding = 0;
        std::uint64_t asciiEndingLetters = 0;
    };
    static bool partMatches(const Part &pattern, QStringView foldedName);

    QList<Part> m_patterns;
};
