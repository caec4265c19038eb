#pragma once
// UTF-8 as the program's code pages write it: a whole surrogate pair is one character, and a
// lone surrogate, which UTF-8 cannot hold, becomes one "?".

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

QByteArray encodeUtf8(QStringView text);
// The same bytes written from at, which has room for three a unit; returns their end.
char *writeUtf8(char *at, QStringView text);

// How many of text's units from its start are ASCII, one unit after the other: the plain rule,
// which writeLeadingAscii follows and is tested against.
qsizetype leadingAsciiUnits(QStringView text);

// The leading ASCII units of text written as their bytes from at (room for one a unit), sixteen
// or eight at a time; returns how many (leadingAsciiUnits). Bytes past them, within the room,
// may have been written too. Every encoder of names starts here: most names are ASCII all
// through.
qsizetype writeLeadingAscii(char *at, QStringView text);
// Whether bytes read as UTF-8 (QString::fromUtf8, as every file name is read) give a text whose
// UTF-8 is these bytes again, so that the text names what the bytes name and nothing else.
// Not so for bytes that are not valid UTF-8 (each bad sequence reads as U+FFFD, which is bytes
// of its own), nor for a leading byte-order mark, which the reading drops.
bool isExactUtf8(QByteArrayView bytes);
