#pragma once
// The system's form of absolute paths: its separator, how a path is made absolute and clean,
// and the roots paths lie under.

#include <QChar>
#include <QString>

// The separator of folder paths: "/" on POSIX, "\" on Windows.
QChar folderSeparator();

// path made absolute and clean: relative ones taken from the process's working folder (on
// Windows "C:" and "C:x" from drive C's own working folder, as the system keeps one per
// drive), "." and ".." resolved (the root is its own parent), in the system's separators, and
// ending in a separator only at a root ("/"; "C:\" or "\\server\share\" on Windows).
QString absoluteCleanPath(const QString &path);

// The root an absolute clean path lies under: "/" on POSIX, the drive ("C:\") or the share
// ("\\server\share\") on Windows.
QString pathRoot(const QString &absolutePath);

// A root that is always there: "/" on POSIX, the drive that holds Windows on Windows.
QString systemRoot();
