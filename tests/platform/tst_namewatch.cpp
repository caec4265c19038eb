// Whether an open file still stands under its name: told at the first check after the change,
// whatever happened to the name, and only then.

#include "platform/files.h"
#include "platform/namewatch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

using Change = std::function<bool(const QString &folder)>;

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Moves from over to as rename(2) does, replacing it.
bool moveOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData())
        == 0;
}

} // namespace

class TestNameWatch : public QObject
{
    Q_OBJECT
private slots:
    void toldAtTheFirstCheck_data();
    void toldAtTheFirstCheck();
};

Q_DECLARE_METATYPE(Change)

void TestNameWatch::toldAtTheFirstCheck_data()
{
    QTest::addColumn<Change>("first");  // checked, and told nothing
    QTest::addColumn<Change>("second"); // checked, and told what it did
    QTest::addColumn<SystemError>("told");
    const auto log = [](const QString &folder) { return folder + u"/log.txt"_s; };
    const Change nothing = [](const QString &) { return true; };
    const Change permissions = [log](const QString &folder) {
        return QFile::setPermissions(log(folder), QFile::ReadOwner | QFile::WriteOwner);
    };
    const Change deleted = [log](const QString &folder) { return QFile::remove(log(folder)); };
    QTest::newRow("nothing happens") << nothing << nothing << 0;
    QTest::newRow("permissions changed") << nothing << permissions << 0;
    QTest::newRow("deleted") << nothing << deleted << fileDeletedError;
    QTest::newRow("moved away") << nothing << Change([log](const QString &folder) {
        return moveOver(log(folder), folder + u"/kept.txt"_s);
    }) << fileMovedError;
    QTest::newRow("replaced by a file moved over it") << nothing << Change([log](const QString &folder) {
        return writeFile(folder + u"/new.txt"_s, "new")
            && moveOver(folder + u"/new.txt"_s, log(folder));
    }) << fileReplacedError;
    QTest::newRow("deleted, a new one made") << nothing << Change([log](const QString &folder) {
        return QFile::remove(log(folder)) && writeFile(log(folder), "new");
    }) << fileReplacedError;
#ifdef Q_OS_UNIX
    // The old file keeps a name of its own (a hard link), so only the name tells.
    QTest::newRow("kept under a link, then replaced") << nothing << Change([log](const QString &folder) {
        return ::link(QFile::encodeName(log(folder)).constData(),
                      QFile::encodeName(folder + u"/hard.txt"_s).constData()) == 0
            && writeFile(folder + u"/new.txt"_s, "new")
            && moveOver(folder + u"/new.txt"_s, log(folder));
    }) << fileReplacedError;
#endif
    // A change that leaves the name alone is told and looked at; the one after it must be told
    // anew, not folded into it unread.
    QTest::newRow("permissions changed, then deleted") << permissions << deleted
                                                       << fileDeletedError;
}

void TestNameWatch::toldAtTheFirstCheck()
{
#ifdef Q_OS_WIN
    QSKIP("the open log is opened without FILE_SHARE_DELETE: it cannot be deleted, moved or "
          "replaced while open");
#endif
    QFETCH(Change, first);
    QFETCH(Change, second);
    QFETCH(SystemError, told);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());
    auto file = AppendFile::open(*folder, u"log.txt"_s);
    QVERIFY(file.has_value());
    NameWatch watch(*folder, file->handle(), u"log.txt"_s);
    QCOMPARE(watch.check(), SystemError(0));

    QVERIFY(first(dir.path()));
    QCOMPARE(watch.check(), SystemError(0));
    QVERIFY(second(dir.path()));
    QCOMPARE(watch.check(), told);
    QCOMPARE(watch.check(), told);
}

QTEST_GUILESS_MAIN(TestNameWatch)
#include "tst_namewatch.moc"
