// Synthetic files for the variants and faults the fixtures do not show.

#include "PictureTestUtil.h"

#include "core/GlimError.h"
#include "picture/BmpReader.h"
#include "picture/PcxDecoder.h"
#include "picture/PictureBuffer.h"
#include "picture/TgaDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{

// BITMAPFILEHEADER + BITMAPINFOHEADER (40 bytes).
Bytes bmpHeader(int w, int h, int bits, int compression, int paletteEntries, int extra = 0)
{
    Bytes b;
    const int offBits = 14 + 40 + extra + paletteEntries * 4;
    b.raw("BM").u32(0).u32(0).u32(quint32(offBits));
    b.u32(40).u32(quint32(w)).u32(quint32(h)).u16(1).u16(bits).u32(quint32(compression)).u32(0);
    b.u32(2835).u32(2835).u32(quint32(paletteEntries)).u32(0);
    return b;
}

QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

TEST(BmpReader, TopDownOneBitRows)
{
    // 3 x 2, top-down: row 0 = 1,0,1  row 1 = 0,1,0
    Bytes b = bmpHeader(3, -2, 1, 0, 2);
    b.u32(0x00000000).u32(0x00FFFFFF);
    b.u8(0b10100000).fill(3, 0).u8(0b01000000).fill(3, 0);
    const QImage image = BmpReader::fromBytes(b.data);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(at(image, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(at(image, 1, 0), 0x000000u);
    EXPECT_EQ(at(image, 1, 1), 0xFFFFFFu);
}

TEST(BmpReader, Rle8WithDeltaAbsoluteRunAndNoEndCode)
{
    // 6 x 3 bottom-up. Bottom row: run of 2 x index 1, absolute run 2,3,1 (padded),
    // end of line. Then delta (+2, +1) to the top row at x = 2, run of 1 x index 3;
    // the stream ends without an end-of-bitmap code.
    Bytes b = bmpHeader(6, 3, 8, 1, 4);
    b.u32(0x000000).u32(0xFF0000).u32(0x00FF00).u32(0x0000FF);
    b.u8(2).u8(1).u8(0).u8(3).u8(2).u8(3).u8(1).u8(0).u8(0).u8(0);
    b.u8(0).u8(2).u8(2).u8(1).u8(1).u8(3);
    const QImage image = BmpReader::fromBytes(b.data);
    ASSERT_EQ(image.size(), QSize(6, 3));
    const int bottom = 2;
    EXPECT_EQ(at(image, 0, bottom), 0xFF0000u);
    EXPECT_EQ(at(image, 1, bottom), 0xFF0000u);
    EXPECT_EQ(at(image, 2, bottom), 0x00FF00u);
    EXPECT_EQ(at(image, 3, bottom), 0x0000FFu);
    EXPECT_EQ(at(image, 4, bottom), 0xFF0000u);
    EXPECT_EQ(at(image, 5, bottom), 0x000000u); // never written: index 0
    EXPECT_EQ(at(image, 2, 0), 0x0000FFu);
    EXPECT_EQ(at(image, 2, 1), 0x000000u);
}

TEST(BmpReader, Rle4OddAbsoluteRun)
{
    // 5 x 1: absolute run of 3 nibbles 1,2,3 (2 bytes, already even), then run 2 x (1,2).
    Bytes b = bmpHeader(5, 1, 4, 2, 4);
    b.u32(0x000000).u32(0xFF0000).u32(0x00FF00).u32(0x0000FF);
    b.u8(0).u8(3).u8(0x12).u8(0x30).u8(2).u8(0x12).u8(0).u8(1);
    const QImage image = BmpReader::fromBytes(b.data);
    EXPECT_EQ(at(image, 0, 0), 0xFF0000u);
    EXPECT_EQ(at(image, 1, 0), 0x00FF00u);
    EXPECT_EQ(at(image, 2, 0), 0x0000FFu);
    EXPECT_EQ(at(image, 3, 0), 0xFF0000u);
    EXPECT_EQ(at(image, 4, 0), 0x00FF00u);
}

TEST(BmpReader, SixteenBitDefaultsTo555AndBitfieldsCarryAlpha)
{
    Bytes rgb = bmpHeader(2, 1, 16, 0, 0);
    rgb.u16(0x7C00).u16(0x001F); // red, blue in 5-5-5
    const QImage a = BmpReader::fromBytes(rgb.data);
    EXPECT_EQ(a.format(), QImage::Format_RGB32);
    EXPECT_EQ(at(a, 0, 0), 0xFF0000u);
    EXPECT_EQ(at(a, 1, 0), 0x0000FFu);

    // BI_ALPHABITFIELDS with masks after the 40-byte header: 8-8-8-8 ARGB.
    Bytes argb = bmpHeader(1, 1, 32, 6, 0, 16);
    argb.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF).u32(0xFF000000);
    argb.u32(0x80102030);
    const QImage b = BmpReader::fromBytes(argb.data);
    EXPECT_EQ(b.format(), QImage::Format_ARGB32);
    EXPECT_EQ(b.pixel(0, 0), qRgba(0x10, 0x20, 0x30, 0x80));
}

TEST(BmpReader, PackedDibAndOs2CoreHeader)
{
    // OS/2 1.x: 12-byte header, 3-byte palette entries, 24 bits here.
    Bytes core;
    core.u32(12).u16(2).u16(1).u16(1).u16(24);
    core.u8(0x30).u8(0x20).u8(0x10).u8(0xFF).u8(0).u8(0).u16(0);
    const QImage image = BmpReader::fromBytes(core.data);
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.format(), QImage::Format_BGR888);
    EXPECT_EQ(at(image, 0, 0), 0x102030u);
    EXPECT_EQ(at(image, 1, 0), 0x0000FFu);

    // A packed DIB whose colour table holds fewer entries than 2^bits (biClrUsed):
    // its pixels follow the entries it has, as metafile bitmap records carry them.
    Bytes packed;
    packed.u32(40).u32(2).u32(1).u16(1).u16(8).u32(0).u32(0).u32(2835).u32(2835).u32(2).u32(0);
    packed.u8(0).u8(0).u8(0xFF).u8(0).u8(0xFF).u8(0).u8(0).u8(0); // red, blue
    packed.u8(1).u8(0).u16(0);
    const QImage few = BmpReader::fromBytes(packed.data);
    ASSERT_EQ(few.size(), QSize(2, 1));
    EXPECT_EQ(at(few, 0, 0), 0x0000FFu);
    EXPECT_EQ(at(few, 1, 0), 0xFF0000u);
}

