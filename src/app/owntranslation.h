#pragma once
// The program's own texts (the command line's, and the line saying there is no display for the
// window) in the user's language where the program has it: Chinese.

class QTranslator;

// Loads the Chinese translation into translator and installs it in the running application
// when the user's language is Chinese (userLanguage); else does nothing. It is looked for in
// translations/ beside the executable (the build, the Windows folder), then in the installed
// data folder.
void loadOwnTranslation(QTranslator &translator);
