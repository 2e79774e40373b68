/*
 * Checks the pixel transforms on small 24-bit images by comparing exact values. picture() builds
 * an image from rows of 0xRRGGBB numbers, apply() changes it in place and pixels() reads it back
 * in the same form, so a table row can state its input and result directly. The other tests cover
 * what such a table cannot show: repetition as an undo, the bytes between rows, images that share
 * pixel data, and a format that apply() turns down. The last test covers opaqueBitmap(), which
 * treats icons and bitmaps differently.
 */
#include "picture/Picture.h"
#include "picture/PixelTransforms.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <vector>

using PixelTransforms::Op;

namespace
{

// A 24-bit picture from rows of 0xRRGGBB values.
QImage picture(const std::vector<std::vector<uint32_t>> &rows)
{
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    QImage img(int(rows.front().size()), int(rows.size()), QImage::Format_BGR888);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            uchar *p = img.scanLine(y) + 3 * x;
            const uint32_t c = rows[size_t(y)][size_t(x)];
            // Format_BGR888 stores blue first: 0x102030 goes into memory as 30 20 10.
            p[0] = uchar(c);
            p[1] = uchar(c >> 8);
            p[2] = uchar(c >> 16);
        }
    return img;
}

// The inverse of picture(). It reads only the three bytes of each pixel, so row padding never
// enters a comparison.
std::vector<std::vector<uint32_t>> pixels(const QImage &img)
{
    std::vector<std::vector<uint32_t>> rows(size_t(img.height()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const uchar *p = img.constScanLine(y) + 3 * x;
            rows[size_t(y)].push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
    return rows;
}

// No byte value occurs twice among the four, so a pixel in the wrong place or a channel taken from
// a neighbour shows as a mismatch.
constexpr uint32_t A = 0x102030, B = 0x405060, C = 0x708090, D = 0xA0B0C0;

struct Case {
    const char *what;
    Op op;
    std::vector<std::vector<uint32_t>> before, after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's text for the parameter.
// The test names themselves carry only an index.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.what;
}

class Transform : public ::testing::TestWithParam<Case>
{
};

TEST_P(Transform, GivesTheDocumentedPixels)
{
    const Case &c = GetParam();
    QImage img = picture(c.before);
    ASSERT_TRUE(PixelTransforms::apply(img, c.op));
    EXPECT_EQ(pixels(img), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Transform,
    ::testing::Values(
        Case{"R/B turns pure red blue", Op::RedBlue, {{0xFF0000}}, {{0x0000FF}}},
        Case{"B/G leaves pure red red", Op::BlueGreen, {{0xFF0000}}, {{0xFF0000}}},
        Case{"G/R turns pure red green", Op::GreenRed, {{0xFF0000}}, {{0x00FF00}}},
        Case{"R/B keeps green", Op::RedBlue, {{0x123456}}, {{0x563412}}},
        Case{"B/G keeps red", Op::BlueGreen, {{0x123456}}, {{0x125634}}},
        Case{"G/R keeps blue", Op::GreenRed, {{0x123456}}, {{0x341256}}},
        Case{"invert complements every byte", Op::Invert, {{0x000000, 0xFFFFFF, 0x12F00F}},
             {{0xFFFFFF, 0x000000, 0xED0FF0}}},
        Case{"flip of A B C gives C B A", Op::FlipHorizontal, {{A, B, C}}, {{C, B, A}}},
        Case{"flip of A B gives B A", Op::FlipHorizontal, {{A, B}}, {{B, A}}},
        Case{"flip of one pixel keeps it", Op::FlipHorizontal, {{A}}, {{A}}},
        Case{"flip of A B C D gives D C B A", Op::FlipHorizontal, {{A, B, C, D}}, {{D, C, B, A}}},
        Case{"flip of five keeps the middle", Op::FlipHorizontal, {{A, B, C, D, A}}, {{A, D, C, B, A}}},
        Case{"flip mirrors each row on its own", Op::FlipHorizontal, {{A, B, C}, {D, A, B}},
             {{C, B, A}, {B, A, D}}},
        Case{"four rows reversed", Op::FlipVertical, {{A}, {B}, {C}, {D}}, {{D}, {C}, {B}, {A}}},
        Case{"three rows: first and last exchanged", Op::FlipVertical, {{A, B}, {B, C}, {C, D}},
             {{C, D}, {B, C}, {A, B}}},
        Case{"one row unchanged", Op::FlipVertical, {{A, B, C}}, {{A, B, C}}},
        Case{"two rows exchanged", Op::FlipVertical, {{A, B}, {C, D}}, {{C, D}, {A, B}}}));

// Widths 1 to 9 (odd and even, rows of every padding) and heights 1 to 4.
TEST(PixelTransforms, EachTransformTwiceGivesThePictureBack)
{
    for (Op op : {Op::Invert, Op::RedBlue, Op::BlueGreen, Op::GreenRed, Op::FlipHorizontal, Op::FlipVertical})
        for (int w = 1; w <= 9; ++w)
            for (int h = 1; h <= 4; ++h) {
                QImage img(w, h, QImage::Format_BGR888);
                // Neighbouring bytes differ by 7, pixels by 21 and rows by 31, so a channel swap
                // or a flip has something to change. The sum may pass 255 and wrap: i = 26, y = 3
                // gives 276, stored as 20.
                for (int y = 0; y < h; ++y)
                    for (int i = 0; i < 3 * w; ++i)
                        img.scanLine(y)[i] = uchar(7 * i + 31 * y + 1);
                const QImage original = img.copy();
                PixelTransforms::apply(img, op);
                // Mirroring a single column or reversing a single row changes nothing, so only the
                // round trip is checked there.
                const bool changes = op == Op::FlipHorizontal ? w > 1 : op == Op::FlipVertical ? h > 1 : true;
                if (changes) {
                    EXPECT_NE(img, original) << int(op) << ' ' << w << 'x' << h;
                }
                PixelTransforms::apply(img, op);
                EXPECT_EQ(img, original) << int(op) << ' ' << w << 'x' << h;
            }
}

TEST(PixelTransforms, RowPaddingIsNeverTouched)
{
    // A width of 5 gives rows of 15 bytes stored in 16: the 16th byte is padding.
    QImage img(5, 3, QImage::Format_BGR888);
    ASSERT_EQ(img.bytesPerLine(), 16);
    for (int y = 0; y < 3; ++y) {
        std::fill_n(img.scanLine(y), 15, uchar(0x11 * (y + 1)));
        // Each row gets its own padding value. A vertical flip that exchanged whole 16-byte rows
        // would swap A0 and A2, and an invert running to the end of the stride would turn A0 into
        // 5F.
        img.scanLine(y)[15] = uchar(0xA0 + y);
    }
    for (Op op : {Op::Invert, Op::RedBlue, Op::BlueGreen, Op::GreenRed, Op::FlipHorizontal, Op::FlipVertical}) {
        PixelTransforms::apply(img, op);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(img.constScanLine(y)[15], uchar(0xA0 + y)) << int(op) << " row " << y;
    }
}

TEST(PixelTransforms, ASharedCopyKeepsItsPixels)
{
    // Image_buf and the surface share the decoded bitmap until a transform.
    QImage shown = picture({{A, B}});
    // Copying a QImage shares its data, so apply() has to detach before it writes or this copy
    // would change too.
    const QImage buffer = shown;
    PixelTransforms::apply(shown, Op::FlipHorizontal);
    EXPECT_EQ(pixels(buffer), (std::vector<std::vector<uint32_t>>{{A, B}}));
    EXPECT_EQ(pixels(shown), (std::vector<std::vector<uint32_t>>{{B, A}}));
}

TEST(PixelTransforms, OtherFormatsAreRefused)
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QImage before = img.copy();
    EXPECT_FALSE(PixelTransforms::apply(img, Op::Invert));
    EXPECT_EQ(img, before);
}

TEST(PixelTransforms, AnIconBecomesABitmapOverWhite)
{
    QImage icon(2, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(255, 0, 0, 255));
    icon.setPixel(1, 0, qRgba(0, 0, 255, 0)); // transparent: its colour must not show
    const QImage out = PixelTransforms::opaqueBitmap(Picture::icon(icon));
    ASSERT_EQ(out.size(), QSize(2, 1));
    EXPECT_FALSE(out.hasAlphaChannel());
    EXPECT_EQ(QColor(out.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(out.pixel(1, 0)), QColor(255, 255, 255));
    const QImage bitmap = picture({{A}});
    // Equal addresses prove that no copy was made. constBits() is used because bits() would itself
    // detach a shared image.
    EXPECT_EQ(PixelTransforms::opaqueBitmap(Picture::bitmap(bitmap)).constBits(), bitmap.constBits())
        << "a bitmap is used as it is, sharing its pixels";
}

} // namespace
