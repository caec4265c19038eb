#include "platform/clock.h"

#include "platform/codepage.h"

#include <ctime>

namespace {

QString formatLocal(const char *format, const std::tm &when)
{
    char buffer[128];
    const size_t n = std::strftime(buffer, sizeof buffer, format, &when);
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
