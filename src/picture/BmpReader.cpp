/*
 * Decodes a bitmap, either a whole file starting with "BM" or a bare header with its palette and
 * pixels, into a QImage. fromBytes finds the header and calls decode, which parses it, checks
 * size, depth and compression, locates palette and pixels, and then takes the indexed, 24-bit or
 * masked path. Positions are absolute offsets into one ByteReader. Unusable headers and missing
 * pixel data end in a GlimError, but an RLE stream that breaks off yields the picture decoded so
 * far.
 */
#include "picture/BmpReader.h"

#include "core/GlimError.h"
#include "picture/ByteReader.h"
#include "picture/PictureBuffer.h"

#include <bit>
#include <cstring>

namespace
{

enum Compression : uint32_t { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiAlphaBitfields = 6 };

[[noreturn]] void invalid(const QString &why)
{
    throw GlimError(QStringLiteral("Not a valid bitmap: %1").arg(why));
}

// One colour channel of a bit-field pixel, widened to 8 bits by repeating its
// bits (5-bit 0x1F gives 0xFF, 0x10 gives 0x84), as other decoders do.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int width = 0;

    explicit Channel(uint32_t m = 0) : mask(m)
    {
        // A zero mask keeps shift and width at 0. countr_zero would give 32 for it, and shifting a
        // 32-bit value that far is undefined.
        if (mask) {
            shift = std::countr_zero(mask);
            width = std::bit_width(mask >> shift);
        }
    }
    uint8_t operator()(uint32_t px) const
    {
        if (!mask)
            return 0;
        const uint32_t v = (px & mask) >> shift;
        // Wide channels keep their top 8 bits: the 10-bit 0x3FF becomes 0xFF.
        if (width >= 8)
            return uint8_t(v >> (width - 8));
        uint32_t out = 0;
        // Copies of the value are laid side by side from the top bit down. For the 5-bit 0x10, s =
        // 3 gives 0x80 and s = -2 gives 0x04, together 0x84.
        for (int s = 8 - width; s > -width; s -= width)
            out |= s >= 0 ? v << s : v >> -s;
        return uint8_t(out);
    }
};

struct Header {
    qint64 width = 0;
    qint64 height = 0; // positive; topDown tells the row order
    bool topDown = false;
    int bits = 0;
    uint32_t compression = BiRgb;
    uint32_t colorsUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    int paletteEntrySize = 4;
    qint64 paletteOffset = 0;
    qint64 pixelOffset = 0; // 0 when the file gives none
};

Header parseHeader(ByteReader &in, qint64 base)
{
    Header h;
    const uint32_t size = in.u32(base);
    if (!in.ok())
        invalid(QStringLiteral("the file is too short"));
    // The 12-byte header has 16-bit sizes, three-byte palette entries and no compression field, so
    // compression stays BiRgb.
    if (size == 12) {
        h.width = in.u16(base + 4);
        h.height = in.u16(base + 6);
        h.bits = in.u16(base + 10);
        h.paletteEntrySize = 3;
    } else if (size >= 16 && size <= 124) {
        h.width = in.i32(base + 4);
        const int32_t height = in.i32(base + 8);
        h.topDown = height < 0;
        // Widened before the sign is changed, because the lowest 32-bit value has no positive
        // counterpart in 32 bits.
        h.height = height < 0 ? -qint64(height) : height;
        h.bits = in.u16(base + 14);
        if (size >= 20)
            h.compression = in.u32(base + 16);
        if (size >= 36)
            h.colorsUsed = in.u32(base + 32);
        // OS/2 2.x headers (16 to 64 bytes) number their compressions differently.
        const bool os2 = size != 40 && size != 52 && size != 56 && size != 108 && size != 124;
        if (os2 && h.compression >= 3)
            invalid(QStringLiteral("OS/2 Huffman and RLE24 compression are not supported"));
        qint64 maskAt = 0;
        // Headers of 52 bytes or more hold the masks inside themselves, at byte 40. What is read
        // here counts only for the bit-field compressions; decode sets its own masks for BiRgb.
        if (size >= 52) {
            maskAt = base + 40;
        } else if (h.compression == BiBitfields || h.compression == BiAlphaBitfields) {
            maskAt = base + size; // the masks follow a 40-byte header
        }
        if (maskAt) {
            const int count = (size >= 56 || h.compression == BiAlphaBitfields) ? 4 : 3;
            for (int i = 0; i < count; ++i)
                h.masks[i] = in.u32(maskAt + 4 * i);
        }
        h.paletteOffset = base + size;
        // Masks that follow a 40-byte header push the colour table back: three take 12 bytes, four
        // take 16.
        if (size == 40 && h.compression == BiBitfields)
            h.paletteOffset += 12;
        else if (size == 40 && h.compression == BiAlphaBitfields)
            h.paletteOffset += 16;
    } else {
        invalid(QStringLiteral("unknown header size %1").arg(size));
    }
    if (size == 12)
        h.paletteOffset = base + 12;
    if (!in.ok())
        invalid(QStringLiteral("the header is cut short"));
    return h;
}

