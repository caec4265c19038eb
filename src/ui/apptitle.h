#pragma once
// The application title: the window's caption and the title of every message box.

#include <QString>

inline QString applicationTitle()
{
    return QStringLiteral("Quillmark");
}
