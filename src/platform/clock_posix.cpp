/*
 * Fills a std::tm from the clock or from the caller, lets strftime write it and decodes the bytes.
 */
#include "platform/clock.h"

#include "platform/codepage.h"

#include <ctime>

namespace {

QString formatLocal(const char *format, const std::tm &when)
{
    char buffer[128];
    const size_t n = std::strftime(buffer, sizeof buffer, format, &when);
    // strftime answers 0 when the result does not fit, which gives an empty text here.
    return CodePage::system().decode(QByteArray(buffer, qsizetype(n)));
}

} // namespace

QString localDateAndTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return formatLocal("%x", local) + u' ' + formatLocal("%X", local);
}

QString localDateAndTimeOf(QDate date, QTime time)
{
    std::tm when{};
    when.tm_year = date.year() - 1900;
    when.tm_mon = date.month() - 1;
    when.tm_mday = date.day();
    // Qt numbers Sunday 7, std::tm 0: 7 % 7 = 0, while Monday stays 1.
    when.tm_wday = date.dayOfWeek() % 7;
    when.tm_yday = date.dayOfYear() - 1;
    when.tm_hour = time.hour();
    when.tm_min = time.minute();
    when.tm_sec = time.second();
    when.tm_isdst = -1;
    return formatLocal("%x", when) + u' ' + formatLocal("%X", when);
}
