// The program without a display: one clear line saying how to start it, its own status.

#include "ui/windowapp.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace Qt::StringLiterals;

class TestWindowApp : public QObject
{
    Q_OBJECT
private slots:
    void withoutDisplaySaysSoInOneLine();
};

void TestWindowApp::withoutDisplaySaysSoInOneLine()
{
    const QString program = qEnvironmentVariable("QUILLMARK_EXECUTABLE");
    QVERIFY2(!program.isEmpty(), "QUILLMARK_EXECUTABLE is not set");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), noDisplayStatus);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    const QByteArray error = process.readAllStandardError();
    QCOMPARE(error.count('\n'), 1);
    QVERIFY(error.endsWith('\n'));
    QVERIFY2(error.startsWith("quillmark: no display found"), error.constData());
    QVERIFY2(error.contains("xvfb-run " + program.toLocal8Bit() + ' '), error.constData());
}

QTEST_GUILESS_MAIN(TestWindowApp)
#include "tst_windowapp.moc"
