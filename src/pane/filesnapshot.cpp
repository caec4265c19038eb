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

void FileSnapshot::setFolder(const QString &folder, const FolderListing &listing)
{
    m_folder = toFolderPath(folder);
    take(listing);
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
    if (const auto listing = readFolder(m_folder))
        take(*listing);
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

void FileSnapshot::take(const FolderListing &listing)
{
    m_block.clear();
    m_names.clear();
    NameMatcher matcher(m_pattern);
    // The names the pattern takes are copied from the listing as they are met; most often
    // that is nearly all of them, so the block is sized for all at once.
    m_block.reserve(listing.fileNames.size());
    listing.forEachFile([&](QByteArrayView name) {
        if (name.size() > std::numeric_limits<std::uint16_t>::max()
            || m_block.size() + name.size() > std::numeric_limits<std::uint32_t>::max())
            return;
        const NameInBlock entry = nameInBlock(name, std::uint32_t(m_block.size()));
        if (!matcher.matches(name, entry.ascii))
            return;
        m_block.append(name.data(), name.size());
        m_names.push_back(entry);
    });
    m_block.squeeze();
    m_names.shrink_to_fit();
    sortNames(m_block, m_names);
}

QString FileSnapshot::name(qsizetype position) const
{
    if (position < 0 || position >= count())
        return QString();
    const NameInBlock &entry = m_names[size_t(position)];
    return QString::fromUtf8(m_block.constData() + entry.start, entry.length);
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
