// Without arguments, or with a folder or file to open, the program opens its window; with a
// command it runs that one command headless.

#include "app/commandline.h"
#include "app/windowmodule.h"
#include "platform/process.h"
#include "platform/terminal.h"

int main(int argc, char **argv)
{
    keepRunningAtFileSizeLimit();
    if (isCommandLine(argc, argv)) {
        useParentConsole();
        return runCommandLine(argc, argv);
    }
    return runWindowModule(argc, argv);
}
