#pragma once
// Fixtures made by the system's own calls, in one place. Where a system has no such thing a
// test that needs one skips, saying what is missing, rather than testing something else.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QtTest>

#include <algorithm>

// What a program showed on a terminal, and its exit status (-1: not run, or it crashed).
struct TerminalRun
{
    QByteArray shown;
    int status = -1;
};

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Makes a FIFO at path.
#define QUILLMARK_MAKE_FIFO(path) \
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0)

// Makes a Unix socket's entry at path; nothing listens on it.
#define QUILLMARK_MAKE_SOCKET(path) QVERIFY2(makeSocketEntry(path), qPrintable(path))
inline bool makeSocketEntry(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    if (size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Whether the test runs as root, who may act as other users (setpriv) and on their files.
inline bool runsAsRoot() { return geteuid() == 0; }

// A symbolic link at link to target, which need not be there.
#define QUILLMARK_MAKE_SYMLINK(targetPath, linkPath) QVERIFY(QFile::link(targetPath, linkPath))

// Sets the sticky bit on a folder open to everyone, where only an entry's owner may rename it.
#define QUILLMARK_MAKE_STICKY_FOLDER(path) \
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 01777), 0)

// A reader of the FIFO at path that never waits for a writer; close it with ::close.
inline int openFifoReader(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
}
inline void closeFifoReader(int reader) { ::close(reader); }

// Programs get their arguments as bytes, in the code page of their locale.
inline bool argumentsAreBytes() { return true; }

// The program under the zh_CN.GBK locale, whose arguments arrive as GBK bytes.
#define QUILLMARK_NEED_GBK_LOCALE() \
    do { \
        locale_t gbk_ = newlocale(LC_ALL_MASK, "zh_CN.GBK", locale_t(0)); \
        QVERIFY2(gbk_, "the zh_CN.GBK locale is missing: build.sh generates it"); \
        freelocale(gbk_); \
    } while (false)

// POSIX names hold any character but "/" and NUL, line ends among them.
inline bool namesCanHoldControlCharacters() { return true; }

// An empty file whose name is the bytes given, valid UTF-8 or not (a QByteArray path).
#define QUILLMARK_MAKE_FILE_OF_BYTES(bytePath) \
    do { \
        const int fd = ::open(QByteArray(bytePath).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644); \
        QVERIFY2(fd >= 0, QByteArray(bytePath).constData()); \
        ::close(fd); \
    } while (false)

// A folder whose name is the bytes given, valid UTF-8 or not (a QByteArray path).
#define QUILLMARK_MAKE_FOLDER_OF_BYTES(bytePath) \
    QVERIFY2(::mkdir(QByteArray(bytePath).constData(), 0755) == 0, QByteArray(bytePath).constData())

// The names of a folder's entries as the system's bytes, sorted: a name that is no UTF-8 is
// told apart from the replacement character's own bytes.
inline QList<QByteArray> entryBytes(const QString &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.append(QByteArray(entry->d_name));
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Empties a folder, by the bytes of its entries' names, when it goes, however the test ended:
// QTemporaryDir removes by text, which cannot name the entries QUILLMARK_MAKE_FILE_OF_BYTES
// makes. Declared after the folder's QTemporaryDir, it goes first.
class EmptiedByBytes
{
public:
    explicit EmptiedByBytes(const QString &folder) : m_folder(QFile::encodeName(folder)) {}
    ~EmptiedByBytes() { empty(m_folder); }
    EmptiedByBytes(const EmptiedByBytes &) = delete;
    EmptiedByBytes &operator=(const EmptiedByBytes &) = delete;

private:
    static void empty(const QByteArray &folder)
    {
        DIR *dir = opendir(folder.constData());
        if (!dir)
            return;
        QList<QByteArray> names;
        while (const dirent *entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.append(QByteArray(entry->d_name));
        }
        closedir(dir);
        for (const QByteArray &name : names) {
            const QByteArray path = folder + '/' + name;
            struct stat st;
            if (lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
                ::chmod(path.constData(), 0700);
                empty(path);
                ::rmdir(path.constData());
            } else {
                ::unlink(path.constData());
            }
        }
    }

    QByteArray m_folder;
};

// A second name for the file at from.
#define QUILLMARK_MAKE_HARD_LINK(from, to) \
    QCOMPARE(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)

// A program given a terminal as the user's console: a pseudo terminal as its standard output
// and error, what it shows there read back (the terminal's line ends are CR LF).
#define QUILLMARK_NEED_TERMINAL() ((void)0)

inline TerminalRun runOnTerminal(const QString &program, const QStringList &arguments,
                                 const QProcessEnvironment &environment)
{
    TerminalRun run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        if (master >= 0)
            ::close(master);
        return run;
    }
    const int terminal = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    if (terminal < 0) {
        ::close(master);
        return run;
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier([terminal] {
        ::dup2(terminal, STDOUT_FILENO);
        ::dup2(terminal, STDERR_FILENO);
    });
    process.start(program, arguments);
    ::close(terminal);
    // Read while it runs, so a full terminal never holds the program up; once the program and
    // every copy of the terminal are gone, reading ends (EIO).
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 100) > 0) {
            char bytes[4096];
            const ssize_t got = ::read(master, bytes, sizeof bytes);
            if (got > 0) {
                run.shown.append(bytes, got);
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            break;
        }
        if (process.state() == QProcess::NotRunning)
            break;
        process.waitForFinished(0);
    }
    ::close(master);
    process.waitForFinished(60000);
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

