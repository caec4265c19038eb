/*
 * Checks how an undo is planned from log lines and a list of folder entries, with no file renamed
 * or read. Data slots fill rows with log lines, folder names and the steps expected; the test
 * slots pass these to planUndo and compare the two lists in order. The rows read as UTF-8 also go
 * through stepsCounted, which ties the count of lines that take a step to the plan's length. The
 * GBK rows first send their line through the code page and back, since that loss is what they are
 * about.
 */
#include "engine/undoplan.h"

#include "enginefixture.h"

#include <QTest>

using Kind = UndoStep::Kind;
using Steps = QList<UndoStep>;

namespace {

// Takes the names in the reverse of the log's order: the line "a.txt改名为x.txt！" is expected as
// restore("x.txt", "a.txt").
UndoStep restore(const QString &current, const QString &original)
{
    return {Kind::Restore, current, original, {}};
}

UndoStep missing(const QString &current, const QString &original)
{
    return {Kind::Missing, current, original, {}};
}

// Carries the whole line in place of names, because the line does not settle which names it means.
UndoStep unclear(const QString &line) { return {Kind::Unclear, {}, {}, line}; }

// The folder's entries as a test row names them: a name ending in "/" is an entry of that name
// that is no regular file (a subfolder, a link).
FolderEntries entriesOf(const QStringList &folder)
{
    FolderEntries entries;
    // A copy, as the chop below shortens it while the row's list is const.
    for (QString name : folder) {
        const bool notAFile = name.endsWith(u'/');
        if (notAFile)
            name.chop(1);
        // The bare name goes into names in either case: "x.txt/" puts "x.txt" in both lists, so
        // the name is taken although no regular file has it.
        entries.names.append(name);
        if (notAFile)
            entries.notRegularFiles.append(name);
    }
    return entries;
}

// How many steps the undo asks about for lines (oldest first) over the folder.
qsizetype stepsCounted(const QStringList &lines, const FolderEntries &folder, const CodePage &page)
{
    UndoFolder names(folder);
    // Lines are judged one at a time against the folder, without the plan's steps for newer lines;
    // the tests require both ways to reach the same number.
    return std::count_if(lines.begin(), lines.end(), [&](const QString &line) {
        return takesStep(UndoLines::Line(line, false, &page, 0), names, u"Quillmark");
    });
}

} // namespace

namespace QTest {
// Qt Test calls this to print the steps that differ when a QCOMPARE fails. It frees the result
// with delete[], hence qstrdup.
template <>
char *toString(const UndoStep &step)
{
    // Indexed by the enum's value, so the words must keep the order of UndoStep::Kind, and a new
    // kind needs its word here.
    const char *kinds[] = {"restore", "missing", "unclear", "damaged"};
    return qstrdup(qPrintable(QString::fromLatin1(kinds[int(step.kind)]) + u' ' + step.current
                              + u'>' + step.original + u' ' + step.line));
}
} // namespace QTest

// Qt Test runs the private slots as tests and pairs a test with its rows by the suffix _data, so
// the two must be renamed together.
class TestUndoPlan : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void lineReadingAsARefusalToo_data();
    void lineReadingAsARefusalToo();
    void planInGbk_data();
    void planInGbk();
};

