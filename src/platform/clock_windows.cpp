/*
 * Both entry points fill a SYSTEMTIME, from the clock or from the caller, and one formatter turns
 * it into the date, a space and the time.
 */
#include "platform/clock.h"

#include <windows.h>

namespace {

// On failure the system reports 0 written, which becomes an empty string here.
QString fromBuffer(const wchar_t *buffer, int written)
{
    // The count includes the terminating NUL.
    return written > 0 ? QString::fromWCharArray(buffer, written - 1) : QString();
}

// "<short date> <time>" of a moment in the user's own forms.
QString formatted(const SYSTEMTIME &now)
{
    wchar_t date[128];
    wchar_t time[128];
    const int dateSize = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr,
                                         date, int(std::size(date)), nullptr);
    const int timeSize = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, time,
                                         int(std::size(time)));
    return fromBuffer(date, dateSize) + u' ' + fromBuffer(time, timeSize);
}

} // namespace

QString localDateAndTime()
{
    SYSTEMTIME now;
    // One reading serves both halves, so a midnight between them cannot pair the old date with the
    // new time.
    GetLocalTime(&now);
    return formatted(now);
}

QString localDateAndTimeOf(QDate date, QTime time)
{
    SYSTEMTIME when{};
    when.wYear = WORD(date.year());
    when.wMonth = WORD(date.month());
    when.wDay = WORD(date.day());
    // Sunday, 7 in Qt, becomes 0 here.
    when.wDayOfWeek = WORD(date.dayOfWeek() % 7);
    when.wHour = WORD(time.hour());
    when.wMinute = WORD(time.minute());
    when.wSecond = WORD(time.second());
    return formatted(when);
}
