#include "pane/filesnapshot.h"

#include "pane/filepattern.h"
#include "pane/folderpath.h"

#include <QStringDecoder>

#include <limits>

void FileSnapshot::setFolder(const QString &folder)
{
    m_folder = toFolderPath(folder);
    refresh();
}

void FileSnapshot::setFolder(const QString &folder, FolderListing listing)
{
    m_folder = toFolderPath(folder);
    take(std::move(listing));
}

void FileSnapshot::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    refresh();
}

void FileSnapshot::refresh()
{
    m_block.clear();
    m_names.clear();
    if (m_folder.isEmpty())
        return;
    if (auto listing = readFolder(m_folder))
        take(std::move(*listing));
}

namespace {

// Whether the pattern matches a name given by its bytes. ASCII names, the common case, are
// folded on the way into one buffer, with no text made for them.
class NameMatcher
{
public:
    explicit NameMatcher(const QString &pattern) : m_pattern(pattern) {}

    bool matches(QByteArrayView name, bool ascii)
    {
        if (!ascii)
            return m_pattern.matchesFolded(QString::fromUtf8(name).toCaseFolded());
        m_folded.resize(size_t(name.size()));
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t c = static_cast<unsigned char>(name[i]);
            m_folded[size_t(i)] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        }
        return m_pattern.matchesFolded(QStringView(m_folded.data(), name.size()));
    }

private:
    FilePattern m_pattern;
    std::vector<char16_t> m_folded;
};

} // namespace

void FileSnapshot::take(FolderListing listing)
{
    m_block.clear();
    m_names.clear();
    NameMatcher matcher(m_pattern);
    const QByteArray &block = listing.fileNames;
    if (block.size() > std::numeric_limits<std::uint32_t>::max())
        return; // more than a folder's names can be
    m_names.reserve(size_t(listing.fileCount));
    qsizetype listedBytes = 0;
    listing.forEachFile([&](QByteArrayView name) {
        if (name.size() > std::numeric_limits<std::uint16_t>::max())
            return;
        const NameInBlock entry = nameInBlock(name, std::uint32_t(name.data() - block.data()));
        if (!matcher.matches(name, entry.ascii))
            return;
        m_names.push_back(entry);
        listedBytes += name.size();
    });
    if (listedBytes * 2 >= block.size()) {
        // Most names are listed, the common case: the reading's block is kept as it is.
        m_block = std::move(listing.fileNames);
    } else {
        // Few are: only theirs are kept.
        m_block.reserve(listedBytes);
        for (NameInBlock &entry : m_names) {
            const qsizetype start = m_block.size();
            m_block.append(block.constData() + entry.start, entry.length);
            entry.start = std::uint32_t(start);
        }
    }
    m_names.shrink_to_fit();
    sortNames(m_block, m_names);
}

QString FileSnapshot::name(qsizetype position) const
{
    if (position < 0 || position >= count())
        return QString();
    const NameInBlock &entry = m_names[size_t(position)];
    const char *bytes = m_block.constData() + entry.start;
    // ASCII, the common case, widens byte for byte: cheaper than decoding.
    return entry.ascii ? QString::fromLatin1(bytes, entry.length)
                       : QString::fromUtf8(bytes, entry.length);
}

QStringList FileSnapshot::names() const
{
    QStringList result;
    result.reserve(count());
    for (qsizetype i = 0; i < count(); ++i)
        result.append(name(i));
    return result;
}

void sortByLocale(QStringList &names)
{
    QByteArray block;
    std::vector<NameInBlock> entries;
    entries.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names)) {
        const QByteArray bytes = name.toUtf8();
        entries.push_back(nameInBlock(bytes, std::uint32_t(block.size())));
        block.append(bytes);
    }
    sortNames(block, entries);
    QStringList sorted;
    sorted.reserve(names.size());
    for (const NameInBlock &entry : entries)
        sorted.append(QString::fromUtf8(block.constData() + entry.start, entry.length));
    names = std::move(sorted);
}
