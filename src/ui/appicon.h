#pragma once
// The program's icon, the one the desktop shows for it: every size drawn by quillmark-icon.py,
// so the window never shows a scaled-down or blown-up copy where a drawn size exists.

#include <QIcon>

QIcon applicationIcon();
