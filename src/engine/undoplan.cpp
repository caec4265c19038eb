#include "engine/undoplan.h"

#include "engine/namehelpers.h"
#include "engine/prescan.h"
#include "engine/renamelog.h"

#include <algorithm>

namespace {

constexpr QChar replacement = QChar::ReplacementCharacter; // bytes that did not decode
// How much of a damaged line its message quotes.
constexpr qsizetype damagedQuoted = 200;

// The name as the code page writes it and reads it back: "?" for what it cannot hold.
QString writtenForm(const QString &name, const CodePage &page)
{
    return page.decode(page.encode(name));
}

// Whether the logged name is the name itself: none of its characters can have been written in
// place of another.
bool isCertain(QStringView logged, const CodePage &page)
{
    return !logged.contains(replacement) && (page.writesEveryCharacter() || !logged.contains(u'?'));
}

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

// Where "改名为" stands in text from on, or -1: its first character sought on its own, which
// Qt does a block of units at a time, where a search for the three is made for long texts.
qsizetype separatorAt(QStringView text, qsizetype from = 0)
{
    for (qsizetype at = text.indexOf(logEntrySeparator.front(), from); at >= 0;
         at = text.indexOf(logEntrySeparator.front(), at + 1)) {
        if (text.sliced(at).startsWith(logEntrySeparator))
            return at;
    }
    return -1;
}

// The one reading of a plain renamed entry, as views of the line: the renamed entry's ending
// and none of the refusals', one "改名为", both names there. None for any other line, which
// takes the long way.
std::optional<std::pair<QStringView, QStringView>> plainRenamedReading(QStringView line)
{
    if (!line.endsWith(renamedEnding) || line.endsWith(duplicateEnding)
        || line.endsWith(illegalEnding) || line.endsWith(failedEnding))
        return std::nullopt;
    const QStringView names = line.chopped(renamedEnding.size());
    const qsizetype at = separatorAt(names);
    if (at <= 0 || separatorAt(names, at + 1) >= 0)
        return std::nullopt;
    const QStringView newName = names.sliced(at + logEntrySeparator.size());
    if (newName.isEmpty())
        return std::nullopt;
    return std::pair{names.first(at), newName};
}

// Whether the line has one of the entry forms (readEntryLine's kind), without a copy.
bool hasEntryForm(QStringView line)
{
    for (const QStringView ending : {duplicateEnding, illegalEnding, failedEnding, renamedEnding}) {
        if (line.endsWith(ending))
            return separatorAt(line.chopped(ending.size())) >= 0;
    }
    return false;
}

bool holdLineEnd(const QList<std::pair<QString, QString>> &readings)
{
    return std::any_of(readings.begin(), readings.end(), [](const auto &reading) {
        return holdsLineEnd(reading.first) || holdsLineEnd(reading.second);
    });
}

} // namespace

UndoFolder::UndoFolder(RunFiles &files, const QString &folder) : m_files(&files), m_folder(folder)
{
}

namespace {

QSet<QString> regularFiles(const FolderEntries &entries)
{
    QSet<QString> names(entries.names.begin(), entries.names.end());
    for (const QString &name : entries.notRegularFiles)
        names.remove(name);
    return names;
}

} // namespace

UndoFolder::UndoFolder(const FolderEntries &entries)
    : m_names(regularFiles(entries)),
      m_notFiles(QSet<QString>(entries.notRegularFiles.begin(), entries.notRegularFiles.end()))
{
}

QSet<QString> &UndoFolder::listed()
{
    if (!m_names) {
        // A folder that cannot be listed now holds, as far as the undo can tell, nothing.
        const auto entries = m_files->listEntries(m_folder);
        m_names.emplace();
        if (entries) {
            *m_names = regularFiles(*entries);
            m_notFiles.emplace(entries->notRegularFiles.begin(), entries->notRegularFiles.end());
        }
    }
    return *m_names;
}

bool UndoFolder::holds(const QString &name)
{
    if (!m_names && m_files) {
        if (const std::optional<bool> held = m_files->holdsFile(name))
            return *held;
    }
    return listed().contains(name);
}

bool UndoFolder::renamesUnasked(QStringView name)
{
    if (!m_files || m_names || !m_files->comparesNamesExactly())
        return false;
    if (!m_notFiles) {
        const auto notFiles = m_files->listNotRegularFiles(m_folder);
        m_notFiles.emplace();
        if (notFiles)
            *m_notFiles = QSet<QString>(notFiles->begin(), notFiles->end());
        else
            m_notFilesUnknown = true;
    }
    return !m_notFilesUnknown && (m_notFiles->isEmpty() || !m_notFiles->contains(name.toString()));
}

QStringList UndoFolder::fitting(const QString &logged, const CodePage &page)
{
    if (page.writesEveryCharacter() || !logged.contains(u'?'))
        return holds(logged) ? QStringList{logged} : QStringList{};
    if (m_writtenPage != &page) {
        m_written.clear();
        for (const QString &name : std::as_const(listed()))
            m_written.insert(writtenForm(name, page), name);
        m_writtenPage = &page;
    }
    return m_written.values(logged);
}

