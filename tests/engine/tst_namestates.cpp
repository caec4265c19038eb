/*
 * Checks a table that keeps a small number for each file name, with set, find, size and clear. One
 * test takes pairs of names that are easily confused and follows them through setting, overwriting
 * and clearing; the other fills the table with many names and compares it with a QHash given the
 * same data.
 */
#include "engine/namestates.h"

#include <QHash>
#include <QRandomGenerator>
#include <QString>
#include <QTest>

class TestNameStates : public QObject
{
    Q_OBJECT

private slots:
    void namesTellApart_data();
    void namesTellApart();
    void agreesWithAHashOverManyNames();
};

void TestNameStates::namesTellApart_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("two ASCII names") << "IMG_0001.JPG" << "IMG_0002.JPG";
    QTest::newRow("letter case") << "img.jpg" << "IMG.jpg";
    QTest::newRow("Chinese names") << u"照片.jpg"_qs << u"相片.jpg"_qs;
    // Converting the names to bytes could turn the lone surrogate into "?" or, in the next row,
    // into U+FFFD, and two names would share one state.
    QTest::newRow("a lone surrogate and a question mark") << u"a\xd800.jpg"_qs << "a?.jpg";
    QTest::newRow("a lone surrogate and the replacement character")
        << u"a\xd800.jpg"_qs << u"a\uFFFD.jpg"_qs;
    QTest::newRow("a prefix") << "a.jpg" << "a.jpg.txt";
    QTest::newRow("the empty name") << "" << "a";
    // Longer than a block of records.
    QTest::newRow("long names") << QString(40000, u'名') << QString(40000, u'名') + u'x';
}

// Each name keeps its own state: set, set again, and never taken for another name.
void TestNameStates::namesTellApart()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    NameStates names;
    QCOMPARE(names.find(first), std::nullopt);

    names.set(first, 1);
    QCOMPARE(names.find(first), std::optional<std::uint8_t>(1));
    QCOMPARE(names.find(second), std::nullopt);
    names.set(second, 2);
    names.set(first, 3);
    QCOMPARE(names.find(first), std::optional<std::uint8_t>(3));
    QCOMPARE(names.find(second), std::optional<std::uint8_t>(2));
    // Three calls to set but two names: setting a name again replaces its state and adds no entry.
    QCOMPARE(names.size(), 2);

    names.clear();
    QCOMPARE(names.find(first), std::nullopt);
    QCOMPARE(names.size(), 0);
}

// Names enough to grow the table many times and to fill many blocks, some set twice, checked
// against a plain hash of strings.
void TestNameStates::agreesWithAHashOverManyNames()
{
    // The fixed seed makes every run draw the same names and states, so a failure can be repeated.
    QRandomGenerator random(22);
    NameStates names;
    QHash<QString, std::uint8_t> expected;
    for (int i = 0; i < 200000; ++i) {
        QString name = QStringLiteral("IMG_%1.JPG").arg(random.bounded(150000));
        // The 171428 names without this prefix draw from only 150000 numbers, so at least 21428 of
        // them are repeats that overwrite a state.
        if (i % 7 == 0)
            name.prepend(u"照片");
        const std::uint8_t state = std::uint8_t(random.bounded(1, 5));
        names.set(name, state);
        expected.insert(name, state);
    }
    QCOMPARE(names.size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(names.find(it.key()), std::optional<std::uint8_t>(it.value()));
    // The numbers drawn end at 149999, so this name was never set; the next one only begins like a
    // name that may have been.
    QCOMPARE(names.find(u"IMG_150000.JPG"), std::nullopt);
    QCOMPARE(names.find(u"照片IMG_1.JPG.txt"), std::nullopt);
}

QTEST_GUILESS_MAIN(TestNameStates)
#include "tst_namestates.moc"
