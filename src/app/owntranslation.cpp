/*
 * Installs the Chinese interface texts when the user's language is Chinese, and otherwise leaves
 * the translator unloaded.
 */
#include "app/owntranslation.h"

#include "platform/process.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

// Qt keeps only a pointer, so the translator must outlive its use by the application.
void loadOwnTranslation(QTranslator &translator)
{
    if (QLocale(userLanguage()).language() != QLocale::Chinese)
        return;
    const QString folder = executableFolder();
    // Both places are relative to the executable's folder; the first that loads wins.
    for (const QString &place : {folder + u"/translations"_s,
                                 folder + u'/' + QStringLiteral(QUILLMARK_TRANSLATIONS_FOLDER)}) {
        if (translator.load(u"quillmark_zh_CN"_s, place)) {
            QCoreApplication::installTranslator(&translator);
            return;
        }
    }
}
