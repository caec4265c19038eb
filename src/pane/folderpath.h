#pragma once
// The folder path format of the file pane: absolute, with no trailing separator except at the
// root, and the one way a file's full path is joined from it.

#include <QString>

// Any path, relative ones taken from the process's working folder, in the folder path format.
QString toFolderPath(const QString &path);

// Whether the folder path is the root of the file system (ends in the separator).
bool isRootFolder(const QString &folderPath);

// folder + separator + name, the separator left out where the folder already ends in one.
QString joinPath(const QString &folderPath, const QString &name);
