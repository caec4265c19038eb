// Without arguments the program opens its window; with arguments it runs one headless command.

#include "app/commandline.h"
#include "app/windowmodule.h"
#include "platform/process.h"
#include "platform/terminal.h"

int main(int argc, char **argv)
{
    keepRunningAtFileSizeLimit();
    if (argc > 1) {
        useParentConsole();
        return runCommandLine(argc, argv);
    }
    return runWindowModule(argc, argv);
}
