#include "picture/surface/PictureSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QCoreApplication>
#include <QPainter>
#include <QThread>

namespace {

// Left half red, right half blue.
QImage twoColours(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    p.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    p.end();
    return img.convertToFormat(format);
}

QImage rendered(PictureSurface &s, QRect area)
{
    QImage out(area.size(), QImage::Format_RGB32);
    out.fill(Qt::green);
    s.render(&out, QPoint(), QRegion(area), QWidget::RenderFlags());
    return out;
}

} // namespace

TEST(HalvedImage, AveragesEachBlockInEveryInputFormat)
{
    QImage src(3, 3, QImage::Format_RGB32);
    const QRgb px[9] = {qRgb(0, 0, 0),    qRgb(100, 0, 0), qRgb(9, 9, 9), qRgb(0, 200, 0), qRgb(0, 0, 100),
                        qRgb(9, 9, 9), qRgb(7, 7, 7), qRgb(7, 7, 7), qRgb(1, 2, 3)};
    for (int i = 0; i < 9; ++i)
        src.setPixel(i % 3, i / 3, px[i]);
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_BGR888, QImage::Format_RGB888}) {
        const QImage h = halvedImage(src.convertToFormat(f));
        ASSERT_EQ(h.size(), QSize(2, 2)) << f;
        EXPECT_EQ(h.pixel(0, 0), qRgb(25, 50, 25)) << f; // (0+100+0+0)/4, (0+0+200+0)/4, (0+0+0+100)/4
        EXPECT_EQ(h.pixel(1, 0), qRgb(9, 9, 9)) << f;     // a column on its own at the right edge
        EXPECT_EQ(h.pixel(0, 1), qRgb(7, 7, 7)) << f;
        EXPECT_EQ(h.pixel(1, 1), qRgb(1, 2, 3)) << f;
    }
    QImage alpha(2, 2, QImage::Format_ARGB32_Premultiplied);
    alpha.fill(Qt::transparent);
    alpha.setPixel(0, 0, qRgba(200, 0, 0, 200));
    EXPECT_EQ(qAlpha(halvedImage(alpha).pixel(0, 0)), 50);
    EXPECT_TRUE(halvedImage(QImage()).isNull());
}

TEST(PictureSurface, TakesTheNaturalSizeAndDrawsStretched)
{
    PictureSurface s;
    s.setAutoSize(true);
    s.setPicture(Picture::bitmap(twoColours(QSize(4, 2), QImage::Format_BGR888)));
    EXPECT_EQ(s.size(), QSize(4, 2));
    s.resize(40, 20);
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

TEST(PictureSurface, StrongZoomOutUsesAHalvedCopyAndZoomInDrawsOnlyTheExposedPart)
{
    PictureSurface s;
    s.setPicture(Picture::bitmap(twoColours(QSize(1000, 600))));
    EXPECT_EQ(s.levelFor(QSize(200, 120)).size(), QSize(250, 150));
    EXPECT_EQ(s.levelFor(QSize(600, 400)).size(), QSize(1000, 600));
    EXPECT_EQ(s.levelFor(QSize(1, 1)).size(), QSize(2, 2)); // never below two pixels

    s.resize(100, 60);
    s.refineNow();
    QImage out = rendered(s, QRect(0, 0, 100, 60));
    EXPECT_EQ(out.pixel(10, 30), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(90, 30), qRgb(0, 0, 255));

    // Far larger than any screen: only the exposed part is drawn, and it is right.
    s.resize(100000, 60000);
    s.refineNow();
    out = rendered(s, QRect(49990, 100, 20, 20));
    EXPECT_EQ(out.pixel(2, 10), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(17, 10), qRgb(0, 0, 255));
}

TEST(PictureSurface, AtItsNaturalSizeEveryPixelIsDrawnAsItIs)
{
    // Widths around the four-pixel steps of the drawing, each pixel its own colour.
    for (const int width : {1, 3, 4, 5, 7, 8, 13}) {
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
                EXPECT_EQ(rendered(s, QRect(1, 1, width - 2, 2)), expected.copy(1, 1, width - 2, 2)) << width;
            }
            // Drawn from the picture itself: no converted copy beside it.
            EXPECT_FALSE(s.holdsScaledCopy()) << width;
        }
    }
    // Once zoomed, the smooth copy for the size is kept.
    PictureSurface zoomed;
    zoomed.setAutoSize(true);
    zoomed.setPicture(Picture::bitmap(twoColours(QSize(8, 4), QImage::Format_BGR888)));
    zoomed.resize(16, 8);
    zoomed.refineNow();
    EXPECT_TRUE(zoomed.holdsScaledCopy());
}

