// The busy window: the user's input to it is dropped, queued input included, a close request
// is refused, and a message box shown during the run still answers the user.

#include "ui/busywindow.h"
#include "ui/messageservice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Puts a small real window with two text fields under a BusyWindow and checks what the user can do
// to it during a run. Each test makes its own Window, waits until it is active, as focus depends
// on that, and turns busy on and off around queued or timed input. The verdict comes from a
// field's text, the focus or the window's state, and cleanup fails a test that leaves a modal box
// or an override cursor behind.
class TestBusyWindow : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void queuedInputIsDroppedBeforeTheWindowIsUsable();
    void closeIsRefusedWhileBusy();
    void boxDuringTheRunTakesInput();
    void focusComesBack();
};

namespace {

struct Window
{
    // Declared first, so it is destroyed last: busy, which was given its address, goes before it.
    QWidget window;
    QLineEdit *box = new QLineEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
    BusyWindow busy{&window};

    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
};

void postTyping(QWidget *target, const QString &text)
{
    // Posted, not sent: the events wait in the queue, which owns them, until something processes
    // events. The key code is 0 because the field types from the event's text.
    for (const QChar c : text) {
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, c));
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyRelease, 0, Qt::NoModifier, c));
    }
}

} // namespace

void TestBusyWindow::cleanup()
{
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::overrideCursor());
}

void TestBusyWindow::queuedInputIsDroppedBeforeTheWindowIsUsable()
{
    Window w;
    QVERIFY(w.show());
    w.box->setFocus();
    w.busy.setBusy(true);
    QVERIFY(!w.window.isEnabled());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    postTyping(w.box, u"during"_s);
    w.busy.handlePending();
    postTyping(w.box, u"queued"_s);
    // "queued" has not been handled yet, so this call has to drop it; processEvents below would
    // otherwise type it into the enabled box.
    w.busy.setBusy(false);
    QVERIFY(w.window.isEnabled());
    QCoreApplication::processEvents();
    QCOMPARE(w.box->text(), QString());

    // Idle again: the same input types.
    postTyping(w.box, u"after"_s);
    QCoreApplication::processEvents();
    QCOMPARE(w.box->text(), u"after"_s);
}

void TestBusyWindow::closeIsRefusedWhileBusy()
{
    Window w;
    QVERIFY(w.show());
    w.busy.setBusy(true);
    QCoreApplication::postEvent(w.window.windowHandle(), new QCloseEvent);
    w.busy.handlePending();
    QVERIFY(w.window.isVisible());
    w.busy.setBusy(false);
    QVERIFY(w.window.isVisible());
}

void TestBusyWindow::boxDuringTheRunTakesInput()
{
    Window w;
    QVERIFY(w.show());
    w.busy.setBusy(true);
    bool typed = false;
    // showMessage returns only once the box closes, so Enter must come from a timer firing in the
    // box's own event loop. A QVERIFY failing in here leaves only the lambda, hence typed.
    QTimer::singleShot(0, [&typed] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Return);
        typed = true;
    });
    MessageBoxService().showMessage(&w.window, u"x改名后与y同名,故保留原名!"_s);
    QVERIFY(typed);
    QVERIFY(!w.window.isEnabled());
    w.busy.setBusy(false);
}

void TestBusyWindow::focusComesBack()
{
    Window w;
    QVERIFY(w.show());
    // The second field, so merely focusing the window's first one at the end would not pass.
    w.other->setFocus();
    w.busy.setBusy(true);
    w.busy.setBusy(true); // said twice, undone once
    QVERIFY(!w.other->hasFocus());
    w.busy.setBusy(false);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(w.other->hasFocus());
}

QTEST_MAIN(TestBusyWindow)
#include "tst_busywindow.moc"
