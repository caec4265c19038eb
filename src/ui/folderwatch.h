#pragma once
// Tells when the entries of the folder the file list shows change (files added, removed or
// renamed, by any program), a short pause after the first change of a burst: a copy of
// thousands of files is answered by a few readings of the folder, not one per file. The pause
// grows with the time the folder takes to read, so that a very large folder is not read over
// and over while another program fills it.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class FolderWatch : public QObject
{
    Q_OBJECT
public:
    explicit FolderWatch(QObject *parent = nullptr);

    // Watches folder from now on, in place of the one before, with every change seen so far
    // forgotten: the caller reads the folder now. An empty folder watches none; one that
    // cannot be watched (gone, or the system's watches used up) is not followed.
    void watch(const QString &folder);

    // The last reading of the folder took that long; the pause before the next report follows.
    void noteReadingTime(std::chrono::milliseconds taken);

signals:
    // The folder changed since it was watched or last reported.
    void changed();

private:
    QFileSystemWatcher m_watcher;
    QTimer m_pending;
    QString m_folder;
    std::chrono::milliseconds m_pause;
};
