#pragma once
// Whether an open file still stands under its name in its folder: not deleted, not moved away,
// not replaced by another file of that name. A run asks before every line it appends to its
// log, so asking costs no system call while nothing has happened to the file.

#include "platform/files.h"

#include <QString>

#include <csignal>

class NameWatch
{
public:
    // Watches file, open, which folder/name named when it was opened. Where the system cannot
    // tell of changes, every check looks at the folder itself.
    NameWatch(const OpenFolder &folder, NativeHandle file, const QString &name);
    ~NameWatch();
    NameWatch(const NameWatch &) = delete;
    NameWatch &operator=(const NameWatch &) = delete;

    // 0 while folder/name still names the file; else fileDeletedError (the file has no name
    // left), fileMovedError (it has names, none of them this one) or fileReplacedError (the
    // name names another entry now). On POSIX the system tells of every change to the file's
    // names made on this machine; one check in a few hundred looks at the folder all the same,
    // for changes made where the system does not see them (a network file system's other
    // clients). On Windows the open file cannot be deleted, moved or replaced: always 0.
    SystemError check() { return nothingTold() ? 0 : checkNow(); }
    // Whether check() would answer 0 without a look: nothing told, no look due. Inline, for
    // the caller that asks before every line of a log, and looks only when this is false.
    bool nothingTold()
    {
        return m_told == 0 && changesTold == m_changesSeen && --m_checksBeforeLook > 0;
    }

private:
    SystemError checkNow();
    // What folder/name names now, the system's unread news of the file dropped first.
    SystemError look();

    // Every change the system told the process of, for any watch, counted by the signal
    // handler.
    static volatile std::sig_atomic_t changesTold;
    static void countChange(int);

    NativeHandle m_folder;
    NativeHandle m_file;
    QByteArray m_name;
    NativeHandle m_notifier = -1; // -1: the system tells nothing, every check looks
    unsigned long long m_device = 0, m_inode = 0;
    int m_changesSeen = 0;
    int m_checksBeforeLook = 1;
    SystemError m_told = 0; // once lost, the name stays lost
};
