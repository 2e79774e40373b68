/*
 * Checks which decoder each extension gets on each route, then what loading real files through
 * those decoders gives. The table test asks pictureDecoderFor() alone and needs no files. Most
 * other tests write small files through the PictureRouteFiles fixture and pass them to
 * LoadPicture() with the shared desktopIcons. They tell four outcomes apart: a picture, an empty
 * picture, no picture at all, and a GlimError. The fixture's JPEG is 40 x 30, so that size in a
 * result shows the JPEG itself was decoded.
 */
#include "PictureTestUtil.h"
#include "support/Fixtures.h"

#include "core/GlimError.h"
#include "picture/JpegCodec.h"
#include "picture/LoadPicture.h"
#include "picture/NViewLib.h"
#include "picture/PictureBuffer.h"
#include "platform/icons/LinuxIcons.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using D = PictureDecoder;

namespace
{

// One expected row: an extension with its dot, or "" for a name without one, and the decoder for
// each route.
struct RouteRow {
    const char *ext;
    // Rows are filled by position and all five fields have the same type, so a changed order here
    // would compile and silently shift the table's columns.
    D view, mapIcon, iconSize, clipboard, wallpaper;
};

// Short names keep the table readable in columns. None is a decoder value of its own, and
// LoadPicture() then returns an optional without a value, as the .jif and .txt checks below show.
constexpr D Loader = D::PictureFileLoader, Bmp = D::BmpReader, Jpeg = D::JpegDecoder, Lib = D::NViewLib,
            Icon = D::AssociatedIcon, None = D::Nothing;

// The thirteen picture extensions and the "any other extension" rule of each route.
const RouteRow routeTable[] = {
    //  ext       view    map icon  icon size clipboard wallpaper
    {".bmp", Loader, Bmp, Bmp, Lib, Lib},   {".jpg", Jpeg, Jpeg, Jpeg, Jpeg, Lib},
    {".jpeg", Jpeg, Jpeg, Jpeg, Jpeg, Lib}, {".jpe", Jpeg, Jpeg, Jpeg, Jpeg, Lib},
    {".ico", Loader, Icon, None, Lib, Lib}, {".wmf", Loader, Icon, None, Lib, Lib},
    {".emf", Loader, Icon, None, Lib, Lib}, {".jif", Lib, Icon, None, Lib, Lib},
    {".gif", Lib, Lib, Lib, Lib, Lib},      {".dib", Lib, Lib, Lib, Lib, Lib},
    {".rle", Lib, Lib, Lib, Lib, Lib},      {".pcx", Lib, Lib, Lib, Lib, Lib},
    {".tga", Lib, Lib, Lib, Lib, Lib},      {".exe", None, Icon, None, Lib, Lib},
    {".txt", None, Icon, None, Lib, Lib},   {".png", None, Icon, None, Lib, Lib},
    {"", None, Icon, None, Lib, Lib},
};

// The routes are checked with the real decoders, the theme's icons included.
const LinuxIcons desktopIcons;

} // namespace

TEST(PictureRoute, EveryExtensionReachesTheDecoderOfItsRoute)
{
    // The row for .jif, for example, expects NViewLib for View, AssociatedIcon for MapIcon and
    // Nothing for IconSize. EXPECT rather than ASSERT lets one run report every wrong cell.
    for (const RouteRow &row : routeTable) {
        const QString ext = QString::fromLatin1(row.ext);
        SCOPED_TRACE(row.ext);
        EXPECT_EQ(pictureDecoderFor(ext, PictureRoute::View), row.view);
        EXPECT_EQ(pictureDecoderFor(ext, PictureRoute::MapIcon), row.mapIcon);
        EXPECT_EQ(pictureDecoderFor(ext, PictureRoute::IconSize), row.iconSize);
        EXPECT_EQ(pictureDecoderFor(ext, PictureRoute::Clipboard), row.clipboard);
        EXPECT_EQ(pictureDecoderFor(ext, PictureRoute::Wallpaper), row.wallpaper);
    }
}

// The decoder comes from the name alone; upper-case extensions count as lower-case.
class PictureRouteFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        // The sides differ from each other and from the 32 x 32 icon expected below, so swapped
        // dimensions or an icon in place of the photo would show up in a size check.
        QImage image(40, 30, QImage::Format_RGB32);
        // Three different channel values let the pixel test below notice red and blue being
        // exchanged.
        image.fill(qRgb(200, 40, 90));
        jpeg = JpegCodec::encode(image, 90);
    }
    // Returns the path of the written file, ready to pass to LoadPicture().
    QString file(const QString &name, const QByteArray &bytes)
    {
        return writeTempFile(dir.path(), name, bytes);
    }

    // GoogleTest builds a new fixture for each test and QTemporaryDir deletes its folder when
    // destroyed, so files never carry over from one test to another.
    QTemporaryDir dir;
    QByteArray jpeg;
};

