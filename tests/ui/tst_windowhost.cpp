// The window as a run's host: what it reads from the controls and what its services do to them.

#include "recordingmessages.h"

#include "ui/filelistmodel.h"
#include "ui/windowhost.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The controls a run reads, in frames of their own so that each option group is one group.
struct Controls
{
    // Declared first and so destroyed last: the member widgets go before it and take themselves
    // off their parent's child list, so no parent deletes an object that is a member here.
    QWidget window;
    QWidget renameFrame{&window};
    QWidget billFrame{&window};
    QRadioButton optReplace{u"replace"_s, &renameFrame};
    QRadioButton optPrefix{u"prefix"_s, &renameFrame};
    QRadioButton optFill{u"fill"_s, &renameFrame};
    QRadioButton optPostfix{u"with"_s, &billFrame};
    QRadioButton optNo{u"without"_s, &billFrame};
    QLineEdit txtReplaceS{&renameFrame};
    QLineEdit txtReplaceT{&renameFrame};
    QLineEdit txtPrefix{&renameFrame};
    QLineEdit txtFill{&renameFrame};
    QLineEdit txtName{&billFrame};
    QComboBox comPostfix{&window};
    QProgressBar proCourse{&window};
    FileListModel files{&window};
    RecordingMessages messages;
    // Built from the addresses of the members above, so it must stay declared after them. The
    // constructor body runs later still, so names, checks and ranges are set with the host already
    // in place.
    WindowHost host{controls(), messages};

    Controls()
    {
        // The data-driven tests find a control by these names, so each must match the text in its
        // data row.
        for (auto [widget, name] : {std::pair<QWidget *, const char *>{&optReplace, "optReplace"},
                                    {&optPrefix, "optPrefix"},
                                    {&optFill, "optFill"},
                                    {&txtReplaceS, "txtReplaceS"},
                                    {&txtReplaceT, "txtReplaceT"},
                                    {&txtPrefix, "txtPrefix"},
                                    {&txtFill, "txtFill"},
                                    {&txtName, "txtName"}})
            widget->setObjectName(QString::fromLatin1(name));
        optReplace.setChecked(true);
        optPostfix.setChecked(true);
        // setEditText does nothing on a combo box that is not editable.
        comPostfix.setEditable(true);
        proCourse.setRange(0, 100);
    }

    WindowControls controls()
    {
        WindowControls c;
        c.window = &window;
        c.optReplace = &optReplace;
        c.optPrefix = &optPrefix;
        c.optFill = &optFill;
        // optNo is not handed over: checking it reaches the host through optPostfix, which Qt
        // unchecks as its sibling in billFrame.
        c.optPostfix = &optPostfix;
        c.txtReplaceS = &txtReplaceS;
        c.txtReplaceT = &txtReplaceT;
        c.txtPrefix = &txtPrefix;
        c.txtFill = &txtFill;
        c.txtName = &txtName;
        c.comPostfix = &comPostfix;
        c.proCourse = &proCourse;
        c.files = &files;
        return c;
    }
};

} // namespace

// Each test builds its own Controls, so no widget state passes from one test or data row to the
// next.
class TestWindowHost : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void selectedMode_data();
    void selectedMode();
    void texts_data();
    void texts();
    void extensionChoiceAndPattern();
    void fileList();
    void progress_data();
    void progress();
    void busyAndIdle();
    void messagesGoToTheService();
    void yieldHandlesPendingEvents();
    void ownName();
};

void TestWindowHost::cleanup()
{
    // The override cursor belongs to the whole application and would outlast a test's Controls.
    // This runs after each data row too, so the row that left one behind is the one that fails.
    QVERIFY(!QApplication::overrideCursor());
}

void TestWindowHost::selectedMode_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<RenameMode>("mode");
    QTest::newRow("replace") << u"optReplace"_s << RenameMode::Replace;
    QTest::newRow("prefix") << u"optPrefix"_s << RenameMode::Numbering;
    QTest::newRow("fill") << u"optFill"_s << RenameMode::Fill;
}

void TestWindowHost::selectedMode()
{
    QFETCH(QString, option);
    QFETCH(RenameMode, mode);
    Controls c;
    // The search goes down through renameFrame. The replace row checks a button that is checked
    // already, so it covers the starting state.
    c.window.findChild<QRadioButton *>(option)->setChecked(true);
    QCOMPARE(c.host.selectedMode(), mode);
}

void TestWindowHost::texts_data()
{
    using Getter = std::function<QString(const WindowHost &)>;
    // texts() has to fetch this column as the same std::function type, since QFETCH compares the
    // type as well as the name.
    QTest::addColumn<QString>("box");
    QTest::addColumn<Getter>("read");
    QTest::newRow("search text") << u"txtReplaceS"_s
                                 << Getter([](const WindowHost &h) { return h.searchText(); });
    QTest::newRow("replacement") << u"txtReplaceT"_s << Getter([](const WindowHost &h) {
        return h.replacementText();
    });
    QTest::newRow("prefix") << u"txtPrefix"_s
                            << Getter([](const WindowHost &h) { return h.prefixText(); });
    QTest::newRow("fill") << u"txtFill"_s
                          << Getter([](const WindowHost &h) { return h.fillText(); });
    QTest::newRow("list file name") << u"txtName"_s << Getter([](const WindowHost &h) {
        return h.listFileName();
    });
}