TEST(BmpReader, LyingHeadersAreErrors)
{
    // 60000 x 60000 at 24 bits in a 60-byte file: refused before any allocation.
    Bytes huge = bmpHeader(60000, 60000, 24, 0, 0);
    huge.fill(6, 0);
    EXPECT_THROW(BmpReader::fromBytes(huge.data), GlimError);
    // 2^31 - 1 wide: no overflow in the row arithmetic.
    Bytes wide = bmpHeader(0x7FFFFFFF, 2, 32, 0, 0);
    EXPECT_THROW(BmpReader::fromBytes(wide.data), GlimError);
    EXPECT_THROW(BmpReader::fromBytes(bmpHeader(0, 5, 8, 0, 0).data), GlimError);
    EXPECT_THROW(BmpReader::fromBytes(bmpHeader(4, 4, 7, 0, 0).data), GlimError);
    EXPECT_THROW(BmpReader::fromBytes(bmpHeader(4, 4, 24, 1, 0).data), GlimError); // RLE8 at 24 bits
    EXPECT_THROW(BmpReader::fromBytes(QByteArray("BM")), GlimError);
    // Only the last row's padding may be missing.
    Bytes cut = bmpHeader(3, 2, 24, 0, 0);
    cut.fill(12 + 9, 0x40);
    EXPECT_EQ(BmpReader::fromBytes(cut.data).size(), QSize(3, 2));
    cut.data.chop(1);
    EXPECT_THROW(BmpReader::fromBytes(cut.data), GlimError);
}

