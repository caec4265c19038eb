#pragma once
// The folder path format of the file pane: absolute, in the system's separators ("/srv/photos",
// "C:\Photos"), with no trailing separator except at a root ("/", "C:\"), and the one way a
// file's full path is joined from it.

#include "platform/files.h"

#include <QString>
#include <QStringList>

#include <expected>

// Any path, relative ones taken from the process's working folder, in the folder path format.
QString toFolderPath(const QString &path);

// Whether the folder path is a root (ends in the separator).
bool isRootFolder(const QString &folderPath);

// folder + separator + name, the separator left out where the folder already ends in one.
QString joinPath(const QString &folderPath, const QString &name);

// The root the folder lies under ("/", "C:\") and the names of the folders below it down to
// the folder itself, outermost first.
QString folderRoot(const QString &folderPath);
QStringList foldersBelowRoot(const QString &folderPath);

// A folder that is always there, where the pane starts when nothing else can be read.
QString fallbackFolder();

// The folder the window opens for a path given to it (on its command line, or dropped onto it):
// the folder the path names, resolved as resolveFolder resolves every folder the user names;
// for a file (or any entry that is not a folder) the folder that holds it, as the path names
// it. The errors of resolveFolder.
std::expected<QString, SystemError> folderToOpen(const QString &path);
