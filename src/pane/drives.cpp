/*
 * Assigns paths to drives by their longest matching root and keeps one working folder per drive.
 * m_volumes and m_working run in parallel, indexed by drive number, so the volumes must be
 * complete before the working folders are filled in. noteFolder updates that state, while change
 * only reads it.
 */
#include "pane/drives.h"

#include "pane/folderpath.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool liesUnder(const QString &path, const QString &root)
{
    if (isRootFolder(root))
        return path.startsWith(root);
    // The separator after the root keeps /homes from counting as under /home.
    return path == root || path.startsWith(joinPath(root, QString()));
}

} // namespace

Drives::Drives()
    : Drives(mountedVolumes(), QDir::currentPath(), QCoreApplication::applicationDirPath())
{
}

Drives::Drives(QList<Volume> volumes, const QString &processFolder, const QString &ownFolder)
    : m_volumes(std::move(volumes))
{
    for (Volume &volume : m_volumes)
        volume.root = toFolderPath(volume.root);
    // On POSIX "/"; on Windows the drive of the system, which is always among the drives.
    const QString base = fallbackFolder();
    if (std::none_of(m_volumes.begin(), m_volumes.end(),
                     [&](const Volume &v) { return v.root == base; }))
        m_volumes.prepend({base, QString()});

    const QString process = toFolderPath(processFolder);
    // Looked up after the prepend above, which moves every drive's index up by one.
    const qsizetype processDrive = driveOf(process);
    for (qsizetype drive = 0; drive < m_volumes.size(); ++drive)
        m_working.append(drive == processDrive
                             ? process
                             : toFolderPath(driveWorkingFolder(m_volumes[drive].root)));
    m_ownDrive = driveOf(ownFolder);
}

qsizetype Drives::driveOf(const QString &path) const
{
    const QString folder = toFolderPath(path);
    // With / and /home mounted, /home/ann matches both and the longer root wins.
    qsizetype best = -1;
    for (qsizetype drive = 0; drive < m_volumes.size(); ++drive) {
        const QString &root = m_volumes[drive].root;
        if (liesUnder(folder, root) && (best < 0 || root.size() > m_volumes[best].root.size()))
            best = drive;
    }
    // A path under no root counts as drive 0.
    return std::max<qsizetype>(best, 0);
}

void Drives::noteFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString path = toFolderPath(folder);
    m_working[driveOf(path)] = path;
}

Drives::Change Drives::change(qsizetype drive, const QString &shownFolder) const
{
    QString folder = shownFolder;
    const QString working = workingFolder(drive);
    if (!working.isEmpty() && canReadFolder(working)) {
        folder = working;
    } else if (folder.isEmpty()) {
        folder = canReadFolder(root(drive)) ? root(drive) : fallbackFolder();
    }
    // Taken from the folder chosen: when shownFolder stays, its own drive is returned, which may
    // differ from the one asked for.
    return {folder, driveOf(folder)};
}
