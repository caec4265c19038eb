#include "platform/session.h"

#include <atomic>
#include <csignal>

#include <windows.h>

namespace {

// mingw's <csignal> names SIGBREAK; these are the numbers its C library gives them.
constexpr int breakSignal = 21;
constexpr int hangUpSignal = 1;
constexpr int terminateSignal = 15;

int scopes = 0; // the scopes are made and ended on one thread, the runs'
// Set while no scope lives: what the console handler waits for before it lets the system end
// the process.
HANDLE scopesEnded = nullptr;

int signalOf(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return breakSignal;
    case CTRL_CLOSE_EVENT:
        return hangUpSignal;
    default: // CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT
        return terminateSignal;
    }
}

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI holdEvent(DWORD event)
{
    HeldStopRequests::hold(signalOf(event));
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE; // the run stops by itself and exits
    // The system ends the process once this returns (and after about 5 s regardless): wait
    // until the run has stopped and recorded its last file.
    WaitForSingleObject(scopesEnded, 4000);
    return TRUE;
}

} // namespace

std::atomic<int> HeldStopRequests::s_held{0};
std::atomic<bool> HeldStopRequests::s_seen{false};

// Every interactive Windows session has its desktop.
bool windowSystemAvailable() { return true; }

HeldStopRequests::HeldStopRequests()
{
    if (scopes++ > 0)
        return;
    if (!scopesEnded)
        scopesEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(scopesEnded);
    s_held = 0;
    s_seen = false;
    SetConsoleCtrlHandler(holdEvent, TRUE);
}

HeldStopRequests::~HeldStopRequests()
{
    if (--scopes > 0)
        return;
    SetConsoleCtrlHandler(holdEvent, FALSE);
    SetEvent(scopesEnded);
    // A request that came after the run's last look is obeyed now that nothing is half done.
    const int signalNumber = s_held.exchange(0);
    if (signalNumber != 0 && !s_seen)
        ExitProcess(UINT(interruptedExitStatus(signalNumber)));
}

void requestStop(int signalNumber)
{
    if (scopes > 0)
        HeldStopRequests::hold(signalNumber);
}
