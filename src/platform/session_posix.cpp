#include "platform/session.h"

#include <array>
#include <csignal>
#include <cstdlib>

namespace {

bool set(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

constexpr std::array stopSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

int scopes = 0; // the scopes are made and ended on one thread, the runs'
std::array<struct sigaction, stopSignals.size()> previous{};

} // namespace

std::atomic<int> HeldStopRequests::s_held{0};
std::atomic<bool> HeldStopRequests::s_seen{false};

bool windowSystemAvailable()
{
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

HeldStopRequests::HeldStopRequests()
{
    if (scopes++ > 0)
        return;
    s_held = 0;
    s_seen = false;
    struct sigaction action{};
    action.sa_handler = hold;
    // The run's own system calls go on as if nothing had come.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // A signal the program was started with ignored (nohup, a job a shell put in the background)
    // stays ignored: whoever started it asked that the run go on.
    for (std::size_t i = 0; i < stopSignals.size(); ++i)
        if (sigaction(stopSignals[i], nullptr, &previous[i]) == 0
            && previous[i].sa_handler != SIG_IGN)
            sigaction(stopSignals[i], &action, nullptr);
}

HeldStopRequests::~HeldStopRequests()
{
    if (--scopes > 0)
        return;
    for (std::size_t i = 0; i < stopSignals.size(); ++i)
        sigaction(stopSignals[i], &previous[i], nullptr);
    // A request that came after the run's last look is obeyed now that nothing is half done.
    const int signalNumber = s_held.exchange(0);
    if (signalNumber != 0 && !s_seen)
        std::raise(signalNumber);
}

void requestStop(int signalNumber)
{
    if (scopes > 0)
        HeldStopRequests::hold(signalNumber);
}
