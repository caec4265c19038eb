#pragma once
// The rule of the language the program's own texts are in (the command line's, the no-display
// line), as the rows of a test's table: the locale (LC_ALL), LANGUAGE (empty: not set), and
// whether those texts are Chinese then. Under the C locale they are English whatever LANGUAGE
// asks for, as gettext does.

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
}
