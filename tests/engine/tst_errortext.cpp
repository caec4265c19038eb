#include "engine/errortext.h"

#include <QTest>

#include <cerrno>

class TestErrorText : public QObject
{
    Q_OBJECT

private slots:
    void reasons_data();
    void reasons();
    void unknownErrorGivesItsNumber();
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
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "文件名太长";
    QTest::newRow("ELOOP") << ELOOP << "是符号链接";
    QTest::newRow("EINVAL") << EINVAL << "文件名不合法";
    QTest::newRow("EILSEQ") << EILSEQ << "文件名不合法";
    QTest::newRow("ENOENT") << ENOENT << "文件夹不存在";
    QTest::newRow("EISDIR") << EISDIR << "是文件夹";
    QTest::newRow("ENOTDIR") << ENOTDIR << "路径中有一项不是文件夹";
}

void TestErrorText::reasons()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(describeSystemError(error), reason);
}

void TestErrorText::unknownErrorGivesItsNumber()
{
    QCOMPARE(describeSystemError(ENOEXEC), QStringLiteral("系统错误 ") + QString::number(ENOEXEC));
    QCOMPARE(describeSystemError(9999), QStringLiteral("系统错误 9999"));
}

void TestErrorText::logFailureMessages()
{
    QCOMPARE(logUnavailableMessage("/照片/2024", ENOSPC),
             QStringLiteral("无法在文件夹 /照片/2024 中写入改名日志 QuillmarkLog.txt（磁盘空间不足），"
                            "没有改名任何文件。"));
    QCOMPARE(lostEntryMessage("/照片/2024", "a.JPG", "n0.JPG", ENOSPC),
             QStringLiteral("无法在文件夹 /照片/2024 中写入改名日志 QuillmarkLog.txt（磁盘空间不足），"
                            "a.JPG 改名为 n0.JPG 未记入日志，已停止改名。"));
}

QTEST_GUILESS_MAIN(TestErrorText)
#include "tst_errortext.moc"
