/*
 * Checks the metafile player with tiny WMF and EMF pictures composed in memory, so that a failing
 * check points at a few known records. In the drawing tests a builder collects records, bytes()
 * adds the header, Metafile::fromBytes() parses the result, and render() plays it onto a white
 * image whose pixels are then probed. WMF objects have no number of their own in the file: they
 * take slots in order of creation, so the order of the helper calls decides what select() picks,
 * whereas the EMF records name their handle. Other tests look at the natural size, the damage()
 * text, the thrown GlimError or mf::decodeAnsi() instead of pixels.
 */
#include <gtest/gtest.h>

#include "MetafileBuilder.h"
#include "core/GlimError.h"
#include "picture/metafile/Metafile.h"
#include "picture/metafile/MetafileRecords.h"

#include <QImage>
#include <QPainter>

// Small metafiles built record by record, each showing one part of the player.
namespace
{

using W = WmfBuilder;
constexpr uint32_t Red = 0x000000FF, Blue = 0x00FF0000, Black = 0, Yellow = 0x0000FFFF; // 0x00BBGGRR

QImage render(const Metafile &m, QSize size = QSize())
{
    // A default-constructed QSize is invalid, so leaving the size out plays the picture at its
    // natural size, where one unit of picture100() is one pixel.
    if (!size.isValid())
        size = m.naturalSize();
    QImage img(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory; the white fill is what lets the probes take white
    // to mean that nothing was drawn there.
    img.fill(Qt::white);
    QPainter p(&img);
    m.draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return img;
}

QImage renderBytes(const QByteArray &bytes)
{
    return render(*Metafile::fromBytes(bytes));
}

bool near(QRgb c, QColor want, int tol = 40)
{
    // The channels are compared one by one, so the tolerance absorbs anti-aliasing and rounding
    // but not a different primary colour: red against blue is off by 255 in two channels.
    return std::abs(qRed(c) - want.red()) <= tol && std::abs(qGreen(c) - want.green()) <= tol &&
           std::abs(qBlue(c) - want.blue()) <= tol;
}

// Bounding box of every pixel that is not (nearly) white.
QRect ink(const QImage &img)
{
    // Starts as a null rectangle, which united() ignores, so the first dark pixel sets the box and
    // a blank picture gives an empty one. The grey limit of 160 also leaves out pure yellow, whose
    // qGray is (255 * 11 + 255 * 16) / 32 = 215; a yellow text background therefore does not widen
    // the box.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160)
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

// A 100 x 100 pixel picture: box 0..100 at 96 units per inch.
W picture100()
{
    // 100 units at 96 units per inch come to 100 pixels at 96 dpi, so coordinates in the records
    // can be read as pixel positions in the image.
    return W(0, 0, 100, 100, 96);
}

W &solidBrush(W &w, uint32_t bgr)
{
    // CreateBrushIndirect: style 0 is solid, then the colour as low and high word, then a hatch
    // that a solid brush does not use. The brush lands in the next free slot and is not selected
    // yet.
    return w.rec(0x02FC, {0, W::lo(bgr), W::hi(bgr), 0});
}
W &nullPen(W &w)
{
    // CreatePenIndirect with style 5, PS_NULL. Without it an outline would be stroked around the
    // shapes and disturb probes and measured bounds near their edges.
    return w.rec(0x02FA, {5, 0, 0, 0, 0});
}
W &select(W &w, int slot)
{
    return w.rec(0x012D, {slot});
}
W &rectangle(W &w, int l, int t, int r, int b)
{
    // WMF stores these parameters last to first: bottom, right, top, left. The EMF rectangles
    // further down are given left, top, right, bottom.
    return w.rec(0x041B, {b, r, t, l});
}

// Brush in slot 0 and a null pen in slot 1, both selected.
W filled(uint32_t bgr, W w = picture100())
{
    // The brush must be created before the pen for the slot numbers below to hold. Both slots stay
    // in use, so the next object a test creates gets slot 2.
    solidBrush(w, bgr);
    nullPen(w);
    select(w, 0);
    select(w, 1);
    return w;
}

} // namespace

TEST(MetafileMapping, WindowOriginAndExtentPlaceTheDrawing)
{
    // The order matches the centres array in the loop, whose index is compared with these values.
    enum Quad { TL, TR, BL, BR };
    const struct {
        const char *name;
        int mapMode;                // 0: leave the default
        int orgX, orgY, extX, extY; // 0 extents: no window records
        QRect rect;
        Quad red;
    } cases[] = {
        {"box units without a window", 0, 0, 0, 0, 0, {0, 0, 500, 500}, TL},
        {"window of 100 units", 8, 0, 0, 100, 100, {0, 0, 50, 50}, TL},
        {"y axis upwards", 8, 0, 100, 100, -100, {0, 0, 50, 50}, BL},
        {"x axis to the left", 8, 100, 0, -100, 100, {0, 0, 50, 50}, TR},
        {"origin moved", 8, -50, -50, 100, 100, {0, 0, 50, 50}, BR},
    };
    for (const auto &c : cases) {
        // The box is 1000 units at 1000 per inch, one inch or 96 pixels. A window of 100 units is
        // stretched over that same box, so 50 units are half the picture. With origin y 100 and
        // extent -100, y 0 maps to (0 - 100) / -100 = 1, the bottom edge, and y 50 to the middle:
        // the lower left quadrant.
        W w = filled(Red, W(0, 0, 1000, 1000, 1000));
        if (c.mapMode)
            w.rec(0x0103, {c.mapMode});
        if (c.extX) {
            // Window origin and extent both store y before x.
            w.rec(0x020B, {c.orgY, c.orgX});
            w.rec(0x020C, {c.extY, c.extX});
        }
        // QRect::right() is left + width - 1, so the edges are computed from the width and height
        // to reach exactly half of the window.
        rectangle(w, c.rect.left(), c.rect.top(), c.rect.left() + c.rect.width(),
                  c.rect.top() + c.rect.height());
        const auto m = Metafile::fromBytes(w.bytes());
        ASSERT_EQ(m->naturalSize(), QSize(96, 96)) << c.name;
        const QImage img = render(*m);
        const QPoint centres[] = {{24, 24}, {72, 24}, {24, 72}, {72, 72}};
        // Comparing the two truth values also requires the other three quadrants not to be red, so
        // a rectangle that comes out too large fails as well.
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(near(img.pixel(centres[q]), Qt::red), q == c.red) << c.name << " quadrant " << q;
    }
}

TEST(MetafileMapping, TextModeIgnoresTheWindowExtent)
{
    W w = filled(Red, W(0, 0, 1000, 1000, 1000));
    w.rec(0x0103, {1}); // MM_TEXT: one logical unit is one unit of the box
    w.rec(0x020C, {100, 100});
    // At 1000 units for 96 pixels, 50 units are 4.8 pixels: (2, 2) is inside and (20, 20) outside.
    // If the extent of 100 counted, the rectangle would be 48 pixels wide and cover both.
    rectangle(w, 0, 0, 50, 50);
    const QImage img = renderBytes(w.bytes());
    EXPECT_TRUE(near(img.pixel(2, 2), Qt::red));
    EXPECT_TRUE(near(img.pixel(20, 20), Qt::white));
}

TEST(MetafileMapping, EmfIsotropicAndMetricModes)
{
    // MM_ISOTROPIC keeps the smaller of the two scales: 200/100 across, 200/50 down.
    EmfBuilder iso(200, 200);
    // Records 9 and 11 set the window and viewport extents. The smaller scale, 2, applies to both
    // axes, so the 50-unit square ends at pixel 100, between the two probes; a vertical scale of 4
    // would carry it down to 200.
    iso.rec(17, {7})
        .rec(9, {100, 50})
        .rec(11, {200, 200})
        .rec(39, {1, 0, int32_t(Red), 0})
        .rec(37, {1})
        .rec(37, {int32_t(0x80000008)}) // NULL_PEN
        .rec(43, {0, 0, 50, 50});
    QImage img = renderBytes(iso.bytes());
    EXPECT_TRUE(near(img.pixel(90, 90), Qt::red));
    EXPECT_TRUE(near(img.pixel(110, 110), Qt::white));

    // MM_HIMETRIC: 0.01 mm units, y upwards; 1323 units are 50 pixels at 96 dpi.
    EmfBuilder metric(200, 200);
    // With y upwards from the top left corner, the bottom edge has to be negative to fall inside
    // the picture.
    metric.rec(17, {3})
        .rec(39, {1, 0, int32_t(Red), 0})
        .rec(37, {1})
        .rec(37, {int32_t(0x80000008)})
        .rec(43, {0, 0, 1323, -1323});
    img = renderBytes(metric.bytes());
    EXPECT_TRUE(near(img.pixel(45, 45), Qt::red));
    EXPECT_TRUE(near(img.pixel(55, 55), Qt::white));
}

TEST(MetafileMapping, EmfWorldTransformScalesAndMultiplies)
{
    EmfBuilder e(200, 200);
    e.rec(39, {1, 0, int32_t(Red), 0}).rec(37, {1}).rec(37, {int32_t(0x80000008)});
    e.floats(35, {2, 0, 0, 2, 0, 0});        // scale 2
    // The matrix is written as floats, but the mode goes through the second list because the
    // record holds it as an integer. A point is moved first and then doubled: x 0 becomes (0 +
    // 100) * 2 = 200.
    e.floats(36, {1, 0, 0, 1, 100, 0}, {2}); // MWT_LEFTMULTIPLY: translate first
    e.rec(43, {0, 0, 25, 25});               // -> (200,0)-(250,50): off the picture
    // Drops the scale as well as the shift, which is why the next rectangle is 25 pixels wide
    // again and not 50.
    e.floats(36, {1, 0, 0, 1, 0, 0}, {1});   // MWT_IDENTITY
    e.floats(36, {1, 0, 0, 1, 0, 150}, {3}); // MWT_RIGHTMULTIPLY on identity
    e.rec(43, {0, 0, 25, 25});               // -> (0,150)-(25,175)
    const QImage img = renderBytes(e.bytes());
    EXPECT_TRUE(near(img.pixel(12, 162), Qt::red));
    EXPECT_TRUE(near(img.pixel(12, 12), Qt::white));
    EXPECT_TRUE(near(img.pixel(190, 20), Qt::white));
}

TEST(MetafileFill, HatchedPolygonTakesTheBackgroundModeAndColour)
{
    for (bool opaque : {true, false}) {
        W w = picture100();
        w.rec(0x02FC, {2, W::lo(Black), W::hi(Black), 4}); // HS_CROSS
        nullPen(w);
        select(w, 0);
        select(w, 1);
        w.rec(0x0201, {W::lo(Yellow), W::hi(Yellow)});
        w.rec(0x0102, {opaque ? 2 : 1});
        // The long side of this triangle runs along x + y = 100. The sampled square reaches at
        // most 39 + 39 = 78, so its 400 pixels are all inside, while (80, 80) is outside.
        w.rec(0x0324, {3, 10, 10, 90, 10, 10, 90});
        const QImage img = renderBytes(w.bytes());
        int dark = 0, yellow = 0, white = 0;
        for (int y = 20; y < 40; ++y)
            for (int x = 20; x < 40; ++x) {
                const QRgb c = img.pixel(x, y);
                dark += qGray(c) < 100;
                yellow += near(c, Qt::yellow, 60);
                white += near(c, Qt::white, 30);
            }
        // The two limits together show lines with gaps: no hatch gives too few dark pixels, a
        // solid fill gives 400.
        EXPECT_GT(dark, 20) << "hatch lines, opaque=" << opaque;
        EXPECT_LT(dark, 250) << "hatch lines, opaque=" << opaque;
        EXPECT_EQ(yellow > 100, opaque);
        EXPECT_EQ(white > 100, !opaque);
        EXPECT_TRUE(near(img.pixel(80, 80), Qt::white)) << "outside the triangle";
    }
}

TEST(MetafileFill, PolyPolygonFillModes)
{
    // Two nested squares: alternate leaves the hole, winding fills it.
    for (int mode : {1, 2}) {
        W w = filled(Red);
        // SetPolyFillMode: 1 is ALTERNATE, 2 is WINDING.
        w.rec(0x0106, {mode});
        // Two polygons, their point counts, then the points. Both squares run the same way round,
        // so the centre has winding number 2: even, hence a hole for alternate, but not zero,
        // hence filled for winding. Were the inner square reversed, the number would be 0 and both
        // modes would leave the hole.
        w.rec(0x0538, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70});
        const QImage img = renderBytes(w.bytes());
        EXPECT_TRUE(near(img.pixel(20, 20), Qt::red));
        EXPECT_EQ(near(img.pixel(50, 50), Qt::red), mode == 2) << "fill mode " << mode;
    }
}

// Shapes reaching far beyond the picture are cut to it before Qt fills or strokes them (the
// rasterizer works over a path's whole extent: fuzzing found polygons that took seconds); what
// shows of them stays as it was.
TEST(MetafileFill, ShapesFarBeyondThePictureShowTheirPartOfIt)
{
    // A triangle 64000 units wide whose top edge crosses the middle of the picture, filled red
    // and outlined by a blue pen 20 units wide, or by none.
    for (const bool outlined : {false, true}) {
        W w = picture100();
        solidBrush(w, Red);
        // Created second and so in slot 1 in both rounds; only the style switches between solid
        // and none. The 20-unit pen is centred on the edge at y 50 and covers y 40 to 60, which
        // holds the probes at 44 and 56.
        w.rec(0x02FA, {outlined ? 0 : 5, 20, 0, W::lo(Blue), W::hi(Blue)});
        select(w, 0);
        select(w, 1);
        // 32000 is close to the limit of a signed 16-bit coordinate, 32767, so this is nearly the
        // largest shape the record can express.
        w.rec(0x0324, {3, -32000, 50, 32000, 50, 50, 32000});
        const QImage img = renderBytes(w.bytes());
        EXPECT_TRUE(near(img.pixel(50, 80), Qt::red)) << outlined;
        EXPECT_TRUE(near(img.pixel(50, 20), Qt::white)) << outlined;
        EXPECT_TRUE(near(img.pixel(50, 44), outlined ? Qt::blue : Qt::white)) << outlined; // half the pen above the edge
        EXPECT_TRUE(near(img.pixel(50, 56), outlined ? Qt::blue : Qt::red)) << outlined;
    }
}

TEST(MetafileText, AlignmentPlacesTheTextAroundItsReference)
{
    const struct {
        int align;
        const char *name;
    } cases[] = {{0, "left top"}, {2, "right"}, {6, "centre"}, {8, "bottom"}, {24, "baseline"}};
    for (const auto &c : cases) {
        W w = W(0, 0, 200, 100, 96);
        // Eight zero bytes stand for the one-byte font fields from italic to pitch and family,
        // which precede the face name. With the 11 letters of the name the tail is 19 bytes, and
        // raw() pads it to 20 with a zero that also ends the name.
        QByteArray font(8, '\0');
        font.append("DejaVu Sans");
        w.raw(0x02FB, {-20, 0, 0, 0, 400}, font);
        select(w, 0);
        w.rec(0x0102, {1});
        w.rec(0x012E, {c.align});
        // TextOut keeps y and x after the string, so they are given as little-endian bytes in the
        // tail. The string needs an even length here: raw() pads only the end of the record, and
        // an odd one would put the position off its word boundary.
        w.raw(0x0521, {4}, QByteArray("HHHH") + QByteArray::fromHex("32006400")); // y 50, x 100
        const QRect r = ink(renderBytes(w.bytes()));
        ASSERT_FALSE(r.isEmpty()) << c.name;
        EXPECT_GT(r.width(), 20) << c.name;
        EXPECT_LT(r.width(), 80) << c.name;
        // Bits 2 and 4 hold the horizontal part and bits 8 and 16 the vertical part, so every case
        // checks both directions; plain 2, for example, is also top-aligned.
        switch (c.align & 6) {
        case 0:
            EXPECT_GE(r.left(), 99) << c.name;
            break;
        case 2:
            EXPECT_LE(r.right(), 101) << c.name;
            break;
        case 6:
            EXPECT_NEAR(r.center().x(), 100, 3) << c.name;
            break;
        }
        switch (c.align & 24) {
        case 0:
            EXPECT_GE(r.top(), 50) << c.name;
            break;
        case 8:
            EXPECT_LE(r.bottom(), 50) << c.name;
            break;
        case 24:
            // The reference is the line y = 50, so the last row of pixels above it is 49.
            EXPECT_NEAR(r.bottom(), 49, 1.5) << c.name;
            break; // H stands on the baseline
        }
    }
}

TEST(MetafileText, EscapementTurnsTheTextAndOpaqueModeFillsItsBox)
{
    W w = W(0, 0, 200, 200, 96);
    QByteArray font(8, '\0');
    font.append("DejaVu Sans");
    // The escapement is in tenths of a degree, so 900 is a quarter turn.
    w.raw(0x02FB, {-20, 0, 900, 0, 400}, font); // 90 degrees counter-clockwise
    select(w, 0);
    w.rec(0x0201, {W::lo(Yellow), W::hi(Yellow)});
    w.rec(0x0102, {2});
    w.rec(0x012E, {24});
    w.raw(0x0521, {6}, QByteArray("HHHHHH") + QByteArray::fromHex("b4006400")); // y 180, x 100
    const QImage img = renderBytes(w.bytes());
    // Measures the letters alone, since the yellow box is too light to count as ink; the loop
    // below then looks for that box between the letters.
    const QRect r = ink(img);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_GT(r.height(), 2 * r.width()) << "runs upwards";
    EXPECT_LE(r.bottom(), 181);
    EXPECT_LE(r.right(), 101) << "glyphs stand left of a baseline that runs up";
    int yellow = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            yellow += near(img.pixel(x, y), Qt::yellow, 60);
    EXPECT_GT(yellow, 50);
}

TEST(MetafileState, RestoreDcBringsBackObjectsAndMapping)
{
    W w = filled(Red);
    solidBrush(w, Blue); // slot 2
    w.rec(0x001E, {});
    select(w, 2);
    // Left in force, this window would make the 50-unit rectangle five times as wide as the
    // picture, and the probe at (75, 75) would not be white.
    w.rec(0x020C, {10, 10});
    w.rec(0x0127, {-1});
    w.rec(0x0127, {-5}); // nothing saved any more: ignored
    rectangle(w, 0, 0, 50, 50);
    const QImage img = renderBytes(w.bytes());
    EXPECT_TRUE(near(img.pixel(25, 25), Qt::red));
    EXPECT_TRUE(near(img.pixel(75, 75), Qt::white)) << "the 10-unit window was undone";
}

TEST(MetafileState, DeletedAndUnknownObjectsAreNotSelected)
{
    W w = filled(Red);
    solidBrush(w, Blue); // slot 2
    w.rec(0x01F0, {2});  // deleted again
    select(w, 2);        // nothing there: the red brush stays
    select(w, 77);       // never created
    rectangle(w, 0, 0, 100, 100);
    EXPECT_TRUE(near(renderBytes(w.bytes()).pixel(50, 50), Qt::red));
}

TEST(MetafileBitmap, StretchDibDecodesEveryDepthRightWayUp)
{
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        W w = picture100();
        const uint32_t rop = 0x00CC0020;
        // After the raster operation and the colour usage come source height, width, y, x and then
        // target height, width, y, x. Each of the four DIB pixels is stretched to 50 x 50, and the
        // probes sit in the middle of these blocks, away from any blending at the seams.
        w.raw(0x0F43, {W::lo(rop), W::hi(rop), 0, 2, 2, 0, 0, 100, 100, 0, 0}, twoByTwoDib(bpp));
        const QImage img = renderBytes(w.bytes());
        const QColor want[4] = {Qt::red, bpp == 1 ? Qt::white : Qt::green, bpp == 1 ? Qt::white : Qt::blue,
                                bpp == 1 ? Qt::red : Qt::white};
        const QPoint at[4] = {{25, 25}, {75, 25}, {25, 75}, {75, 75}};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(near(img.pixel(at[i]), want[i], 20)) << bpp << " bit, quadrant " << i;
    }
}