#else
#include <windows.h>

#define QUILLMARK_MAKE_FIFO(path) QSKIP("Windows has no FIFOs")
#define QUILLMARK_MAKE_SOCKET(path) QSKIP("no Unix socket entries on Windows here")

#define QUILLMARK_MAKE_HARD_LINK(from, to) \
    QVERIFY(CreateHardLinkW(reinterpret_cast<const wchar_t *>(QString(to).utf16()), \
                            reinterpret_cast<const wchar_t *>(QString(from).utf16()), nullptr))

inline bool runsAsRoot() { return false; }

#define QUILLMARK_NEED_TERMINAL() \
    QSKIP("no pseudo terminal on Windows to give a program as its console")

// Never called: QUILLMARK_NEED_TERMINAL skips first.
inline TerminalRun runOnTerminal(const QString &, const QStringList &, const QProcessEnvironment &)
{
    return {};
}

// QFile::link makes a shortcut (a .lnk file) on Windows, not a symbolic link: the system's own
// call makes one, where this user may (a privilege, or developer mode; wine 8 makes none).
inline bool makeSymbolicLink(const QString &target, const QString &link)
{
    const DWORD unprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    const DWORD folder = QFileInfo(target).isDir() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    const QString nativeLink = QDir::toNativeSeparators(link);
    const QString nativeTarget = QDir::toNativeSeparators(target);
    return CreateSymbolicLinkW(reinterpret_cast<const wchar_t *>(nativeLink.utf16()),
                               reinterpret_cast<const wchar_t *>(nativeTarget.utf16()),
                               folder | unprivileged)
        && QFileInfo(link).isSymLink();
}

#define QUILLMARK_MAKE_FILE_OF_BYTES(bytePath) \
    do { \
        (void)(bytePath); \
        QSKIP("Windows names are UTF-16: no name there is bytes that fail to decode"); \
    } while (false)
#define QUILLMARK_MAKE_FOLDER_OF_BYTES(bytePath) QUILLMARK_MAKE_FILE_OF_BYTES(bytePath)

// Windows names are text: their UTF-8, sorted.
inline QList<QByteArray> entryBytes(const QString &folder)
{
    QList<QByteArray> names;
    for (const QString &name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        names.append(name.toUtf8());
    std::sort(names.begin(), names.end());
    return names;
}

// Windows names are text: QTemporaryDir removes every one.
class EmptiedByBytes
{
public:
    explicit EmptiedByBytes(const QString &) {}
};

#define QUILLMARK_MAKE_STICKY_FOLDER(path) \
    do { \
        (void)(path); \
        QSKIP("Windows folders have no sticky bit"); \
    } while (false)

// Never called: QUILLMARK_MAKE_FIFO skips first.
inline int openFifoReader(const QString &) { return -1; }
inline void closeFifoReader(int) {}

// Programs get their arguments as UTF-16, whatever the code page.
inline bool argumentsAreBytes() { return false; }

// A system whose ANSI code page is 936 (GBK), as a Chinese Windows is set up.
#define QUILLMARK_NEED_GBK_LOCALE() \
    do { \
        if (GetACP() != 936) \
            QSKIP("the ANSI code page is not 936 (GBK), as on a Chinese Windows"); \
    } while (false)

// Windows names hold no character below 32: no line end, no tab.
inline bool namesCanHoldControlCharacters() { return false; }

#define QUILLMARK_MAKE_SYMLINK(targetPath, linkPath) \
    do { \
        if (!makeSymbolicLink(targetPath, linkPath)) \
            QSKIP("no symbolic link can be made here (on Windows that takes a privilege or " \
                  "developer mode)"); \
    } while (false)

#endif

// Skips where the system cannot hold some of the names, for tests of names holding line ends.
#define QUILLMARK_NEED_NAMES(names) \
    do { \
        for (const QString &name_ : names) { \
            for (const QChar c_ : name_) { \
                if (c_.unicode() < 32 && !namesCanHoldControlCharacters()) \
                    QSKIP("this system's names cannot hold characters below 32 (line ends " \
                          "among them): Windows refuses them"); \
            } \
        } \
    } while (false)

