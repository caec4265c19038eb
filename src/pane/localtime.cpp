/*
 * Converts between calendar fields, UTC moments and zoneless nanosecond counts. Fields are
 * checked, then turned into days by integer arithmetic alone; a UTC moment is shifted by the
 * system zone's offset. Counts before 1970 are negative, so both splits into seconds round down.
 */
#include "pane/localtime.h"


namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t secondsPerDay = 86'400;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // January and February count as months of the year before, which puts the leap day at the
    // year's end.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1970-01-01 becomes year 1969, era 4, day 135080 of it: 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + std::int64_t(dayOfEra) - 719468;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12; localTimeOf tests it before calling.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

std::optional<LocalTime> localTimeOf(int year, int month, int day, int hour, int minute, int second,
                                     std::int32_t nanoseconds)
{
    // The years whose nanoseconds fit in 64 bits, whole.
    if (year < 1678 || year > 2261 || month < 1 || month > 12 || day < 1
        || day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 60 || nanoseconds < 0 || nanoseconds >= nanosecondsPerSecond)
        return std::nullopt;
    // Second 60 is let through and carries: 23:59:60 equals 00:00:00 of the next day.
    const std::int64_t seconds = daysFromCivil(year, unsigned(month), unsigned(day)) * secondsPerDay
        + hour * 3600 + minute * 60 + second;
    return seconds * nanosecondsPerSecond + nanoseconds;
}

LocalTime localTimeAt(std::int64_t utcNanoseconds)
{
    std::int64_t seconds = utcNanoseconds / nanosecondsPerSecond;
    if (utcNanoseconds % nanosecondsPerSecond < 0)
        --seconds;
    // The offset is the one in force at that moment, not today's, so summer time follows the
    // file's date.
    const int offset = QDateTime::fromSecsSinceEpoch(seconds).offsetFromUtc();
    const std::int64_t shift = std::int64_t(offset) * nanosecondsPerSecond;
    // Saturated, so a file dated at the edge of time stays at its edge.
    if (shift > 0 && utcNanoseconds > INT64_MAX - shift)
        return INT64_MAX;
    if (shift < 0 && utcNanoseconds < INT64_MIN - shift)
        return INT64_MIN;
    return utcNanoseconds + shift;
}

QDateTime toDateTime(LocalTime time)
{
    std::int64_t seconds = time / nanosecondsPerSecond;
    std::int64_t nanoseconds = time % nanosecondsPerSecond;
    // For -1 this gives second -1 and 999,999,999 nanoseconds, hence millisecond -1.
    if (nanoseconds < 0) {
        --seconds;
        nanoseconds += nanosecondsPerSecond;
    }
    // As UTC only to keep the fields as they are: no zone's gaps move them.
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1'000'000, Qt::UTC);
}
