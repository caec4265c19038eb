// The program started without a display variable: where the system needs one to show a window
// (an X or Wayland display on POSIX), one clear line saying how to start it and its own status;
// where it needs none (Windows), the window. And the program without its window module: one
// line naming what is wrong, and the same status.

#include "languagerows.h"
#include "ui/windowapp.h"

#include "platform/session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QStringList displayVariables{u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s};

// Whether the system's rule lets a window open here with none of the display variables set:
// asked of this process, with them gone for the time of the question.
bool windowOpensWithoutDisplayVariables()
{
    QList<QByteArray> kept;
    for (const QString &name : displayVariables) {
        kept.append(qgetenv(name.toLatin1().constData()));
        qunsetenv(name.toLatin1().constData());
    }
    const bool opens = windowSystemAvailable();
    for (qsizetype i = 0; i < displayVariables.size(); ++i) {
        if (!kept[i].isNull())
            qputenv(displayVariables[i].toLatin1().constData(), kept[i]);
    }
    return opens;
}

// The end of a program whose window never opened: status noDisplayStatus, nothing on standard
// output and one line (CR LF on Windows) on standard error, which is given back in error.
void readWindowlessEnd(QProcess &process, QByteArray &error)
{
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), noDisplayStatus);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    error = process.readAllStandardError();
    QCOMPARE(error.count('\n'), 1);
    QVERIFY(error.endsWith('\n'));
}

} // namespace

class TestWindowApp : public QObject
{
    Q_OBJECT
private slots:
    void startsWithoutDisplayVariables_data();
    void startsWithoutDisplayVariables();
    void noDisplayLineInTheUsersLanguage_data();
    void noDisplayLineInTheUsersLanguage();
    void saysSoWithoutItsModule_data();
    void saysSoWithoutItsModule();
};

// The window starts alone, and on the paths given to open: named outright, relative to the
// working folder, or like a command but written as a path.
void TestWindowApp::startsWithoutDisplayVariables_data()
{
    QTest::addColumn<QStringList>("arguments"); // run in a folder holding "list/" and "a.JPG"
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("a folder") << QStringList{u"list/"_s};
    QTest::newRow("a file") << QStringList{u"a.JPG"_s};
    QTest::newRow("a folder named like a command") << QStringList{u"./list"_s};
    QTest::newRow("a path that names nothing") << QStringList{u"./gone"_s};
    QTest::newRow("several paths") << QStringList{u"a.JPG"_s, u"list/"_s};
}

void TestWindowApp::startsWithoutDisplayVariables()
{
    QFETCH(QStringList, arguments);
    const QString program = qEnvironmentVariable("QUILLMARK_EXECUTABLE");
    QVERIFY2(!program.isEmpty(), "QUILLMARK_EXECUTABLE is not set");
    QTemporaryDir folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(QDir(folder.path()).mkdir(u"list"_s));
    QFile file(folder.filePath(u"a.JPG"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : displayVariables)
        environment.remove(name);
    // The English line is checked below; its language has a test of its own.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    environment.remove(u"LANGUAGE"_s);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    process.start(program, arguments);
    QVERIFY(process.waitForStarted(30000));

    if (windowOpensWithoutDisplayVariables()) {
        // The window opens: closed as a user closes it (on Windows terminate() posts WM_CLOSE to
        // the process's windows), the program ends with status 0. Asked again until the window
        // is there to take it; a program that never opened one does not end this way.
        QElapsedTimer waited;
        waited.start();
        while (process.state() != QProcess::NotRunning && waited.elapsed() < 30000) {
            process.terminate();
            process.waitForFinished(500);
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            QFAIL("the program did not end when its window was closed");
        }
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        return;
    }

    QByteArray error;
    readWindowlessEnd(process, error);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(error.startsWith("quillmark: no display found"), error.constData());
    QVERIFY2(error.contains("xvfb-run " + program.toLocal8Bit() + ' '), error.constData());
}

// The line saying there is no display follows the language rule of the command line's texts.
void TestWindowApp::noDisplayLineInTheUsersLanguage_data() { addOwnTextLanguageRows(); }

void TestWindowApp::noDisplayLineInTheUsersLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(bool, chinese);
    if (windowOpensWithoutDisplayVariables())
        QSKIP("this system opens a window without a display variable: there is no such line");
    const QString program = qEnvironmentVariable("QUILLMARK_EXECUTABLE");
    QVERIFY2(!program.isEmpty(), "QUILLMARK_EXECUTABLE is not set");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : displayVariables)
        environment.remove(name);
    for (const QString &name : {u"LANGUAGE"_s, u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANG"_s})
        environment.remove(name);
    if (!locale.isEmpty())
        environment.insert(u"LC_ALL"_s, locale);
    if (!language.isEmpty())
        environment.insert(u"LANGUAGE"_s, language);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {});
    QByteArray error;
    readWindowlessEnd(process, error);
    if (QTest::currentTestFailed())
        return;
    const QString said = chinese
        ? u"quillmark: 找不到显示；请在桌面会话中启动窗口，或在虚拟显示下启动，例如 xvfb-run %1"
          u"（命令行的命令不需要显示：%1 --help）"_s
        : u"quillmark: no display found; start it inside a desktop session or under a virtual "
          u"display, e.g. xvfb-run %1 (the commands need none: %1 --help)"_s;
    QCOMPARE(QString::fromUtf8(error).trimmed(), said.arg(program));
}

void TestWindowApp::saysSoWithoutItsModule_data()
{
    QTest::addColumn<QByteArray>("module"); // what lies beside the program under the module's name
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("missing") << QByteArray() << QByteArray(QUILLMARK_WINDOW_MODULE " is missing");
    QTest::newRow("not a library") << QByteArray("not a library\n")
                                   << QByteArray(QUILLMARK_WINDOW_MODULE);
}

void TestWindowApp::saysSoWithoutItsModule()
{
    QFETCH(QByteArray, module);
    QFETCH(QByteArray, said);
    const QString built = qEnvironmentVariable("QUILLMARK_EXECUTABLE");
    QVERIFY2(!built.isEmpty(), "QUILLMARK_EXECUTABLE is not set");
    // A copy of the program in a folder of its own, where no module is installed either.
    QTemporaryDir folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    const QString program = folder.filePath(QFileInfo(built).fileName());
    QVERIFY(QFile::copy(built, program));
    if (!module.isNull()) {
        QFile file(folder.filePath(QStringLiteral(QUILLMARK_WINDOW_MODULE)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(module), module.size());
    }
    QProcess process;
    process.start(program, {});
    QByteArray error;
    readWindowlessEnd(process, error);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(error.startsWith("quillmark: the window cannot start: "), error.constData());
    QVERIFY2(error.contains(said), error.constData());
    QVERIFY2(error.trimmed().endsWith("; the installation is incomplete"), error.constData());
}

QTEST_GUILESS_MAIN(TestWindowApp)
#include "tst_windowapp.moc"