TEST(MetafileBitmap, EmfStretchDibitsAndSourceRectangle)
{
    const QByteArray dib = twoByTwoDib(24);
    // The offsets count from the start of the record: 8 bytes of type and size plus 18 values of 4
    // bytes are 80. At 24 bits there is no colour table, so the bits follow directly after the
    // 40-byte header.
    const int32_t bmiSize = 40, bitsSize = int32_t(dib.size()) - 40, head = 80;
    // Source rectangle (0,0) 1x1 in DIB coordinates is the bottom-left pixel of a
    // bottom-up DIB: blue, stretched over the whole picture.
    EmfBuilder e(100, 100);
    e.rec(81,
          {0, 0, 99, 99, 0, 0, 0, 0, 1, 1, head, bmiSize, head + bmiSize, bitsSize, 0, 0x00CC0020, 100, 100},
          dib);
    const QImage img = renderBytes(e.bytes());
    EXPECT_TRUE(near(img.pixel(50, 50), Qt::blue, 20));
}

TEST(MetafileBitmap, OversizedDibIsSkippedAndReported)
{
    // The width follows the 4-byte size field of the header. Only the header is changed, so the
    // pixel data stays at 2 x 2 and is far too short for what the width claims.
    QByteArray dib = twoByTwoDib(24);
    dib[4] = char(0xA0);
    dib[5] = char(0x86);
    dib[6] = char(0x01); // 100000 pixels wide
    W w = filled(Red);
    const uint32_t rop = 0x00CC0020;
    w.raw(0x0F43, {W::lo(rop), W::hi(rop), 0, 2, 2, 0, 0, 100, 100, 0, 0}, dib);
    rectangle(w, 0, 0, 50, 50);
    const auto m = Metafile::fromBytes(w.bytes());
    EXPECT_FALSE(m->damage().isEmpty());
    EXPECT_TRUE(near(render(*m).pixel(25, 25), Qt::red)) << "the rest still plays";
}

