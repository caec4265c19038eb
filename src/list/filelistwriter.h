#pragma once
// The list file writer: a numbered catalogue of the file list, with or without extensions,
// under a header line naming the folder and the pattern.

#include "engine/runhost.h"
#include "platform/codepage.h"

enum class ListOutcome { Written, StoppedAtCheck, Declined, WriteFailed };

ListOutcome WriteFileList(ListHost &host);
ListOutcome WriteFileList(ListHost &host, const CodePage &codePage);