namespace
{

Bytes pcxHeader(int w, int h, int bits, int planes, int bytesPerLine)
{
    Bytes b;
    b.u8(0x0A).u8(5).u8(1).u8(bits).u16(0).u16(0).u16(w - 1).u16(h - 1).u16(72).u16(72);
    for (int i = 0; i < 16; ++i) // EGA palette: entry i = (i*16, 255 - i*16, i)
        b.u8(i * 16).u8(255 - i * 16).u8(i);
    b.u8(0).u8(planes).u16(bytesPerLine).u16(1).u16(0).u16(0);
    b.fill(128 - int(b.data.size()), 0);
    return b;
}

} // namespace

TEST(PcxDecoder, EgaPlanesAndRunsAcrossLines)
{
    // 8 x 2, 1 bit x 4 planes. A run of 5 x 0xFF covers the first line's
    // four planes and the second line's plane 0: row 0 index 15, row 1 index 1.
    Bytes b = pcxHeader(8, 2, 1, 4, 1);
    b.u8(0xC5).u8(0xFF).u8(0x00).u8(0x00).u8(0x00);
    const QImage image = PcxDecoder::fromBytes(b.data);
    ASSERT_EQ(image.size(), QSize(8, 2));
    EXPECT_EQ(at(image, 3, 0), qRgb(240, 15, 15) & 0xFFFFFF);
    EXPECT_EQ(at(image, 3, 1), qRgb(16, 239, 1) & 0xFFFFFF);
}

TEST(PcxDecoder, TwentyFourBitPlanesAndFaults)
{
    // 2 x 1, 8 bits x 3 planes, raw bytes below 0xC0 stand for themselves.
    Bytes b = pcxHeader(2, 1, 8, 3, 2);
    b.u8(0x10).u8(0x20).u8(0x30).u8(0x40).u8(0x50).u8(0x60);
    const QImage image = PcxDecoder::fromBytes(b.data);
    EXPECT_EQ(image.format(), QImage::Format_BGR888);
    EXPECT_EQ(at(image, 0, 0), 0x103050u);
    EXPECT_EQ(at(image, 1, 0), 0x204060u);
    b.data.chop(1);
    EXPECT_THROW(PcxDecoder::fromBytes(b.data), GlimError);
    // Too few bytes per line for the width, and a huge window in a tiny file.
    EXPECT_THROW(PcxDecoder::fromBytes(pcxHeader(100, 1, 8, 1, 10).data), GlimError);
    Bytes huge = pcxHeader(65535, 65535, 8, 3, 65535);
    huge.u8(0xFF).u8(0);
    EXPECT_THROW(PcxDecoder::fromBytes(huge.data), GlimError);
}

namespace
{

Bytes tgaHeader(int type, int w, int h, int bits, int descriptor, int mapLength = 0, int mapBits = 0)
{
    Bytes b;
    b.u8(0).u8(mapLength ? 1 : 0).u8(type).u16(0).u16(mapLength).u8(mapBits);
    b.u16(0).u16(0).u16(w).u16(h).u8(bits).u8(descriptor);
    return b;
}

} // namespace

