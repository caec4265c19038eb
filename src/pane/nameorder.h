#pragma once
// The file list's order, in one place: ascending text order of the user's locale without regard
// to case (in the C locale, Unicode case folding then code units); names equal under that order
// by their code units, so the order never depends on the order read.

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <vector>

class QCollator;

// A name inside a block of UTF-8 names: where it starts and how many bytes it has.
struct NameInBlock
{
    std::uint32_t start = 0;
    std::uint16_t length = 0; // a file name has at most a few hundred bytes
    bool ascii = false;       // every byte below 0x80
};

// The NameInBlock of a name's bytes placed at start.
NameInBlock nameInBlock(QByteArrayView name, std::uint32_t start);

// The units of length ASCII bytes (a name whose NameInBlock says ascii), eight at a time; bytes
// and units may not overlap.
void widenAscii(const char *bytes, qsizetype length, char16_t *units);

// Each ASCII character's place under the collator (from 1; characters it holds equal share
// one); the sort's stand-in for the collator, which then only checks the result.
std::array<unsigned char, 128> asciiRanks(const QCollator &collator);

// Sorts names (each inside block) into the list's order. Nothing is kept per name beyond the
// sort: the keys it needs are made and dropped inside it.
void sortNames(const QByteArray &block, std::vector<NameInBlock> &names);
