#pragma once
// The current date and time as the user's locale writes them.

#include <QDate>
#include <QString>
#include <QTime>

// "<short date> <time>", read from the clock once, in the locale's forms (on POSIX those of
// strftime's %x and %X).
QString localDateAndTime();

// A given date and time of day, in the same forms.
QString localDateAndTimeOf(QDate date, QTime time);