TEST(TgaDecoder, OriginsAndRightToLeft)
{
    // 2 x 2 at 24 bits; pixels in file order: red, green, blue, white.
    const QByteArray pixels =
        Bytes().u8(0).u8(0).u8(255).u8(0).u8(255).u8(0).u8(255).u8(0).u8(0).fill(3, 255).data;
    const QImage bottomLeft = TgaDecoder::fromBytes(tgaHeader(2, 2, 2, 24, 0).raw(pixels).data);
    EXPECT_EQ(bottomLeft.format(), QImage::Format_BGR888);
    EXPECT_EQ(at(bottomLeft, 0, 1), 0xFF0000u); // first pixel is the bottom-left one
    EXPECT_EQ(at(bottomLeft, 1, 0), 0xFFFFFFu);
    const QImage topLeft = TgaDecoder::fromBytes(tgaHeader(2, 2, 2, 24, 0x20).raw(pixels).data);
    EXPECT_EQ(at(topLeft, 0, 0), 0xFF0000u);
    const QImage topRight = TgaDecoder::fromBytes(tgaHeader(2, 2, 2, 24, 0x30).raw(pixels).data);
    EXPECT_EQ(at(topRight, 1, 0), 0xFF0000u);
}

TEST(TgaDecoder, RleGreyAndSixteenBitIndexes)
{
    // Type 11, 3 x 1: a run of 2 x 0x80 then a raw packet of one 0x20.
    const QImage grey =
        TgaDecoder::fromBytes(tgaHeader(11, 3, 1, 8, 0x20).u8(0x81).u8(0x80).u8(0x00).u8(0x20).data);
    EXPECT_EQ(grey.format(), QImage::Format_Indexed8);
    EXPECT_EQ(at(grey, 1, 0), 0x808080u);
    EXPECT_EQ(at(grey, 2, 0), 0x202020u);
    // Type 1 with 16-bit indexes into a 24-bit map.
    Bytes mapped = tgaHeader(1, 2, 1, 16, 0x20, 2, 24);
    mapped.u8(0).u8(0).u8(255).u8(255).u8(0).u8(0).u16(1).u16(0);
    const QImage image = TgaDecoder::fromBytes(mapped.data);
    EXPECT_EQ(at(image, 0, 0), 0x0000FFu);
    EXPECT_EQ(at(image, 1, 0), 0xFF0000u);
}

TEST(TgaDecoder, AlphaOnlyWhereTheFileMeansIt)
{
    // 16 bits with the attribute bit 0: opaque, not transparent.
    const QImage sixteen = TgaDecoder::fromBytes(tgaHeader(2, 1, 1, 16, 0x21).u16(0x7C00).data);
    EXPECT_EQ(sixteen.pixel(0, 0), qRgb(255, 0, 0));
    // 32 bits, alpha bits set: kept; all alpha 0: opaque.
    const QImage half = TgaDecoder::fromBytes(tgaHeader(2, 1, 1, 32, 0x28).u8(1).u8(2).u8(3).u8(0x80).data);
    EXPECT_EQ(half.pixel(0, 0), qRgba(3, 2, 1, 0x80));
    const QImage zero = TgaDecoder::fromBytes(tgaHeader(2, 1, 1, 32, 0x28).u8(1).u8(2).u8(3).u8(0).data);
    EXPECT_EQ(zero.pixel(0, 0), qRgb(3, 2, 1));
}

TEST(TgaDecoder, DamagedFilesAreErrors)
{
    EXPECT_THROW(TgaDecoder::fromBytes(tgaHeader(2, 2, 2, 24, 0).fill(5, 0).data), GlimError); // no whole row
    EXPECT_THROW(TgaDecoder::fromBytes(tgaHeader(10, 4, 1, 24, 0).u8(0x82).fill(3, 9).data), GlimError);
    EXPECT_THROW(TgaDecoder::fromBytes(tgaHeader(10, 65535, 65535, 32, 0).u8(0xFF).fill(4, 1).data),
                 GlimError);
    EXPECT_THROW(TgaDecoder::fromBytes(tgaHeader(2, 2, 2, 12, 0).fill(12, 0).data), GlimError);
    EXPECT_THROW(TgaDecoder::fromBytes(tgaHeader(1, 2, 2, 8, 0).fill(4, 0).data), GlimError); // no colour map
}

