#pragma once
// Every text the engine shows its user, in one place: why a file operation failed, the input
// checks, a refused file, a log that cannot be used and the undo's question and reports.

#include "platform/files.h"

#include <QString>
#include <QStringList>

// A short Chinese reason for a system error ("没有写入权限", "磁盘空间不足", ...).
QString describeSystemError(SystemError error);

// The input checks of a run, each refusing it before anything is touched.
QString emptyListMessage();
QString noSearchTextMessage();
QString noFillTextMessage();
QString singleFillCharacterMessage();
// The message of a text that HasIllegalChars or HasControlChars refuses.
QString forbiddenCharactersMessage();

// A file a mode leaves alone: its new name would be empty or taken.
QString emptyNameMessage(const QString &name);
QString collisionMessage(const QString &oldName, const QString &newName);
// A file left alone because its name holds a line end (holdsLineEnd), named as one line holds it.
QString lineBreakMessage(const QString &name);
// A file left alone because its name has no exact text (RunHost::isListNameExact).
QString undecodableNameMessage(const QString &name);

// Whether to rename though count files' names cannot be written in the log's code page
// (unloggableNames), naming the first of them as one line holds it.
QString unloggableNamesQuestion(qsizetype count, const QString &firstName);

// A second run on a folder while another one holds its log renames nothing.
QString runInProgressMessage();

// A run that cannot write the folder's rename log renames nothing and says so.
QString logUnavailableMessage(const QString &folder, SystemError error);

// A run that could not write a file's entry to the rename log stops there and says which.
QString lostEntryMessage(const QString &folder, const QString &oldName, const QString &newName,
                         SystemError error);

// A file the system would not rename, and why (no reason where error is 0).
QString failureMessage(const QString &oldName, const QString &newName, SystemError error);

// A run that went to its end with files that failed for a reason of the system (their failed
// entries) says how many, once, at its end.
QString failuresMessage(qsizetype failed);

// How many failed files' lines (failureMessage) a run keeps for its end message's details.
inline constexpr qsizetype failureLinesShown = 20;

// The end message's details: the lines of the first failed files, one a line, then how many
// more failed where lines are fewer than failed.
QString failuresDetails(const QStringList &lines, qsizetype failed);

// A run stopped because the process was asked to end: what it renamed is all in the log.
QString interruptedMessage(const QString &folder);

// An undo that cannot read the folder's rename log, or the folder itself, restores nothing and
// says so.
QString logUnreadableMessage(const QString &folder, SystemError error);
// The same for a log whose last run decodes in no code page it may have been written in.
QString logUndecodableMessage(const QString &folder);
// The log could not be read on part-way through an undo (why: error, 0 where the system did not
// tell, as for a log another program cut short): the undo stopped there, the rest not taken back.
QString logUnreadablePartWayMessage(const QString &folder, SystemError error);
QString folderUnreadableMessage(const QString &folder, SystemError error);

// The undo's question, naming the run by its header's date and time and its count of renames.
QString undoQuestion(const QString &dateAndTime, qsizetype files);
// The folder's log has no run to take back.
QString nothingToUndoMessage();
// The undo's reports of a file it leaves alone: gone from its new name, or a line of the log
// whose names it cannot tell (shown as one line).
QString missingFileMessage(const QString &current, const QString &original);
QString unclearEntryMessage(const QString &line);
// A line of the log too long for any entry, by its first characters.
QString damagedLineMessage(const QString &start);