void TestUndoPlan::plan_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("folder");
    QTest::addColumn<Steps>("steps");
    QTest::newRow("newest first")
        << QStringList{"a.txt改名为x.txt！", "b.txt改名为y.txt！"}
        << QStringList{"x.txt", "y.txt", "QuillmarkLog.txt"}
        << Steps{restore("y.txt", "b.txt"), restore("x.txt", "a.txt")};
    // The order matters: img1.txt must go back to img2.txt before img0.txt can become img1.txt.
    QTest::newRow("numbering chain comes back in order")
        << QStringList{"img1.txt改名为img0.txt！", "img2.txt改名为img1.txt！"}
        << QStringList{"img0.txt", "img1.txt"}
        << Steps{restore("img1.txt", "img2.txt"), restore("img0.txt", "img1.txt")};
    // Of five lines only the last gives a step, though the folder also holds b.txt and img0.txt,
    // the new names of two others.
    QTest::newRow("refusals, failures and unchanged names passed over")
        << QStringList{"a.txt改名为b.txt，因重名未执行！", "cad.txt改名为.txt，因非法未执行！",
                       "c.txt改名为d.txt，因出错未执行！", "img0.txt改名为img0.txt！",
                       "e.txt改名为f.txt！"}
        << QStringList{"a.txt", "b.txt", "cad.txt", "c.txt", "img0.txt", "f.txt"}
        << Steps{restore("f.txt", "e.txt")};
    // Both new names are in the folder; the lines are passed over for the log's name as a new name
    // and Quillmark.jpg as an old one.
    QTest::newRow("no run writes an excluded file's entry")
        << QStringList{"a.txt改名为QuillmarkLog.txt！", "Quillmark.jpg改名为b.jpg！"}
        << QStringList{"QuillmarkLog.txt", "b.jpg"} << Steps{};
    QTest::newRow("file gone")
        << QStringList{"a.txt改名为x.txt！"} << QStringList{"y.txt"}
        << Steps{missing("x.txt", "a.txt")};
    QTest::newRow("a name in another case alone is another name")
        << QStringList{"a.txt改名为X.txt！", "b.txt改名为y.TXT！"} << QStringList{"x.txt", "y.txt"}
        << Steps{missing("y.TXT", "b.txt"), missing("X.txt", "a.txt")};
    QTest::newRow("the new name is a subfolder or a link now: left alone")
        << QStringList{"a.txt改名为x.txt！", "b.txt改名为y.txt！", "c.txt改名为z.txt！"}
        << QStringList{"x.txt/", "y.txt", "z.txt/"}
        << Steps{missing("z.txt", "c.txt"), restore("y.txt", "b.txt"), missing("x.txt", "a.txt")};
    // A taken original does not change the kind of step: the plan still says restore for a.txt.
    QTest::newRow("original taken: the plan keeps the file where it is")
        << QStringList{"a.txt改名为b.txt！", "b.txt改名为c.txt！"}
        << QStringList{"a.txt", "c.txt"}
        // c goes back to b; b then stands for the file once a, whose name is taken again.
        << Steps{restore("c.txt", "b.txt"), restore("b.txt", "a.txt")};
    QTest::newRow("original taken by a file that stays: the next entry finds its name free")
        << QStringList{"x.txt改名为y.txt！", "z.txt改名为x.txt！"}
        << QStringList{"y.txt", "x.txt", "z.txt"}
        << Steps{restore("x.txt", "z.txt"), restore("y.txt", "x.txt")};
    // Split at the first separator, the old name would be empty and the new one "旧改名为新.txt", which
    // the folder lacks; the second split gives 新.txt, which it holds.
    QTest::newRow("a name holding the separator, one reading fits")
        << QStringList{"改名为旧改名为新.txt！"} << QStringList{"新.txt"}
        << Steps{restore("新.txt", "改名为旧")};
    QTest::newRow("a name holding the separator, both readings fit")
        << QStringList{"a改名为b改名为c！"} << QStringList{"b改名为c", "c"}
        << Steps{unclear("a改名为b改名为c！")};
    // With a single separator this would be a missing step; with two, there is no telling which
    // names to report.
    QTest::newRow("a name holding the separator, no reading fits")
        << QStringList{"a改名为b改名为c！"} << QStringList{"d"}
        << Steps{unclear("a改名为b改名为c！")};
    // The closing ！ is absent, so the line gives no step even though b.t exists.
    QTest::newRow("a line cut short is no renamed entry")
        << QStringList{"a.txt改名为b.t"} << QStringList{"b.t"} << Steps{};
    QTest::newRow("UTF-8: a question mark is one")
        << QStringList{"a?.txt改名为b?.txt！"} << QStringList{"b?.txt", "bx.txt"}
        << Steps{restore("b?.txt", "a?.txt")};
    // b.txt is there, but the name to give it back is not known, so the line is unclear rather
    // than a restore.
    QTest::newRow("bytes that did not decode leave the old name unknown")
        << QStringList{u"a\uFFFD.txt改名为b.txt！"_qs} << QStringList{"b.txt"}
        << Steps{unclear(u"a\uFFFD.txt改名为b.txt！"_qs)};
}

