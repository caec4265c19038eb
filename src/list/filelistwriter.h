#pragma once
// The list file writer: a numbered catalogue of the file list, with or without extensions,
// under a header line naming the folder and the pattern.

#include "list/listhost.h"
#include "platform/codepage.h"

// Written: the list file is in place. StoppedAtCheck: the name was refused (none given, a name
// the system would hide or one holding a control character, the rename log's name). Declined: an existing
// file of that name was to be kept. WriteFailed: the file could not be written (the user was
// told why); an existing file of that name is as it was and nothing else was left behind.
enum class ListOutcome { Written, StoppedAtCheck, Declined, WriteFailed };

// In the system's code page.
ListOutcome WriteFileList(ListHost &host);
ListOutcome WriteFileList(ListHost &host, const CodePage &codePage);
