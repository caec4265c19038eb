// The help page: its lines, their CR LF endings, and the texts that must be exact.

#include "ui/helptext.h"

#include "programversion.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestHelpText : public QObject
{
    Q_OBJECT
private slots:
    void everyLineEndsInCrLf();
    void lines_data();
    void lines();
};

void TestHelpText::everyLineEndsInCrLf()
{
    const QString text = helpText();
    QVERIFY(text.endsWith(u"\r\n"_s));
    QVERIFY(!text.endsWith(u"\r\n\r\n"_s));
    QCOMPARE(text.count(u"\r\n"_s), 24);
    QCOMPARE(text.count(u'\n'), 24); // no LF without its CR
    QCOMPARE(text.count(u'\r'), 24); // no CR without its LF
}

void TestHelpText::lines_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("purpose heading") << 0 << u"一、功能："_s;
    QTest::newRow("replace example, ASCII quotes")
        << 3
        << u"1.将所有文件名内的某种统一字符串进行替换(上栏内字符替换为下栏)，比如，有autocad.JPG和"
           u"Imagecad.JPG等文件，可以一次性将其中\"cad\"改为\"nuv\"；"_s;
    QTest::newRow("fill example")
        << 5
        << u"3.在名字开始处，用给定的字符，将所有文件名按名字最长的补齐(用以下字符补齐文件名)，比如，"
           u"1.txt、67.txt、126.txt改为001.txt、067.txt、126.txt。"_s;
    QTest::newRow("rename log note") << 19 << u"6.目标文件夹内自动生成日记文件QuillmarkLog.txt，记录改名历史；"_s;
    QTest::newRow("where the orders are")
        << 21
        << u"8.在文件列表上单击右键，可按文件名、拍摄时间或修改时间排序，改名与清单都按列表的次序进行；"_s;
    QTest::newRow("version heading") << 22 << u"六、版本："_s;
    QTest::newRow("version") << 23 << u"Quillmark v"_s + programVersion() + u"。"_s;
}

void TestHelpText::lines()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    const QStringList lines = helpText().split(u"\r\n"_s);
    QCOMPARE(lines.size(), 25); // the last CR LF ends the last line
    QCOMPARE(lines.last(), QString());
    QCOMPARE(lines.value(line), text);
}

QTEST_GUILESS_MAIN(TestHelpText)
#include "tst_helptext.moc"
