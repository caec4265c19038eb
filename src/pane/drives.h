#pragma once
// The drives of the drive list, and the working folder each of them keeps.
//
// On Windows the drives are the drive letters, and a path lies on the drive it starts with.
// Elsewhere every mounted volume (a real file system, see mountedVolumes) is one drive, and a
// path lies on the volume whose root is its longest leading run of whole path components, so
// /home/ann lies on /home when /home is mounted of its own, else on "/". The program's own
// drive is the one that holds its executable. Each drive remembers one working folder, as a
// system with drive letters keeps one per drive: at start the process's working folder on the
// drive that holds it and the one the system keeps on every other drive (the root on POSIX);
// afterwards the last folder the folder list showed on that drive.

#include "platform/volumes.h"

#include <QList>
#include <QString>

class Drives
{
public:
    // The mounted volumes, the process's working folder and the executable's folder.
    Drives();
    // Given volumes (a root that does not exist stands for a drive that cannot be read), the
    // process's working folder and the program's own folder. The fallback folder ("/") is
    // added when missing, so every absolute path lies on some drive.
    Drives(QList<Volume> volumes, const QString &processFolder, const QString &ownFolder);

    const QList<Volume> &volumes() const { return m_volumes; }
    qsizetype count() const { return m_volumes.size(); }
    QString root(qsizetype drive) const { return m_volumes.value(drive).root; }

    // The drive a path (made absolute and clean) lies on.
    qsizetype driveOf(const QString &path) const;
    qsizetype ownDrive() const { return m_ownDrive; }

    QString workingFolder(qsizetype drive) const { return m_working.value(drive); }
    // The folder list now shows folder: it becomes the working folder of its drive.
    void noteFolder(const QString &folder);

    // The drive change: the folder the folder list shows afterwards (the drive's working folder
    // when that can be read, else shownFolder, unchanged) and the drive that folder lies on,
    // which the drive list is to show. Never fails and never reports. While the folder list
    // shows nothing yet (shownFolder empty), an unreadable working folder gives way to the
    // drive's root and then to the fallback folder, so the list starts somewhere.
    struct Change
    {
        QString folder;
        qsizetype drive = 0;
    };
    Change change(qsizetype drive, const QString &shownFolder) const;

private:
    QList<Volume> m_volumes;
    QList<QString> m_working;
    qsizetype m_ownDrive = 0;
};