TEST(MetafileClip, IntersectExcludeAndRestore)
{
    const struct {
        const char *name;
        // Parameters are in file order: bottom, right, top, left.
        std::vector<std::pair<uint16_t, std::vector<int>>> recs;
        QPoint red, white;
    } cases[] = {
        {"intersect left half", {{0x0416, {100, 50, 0, 0}}}, {25, 50}, {75, 50}},
        {"exclude the middle", {{0x0415, {75, 75, 25, 25}}}, {10, 10}, {50, 50}},
        {"restored after SaveDC",
         {{0x001E, {}}, {0x0416, {100, 50, 0, 0}}, {0x0127, {-1}}},
         {75, 50},
         {-1, -1}},
    };
    for (const auto &c : cases) {
        W w = filled(Red);
        for (const auto &[func, words] : c.recs) {
            QByteArray tail;
            for (int v : words)
                W::put16(tail, uint16_t(v));
            w.raw(func, {}, tail);
        }
        rectangle(w, 0, 0, 100, 100);
        const QImage img = renderBytes(w.bytes());
        EXPECT_TRUE(near(img.pixel(c.red), Qt::red)) << c.name;
        if (c.white.x() >= 0) {
            EXPECT_TRUE(near(img.pixel(c.white), Qt::white)) << c.name;
        }
    }
}

