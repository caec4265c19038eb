#include "ui/folderwatch.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Soon enough to feel immediate, long enough to take a burst's next changes along.
constexpr std::chrono::milliseconds shortestPause = 200ms;
// A change shows within about a second, however large the folder.
constexpr std::chrono::milliseconds longestPause = 1000ms;
// While another program keeps changing the folder, it is read at most a fifth of the time.
constexpr int pausePerReading = 4;

} // namespace

FolderWatch::FolderWatch(QObject *parent)
    : QObject(parent), m_watcher(this), m_pending(this), m_pause(shortestPause)
{
    m_pending.setSingleShot(true);
    // The first change starts the pause and later ones ride along, so a burst that never stops
    // is still reported once per pause.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!m_pending.isActive())
            m_pending.start(m_pause);
    });
    connect(&m_pending, &QTimer::timeout, this, &FolderWatch::changed);
}

void FolderWatch::watch(const QString &folder)
{
    m_pending.stop();
    // Watched anew even when it is the same folder: changes the system still holds for the
    // old watch (the renames of a run that has just read the folder again) are dropped with it.
    if (!m_folder.isEmpty())
        m_watcher.removePath(m_folder);
    m_folder = folder;
    if (!m_folder.isEmpty() && !m_watcher.addPath(m_folder))
        m_folder.clear();
}

void FolderWatch::noteReadingTime(std::chrono::milliseconds taken)
{
    m_pause = std::clamp(taken * pausePerReading, shortestPause, longestPause);
}
