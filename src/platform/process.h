#pragma once
// What the program asks of its process: its arguments as the user wrote them, output that
// outlives its reader, and where its own executable lies.

#include <QStringList>

// The arguments after the program's name, in the system's code page, the one its output and its
// files are written in: Chinese typed under zh_CN.GBK reads as Chinese. Needs the user's locale
// set (QCoreApplication does that).
QStringList commandLineArguments(int argc, char **argv);

// Whether commandLineArguments reads this argument of argv exactly as the user gave it: on POSIX
// its bytes are valid in the system's code page (else some were read as U+FFFD and the text
// stands for other bytes); on Windows, whose arguments are UTF-16, always.
bool argumentIsReadable(const char *argument);

// The language the user reads the program's own texts in, as a locale name ("zh_CN", "en_US",
// "C"), as gettext takes it: the locale of messages (LC_ALL, LC_MESSAGES, LANG; on Windows,
// where none of them is set, as in cmd.exe and Explorer, the user's display language), or where
// that is not the C locale the first of LANGUAGE's languages. Needs the user's locale set
// (QCoreApplication does that).
QString userLanguage();

// userLanguage() for the given locale of messages ("zh_CN.UTF-8", "C", "zh-CN"), the one rule
// of both systems.
QString languageOfMessages(const QString &messages);

// From here on, writing to an output whose reader has gone (a pipe closed early, as by
// "| head -1") is a failed write, not the end of the process.
void keepRunningWhenOutputCloses();

// From here on, a write past the process's file size limit is a failed write ("文件太大"), which
// a run reports and stops at, not the end of the process. For the window and the command line.
void keepRunningAtFileSizeLimit();

// The folder of the running program's executable, as the system knows it (not from argv[0],
// which a shell may give without any folder); empty where the system cannot tell. Parts of the
// program installed beside it, or at a place relative to it, are found from here.
QString executableFolder();
