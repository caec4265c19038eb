#include "platform/session.h"

#include <atomic>
#include <csignal>

#include <windows.h>

namespace {

// mingw's <csignal> names SIGBREAK; these are the numbers its C library gives them.
constexpr int breakSignal = 21;
constexpr int hangUpSignal = 1;
constexpr int terminateSignal = 15;

std::atomic<int> heldSignal{0};
std::atomic<bool> heldSignalSeen{false};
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
BOOL WINAPI hold(DWORD event)
{
    int none = 0;
    heldSignal.compare_exchange_strong(none, signalOf(event));
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE; // the run stops by itself and exits
    // The system ends the process once this returns (and after about 5 s regardless): wait
    // until the run has stopped and recorded its last file.
    WaitForSingleObject(scopesEnded, 4000);
    return TRUE;
}

} // namespace

// Every interactive Windows session has its desktop.
bool windowSystemAvailable() { return true; }

HeldStopRequests::HeldStopRequests()
{
    if (scopes++ > 0)
        return;
    if (!scopesEnded)
        scopesEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(scopesEnded);
    heldSignal = 0;
    heldSignalSeen = false;
    SetConsoleCtrlHandler(hold, TRUE);
}

HeldStopRequests::~HeldStopRequests()
{
    if (--scopes > 0)
        return;
    SetConsoleCtrlHandler(hold, FALSE);
    SetEvent(scopesEnded);
    // A request that came after the run's last look is obeyed now that nothing is half done.
    const int signalNumber = heldSignal.exchange(0);
    if (signalNumber != 0 && !heldSignalSeen)
        ExitProcess(UINT(128 + signalNumber));
}

int HeldStopRequests::pending()
{
    const int signalNumber = heldSignal.load(std::memory_order_relaxed);
    if (signalNumber != 0)
        heldSignalSeen = true;
    return signalNumber;
}

void requestStop(int signalNumber)
{
    if (scopes > 0) {
        int none = 0;
        heldSignal.compare_exchange_strong(none, signalNumber);
    }
}
