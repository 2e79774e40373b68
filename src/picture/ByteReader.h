#pragma once

#include <QByteArray>
#include <cstdint>

// Bounds-checked little-endian reads from a file held in memory. Reads past the
// end give 0 and set ok() to false, so a parser can read a whole header and then
// check once.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uint8_t *>(bytes.constData())), m_size(bytes.size())
    {
    }
    ByteReader(const uint8_t *data, qint64 size) : m_data(data), m_size(size) {}

    qint64 size() const { return m_size; }
    const uint8_t *data() const { return m_data; }
    bool ok() const { return m_ok; }
    bool has(qint64 offset, qint64 count) const
    {
        return offset >= 0 && count >= 0 && offset <= m_size && count <= m_size - offset;
    }

    uint8_t u8(qint64 at)
    {
        if (!has(at, 1))
            return fail();
        return m_data[at];
    }
    uint16_t u16(qint64 at)
    {
        if (!has(at, 2))
            return fail();
        return uint16_t(m_data[at] | (m_data[at + 1] << 8));
    }
    uint32_t u32(qint64 at)
    {
        if (!has(at, 4))
            return fail();
        return uint32_t(m_data[at]) | (uint32_t(m_data[at + 1]) << 8) | (uint32_t(m_data[at + 2]) << 16) |
               (uint32_t(m_data[at + 3]) << 24);
    }
    int32_t i32(qint64 at) { return int32_t(u32(at)); }

private:
    uint8_t fail()
    {
        m_ok = false;
        return 0;
    }

    const uint8_t *m_data;
    qint64 m_size;
    bool m_ok = true;
};
