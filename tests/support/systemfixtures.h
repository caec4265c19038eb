#pragma once
// Fixtures made by the system's own calls, in one place. Where a system has no such thing a
// test that needs one skips, saying what is missing, rather than testing something else.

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

// A second name for the file at from.
#define QUILLMARK_MAKE_HARD_LINK(from, to) \
    QCOMPARE(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)

#else
#include <windows.h>

#define QUILLMARK_MAKE_FIFO(path) QSKIP("Windows has no FIFOs")

#define QUILLMARK_MAKE_HARD_LINK(from, to) \
    QVERIFY(CreateHardLinkW(reinterpret_cast<const wchar_t *>(QString(to).utf16()), \
                            reinterpret_cast<const wchar_t *>(QString(from).utf16()), nullptr))

inline bool runsAsRoot() { return false; }

#endif
