// At a device pixel ratio of 2 the icons of a map's icon zones are drawn at the screen's own
// resolution, over what lay under them, while the picture (what is saved and copied) keeps
// the icons it was painted with. The whole executable runs at that ratio.
#include "maps/MapRenderer.h"
#include "maps/MapsTestUtil.h"
#include "picture/surface/PictureSurface.h"
#include "support/FakeIcons.h"
#include "support/Fixtures.h"

#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace MapsTest;

namespace
{

// Before main() makes the application object.
const bool scaled = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

constexpr QRgb green = 0xff00a000;

struct SharpIcons : ::testing::Test {
    QTemporaryDir dir;
    FakeIcons icons;
    QString path = dir.filePath(QStringLiteral("notes.txt"));
    QImage base = filled(100, 80, green);
    PictureSurface surface;

    SharpIcons()
    {
        writeFileBytes(path, "text");
        surface.setAutoSize(true);
    }

    // The map rendered with the fake icon at 10,10, shown as the map view shows it.
    MapRenderer::RenderedMap show()
    {
        const MapRenderer::RenderedMap map =
            MapRenderer::RenderMap(base, header() + record(QStringLiteral("b1"), 10, 10, path, 0), QSize(800, 600), icons);
        surface.setPicture(Picture::bitmap(map.image));
        QList<PictureSurface::SharpIcon> sharp;
        for (const MapRenderer::IconZone &z : map.icons)
            sharp.append({z.rect, z.iconOffset, z.under, icons.associatedIconAt(z.path, 2.0)});
        surface.setSharpIcons(sharp);
        surface.refineNow();
        return map;
    }

    // Device pixels of the surface's icon area (20,20 to 84,84 at ratio 2) in the grid's
    // second colour, which only the icon drawn at ratio 2 has.
    int gridPixels()
    {
        const QImage shot = surface.grab().toImage();
        int n = 0;
        for (int y = 20; y < 84; ++y)
            for (int x = 20; x < 84; ++x)
                n += shot.pixel(x, y) == FakeIcons::hiColour;
        return n;
    }
};

TEST_F(SharpIcons, iconZoneIsDrawnAtTheScreensResolutionAndThePictureKeepsItsOwn)
{
    ASSERT_EQ(surface.devicePixelRatioF(), 2.0);
    const MapRenderer::RenderedMap map = show();
    EXPECT_EQ(gridPixels(), 32 * 64); // every other column of the 64 x 64 device pixels
    // The picture is what it was painted: the 32 x 32 icon in its own colour.
    EXPECT_EQ(surface.picture().image().pixel(20, 20), FakeIcons::colour);
    EXPECT_EQ(surface.picture().image().cacheKey(), map.image.cacheKey());

    // Zoomed to twice the size, the icon follows the picture.
    surface.resize(200, 160);
    surface.refineNow();
    const QImage shot = surface.grab().toImage();
    int n = 0;
    for (int y = 40; y < 168; ++y)
        for (int x = 40; x < 168; ++x)
            n += qRed(shot.pixel(x, y)) > 120; // the grid, smoothed: lighter than the square
    EXPECT_GT(n, 128 * 128 / 4);
    EXPECT_EQ(shot.pixel(20, 20), green);
}

TEST_F(SharpIcons, aNewOrChangedPictureDropsThem)
{
    show();
    surface.changePicture([](Picture &p) { return p.image(); });
    EXPECT_TRUE(surface.sharpIcons().isEmpty());
    EXPECT_EQ(gridPixels(), 0);
    show();
    surface.setPicture(Picture::bitmap(base));
    EXPECT_TRUE(surface.sharpIcons().isEmpty());
}

} // namespace
