#include "engine/undoplan.h"

#include "engine/namehelpers.h"
#include "engine/prescan.h"
#include "engine/renamelog.h"

#include <QHash>
#include <algorithm>
#include <QSet>

namespace {

constexpr QChar replacement = QChar::ReplacementCharacter; // bytes that did not decode

// The folder's names as the plan leaves them so far, and which of its regular files fit a name
// as the log wrote it.
class PlannedFolder
{
public:
    PlannedFolder(const FolderEntries &entries, const CodePage &codePage)
        : m_names(entries.names.begin(), entries.names.end()),
          m_notFiles(entries.notRegularFiles.begin(), entries.notRegularFiles.end()),
          m_codePage(codePage)
    {
    }

    // Only a regular file fits: an undo renames nothing else, whatever a line names. Where the
    // code page holds every character, or the logged name has no "?", only the name itself
    // fits.
    QStringList fitting(const QString &logged)
    {
        if (m_codePage.writesEveryCharacter() || !logged.contains(u'?'))
            return isFile(logged) ? QStringList{logged} : QStringList{};
        if (!m_writtenIndexed) {
            for (const QString &name : std::as_const(m_names)) {
                if (!m_notFiles.contains(name))
                    m_written.insert(writtenForm(name), name);
            }
            m_writtenIndexed = true;
        }
        return m_written.values(logged);
    }

    // Whether the logged name is the name itself: none of its characters can have been
    // written in place of another.
    bool isCertain(const QString &logged) const
    {
        return !logged.contains(replacement)
            && (m_codePage.writesEveryCharacter() || !logged.contains(u'?'));
    }

    bool contains(const QString &name) const { return m_names.contains(name); }
    bool isFile(const QString &name) const
    {
        return m_names.contains(name) && !m_notFiles.contains(name);
    }

    void rename(const QString &from, const QString &to)
    {
        m_names.remove(from);
        m_names.insert(to);
        if (m_writtenIndexed) {
            m_written.remove(writtenForm(from), from);
            m_written.insert(writtenForm(to), to);
        }
    }

private:
    // The name as the code page writes it and reads it back: "?" for what it cannot hold.
    QString writtenForm(const QString &name) const
    {
        return m_codePage.decode(m_codePage.encode(name));
    }

    QSet<QString> m_names;
    QSet<QString> m_notFiles; // few: the folder's subfolders, links and the like
    const CodePage &m_codePage;
    QMultiHash<QString, QString> m_written;
    bool m_writtenIndexed = false;
};

// The readings of an entry line an undo may take back. A line of a renamed entry, or one that
// reads as a refusal and as a renamed entry whose new name ends like a refusal ("a改名为b，因重
// 名未执行！" from a replacement "b，因重名未执行"): the folder tells which it is (onlyPresent),
// taking it only where a file of exactly that new name is there, and else passing over it as
// the refusal.
struct UndoReadings
{
    QList<std::pair<QString, QString>> readings;
    bool onlyPresent = false;
};

UndoReadings readingsToUndo(const QString &line, QStringView ownName)
{
    const ReadEntry entry = readEntryLine(line);
    UndoReadings undo;
    if (entry.kind == LogEntry::Renamed) {
        undo.readings = entryReadings(entry.names);
    } else if (entry.kind && line.endsWith(renamedEnding)) {
        undo.readings = entryReadings(QStringView(line).chopped(renamedEnding.size()));
        undo.onlyPresent = true;
    }
    undo.readings.removeIf([&](const std::pair<QString, QString> &reading) {
        return reading.first == reading.second || isExcludedFile(reading.first, ownName)
            || isExcludedFile(reading.second, ownName);
    });
    return undo;
}

// Whether an entry line may be the end of a longer one that an older version of the program
// split at a line end in a name: the line before it in the block has no entry form. This
// version writes no such line inside a block (a line cut short by a run killed half-way is the
// last of its block), and its own names hold no line end.
bool mayBeSplit(const QStringList &lines, qsizetype at)
{
    return at > 0 && !readEntryLine(lines[at - 1]).kind;
}

bool holdLineEnd(const QList<std::pair<QString, QString>> &readings)
{
    return std::any_of(readings.begin(), readings.end(), [](const auto &reading) {
        return holdsLineEnd(reading.first) || holdsLineEnd(reading.second);
    });
}

} // namespace

qsizetype undoableEntries(const LogBlock &block, QStringView ownName)
{
    return std::count_if(block.entryLines.cbegin(), block.entryLines.cend(),
                         [&](const QString &line) {
                             const UndoReadings undo = readingsToUndo(line, ownName);
                             return !undo.onlyPresent && !undo.readings.isEmpty();
                         });
}

QList<UndoStep> planUndo(const LogBlock &block, const FolderEntries &folderEntries,
                         const CodePage &codePage, QStringView ownName)
{
    PlannedFolder folder(folderEntries, block.page ? *block.page : codePage);
    QList<UndoStep> steps;
    const QStringList &lines = block.entryLines;
    for (qsizetype at = lines.size() - 1; at >= 0; --at) {
        const QString &line = lines[at];
        const auto [readings, onlyPresent] = readingsToUndo(line, ownName);
        if (readings.isEmpty())
            continue;
        const auto fitting = [&, onlyPresent = onlyPresent](const QString &newName) {
            if (!onlyPresent)
                return folder.fitting(newName);
            return folder.contains(newName) ? QStringList{newName} : QStringList{};
        };
        // Read as the refusal, it has nothing to take back.
        if (onlyPresent && std::none_of(readings.begin(), readings.end(), [&](const auto &reading) {
                return folder.contains(reading.second);
            }))
            continue;
        // A name with a line end in it, in a log an older version wrote, is no name to rename
        // a file to, nor a sure reading of the line.
        if (mayBeSplit(lines, at) || holdLineEnd(readings)) {
            steps.append({UndoStep::Kind::Unclear, {}, {}, line});
            continue;
        }

        // Every reading with every folder name its new name fits: one in all, or none is sure.
        qsizetype fits = 0;
        QString original, current;
        for (const auto &[oldName, newName] : readings) {
            const QStringList names = fitting(newName);
            fits += names.size();
            if (names.size() == 1) {
                original = oldName;
                current = names.first();
            }
        }
        if (fits == 1 && folder.isCertain(original)) {
            steps.append({UndoStep::Kind::Restore, current, original, {}});
            // A taken original name stays as it is: the rename will refuse.
            if (!folder.contains(original))
                folder.rename(current, original);
        } else if (fits == 0 && readings.size() == 1) {
            steps.append({UndoStep::Kind::Missing, readings.first().second,
                          readings.first().first, {}});
        } else {
            steps.append({UndoStep::Kind::Unclear, {}, {}, line});
        }
    }
    return steps;
}
