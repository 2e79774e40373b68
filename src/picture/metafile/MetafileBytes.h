#pragma once

#include <QtGlobal>
#include <cstdint>
#include <cstring>

namespace mf
{

// Thrown by a bounds check inside one record; the reader decides whether the
// picture ends there or the whole file is rejected.
struct RecordDamage {
    const char *what;
};

// Little-endian reads that never leave the given bytes.
struct Bytes {
    const uchar *p = nullptr;
    qsizetype n = 0;

    bool has(qsizetype off, qsizetype len) const
    {
        return off >= 0 && len >= 0 && off <= n && len <= n - off;
    }
    void need(qsizetype off, qsizetype len, const char *what = "a record is shorter than its contents") const
    {
        if (!has(off, len))
            throw RecordDamage{what};
    }
    uint8_t u8(qsizetype off) const
    {
        need(off, 1);
        return p[off];
    }
    uint16_t u16(qsizetype off) const
    {
        need(off, 2);
        return uint16_t(p[off] | (p[off + 1] << 8));
    }
    int16_t i16(qsizetype off) const { return int16_t(u16(off)); }
    uint32_t u32(qsizetype off) const
    {
        need(off, 4);
        return uint32_t(p[off]) | (uint32_t(p[off + 1]) << 8) | (uint32_t(p[off + 2]) << 16) |
               (uint32_t(p[off + 3]) << 24);
    }
    int32_t i32(qsizetype off) const { return int32_t(u32(off)); }
    float f32(qsizetype off) const
    {
        const uint32_t bits = u32(off);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    Bytes sub(qsizetype off, qsizetype len) const
    {
        need(off, len);
        return Bytes{p + off, len};
    }
};

} // namespace mf
