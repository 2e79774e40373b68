/*
 * Checks the drawn artwork by measuring its pixels instead of comparing it with stored pictures.
 * Tables give the expected size, opacity, hue or hot spots; imageOf() turns a pixmap into an image
 * with readable pixels, and inkIn() and dominantHue() reduce that to a count, a centroid or a mean
 * hue, which the tests compare within a tolerance. Glyph positions are measured in logical
 * coordinates, so the same expectations hold at each device pixel ratio. The tests share only
 * constant tables and can run in any order, but QPixmap needs a QGuiApplication to exist first.
 */
#include "shell/Artwork.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{

using Piece = std::function<QPixmap(qreal)>;

// One drawing and what is expected of it. make takes the device pixel ratio, and logical is the
// size in device-independent pixels that the result must cover.
struct PieceCase {
    const char *name;
    Piece make;
    QSize logical;
    bool opaque; // lies as a background over its whole control
};

// ArtworkPieces picks rows by index over the whole table, so a row added here is tested without
// further changes.
const PieceCase Pieces[] = {
    {"captionStrip", Artwork::captionStrip, {154, 14}, true},
    {"toolStrip", Artwork::toolStrip, {150, 74}, true},
    {"backHighlight", Artwork::backHighlight, {22, 14}, false},
    {"forwardHighlight", Artwork::forwardHighlight, {22, 14}, false},
    {"filterStrip", Artwork::filterStrip, {133, 20}, true},
    {"resizeGrip", Artwork::resizeGrip, {21, 20}, true},
    {"aboutStroke", Artwork::aboutStroke, {54, 265}, true},
};

// Runs from 0 for black to 255 for white, as the weights add up to 1000; alpha is ignored. Full
// red gives 76, full green 149 and full blue 29, so none of them reaches the 160 that
// isGlyphPixel() asks for.
int luminance(QRgb c)
{
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

// Glyphs are light on dark chrome; this separates them from grooves and dim marks.
bool isGlyphPixel(QRgb c)
{
    return qAlpha(c) > 128 && luminance(c) > 160;
}

// ARGB32 holds colours that are not multiplied by alpha, so half-transparent pixels keep their
// true colour. One common format also matters where images are compared, since QImages of
// different formats are never equal. The device pixel ratio survives the conversion, and inkIn()
// relies on it.
QImage imageOf(const QPixmap &pm)
{
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

struct Ink {
    int count = 0;
    // Stays at (0, 0) when no pixel counted, so count tells whether it means anything.
    QPointF centroid; // logical coordinates
};

// Glyph pixels of `img` inside the logical rectangle `r`.
Ink inkIn(const QImage &img, const QRectF &r, const std::function<bool(QRgb)> &test = isGlyphPixel)
{
    const qreal d = img.devicePixelRatio();
    Ink ink;
    double sx = 0, sy = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Takes the centre of the device pixel: at ratio 2 the pixels 0 and 1 lie at 0.25 and
            // 0.75, both inside logical pixel 0.
            const QPointF logical((x + 0.5) / d, (y + 0.5) / d);
            if (!r.contains(logical) || !test(img.pixel(x, y)))
                continue;
            ++ink.count;
            sx += logical.x();
            sy += logical.y();
        }
    if (ink.count)
        ink.centroid = QPointF(sx / ink.count, sy / ink.count);
    return ink;
}

// Circular mean hue (degrees) of the clearly coloured, mostly opaque pixels.
double dominantHue(const QImage &img, int *coloured = nullptr)
{
    // Each hue is added as a unit vector, because hues wrap around: 350 and 10 average to 0 this
    // way, while plain numbers would give 180.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qAlpha(px) < 200)
                continue;
            const QColor c = QColor::fromRgba(px);
            // Greys and near-blacks have no dependable hue. A pure grey reports hue -1, which
            // would count as red on the circle.
            if (c.hsvSaturationF() < 0.35 || c.valueF() < 0.25)
                continue;
            const double h = c.hsvHueF() * 2 * M_PI;
            sx += std::cos(h);
            sy += std::sin(h);
            ++n;
        }
    if (coloured)
        *coloured = n;
    // atan2() gives -180 to 180, and negative angles move up by a full turn, so -2 becomes 358.
    // With no coloured pixel the result is 0, the same as pure red, and only the coloured count
    // tells the two apart.
    double deg = std::atan2(sy, sx) * 180 / M_PI;
    return deg < 0 ? deg + 360 : deg;
}

