#pragma once
// What an undo does with each line of the run it takes back, newest first: take the file back,
// report it gone, or report the line unclear or damaged. Where the log alone does not tell the
// names, the folder's names as they stand at that moment decide. Never a guess.

#include "engine/logreader.h"
#include "engine/runfiles.h"
#include "platform/codepage.h"

#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

struct UndoStep
{
    enum class Kind {
        Restore, // rename current back to original
        Missing, // the folder holds nothing under current: left alone
        Unclear, // the log does not tell the names for sure: left alone
        Damaged, // a line too long for any entry: left alone
    };
    Kind kind = Kind::Restore;
    QString current;  // the name the entry gave the file (Restore: as the folder spells it)
    QString original; // the name the entry took from it
    QString line;     // the entry line (Unclear); the first 200 characters of it (Damaged)
    // Restore without asking the folder first: the logged new name is the name itself, on a
    // file system that compares names exactly, so the rename tells whether it is still there.
    // Neither name holds a line end, and the original is no hidden name.
    bool unchecked = false;

    bool operator==(const UndoStep &) const = default;
};

// The folder's names as an undo finds them. Only a regular file counts as held: an undo renames
// nothing else, whatever a line names. Asked of the run's files where they tell a name exactly;
// else (a file system that folds case, a name the code page wrote as "?") the folder is listed
// once and followed through the undo's own renames.
class UndoFolder
{
public:
    UndoFolder(RunFiles &files, const QString &folder);
    // Over the entries given, followed through renamed() alone.
    explicit UndoFolder(const FolderEntries &entries);

    // Whether the folder holds a regular file of exactly that name.
    bool holds(const QString &name);
    // Whether the file of that name may be renamed without asking the folder first: names are
    // asked of the run's files, which tell them exactly, and the name is none of the folder's
    // few entries that are no regular file (listed once, at the first call). The rename then
    // tells whether the file is there.
    bool renamesUnasked(QStringView name);
    // The names a logged name fits: itself, and where page cannot write every character and
    // the name holds a "?", every name page writes the same.
    QStringList fitting(const QString &logged, const CodePage &page);
    // The undo renamed from to to.
    void renamed(const QString &from, const QString &to);

private:
    QSet<QString> &listed();

    RunFiles *m_files = nullptr;
    QString m_folder;
    std::optional<QSet<QString>> m_names;    // the regular files, once listed
    std::optional<QSet<QString>> m_notFiles; // the rest: subfolders, links and the like
    bool m_notFilesUnknown = false;          // they could not be listed
    const CodePage *m_writtenPage = nullptr; // the page m_written is made for
    QMultiHash<QString, QString> m_written;
};

// The step for a line of the run (UndoLines' order, newest first), or none for a line the
// undo passes over: entries of other kinds than renamed, entries whose old and new names are
// the same, and entries that name an excluded file (no run writes those). A name the code page
// wrote as "?" fits a folder name that the code page writes the same. Unclear, as only a log an
// older version wrote can hold them: an entry with a carriage return or line feed in a name,
// and an entry right after a line of no entry form (older, the line before it in the log: it
// may be the end of a split line).
std::optional<UndoStep> undoStep(const UndoLines::Line &line,
                                 const std::optional<UndoLines::Line> &older, UndoFolder &folder,
                                 QStringView ownName);

// Whether undoStep gives a step for the line, as the folder stands: the count an undo asks
// about, which needs no more of the folder than the names of lines that read as refusals too.
bool takesStep(const UndoLines::Line &line, UndoFolder &folder, QStringView ownName);

// The steps of an undo of lines (oldest first, in one code page) over the folder's entries, as
// the undo would take them were every rename to a free name to go through: for the tests.
QList<UndoStep> planUndo(const QStringList &lines, const FolderEntries &folderEntries,
                         const CodePage &codePage, QStringView ownName);