qint64 strideOf(qint64 width, int bits)
{
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, which gives 12
    // bytes and not 9.
    return ((width * bits + 31) / 32) * 4;
}

// Entries the header says the colour table holds (a packed DIB's pixels follow them).
qint64 declaredPaletteEntries(const Header &h)
{
    const int entryCount = 1 << h.bits;
    return h.colorsUsed ? qMin<qint64>(h.colorsUsed, entryCount) : entryCount;
}

QList<QRgb> readPalette(ByteReader &in, const Header &h)
{
    const int entryCount = 1 << h.bits;
    qint64 count = declaredPaletteEntries(h);
    // Writers of OS/2 and some Windows files give fewer entries than 2^bits and
    // say so only through the pixel offset.
    if (h.pixelOffset > h.paletteOffset)
        count = qMin(count, (h.pixelOffset - h.paletteOffset) / h.paletteEntrySize);
    // Entries past the end of the file are not read; the inner maximum covers a table that would
    // start beyond the end.
    count = qMin(count, qMax<qint64>(0, (in.size() - h.paletteOffset) / h.paletteEntrySize));
    // The table has its full 2^bits size whatever the file supplies, so each possible pixel index
    // has an entry; those not supplied are black.
    QList<QRgb> table(entryCount, qRgb(0, 0, 0));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = h.paletteOffset + i * h.paletteEntrySize;
        // Entries are stored blue, green, red; a fourth byte, where there is one, is skipped.
        table[i] = qRgb(in.u8(at + 2), in.u8(at + 1), in.u8(at));
    }
    return table;
}

void decodeRle(ByteReader &in, qint64 offset, const Header &h, QImage &image)
{
    // Pixels the stream skips, by a delta, a short line or an early end, keep index 0.
    image.fill(0);
    const bool four = h.compression == BiRle4;
    const qint64 end = in.size();
    qint64 p = offset;
    qint64 x = 0;
    qint64 row = 0; // in file order: bottom row first unless top-down
    // x advances even when the pixel is dropped, so a run past the right edge is cut off and does
    // not wrap into the next row.
    auto put = [&](uint8_t index) {
        if (x < h.width && row < h.height) {
            const qint64 y = h.topDown ? row : h.height - 1 - row;
            image.scanLine(int(y))[x] = index;
        }
        ++x;
    };
    while (p + 1 < end && row < h.height) {
        const uint8_t count = in.u8(p);
        const uint8_t value = in.u8(p + 1);
        p += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of the byte, high half first: count 5 with
            // value 0x12 gives 1 2 1 2 1.
            for (int i = 0; i < count && x < h.width; ++i)
                put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            if (p + 1 >= end)
                break;
            // A delta may land outside the picture; put drops pixels beyond the right edge, and
            // the loop ends once row passes the last one.
            x += in.u8(p);
            row += in.u8(p + 1);
            p += 2;
        } else { // absolute run, padded to a 16-bit boundary
            const qint64 bytes = four ? (value + 1) / 2 : value;
            if (!in.has(p, bytes)) {
                // The run is longer than the data left: draw what is there, then stop. The test on
                // the low half leaves out the unused half byte of an odd run.
                for (qint64 i = 0; p + i < end; ++i) {
                    const uint8_t b = in.u8(p + i);
                    if (four) {
                        put(b >> 4);
                        if (2 * i + 1 < value)
                            put(b & 0x0F);
                    } else {
                        put(b);
                    }
                }
                break;
            }
            for (int i = 0; i < value; ++i) {
                if (four) {
                    const uint8_t b = in.u8(p + i / 2);
                    put((i & 1) ? (b & 0x0F) : (b >> 4));
                } else {
                    put(in.u8(p + i));
                }
            }
            // Rounds up to an even count: a 4-bit run of 5 pixels has 3 bytes of data and moves p
            // by 4.
            p += (bytes + 1) & ~qint64(1);
        }
    }
}