// Goes the shorter way round the circle, so the result lies between 0 and 180: for 358 and 2 the
// plain difference is 356 and the result 4.
double hueDistance(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

class ArtworkPieces : public ::testing::TestWithParam<std::tuple<int, qreal>>
{
};

TEST_P(ArtworkPieces, SizeAndRatioFollowTheDevice)
{
    const auto &piece = Pieces[std::get<0>(GetParam())];
    const qreal dpr = std::get<1>(GetParam());
    const QPixmap pm = piece.make(dpr);
    ASSERT_FALSE(pm.isNull()) << piece.name;
    EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), dpr) << piece.name;
    // Device sizes round up, or the last logical column would be only partly covered.
    // captionStrip, 154 by 14, comes to 192.5 by 17.5 at ratio 1.25 and so must be 193 by 18. Its
    // logical width is then 193 / 1.25 = 154.4, within the bounds checked below.
    const QSize device(int(std::ceil(piece.logical.width() * dpr)),
                       int(std::ceil(piece.logical.height() * dpr)));
    EXPECT_EQ(pm.size(), device) << piece.name << " at " << dpr;
    // Shown at its logical size, it must cover the control without a gap.
    EXPECT_GE(pm.deviceIndependentSize().width(), piece.logical.width());
    EXPECT_GE(pm.deviceIndependentSize().height(), piece.logical.height());
    EXPECT_LT(pm.deviceIndependentSize().width(), piece.logical.width() + 1);
    EXPECT_LT(pm.deviceIndependentSize().height(), piece.logical.height() + 1);
}

TEST_P(ArtworkPieces, BackgroundsCoverTheirControlHighlightsHaveRoundCorners)
{
    const auto &piece = Pieces[std::get<0>(GetParam())];
    const QImage img = imageOf(piece.make(std::get<1>(GetParam())));
    // Counts partly transparent pixels too, as even those would let something show through a
    // background.
    int transparent = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            transparent += qAlpha(img.pixel(x, y)) < 255;
    if (piece.opaque) {
        EXPECT_EQ(transparent, 0) << piece.name;
    } else {
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << piece.name;
        EXPECT_EQ(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255) << piece.name;
    }
}

INSTANTIATE_TEST_SUITE_P(AllPieces, ArtworkPieces,
                         ::testing::Combine(::testing::Range(0, int(std::size(Pieces))),
                                            ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0)));

TEST(Artwork, UnusableRatiosFallBackOrClamp)
{
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();
    // All of these act as ratio 1. NaN is a case of its own, because every ordered comparison with
    // it is false and a simple range check can let it through.
    for (const qreal bad : {0.0, -2.0, nan, inf}) {
        const QPixmap pm = Artwork::toolStrip(bad);
        EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), 1.0) << bad;
        EXPECT_EQ(pm.size(), QSize(150, 74)) << bad;
    }
    // A finite ratio that is too large is cut to 8, which gives 432 by 2120 pixels; 1000 would ask
    // for 54000 by 265000.
    const QPixmap big = Artwork::aboutStroke(1000.0);
    EXPECT_DOUBLE_EQ(big.devicePixelRatio(), 8.0);
    EXPECT_EQ(big.size(), QSize(54 * 8, 265 * 8));
}

// ---- hot spots ----

struct StripCase {
    const char *name;
    Piece make;
    QList<Artwork::HotSpot> (*spots)();
};

// The BothStrips instantiation chooses rows by the fixed indexes 0 and 1, so a third strip has to
// be added there as well.
const StripCase Strips[] = {
    {"caption", Artwork::captionStrip, Artwork::captionHotSpots},
    {"tool", Artwork::toolStrip, Artwork::toolHotSpots},
};

class HotSpotGlyphs : public ::testing::TestWithParam<std::tuple<int, qreal>>
{
};

