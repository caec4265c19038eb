/*
 * Checks the text forms of a file list against tables: the completed name of the list file, the
 * header line with folder and pattern, and the numbered entry lines. A method ending in _data
 * fills a table, and QTest then runs its namesake once per row, with QFETCH reading the columns by
 * name and type. The pairs share no state, so rows can be added to one without touching the
 * others.
 */
#include "list/listfileform.h"
#include "platform/paths.h"

#include <QTest>

class TestListFileForm : public QObject
{
    Q_OBJECT

private slots:
    void completion_data();
    void completion();
    void header_data();
    void header();
    void entry_data();
    void entry();
};

void TestListFileForm::completion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain name") << "list" << "list.txt";
    // The ending is matched without regard to case and the typed spelling is kept; any other text
    // gets ".txt" appended, with nothing replaced.
    QTest::newRow("upper-case ending stays") << "LIST.TXT" << "LIST.TXT";
    QTest::newRow("mixed-case ending stays") << "List.tXt" << "List.tXt";
    QTest::newRow("other ending") << "notes.text" << "notes.text.txt";
    QTest::newRow("txt without dot") << "txt" << "txt.txt";
    QTest::newRow("only the ending") << ".txt" << ".txt";
    QTest::newRow("Chinese name") << "文件清单" << "文件清单.txt";
    QTest::newRow("Chinese with ending") << "清单.TXT" << "清单.TXT";
    // Two characters are fewer than the four of ".txt", so the check for the ending must cope with
    // text shorter than itself.
    QTest::newRow("shorter than four") << "xt" << "xt.txt";
    QTest::newRow("one dot") << "." << "..txt";
    QTest::newRow("two dots") << ".." << "...txt";
    QTest::newRow("ending not at the end") << "a.txt.bak" << "a.txt.bak.txt";
    QTest::newRow("blank before the ending counts") << "a .txt" << "a .txt";
}

void TestListFileForm::completion()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(completeListFileName(text), expected);
}

// Each row names the system whose path form it is written in ("/" or "\" as the separator) and
// runs where that is this system's separator.
void TestListFileForm::header_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // A root already ends in its separator and gets no second one, while "/home/photos" in the
    // next row has one added before the pattern.
    QTest::newRow("root") << "/" << "/" << "*.JPG" << "/*.JPG文件清单：";
    QTest::newRow("folder") << "/" << "/home/photos" << "*.JPG" << "/home/photos/*.JPG文件清单：";
    QTest::newRow("Chinese folder")
        << "/" << "/数据/相册" << "*.jpg;*.png" << "/数据/相册/*.jpg;*.png文件清单：";
    QTest::newRow("root, every file") << "/" << "/" << "*.*" << "/*.*文件清单：";
    QTest::newRow("pattern kept as typed") << "/" << "/srv" << " *.Txt " << "/srv/ *.Txt 文件清单：";
    // The separator is still added when no pattern follows it.
    QTest::newRow("empty pattern") << "/" << "/srv" << "" << "/srv/文件清单：";
    QTest::newRow("drive root") << "\\" << "D:\\" << "*.JPG" << "D:\\*.JPG文件清单：";
    QTest::newRow("drive folder")
        << "\\" << "C:\\Photos" << "*.JPG" << "C:\\Photos\\*.JPG文件清单：";
    QTest::newRow("drive, Chinese folder")
        << "\\" << "C:\\数据\\相册" << "*.jpg;*.png" << "C:\\数据\\相册\\*.jpg;*.png文件清单：";
    QTest::newRow("drive root, every file") << "\\" << "C:\\" << "*.*" << "C:\\*.*文件清单：";
    QTest::newRow("drive, empty pattern") << "\\" << "C:\\srv" << "" << "C:\\srv\\文件清单：";
}

void TestListFileForm::header()
{
    QFETCH(QString, separator);
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // QSKIP leaves only the current row, so the remaining rows still run.
    if (separator != QString(folderSeparator()))
        QSKIP("a row of the other system's path form");
    QCOMPARE(listHeaderLine(folder, pattern), expected);
}

void TestListFileForm::entry_data()
{
    // QTest checks a value's type against its column, so the rows wrap their numbers in
    // qsizetype().
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withExtension");
    QTest::addColumn<QString>("expected");

    // Positions count from 0 and the printed numbers from 1, so position 8 gives "9.".
    QTest::newRow("first, with extension") << qsizetype(0) << "A.JPG" << true << "1.A.JPG";
    QTest::newRow("first, without extension") << qsizetype(0) << "A.JPG" << false << "1.A";
    QTest::newRow("ninth") << qsizetype(8) << "i.JPG" << true << "9.i.JPG";
    QTest::newRow("tenth") << qsizetype(9) << "j.JPG" << true << "10.j.JPG";
    QTest::newRow("several dots lose the last part") << qsizetype(3) << "a.b.txt" << false << "4.a.b";
    QTest::newRow("several dots kept with extension") << qsizetype(3) << "a.b.txt" << true << "4.a.b.txt";
    QTest::newRow("trailing dot") << qsizetype(1) << "abc." << false << "2.abc";
    QTest::newRow("no dot") << qsizetype(2) << "README" << false << "3.README";
    // The name is cut at its last dot; here that is the first character, so only the number and
    // its dot remain.
    QTest::newRow("leading dot only") << qsizetype(3) << ".profile" << false << "4.";
    QTest::newRow("Chinese, without extension") << qsizetype(2) << "照片.JPG" << false << "3.照片";
    QTest::newRow("Chinese, with extension") << qsizetype(2) << "照片.JPG" << true << "3.照片.JPG";
    // 32766 + 1 is 32767, the largest signed 16-bit value; the next row goes past it.
    QTest::newRow("16-bit limit") << qsizetype(32766) << "z.JPG" << true << "32767.z.JPG";
    QTest::newRow("beyond 16 bits") << qsizetype(99999) << "z.JPG" << false << "100000.z";
}

void TestListFileForm::entry()
{
    QFETCH(qsizetype, position);
    QFETCH(QString, name);
    QFETCH(bool, withExtension);
    QFETCH(QString, expected);
    QString line;
    // Starting from an empty string, the exact comparison also shows that no line break is added.
    appendListEntryLine(line, position, name, withExtension);
    QCOMPARE(line, expected);
    // Appended behind the text before it, which stays as it was.
    QString text = QStringLiteral("header\r\n");
    appendListEntryLine(text, position, name, withExtension);
    QCOMPARE(text, QStringLiteral("header\r\n") + expected);
}

QTEST_GUILESS_MAIN(TestListFileForm)
#include "tst_listfileform.moc"
