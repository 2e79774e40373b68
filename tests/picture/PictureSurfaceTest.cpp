/*
 * Tests the area-averaging reduction on its own, then the widget that shows pictures with its
 * help. Synthetic pictures go in, a widget area is rendered into an image, and pixels are compared
 * with known colours, with a slow reference average or with reducedPart() itself. The surface
 * tests follow one cycle: set a picture, resize, paint fast from the picture, then refine.
 * Refining is either forced with refineNow() or reached by running the event loop until the timer
 * has fired and the worker's copy has arrived.
 */
#include "picture/surface/PictureSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace {

// Left half red, right half blue.
QImage twoColours(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    // Painting is done in RGB32 and converted last, so the requested formats start from the same
    // pixels.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    // The right half takes the remainder, so an odd width leaves no column unpainted: width 5
    // gives 2 red and 3 blue.
    p.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    p.end();
    return img.convertToFormat(format);
}

// Renders one area of the widget with the area's top left corner at the image's origin. Pixel (2,
// 10) of area (49990, 100) is therefore widget pixel (49992, 110).
QImage rendered(PictureSurface &s, QRect area)
{
    QImage out(area.size(), QImage::Format_RGB32);
    // Green marks what the surface left unpainted; the tests with an empty and a transparent
    // picture depend on it.
    out.fill(Qt::green);
    // Empty render flags leave out the widget's background and its children, so nothing but its
    // own painting covers the green.
    s.render(&out, QPoint(), QRegion(area), QWidget::RenderFlags());
    return out;
}

// A picture with no two neighbours alike, so any shift or mix-up of pixels shows.
QImage pattern(QSize size, QImage::Format format)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * x + 3 * y) & 0xFF, (x * 5 ^ y * 29) & 0xFF));
    return img.convertToFormat(format);
}

// Area averaging worked out in doubles, the slow and plain way.
QImage referenceReduction(const QImage &src, QSize size)
{
    // One format for reading, so the same arithmetic serves whatever layout the source has.
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_RGB32);
    // Source pixels per result pixel on each axis. The factor drops below 1 where an axis is
    // enlarged, as 41 rows to 60 do.
    const double fx = double(img.width()) / size.width(), fy = double(img.height()) / size.height();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            double sum[3] = {0, 0, 0}, total = 0;
            // The check against the height stops a rounding error in (y + 1) * fy from reaching a
            // row past the end; the column loop does the same with the width.
            for (int sy = int(y * fy); sy < img.height() && sy < (y + 1) * fy; ++sy)
                for (int sx = int(x * fx); sx < img.width() && sx < (x + 1) * fx; ++sx) {
                    // The weight is the length by which a source pixel overlaps the result pixel's
                    // span. From 53 columns to 17, result column 1 spans about 3.118 to 6.235, so
                    // source columns 3 to 6 count with 0.882, 1, 1 and 0.235.
                    const double wx = std::min<double>(sx + 1, (x + 1) * fx) - std::max<double>(sx, x * fx);
                    const double wy = std::min<double>(sy + 1, (y + 1) * fy) - std::max<double>(sy, y * fy);
                    const QRgb p = img.pixel(sx, sy);
                    sum[0] += wx * wy * qRed(p);
                    sum[1] += wx * wy * qGreen(p);
                    sum[2] += wx * wy * qBlue(p);
                    total += wx * wy;
                }
            // Divided by the weight really gathered, so a sliver lost to rounding at an edge does
            // not darken the pixel.
            out.setPixel(x, y, qRgb(qRound(sum[0] / total), qRound(sum[1] / total), qRound(sum[2] / total)));
        }
    return out;
}

// Gives the largest gap in a single colour channel, leaving alpha out. It walks the size of the
// first image, so the second must be at least as large; two equal images give 0.
int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace

