#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

// Writes small metafiles record by record, so that a test shows exactly which
// records it plays. Parameters are given in file order.
class WmfBuilder
{
public:
    // Placeable header with the box in logical units and units per inch; inch 0
    // leaves the placeable header out.
    WmfBuilder(int left, int top, int right, int bottom, int inch)
    {
        if (inch) {
            put32(m_head, 0x9AC6CDD7);
            put16(m_head, 0);
            for (int v : {left, top, right, bottom, inch})
                put16(m_head, uint16_t(v));
            put32(m_head, 0);
            uint16_t sum = 0;
            for (qsizetype i = 0; i < m_head.size(); i += 2)
                sum ^= uint16_t(uchar(m_head[i]) | (uchar(m_head[i + 1]) << 8));
            put16(m_head, sum);
        }
    }

    WmfBuilder &rec(uint16_t func, std::initializer_list<int> words)
    {
        return raw(func, words, QByteArray());
    }
    // A record whose parameters are the given words followed by raw bytes.
    WmfBuilder &raw(uint16_t func, std::initializer_list<int> words, const QByteArray &tail)
    {
        QByteArray r;
        const qsizetype bytes = 6 + qsizetype(words.size()) * 2 + ((tail.size() + 1) & ~qsizetype(1));
        put32(r, uint32_t(bytes / 2));
        put16(r, func);
        for (int w : words)
            put16(r, uint16_t(w));
        r.append(tail);
        if (tail.size() % 2)
            r.append('\0');
        m_body.append(r);
        m_maxRecord = std::max<uint32_t>(m_maxRecord, uint32_t(bytes / 2));
        return *this;
    }
    // A record with an explicit size field (for damaged files).
    WmfBuilder &badSize(uint16_t func, uint32_t words)
    {
        put32(m_body, words);
        put16(m_body, func);
        put16(m_body, 0);
        return *this;
    }

    static QByteArray colorRef(uint32_t bgr)
    {
        QByteArray a;
        put32(a, bgr);
        return a;
    }
    static int lo(uint32_t v) { return int(v & 0xFFFF); }
    static int hi(uint32_t v) { return int(v >> 16); }

    QByteArray bytes(bool withEof = true) const
    {
        QByteArray body = m_body;
        if (withEof) {
            put32(body, 3);
            put16(body, 0);
        }
        QByteArray h;
        put16(h, 1);
        put16(h, 9);
        put16(h, 0x0300);
        put32(h, uint32_t((18 + body.size()) / 2));
        put16(h, 32);
        put32(h, m_maxRecord);
        put16(h, 0);
        return m_head + h + body;
    }

    static void put16(QByteArray &a, uint16_t v)
    {
        a.append(char(v & 0xFF));
        a.append(char(v >> 8));
    }
    static void put32(QByteArray &a, uint32_t v)
    {
        put16(a, uint16_t(v & 0xFFFF));
        put16(a, uint16_t(v >> 16));
    }

private:
    QByteArray m_head;
    QByteArray m_body;
    uint32_t m_maxRecord = 3;
};

class EmfBuilder
{
public:
    // A picture of w x h pixels at 96 dpi on a reference device of 96 dpi.
    EmfBuilder(int w, int h) : m_w(w), m_h(h) {}

    EmfBuilder &rec(uint32_t type, std::initializer_list<int32_t> values,
                    const QByteArray &tail = QByteArray())
    {
        QByteArray r;
        WmfBuilder::put32(r, type);
        WmfBuilder::put32(r, uint32_t(8 + values.size() * 4 + ((tail.size() + 3) & ~qsizetype(3))));
        for (int32_t v : values)
            WmfBuilder::put32(r, uint32_t(v));
        r.append(tail);
        while (r.size() % 4)
            r.append('\0');
        m_body.append(r);
        ++m_records;
        return *this;
    }
    EmfBuilder &floats(uint32_t type, std::initializer_list<float> values,
                       std::initializer_list<int32_t> after = {})
    {
        QByteArray tail;
        for (float f : values) {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            WmfBuilder::put32(tail, bits);
        }
        for (int32_t v : after)
            WmfBuilder::put32(tail, uint32_t(v));
        return rec(type, {}, tail);
    }
    EmfBuilder &badSize(uint32_t type, uint32_t size)
    {
        WmfBuilder::put32(m_body, type);
        WmfBuilder::put32(m_body, size);
        WmfBuilder::put32(m_body, 0);
        return *this;
    }

