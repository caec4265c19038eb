/*
 * Checks the words a user gets for a failed system call: describeSystemError for a bare error
 * number, and the two log failure messages that put such a reason in brackets. Known numbers must
 * give one fixed Chinese reason; the rest must give "系统错误", the number and, if the system has
 * them, its own words. The system's words depend on the locale, so that test changes the process's
 * environment around a single call and compares only afterwards.
 */
#include "engine/errortext.h"

#include <QTest>

#include <cerrno>

#ifdef Q_OS_WIN
#include "platform/win32_windows.h"
#endif

using namespace Qt::StringLiterals;

class TestErrorText : public QObject
{
    Q_OBJECT

private slots:
    void reasons_data();
    void reasons();
    void otherErrorsInTheSystemsWords_data();
    void otherErrorsInTheSystemsWords();
#ifdef Q_OS_WIN
    void win32CodesInTheSystemsWords();
#endif
    void logFailureMessages();
};

void TestErrorText::reasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("EACCES") << EACCES << "没有权限";
    QTest::newRow("EPERM") << EPERM << "没有权限";
    QTest::newRow("EROFS") << EROFS << "磁盘只读";
    QTest::newRow("ENOSPC") << ENOSPC << "磁盘空间不足";
#ifdef EDQUOT // POSIX only
    QTest::newRow("EDQUOT") << EDQUOT << "磁盘空间不足";
#endif
    QTest::newRow("EFBIG") << EFBIG << "文件太大";
    QTest::newRow("not a regular file") << notRegularFileError << "不是普通文件";
    QTest::newRow("a name with no exact text") << undecodableNameError << "文件名含有无法识别的字符";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "文件名太长";
    QTest::newRow("ELOOP") << ELOOP << "是符号链接";
    QTest::newRow("EINVAL") << EINVAL << "文件名不合法";
    QTest::newRow("EILSEQ") << EILSEQ << "文件名不合法";
    // ENOENT is worded as a missing folder, although the number itself covers a missing path of
    // either kind.
    QTest::newRow("ENOENT") << ENOENT << "文件夹不存在";
    QTest::newRow("EISDIR") << EISDIR << "是文件夹";
    QTest::newRow("ENOTDIR") << ENOTDIR << "路径中有一项不是文件夹";
    QTest::newRow("held open by another program") << fileInUseError << "文件正被其他程序使用";
    QTest::newRow("device not ready") << deviceNotReadyError << "设备未就绪";
#ifdef ENOMEDIUM // Linux
    QTest::newRow("ENOMEDIUM") << ENOMEDIUM << "设备未就绪";
#endif
    QTest::newRow("network path gone") << networkPathGoneError << "网络路径不可用";
    QTest::newRow("ENOTCONN, a FUSE mount whose program ended") << ENOTCONN << "网络路径不可用";
    QTest::newRow("ETIMEDOUT") << ETIMEDOUT << "网络路径不可用";
}

void TestErrorText::reasons()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(describeSystemError(error), reason);
}

void TestErrorText::otherErrorsInTheSystemsWords_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("messagesLocale");
    QTest::addColumn<QString>("reason");
    // Where the system has no words the text ends with the number, without the colon that comes
    // before the words in the rows below.
    QTest::newRow("no words for the number") << 9999 << QByteArray() << "系统错误 9999";
#ifdef Q_OS_UNIX
    // strerror_l's words, in the language of the messages' locale.
    QTest::newRow("English") << ENOEXEC << QByteArray("C.UTF-8")
                             << "系统错误 " + QString::number(ENOEXEC) + "：Exec format error";
    QTest::newRow("Chinese") << ENOEXEC << QByteArray("zh_CN.GBK")
                             << "系统错误 " + QString::number(ENOEXEC) + "：可执行文件格式错误";
#endif
}

void TestErrorText::otherErrorsInTheSystemsWords()
{
    QFETCH(int, error);
    QFETCH(QByteArray, messagesLocale);
    QFETCH(QString, reason);
    // LC_ALL outranks LC_MESSAGES, so it has to be out of the way for a row's locale to count.
    const QByteArray all = qgetenv("LC_ALL");
    if (!messagesLocale.isEmpty()) {
        qunsetenv("LC_ALL");
        qputenv("LC_MESSAGES", messagesLocale);
    }
    const QString described = describeSystemError(error);
    // Put back before the comparison, since a failing QCOMPARE returns at once and would leave the
    // row's locale to the rows after it.
    qputenv("LC_ALL", all);
    qunsetenv("LC_MESSAGES");
    QCOMPARE(described, reason);
}

#ifdef Q_OS_WIN
void TestErrorText::win32CodesInTheSystemsWords()
{
    // The Win32 code itself, then FormatMessageW's words for it, without their full stop.
    const QString described = describeSystemError(win32ErrorBase + ERROR_NOT_SAME_DEVICE);
    // ERROR_NOT_SAME_DEVICE is 17, so the base must be taken off again before the number is shown.
    // The words vary with the language of Windows, so only this start and some text after it are
    // checked.
    const QString start = u"系统错误 17："_s;
    QVERIFY2(described.startsWith(start) && described.size() > start.size() + 2,
             qPrintable(described));
    QVERIFY(!described.endsWith(u'.') && !described.endsWith(u'。'));
}
#endif

void TestErrorText::logFailureMessages()
{
    // Both messages take the reason from the same number but end differently: here nothing was
    // renamed, below one rename happened that the log lacks.
    QCOMPARE(logUnavailableMessage("/照片/2024", ENOSPC),
             QStringLiteral("无法在文件夹 /照片/2024 中写入改名日志 QuillmarkLog.txt（磁盘空间不足），"
                            "没有改名任何文件。"));
    QCOMPARE(lostEntryMessage("/照片/2024", "a.JPG", "n0.JPG", ENOSPC),
             QStringLiteral("无法在文件夹 /照片/2024 中写入改名日志 QuillmarkLog.txt（磁盘空间不足），"
                            "a.JPG 改名为 n0.JPG 未记入日志，已停止改名。"));
}

QTEST_GUILESS_MAIN(TestErrorText)
#include "tst_errortext.moc"