// A file cut short shows the rows it holds, in their places, and the rest transparent (the
// display area's background shows there); a file without one complete row is NoCompleteRow.
TEST(CutShortPictures, KeepTheirCompleteRowsOnly)
{
    // PCX 3 x 3, 8 bits grey (no palette at the end), RLE: two whole lines and a part.
    Bytes pcx = pcxHeader(3, 3, 8, 1, 3);
    pcx.u8(0x10).u8(0x20).u8(0x30).u8(0xC3).u8(0x40).u8(0x50);
    // TGA 2 x 3 24-bit bottom-left raw: the bottom row and half the middle one.
    Bytes tgaRaw = tgaHeader(2, 2, 3, 24, 0);
    tgaRaw.u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(7).u8(8).u8(9);
    // TGA 2 x 3 24-bit top-left RLE: a run of 3 pixels (one row and a half), then the data ends.
    Bytes tgaRle = tgaHeader(10, 2, 3, 24, 0x20);
    tgaRle.u8(0x82).u8(10).u8(20).u8(30).u8(0x01).u8(1);
    const struct {
        const char *what;
        QByteArray bytes;
        bool tga;
        int firstRow, rows;
        QRgb first; // the colour of the first kept row's first pixel
    } cases[] = {
        {"PCX RLE", pcx.data, false, 0, 2, qRgb(0x10, 0x10, 0x10)},
        {"TGA raw bottom-left", tgaRaw.data, true, 2, 1, qRgb(3, 2, 1)},
        {"TGA RLE top-left", tgaRle.data, true, 0, 1, qRgb(30, 20, 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = c.tga ? TgaDecoder::fromBytes(c.bytes) : PcxDecoder::fromBytes(c.bytes);
        ASSERT_EQ(image.height(), 3);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool kept = y >= c.firstRow && y < c.firstRow + c.rows;
                EXPECT_EQ(qAlpha(image.pixel(x, y)), kept ? 255 : 0) << x << "," << y;
            }
        EXPECT_EQ(image.pixel(0, c.firstRow), c.first);
    }
    Bytes noRow = pcxHeader(3, 3, 8, 1, 3);
    noRow.u8(0x10).u8(0x20);
    EXPECT_THROW(PcxDecoder::fromBytes(noRow.data), NoCompleteRow);
    EXPECT_THROW(TgaDecoder::fromBytes(tgaHeader(2, 2, 3, 24, 0).fill(5, 0).data), NoCompleteRow);
    EXPECT_THROW(TgaDecoder::fromBytes(tgaHeader(10, 2, 3, 24, 0).u8(0x80).u8(1).data), NoCompleteRow);
}

// A cut TGA file keeps exactly the rows of the whole file that it holds, for every kind of pixel
// and every order of rows and columns: each kept row as the whole file shows it, in its place.
TEST(CutShortPictures, TgaKeepsTheWholeFilesRowsForEveryPixelKind)
{
    constexpr int w = 5, h = 4;
    const struct {
        const char *what;
        int type, bits, descriptor, mapLength, mapBits;
    } cases[] = {
        {"mapped 8-bit, 24-bit map", 1, 8, 0, 200, 24},
        {"mapped 8-bit, 32-bit map", 1, 8, 0x20, 200, 32},
        {"mapped 16-bit, 16-bit map", 1, 16, 0x10, 300, 16},
        {"mapped 16-bit, 32-bit map", 9, 16, 0x30, 300, 32},
        {"24-bit", 2, 24, 0, 0, 0},
        {"24-bit RLE right to left", 10, 24, 0x10, 0, 0},
        {"15-bit", 2, 15, 0x20, 0, 0},
        {"16-bit RLE", 10, 16, 0x01, 0, 0},
        {"32-bit with alpha", 2, 32, 0x08, 0, 0},
        {"32-bit with alpha RLE top-down", 10, 32, 0x28, 0, 0},
        {"32-bit without alpha", 2, 32, 0x20, 0, 0},
        {"grey 8-bit RLE", 11, 8, 0, 0, 0},
        {"grey and alpha", 3, 16, 0x30, 0, 0},
    };
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(1 + (seed >> 16) % 255); // never 0: alpha of every pixel is seen
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int pixelBytes = (c.bits + 7) / 8;
        Bytes file = tgaHeader(c.type, w, h, c.bits, c.descriptor, c.mapLength, c.mapBits);
        for (int i = 0; i < c.mapLength * ((c.mapBits + 7) / 8); ++i)
            file.u8(next());
        // The pixels in packets of a run of 3 and 4 raw pixels by turns (raw data when not RLE);
        // `cut` ends after the packet that holds pixel 2w + 1, with a stray byte after it.
        const bool rle = c.type & 8;
        qsizetype cut = 0;
        int stored = 0;
        for (int packet = 0; stored < w * h; ++packet) {
            const bool run = rle && packet % 2 == 0;
            const int n = std::min(run ? 3 : 4, w * h - stored);
            if (rle)
                file.u8((run ? 0x80 : 0) | (n - 1));
            for (int k = 0; k < (run ? 1 : n) * pixelBytes; ++k)
                file.u8(c.mapLength > 256 && k % 2 == 1 ? next() % 2 : next()); // 16-bit indexes: most in the map
            stored += n;
            if (cut == 0 && stored > 2 * w)
                cut = file.data.size() + 1;
        }
        const int rows = [&] {
            int s = 0; // the pixels the packets up to the cut hold
            for (int packet = 0; s <= 2 * w; ++packet)
                s += std::min(rle && packet % 2 == 0 ? 3 : 4, w * h - s);
            return s / w;
        }();
        ASSERT_EQ(rows, 2);
        const QImage whole = TgaDecoder::fromBytes(file.data).convertToFormat(QImage::Format_ARGB32);
        QImage expected(w, h, QImage::Format_ARGB32);
        expected.fill(Qt::transparent);
        for (int r = 0; r < rows; ++r) {
            const int y = (c.descriptor & 0x20) ? r : h - 1 - r;
            std::memcpy(expected.scanLine(y), whole.constScanLine(y), size_t(w) * 4);
        }
        const QImage shown = TgaDecoder::fromBytes(file.data.left(cut));
        EXPECT_EQ(shown.format(), QImage::Format_ARGB32);
        EXPECT_EQ(shown, expected);
    }
}

