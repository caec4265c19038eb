#pragma once
// UTF-8 as the program's code pages write it: a whole surrogate pair is one character, and a
// lone surrogate, which UTF-8 cannot hold, becomes one "?".

#include <QByteArray>
#include <QStringView>

QByteArray encodeUtf8(QStringView text);
// The same bytes written from at, which has room for three a unit; returns their end.
char *writeUtf8(char *at, QStringView text);
