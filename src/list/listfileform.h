#pragma once
// The form of the list file: the name it is saved under and the text of its header and entry
// lines (without their line ending). Texts only: nothing here touches a file. A carriage return
// or line feed in a name (Linux allows them) is written as asOneLine writes it, so that every
// line stays one line.

#include <QString>
#include <QStringView>

// Every line of the list file ends with this, the last one included.
inline constexpr QStringView listLineEnd = u"\r\n";

// txtName's text completed with ".txt" unless it already ends so, letter case aside.
QString completeListFileName(QStringView text);

// The folder and the pattern joined as a path, then "文件清单：": no doubled separator at the root.
QString listHeaderLine(const QString &folderPath, const QString &pattern);

// The entry number (position + 1, plain decimal), ".", and the name with or without its
// extension, appended to text, with no text of its own made on the way.
void appendListEntryLine(QString &text, qsizetype position, QStringView name, bool withExtension);
