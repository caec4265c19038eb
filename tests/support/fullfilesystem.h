#pragma once
// Two ways a test meets a full disk on real files: a cap on the size of the files a process may
// write (writes past it fail with EFBIG, and a write across it goes out only in part, as on a
// disk that fills up), and a small memory file system mounted for the test (needs the right to
// mount; a test without it skips). POSIX only: on Windows neither can be set up, and isSet()
// and isMounted() say so.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

// For a test that needs FileSizeCap or capChildFileSize: they work here.
#define QUILLMARK_NEED_FILE_SIZE_CAP() \
    do { \
    } while (false)

// The file size cap for this process, for as long as the object lives. Writing past the cap
// would raise SIGXFSZ, which would end the process: it is ignored meanwhile, so the write fails.
class FileSizeCap
{
public:
    explicit FileSizeCap(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cap = m_before;
        cap.rlim_cur = rlim_t(bytes);
        m_set = setrlimit(RLIMIT_FSIZE, &cap) == 0;
    }
    ~FileSizeCap()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeCap(const FileSizeCap &) = delete;
    FileSizeCap &operator=(const FileSizeCap &) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_set = false;
};

// The same cap for a child process started later, from its start. The child's signal for a
// write past the cap keeps its default action (the end of the process) unless the program
// itself sets it otherwise.
inline void capChildFileSize(QProcess &process, qint64 bytes)
{
    process.setChildProcessModifier([bytes] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit cap{rlim_t(bytes), rlim_t(bytes)};
        setrlimit(RLIMIT_FSIZE, &cap);
    });
}

// A memory file system of the given size in a fresh temporary folder, unmounted at the end.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 bytes)
    {
        if (!m_dir.isValid()) {
            m_error = m_dir.errorString();
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (mount("tmpfs", m_dir.path().toLocal8Bit().constData(), "tmpfs", 0,
                  options.constData())
            != 0) {
            m_error = QString::fromLocal8Bit(strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    // Why it could not be mounted.
    QString errorString() const { return m_error; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_error;
    bool m_mounted = false;
};

#else // no file size cap and no memory file system to mount

#define QUILLMARK_NEED_FILE_SIZE_CAP() \
    QSKIP("no per-process file size limit on this system to stand for a full disk")

class FileSizeCap
{
public:
    explicit FileSizeCap(qint64) {}
    bool isSet() const { return false; }
};

inline void capChildFileSize(QProcess &, qint64) {}

class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64) {}
    bool isMounted() const { return false; }
    QString errorString() const { return QStringLiteral("no memory file system on this system"); }
    QString path() const { return QString(); }
};

#endif