void TestWindowHost::texts()
{
    using Getter = std::function<QString(const WindowHost &)>;
    QFETCH(QString, box);
    QFETCH(Getter, read);
    Controls c;
    // Each box gets its own name as text, so a getter that reads the wrong box returns the wrong
    // name. The spaces at both ends show that nothing is trimmed: the prefix row expects
    // "txtPrefix 文字 ".
    for (QLineEdit *edit : c.window.findChildren<QLineEdit *>())
        edit->setText(edit->objectName() + u" 文字 "_s);
    QCOMPARE(read(c.host), box + u" 文字 "_s);
}

void TestWindowHost::extensionChoiceAndPattern()
{
    Controls c;
    QVERIFY(c.host.withExtension());
    c.optNo.setChecked(true);
    QVERIFY(!c.host.withExtension());
    c.comPostfix.addItems({u"*.txt"_s, u"*.JPG"_s});
    // Adding items to the empty box made "*.txt" current. The typed text matches neither item, so
    // a pattern taken from the selected item would fail here.
    c.comPostfix.setEditText(u"照片*.jp?"_s);
    QCOMPARE(c.host.patternText(), u"照片*.jp?"_s);
}

void TestWindowHost::fileList()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    // Made in reverse order, so that finding a.JPG in row 0 shows the list is sorted.
    for (const QString &name : {u"b.JPG"_s, u"a.JPG"_s})
        QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
    Controls c;
    c.files.setPattern(u"*.JPG"_s);
    // The folder goes in with a closing slash, and folderPath is expected back without it and with
    // native separators.
    c.files.setFolder(dir.path() + u'/');
    QCOMPARE(c.host.folderPath(), QDir::toNativeSeparators(dir.path()));
    QCOMPARE(c.host.listCount(), 2);
    QCOMPARE(c.host.listName(0), u"a.JPG"_s);
    QCOMPARE(c.host.listName(1), u"b.JPG"_s);

    QVERIFY(QFile(dir.filePath(u"c.JPG"_s)).open(QIODevice::WriteOnly));
    QCOMPARE(c.host.listCount(), 2);
    // Attached after setFolder, so that only resets from refreshList are counted.
    QSignalSpy reset(&c.files, &QAbstractItemModel::modelReset);
    c.host.refreshList();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(c.host.listCount(), 3);
    QCOMPARE(c.files.rowCount(), 3);
    QCOMPARE(c.host.listName(2), u"c.JPG"_s);
}

void TestWindowHost::progress_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("shown");
    QTest::newRow("start") << 0.0f << 0;
    QTest::newRow("a third") << float(1.0 / 3.0 * 100.0) << 33;
    // 66.67 has to show as 67: this row tells rounding from cutting off, which would give 66. The
    // 33 above comes out the same either way.
    QTest::newRow("two thirds") << float(2.0 / 3.0 * 100.0) << 67;
    QTest::newRow("end") << 100.0f << 100;
}

void TestWindowHost::progress()
{
    QFETCH(float, value);
    QFETCH(int, shown);
    Controls c;
    // 50 is none of the expected values, so a setProgress that did nothing fails in every row, the
    // one for 0 included.
    c.proCourse.setValue(50);
    c.host.setProgress(value);
    QCOMPARE(c.proCourse.value(), shown);
}

void TestWindowHost::busyAndIdle()
{
    Controls c;
    c.window.show();
    // QApplication::focusWidget reports a widget only while its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&c.window));
    c.txtPrefix.setFocus();
    QCOMPARE(QApplication::focusWidget(), &c.txtPrefix);

    // Disabling the window disables its children and takes the focus from txtPrefix, so the host
    // has to give it back when the run ends.
    c.host.setBusy(true);
    QVERIFY(!c.window.isEnabled());
    QVERIFY(!c.txtPrefix.isEnabled());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks override cursors: a second push here would leave one behind after the single
    // setBusy(false) below.
    c.host.setBusy(true); // said twice, undone once

    c.host.setBusy(false);
    QVERIFY(c.window.isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(QApplication::focusWidget(), &c.txtPrefix);
    c.host.setBusy(false);
    QVERIFY(!QApplication::overrideCursor());
}

void TestWindowHost::messagesGoToTheService()
{
    Controls c;
    c.host.showMessage(u"没有输入替换内容！"_s);
    QCOMPARE(c.messages.messages, QStringList{u"没有输入替换内容！"_s});
    QCOMPARE(c.messages.lastParent.data(), &c.window);

    c.messages.answerYes = true;
    QVERIFY(c.host.askYesNo(u"清单.txt 已存在，是否覆盖？"_s));
    c.messages.answerYes = false;
    QVERIFY(!c.host.askYesNo(u"清单.txt 已存在，是否覆盖？"_s));
    QCOMPARE(c.messages.questions.size(), 2);

    // After the switch the new service gets the message, and the old one still holds just its
    // first.
    RecordingMessages other;
    c.host.setMessageService(other);
    c.host.showMessage(u"x"_s);
    QCOMPARE(other.messages, QStringList{u"x"_s});
    QCOMPARE(c.messages.messages.size(), 1);
}

void TestWindowHost::yieldHandlesPendingEvents()
{
    Controls c;
    bool ran = false;
    // A queued call waits for the event loop even on the same thread, so the flag can change only
    // once yieldOnce handles events.
    QMetaObject::invokeMethod(&c.window, [&ran] { ran = true; }, Qt::QueuedConnection);
    QVERIFY(!ran);
    c.host.yieldOnce();
    QVERIFY(ran);
}

void TestWindowHost::ownName()
{
    Controls c;
    QCOMPARE(c.host.ownName(), u"tst_windowhost"_s);
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestWindowHost)
#include "tst_windowhost.moc"