// libpng allocates a chunk's declared length before reading it: PNG data is cut before the first
// chunk that claims more than the data holds (a 206-byte picture found by fuzzing claimed a
// 1.8 GB text chunk), and whole chunks are kept whatever their type.
TEST(PngChunks, CutBeforeTheFirstChunkLongerThanTheData)
{
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [](const char *type, quint32 length, int bytesPresent) {
        QByteArray c;
        for (int shift : {24, 16, 8, 0})
            c += char((length >> shift) & 0xFF);
        c += type;
        c += QByteArray(bytesPresent, 'x') + QByteArray(4, 'c');
        return c;
    };
    const QByteArray header = signature + chunk("IHDR", 13, 13);
    const struct {
        const char *what;
        QByteArray data;
        QByteArray kept;
    } cases[] = {
        {"whole chunks", header + chunk("tEXt", 5, 5) + chunk("IEND", 0, 0), header + chunk("tEXt", 5, 5) + chunk("IEND", 0, 0)},
        {"a text chunk claiming 1.8 GB", header + chunk("tEXt", 0x70000014, 13), header},
        {"one byte short", header + chunk("IDAT", 10, 9).chopped(4), header},
        {"a chunk header cut", header + QByteArray("\0\0", 2), header + QByteArray("\0\0", 2)},
        {"not PNG", QByteArray("GIF89a\xff\xff\xff\xff", 10), QByteArray("GIF89a\xff\xff\xff\xff", 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(boundPngChunks(c.data), c.kept);
    }
}