TEST(MetafileClip, EmfSelectClipPathAndFillPath)
{
    EmfBuilder e(100, 100);
    e.rec(39, {1, 0, int32_t(Red), 0}).rec(37, {1}).rec(37, {int32_t(0x80000008)});
    e.rec(59, {}).rec(42, {0, 0, 50, 50}).rec(60, {}).rec(67, {5}); // clip to a circle
    e.rec(43, {0, 0, 100, 100});
    const QImage img = renderBytes(e.bytes());
    EXPECT_TRUE(near(img.pixel(25, 25), Qt::red));
    EXPECT_TRUE(near(img.pixel(3, 3), Qt::white)) << "outside the circle";
    EXPECT_TRUE(near(img.pixel(75, 75), Qt::white));

    EmfBuilder f(100, 100);
    f.rec(39, {1, 0, int32_t(Blue), 0}).rec(37, {1});
    f.rec(59, {})
        .rec(27, {10, 10})
        .rec(54, {90, 10})
        .rec(54, {90, 90})
        .rec(61, {})
        .rec(60, {})
        .rec(62, {0, 0, 0, 0});
    const QImage g = renderBytes(f.bytes());
    EXPECT_TRUE(near(g.pixel(70, 30), Qt::blue)) << "inside the closed figure";
    EXPECT_TRUE(near(g.pixel(30, 70), Qt::white));
}

