#pragma once
// The standard streams of the command line as the user's terminal shows them.

#include <QString>

class CodePage;

enum class StandardStream { Output, Error };

// Whether the stream is a terminal (a console on Windows), where a progress figure may be
// redrawn in place.
bool isTerminal(StandardStream stream);

// Writes text as it is, at once: on POSIX in the system code page; on Windows as UTF-16 to a
// console, and in pipedTextCodePage() to a file or a pipe.
void writeText(StandardStream stream, const QString &text);

// The code page writeText puts text in for a file or a pipe, so that whoever reads it back knows
// the bytes: on POSIX the system code page; on Windows the output code page of the console the
// process shares (the ANSI code page without a console).
const CodePage &pipedTextCodePage();

// A windowed program started from a console with arguments has no standard streams of its own:
// this connects them to the console of the process that started it, where there is one. Streams
// that already lead somewhere (a console, a file, a pipe) are left alone. Nothing on POSIX.
void useParentConsole();
