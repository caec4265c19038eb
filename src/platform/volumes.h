#pragma once
// The mounted volumes that stand for drives where a platform has no drive letters.

#include <QByteArray>
#include <QList>
#include <QString>

struct Volume
{
    QString root;   // mount point, in the folder path format ("/", "/home", "/media/usb")
    QString type;   // file system type as the mount table gives it
    bool operator==(const Volume &) const = default;
};

// The user's real file systems, sorted by root; pseudo file systems (proc, sysfs, cgroup, ...)
// and memory file systems other than /tmp are left out. "/" is always among them.
QList<Volume> mountedVolumes();

// The same choice made on a mount table in the /proc/self/mounts format; no entry is checked
// against the file system.
QList<Volume> volumesFromMountTable(const QByteArray &table);