TEST(ReducedPart, HalvingGivesTheMeanOfEach2x2BlockInEveryInputFormat)
{
    // Four 2 x 2 blocks with sums chosen to show how the mean is rounded, whichever byte order the
    // source has.
    QImage src(4, 4, QImage::Format_RGB32);
    const QRgb px[16] = {qRgb(0, 0, 0),   qRgb(100, 0, 0), qRgb(9, 9, 9),   qRgb(9, 9, 9),
                         qRgb(0, 200, 0), qRgb(0, 0, 100), qRgb(9, 9, 9),   qRgb(10, 10, 10),
                         qRgb(7, 7, 7),   qRgb(7, 7, 7),   qRgb(1, 2, 3),   qRgb(1, 2, 3),
                         qRgb(7, 7, 7),   qRgb(7, 7, 7),   qRgb(1, 2, 3),   qRgb(255, 255, 255)};
    // The array runs row by row, so the top left block is made of entries 0, 1, 4 and 5.
    for (int i = 0; i < 16; ++i)
        src.setPixel(i % 4, i / 4, px[i]);
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_BGR888, QImage::Format_RGB888}) {
        const QImage h = reducedPart(src.convertToFormat(f), QSize(2, 2), QRect(0, 0, 2, 2));
        ASSERT_EQ(h.size(), QSize(2, 2)) << f;
        EXPECT_EQ(h.format(), QImage::Format_BGR888) << f; // the pictures' 24-bit layout
        EXPECT_EQ(h.pixel(0, 0), qRgb(25, 50, 25)) << f; // (0+100+0+0)/4, (0+0+200+0)/4, (0+0+0+100)/4
        EXPECT_EQ(h.pixel(1, 0), qRgb(9, 9, 9)) << f;     // (9+9+9+10+2)/4, rounded
        EXPECT_EQ(h.pixel(0, 1), qRgb(7, 7, 7)) << f;
        EXPECT_EQ(h.pixel(1, 1), qRgb(65, 65, 66)) << f; // (1*3+255+2)/4, (2*3+255+2)/4, (3*3+255+2)/4
    }
    // With alpha the result stays premultiplied, so colour and alpha are averaged alike.
    QImage alpha(2, 2, QImage::Format_ARGB32_Premultiplied);
    alpha.fill(Qt::transparent);
    alpha.setPixel(0, 0, qRgba(200, 0, 0, 200));
    const QImage a = reducedPart(alpha, QSize(1, 1), QRect(0, 0, 1, 1));
    EXPECT_EQ(a.format(), QImage::Format_ARGB32_Premultiplied);
    // One pixel of four holds 200 in both red and alpha, and 200 / 4 is 50 for both.
    EXPECT_EQ(a.pixel(0, 0), qRgba(50, 0, 0, 50));
    // A null picture gives a null result instead of an image of the requested size.
    EXPECT_TRUE(reducedPart(QImage(), QSize(2, 2), QRect(0, 0, 2, 2)).isNull());
    EXPECT_TRUE(reducedPart(src, QSize(2, 2), QRect(5, 5, 2, 2)).isNull()); // outside the result
}

TEST(ReducedPart, AnyFactorMatchesAPlainAreaAverageAndAUniformPictureStaysUniform)
{
    // Both sides are primes, so apart from the reduction to 1 x 1 no size here divides them and
    // source pixels are shared between neighbouring results.
    const QSize source(53, 41);
    // Reductions by odd factors, and one axis enlarged while the other is reduced.
    for (const QSize size : {QSize(17, 13), QSize(26, 20), QSize(5, 3), QSize(52, 40), QSize(1, 1), QSize(20, 60)}) {
        for (QImage::Format f : {QImage::Format_BGR888, QImage::Format_RGB32}) {
            const QImage src = pattern(source, f);
            const QImage got = reducedPart(src, size, QRect(QPoint(), size));
            ASSERT_EQ(got.size(), size);
            // One step per channel is allowed for rounding, since the reference works in doubles.
            EXPECT_LE(largestDifference(got, referenceReduction(src, size)), 1) << size.width() << "x" << size.height();
            QImage grey(source, f);
            // For a single colour no tolerance is given: weights that did not add up to the whole
            // would shift it.
            grey.fill(QColor(201, 77, 3));
            const QImage flat = reducedPart(grey, size, QRect(QPoint(), size));
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(flat.pixel(x, y), qRgb(201, 77, 3)) << x << "," << y;
        }
    }
}

