#pragma once
// What the headless command line asks of the process: its arguments as the user wrote them, and
// output that outlives its reader.

#include <QStringList>

// The arguments after the program's name, in the system's code page, the one its output and its
// files are written in: Chinese typed under zh_CN.GBK reads as Chinese. Needs the user's locale
// set (QCoreApplication does that).
QStringList commandLineArguments(int argc, char **argv);

// From here on, writing to an output whose reader has gone (a pipe closed early, as by
// "| head -1") is a failed write, not the end of the process.
void keepRunningWhenOutputCloses();

// From here on, a write past the process's file size limit is a failed write ("文件太大"), which
// a run reports and stops at, not the end of the process. For the window and the command line.
void keepRunningAtFileSizeLimit();
