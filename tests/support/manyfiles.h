#pragma once
// How many files a test of a very large folder makes: the count it is written for, or fewer where
// the run names a smaller one in QUILLMARK_TEST_FILE_COUNT, for a system too slow to make and
// rename that many within a test's time limit; the run gives its reason in
// QUILLMARK_TEST_FILE_COUNT_REASON, and the test's output says both.

#include <QString>
#include <QtGlobal>

inline qsizetype manyFiles(qsizetype wanted)
{
    bool ok = false;
    const qsizetype allowed = qEnvironmentVariableIntValue("QUILLMARK_TEST_FILE_COUNT", &ok);
    if (!ok || allowed <= 0 || allowed >= wanted)
        return wanted;
    qInfo("%lld files in place of %lld: %s", qlonglong(allowed), qlonglong(wanted),
          qPrintable(qEnvironmentVariable("QUILLMARK_TEST_FILE_COUNT_REASON",
                                          QStringLiteral("the run asks for fewer"))));
    return allowed;
}