TEST(ReducedPart, APartHasTheSamePixelsAsTheWholeWhereTheyOverlap)
{
    // A part must not depend on where it was cut, because the surface shows parts made at
    // different times next to each other.
    const QImage src = pattern(QSize(301, 203), QImage::Format_BGR888);
    for (const QSize size : {QSize(97, 61), QSize(150, 101), QSize(300, 20)}) {
        const QImage whole = reducedPart(src, size, QRect(QPoint(), size));
        // A corner, an inner piece, the far corner and everything but a one-pixel border.
        for (const QRect part : {QRect(0, 0, 10, 10), QRect(13, 7, 40, 31), QRect(size.width() - 9, size.height() - 5, 9, 5),
                                 QRect(1, 1, size.width() - 2, size.height() - 2)}) {
            // The expected part is clipped to the result: at 300 x 20, the 40 x 31 part at (13, 7)
            // keeps just rows 7 to 19.
            EXPECT_EQ(reducedPart(src, size, part), whole.copy(part & whole.rect()))
                << size.width() << "x" << size.height() << " at " << part.x() << "," << part.y();
        }
    }
    // Stopped on request.
    EXPECT_TRUE(reducedPart(src, QSize(97, 61), QRect(0, 0, 97, 61), [] { return true; }).isNull());
}

TEST(PictureSurface, TakesTheNaturalSizeAndDrawsStretched)
{
    PictureSurface s;
    // With auto size on, setting the picture resizes the widget to the picture's own size.
    s.setAutoSize(true);
    s.setPicture(Picture::bitmap(twoColours(QSize(4, 2), QImage::Format_BGR888)));
    EXPECT_EQ(s.size(), QSize(4, 2));
    s.resize(40, 20);
    // The same pixels are checked for the fast drawing and for the refined one. They lie far from
    // the middle, where smoothing may mix the colours.
    for (bool refine : {false, true}) {
        if (refine)
            s.refineNow();
        const QImage out = rendered(s, QRect(0, 0, 40, 20));
        EXPECT_EQ(out.pixel(2, 10), qRgb(255, 0, 0)) << refine;
        EXPECT_EQ(out.pixel(37, 10), qRgb(0, 0, 255)) << refine;
    }
    EXPECT_TRUE(s.isRefined());
    s.resize(41, 20); // a zoom step starts over with the fast drawing
    EXPECT_FALSE(s.isRefined());
}

TEST(PictureSurface, StrongZoomOutKeepsOnlyACopyOfItsOwnSizeAndZoomInDrawsOnlyTheExposedPart)
{
    PictureSurface s;
    s.setPicture(Picture::bitmap(twoColours(QSize(1000, 600))));
    // A tenth of the picture on both axes, so one drawn pixel stands for 10 x 10 source pixels.
    s.resize(100, 60);
    (void)rendered(s, QRect(0, 0, 1, 1)); // the first paint after the step, as on screen
    s.refineNow();
    QImage out = rendered(s, QRect(0, 0, 100, 60));
    EXPECT_EQ(out.pixel(10, 30), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(90, 30), qRgb(0, 0, 255));
    // Made from the picture itself in 24 bits: no copy in between, none of the picture's size.
    EXPECT_EQ(s.copyRect(), QRect(0, 0, 100, 60));
    // 18,000 bytes, against the 2,400,000 of the 32-bit source. Rows of 300 bytes are a multiple
    // of four, so no padding is added.
    EXPECT_EQ(s.copyBytes(), 100 * 60 * 3);

    // Far larger than any screen: only the exposed part is drawn, and it is right.
    s.resize(100000, 60000);
    // A copy of the whole surface in 24 bits would take 18 GB at this size, so refining must not
    // try to make one.
    s.refineNow();
    // The colours meet at x = 50000, which is column 10 of this area; columns 2 and 17 lie on
    // either side of it.
    out = rendered(s, QRect(49990, 100, 20, 20));
    EXPECT_EQ(out.pixel(2, 10), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(17, 10), qRgb(0, 0, 255));
}