TEST(MetafileSize, NonPlaceableTakesTheWindowOrWhatItDraws)
{
    W withWindow(0, 0, 0, 0, 0);
    withWindow.rec(0x020B, {0, 0}).rec(0x020C, {100, 200});
    solidBrush(withWindow, Red);
    select(withWindow, 0);
    rectangle(withWindow, 0, 0, 10, 10);
    EXPECT_EQ(Metafile::fromBytes(withWindow.bytes())->naturalSize(), QSize(200, 100));

    // A box of 32000 x 16000 inches keeps its shape but is capped for callers
    // that make a bitmap of it.
    W huge = filled(Red, W(0, 0, 32000, 16000, 1));
    rectangle(huge, 0, 0, 100, 100);
    EXPECT_EQ(Metafile::fromBytes(huge.bytes())->naturalSize(), QSize(8192, 4096));

    W drawn = filled(Red, W(0, 0, 0, 0, 0));
    rectangle(drawn, 10, 20, 110, 70);
    const auto m = Metafile::fromBytes(drawn.bytes());
    EXPECT_EQ(m->naturalSize(), QSize(100, 50));
    const QImage img = render(*m);
    EXPECT_TRUE(near(img.pixel(2, 2), Qt::red)) << "the drawn bounds are the frame";
    EXPECT_TRUE(near(img.pixel(97, 47), Qt::red));
}

