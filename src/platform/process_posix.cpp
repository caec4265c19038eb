#include "platform/process.h"

#include "platform/codepage.h"

#include <csignal>

QStringList commandLineArguments(int argc, char **argv)
{
    const CodePage &codePage = CodePage::system();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(codePage.decode(QByteArray(argv[i])));
    return arguments;
}

void keepRunningWhenOutputCloses()
{
    std::signal(SIGPIPE, SIG_IGN);
}

void keepRunningAtFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