TEST(PictureSurface, AtItsNaturalSizeEveryPixelIsDrawnAsItIs)
{
    // Widths around the four-pixel steps of the drawing, each pixel its own colour.
    for (const int width : {1, 3, 4, 5, 7, 8, 13}) {
        // The formulas stay within a byte at the largest width: red reaches 17 * 12 + 3 = 207 and
        // green falls to 170.
        QImage src(width, 3, QImage::Format_BGR888);
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < width; ++x)
                src.setPixel(x, y, qRgb(17 * x + 3, 250 - 40 * y, (x * 31 + y * 7) % 256));
        PictureSurface s;
        s.setAutoSize(true);
        s.setPicture(Picture::bitmap(src));
        const QImage expected = src.convertToFormat(QImage::Format_RGB32);
        for (bool refine : {false, true}) {
            if (refine)
                s.refineNow();
            EXPECT_EQ(rendered(s, QRect(0, 0, width, 3)), expected) << width;
            // A part of it, as an exposed area is.
            if (width > 2) {
                // Starting at (1, 1) catches a source offset that is ignored; at width 1 nothing
                // would be left to draw.
                EXPECT_EQ(rendered(s, QRect(1, 1, width - 2, 2)), expected.copy(1, 1, width - 2, 2)) << width;
            }
            // Drawn from the picture itself: no converted copy beside it.
            EXPECT_FALSE(s.holdsScaledCopy()) << width;
        }
    }
    // Zoomed in, it is drawn smoothly once refined, still with no copy; zoomed out, the
    // reduced copy is kept.
    PictureSurface zoomed;
    zoomed.setAutoSize(true);
    // Eight columns, so the colours meet between source columns 3 and 4.
    zoomed.setPicture(Picture::bitmap(twoColours(QSize(8, 4), QImage::Format_BGR888)));
    zoomed.resize(16, 8);
    // Doubled, the centre of column 7 falls at 3.75 in the source, which is column 3, the last red
    // one.
    EXPECT_EQ(rendered(zoomed, QRect(0, 0, 16, 8)).pixel(7, 4), qRgb(255, 0, 0)); // nearest pixel at first
    zoomed.refineNow();
    // Smooth drawing blends source columns 3 and 4 here, so red and blue must both be present.
    const QRgb edge = rendered(zoomed, QRect(0, 0, 16, 8)).pixel(7, 4);
    EXPECT_GT(qRed(edge), 0);
    EXPECT_GT(qBlue(edge), 0);
    EXPECT_FALSE(zoomed.holdsScaledCopy());
    // Now half the natural size, which is the case where a copy pays off.
    zoomed.resize(4, 2);
    zoomed.refineNow();
    EXPECT_TRUE(zoomed.holdsScaledCopy());
}

TEST(PictureSurface, OtherLayoutsAtTheirNaturalSizeAreDrawnOneToOne)
{
    // The pattern starts out opaque, so the premultiplied layout has full alpha and hides the
    // green background like the others.
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
        const QImage src = pattern(QSize(37, 23), f);
        PictureSurface s;
        s.setAutoSize(true);
        s.setPicture(Picture::bitmap(src));
        for (bool refine : {false, true}) {
            if (refine)
                s.refineNow();
            // The whole is checked first, then an inner part, which would differ if the exposed
            // area's offset were lost.
            EXPECT_EQ(rendered(s, QRect(0, 0, 37, 23)), src.convertToFormat(QImage::Format_RGB32)) << f;
            EXPECT_EQ(rendered(s, QRect(5, 3, 20, 10)), src.convertToFormat(QImage::Format_RGB32).copy(5, 3, 20, 10)) << f;
            EXPECT_FALSE(s.holdsScaledCopy()) << f;
        }
    }
}

TEST(PictureSurface, EmptyPictureDrawsNothing)
{
    PictureSurface s;
    s.setAutoSize(true);
    // An empty picture has no size to take, so auto size brings the widget down to 0 x 0.
    s.setPicture(Picture());
    EXPECT_EQ(s.size(), QSize(0, 0));
    // The widget needs an area again, or there would be nothing to render; the pixel staying green
    // proves that no painting took place.
    s.resize(10, 10);
    EXPECT_EQ(rendered(s, QRect(0, 0, 10, 10)).pixel(5, 5), qRgb(0, 255, 0));
}