QImage decode(ByteReader &in, qint64 headerAt, qint64 fileOffBits)
{
    Header h = parseHeader(in, headerAt);
    if (h.width <= 0 || h.height <= 0)
        invalid(QStringLiteral("the size %1 x %2 is not a picture's").arg(h.width).arg(h.height));
    if (h.width > PictureLimits::maxSide || h.height > PictureLimits::maxSide)
        invalid(QStringLiteral("the size %1 x %2 is out of range").arg(h.width).arg(h.height));
    // This must come before the palette and row code, which shifts by the bit count and divides by
    // it.
    switch (h.bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        invalid(QStringLiteral("%1 bits per pixel").arg(h.bits));
    }
    const uint32_t c = h.compression;
    const bool rle = c == BiRle8 || c == BiRle4;
    if ((c == BiRle8 && h.bits != 8) || (c == BiRle4 && h.bits != 4) ||
        ((c == BiBitfields || c == BiAlphaBitfields) && h.bits != 16 && h.bits != 32) ||
        (c != BiRgb && !rle && c != BiBitfields && c != BiAlphaBitfields))
        invalid(QStringLiteral("compression %1 with %2 bits per pixel is not supported").arg(c).arg(h.bits));

    const qint64 stride = strideOf(h.width, h.bits);
    // An offset of 0 or past the end is ignored, and the pixel position is worked out from the
    // header below. This is set before readPalette, which uses it to limit the table.
    if (fileOffBits > 0 && fileOffBits < in.size())
        h.pixelOffset = fileOffBits;
    QList<QRgb> palette;
    if (h.bits <= 8)
        palette = readPalette(in, h);
    qint64 offset = h.pixelOffset;
    // Counts the declared entries, not those actually read: a 40-byte header at 0 with 8 bits and
    // 16 colours puts the pixels at 40 + 16 * 4 = 104.
    if (!offset)
        offset = h.paletteOffset + (h.bits <= 8 ? declaredPaletteEntries(h) * h.paletteEntrySize : 0);
    // A 3 x 2 picture of 24 bits has a stride of 12 and needs 12 + 9 = 21 bytes, not 24. RLE data
    // has no fixed length, so only its first two bytes are required.
    if (!rle) {
        // The last row may lack its padding; everything before it must be there.
        const qint64 need = stride * (h.height - 1) + (h.width * h.bits + 7) / 8;
        if (!in.has(offset, need))
            invalid(QStringLiteral("the pixel data is cut short (%1 of %2 bytes)")
                        .arg(qMax<qint64>(0, in.size() - offset))
                        .arg(need));
    } else if (!in.has(offset, 2)) {
        invalid(QStringLiteral("the pixel data is missing"));
    }

    const int w = int(h.width);
    const int ht = int(h.height);
    const uint8_t *src = in.data() + offset;
    // Maps a picture row, counted from the top, to its place in the file, where the bottom row
    // comes first unless topDown is set.
    auto fileRow = [&](int y) { return src + stride * (h.topDown ? y : ht - 1 - y); };

    if (h.bits <= 8) {
        QImage image = allocatePicture(w, ht, QImage::Format_Indexed8);
        image.setColorTable(palette);
        if (rle) {
            decodeRle(in, offset, h, image);
            return image;
        }
        const int perByte = 8 / h.bits;
        const uint8_t mask = uint8_t((1 << h.bits) - 1);
        for (int y = 0; y < ht; ++y) {
            const uint8_t *s = fileRow(y);
            uint8_t *d = image.scanLine(y);
            if (h.bits == 8) {
                // Copies w bytes and not the stride, since the last row's padding may lie past the
                // end of the data.
                std::memcpy(d, s, size_t(w));
                continue;
            }
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel sits in the highest bits: with 4 bits, x = 0 shifts by 4 and
                // x = 1 by 0.
                const int shift = 8 - h.bits * (x % perByte + 1);
                d[x] = (s[x / perByte] >> shift) & mask;
            }
        }
        return image;
    }
    if (h.bits == 24) {
        // This format has the file's own byte order of blue, green, red, so rows are copied
        // unchanged.
        QImage image = allocatePicture(w, ht, QImage::Format_BGR888);
        for (int y = 0; y < ht; ++y)
            std::memcpy(image.scanLine(y), fileRow(y), size_t(w) * 3);
        return image;
    }

    uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    if (c == BiRgb) {
        if (h.bits == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0x00FF0000;
            masks[1] = 0x0000FF00;
            masks[2] = 0x000000FF;
        }
        masks[3] = 0; // the fourth byte of BI_RGB pixels is unused
    }
    // A 16-bit pixel has no upper half. Mask bits there would widen the channel and make its
    // colours too dark.
    if (h.bits == 16)
        for (uint32_t &m : masks)
            m &= 0xFFFF;
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    // Without an alpha mask the picture is opaque: the format carries no alpha and each pixel gets
    // 255.
    QImage image = allocatePicture(w, ht, masks[3] ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < ht; ++y) {
        const uint8_t *s = fileRow(y);
        QRgb *d = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            uint32_t px;
            if (h.bits == 16) {
                px = uint32_t(s[2 * x] | (s[2 * x + 1] << 8));
            } else {
                const uint8_t *q = s + 4 * x;
                // Joining the bytes by hand gives the same value on a host of either byte order
                // and needs no alignment of the source.
                px = uint32_t(q[0]) | (uint32_t(q[1]) << 8) | (uint32_t(q[2]) << 16) | (uint32_t(q[3]) << 24);
            }
            d[x] = qRgba(red(px), green(px), blue(px), masks[3] ? alpha(px) : 255);
        }
    }
    return image;
}

} // namespace

namespace BmpReader
{

bool looksLikeBitmap(const QByteArray &bytes)
{
    if (bytes.startsWith("BM"))
        return true;
    ByteReader in(bytes);
    const uint32_t size = in.u32(0);
    // With no "BM" to go by, a known header size and a plane count of 1 are both required. The
    // other OS/2 sizes that parseHeader takes are accepted only after "BM".
    return in.ok() && (size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124) &&
           (in.u16(size == 12 ? 8 : 12) == 1);
}

QImage fromBytes(const QByteArray &bytes)
{
    ByteReader in(bytes);
    if (bytes.startsWith("BM")) {
        const uint32_t offBits = in.u32(10);
        // The file header takes 14 bytes, with the pixel offset at byte 10.
        return decode(in, 14, offBits);
    }
    if (looksLikeBitmap(bytes))
        return decode(in, 0, 0);
    invalid(QStringLiteral("no bitmap signature"));
}

QImage fromFile(const QString &path)
{
    return fromBytes(readPictureFile(path));
}

} // namespace BmpReader
