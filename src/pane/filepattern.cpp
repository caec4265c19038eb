#include "pane/filepattern.h"

#include "platform/text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace {

// An ASCII byte as its case-folded unit.
char16_t foldedAscii(char byte) { return asciiFolded(static_cast<unsigned char>(byte)); }

// Classic two-pointer wildcard match with backtracking to the last "*": linear in practice,
// never exponential.
bool wildcardMatch(QStringView pattern, QStringView name)
{
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        // The star first: a "*" in the name (Linux allows one) is no reason to take the
        // pattern's "*" as plain text.
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

FilePattern::FilePattern(const QString &text)
{
    for (const QString &part : text.split(u';')) {
        const QString pattern = part.trimmed().toCaseFolded();
        if (pattern.isEmpty())
            continue;
        const QStringView afterStar = QStringView(pattern).mid(1);
        const bool starThenText = pattern.front() == u'*' && !afterStar.contains(u'*')
            && !afterStar.contains(u'?');
        Part shape{pattern, pattern == u"*.*", starThenText};
        if (shape.everyFile) {
            // For the shortcut, a star with nothing after it: every name ends so.
            shape.asciiEndingLength = 0;
        } else if (starThenText && afterStar.size() <= 8
            && std::all_of(afterStar.begin(), afterStar.end(),
                           [](QChar c) { return c.unicode() < 0x80; })) {
            char bytes[8] = {}, letters[8] = {};
            for (qsizetype i = 0; i < afterStar.size(); ++i) {
                bytes[i] = char(afterStar[i].unicode());
                letters[i] = bytes[i] >= 'a' && bytes[i] <= 'z' ? 0x20 : 0;
            }
            shape.asciiEndingLength = afterStar.size();
            std::memcpy(&shape.asciiEnding, bytes, 8);
            std::memcpy(&shape.asciiEndingLetters, letters, 8);
        }
        m_patterns.append(shape);
    }
}

bool FilePattern::matches(const QString &name) const
{
    return !m_patterns.isEmpty() && matchesFolded(name.toCaseFolded());
}

// The rule, in one place: whether one pattern of the text matches a folded name.
bool FilePattern::partMatches(const Part &pattern, QStringView folded)
{
    // "*.*" stands for every file, an extensionless one included.
    if (pattern.everyFile)
        return true;
    // What wildcardMatch answers for this shape, without its walk: the name ends with the text
    // after the "*".
    return pattern.starThenText ? folded.endsWith(QStringView(pattern.folded).mid(1))
                                : wildcardMatch(pattern.folded, folded);
}

bool FilePattern::matchesFolded(QStringView folded) const
{
    return std::any_of(m_patterns.begin(), m_patterns.end(),
                       [&](const Part &pattern) { return partMatches(pattern, folded); });
}

bool FilePattern::matchesAscii(QByteArrayView name) const
{
    QVarLengthArray<char16_t, 256> folded; // made only for a pattern without an ASCII ending
    for (const Part &pattern : m_patterns) {
        if (pattern.asciiEndingLength >= 0) {
            // The shortcut: the name's last bytes at once (the pattern's units folded are lower
            // case, so a letter matches with its 0x20 bit set).
            const qsizetype length = pattern.asciiEndingLength;
            if (length > name.size())
                continue;
            char bytes[8] = {};
            std::memcpy(bytes, name.data() + name.size() - length, size_t(length));
            std::uint64_t ending;
            std::memcpy(&ending, bytes, 8);
            if ((ending | pattern.asciiEndingLetters) == pattern.asciiEnding)
                return true;
            continue;
        }
        if (folded.size() != name.size()) {
            folded.resize(name.size());
            std::transform(name.begin(), name.end(), folded.begin(), foldedAscii);
        }
        if (partMatches(pattern, QStringView(folded.data(), folded.size())))
            return true;
    }
    return false;
}
