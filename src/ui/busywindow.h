#pragma once
// The window while a run holds the thread: disabled with the hourglass, still painting and
// answering the window system, and deaf to the user. A click or key made during the run is
// dropped, also when the platform still holds it queued as the run ends, so that no input made
// while busy acts once the window is usable again.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

class BusyWindow : public QObject
{
public:
    explicit BusyWindow(QWidget *window);
    ~BusyWindow() override;

    bool isBusy() const { return m_busy; }

    // Busy: input dropped from here on, the window disabled, the hourglass shown. Idle: the
    // input still queued is dropped, then the window is enabled with the normal pointer and the
    // focus goes back where it was. Saying the same twice does nothing.
    void setBusy(bool busy);

    // Handles what is pending now: painting, the window system's messages, timers; the user's
    // input to the window is dropped while busy.
    void handlePending();

    // Called often during a run; handles what is pending when the shown progress moved or
    // enough time has passed since the last time, so a long run stays a live window.
    void keepAlive(bool progressMoved);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool concernsWindow(QObject *watched) const;

    QWidget *m_window;
    bool m_busy = false;
    QPointer<QWidget> m_focusBeforeBusy;
    QElapsedTimer m_sinceHandled;
};