TEST_F(PictureRouteFiles, JpegNamesInAnyCaseReachTheJpegDecoder)
{
    for (const char *name : {"PHOTO.JPG", "photo.Jpeg", "photo.jpe"}) {
        const QString path = file(QString::fromLatin1(name), jpeg);
        // Wallpaper is left out because the table sends JPEG names to NViewLib there.
        for (PictureRoute route :
             {PictureRoute::View, PictureRoute::MapIcon, PictureRoute::IconSize, PictureRoute::Clipboard}) {
            SCOPED_TRACE(name);
            const std::optional<Picture> p = LoadPicture(path, route, desktopIcons);
            ASSERT_TRUE(p);
            EXPECT_EQ(p->kind(), Picture::Kind::Bitmap);
            EXPECT_EQ(p->size(), QSize(40, 30));
        }
    }
}

TEST_F(PictureRouteFiles, JifIsShownButDrawnAsItsIconAndNotMeasuredInMaps)
{
    const QString path = file(QStringLiteral("logo.jif"), jpeg);
    const std::optional<Picture> shown = LoadPicture(path, PictureRoute::View, desktopIcons);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->kind(), Picture::Kind::Bitmap);
    EXPECT_EQ(shown->size(), QSize(40, 30));

    const std::optional<Picture> zone = LoadPicture(path, PictureRoute::MapIcon, desktopIcons);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->kind(), Picture::Kind::Icon);
    // The file holds a 40 x 30 JPEG, so 32 x 32 shows that the icon was returned and not the
    // contents.
    EXPECT_EQ(zone->size(), QSize(32, 32));

    // No value is a different result from an empty picture: here the optional itself is unset.
    EXPECT_FALSE(LoadPicture(path, PictureRoute::IconSize, desktopIcons).has_value());

    const std::optional<Picture> copied = LoadPicture(path, PictureRoute::Clipboard, desktopIcons);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->size(), QSize(40, 30));
}

// A text file named .bmp: the view route's loader rejects it with its message,
// the wallpaper and clipboard routes give an empty bitmap and no error.
TEST_F(PictureRouteFiles, NotABitmapFailsOnTheViewRouteAndIsEmptyThroughTheStandIn)
{
    // The upper-case extension also checks that .BMP is routed like .bmp.
    const QString path = file(QStringLiteral("notes.BMP"), QByteArray("just some text, not a picture\r\n"));
    try {
        LoadPicture(path, PictureRoute::View, desktopIcons);
        // Reached only if LoadPicture() returns normally. FAIL() records the failure and returns
        // from the test; it doesn't rely on the catch below.
        FAIL() << "no error";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("bitmap"))) << e.message().toStdString();
    }
    // MapIcon sends .bmp to BmpReader rather than PictureFileLoader, so this covers a second
    // decoder that rejects the same text.
    EXPECT_THROW(LoadPicture(path, PictureRoute::MapIcon, desktopIcons), GlimError);
    for (PictureRoute route : {PictureRoute::Clipboard, PictureRoute::Wallpaper}) {
        const std::optional<Picture> p = LoadPicture(path, route, desktopIcons);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->kind(), Picture::Kind::Bitmap);
        EXPECT_TRUE(p->isEmpty());
    }
}

// The contents play no part in the choice: a JPEG named .bmp reaches the BMP
// reader on the view route (and fails), while the stand-in decodes any JPEG.
TEST_F(PictureRouteFiles, TheExtensionAloneChoosesTheDecoder)
{
    const QString path = file(QStringLiteral("really-a-jpeg.bmp"), jpeg);
    EXPECT_THROW(LoadPicture(path, PictureRoute::View, desktopIcons), GlimError);
    // The same file succeeds here because the wallpaper route hands .bmp to NViewLib, which goes
    // by the file's signature.
    const std::optional<Picture> wall = LoadPicture(path, PictureRoute::Wallpaper, desktopIcons);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->size(), QSize(40, 30));
}

TEST_F(PictureRouteFiles, JpegFilesGoThroughTheStandInOnTheWallpaperRoute)
{
    const QString bad = file(QStringLiteral("broken.jpg"), jpeg.left(40));
    // Clipboard sends .jpg to JpegDecoder, which throws on the 40 bytes that are left, while the
    // wallpaper route below gives an empty picture for the same file.
    EXPECT_THROW(LoadPicture(bad, PictureRoute::Clipboard, desktopIcons), GlimError);
    const std::optional<Picture> wall = LoadPicture(bad, PictureRoute::Wallpaper, desktopIcons);
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->isEmpty());
}

