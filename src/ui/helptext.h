#pragma once
// The help page the window shows beside its controls.

#include <QString>

// The help page, lines ending in CR LF, the last one too.
QString helpText();
