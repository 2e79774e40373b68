// At a device pixel ratio of 2 a reduced picture is drawn from an area-averaged copy made for
// the screen's own pixels, not for the surface's logical size. The whole executable runs at
// that ratio.
#include "picture/surface/PictureSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <cstdlib>

namespace
{

// Before main() makes the application object.
const bool scaled = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

// Red rises along x, green along y, blue alternates from pixel to pixel: averaging over the
// wrong areas, or drawing a logical-size copy enlarged, changes the numbers.
QImage ramps(QSize size)
{
    QImage img(size, QImage::Format_BGR888);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x & 255, y & 255, ((x + y) & 1) ? 255 : 0));
    return img;
}

} // namespace

TEST(PictureSurfaceAtRatioTwo, AReducedPictureIsDrawnFromACopyAtTheScreensOwnPixels)
{
    const QImage picture = ramps(QSize(256, 192));
    PictureSurface surface;
    surface.setAttribute(Qt::WA_DontShowOnScreen);
    surface.show();
    ASSERT_DOUBLE_EQ(surface.devicePixelRatioF(), 2.0);
    surface.setPicture(Picture::bitmap(picture));
    surface.resize(64, 48); // 128 x 96 device pixels: each one stands for 2 x 2 of the picture
    surface.refineNow();
    ASSERT_TRUE(surface.holdsScaledCopy());
    EXPECT_EQ(surface.copyRect(), QRect(0, 0, 128, 96));

    const QImage shown = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(128, 96));
    const QImage expected = reducedPart(picture, QSize(128, 96), QRect(0, 0, 128, 96));
    int differing = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
            differing += shown.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The averaging shows: every blue is the mean of two full and two empty pixels.
    EXPECT_NEAR(qBlue(shown.pixel(17, 33)), 128, 1);
    EXPECT_NEAR(qRed(shown.pixel(17, 33)), 35, 1); // the mean of 34 and 35
}
