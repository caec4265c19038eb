#pragma once
// The headless command line: "quillmark rename ..." and "quillmark list ...".

// Runs the command that argv names and returns the process's exit status.
int runCommandLine(int argc, char **argv);