    QByteArray bytes(bool withEof = true) const
    {
        QByteArray body = m_body;
        if (withEof) {
            for (uint32_t v : {14u, 20u, 0u, 16u, 20u})
                WmfBuilder::put32(body, v);
        }
        // 378 px per 100 mm is 96 dpi; the frame is in 0.01 mm.
        const int32_t fw = int32_t(m_w * 2540.0 / 96 + 0.5), fh = int32_t(m_h * 2540.0 / 96 + 0.5);
        QByteArray h;
        const int32_t head[] = {1,       88, 0, 0, m_w - 1, m_h - 1, 0, 0,   fw,  fh,  0x464D4520,
                                0x10000, 0,  0, 0, 0,       0,       0, 378, 378, 100, 100};
        for (int32_t v : head)
            WmfBuilder::put32(h, uint32_t(v));
        QByteArray all = h + body;
        const uint32_t size = uint32_t(all.size());
        for (int i = 0; i < 4; ++i)
            all[48 + i] = char((size >> (8 * i)) & 0xFF);
        all[52] = char(m_records + 2);
        all[56] = 32;
        return all;
    }

private:
    int m_w, m_h;
    QByteArray m_body;
    int m_records = 0;
};

// A bottom-up DIB (BITMAPINFOHEADER, colour table, bits) of a 2x2 picture whose
// top row is red, green and bottom row blue, white, at the given depth.
inline QByteArray twoByTwoDib(int bpp)
{
    QByteArray info;
    auto p32 = [&](QByteArray &a, uint32_t v) { WmfBuilder::put32(a, v); };
    auto p16 = [&](QByteArray &a, uint16_t v) { WmfBuilder::put16(a, v); };
    p32(info, 40);
    p32(info, 2);
    p32(info, 2);
    p16(info, 1);
    p16(info, uint16_t(bpp));
    p32(info, 0);
    p32(info, 0);
    p32(info, 2835);
    p32(info, 2835);
    const uint32_t colours = bpp <= 8 ? 4 : 0;
    p32(info, bpp == 1 ? 2 : colours);
    p32(info, 0);
    // RGBQUAD: blue, green, red, 0. Index 0 red, 1 green, 2 blue, 3 white.
    const uint32_t quads[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    QByteArray bits;
    auto row = [&](int a, int b) {
        QByteArray r;
        switch (bpp) {
        case 1:
            r.append(char((a << 7) | (b << 6)));
            break;
        case 4:
            r.append(char((a << 4) | b));
            break;
        case 8:
            r.append(char(a)).append(char(b));
            break;
        case 16:
            for (int i : {a, b}) {
                const uint32_t q = quads[i];
                const uint16_t v = uint16_t((((q >> 16) & 0xFF) >> 3) << 10 | (((q >> 8) & 0xFF) >> 3) << 5 |
                                            ((q & 0xFF) >> 3));
                p16(r, v);
            }
            break;
        case 24:
            for (int i : {a, b}) {
                const uint32_t q = quads[i];
                r.append(char(q & 0xFF)).append(char((q >> 8) & 0xFF)).append(char((q >> 16) & 0xFF));
            }
            break;
        case 32:
            for (int i : {a, b})
                p32(r, quads[i]);
            break;
        }
        while (r.size() % 4)
            r.append('\0');
        bits.append(r);
    };
    if (bpp == 1) {
        // Two colours only: red and white, as a checker (top: red, white; bottom: white, red).
        p32(info, quads[0]);
        p32(info, quads[3]);
        row(1, 0); // bottom row first
        row(0, 1);
        return info + bits;
    }
    if (bpp <= 8)
        for (uint32_t q : quads)
            p32(info, q);
    row(2, 3); // bottom row first
    row(0, 1);
    return info + bits;
}
