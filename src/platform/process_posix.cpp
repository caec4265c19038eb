/*
 * Answers for the process on POSIX, from the system's code page, the message locale, signal
 * settings and /proc.
 */
#include "platform/process.h"

#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>

#include <clocale>
#include <csignal>

QStringList commandLineArguments(int argc, char **argv)
{
    const CodePage &codePage = CodePage::system();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(codePage.decode(QByteArray(argv[i])));
    return arguments;
}

bool argumentIsReadable(const char *argument)
{
    const CodePage &codePage = CodePage::system();
    const QByteArray bytes(argument);
    // Bytes that decode to U+FFFD do not encode back to themselves, so the round trip shows
    // whether anything was lost.
    return codePage.encode(codePage.decode(bytes)) == bytes;
}

QString userLanguage()
{
    return languageOfMessages(QString::fromLatin1(std::setlocale(LC_MESSAGES, nullptr)));
}

void keepRunningWhenOutputCloses()
{
    // With the signal ignored, a write to a closed pipe returns EPIPE to its caller.
    std::signal(SIGPIPE, SIG_IGN);
}

void keepRunningAtFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

QString executableFolder()
{
    // Linux names the running executable in /proc, with every link on the way resolved.
    const QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}