TEST(MetafileDamage, HeadersThatAreNotMetafiles)
{
    const QByteArray cases[] = {
        QByteArray(), QByteArray("This is a text file, not a picture at all."),
        W(0, 0, 100, 100, 96).bytes().left(30), // placeable header, cut inside the header
        EmfBuilder(10, 10).bytes().left(60),    // EMF header cut short
    };
    for (const QByteArray &b : cases)
        EXPECT_THROW(Metafile::fromBytes(b), GlimError) << b.size();
}

TEST(MetafileDamage, BadRecordSizes)
{
    // Before anything is drawn: an error that names the record.
    W first = picture100();
    first.badSize(0x041B, 0x7FFF0000);
    try {
        Metafile::fromBytes(first.bytes(false));
        ADD_FAILURE() << "no error";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("offset 40"))) << e.message().toStdString();
    }

    // After a drawing: the picture so far, with the reason kept.
    W later = filled(Red);
    rectangle(later, 0, 0, 50, 50);
    later.badSize(0x041B, 2);
    auto m = Metafile::fromBytes(later.bytes(false));
    EXPECT_TRUE(m->damage().contains(QStringLiteral("invalid size")));
    EXPECT_TRUE(near(render(*m).pixel(25, 25), Qt::red));

    // A count beyond its record skips that record only.
    W count = filled(Red);
    count.rec(0x0324, {30000, 0, 0, 100, 0});
    rectangle(count, 0, 0, 50, 50);
    m = Metafile::fromBytes(count.bytes());
    EXPECT_TRUE(m->damage().contains(QStringLiteral("more points")));
    EXPECT_TRUE(near(render(*m).pixel(25, 25), Qt::red));

    // EMF: sizes that are not whole words, counts and handles out of range.
    EmfBuilder e(100, 100);
    e.rec(39, {1, 0, int32_t(Red), 0}).rec(37, {1}).rec(37, {int32_t(0x80000008)});
    e.rec(87, {0, 0, 0, 0, 0x7FFFFFFF, 0, 0});             // Polyline16 claiming 2^31 points
    e.rec(39, {int32_t(0x7FFF0000), 0, int32_t(Blue), 0}); // brush handle out of range
    e.rec(43, {0, 0, 50, 50});
    e.badSize(43, 0x7FFFFFF1);
    m = Metafile::fromBytes(e.bytes(false));
    EXPECT_FALSE(m->damage().isEmpty());
    EXPECT_TRUE(near(render(*m).pixel(25, 25), Qt::red));
}

