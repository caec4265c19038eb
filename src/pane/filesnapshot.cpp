#include "pane/filesnapshot.h"

#include "pane/filepattern.h"
#include "pane/folderpath.h"
#include "platform/files.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <vector>

void FileSnapshot::setFolder(const QString &folder)
{
    m_folder = toFolderPath(folder);
    refresh();
}

void FileSnapshot::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    refresh();
}

namespace {

// A name with its case-folded form, folded once for both the pattern and the sort.
struct ListedName
{
    QString folded;
    QString name;
};

bool isCLocale(const QCollator &collator) { return collator.locale().language() == QLocale::C; }

QCollator listCollator()
{
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

// Names equal under the locale's order keep a fixed order among themselves: by their units.
void sortListed(std::vector<ListedName> &listed)
{
    const QCollator collator = listCollator();
    // The C locale has no collation of its own and Qt's ignores the case setting there: the
    // folded forms in unit order are the order.
    if (isCLocale(collator)) {
        std::sort(listed.begin(), listed.end(), [](const ListedName &a, const ListedName &b) {
            const int byFolded = QStringView(a.folded).compare(QStringView(b.folded));
            return byFolded != 0 ? byFolded < 0 : a.name < b.name;
        });
        return;
    }
    // One sort key per name, then plain key comparisons: far cheaper than collating pairs.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(listed.size());
    for (const ListedName &entry : listed)
        keys.push_back(collator.sortKey(entry.name));
    std::vector<size_t> order(listed.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byLocale = keys[a].compare(keys[b]);
        return byLocale != 0 ? byLocale < 0 : listed[a].name < listed[b].name;
    });
    std::vector<ListedName> sorted;
    sorted.reserve(listed.size());
    for (size_t i : order)
        sorted.push_back(std::move(listed[i]));
    listed = std::move(sorted);
}

QStringList namesOf(std::vector<ListedName> &listed)
{
    QStringList names;
    names.reserve(qsizetype(listed.size()));
    for (ListedName &entry : listed)
        names.append(std::move(entry.name));
    return names;
}

} // namespace

void FileSnapshot::refresh()
{
    m_names.clear();
    if (m_folder.isEmpty())
        return;
    const auto files = listFiles(m_folder);
    if (!files)
        return;
    const FilePattern pattern(m_pattern);
    std::vector<ListedName> listed;
    listed.reserve(size_t(files->size()));
    for (const QString &name : *files) {
        QString folded = name.toCaseFolded();
        if (pattern.matchesFolded(folded))
            listed.push_back({std::move(folded), name});
    }
    sortListed(listed);
    m_names = namesOf(listed);
}

void sortByLocale(QStringList &names)
{
    std::vector<ListedName> listed;
    listed.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names))
        listed.push_back({name.toCaseFolded(), name});
    sortListed(listed);
    names = namesOf(listed);
}
