#pragma once
// The headless command line: "quillmark rename ..." and "quillmark list ...".

// Whether the arguments are a headless command's: the first names a command ("rename", "help"),
// is an option ("--version"), or is a bare word that names nothing in the working folder (a
// command mistyped). Otherwise they are paths for the window to open ("photos", "./list",
// "/srv/photos"); no arguments at all open the window too.
bool isCommandLine(int argc, char **argv);

// Runs the command that argv names and returns the process's exit status.
int runCommandLine(int argc, char **argv);
