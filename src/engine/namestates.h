#pragma once
// Names, each with a small state, held compactly: a dry run over a large folder keeps every name
// of the folder and every one its renames change, and the folder may hold hundreds of thousands.
// Each name's UTF-8 is kept once, in blocks of 64 KiB, and found through an open table of 32-bit
// places, some 30 bytes a name where a hash of strings takes over a hundred.

#include <QByteArray>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class NameStates
{
public:
    // The state given to name last; none for a name never given one.
    std::optional<std::uint8_t> find(QStringView name) const;
    void set(QStringView name, std::uint8_t state);
    void clear();
    qsizetype size() const { return m_count; }

private:
    // Where a name's record starts (its place: block and offset, plus one), or the slot for it.
    std::uint32_t *slotOf(QByteArrayView utf8, std::size_t hash) const;
    QByteArrayView nameAt(std::uint32_t place) const;
    std::uint8_t &stateAt(std::uint32_t place) const;
    std::uint32_t append(QByteArrayView utf8, std::uint8_t state);
    void grow();

    std::vector<std::unique_ptr<char[]>> m_blocks;
    qsizetype m_used = 0; // in the last block
    mutable std::vector<std::uint32_t> m_slots;
    qsizetype m_count = 0;
};