void TestUndoPlan::plan()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, folder);
    QFETCH(Steps, steps);
    QCOMPARE(planUndo(entries, entriesOf(folder), utf8Page(), u"Quillmark"), steps);
    // Missing and unclear steps count too, not just restores.
    QCOMPARE(stepsCounted(entries, entriesOf(folder), utf8Page()), steps.size());
}

// A renamed entry whose new name ends like a refusal reads as that refusal too: the folder
// tells, by a file of exactly that new name.
void TestUndoPlan::lineReadingAsARefusalToo_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("folder");
    QTest::addColumn<Steps>("steps");
    // Read as a refusal, the new name would be b, which is also there; the file with the longer
    // name decides.
    QTest::newRow("its file there")
        << QStringList{"a改名为b，因重名未执行！"} << QStringList{"b，因重名未执行", "b"}
        << Steps{restore("b，因重名未执行", "a")};
    QTest::newRow("no such file: the refusal")
        << QStringList{"a改名为b，因非法未执行！"} << QStringList{"a", "b"} << Steps{};
    QTest::newRow("a subfolder of that name: the refusal")
        << QStringList{"a改名为b，因重名未执行！"} << QStringList{"b，因重名未执行/", "b"} << Steps{};
    QTest::newRow("no such file, beside a renamed entry")
        << QStringList{"a改名为b，因出错未执行！", "c改名为d！"} << QStringList{"a", "b", "d"}
        << Steps{restore("d", "c")};
}

void TestUndoPlan::lineReadingAsARefusalToo()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, folder);
    QFETCH(Steps, steps);
    QCOMPARE(planUndo(entries, entriesOf(folder), utf8Page(), u"Quillmark"), steps);
    QCOMPARE(stepsCounted(entries, entriesOf(folder), utf8Page()), steps.size());
}

// GBK writes what it cannot hold as "?": such a new name fits the folder names GBK writes the
// same; such an old name cannot be told.
void TestUndoPlan::planInGbk_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("folder");
    QTest::addColumn<Steps>("steps");
    QTest::newRow("Chinese names are themselves")
        << "照片.jpg改名为相片.jpg！" << QStringList{"相片.jpg"}
        << Steps{restore("相片.jpg", "照片.jpg")};
    QTest::newRow("new name with ?, one folder name fits")
        << "a.txt改名为??.txt！" << QStringList{"😀.txt", "ab.txt", "한x.txt"}
        << Steps{restore("😀.txt", "a.txt")};
    QTest::newRow("new name with ?, two fit")
        << "a.txt改名为?.txt！" << QStringList{"한.txt", "ㅎ.txt"}
        << Steps{unclear("a.txt改名为?.txt！")};
    QTest::newRow("new name with ?, a real question mark fits too")
        << "a.txt改名为?.txt！" << QStringList{"?.txt", "한.txt"}
        << Steps{unclear("a.txt改名为?.txt！")};
    // Both names become ?.txt in GBK, but a subfolder is no candidate, which leaves one fit
    // instead of an unclear line.
    QTest::newRow("new name with ?, one fits, the other is a subfolder")
        << "a.txt改名为?.txt！" << QStringList{"한.txt/", "ㅎ.txt"}
        << Steps{restore("ㅎ.txt", "a.txt")};
    QTest::newRow("new name with ?, only a subfolder fits")
        << "a.txt改名为?.txt！" << QStringList{"한.txt/", "b.txt"}
        << Steps{missing("?.txt", "a.txt")};
    QTest::newRow("new name with ?, none fits")
        << "a.txt改名为?.txt！" << QStringList{"b.txt"} << Steps{missing("?.txt", "a.txt")};
    // The expected step holds the line as read back, with 한 already turned into "?", not the entry
    // the row gives.
    QTest::newRow("old name with ?")
        << "한.txt改名为img0.txt！" << QStringList{"img0.txt"}
        << Steps{unclear("?.txt改名为img0.txt！")};
}

void TestUndoPlan::planInGbk()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, folder);
    QFETCH(Steps, steps);
    // The line as the log holds it: written in GBK, read back.
    const QString line = gbkPage().decode(gbkPage().encode(entry));
    QCOMPARE(planUndo({line}, entriesOf(folder), gbkPage(), u"Quillmark"), steps);
}

// Runs without a GUI application, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestUndoPlan)
#include "tst_undoplan.moc"
