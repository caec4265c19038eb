#include "engine/namestates.h"

#include "platform/utf8_text.h"

#include <QHashFunctions>
#include <cstring>

namespace {

constexpr qsizetype blockSize = 64 * 1024;
// A record: the key's length (4 bytes), the state, the key.
constexpr qsizetype headerSize = 5;

// A name's key: an ASCII name as its bytes, any other as a 0xFF byte then its UTF-16 units as
// they are (so that no two names share a key, lone surrogates included). Most names are ASCII.
class Key
{
public:
    explicit Key(QStringView name)
    {
        const qsizetype room = name.size() * 2 + 1;
        char *at = m_inline;
        if (room > qsizetype(sizeof m_inline)) {
            m_large.resize(room);
            at = m_large.data();
        }
        if (writeLeadingAscii(at, name) == name.size()) {
            m_bytes = QByteArrayView(at, name.size());
            return;
        }
        at[0] = char(0xff);
        std::memcpy(at + 1, name.utf16(), size_t(name.size()) * 2);
        m_bytes = QByteArrayView(at, room);
    }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    QByteArrayView bytes() const { return m_bytes; }

private:
    char m_inline[512];
    QByteArray m_large;
    QByteArrayView m_bytes;
};

} // namespace

QByteArrayView NameStates::nameAt(std::uint32_t place) const
{
    const char *record = m_blocks[(place - 1) >> 16].get() + ((place - 1) & 0xffff);
    std::uint32_t length;
    std::memcpy(&length, record, 4);
    return QByteArrayView(record + headerSize, qsizetype(length));
}

std::uint8_t &NameStates::stateAt(std::uint32_t place) const
{
    char *record = m_blocks[(place - 1) >> 16].get() + ((place - 1) & 0xffff);
    return reinterpret_cast<std::uint8_t &>(record[4]);
}

std::uint32_t *NameStates::slotOf(QByteArrayView key, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        std::uint32_t &slot = m_slots[at];
        if (slot == 0 || nameAt(slot) == key)
            return &slot;
    }
}

std::optional<std::uint8_t> NameStates::find(QStringView name) const
{
    if (m_count == 0)
        return std::nullopt;
    const Key key(name);
    const std::uint32_t *slot = slotOf(key.bytes(), qHash(key.bytes()));
    if (*slot == 0)
        return std::nullopt;
    return stateAt(*slot);
}

std::uint32_t NameStates::append(QByteArrayView key, std::uint8_t state)
{
    const qsizetype size = headerSize + key.size();
    // A record longer than a block has a block of its own.
    if (m_blocks.empty() || m_used + size > blockSize || size > blockSize) {
        m_blocks.push_back(std::make_unique<char[]>(size_t(std::max(size, blockSize))));
        m_used = 0;
    }
    char *record = m_blocks.back().get() + m_used;
    const std::uint32_t length = std::uint32_t(key.size());
    std::memcpy(record, &length, 4);
    record[4] = char(state);
    std::memcpy(record + headerSize, key.data(), size_t(key.size()));
    const std::uint32_t place = std::uint32_t(((m_blocks.size() - 1) << 16) + size_t(m_used) + 1);
    m_used = size > blockSize ? blockSize : m_used + size;
    return place;
}

void NameStates::grow()
{
    std::vector<std::uint32_t> old(std::max<std::size_t>(1024, m_slots.size() * 2), 0);
    old.swap(m_slots);
    for (const std::uint32_t place : old) {
        if (place != 0) {
            const QByteArrayView key = nameAt(place);
            *slotOf(key, qHash(key)) = place;
        }
    }
}

void NameStates::set(QStringView name, std::uint8_t state)
{
    // Filled to three quarters at most, so that a search ends after a few slots.
    if ((m_count + 1) * 4 > qsizetype(m_slots.size()) * 3)
        grow();
    const Key key(name);
    std::uint32_t *slot = slotOf(key.bytes(), qHash(key.bytes()));
    if (*slot != 0) {
        stateAt(*slot) = state;
        return;
    }
    *slot = append(key.bytes(), state);
    ++m_count;
}

void NameStates::clear()
{
    m_blocks.clear();
    m_used = 0;
    m_slots.clear();
    m_count = 0;
}
