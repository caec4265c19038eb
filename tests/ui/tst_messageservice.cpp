// The window's message boxes: modal, titled "Quillmark", information or question icon, and
// No as the question's default; and the window's end after a stopped run, which shows none.

#include "ui/messageservice.h"

#include "engine/errortext.h"
#include "platform/codepage.h"
#include "platform/terminal.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Presses a key in the modal box once the event loop runs it.
void pressInModalBox(Qt::Key key)
{
    QTimer::singleShot(0, [key] {
        if (QWidget *box = QApplication::activeModalWidget())
            QTest::keyClick(box, key);
    });
}

// Standard error sent to a temporary file while one lives (the C library's and the system's
// handle alike); take() gives it back and returns what was written.
class CapturedStandardError
{
public:
    CapturedStandardError()
    {
        if (!m_file.open())
            return;
        std::fflush(stderr);
        m_saved = ::dup(2);
        if (m_saved >= 0 && ::dup2(m_file.handle(), 2) < 0) {
            ::close(m_saved);
            m_saved = -1;
        }
        followDescriptor();
    }
    ~CapturedStandardError() { restore(); }
    CapturedStandardError(const CapturedStandardError &) = delete;
    CapturedStandardError &operator=(const CapturedStandardError &) = delete;

    bool isValid() const { return m_saved >= 0; }

    QByteArray take()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    static void followDescriptor()
    {
#ifdef Q_OS_WIN
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(2)));
#endif
    }

    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
        followDescriptor();
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class TestMessageService : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void messageBox();
    void messageBoxWithDetails();
    void questionBox();
    void buttonsNamedInChinese_data();
    void buttonsNamedInChinese();
    void enterAnswersNo();
    void boxOverADisabledWindowTakesInput();
    void showMessageWaitsForTheBox();
    void boxDuringARunShowsTheNormalPointer();
    void askYesNo_data();
    void askYesNo();
    void refusalBox();
    void showRefusal_data();
    void showRefusal();
    void heldKeyNeverAnswersABox_data();
    void heldKeyNeverAnswersABox();
    void endProgramSaysWhyOnStandardError();
};

void TestMessageService::cleanup()
{
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMessageService::messageBox()
{
    QWidget window;
    const auto box = makeMessageBox(&window, u"文件夹内没有可执行文件！"_s);
    QCOMPARE(box->windowTitle(), u"Quillmark"_s);
    QCOMPARE(box->text(), u"文件夹内没有可执行文件！"_s);
    QCOMPARE(box->icon(), QMessageBox::Information);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    QCOMPARE(box->parentWidget(), &window);
    QVERIFY(box->detailedText().isEmpty());
}

// The end message of a run with failed files keeps which file failed and why behind the box's
// details button.
void TestMessageService::messageBoxWithDetails()
{
    const QString details =
        u"a.txt 改名为 b.txt 未执行（没有权限）。\nc.txt 改名为 d.txt 未执行。"_s;
    const auto box = makeMessageBox(
        nullptr, u"2 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"_s, details);
    QCOMPARE(box->text(), u"2 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"_s);
    QCOMPARE(box->detailedText(), details);
    QCOMPARE(box->icon(), QMessageBox::Information);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
    // Named in Chinese, shown or hidden, though no translation of Qt is loaded here.
    QAbstractButton *shown = nullptr;
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::ActionRole)
            shown = button;
    }
    QVERIFY(shown);
    QCOMPARE(shown->text(), u"显示详情..."_s);
    shown->click();
    QCOMPARE(shown->text(), u"隐藏详情..."_s);
}

void TestMessageService::questionBox()
{
    const auto box = makeQuestionBox(nullptr, u"清单.txt 已存在，是否覆盖？"_s);
    QCOMPARE(box->windowTitle(), u"Quillmark"_s);
    QCOMPARE(box->icon(), QMessageBox::Question);
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
}

void TestMessageService::buttonsNamedInChinese_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("message: OK") << false << QMessageBox::Ok << u"确定"_s << u"确定"_s;
    QTest::newRow("question: Yes") << true << QMessageBox::Yes << u"是(&Y)"_s << u"是"_s;
    QTest::newRow("question: No") << true << QMessageBox::No << u"否(&N)"_s << u"否"_s;
}

// No translation of Qt is loaded in this test: the boxes name their buttons themselves, and
// a screen reader speaks them without the access key's letter.
void TestMessageService::buttonsNamedInChinese()
{
    QFETCH(bool, question);
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(QString, text);
    QFETCH(QString, spoken);
    const auto box = question ? makeQuestionBox(nullptr, u"x"_s) : makeMessageBox(nullptr, u"x"_s);
    QVERIFY(box->button(button));
    QCOMPARE(box->button(button)->text(), text);
    QCOMPARE(QAccessible::queryAccessibleInterface(box->button(button))->text(QAccessible::Name),
             spoken);
}

void TestMessageService::enterAnswersNo()
{
    const auto box = makeQuestionBox(nullptr, u"清单.txt 已存在，是否覆盖？"_s);
    box->show();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QTest::keyClick(box.get(), Qt::Key_Return);
    QVERIFY(!box->isVisible());
    QCOMPARE(box->clickedButton(), box->button(QMessageBox::No));
}