TEST_P(HotSpotGlyphs, EachSpotCarriesItsGlyphCentredOrStaysPlain)
{
    const auto &strip = Strips[std::get<0>(GetParam())];
    const qreal dpr = std::get<1>(GetParam());
    const QImage img = imageOf(strip.make(dpr));
    const QRectF bounds(QPointF(0, 0), img.deviceIndependentSize());
    for (const auto &spot : strip.spots()) {
        const QRectF r(spot.rect);
        const Ink ink = inkIn(img, r);
        // The limit of 60 is far stricter than the 160 for glyphs and disregards alpha, so even a
        // dim mark fails.
        if (!spot.glyph) {
            // The control draws its own caption here: nothing light may compete with it.
            EXPECT_EQ(inkIn(img, r, [](QRgb c) { return luminance(c) > 60; }).count, 0) << spot.name;
            continue;
        }
        // Only the part of the spot that lies on the strip counts, in case a spot reaches past the
        // edge. Ink is counted in device pixels, hence the ratio squared: 4% of a 20 by 20 spot is
        // 16 pixels at ratio 1 and 64 at ratio 2.
        const qreal area = (r & bounds).width() * (r & bounds).height();
        EXPECT_GE(ink.count, area * dpr * dpr * 0.04) << spot.name << " at " << dpr;
        EXPECT_NEAR(ink.centroid.x(), r.center().x(), 1.5) << spot.name << " at " << dpr;
        EXPECT_NEAR(ink.centroid.y(), r.center().y(), 1.5) << spot.name << " at " << dpr;
    }
}

TEST_P(HotSpotGlyphs, NoGlyphLiesOutsideTheSpots)
{
    const auto &strip = Strips[std::get<0>(GetParam())];
    const QImage img = imageOf(strip.make(std::get<1>(GetParam())));
    const qreal d = img.devicePixelRatio();
    const auto spots = strip.spots();
    int stray = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QPointF at((x + 0.5) / d, (y + 0.5) / d);
            const bool inSpot = std::any_of(spots.begin(), spots.end(), [&](const Artwork::HotSpot &s) {
                return QRectF(s.rect).contains(at);
            });
            stray += !inSpot && isGlyphPixel(img.pixel(x, y));
        }
    // A light mark anywhere else would read as a button that does nothing.
    EXPECT_EQ(stray, 0) << strip.name;
}

INSTANTIATE_TEST_SUITE_P(BothStrips, HotSpotGlyphs,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(1.0, 2.0)));

TEST(Artwork, StatusWellStaysDarkUnderTheFileNameLine)
{
    // Edit1 (10,0 131x17) and Label_state draw lime and grey text here.
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage img = imageOf(Artwork::toolStrip(dpr));
        EXPECT_EQ(inkIn(img, QRectF(10, 0, 131, 17), [](QRgb c) { return luminance(c) > 20; }).count, 0);
    }
}

// The highlight replaces the strip's arrow while hovered: its own arrow must lie
// exactly where the strip's does, or the glyph would jump.
TEST(Artwork, HighlightArrowsCoverTheStripArrows)
{
    const struct {
        Piece make;
        QPoint at;
        const char *spot;
    } cases[] = {{Artwork::backHighlight, Artwork::BackHighlightPos, "Labelback"},
                 {Artwork::forwardHighlight, Artwork::ForwardHighlightPos, "Labelforward"}};
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage strip = imageOf(Artwork::toolStrip(dpr));
        for (const auto &c : cases) {
            // The spot is looked up by name, so the order of the list does not matter. An unknown
            // name leaves the rectangle empty, and no ink is then found on the strip.
            QRectF spot;
            for (const auto &s : Artwork::toolHotSpots())
                if (qstrcmp(s.name, c.spot) == 0)
                    spot = QRectF(s.rect);
            const QImage hl = imageOf(c.make(dpr));
            const Ink arrowInHighlight = inkIn(hl, QRectF(QPointF(0, 0), hl.deviceIndependentSize()));
            const Ink arrowOnStrip = inkIn(strip, spot);
            ASSERT_GT(arrowInHighlight.count, 0) << c.spot;
            // The highlight has its own origin; adding its position gives strip coordinates. The
            // two arrows may differ by half a logical pixel, which is one device pixel at ratio 2.
            const QPointF mapped = arrowInHighlight.centroid + QPointF(c.at);
            EXPECT_NEAR(mapped.x(), arrowOnStrip.centroid.x(), 0.5) << c.spot << " at " << dpr;
            EXPECT_NEAR(mapped.y(), arrowOnStrip.centroid.y(), 0.5) << c.spot << " at " << dpr;
            // The hovered arrow takes the lime accent of the file-name line.
            EXPECT_NEAR(dominantHue(hl), 100, 30) << c.spot;
        }
    }
}