TEST_F(PictureRouteFiles, MissingFiles)
{
    const QString missing = dir.path() + QStringLiteral("/gone.jpg");
    try {
        LoadPicture(missing, PictureRoute::View, desktopIcons);
        FAIL() << "no error";
    } catch (const GlimError &e) {
        // The message has to contain the full path, not just the file name.
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }
    EXPECT_TRUE(LoadPicture(missing, PictureRoute::Wallpaper, desktopIcons)->isEmpty());
    // No file, no associated icon: an empty icon that draws nothing.
    const std::optional<Picture> icon =
        LoadPicture(dir.path() + QStringLiteral("/gone.exe"), PictureRoute::MapIcon, desktopIcons);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->kind(), Picture::Kind::Icon);
    EXPECT_TRUE(icon->isEmpty());
    // The name becomes gone.jpg.txt and only the last extension counts. View has no decoder for
    // .txt, so the missing file gives no value instead of an error.
    EXPECT_FALSE(LoadPicture(missing + QStringLiteral(".txt"), PictureRoute::View, desktopIcons).has_value());
}

TEST(PictureRoute, IconsStayIconsOnTheViewRouteAndBecomeBitmapsOnTheClipboard)
{
    GLIMMER_REQUIRE_FIXTURES();
    const QString path = GLIMMER_FIXTURE("modern-install-full.ico");
    const std::optional<Picture> shown = LoadPicture(path, PictureRoute::View, desktopIcons);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->kind(), Picture::Kind::Icon);
    EXPECT_EQ(shown->size(), QSize(48, 48));
    // The clipboard route sends .ico to NViewLib, which returns plain image pixels, so the kind
    // changes while the size stays 48 x 48.
    const std::optional<Picture> copied = LoadPicture(path, PictureRoute::Clipboard, desktopIcons);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->kind(), Picture::Kind::Bitmap);
    EXPECT_EQ(copied->size(), QSize(48, 48));
    EXPECT_EQ(LoadPicture(path, PictureRoute::MapIcon, desktopIcons)->kind(), Picture::Kind::Icon);
}

// Bitmaps share their pixels: copying a picture copies no pixels, and a
// 24-bit JPEG is already in the transforms' layout.
TEST_F(PictureRouteFiles, PicturesSharePixelsAndGiveBgrRows)
{
    const std::optional<Picture> p =
        LoadPicture(file(QStringLiteral("a.jpg"), jpeg), PictureRoute::View, desktopIcons);
    ASSERT_TRUE(p);
    const Picture copy = *p;
    // constBits() doesn't detach a shared QImage as bits() may, so equal pointers prove that both
    // pictures use one buffer.
    EXPECT_EQ(copy.image().constBits(), p->image().constBits());
    EXPECT_EQ(p->image().format(), QImage::Format_BGR888);
    const QImage rows = toBgr24(p->image());
    // toBgr24() must hand back an image already in BGR888 without copying it, hence the same
    // address.
    EXPECT_EQ(rows.constBits(), p->image().constBits());
    const uchar *px = rows.constScanLine(0);
    // The fixture filled the image with red 200, green 40 and blue 90. JPEG is lossy, so each byte
    // may differ by up to 3.
    EXPECT_NEAR(px[0], 90, 3);  // blue
    EXPECT_NEAR(px[1], 40, 3);  // green
    EXPECT_NEAR(px[2], 200, 3); // red
}

// A PCX or TGA file cut before its first complete row is an error naming the file on every
// route, though the stand-in decoder itself stays silent; one cut later shows its rows.
TEST_F(PictureRouteFiles, CutBeforeTheFirstRowIsAnErrorNamingTheFile)
{
    // An 18-byte TGA header with every field zero except those set below. A row is 4 pixels of 3
    // bytes, 12 bytes in all.
    QByteArray tga(18, '\0');
    tga[2] = 2;   // true-colour
    tga[12] = 4;  // 4 x 2
    tga[14] = 2;
    tga[16] = 24;
    // Six bytes of pixel data are half of the first row.
    const QString cut = file(QStringLiteral("cut.tga"), tga + QByteArray(6, '\x7F'));
    for (PictureRoute route : {PictureRoute::View, PictureRoute::MapIcon, PictureRoute::IconSize,
                               PictureRoute::Clipboard, PictureRoute::Wallpaper}) {
        try {
            LoadPicture(cut, route, desktopIcons);
            // ADD_FAILURE() doesn't leave the test, so the remaining routes are still tried.
            ADD_FAILURE() << "no error";
        } catch (const GlimError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The picture file %1 ends before its first complete row").arg(cut));
        }
    }
    // The decoder called directly returns a null image for the same file, so the error above is
    // raised outside it, on the way through LoadPicture().
    EXPECT_TRUE(NViewLibLoad(cut).isNull());
    // Twelve bytes complete one row of the two, which is enough for a picture of the full size.
    const QString oneRow = file(QStringLiteral("half.tga"), tga + QByteArray(12, '\x7F'));
    const std::optional<Picture> p = LoadPicture(oneRow, PictureRoute::View, desktopIcons);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size(), QSize(4, 2));
    // With the header's last byte zero, TGA stores rows from the bottom up. The one row present is
    // therefore y = 1, and the missing row y = 0 stays transparent.
    EXPECT_EQ(p->image().pixel(0, 1), qRgb(0x7F, 0x7F, 0x7F));
    EXPECT_EQ(qAlpha(p->image().pixel(0, 0)), 0);
}
