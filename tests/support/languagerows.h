#pragma once
// The rule of the language the program's own texts are in (the command line's, the no-display
// line), as the rows of a test's table: the locale (LC_ALL; empty: none of LC_ALL, LC_MESSAGES
// and LANG set), LANGUAGE (empty: not set), and whether those texts are Chinese then. Under the C
// locale they are English whatever LANGUAGE asks for, as gettext does. With no locale in the
// environment POSIX is in the C locale, and Windows speaks the display language.

#include <QLocale>
#include <QString>
#include <QTest>

inline void addOwnTextLanguageRows()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("zh_CN.UTF-8") << QStringLiteral("zh_CN.UTF-8") << QString() << true;
    QTest::newRow("C.UTF-8") << QStringLiteral("C.UTF-8") << QString() << false;
    QTest::newRow("C.UTF-8, LANGUAGE zh_CN")
        << QStringLiteral("C.UTF-8") << QStringLiteral("zh_CN") << false;
#ifdef Q_OS_WIN
    const bool displayInChinese =
        QLocale(QLocale::system().uiLanguages().value(0)).language() == QLocale::Chinese;
    QTest::newRow("no locale set: the display language") << QString() << QString()
                                                          << displayInChinese;
    QTest::newRow("no locale set, LANGUAGE zh_CN") << QString() << QStringLiteral("zh_CN") << true;
#else
    QTest::newRow("no locale set: the C locale") << QString() << QString() << false;
    QTest::newRow("no locale set, LANGUAGE zh_CN") << QString() << QStringLiteral("zh_CN") << false;
#endif
}
