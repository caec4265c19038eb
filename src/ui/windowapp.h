#pragma once
// The program with its window.

// Starts the application with the main window and runs its event loop; returns the exit status.
// Without a display it says so in one line on standard error and returns 1.
int runWindow(int argc, char **argv);