// ---- kind icons and filter glyphs ----

struct KindCase {
    int kind;
    double hue; // expected dominant hue in degrees
};

// Kind 4 is missing because it is blank and has no hue; KindFourIsBlank covers it. Kinds 0 and 5
// are only 2 degrees apart, so this table cannot tell them from each other.
const KindCase Kinds[] = {{0, 45}, {1, 222}, {2, 125}, {3, 2}, {5, 47}};

TEST(Artwork, KindIconsHaveTheirColours)
{
    for (const auto &k : Kinds)
        for (const int size : {16, 32})
            for (const qreal dpr : {1.0, 2.0}) {
                int coloured = 0;
                const QImage img = imageOf(Artwork::kindPixmap(k.kind, size, dpr));
                const double hue = dominantHue(img, &coloured);
                // Enough of the area has to be coloured that a few stray pixels cannot set the
                // hue: at size 16 and ratio 1 that means at least 43 of 256.
                EXPECT_GT(coloured, img.width() * img.height() / 6) << k.kind << " " << size << " " << dpr;
                EXPECT_LT(hueDistance(hue, k.hue), 15) << "kind " << k.kind << " hue " << hue;
            }
}

TEST(Artwork, BallColoursAreFarApart)
{
    // The filter buttons are named after these colours: they must be far apart.
    const double blue = dominantHue(imageOf(Artwork::kindPixmap(1, 16, 1)));
    const double green = dominantHue(imageOf(Artwork::kindPixmap(2, 16, 1)));
    const double red = dominantHue(imageOf(Artwork::kindPixmap(3, 16, 1)));
    // The expected hues 222, 125 and 2 lie 97, 123 and 140 apart. The tolerance of 15 on each in
    // KindIconsHaveTheirColours could shrink the first gap to about 67, so that test does not
    // imply this one.
    EXPECT_GT(hueDistance(blue, green), 70);
    EXPECT_GT(hueDistance(green, red), 70);
    EXPECT_GT(hueDistance(red, blue), 70);
}

TEST(Artwork, KindFourIsBlank)
{
    for (const int size : {16, 32}) {
        const QImage img = imageOf(Artwork::kindPixmap(4, size, 2.0));
        // Blank does not mean null: the pixmap has its full size, and each pixel has alpha 0.
        ASSERT_EQ(img.size(), QSize(size * 2, size * 2));
        int ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ink += qAlpha(img.pixel(x, y)) != 0;
        EXPECT_EQ(ink, 0) << size;
    }
}

TEST(Artwork, KindIconsServeBothListsAtBothRatios)
{
    const QList<QIcon> icons = Artwork::kindIcons();
    ASSERT_EQ(icons.size(), 6);
    for (int kind = 0; kind < 6; ++kind) {
        ASSERT_FALSE(icons[kind].isNull()) << kind;
        for (const int size : {16, 32})
            for (const qreal dpr : {1.0, 2.0}) {
                // 16 at ratio 2 and 32 at ratio 1 both ask for 32 device pixels, so the size in
                // pixels alone does not tell which drawing is meant.
                const QPixmap pm = icons[kind].pixmap(QSize(size, size), dpr);
                EXPECT_EQ(pm.size(), QSize(size, size) * dpr) << kind << " " << size << " " << dpr;
                EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), dpr) << kind;
                // The icon hands out the pixmap drawn for that size, not a rescaled one.
                EXPECT_EQ(pm.toImage().convertToFormat(QImage::Format_ARGB32),
                          imageOf(Artwork::kindPixmap(kind, size, dpr)))
                    << kind << " " << size << " " << dpr;
            }
    }
}