void TestMessageService::boxOverADisabledWindowTakesInput()
{
    QWidget window;
    window.setEnabled(false); // as during a run
    QVERIFY(makeMessageBox(&window, u"x"_s)->isEnabled());
    QVERIFY(makeQuestionBox(&window, u"x"_s)->isEnabled());
}

void TestMessageService::showMessageWaitsForTheBox()
{
    MessageBoxService service;
    pressInModalBox(Qt::Key_Return);
    service.showMessage(nullptr, u"没有输入替换内容！"_s);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMessageService::boxDuringARunShowsTheNormalPointer()
{
    MessageBoxService service;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Qt::CursorShape whileUp = Qt::WaitCursor;
    QTimer::singleShot(0, [&whileUp] {
        whileUp = QApplication::overrideCursor()->shape();
        if (QWidget *box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Return);
    });
    service.showMessage(nullptr, u"x"_s);
    QCOMPARE(whileUp, Qt::ArrowCursor);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());
}

void TestMessageService::askYesNo_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter: the default, No") << int(Qt::Key_Return) << false;
    QTest::newRow("Escape: No") << int(Qt::Key_Escape) << false;
    QTest::newRow("Y: Yes") << int(Qt::Key_Y) << true;
}

void TestMessageService::askYesNo()
{
    QFETCH(int, key);
    QFETCH(bool, yes);
    MessageBoxService service;
    pressInModalBox(Qt::Key(key));
    QCOMPARE(service.askYesNo(nullptr, u"清单.txt 已存在，是否覆盖？"_s), yes);
}

void TestMessageService::refusalBox()
{
    QWidget window;
    const auto box = makeRefusalBox(&window, u"x1.txt改名后与x.txt同名,故保留原名!"_s);
    QCOMPARE(box->windowTitle(), u"Quillmark"_s);
    QCOMPARE(box->icon(), QMessageBox::Information);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box->button(QMessageBox::Ok)->text(), u"确定"_s);
    QVERIFY(box->checkBox());
    QCOMPARE(box->checkBox()->text(), u"本次改名不再提示"_s);
    QVERIFY(!box->checkBox()->isChecked());
}

void TestMessageService::showRefusal_data()
{
    QTest::addColumn<bool>("check");
    QTest::newRow("OK alone: more to come") << false;
    QTest::newRow("check box clicked, then OK: no more") << true;
}

void TestMessageService::showRefusal()
{
    QFETCH(bool, check);
    MessageBoxService service;
    QTimer::singleShot(0, [check] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (check)
            QTest::mouseClick(box->checkBox(), Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(service.showRefusal(nullptr, u"cad.JPG改名后为空名,故保留原名!"_s), check);
}

// The window's end when a signal or the session ending stopped a run: no box (no one is left to
// close it), the message as one line on standard error, and the application's event loop ended
// with the exit status, which the program returns.
void TestMessageService::endProgramSaysWhyOnStandardError()
{
    const QString text = interruptedMessage(u"/照片/二〇二六"_s);
    MessageBoxService service;
    CapturedStandardError captured;
    QVERIFY(captured.isValid());
    QTimer::singleShot(0, [&] { service.endProgram(text, 143); });
    const int status = QApplication::exec();
    const QByteArray written = captured.take();
    QCOMPARE(status, 143);
    QCOMPARE(written, pipedTextCodePage().encode(text + u'\n'));
}

QTEST_MAIN(TestMessageService)
#include "tst_messageservice.moc"

void TestMessageService::heldKeyNeverAnswersABox_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("message, Enter") << false << int(Qt::Key_Return) << Qt::KeyboardModifiers()
                                    << u"\r"_s;
    QTest::newRow("question, Enter") << true << int(Qt::Key_Return) << Qt::KeyboardModifiers()
                                     << u"\r"_s;
    QTest::newRow("question, Y") << true << int(Qt::Key_Y) << Qt::KeyboardModifiers() << u"y"_s;
}

// A key held down from before the box came up (Enter on the action button that started the
// run) repeats into it: the repeats, and the key's release, neither close nor answer it; a key
// pressed while it is up does.
void TestMessageService::heldKeyNeverAnswersABox()
{
    QFETCH(bool, question);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    MessageBoxService service;
    bool openAfterHeldKey = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QWidget *focus = box->focusWidget() ? box->focusWidget() : box;
        for (int i = 0; i < 3; ++i)
            QTest::simulateEvent(focus, true, key, modifiers, text, true);
        QTest::simulateEvent(focus, false, key, modifiers, text, false);
        // An access key presses its button first and clicks it a moment later.
        const auto buttons = box->findChildren<QAbstractButton *>();
        openAfterHeldKey = QApplication::activeModalWidget() == box
            && std::none_of(buttons.begin(), buttons.end(),
                            [](const QAbstractButton *b) { return b->isDown(); });
        if (QWidget *still = QApplication::activeModalWidget())
            QTest::keyClick(still, Qt::Key_Escape);
    });
    const bool yes = question ? service.askYesNo(nullptr, u"覆盖？"_s)
                              : (service.showMessage(nullptr, u"消息"_s), false);
    QVERIFY(openAfterHeldKey);
    QVERIFY(!yes);
}
