#pragma once
// The file list as a snapshot: the files of one folder that match one pattern, in the order in
// force: by name (the user's locale order without regard to case), by capture time or by
// modification time. It is read again only when the folder or the pattern is set or refresh()
// is called; between those, position i always gives the same name.

#include "pane/localtime.h"
#include "pane/nameorder.h"
#include "platform/folderfiles.h"
#include "platform/folderlisting.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <algorithm>
#include <vector>

// The orders of the file list. By capture time: the time a photo or video's metadata says it
// was taken, else the local time of its last change; by modification time: its last change.
// Equal times keep the name order between them.
enum class FileOrder { Name, Taken, Modified };

class FileSnapshot
{
public:
    // Told how far the reading of the files' times has come (done of total files), every so
    // often while a snapshot in an order by time is read.
    using ReadingProgress = std::function<void(qsizetype done, qsizetype total)>;

    // Sets the folder (taken to the folder path format) and reads it again.
    void setFolder(const QString &folder);
    // The same with the folder's files taken from a reading of it made just now, so that the
    // folder is not read twice for one change.
    void setFolder(const QString &folder, FolderListing listing);
    // Sets the pattern text, handed on unchanged, and reads the folder again.
    void setPattern(const QString &pattern);
    // Reads the folder again; a folder that cannot be read gives an empty list.
    void refresh();

    QString folderPath() const { return m_folder; }
    QString pattern() const { return m_pattern; }
    qsizetype count() const { return qsizetype(m_names.size()); }
    // The name at position, or an empty text outside the list.
    QString name(qsizetype position) const;
    // The same into name, reusing its room where it can.
    void readName(qsizetype position, QString &name) const;
    QStringList names() const;
    // Whether the name at position is the file's own name exactly: false where the folder's
    // bytes for it read as a text that names another entry or none (isExactUtf8), as a Linux
    // name that is not valid UTF-8 does. Such a name is shown, but no run acts on it.
    bool isExact(qsizetype position) const
    {
        // Asked for every file of a run: most folders have no such name at all.
        return m_inexact.empty() || position < 0 || position >= count()
            || !std::binary_search(m_inexact.begin(), m_inexact.end(), nameIndex(position));
    }

    // Whether the name at position is ASCII all through (false outside the list).
    bool isAscii(qsizetype position) const
    {
        return position >= 0 && position < count() && m_names[size_t(nameIndex(position))].ascii;
    }

    // Puts the list in order, the folder not read again. The times an order needs are read once
    // for the snapshot and kept, also through a refresh: a file is read again only when its
    // size or last change differ, so switching orders back and forth reads nothing twice.
    void setOrder(FileOrder order);
    FileOrder order() const { return m_order; }
    void setReadingProgress(ReadingProgress progress) { m_progress = std::move(progress); }
    // The time the order in force placed position by, as a local time: the capture time (or
    // the last change) by capture time, the last change by modification time; none by name or
    // for a file whose time could not be read at all.
    std::optional<LocalTime> orderTime(qsizetype position) const;

private:
    // What is kept of a file for the orders by time, beside its name.
    struct FileTimes
    {
        FileStamp stamp;
        LocalTime taken = 0;  // the capture time, else the local time of the last change
        bool stamped = false; // stamp read
        bool read = false;    // taken read
    };

    void take(FolderListing listing, bool sameFolder);
    void readTimes();
    void placeInOrder();
    QByteArrayView nameAt(size_t index) const
    {
        const NameInBlock &entry = m_names[index];
        return QByteArrayView(m_block.constData() + entry.start, entry.length);
    }
    qsizetype nameIndex(qsizetype position) const
    {
        return m_positions.empty() ? position : qsizetype(m_positions[size_t(position)]);
    }

    QString m_folder;
    QString m_pattern;
    // The listed names' bytes as the folder gave them (the reading's own block when it holds
    // mostly listed names), and where each name sits, in the list's order.
    QByteArray m_block;
    std::vector<NameInBlock> m_names;
    FileOrder m_order = FileOrder::Name;
    // Beside m_names, in name order: each file's times, once an order by time needed them.
    std::vector<FileTimes> m_times;
    // The times of the snapshot before, in the same folder, for the files that are still
    // there under this or another name.
    std::vector<FileTimes> m_earlier;
    // The name indexes in the order in force; empty by name.
    std::vector<std::uint32_t> m_positions;
    ReadingProgress m_progress;
    // The indexes in m_names, ascending, of the names that are not exact: none in most folders.
    std::vector<qsizetype> m_inexact;
};

// Sorts names in ascending text order of the user's locale without regard to case; names equal
// under that order keep a fixed order among themselves. Digits compare as characters.
void sortByLocale(QStringList &names);
