#pragma once
// Fixtures only POSIX systems have, in one place. Elsewhere a test that needs one skips, saying
// what is missing, rather than testing something else.

#include <QFile>
#include <QString>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

// Makes a FIFO at path.
#define QUILLMARK_MAKE_FIFO(path) \
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0)

// Whether the test runs as root, who may act as other users (setpriv) and on their files.
inline bool runsAsRoot() { return geteuid() == 0; }

#else

#define QUILLMARK_MAKE_FIFO(path) QSKIP("Windows has no FIFOs")

inline bool runsAsRoot() { return false; }

#endif
