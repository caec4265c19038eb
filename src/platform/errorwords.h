#pragma once
// The system's own words for one of its errors, in the user's language: for the errors this
// program has no words of its own for.

#include "platform/files.h"

#include <QString>

struct SystemErrorWords
{
    qint64 number = 0; // as the system counts its errors: errno, or on Windows the Win32 code
    QString words;     // one line; empty when the system has none
};

// POSIX: strerror_l in the locale the environment names; Windows: FormatMessageW in the
// user's language.
SystemErrorWords systemErrorWords(SystemError error);