// Valid kinds run from 0 to 5, and 256 is the largest size accepted. Values outside give a null
// result and are not clamped, unlike a ratio that is too large.
TEST(Artwork, UnknownKindsAndSizesGiveNothing)
{
    EXPECT_TRUE(Artwork::kindIcon(-1).isNull());
    EXPECT_TRUE(Artwork::kindIcon(6).isNull());
    EXPECT_TRUE(Artwork::kindPixmap(6, 16, 1).isNull());
    EXPECT_TRUE(Artwork::kindPixmap(0, 0, 1).isNull());
    EXPECT_TRUE(Artwork::kindPixmap(0, -16, 1).isNull());
    EXPECT_TRUE(Artwork::kindPixmap(0, 257, 1).isNull());
    EXPECT_FALSE(Artwork::kindPixmap(0, 256, 1).isNull());
}

TEST(Artwork, FilterGlyphsMatchTheKindsTheyFilter)
{
    for (const auto &k : Kinds) {
        if (k.kind == 0)
            continue;
        for (const qreal dpr : {1.0, 2.0}) {
            const QPixmap pm = Artwork::filterGlyph(k.kind, dpr);
            ASSERT_FALSE(pm.isNull()) << k.kind;
            EXPECT_EQ(pm.size(), QSize(12, 12) * dpr);
            EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), dpr);
            EXPECT_LT(hueDistance(dominantHue(imageOf(pm)), k.hue), 15) << k.kind;
        }
        const QIcon icon = Artwork::filterIcon(k.kind);
        EXPECT_EQ(icon.pixmap(QSize(12, 12), 2.0).size(), QSize(24, 24)) << k.kind;
    }
    // "All" has a text caption; folders and the blank kind are never filtered.
    for (const int none : {6, 0, 4, 7, -1}) {
        EXPECT_TRUE(Artwork::filterGlyph(none, 1).isNull()) << none;
        EXPECT_TRUE(Artwork::filterIcon(none).isNull()) << none;
    }
}

// ---- the about picture ----

TEST(Artwork, AboutStrokeIsARedSOnBlack)
{
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage img = imageOf(Artwork::aboutStroke(dpr));
        EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), qRgb(0, 0, 0));
        EXPECT_LT(hueDistance(dominantHue(img), 0), 12);

        // An S: the top terminal and bottom terminal curl back on opposite sides, the
        // upper bowl runs down the left, the lower one down the right, and the spine
        // crosses the middle.
        auto red = [](QRgb c) { return qRed(c) > 140; };
        auto inkX = [&](qreal y0, qreal y1) {
            return inkIn(img, QRectF(0, y0, 54, y1 - y0), red).centroid.x();
        };
        const qreal mid = 27;
        // With mid at 27, the upper band must have its weight left of 19, the spine between 19 and
        // 35, and the lower band right of 35. A mirrored S would swap the first and the last.
        EXPECT_LT(inkX(55, 85), mid - 8) << dpr;
        EXPECT_NEAR(inkX(125, 140), mid, 8) << dpr;
        EXPECT_GT(inkX(175, 205), mid + 8) << dpr;
        EXPECT_GT(inkIn(img, QRectF(20, 3, 14, 10), red).count, 0) << "top of the S";
        EXPECT_GT(inkIn(img, QRectF(38, 30, 12, 12), red).count, 0) << "top terminal on the right";
        EXPECT_GT(inkIn(img, QRectF(4, 224, 12, 12), red).count, 0) << "bottom terminal on the left";
        EXPECT_GT(inkIn(img, QRectF(20, 252, 14, 10), red).count, 0) << "bottom of the S";
    }
}

} // namespace

TEST(Artwork, TopLevelAndButtonIconsAreDrawn)
{
    const QList<QIcon> icons = Artwork::topLevelIcons();
    ASSERT_EQ(icons.size(), Artwork::TopLevelIconCount);
    QList<QIcon> all = icons;
    all << Artwork::logoButtonIcon() << Artwork::colourButtonIcon() << Artwork::zoomButtonIcon();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QImage img = all[i].pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), QSize(16, 16)) << i;
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                opaque += qAlpha(img.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 20) << "icon " << i << " draws something";
    }
    EXPECT_TRUE(Artwork::topLevelIcon(-1).isNull());
    EXPECT_TRUE(Artwork::topLevelIcon(Artwork::TopLevelIconCount).isNull());
}

