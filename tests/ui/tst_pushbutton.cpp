// The command button: Enter presses it as Space does, once per press, and its spoken name is
// its caption without the access key's letter.

#include "ui/pushbutton.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Sends key events straight to a button and counts its clicked signals, then checks the spoken
// text twice: from the free function spokenCaption() and as the button's accessible name. Each
// _data slot fills the table from which Qt Test runs the slot of the same name, once per row.
class TestPushButton : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void spokenCaption_data();
    void spokenCaption();
    void spokenNameFollowsTheCaption();
};

void TestPushButton::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Enter") << int(Qt::Key_Return) << false << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << false << 1;
    QTest::newRow("Enter held: its repeats press nothing") << int(Qt::Key_Return) << true << 0;
    QTest::newRow("another key") << int(Qt::Key_A) << false << 0;
}

void TestPushButton::keys()
{
    QFETCH(int, key);
    QFETCH(bool, repeat);
    QFETCH(int, clicks);
    PushButton button(u"确认改名&N"_s);
    button.show();
    QVERIFY(QTest::qWaitForWindowActive(&button));
    button.setFocus();
    // Made after the button has focus, so it counts only the clicks these two events cause.
    QSignalSpy clicked(&button, &QPushButton::clicked);
    const QString text = key == Qt::Key_Space ? u" "_s : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, repeat);
    QApplication::sendEvent(&button, &press);
    // Qt clicks a button for Space at the release, so the count is read only after both events.
    // sendEvent() returns once the event is handled, so no waiting is needed.
    QApplication::sendEvent(&button, &release);
    QCOMPARE(clicked.count(), clicks);
}

void TestPushButton::spokenCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("letter after Chinese words") << u"确认改名&N"_s << u"确认改名"_s;
    QTest::newRow("letter in brackets") << u"是(&Y)"_s << u"是"_s;
    // Here the letter belongs to the word, so only the ampersand goes.
    QTest::newRow("letter of the word") << u"E&xit"_s << u"Exit"_s;
    QTest::newRow("a plain ampersand") << u"A&&B"_s << u"A&B"_s;
    QTest::newRow("no access key") << u"退出"_s << u"退出"_s;
}

void TestPushButton::spokenCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, spoken);
    // The :: is needed: inside the class the plain name means this slot.
    QCOMPARE(::spokenCaption(caption), spoken);
}

void TestPushButton::spokenNameFollowsTheCaption()
{
    PushButton button(u"确认改名&N"_s);
    // Qt keeps and owns the interface, so it is not deleted here. The same pointer is asked again
    // after setCaption().
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), u"确认改名"_s);
    button.setCaption(u"生成清单&C"_s);
    QCOMPARE(button.text(), u"生成清单&C"_s);
    QCOMPARE(accessible->text(QAccessible::Name), u"生成清单"_s);
}

QTEST_MAIN(TestPushButton)
#include "tst_pushbutton.moc"
