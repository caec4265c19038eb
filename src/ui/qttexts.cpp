/*
 * Finds Qt's Chinese translation file and installs it in the running application, taking the first
 * folder that holds it. The application object must exist first: it gives the executable's folder
 * and becomes the translator's parent.
 */
#include "ui/qttexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

const QString translationFile = u"qtbase_zh_CN.qm"_s;

} // namespace

QStringList qtTranslationFolders()
{
    return {QDir(QCoreApplication::applicationDirPath()).filePath(u"translations"_s),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString findQtTranslation(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder).filePath(translationFile));
        if (file.isFile())
            return file.filePath();
    }
    return QString();
}

bool installQtTranslation()
{
    const QString path = findQtTranslation(qtTranslationFolders());
    if (path.isEmpty())
        return false;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Installing is tried only after a successful load. On success the translator stays alive with
    // the application, its parent; on either failure it is deleted here.
    if (!translator->load(path) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
