#include "pane/filesnapshot.h"

#include "pane/filepattern.h"
#include "pane/folderpath.h"

#include <QStringDecoder>

#include <cstring>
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
// matched as their bytes, with no text made for them.
class NameMatcher
{
public:
    explicit NameMatcher(const QString &pattern) : m_pattern(pattern) {}

    bool matches(QByteArrayView name, bool ascii) const
    {
        return ascii ? m_pattern.matchesAscii(name)
                     : m_pattern.matchesFolded(QString::fromUtf8(name).toCaseFolded());
    }

private:
    FilePattern m_pattern;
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
    QString result;
    readName(position, result);
    return result;
}

void FileSnapshot::readName(qsizetype position, QString &name) const
{
    if (position < 0 || position >= count()) {
        name.clear();
        return;
    }
    const NameInBlock &entry = m_names[size_t(position)];
    const char *bytes = m_block.constData() + entry.start;
    if (!entry.ascii) {
        name = QString::fromUtf8(bytes, entry.length);
        return;
    }
    // ASCII, the common case, widens byte for byte into the room name has: cheaper than
    // decoding. Neighbouring names are often equally long.
    if (name.size() != entry.length)
        name.resize(entry.length);
    widenAscii(bytes, entry.length, reinterpret_cast<char16_t *>(name.data()));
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
