#pragma once
// The program with its window.

// The exit status when the window could not start (no display was found, or the window's
// module is missing): apart from every status of a run (1 is "stopped by a check"), so a script
// can tell that the window never opened.
inline constexpr int noDisplayStatus = 4;

// Starts the application with the main window, on the folder the first argument names (or the
// folder of the file it names) when one is given, and runs its event loop; returns the exit
// status. The caller has made sure there is a display (windowSystemAvailable).
int runWindow(int argc, char **argv);

// runWindow as the window module gives it, looked up there by this name.
using WindowEntry = int (*)(int argc, char **argv);
inline constexpr char windowEntryName[] = "quillmarkRunWindow";
