// The command line's --order: rename (numbering, its dry run and its undo) and list take the
// files in the order chosen, through the real executable.

#include "pane/folderpath.h"
#include "photofiles.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/terminal.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What one run of the program left behind. A status of -1 stands for a run that gave no exit code:
// it did not start, outlasted the wait or crashed. A comparison with 0 or 2 then fails.
struct Result
{
    int status = -1;
    QStringList out;
    QStringList err;
};

// Runs the executable named by QUILLMARK_EXECUTABLE to its end and decodes its output; the
// variable must be set for the tests to run anything.
Result quillmark(const QStringList &arguments)
{
    QProcess process;
    process.start(qEnvironmentVariable("QUILLMARK_EXECUTABLE"), arguments);
    // With its input closed, a program that reads standard input meets the end of it at once
    // instead of waiting out the timeout.
    process.closeWriteChannel();
    // False after 60 seconds, and also when the program could not be started.
    if (!process.waitForFinished(60000))
        return {};
    Result r;
    // Qt defines the exit code for a normal exit alone, so a crash is mapped to -1.
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Output to a pipe is in the code page the program writes there.
    const CodePage &page = pipedTextCodePage();
    // Skipping empty parts drops the piece after the last newline, so a size counts printed lines;
    // blank lines go unseen.
    r.out = page.decode(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    r.err = page.decode(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return r;
}

// A file that cannot be opened reads as empty, so comparing it with a photo's bytes fails without
// a separate existence check.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A camera's and a phone's photos, whose names sort apart from the times they were taken, a
// file with no metadata dated by its last change, and a damaged one.
struct Trip
{
    QTemporaryDir dir;
    // The bytes written under each original name, kept so that a photo can be recognised after its
    // name has changed.
    QMap<QString, QByteArray> photos;

    // Must succeed before the folder is used; the chain of && stops at the first file that cannot
    // be written.
    bool make()
    {
        const auto add = [&](const QString &name, const QByteArray &bytes, QTime modified) {
            photos[name] = bytes;
            return writePhoto(dir.filePath(name), bytes, QDateTime(QDate(2026, 7, 1), modified));
        };
        const auto taken = [](const char *time, const char *subSeconds = "") {
            return jpegWithExif({QByteArray("2026:07:01 ") + time, subSeconds, {}});
        };
        // By capture time the order is 10:00:00.25, 10:00:00.5, 10:01 (the change time of the file
        // without metadata), 10:02, then 11:00. Sub-seconds count as a decimal fraction: as whole
        // numbers, 5 would come before 25. The damaged file is cut to 30 bytes, so its 07:00 is
        // lost and its 11:00 change puts it last, not first.
        return dir.isValid() && add(u"IMG_0001.JPG"_s, taken("10:02:00"), QTime(8, 0))
            && add(u"IMG_0002.JPG"_s, taken("10:00:00", "5"), QTime(9, 0))
            && add(u"20260701_100000.jpg"_s, taken("10:00:00", "25"), QTime(13, 0))
            && add(u"微信图片_20260701.jpg"_s, plainJpeg(), QTime(10, 1))
            && add(u"坏.jpg"_s, taken("07:00:00").left(30), QTime(11, 0));
    }
};

} // namespace

// Qt Test calls the private slots, and a slot ending in _data supplies the rows for the one it is
// named after. Every test makes its own temporary folder, so none depends on what another left.
class TestCommandOrder : public QObject
{
    Q_OBJECT
private slots:
    void orders_data();
    void orders();
    void undoTakesACaptureOrderRunBack();
    void captureOrderWithoutItsModule_data();
    void captureOrderWithoutItsModule();
    void unknownOrderIsAUsageError_data();
    void unknownOrderIsAUsageError();
};

void TestCommandOrder::orders_data()
{
    QTest::addColumn<QStringList>("order"); // the options that choose it
    QTest::addColumn<QStringList>("expected");
    const QStringList byName{u"20260701_100000.jpg"_s, u"IMG_0001.JPG"_s, u"IMG_0002.JPG"_s,
                             u"坏.jpg"_s, u"微信图片_20260701.jpg"_s};
    QTest::newRow("by name, the default") << QStringList{} << byName;
    QTest::newRow("by name") << QStringList{u"--order"_s, u"name"_s} << byName;
    QTest::newRow("by capture time")
        << QStringList{u"--order"_s, u"taken"_s}
        << QStringList{u"20260701_100000.jpg"_s, u"IMG_0002.JPG"_s, u"微信图片_20260701.jpg"_s,
                       u"IMG_0001.JPG"_s, u"坏.jpg"_s};
    QTest::newRow("by modification time")
        << QStringList{u"--order=modified"_s}
        << QStringList{u"IMG_0001.JPG"_s, u"IMG_0002.JPG"_s, u"微信图片_20260701.jpg"_s,
                       u"坏.jpg"_s, u"20260701_100000.jpg"_s};
}

void TestCommandOrder::orders()
{
    QFETCH(QStringList, order);
    QFETCH(QStringList, expected);
    Trip trip;
    QVERIFY(trip.make());
    const QString folder = trip.dir.path();
    // The pattern has to match .JPG as well, since the expected rows hold both spellings. The
    // order options come last and are empty in the default row.
    const QStringList common = QStringList{folder, u"--pattern"_s, u"*.jpg"_s} + order;

    // The list file lists in that order.
    const Result list = quillmark(QStringList{u"list"_s} + common + QStringList{u"--name=清单"_s});
    QCOMPARE(list.status, 0);
    QFile listFile(trip.dir.filePath(u"清单.txt"_s));
    QVERIFY(listFile.open(QIODevice::ReadOnly));
    // The expected text is built whole, heading and CRLF line ends included, so an extra or
    // missing line fails too. Entries count from 1.
    QString lines = joinPath(toFolderPath(folder), u"*.jpg文件清单：\r\n"_s);
    for (qsizetype i = 0; i < expected.size(); ++i)
        lines += u"%1.%2\r\n"_s.arg(i + 1).arg(expected[i]);
    QCOMPARE(CodePage::system().decode(listFile.readAll()), lines);
    // Windows refuses to delete a file that is still open.
    listFile.close();
    QVERIFY(QFile::remove(listFile.fileName()));

    // The dry run predicts the numbering in that order, and the run numbers so.
    const QStringList numbering = QStringList{u"rename"_s} + common + QStringList{u"--number"_s, u"三亚"_s};
    const Result dry = quillmark(numbering + QStringList{u"--dry-run"_s});
    QCOMPARE(dry.status, 0);
    QStringList predicted;
    // Numbers start at 0 here, unlike the list's, and the extension keeps its letter case: second
    // by capture time gives "IMG_0002.JPG -> 三亚1.JPG".
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QString extension = expected[i].endsWith(u".JPG"_s) ? u".JPG"_s : u".jpg"_s;
        predicted << u"%1 -> 三亚%2%3"_s.arg(expected[i]).arg(i).arg(extension);
    }
    QCOMPARE(dry.out, predicted);

    const Result run = quillmark(numbering);
    QCOMPARE(run.status, 0);
    // The new names alone would look right in a wrong order; the bytes show which photo received
    // which number.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QString extension = expected[i].endsWith(u".JPG"_s) ? u".JPG"_s : u".jpg"_s;
        QCOMPARE(contentOf(trip.dir.filePath(u"三亚%1%2"_s.arg(i).arg(extension))),
                 trip.photos[expected[i]]);
    }
}

