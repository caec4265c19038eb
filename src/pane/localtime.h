#pragma once
// A time of day on a calendar date as a clock showed it, with no zone: the way a camera writes
// when it took a photo. Two such times compare as written.

#include <QDateTime>
#include <cstdint>
#include <optional>

// Nanoseconds from 1970-01-01 00:00:00 of the same clock, so that comparing two is comparing
// the times as written. Dates from 1678 to 2261 fit.
using LocalTime = std::int64_t;

// The LocalTime of a date and a time of day with its nanoseconds; none when the fields name no
// real time (month 13, 31 February, hour 24, year 0) or lie outside the years that fit.
std::optional<LocalTime> localTimeOf(int year, int month, int day, int hour, int minute, int second,
                                     std::int32_t nanoseconds = 0);

// The local time of this system's zone at a moment given in nanoseconds since 1970-01-01 UTC
// (a file's last-modified time), as the zone's clock showed it then.
LocalTime localTimeAt(std::int64_t utcNanoseconds);

// The calendar fields of a LocalTime, for showing it.
QDateTime toDateTime(LocalTime time);
