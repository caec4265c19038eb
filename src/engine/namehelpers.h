#pragma once
// The name helpers the rename run, its modes and the list writer share. Texts only: they read
// no control and touch no file.

#include "platform/codepage.h"

#include <QString>
#include <QStringView>

// text repeated count times; empty for a count of 0 or less or an empty text.
QString RepeatString(const QString &text, qsizetype count);

// Whether text holds a character whose code in the code page is one of " * / : < > ? \ | or a
// control character (0 to 31, 127); a character the code page cannot represent converts to "?"
// and so counts.
bool HasIllegalChars(QStringView text, const CodePage &codePage = CodePage::system());

// Whether text holds a control character (code 0 to 31 or 127 in the code page), the part of
// HasIllegalChars a list file name is tested for.
bool HasControlChars(QStringView text, const CodePage &codePage = CodePage::system());

// Whether text holds a carriage return or a line feed (Linux lets a file name hold either).
bool holdsLineEnd(QStringView text);
// text as one line shows it, in the log, a message or a line of the command line: each carriage
// return and line feed written as "?", as a character the code page cannot hold is.
// The text itself, not copied, when it holds none.
QString asOneLine(const QString &text);

// "." and everything after the last "." of name, case kept; empty when name holds no ".".
// A view into name, which must outlive it.
QStringView GetExtension(QStringView name);

// name less its extension, as a view into name.
QStringView baseNameOf(QStringView name);
