/*
 * Checks the BMP encoder against byte values worked out by hand and by reading its output back.
 * The round-trip tests decode the bytes with BmpReader, and for direct-colour pictures also with
 * Qt's reader, so a mistake shared by writer and reader would still show. The save tests take
 * encode's result as the reference for the bytes on disk, so they mean little if the encode tests
 * fail.
 */
#include "core/GlimError.h"
#include "picture/BmpReader.h"
#include "picture/BmpWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace
{

// Builds the little-endian value from the highest byte down: 46 00 00 00 in hex gives 70. Without
// the uchar cast, bytes from 0x80 up could be sign-extended over the higher bits. The caller must
// ensure that at + 3 lies inside b.
quint32 u32(const QByteArray &b, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uchar(b[at + i]);
    return v;
}

quint16 u16(const QByteArray &b, int at)
{
    return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8);
}

// Needs a direct-colour format, because setPixel takes a table index in an indexed one. The
// channels follow different formulas, so swapped channels or flipped rows show up: pixel (1, 2) is
// red 40, green 140, blue 71.
QImage filled(int w, int h, QImage::Format format)
{
    QImage img(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(40 * x % 256, 70 * y % 256, (x * 13 + y * 29) % 256));
    return img;
}

TEST(BmpWriter, HeaderOfATwoByTwoBitmap)
{
    QImage img(2, 2, QImage::Format_BGR888);
    img.setPixel(0, 0, qRgb(1, 2, 3));
    img.setPixel(1, 0, qRgb(4, 5, 6));
    img.setPixel(0, 1, qRgb(7, 8, 9));
    img.setPixel(1, 1, qRgb(10, 11, 12));
    const QByteArray b = BmpWriter::encode(img);
    // Rows of 6 bytes padded to 8; 14 + 40 bytes of headers.
    ASSERT_EQ(b.size(), 54 + 16);
    EXPECT_EQ(b.left(2), "BM");
    EXPECT_EQ(u32(b, 2), 70u);
    EXPECT_EQ(u32(b, 10), 54u);
    EXPECT_EQ(u32(b, 14), 40u);
    EXPECT_EQ(u32(b, 18), 2u);
    // A positive height marks the rows as stored bottom up, which the pixel bytes below rely on.
    EXPECT_EQ(u32(b, 22), 2u);
    EXPECT_EQ(u16(b, 26), 1);
    EXPECT_EQ(u16(b, 28), 24);
    EXPECT_EQ(u32(b, 30), 0u);
    EXPECT_EQ(u32(b, 34), 16u);
    // The bottom row first, blue-green-red, zeros in the padding.
    const QByteArray pixels = QByteArray::fromHex("090807" "0c0b0a" "0000" "030201" "060504" "0000");
    EXPECT_EQ(b.mid(54), pixels);
}

TEST(BmpWriter, RoundTripsThroughTwoReadersAtEveryPadding)
{
    // At 24 bits per pixel, widths 1 to 5 need 1, 2, 3, 0 and 1 bytes of row padding.
    for (QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32, QImage::Format_ARGB32})
        for (int w = 1; w <= 5; ++w)
            for (int h : {1, 3}) {
                const QImage img = filled(w, h, format);
                const QByteArray bytes = BmpWriter::encode(img);
                // Comparing in one common format tests the pixels alone; filled makes them opaque,
                // so dropping alpha loses nothing.
                const QImage expected = img.convertToFormat(QImage::Format_RGB32);
                EXPECT_EQ(BmpReader::fromBytes(bytes).convertToFormat(QImage::Format_RGB32), expected)
                    << format << ' ' << w << 'x' << h;
                QBuffer buffer;
                buffer.setData(bytes);
                QImageReader qt(&buffer, "bmp");
                EXPECT_EQ(qt.read().convertToFormat(QImage::Format_RGB32), expected)
                    << "Qt's reader " << format << ' ' << w << 'x' << h;
            }
}

TEST(BmpWriter, AnEightBitPictureKeepsItsPalette)
{
    // A greyscale JPEG picture is 8 bits with a grey colour table.
    QImage img(3, 2, QImage::Format_Indexed8);
    QList<QRgb> grey;
    for (int i = 0; i < 256; ++i)
        grey.append(qRgb(i, i, i));
    img.setColorTable(grey);
    const uchar index[2][3] = {{0, 128, 255}, {7, 8, 9}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            img.setPixel(x, y, index[y][x]);
    const QByteArray b = BmpWriter::encode(img);
    EXPECT_EQ(u16(b, 28), 8);
    // The pixels start after the colour table: 256 entries of 4 bytes.
    EXPECT_EQ(u32(b, 10), 54u + 1024u);
    EXPECT_EQ(u32(b, 46), 256u);
    EXPECT_EQ(b.size(), 54 + 1024 + 2 * 4);
    const QImage back = BmpReader::fromBytes(b);
    EXPECT_EQ(back.format(), QImage::Format_Indexed8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.pixel(x, y), grey[index[y][x]]) << x << ',' << y;
}

TEST(BmpWriter, EmptyPictureIsAnError)
{
    EXPECT_THROW(BmpWriter::encode(QImage()), GlimError);
}

TEST(BmpWriter, SaveWritesTheSameBytesAndReplacesAtomically)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pic.bmp"));
    // Larger than the writer's gathering buffer, so pieces are written both ways.
    const QImage big = filled(1000, 400, QImage::Format_BGR888);
    BmpWriter::save(big, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), BmpWriter::encode(big));
    f.close();
    // Much smaller than the first picture, so any bytes left over from it would make the
    // comparison fail.
    const QImage small = filled(3, 3, QImage::Format_BGR888);
    BmpWriter::save(small, path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), BmpWriter::encode(small));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("pic.bmp")})
        << "no temporary file is left";
}

TEST(BmpWriter, AFailedSaveNamesTheFileAndLeavesNothing)
{
    QTemporaryDir dir;
    // The folder "missing" is never created, so the save has nowhere to write.
    const QString path = dir.filePath(QStringLiteral("missing/pic.bmp"));
    try {
        BmpWriter::save(filled(2, 2, QImage::Format_BGR888), path);
        FAIL() << "no error";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("pic.bmp"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
