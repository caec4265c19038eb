#pragma once
// What the session asks of the program: whether a window can be shown at all, and the requests
// to end (signals, the console closing, the session ending) that a run must not be cut by.

#include <atomic>

// On POSIX a platform named outright (QT_QPA_PLATFORM: offscreen, vnc, ...) or an X or Wayland
// display to talk to; on Windows always.
bool windowSystemAvailable();

// While one lives, a request to end the process is held rather than obeyed, so that a run can
// finish the file at hand, record it and stop by itself: on POSIX SIGINT, SIGTERM, SIGHUP and
// SIGQUIT; on Windows Ctrl+C, Ctrl+Break, the console closing, the user logging off and the
// system shutting down, as SIGINT, SIGBREAK (21), SIGHUP, SIGTERM and SIGTERM. A signal the
// process was started with ignored (nohup) stays ignored. Scopes may nest; outside them the
// requests do what they always do.
class HeldStopRequests
{
public:
    HeldStopRequests();
    ~HeldStopRequests();
    HeldStopRequests(const HeldStopRequests &) = delete;
    HeldStopRequests &operator=(const HeldStopRequests &) = delete;

    // The signal number of the first request held, 0 while there is none. Inline: a run asks
    // after every file. A request no one has asked about when the last scope ends is obeyed
    // then.
    static int pending()
    {
        const int signalNumber = s_held.load(std::memory_order_relaxed);
        if (signalNumber != 0) [[unlikely]]
            s_seen.store(true, std::memory_order_relaxed);
        return signalNumber;
    }

    // Holds a request of that signal number unless one is held already: what the handlers
    // call, in a signal handler or on a thread of the system's.
    static void hold(int signalNumber)
    {
        int none = 0;
        s_held.compare_exchange_strong(none, signalNumber);
    }

private:
    // Lock-free, so that a signal handler may set them.
    static std::atomic<int> s_held;
    static std::atomic<bool> s_seen;
    static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
};

// The exit status of a process that stopped for a request of that signal number, as shells
// report a process the signal ended: 128 + the number (130 for Ctrl+C).
inline int interruptedExitStatus(int signalNumber) { return 128 + signalNumber; }

// A request to end made by other means than a signal (the window's session ending), held as a
// request of that signal number would be. Ignored outside a HeldStopRequests scope.
void requestStop(int signalNumber);
