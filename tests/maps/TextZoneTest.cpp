/*
 * Checks how RenderMap draws text zones: position, colour, style, size and the cell that bounds
 * the ink. The helpers render() and text() put one text record on a black picture and return it as
 * RGB32, and the tests then compare whole images or measure the ink with changedArea(). Tests that
 * expect no drawing at all call RenderMap themselves and compare buffers. The expected sizes rest
 * on DejaVu Sans, the font that textRecord() sets.
 */
#include "maps/MapRenderer.h"
#include "maps/MapsTestUtil.h"
#include "support/FakeIcons.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace HimFormat;
using MapRenderer::RenderedMap;
using MapRenderer::RenderMap;
using MapsTest::changedArea;
using MapsTest::filled;
using MapsTest::header;
using MapsTest::textRecord;

namespace
{

constexpr QRgb black = 0xff000000;
constexpr int greenValue = 0x00ff00; // Windows colour value of pure green
const QSize window(1000, 700);
const FakeIcons noIcons; // text zones draw no icons

// Adds the default header, so callers pass records only. The fixed RGB32 format lets the result be
// compared directly with filled(), since images of different formats are never equal.
QImage render(const QImage &base, const QStringList &records)
{
    return RenderMap(base, header() + records, window, noIcons).image.convertToFormat(QImage::Format_RGB32);
}

QImage text(const QString &caption, int left, int top, int dx, int dy, int points = 12,
            const QString &style = QStringLiteral("n"), int colour = greenValue)
{
    return render(filled(160, 80, black), textRecord(caption, left, top, dx, dy, points, style, colour));
}

struct OffsetCase {
    int dx;
    int dy;
};

void PrintTo(const OffsetCase &c, std::ostream *os)
{
    *os << "offsets " << c.dx << "," << c.dy;
}

class TextOffsets : public ::testing::TestWithParam<OffsetCase>
{
};

// An offset of 5,-3 on a zone at 20,30 must give the same image as a zone at 25,27 without offset.
// The ink check then shows that the text really moved, which two equal images alone would not.
TEST_P(TextOffsets, areAddedToTheZonesTopLeft)
{
    const OffsetCase c = GetParam();
    const QImage atZone = text(QStringLiteral("Hi there"), 20, 30, 0, 0);
    const QImage offset = text(QStringLiteral("Hi there"), 20, 30, c.dx, c.dy);
    const QImage moved = text(QStringLiteral("Hi there"), 20 + c.dx, 30 + c.dy, 0, 0);
    EXPECT_EQ(offset, moved);
    const QRect ink = changedArea(filled(160, 80, black), atZone);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(changedArea(filled(160, 80, black), offset), ink.translated(c.dx, c.dy));
    // The cell starts at the zone's corner: ink lies right of and below it.
    EXPECT_GE(ink.left(), 20);
    // Strictly below, because the cell keeps some room above the tallest letters.
    EXPECT_GT(ink.top(), 30);
}

INSTANTIATE_TEST_SUITE_P(Table, TextOffsets,
                         ::testing::Values(OffsetCase{5, -3}, OffsetCase{0, 0}, OffsetCase{-4, 7}));

class GlyphPixelsOnly : public ::testing::TestWithParam<const char *>
{
};

// Green text on black: a pixel touched by the key colour's background (red 254,
// green 220, blue 231) would carry red or blue.
TEST_P(GlyphPixelsOnly, noKeyColourReachesThePicture)
{
    // Green and black both have no red and no blue, so a smoothed edge pixel between them has none
    // either.
    const QImage out =
        text(QStringLiteral("Welcome, Mapper!"), 4, 10, 0, 0, 14, QString::fromUtf8(GetParam()));
    int changed = 0;
    int solid = 0;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = out.pixel(x, y);
            if (p == black)
                continue;
            ++changed;
            // Counts fully covered pixels apart from the smoothed ones, so text drawn too faintly
            // would fail.
            solid += p == 0xff00ff00;
            ASSERT_EQ(qRed(p), 0) << x << "," << y;
            ASSERT_EQ(qBlue(p), 0) << x << "," << y;
        }
    }
    EXPECT_GT(changed, 50);
    EXPECT_GT(solid, 10) << "stems are fully covered, in the text colour itself";
}

INSTANTIATE_TEST_SUITE_P(Styles, GlyphPixelsOnly, ::testing::Values("n", "b", "i", "z"));

// The value 15195390 is 231 * 65536 + 220 * 256 + 254, which is the key colour with red in the
// lowest byte. Text in that colour counts as background and leaves even the buffer shared. Adding
// 1 makes red 255, and the text appears.
TEST(TextZone, inTheKeyColourIsLeftOut)
{
    const QImage base = filled(160, 80, black);
    const RenderedMap map = RenderMap(
        base, header() + textRecord(QStringLiteral("Hidden"), 4, 4, 0, 0, 14, QStringLiteral("b"), 15195390),
        window, noIcons);
    EXPECT_EQ(map.image.constBits(), base.constBits());
    // One step off the key colour is drawn.
    EXPECT_NE(text(QStringLiteral("Shown"), 4, 4, 0, 0, 14, QStringLiteral("b"), 15195391),
              filled(160, 80, black));
}

