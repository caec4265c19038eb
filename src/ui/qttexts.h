#pragma once
// Qt's own texts in Chinese, whatever the user's locale, since the whole interface is Chinese:
// the standard buttons of the message boxes, the text boxes' context menu, the tab strip's
// scroll buttons. Qt's translation file is looked for in a short list of folders, the same on
// every platform.

#include <QString>
#include <QStringList>

// Where Qt's translation is looked for, in order: translations/ beside the executable (where a
// self-contained installation ships it), then Qt's own translations folder.
QStringList qtTranslationFolders();

// The path of Qt's Chinese translation in the first of folders that holds it; empty when none.
QString findQtTranslation(const QStringList &folders);

// Loads Qt's Chinese translation from those folders into the application; false when none
// could be loaded. The message boxes name their buttons themselves either way.
bool installQtTranslation();