TEST(PictureSurface, EmptyPictureDrawsNothing)
{
    PictureSurface s;
    s.setAutoSize(true);
    s.setPicture(Picture());
    EXPECT_EQ(s.size(), QSize(0, 0));
    s.resize(10, 10);
    EXPECT_EQ(rendered(s, QRect(0, 0, 10, 10)).pixel(5, 5), qRgb(0, 255, 0));
}

TEST(PictureSurface, AZoomStepPaintsAtOnceFromTheNearestCopyAndTheWorkerMakesTheRightOne)
{
    PictureSurface s;
    s.setPicture(Picture::bitmap(twoColours(QSize(1000, 600), QImage::Format_BGR888)));
    s.resize(240, 144); // wants the copy halved twice
    QImage out = rendered(s, QRect(0, 0, 240, 144));
    EXPECT_TRUE(s.copiesPending()) << "the copies are made on the worker, not in the paint";
    EXPECT_EQ(out.pixel(10, 70), qRgb(255, 0, 0)); // drawn from the picture itself meanwhile
    EXPECT_EQ(out.pixel(230, 70), qRgb(0, 0, 255));
    s.waitForCopies();
    EXPECT_FALSE(s.copiesPending());
    const QImage &level = s.levelFor(QSize(240, 144));
    EXPECT_EQ(level.size(), QSize(250, 150));
    EXPECT_EQ(level.format(), QImage::Format_BGR888); // the pictures' 24-bit layout
    out = rendered(s, QRect(0, 0, 240, 144));
    EXPECT_EQ(out.pixel(10, 70), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(230, 70), qRgb(0, 0, 255));
}

TEST(PictureSurface, CopiesOfAPictureThatWasReplacedAreNeverShown)
{
    PictureSurface s;
    s.setPicture(Picture::bitmap(twoColours(QSize(2000, 1200), QImage::Format_BGR888)));
    s.resize(240, 144);
    (void)rendered(s, QRect(0, 0, 240, 144)); // starts the copies of the first picture
    QImage green(2000, 1200, QImage::Format_BGR888);
    green.fill(Qt::green);
    s.setPicture(Picture::bitmap(green));
    s.waitForCopies();
    const QImage out = rendered(s, QRect(0, 0, 240, 144));
    s.waitForCopies();
    EXPECT_EQ(out.pixel(10, 70), qRgb(0, 255, 0));
    EXPECT_EQ(s.levelFor(QSize(240, 144)).pixel(10, 70), qRgb(0, 255, 0));
    EXPECT_EQ(rendered(s, QRect(0, 0, 240, 144)).pixel(230, 70), qRgb(0, 255, 0));
}

TEST(PictureSurface, RefiningAfterThePauseHappensOnTheWorker)
{
    PictureSurface s;
    s.setPicture(Picture::bitmap(twoColours(QSize(1000, 600), QImage::Format_BGR888)));
    s.resize(400, 240);
    (void)rendered(s, QRect(0, 0, 400, 240));
    for (int i = 0; i < 200 && !s.isRefined(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    EXPECT_TRUE(s.isRefined());
    const QImage out = rendered(s, QRect(0, 0, 400, 240));
    EXPECT_EQ(out.pixel(10, 120), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(390, 120), qRgb(0, 0, 255));
}