TEST(TextZone, emptyTextDrawsNothing)
{
    const QImage base = filled(160, 80, black);
    // White would show on black, so only the empty text can explain an unchanged picture.
    const RenderedMap map =
        RenderMap(base, header() + textRecord(QString(), 4, 4, 0, 0, 14, "n", 0xffffff), window, noIcons);
    EXPECT_EQ(map.image.constBits(), base.constBits());
}

// Compares all six pairs of the four styles, so "z" must differ from bold alone and from italic
// alone. Unknown letters, an empty style and upper-case "B" fall back to the regular image.
TEST(TextZone, stylesBoldItalicAndBothDifferAndOthersAreRegular)
{
    const auto styled = [](const char *style) {
        return text(QStringLiteral("Style"), 4, 10, 0, 0, 16, QString::fromUtf8(style));
    };
    const QImage n = styled("n");
    const QImage b = styled("b");
    const QImage i = styled("i");
    const QImage z = styled("z");
    EXPECT_NE(n, b);
    EXPECT_NE(n, i);
    EXPECT_NE(n, z);
    EXPECT_NE(b, i);
    EXPECT_NE(b, z);
    EXPECT_NE(i, z);
    EXPECT_EQ(styled("q"), n);
    EXPECT_EQ(styled(""), n);
    EXPECT_EQ(styled("B"), n);
}

struct SizeCase {
    int points;
    int minCapHeight;
    int maxCapHeight;
};

void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.points << " pt";
}

class FontSize : public ::testing::TestWithParam<SizeCase>
{
};

// Points become pixels at 96 dots per inch; a capital of DejaVu Sans is 0.73 of the em.
TEST_P(FontSize, isInPointsAt96Dpi)
{
    // 8 points are 8 * 96 / 72 = 10.67, so an em of 11 pixels and a capital of about 8 rows. The
    // limits 7 and 9 leave room for smoothing and hinting at the edges.
    const SizeCase c = GetParam();
    const QImage out = render(filled(200, 120, black), textRecord(QStringLiteral("H"), 2, 2, 0, 0, c.points,
                                                                  QStringLiteral("n"), greenValue));
    // "H" has flat ends and no descender, so the height of its ink is the height of a capital.
    const int capHeight = changedArea(filled(200, 120, black), out).height();
    EXPECT_GE(capHeight, c.minCapHeight);
    EXPECT_LE(capHeight, c.maxCapHeight);
}

INSTANTIATE_TEST_SUITE_P(Table, FontSize,
                         ::testing::Values(SizeCase{8, 7, 9},       // 11 px em
                                           SizeCase{16, 14, 17},    // 21 px em
                                           SizeCase{48, 45, 49},    // 64 px em
                                           SizeCase{-48, 45, 49})); // a negative size as its magnitude

TEST(TextZone, fontThatIsNotInstalledFallsBackAndDraws)
{
    QStringList record =
        textRecord(QStringLiteral("Fallback"), 4, 4, 0, 0, 10, QStringLiteral("n"), greenValue);
    // Replaces the font set by textRecord(). Which font steps in depends on the system, so the
    // test only asks that something is drawn.
    record[FontName] = QStringLiteral("MS Sans Serif");
    EXPECT_NE(render(filled(160, 80, black), record), filled(160, 80, black));
}

} // namespace

namespace
{

// Glyphs that reach out of their advance (the hook of "j", an italic "f") are cut at
// the measured text cell, as the text's own bitmap would cut them.
TEST(TextZone, inkStaysInsideTheMeasuredCell)
{
    for (const char *style : {"n", "i", "z"}) {
        const QImage out = render(filled(300, 120, black), textRecord(QStringLiteral("jjf"), 40, 20, 0, 0, 48,
                                                                      QString::fromUtf8(style), greenValue));
        const QRect ink = changedArea(filled(300, 120, black), out);
        QFont font(QStringLiteral("DejaVu Sans"));
        // 48 points at 96 dots per inch are 64 pixels, so these metrics describe the cell of the
        // rendered text.
        font.setPixelSize(64);
        font.setItalic(*style != 'n');
        font.setBold(*style == 'z');
        const QFontMetrics metrics(font);
        EXPECT_GE(ink.left(), 40) << style;
        EXPECT_GE(ink.top(), 20) << style;
        // QRect::right() is left + width - 1, so a cell as wide as the advance ends at 40 +
        // advance - 1. The limit allows two columns more, and the one for the bottom allows one
        // row more.
        EXPECT_LE(ink.right(), 40 + metrics.horizontalAdvance(QStringLiteral("jjf")) + 1) << style;
        EXPECT_LE(ink.bottom(), 20 + metrics.height()) << style;
    }
}

} // namespace