void TestCommandOrder::undoTakesACaptureOrderRunBack()
{
    Trip trip;
    QVERIFY(trip.make());
    const QString folder = trip.dir.path();
    const Result run = quillmark({u"rename"_s, folder, u"--pattern"_s, u"*.jpg"_s, u"--order"_s,
                                  u"taken"_s, u"--number"_s, u"三亚"_s});
    QCOMPARE(run.status, 0);
    // Without this, a rename that did nothing would let the checks after the undo pass.
    QVERIFY(!QFile::exists(trip.dir.filePath(u"IMG_0001.JPG"_s)));

    const Result undo = quillmark({u"undo"_s, folder});
    QCOMPARE(undo.status, 0);
    for (auto photo = trip.photos.cbegin(); photo != trip.photos.cend(); ++photo)
        QCOMPARE(contentOf(trip.dir.filePath(photo.key())), photo.value());
    QStringList names = QDir(folder).entryList(QDir::Files);
    // The program's log may stay in the folder; removeOne does nothing if it is absent.
    names.removeOne(u"QuillmarkLog.txt"_s);
    // Together with the loop above, an equal count means no numbered file was left beside the
    // restored ones.
    QCOMPARE(names.size(), trip.photos.size());
}

// exiv2 reads the PNGs, from its module: where the module is missing or broken, they go by
// their last change, the JPEG still by its capture time, and one line says why.
void TestCommandOrder::captureOrderWithoutItsModule_data()
{
    // "built" runs the program where it stands, a null array puts nothing beside the copy, and
    // other bytes become the content of the module file.
    QTest::addColumn<QByteArray>("module"); // what lies beside the program under the module's name
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("said");
    QTest::newRow("the built program, with its module")
        << QByteArray("built") << QStringList{u"c.png"_s, u"a.png"_s, u"b.JPG"_s} << QString();
    // c.png goes by its 08:00 change, b.JPG by its 11:00 capture and a.png by its 12:00 change.
    // With the module the capture times 09:00, 10:00 and 11:00 give c, a, b.
    const QStringList byLastChange{u"c.png"_s, u"b.JPG"_s, u"a.png"_s};
    QTest::newRow("missing") << QByteArray() << byLastChange
                             << QStringLiteral(QUILLMARK_CAPTURE_MODULE " is missing");
    QTest::newRow("not a library") << QByteArray("not a library\n") << byLastChange
                                   << QStringLiteral(QUILLMARK_CAPTURE_MODULE);
}

