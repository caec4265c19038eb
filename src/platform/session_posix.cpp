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

// Set from the handler: plain lock-free values, nothing else.
volatile std::sig_atomic_t heldSignal = 0;
volatile std::sig_atomic_t heldSignalSeen = 0;
int scopes = 0; // the scopes are made and ended on one thread, the runs'
std::array<struct sigaction, stopSignals.size()> previous{};

void hold(int signalNumber)
{
    if (heldSignal == 0)
        heldSignal = signalNumber;
}

} // namespace

bool windowSystemAvailable()
{
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

HeldStopRequests::HeldStopRequests()
{
    if (scopes++ > 0)
        return;
    heldSignal = 0;
    heldSignalSeen = 0;
    struct sigaction action{};
    action.sa_handler = hold;
    // The run's own system calls go on as if nothing had come.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < stopSignals.size(); ++i)
        sigaction(stopSignals[i], &action, &previous[i]);
}

HeldStopRequests::~HeldStopRequests()
{
    if (--scopes > 0)
        return;
    for (std::size_t i = 0; i < stopSignals.size(); ++i)
        sigaction(stopSignals[i], &previous[i], nullptr);
    // A request that came after the run's last look is obeyed now that nothing is half done.
    if (heldSignal != 0 && heldSignalSeen == 0)
        std::raise(heldSignal);
    heldSignal = 0;
}

int HeldStopRequests::pending()
{
    const int signalNumber = heldSignal;
    if (signalNumber != 0)
        heldSignalSeen = 1;
    return signalNumber;
}

void requestStop(int signalNumber)
{
    if (scopes > 0)
        hold(signalNumber);
}
