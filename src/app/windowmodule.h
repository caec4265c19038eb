#pragma once
// The window, from its own module: the headless commands start without loading Qt's GUI
// libraries (their load alone costs each command some 9 ms), so only opening the window loads
// them.

// Loads the window module, beside the executable (a build, the Windows folder) or at its
// installed place relative to it, and runs the window there as runWindow does. Without a
// display (windowSystemAvailable), or where the module is missing or cannot be loaded, says so
// in one line on standard error and returns noDisplayStatus: the window never opened. The
// no-display line is in the user's language, as the command line's texts are.
int runWindowModule(int argc, char **argv);