void TestCommandOrder::captureOrderWithoutItsModule()
{
    QFETCH(QByteArray, module);
    QFETCH(QStringList, expected);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    // Each file's capture time and, apart from it, its last change.
    const auto taken = [](const char *time) { return ExifDates{QByteArray("2026:07:01 ") + time, {}, {}}; };
    const auto add = [&](const QString &name, const QByteArray &bytes, QTime modified) {
        return writePhoto(dir.filePath(name), bytes, QDateTime(QDate(2026, 7, 1), modified));
    };
    QVERIFY(add(u"a.png"_s, pngWithExif(taken("10:00:00")), QTime(12, 0)));
    QVERIFY(add(u"b.JPG"_s, jpegWithExif(taken("11:00:00")), QTime(9, 0)));
    QVERIFY(add(u"c.png"_s, pngWithExif(taken("09:00:00")), QTime(8, 0)));

    const QString built = qEnvironmentVariable("QUILLMARK_EXECUTABLE");
    QString program = built;
    QTemporaryDir programFolder; // a copy of the program, where no module is installed either
    if (module != "built") {
        QVERIFY2(programFolder.isValid(), qPrintable(programFolder.errorString()));
        program = programFolder.filePath(QFileInfo(built).fileName());
        QVERIFY(QFile::copy(built, program));
        // Null, not merely empty, means no file. The file is closed at the end of this block, so
        // its bytes are on disk before the program starts.
        if (!module.isNull()) {
            QFile file(programFolder.filePath(QStringLiteral(QUILLMARK_CAPTURE_MODULE)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(module), module.size());
        }
    }
    QProcess process;
    process.start(program, {u"list"_s, dir.path(), u"--pattern"_s, u"*"_s, u"--order"_s, u"taken"_s,
                            u"--name"_s, u"清单"_s});
    QVERIFY(process.waitForFinished(60000));
    // Falling back to the last change is no failure: the list is still written and the status
    // stays 0.
    QCOMPARE(process.exitCode(), 0);
    const QStringList error = pipedTextCodePage().decode(process.readAllStandardError())
                                  .split(u'\n', Qt::SkipEmptyParts);
    // An empty text stands for a run that must print nothing to standard error.
    if (said.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error.join(u'\n')));
    } else {
        // Said once, however many files needed the module.
        QCOMPARE(error.size(), 1);
        QVERIFY2(error[0].startsWith(u"quillmark: capture times are read from JPEG and TIFF files alone: "_s)
                     && error[0].contains(said)
                     && error[0].endsWith(u"; the other files go by their last change; the installation is incomplete"_s),
                 qPrintable(error[0]));
    }
    QString lines = joinPath(toFolderPath(dir.path()), u"*文件清单：\r\n"_s);
    for (qsizetype i = 0; i < expected.size(); ++i)
        lines += u"%1.%2\r\n"_s.arg(i + 1).arg(expected[i]);
    QCOMPARE(CodePage::system().decode(contentOf(dir.filePath(u"清单.txt"_s))), lines);
}

void TestCommandOrder::unknownOrderIsAUsageError_data()
{
    // The second argument is a placeholder folder that the test replaces, so every row must keep a
    // folder there.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("rename, an unknown order")
        << QStringList{u"rename"_s, u"."_s, u"--order"_s, u"date"_s, u"--number"_s, u"x"_s};
    QTest::newRow("list, letter case of an order")
        << QStringList{u"list"_s, u"."_s, u"--order=Taken"_s, u"--name"_s, u"x"_s};
    // An empty value is refused, not taken as the default order.
    QTest::newRow("rename, an empty order")
        << QStringList{u"rename"_s, u"."_s, u"--order="_s, u"--number"_s, u"x"_s};
    QTest::newRow("undo takes none")
        << QStringList{u"undo"_s, u"."_s, u"--order"_s, u"taken"_s};
}

void TestCommandOrder::unknownOrderIsAUsageError()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QVERIFY(writeBytes(dir.filePath(u"a.JPG"_s), plainJpeg()));
    // Left as ".", the command would work on the folder the test was started from.
    arguments[1] = dir.path();
    const Result r = quillmark(arguments);
    // Status 2 marks a usage error, distinct from the -1 of a run that crashed or never finished.
    QCOMPARE(r.status, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(!r.err.isEmpty() && r.err.first().startsWith(u"quillmark: "_s)
                 && r.err.first().contains(u"--order"_s),
             qPrintable(r.err.join(u'\n')));
    // The refusal comes before any work: the photo keeps its name and neither a list nor a log
    // appears.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"a.JPG"_s});
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestCommandOrder)
#include "tst_commandorder.moc"