namespace {

// Lets the refine timer fire and the worker's copy arrive.
template <typename Done> void waitFor(Done done)
{
    // Gives up without a failure after 400 rounds, so a caller has to check the condition again
    // afterwards.
    for (int i = 0; i < 400 && !done(); ++i) {
        // Both the timer and the delivery of the copy depend on this thread's event loop, so
        // sleeping alone would wait in vain.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

void waitUntilRefined(PictureSurface &s)
{
    // Being refined and having no copy under way are two separate answers; the tests go on to read
    // the finished copy, so both must hold.
    waitFor([&s] { return s.isRefined() && !s.copiesPending(); });
}

} // namespace

TEST(PictureSurface, AZoomStepPaintsAtOnceFromThePictureAndTheWorkerMakesTheSmoothCopy)
{
    PictureSurface s;
    s.setPicture(Picture::bitmap(twoColours(QSize(1000, 600), QImage::Format_BGR888)));
    s.resize(240, 144);
    // No events run between the resize and this paint, so the refine timer has had no chance to
    // fire.
    QImage out = rendered(s, QRect(0, 0, 240, 144));
    // Drawn from the picture itself; nothing is made before the pause.
    EXPECT_FALSE(s.copiesPending());
    EXPECT_FALSE(s.holdsScaledCopy());
    EXPECT_EQ(out.pixel(10, 70), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(230, 70), qRgb(0, 0, 255));
    // refineNow() is not called here: the copy has to come by way of the timer and the worker.
    waitUntilRefined(s);
    ASSERT_TRUE(s.isRefined());
    EXPECT_FALSE(s.copiesPending());
    // 103,680 bytes. A row of 720 bytes needs no padding, so the plain product is exact.
    EXPECT_EQ(s.copyBytes(), 240 * 144 * 3); // the pictures' 24-bit layout
    out = rendered(s, QRect(0, 0, 240, 144));
    EXPECT_EQ(out.pixel(10, 70), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(230, 70), qRgb(0, 0, 255));
    // Refined, what is drawn is the area average of the picture.
    EXPECT_EQ(out, reducedPart(s.picture().image(), QSize(240, 144), QRect(0, 0, 240, 144))
                       .convertToFormat(QImage::Format_RGB32));
}

TEST(PictureSurface, CopiesOfAPictureThatWasReplacedAreNeverShown)
{
    PictureSurface s;
    s.setPicture(Picture::bitmap(twoColours(QSize(2000, 1200), QImage::Format_BGR888)));
    s.resize(240, 144);
    (void)rendered(s, QRect(0, 0, 1, 1));
    s.refineNow();
    EXPECT_TRUE(s.holdsScaledCopy());
    // A colour found nowhere in the first picture, so a leftover copy would show at once.
    QImage green(2000, 1200, QImage::Format_BGR888);
    green.fill(Qt::green);
    s.setPicture(Picture::bitmap(green));
    EXPECT_FALSE(s.holdsScaledCopy()); // dropped with the picture

    // A copy on its way when the picture changes is let go of.
    s.setPicture(Picture::bitmap(twoColours(QSize(2000, 1200), QImage::Format_BGR888)));
    (void)rendered(s, QRect(0, 0, 240, 144));
    // Stops as soon as a copy is under way, so that the next picture arrives while the worker
    // still has the old one in hand.
    for (int i = 0; i < 200 && !s.copiesPending(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    s.setPicture(Picture::bitmap(green));
    // The worker is allowed to finish first; the pass through the event loop then gives a late
    // result its chance to arrive, and it must be dropped.
    s.waitForCopies();
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.holdsScaledCopy());
    const QImage out = rendered(s, QRect(0, 0, 240, 144));
    EXPECT_EQ(out.pixel(10, 70), qRgb(0, 255, 0));
    waitUntilRefined(s);
    EXPECT_EQ(rendered(s, QRect(0, 0, 240, 144)).pixel(230, 70), qRgb(0, 255, 0));
    EXPECT_TRUE(s.holdsScaledCopy());

    // The callback hands back the same image, yet the copy is dropped: a change is not compared
    // with what was there before.
    s.changePicture([](Picture &p) { return p.image(); });
    EXPECT_FALSE(s.holdsScaledCopy());
    EXPECT_EQ(s.copyBytes(), 0);
}

TEST(PictureSurface, ZoomingAroundABigPictureHoldsAboutTheVisiblePartOnly)
{
    const QImage picture = pattern(QSize(2400, 1800), QImage::Format_BGR888);
    QWidget view;
    view.resize(800, 600);
    // The view owns the surface and deletes it, and as the parent it also limits which part counts
    // as visible.
    auto *s = new PictureSurface(&view);
    s->setPicture(Picture::bitmap(picture));
    // Logical size times the pixel ratio, because copies are made in the screen's own pixels.
    const QSize screen = s->screen()->size() * s->screen()->devicePixelRatio();
    // One and a half screens at 3 bytes a pixel.
    const qsizetype screenAndAHalf = qsizetype(screen.width()) * screen.height() * 3 * 3 / 2;
    qsizetype most = 0;
    // Widths run 2100, 1575, 1181 and on down by quarters while they stay above 300, passing from
    // larger than the view to smaller.
    for (QSize size = picture.size() * 7 / 8; size.width() > 300; size = size * 3 / 4) {
        s->resize(size);
        // Centred, so the position is negative while the surface is larger than the view: width
        // 2100 gives x = -650, and the view then starts at surface column 650.
        s->move((view.width() - size.width()) / 2, (view.height() - size.height()) / 2);
        s->refineNow();
        most = std::max(most, s->copyBytes());
        // The copy covers the part the view shows.
        EXPECT_TRUE(s->copyRect().contains(QRect(-s->pos(), view.size()) & s->rect())) << size.width();
    }
    EXPECT_GT(most, 0);
    // One more screen row is allowed on top for rounding.
    EXPECT_LE(most, screenAndAHalf + screen.width() * 3);
    // Fitted into the view, the copy is what the view shows and a little.
    s->resize(800, 600);
    s->move(0, 0);
    s->refineNow();
    EXPECT_EQ(s->copyRect(), QRect(0, 0, 800, 600));
}

TEST(PictureSurface, ScrollingPastTheCopyRefinesTheNewPlaceWithoutASeam)
{
    const QImage picture = pattern(QSize(3000, 2000), QImage::Format_BGR888);
    const QSize size(1500, 1000);
    // The reduction of the whole picture serves as the reference for parts made before and after
    // the scroll.
    const QImage whole =
        reducedPart(picture, size, QRect(QPoint(), size)).convertToFormat(QImage::Format_RGB32);
    QWidget view;
    view.resize(200, 150);
    auto *s = new PictureSurface(&view);
    s->setPicture(Picture::bitmap(picture));
    s->resize(size);
    (void)rendered(*s, QRect(0, 0, 1, 1));
    s->refineNow();
    const QRect first = s->copyRect();
    EXPECT_TRUE(first.contains(QRect(0, 0, 200, 150)));
    EXPECT_FALSE(first.contains(QRect(0, 0, 400, 300))); // only around what is seen

    // Scrolled so that the view shows part old copy, part new ground.
    s->move(-150, -120);
    // The view's area in surface coordinates, the move with its sign turned.
    const QRect seen(150, 120, 200, 150);
    // Together with the later check for an overlap this makes sure the scroll really leaves the
    // view partly inside the old copy and partly outside it.
    ASSERT_FALSE(first.contains(seen));
    QImage out = rendered(*s, seen);
    // The overlap moved into the coordinates of the rendered image, which starts at the corner of
    // the visible area.
    const QRect stillCovered = (first & seen).translated(-seen.topLeft());
    ASSERT_FALSE(stillCovered.isEmpty());
    EXPECT_EQ(out.copy(stillCovered), whole.copy(first & seen)); // the old copy keeps being right
    // The old copy may still count as finished, so the wait asks for one that covers the new
    // place.
    waitFor([&] { return s->copyRect().contains(seen) && !s->copiesPending(); });
    EXPECT_TRUE(s->copyRect().contains(seen));
    out = rendered(*s, seen);
    EXPECT_EQ(out, whole.copy(seen)) << "one smooth picture across where the copies met";
}

TEST(PictureSurface, APictureWithAlphaIsReducedWithIt)
{
    QImage img(400, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // The temporary painter is gone at the end of the statement, so painting has ended before the
    // image is used.
    QPainter(&img).fillRect(0, 0, 200, 200, Qt::red);
    PictureSurface s;
    s.setPicture(Picture::bitmap(img));
    s.resize(100, 50);
    for (bool refine : {false, true}) {
        if (refine)
            s.refineNow();
        const QImage out = rendered(s, QRect(0, 0, 100, 50));
        EXPECT_EQ(out.pixel(20, 25), qRgb(255, 0, 0)) << refine;
        // The transparent half lets the green background through, so red must be zero; colour
        // bleeding out of the red half would raise it.
        EXPECT_EQ(qRed(out.pixel(80, 25)), 0) << refine; // transparent: nothing red over it
        if (refine) {
            // Four bytes a pixel, because the copy has to keep the alpha.
            EXPECT_EQ(s.copyBytes(), 100 * 50 * 4);
        }
    }
}

TEST(PictureSurface, RefiningAfterThePauseHappensOnTheWorker)
{
    PictureSurface s;
    s.setPicture(Picture::bitmap(twoColours(QSize(1000, 600), QImage::Format_BGR888)));
    s.resize(400, 240);
    (void)rendered(s, QRect(0, 0, 400, 240));
    // Nothing but the event loop drives the refinement here; the loop ends early once the surface
    // reports it.
    for (int i = 0; i < 200 && !s.isRefined(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    EXPECT_TRUE(s.isRefined());
    const QImage out = rendered(s, QRect(0, 0, 400, 240));
    EXPECT_EQ(out.pixel(10, 120), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(390, 120), qRgb(0, 0, 255));
}
