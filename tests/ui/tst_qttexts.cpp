// Qt's own texts in Chinese: where the translation is looked for, and what it changes once
// loaded, whatever the locale the tests run in.

#include "ui/qttexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A text holding nothing but ASCII is one Qt left in English.
bool isTranslated(const QString &text)
{
    // One character above 0x7f is enough, so a Chinese text with a Latin access key passes while
    // "&Copy" does not. An empty text gives false.
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return true;
    }
    return false;
}

} // namespace

// The first three tests settle where the translation is looked for; only the last one installs it
// and reads the texts of real widgets.
class TestQtTexts : public QObject
{
    Q_OBJECT
private slots:
    void findQtTranslation_data();
    void findQtTranslation();
    void searchedBesideTheExecutableFirst();
    void loadedQtTextsAreChinese();
};

void TestQtTexts::findQtTranslation_data()
{
    QTest::addColumn<QStringList>("holding"); // of the folders "beside" and "qt"
    QTest::addColumn<QString>("found");
    QTest::newRow("in both: the one beside the executable")
        << QStringList{u"beside"_s, u"qt"_s} << u"beside"_s;
    QTest::newRow("only in Qt's folder") << QStringList{u"qt"_s} << u"qt"_s;
    QTest::newRow("only beside the executable") << QStringList{u"beside"_s} << u"beside"_s;
    QTest::newRow("nowhere") << QStringList() << QString();
}

void TestQtTexts::findQtTranslation()
{
    QFETCH(QStringList, holding);
    QFETCH(QString, found);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    // The order is the order of search: with a file in both folders, the one in "beside" must be
    // found.
    const QStringList folders{dir.filePath(u"beside"_s), dir.filePath(u"qt"_s)};
    for (const QString &folder : folders)
        QVERIFY(QDir().mkpath(folder));
    for (const QString &name : holding) {
        QFile file(dir.filePath(name + u"/qtbase_zh_CN.qm"_s));
        // Opening for writing creates the file, and it stays empty: the search has to go by the
        // file's presence, not by its content.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A folder of that name is no translation.
    if (!holding.contains(u"beside"_s))
        QVERIFY(QDir().mkpath(dir.filePath(u"beside/qtbase_zh_CN.qm"_s)));

    // For "only in Qt's folder" this is qt/qtbase_zh_CN.qm, although beside/ holds a folder of the
    // same name. For "nowhere" it is empty.
    const QString expected =
        found.isEmpty() ? QString() : dir.filePath(found + u"/qtbase_zh_CN.qm"_s);
    QCOMPARE(::findQtTranslation(folders), expected);
}

void TestQtTexts::searchedBesideTheExecutableFirst()
{
    const QStringList folders = qtTranslationFolders();
    QCOMPARE(folders.size(), 2);
    // Compared as QDir, so that two spellings of one folder, such as with and without a trailing
    // slash, count as equal.
    QCOMPARE(QDir(folders.first()),
             QDir(QCoreApplication::applicationDirPath() + u"/translations"_s));
    QCOMPARE(QDir(folders.last()), QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
}

void TestQtTexts::loadedQtTextsAreChinese()
{
    // Comes before the widgets below are made, because they take their texts from the installed
    // translation as they are built.
    QVERIFY2(installQtTranslation(),
             "Qt's Chinese translation is missing (Debian package qt6-translations-l10n)");

    // The text boxes' context menu.
    QLineEdit edit;
    // The caller owns the menu Qt makes here. Declared after edit, it is destroyed before it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    int texts = 0;
    for (const QAction *action : menu->actions()) {
        // A separator has no text and would fail the check as untranslated.
        if (action->isSeparator())
            continue;
        ++texts;
        QVERIFY2(isTranslated(action->text()), qPrintable(action->text()));
    }
    // Without this, a menu with no texts would pass unchecked.
    QVERIFY(texts > 0);

    // The tab strip's scroll buttons.
    QTabBar bar;
    // The tab bar makes these buttons as its children when it is built, so they are found without
    // tabs and without showing it. They show arrows, so their words are in the accessible name.
    const QList<QToolButton *> scrollButtons = bar.findChildren<QToolButton *>();
    QVERIFY(!scrollButtons.isEmpty());
    for (const QToolButton *button : scrollButtons)
        QVERIFY2(isTranslated(button->accessibleName()), qPrintable(button->accessibleName()));

    // A standard button left to Qt.
    QMessageBox box(QMessageBox::Information, u"Quillmark"_s, u"x"_s,
                    QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY2(isTranslated(box.button(QMessageBox::Cancel)->text()),
             qPrintable(box.button(QMessageBox::Cancel)->text()));
}

QTEST_MAIN(TestQtTexts)
#include "tst_qttexts.moc"