void UndoFolder::renamed(const QString &from, const QString &to)
{
    if (m_names) {
        m_names->remove(from);
        m_names->insert(to);
    }
    if (m_writtenPage) {
        m_written.remove(writtenForm(from, *m_writtenPage), from);
        m_written.insert(writtenForm(to, *m_writtenPage), to);
    }
}

namespace {

// The one reading of a plain renamed entry: read from its bytes where it could be, else from
// its text.
std::optional<std::pair<QStringView, QStringView>> plainReading(const UndoLines::Line &line)
{
    if (const auto &names = line.plainNames())
        return std::pair<QStringView, QStringView>{names->first, names->second};
    return plainRenamedReading(line.text());
}

} // namespace

bool takesStep(const UndoLines::Line &line, UndoFolder &folder, QStringView ownName)
{
    if (line.tooLong)
        return true;
    // Most lines are renamed entries with one "改名为": told apart without a copy of a name.
    if (const auto plain = plainReading(line)) {
        const auto [oldName, newName] = *plain;
        return oldName != newName && !isExcludedFile(oldName, ownName)
            && !isExcludedFile(newName, ownName);
    }
    const auto [readings, onlyPresent] = readingsToUndo(line.text(), ownName);
    if (!onlyPresent)
        return !readings.isEmpty();
    return std::any_of(readings.begin(), readings.end(),
                       [&](const auto &reading) { return folder.holds(reading.second); });
}

std::optional<UndoStep> undoStep(const UndoLines::Line &line,
                                 const std::optional<UndoLines::Line> &older, UndoFolder &folder,
                                 QStringView ownName)
{
    if (line.tooLong)
        return UndoStep{UndoStep::Kind::Damaged, {}, {}, line.text().left(damagedQuoted)};
    const CodePage &page = *line.page;
    const bool afterNoEntry = line.afterEmptyLine
        || (older && (older->tooLong || (!older->plainNames() && !hasEntryForm(older->text()))));
    // Most lines: one sure reading, its new name the name itself; the rename asks the folder.
    if (const auto plain = plainReading(line); plain && !afterNoEntry) {
        const auto [oldName, newName] = *plain;
        if (oldName == newName || isExcludedFile(oldName, ownName)
            || isExcludedFile(newName, ownName))
            return std::nullopt;
        // Names read from the line's bytes are ASCII with no "?" and no line end.
        const bool sure = line.plainNames()
            || (!holdsLineEnd(oldName) && !holdsLineEnd(newName) && isCertain(oldName, page)
                && (page.writesEveryCharacter() || !newName.contains(u'?')));
        if (sure && !isHiddenName(oldName) && folder.renamesUnasked(newName)) {
            if (const auto &names = line.plainNames())
                return UndoStep{UndoStep::Kind::Restore, names->second, names->first, {}, true};
            return UndoStep{UndoStep::Kind::Restore, newName.toString(), oldName.toString(), {},
                            true};
        }
    }
    const auto [readings, onlyPresent] = readingsToUndo(line.text(), ownName);
    if (readings.isEmpty())
        return std::nullopt;
    const auto fitting = [&, onlyPresent = onlyPresent](const QString &newName) {
        if (!onlyPresent)
            return folder.fitting(newName, page);
        return folder.holds(newName) ? QStringList{newName} : QStringList{};
    };
    // Read as the refusal, it has nothing to take back.
    if (onlyPresent && std::none_of(readings.begin(), readings.end(), [&](const auto &reading) {
            return folder.holds(reading.second);
        }))
        return std::nullopt;
    // A name with a line end in it, in a log an older version wrote, is no name to rename a
    // file to, nor a sure reading of the line.
    if (afterNoEntry || holdLineEnd(readings))
        return UndoStep{UndoStep::Kind::Unclear, {}, {}, line.text()};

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
    if (fits == 1 && isCertain(original, page))
        return UndoStep{UndoStep::Kind::Restore, current, original, {}};
    if (fits == 0 && readings.size() == 1)
        return UndoStep{UndoStep::Kind::Missing, readings.first().second, readings.first().first, {}};
    return UndoStep{UndoStep::Kind::Unclear, {}, {}, line.text()};
}

QList<UndoStep> planUndo(const QStringList &lines, const FolderEntries &folderEntries,
                         const CodePage &codePage, QStringView ownName)
{
    UndoFolder folder(folderEntries);
    QSet<QString> taken(folderEntries.names.begin(), folderEntries.names.end());
    QList<UndoStep> steps;
    for (qsizetype at = lines.size() - 1; at >= 0; --at) {
        const UndoLines::Line line(lines[at], false, &codePage, 0);
        std::optional<UndoLines::Line> older;
        if (at > 0)
            older = UndoLines::Line(lines[at - 1], false, &codePage, 0);
        const std::optional<UndoStep> step = undoStep(line, older, folder, ownName);
        if (!step)
            continue;
        steps.append(*step);
        // A taken original name stays as it is: the rename will refuse.
        if (step->kind == UndoStep::Kind::Restore && !taken.contains(step->original)) {
            folder.renamed(step->current, step->original);
            taken.remove(step->current);
            taken.insert(step->original);
        }
    }
    return steps;
}