TEST(MetafileEmf, CommentsAndEmfPlusRecordsAreSkipped)
{
    QByteArray emfPlus("EMF+");
    for (uint32_t v : {0x4001u, 0x7FFFFFF0u, 0x7FFFFFF0u}) // an EMF+ header claiming a huge size
        WmfBuilder::put32(emfPlus, v);
    EmfBuilder e(100, 100);
    e.rec(70, {int32_t(emfPlus.size())}, emfPlus);
    e.rec(39, {1, 0, int32_t(Red), 0}).rec(37, {1}).rec(37, {int32_t(0x80000008)}).rec(43, {0, 0, 100, 100});
    const auto m = Metafile::fromBytes(e.bytes());
    EXPECT_TRUE(m->damage().isEmpty());
    EXPECT_EQ(m->naturalSize(), QSize(100, 100));
    EXPECT_TRUE(near(render(*m).pixel(50, 50), Qt::red));
}

TEST(MetafileText, StringsFollowTheCodePageOfTheFontsCharacterSet)
{
    EXPECT_EQ(mf::decodeAnsi(QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2"), 204),
              QStringLiteral(u"Привет")); // RUSSIAN_CHARSET
    EXPECT_EQ(mf::decodeAnsi(QByteArray("\x80 \x93x\x94 \xe9"), 0),
              QStringLiteral(u"€ “x” é"));                                         // ANSI_CHARSET
    EXPECT_EQ(mf::decodeAnsi(QByteArray("\xb9\xe6"), 238), QStringLiteral(u"ąć")); // EASTEUROPE_CHARSET
}

TEST(MetafileShapes, PieChordArcAndRoundRect)
{
    W w = W(0, 0, 200, 200, 96);
    solidBrush(w, Red);
    w.rec(0x02FA, {0, 3, 0, 0, 0}); // black pen, 3 units
    select(w, 0);
    select(w, 1);
    w.rec(0x081A, {10, 50, 50, 90, 90, 90, 10, 10});      // pie: 3 o'clock to 12, counter-clockwise
    w.rec(0x0830, {50, 110, 10, 150, 90, 190, 10, 110});  // chord: 12 to 9 o'clock
    w.rec(0x0817, {190, 50, 150, 90, 190, 90, 110, 10});  // arc: 3 o'clock round to 6
    w.rec(0x061C, {40, 40, 190, 190, 110, 110});          // round rectangle, corners 40 x 40
    const QImage img = renderBytes(w.bytes());
    const struct {
        QPoint at;
        QColor want;
        const char *what;
    } probes[] = {
        {{65, 35}, Qt::red, "inside the pie"},
        {{30, 70}, Qt::white, "the rest of the pie's ellipse"},
        {{125, 25}, Qt::red, "inside the chord"},
        {{170, 70}, Qt::white, "beyond the chord's line"},
        {{50, 110}, Qt::black, "the arc passes 12 o'clock"},
        {{78, 178}, Qt::white, "the arc leaves out the last quarter"},
        {{5, 5}, Qt::white, "no line from the origin"},
        {{150, 150}, Qt::red, "inside the round rectangle"},
        {{113, 113}, Qt::white, "its corner is rounded off"},
    };
    for (const auto &p : probes)
        EXPECT_TRUE(near(img.pixel(p.at), p.want, 60)) << p.what;

    // EMF, clockwise: the same chord now takes the other side.
    EmfBuilder e(200, 200);
    e.rec(39, {1, 0, int32_t(Red), 0}).rec(37, {1}).rec(37, {int32_t(0x80000008)});
    e.rec(57, {2}).rec(46, {110, 10, 190, 90, 150, 10, 110, 50});
    const QImage cw = renderBytes(e.bytes());
    EXPECT_TRUE(near(cw.pixel(125, 25), Qt::white));
    EXPECT_TRUE(near(cw.pixel(170, 70), Qt::red));
}
