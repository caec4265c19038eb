#pragma once
// The drives of the system: on Windows its drive letters, on POSIX the mounted volumes that
// stand for them.

#include <QByteArray>
#include <QList>
#include <QString>

struct Volume
{
    QString root;   // in the folder path format: a mount point ("/", "/home"), or "C:\"
    QString type;   // shown beside the root: the file system type, or the volume label
    bool operator==(const Volume &) const = default;
};

// The user's drives, sorted by root. On Windows every drive letter, each with its label. On
// POSIX the real file systems; pseudo file systems (proc, sysfs, cgroup, ...) and memory file
// systems other than /tmp are left out, and "/" is always among them.
QList<Volume> mountedVolumes();

// The working folder the system keeps for the drive of that root: on Windows the drive's own
// current folder (the process's working folder on its drive); on POSIX, which keeps one working
// folder only, the root itself.
QString driveWorkingFolder(const QString &root);

// POSIX: the choice of mountedVolumes made on a mount table in the /proc/self/mounts format;
// no entry is checked against the file system.
QList<Volume> volumesFromMountTable(const QByteArray &table);
