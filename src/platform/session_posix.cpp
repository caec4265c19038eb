#include "platform/session.h"

#include <cstdlib>

namespace {

bool set(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

} // namespace

bool windowSystemAvailable()
{
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}
