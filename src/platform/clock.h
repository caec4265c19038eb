#pragma once
// The current date and time as the user's locale writes them.

#include <QString>

// "<short date> <time>", read from the clock once, in the locale's forms (on POSIX those of
// strftime's %x and %X).
QString localDateAndTime();
