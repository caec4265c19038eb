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

void sortByLocale(QStringList &names)
{
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);

    // One sort key per name, then plain key comparisons: far cheaper than collating pairs.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names))
        keys.push_back(collator.sortKey(name));
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int byLocale = keys[size_t(a)].compare(keys[size_t(b)]);
        if (byLocale != 0)
            return byLocale < 0;
        return names[a] < names[b];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (qsizetype i : order)
        sorted.append(names[i]);
    names = std::move(sorted);
}