// The top-level entries are told apart by colour: the volume is grey, the shell
// peach, the desktop's ball red, the program window's title bar blue and the
// control panel's folder amber, at both sizes and both ratios.
TEST(Artwork, TopLevelIconsHaveTheirColours)
{
    constexpr double Grey = -1;
    // The values follow the index that topLevelIcon() takes. An entry added without a hue here
    // would be expected at 0, which is red.
    const double hues[Artwork::TopLevelIconCount] = {Grey, 22, 1, 221, 41};
    for (int i = 0; i < Artwork::TopLevelIconCount; ++i)
        for (const int size : {16, 32})
            for (const qreal dpr : {1.0, 2.0}) {
                const QImage img = imageOf(Artwork::topLevelIcon(i).pixmap(QSize(size, size), dpr));
                ASSERT_EQ(img.size(), QSize(size, size) * dpr) << i;
                const int area = img.width() * img.height();
                int coloured = 0;
                const double hue = dominantHue(img, &coloured);
                // Without coloured pixels the hue means nothing, so the grey icon is checked by
                // its solid area; otherwise an empty picture would pass.
                if (hues[i] == Grey) {
                    EXPECT_EQ(coloured, 0) << size << " " << dpr;
                    const auto opaque = [](QRgb c) { return qAlpha(c) > 128; };
                    EXPECT_GT(inkIn(img, QRectF(0, 0, size, size), opaque).count, area / 3)
                        << size << " " << dpr;
                    continue;
                }
                EXPECT_GT(coloured, area / 8) << i << " " << size << " " << dpr;
                EXPECT_LT(hueDistance(hue, hues[i]), 12) << "top-level " << i << " hue " << hue;
            }
}

// A drawing wired to the wrong entry or button would show as two pictures alike.
TEST(Artwork, TopLevelAndButtonIconsDiffer)
{
    QList<QIcon> all = Artwork::topLevelIcons();
    all << Artwork::logoButtonIcon() << Artwork::colourButtonIcon() << Artwork::zoomButtonIcon();
    for (const qreal dpr : {1.0, 2.0}) {
        QList<QImage> pictures;
        // imageOf() brings the pictures to one format. Two equal drawings in different formats
        // would otherwise pass as different.
        for (const QIcon &icon : all)
            pictures.append(imageOf(icon.pixmap(QSize(16, 16), dpr)));
        for (qsizetype i = 0; i < pictures.size(); ++i)
            for (qsizetype j = i + 1; j < pictures.size(); ++j)
                EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j << " at " << dpr;
    }
}

// The text strip's glyphs: each draws something, and none looks like another
// button's, at either ratio.
TEST(Artwork, TextStripGlyphsAreDrawnAndDiffer)
{
    const QList<QIcon> text = {Artwork::newTextIcon(), Artwork::saveTextIcon(), Artwork::printTextIcon(),
                               Artwork::fontIcon(), Artwork::textColourIcon()};
    const QList<QIcon> others = {Artwork::logoButtonIcon(), Artwork::colourButtonIcon(), Artwork::zoomButtonIcon()};
    for (const qreal dpr : {1.0, 2.0}) {
        // Holds the strip's glyphs first and the other buttons after them. The loops below
        // therefore compare each glyph with the later glyphs and with the other buttons, but not
        // those buttons among themselves.
        QList<QImage> pictures;
        for (const QIcon &icon : text + others)
            pictures.append(imageOf(icon.pixmap(QSize(16, 16), dpr)));
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QImage img = pictures[i].convertToFormat(QImage::Format_ARGB32);
            int opaque = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    opaque += qAlpha(img.pixel(x, y)) > 128;
            // The bound grows with the number of device pixels: 20 of 256 at ratio 1, 80 of 1024
            // at ratio 2.
            EXPECT_GT(opaque, 20 * dpr * dpr) << "glyph " << i << " at " << dpr;
            for (qsizetype j = i + 1; j < pictures.size(); ++j)
                EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j << " at " << dpr;
        }
    }
}
