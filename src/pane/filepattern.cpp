#include "pane/filepattern.h"

namespace {

// Classic two-pointer wildcard match with backtracking to the last "*": linear in practice,
// never exponential.
bool wildcardMatch(QStringView pattern, QStringView name)
{
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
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
        if (!pattern.isEmpty())
            m_patterns.append(pattern);
    }
}

bool FilePattern::matches(const QString &name) const
{
    return !m_patterns.isEmpty() && matchesFolded(name.toCaseFolded());
}

bool FilePattern::matchesFolded(QStringView folded) const
{
    for (const QString &pattern : m_patterns) {
        // "*.*" stands for every file, an extensionless one included.
        if (pattern == u"*.*" || wildcardMatch(pattern, folded))
            return true;
    }
    return false;
}
