#pragma once
// What an undo of the last run does, worked out from the log's block and the folder's names
// before anything is renamed: the renamed entries reversed, newest first, each read back
// against the folder where the log alone does not tell the names. Never a guess.

#include "engine/logreader.h"
#include "platform/codepage.h"
#include "platform/files.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

struct UndoStep
{
    enum class Kind {
        Restore, // rename current back to original
        Missing, // the folder holds nothing under current: left alone
        Unclear, // the log does not tell the names for sure: left alone
    };
    Kind kind = Kind::Restore;
    QString current;  // the name the entry gave the file (Restore: as the folder spells it)
    QString original; // the name the entry took from it
    QString line;     // the entry line (Unclear)

    bool operator==(const UndoStep &) const = default;
};

// The steps, newest entry first. Passed over: entries of other kinds than renamed, entries
// whose old and new names are the same, and entries that name an excluded file (no run writes
// those). folderEntries are the folder's entries (listAllEntries); the plan follows its own
// renames through them, so that chains and swaps come back in order. Only a regular file is
// taken for an entry's new name: a subfolder, a link or another kind of entry of that name is
// left alone as a name the folder does not hold (Missing). A name the code page
// wrote as "?" fits a folder name that the code page writes the same. Unclear, as only a log an
// older version wrote can hold them: an entry with a carriage return or line feed in a name,
// and an entry right after a line of no entry form (it may be the end of a split line).
QList<UndoStep> planUndo(const LogBlock &block, const FolderEntries &folderEntries,
                         const CodePage &codePage, QStringView ownName);

// How many steps planUndo gives for block, whatever the folder holds.
qsizetype undoableEntries(const LogBlock &block, QStringView ownName);
