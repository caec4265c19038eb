#include "pane/filesnapshot.h"

#include "pane/capturetime.h"
#include "pane/filepattern.h"
#include "pane/folderpath.h"
#include "platform/utf8_text.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

// Where a file whose time cannot be read at all (gone since the listing) is placed: last.
constexpr std::int64_t noTime = std::numeric_limits<std::int64_t>::max();

} // namespace

void FileSnapshot::setFolder(const QString &folder)
{
    const QString path = toFolderPath(folder);
    if (path != m_folder) {
        // Another folder's times are of no use here.
        m_earlier.clear();
        m_times.clear();
    }
    m_folder = path;
    refresh();
}

void FileSnapshot::setFolder(const QString &folder, FolderListing listing)
{
    const QString path = toFolderPath(folder);
    take(std::move(listing), path == m_folder);
    m_folder = path;
    placeInOrder();
}

void FileSnapshot::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    refresh();
}

void FileSnapshot::refresh()
{
    // A folder that cannot be read gives an empty list.
    std::expected<FolderListing, SystemError> listing = FolderListing();
    if (!m_folder.isEmpty())
        listing = readFolder(m_folder);
    take(listing ? std::move(*listing) : FolderListing(), true);
    placeInOrder();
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

void FileSnapshot::take(FolderListing listing, bool sameFolder)
{
    if (!sameFolder)
        m_earlier.clear();
    else if (!m_times.empty())
        m_earlier = std::move(m_times);
    m_times.clear();
    m_positions.clear();
    m_block.clear();
    m_names.clear();
    m_inexact.clear();
    NameMatcher matcher(m_pattern);
    const QByteArray &block = listing.fileNames;
    if (block.size() > std::numeric_limits<std::uint32_t>::max())
        return; // more than a folder's names can be
    m_names.reserve(size_t(listing.fileCount));
    qsizetype listedBytes = 0;
    bool allAscii = true;
    listing.forEachFile([&](QByteArrayView name) {
        if (name.size() > std::numeric_limits<std::uint16_t>::max())
            return;
        const NameInBlock entry = nameInBlock(name, std::uint32_t(name.data() - block.data()));
        if (!matcher.matches(name, entry.ascii))
            return;
        m_names.push_back(entry);
        listedBytes += name.size();
        allAscii = allAscii && entry.ascii;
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
    // An ASCII name is always exact; only the others are looked at.
    for (size_t i = 0; !allAscii && i < m_names.size(); ++i) {
        const NameInBlock &entry = m_names[i];
        if (!entry.ascii
            && !isExactUtf8(QByteArrayView(m_block.constData() + entry.start, entry.length)))
            m_inexact.push_back(qsizetype(i));
    }
}

void FileSnapshot::setOrder(FileOrder order)
{
    m_order = order;
    placeInOrder();
}

void FileSnapshot::readTimes()
{
    const size_t count = m_names.size();
    const bool capture = m_order == FileOrder::Taken;
    if (m_times.size() == count && (!capture || std::all_of(m_times.begin(), m_times.end(),
                                                            [](const FileTimes &t) { return t.read; })))
        return;
    // The earlier times by the files' identity, for a file renamed since as well.
    QHash<std::uint64_t, const FileTimes *> earlier;
    if (m_times.size() != count) {
        earlier.reserve(qsizetype(m_earlier.size()));
        for (const FileTimes &times : m_earlier) {
            if (times.stamped)
                earlier.insert(times.stamp.identity, &times);
        }
        m_times.assign(count, FileTimes());
    }
    const FolderFiles files(m_folder);
    // A file whose capture time is to be read with no earlier reading to check against takes
    // its stamp from that reading: one opening of the file, not two.
    const bool stampWhenRead = capture && earlier.isEmpty();
    qsizetype toRead = 0;
    for (size_t i = 0; i < count; ++i) {
        FileTimes &times = m_times[i];
        if (!times.stamped && !stampWhenRead) {
            const std::optional<FileStamp> stamp = files.stamp(nameAt(i));
            times.stamped = true;
            if (!stamp) {
                times.read = true;
                times.stamp.modified = times.taken = noTime;
                continue;
            }
            times.stamp = *stamp;
            const FileTimes *before = earlier.value(stamp->identity);
            if (before && before->read && before->stamp.size == stamp->size
                && before->stamp.modified == stamp->modified) {
                times.taken = before->taken;
                times.read = true;
            }
        }
        toRead += !times.read;
    }
    earlier.clear();
    m_earlier = std::vector<FileTimes>();
    // The capture times not known yet, the one slow part: its progress is told.
    if (!capture || toRead == 0)
        return;
    QByteArray leading;
    qsizetype done = 0;
    for (size_t i = 0; i < count; ++i) {
        FileTimes &times = m_times[i];
        if (times.read)
            continue;
        if (m_progress && done % 64 == 0)
            m_progress(done, toRead);
        ++done;
        times.read = true;
        const QByteArrayView name = nameAt(i);
        std::optional<FileStamp> stamp = files.readStart(name, captureTimeReading, leading);
        CaptureTimeFound found;
        if (stamp) {
            found = captureTimeIn(leading);
            if (!found.time && found.mayLieFurther && stamp->size > leading.size()
                && files.readStart(name, captureTimeLongReading, leading))
                found = captureTimeIn(leading);
        } else if (times.stamped) {
            stamp = times.stamp; // stamped, but no longer readable
        } else {
            stamp = files.stamp(name); // a file that cannot be read may still tell its time
        }
        times.stamped = true;
        if (!stamp) {
            times.stamp.modified = times.taken = noTime;
            continue;
        }
        times.stamp = *stamp;
        times.taken = found.time ? *found.time : localTimeAt(stamp->modified);
    }
    if (m_progress)
        m_progress(done, toRead);
}

void FileSnapshot::placeInOrder()
{
    m_positions.clear();
    if (m_order == FileOrder::Name)
        return;
    readTimes();
    const bool byTaken = m_order == FileOrder::Taken;
    const auto key = [&](std::uint32_t index) {
        const FileTimes &times = m_times[index];
        return byTaken ? times.taken : times.stamp.modified;
    };
    m_positions.resize(m_names.size());
    std::iota(m_positions.begin(), m_positions.end(), std::uint32_t(0));
    // Equal times by their place in the name order.
    std::sort(m_positions.begin(), m_positions.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::int64_t ka = key(a), kb = key(b);
        return ka != kb ? ka < kb : a < b;
    });
}

std::optional<LocalTime> FileSnapshot::orderTime(qsizetype position) const
{
    if (m_order == FileOrder::Name || position < 0 || position >= count()
        || m_times.size() != m_names.size())
        return std::nullopt;
    const FileTimes &times = m_times[size_t(nameIndex(position))];
    if (times.stamp.modified == noTime)
        return std::nullopt;
    return m_order == FileOrder::Taken ? times.taken : localTimeAt(times.stamp.modified);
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
    const NameInBlock &entry = m_names[size_t(nameIndex(position))];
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
