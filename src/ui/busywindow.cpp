#include "ui/busywindow.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Longest stretch of a run without a look at the window system: well under the time after
// which desktops call a window "not responding", short enough to repaint smoothly.
constexpr qint64 keepAliveMilliseconds = 80;

// Most time spent draining the input still queued at the end of a run.
constexpr int drainMilliseconds = 50;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::GestureOverride:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

BusyWindow::BusyWindow(QWidget *window) : m_window(window) {}

BusyWindow::~BusyWindow()
{
    if (m_busy) {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

void BusyWindow::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    if (busy) {
        m_busy = true;
        qApp->installEventFilter(this);
        // Disabling the window takes the focus away; it comes back where it was.
        m_focusBeforeBusy = m_window->focusWidget();
        m_window->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_sinceHandled.start();
        return;
    }
    // What the user did during the run and the platform has not delivered yet is delivered now,
    // into the filter, before anything can take it.
    QCoreApplication::processEvents(QEventLoop::AllEvents, drainMilliseconds);
    qApp->removeEventFilter(this);
    m_busy = false;
    QApplication::restoreOverrideCursor();
    m_window->setEnabled(true);
    if (m_focusBeforeBusy && m_focusBeforeBusy->isVisible())
        m_focusBeforeBusy->setFocus(Qt::OtherFocusReason);
    m_focusBeforeBusy.clear();
}

void BusyWindow::handlePending()
{
    QCoreApplication::processEvents();
    m_sinceHandled.start();
}

void BusyWindow::keepAlive(bool progressMoved)
{
    if (m_busy && (progressMoved || m_sinceHandled.elapsed() >= keepAliveMilliseconds))
        handlePending();
}

bool BusyWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_busy || !concernsWindow(watched))
        return false;
    if (isUserInput(event->type()))
        return true;
    // Closing the window would end the program in the middle of a run.
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return false;
}

bool BusyWindow::concernsWindow(QObject *watched) const
{
    if (watched->isWidgetType())
        return static_cast<QWidget *>(watched)->window() == m_window;
    if (watched->isWindowType())
        return watched == m_window->windowHandle();
    return false;
}
