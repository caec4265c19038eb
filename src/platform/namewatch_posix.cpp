#include "platform/namewatch.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many checks pass without a look at the folder while the system tells of no change.
constexpr int checksPerLook = 256;

// Set once for the life of the process: a change told just before a watch ends may still be on
// its way, and SIGIO left to its own action would end the process.
bool changesCounted(void (*handler)(int))
{
    static const bool counted = [handler] {
        struct sigaction action{};
        action.sa_handler = handler;
        action.sa_flags = SA_RESTART; // the run's own system calls go on
        sigemptyset(&action.sa_mask);
        return sigaction(SIGIO, &action, nullptr) == 0;
    }();
    return counted;
}

// An inotify instance told of every change to the open file's names (a link removed or added,
// the file moved, replaced, deleted), each change told by SIGIO to this thread alone, the one
// that checks; -1 where the system cannot set one up.
int watchNames(int fd, void (*handler)(int))
{
    if (!changesCounted(handler))
        return -1;
    const int notifier = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifier < 0)
        return -1;
    // The open file itself, whatever its names are now: /proc names it by its descriptor.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    const f_owner_ex owner{F_OWNER_TID, gettid()};
    if (inotify_add_watch(notifier, path.constData(), IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF)
            < 0
        || fcntl(notifier, F_SETOWN_EX, &owner) != 0
        || fcntl(notifier, F_SETFL, O_NONBLOCK | O_ASYNC) != 0) {
        ::close(notifier);
        return -1;
    }
    return notifier;
}

} // namespace

volatile std::sig_atomic_t NameWatch::changesTold = 0;

void NameWatch::countChange(int)
{
    changesTold = changesTold + 1;
}

NameWatch::NameWatch(const OpenFolder &folder, NativeHandle file, const QString &name)
    : m_folder(folder.handle()), m_file(file), m_name(QFile::encodeName(name))
{
    struct stat st;
    if (fstat(int(m_file), &st) == 0) {
        m_device = st.st_dev;
        m_inode = st.st_ino;
    }
    m_notifier = watchNames(int(m_file), countChange);
    m_checksBeforeLook = m_notifier >= 0 ? checksPerLook : 1;
}

NameWatch::~NameWatch()
{
    if (m_notifier >= 0)
        ::close(int(m_notifier));
}

SystemError NameWatch::checkNow()
{
    if (m_told == 0)
        m_told = look();
    return m_told;
}

SystemError NameWatch::look()
{
    m_checksBeforeLook = m_notifier >= 0 ? checksPerLook : 1;
    if (m_notifier >= 0) {
        // Emptied before the look, so that the next change is told anew: the system folds a
        // change into the same one still unread, and tells of it no more.
        m_changesSeen = changesTold;
        char events[4096];
        while (read(int(m_notifier), events, sizeof events) > 0) {
        }
    }
    struct stat named;
    if (fstatat(int(m_folder), m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return 0; // the folder cannot be looked into now: nothing says the name changed
        struct stat open;
        return fstat(int(m_file), &open) == 0 && open.st_nlink == 0 ? fileDeletedError
                                                                    : fileMovedError;
    }
    if (named.st_dev != m_device || named.st_ino != m_inode)
        return fileReplacedError;
    return 0;
}
