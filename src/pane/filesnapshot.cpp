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

void FileSnapshot::refresh()
{
    m_names.clear();
    if (m_folder.isEmpty())
        return;
    auto files = listFiles(m_folder);
    if (!files)
        return;
    const FilePattern pattern(m_pattern);
    files->removeIf([&](const QString &name) { return !pattern.matches(name); });
    sortByLocale(*files);
    m_names = std::move(*files);
}

namespace {

// Sorts order by key, names equal under the key keeping a fixed order by their own units.
template <typename Key>
void sortByKeys(QStringList &names, const std::vector<Key> &keys,
                int (*compare)(const Key &, const Key &))
{
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int byKey = compare(keys[size_t(a)], keys[size_t(b)]);
        if (byKey != 0)
            return byKey < 0;
        return names[a] < names[b];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (qsizetype i : order)
        sorted.append(names[i]);
    names = std::move(sorted);
}

} // namespace

void sortByLocale(QStringList &names)
{
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);

    // The C locale has no collation of its own and Qt's ignores the case setting there: fold
    // the case and compare the units.
    if (collator.locale().language() == QLocale::C) {
        std::vector<QString> folded;
        folded.reserve(size_t(names.size()));
        for (const QString &name : std::as_const(names))
            folded.push_back(name.toCaseFolded());
        sortByKeys<QString>(names, folded, [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseSensitive);
        });
        return;
    }

    // One sort key per name, then plain key comparisons: far cheaper than collating pairs.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names))
        keys.push_back(collator.sortKey(name));
    sortByKeys<QCollatorSortKey>(names, keys, [](const QCollatorSortKey &a,
                                                 const QCollatorSortKey &b) {
        return a.compare(b);
    });
}
