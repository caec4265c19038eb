#include "platform/process.h"

#include <QFileInfo>
#include <QLocale>

#include <string>

#include <windows.h>
#include <shellapi.h>

QStringList commandLineArguments(int argc, char **argv)
{
    // argv holds the arguments in the ANSI code page, where a name outside it is lost; the
    // command line itself is UTF-16, whole.
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    if (!wide) {
        for (int i = 1; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        return arguments;
    }
    for (int i = 1; i < count; ++i)
        arguments.append(QString::fromWCharArray(wide[i]));
    LocalFree(wide);
    return arguments;
}

bool argumentIsReadable(const char *)
{
    return true;
}

QString userLanguage()
{
    // A locale set in the environment speaks first, as for the programs of Git for Windows and
    // MSYS2, whose shells set LANG; cmd.exe, PowerShell and Explorer set none.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString messages = qEnvironmentVariable(name);
        if (!messages.isEmpty())
            return languageOfMessages(messages);
    }
    return languageOfMessages(QLocale::system().uiLanguages().value(0));
}

// Windows ends no process for writing to a closed pipe: the write fails, and that is all.
void keepRunningWhenOutputCloses() {}

// Windows has no file size limit for a process: a write fails only for a full disk.
void keepRunningAtFileSizeLimit() {}

QString executableFolder()
{
    // The path may be longer than MAX_PATH: a cut one fills the whole buffer.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return QFileInfo(QString::fromStdWString(path)).absolutePath();
}
