#pragma once
// Every text the list file writer shows its user, in one place: the checks of the list file's
// name, the question before an existing file is replaced, and a list that cannot be written.
// What it shares with the runs (a forbidden character, why a system call failed) comes from the
// engine's texts.

#include "platform/files.h"

#include <QString>

// No list file name was given.
QString noListNameMessage();
// The name given is the rename log's.
QString listNameIsLogMessage();
// Whether to replace the file of that name already in the folder.
QString replaceListQuestion(const QString &name);
// The list could not be written to path, for that reason.
QString listUnwritableMessage(const QString &path, SystemError error);
