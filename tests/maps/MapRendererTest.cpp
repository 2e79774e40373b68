/*
 * Checks what RenderMap does with a picture and the lines of a map: which pixels change, where the
 * surface is placed and what is reported back. A test joins header() with record() or textRecord()
 * lists, renders them over a simple base image and compares the result with that base. Where
 * nothing may be painted, several tests compare constBits() instead, which shows that the result
 * still shares the base's buffer. The MapRender fixture holds the folder for zone pictures and the
 * icon look-up, and the parameterised suites that need files derive from it.
 */
#include "maps/MapRenderer.h"
#include "maps/MapsTestUtil.h"
#include "picture/LoadPicture.h"
#include "platform/icons/AssociatedIcon.h"
#include "platform/icons/LinuxIcons.h"
#include "support/FakeIcons.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace HimFormat;
using MapRenderer::RenderedMap;
using MapRenderer::RenderMap;
using MapRenderer::SurfaceGeometry;
using MapsTest::changedArea;
using MapsTest::filled;
using MapsTest::header;
using MapsTest::record;
using MapsTest::textRecord;

namespace
{

// These are QRgb values, 0xAARRGGBB with full alpha, as QImage::pixel() returns them. The
// transparent colour in a record has red in its lowest byte instead, so pure red is 0xffff0000
// here but 255 there, and blue is 0xff0000 there.
constexpr QRgb green = 0xff00ff00;
constexpr QRgb red = 0xffff0000;
constexpr QRgb blue = 0xff0000ff;
const QSize window(1000, 700);

QImage rgb32(const QImage &image)
{
    // QImage's equality is false for images of different formats, and pixel() would include alpha,
    // so results are brought to one opaque format before they are compared.
    return image.convertToFormat(QImage::Format_RGB32);
}

// GoogleTest makes a new fixture object for each test, so no test meets the files of another.
// QTemporaryDir deletes its folder when the object goes.
class MapRender : public ::testing::Test
{
protected:
    // Writes image as a 24-bit .bmp (or whatever the name's extension says) and gives its path.
    QString picture(const char *name, const QImage &image)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void. After a failed save the test is marked as failed but carries on with the
        // path.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // A 4 x 4 bitmap: red corners around a blue middle.
    QString cornered(const char *name = "corners.bmp")
    {
        QImage image = filled(4, 4, blue);
        // Keying out red (255) removes just these corners, and the bounding box of the blue that
        // remains is still the full 4 x 4.
        for (const QPoint p : {QPoint(0, 0), QPoint(3, 0), QPoint(0, 3), QPoint(3, 3)})
            image.setPixel(p, red);
        return picture(name, image);
    }

    FakeIcons icons;
    QTemporaryDir dir;
};

struct CentreCase {
    QSize window;
    QSize picture;
    // Expected position of the surface. It goes negative when the picture is larger than the area
    // it is centred in.
    int left;
    int top;
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stand beside the type it
// prints. Without it a failing case would be shown as raw bytes.
void PrintTo(const CentreCase &c, std::ostream *os)
{
    *os << "window " << c.window.width() << "x" << c.window.height() << " picture " << c.picture.width()
        << "x" << c.picture.height();
}

class CentrePlacement : public ::testing::TestWithParam<CentreCase>
{
};

// The area is the window less 156 columns and 20 rows, so 1000 x 700 leaves 844 x 680. Area and
// picture are halved separately, and a half ending in .5 goes to the even neighbour. Halving the
// difference once would not do: (801 - 3) / 2 is 399, while the second case expects 400 - 2 = 398.
TEST_P(CentrePlacement, naturalSizeCentredInWindowLessSideBarAndCaption)
{
    const CentreCase c = GetParam();
    const FakeIcons icons{};
    // Lines 1-4 say something else; "center" wins.
    const RenderedMap map = RenderMap(filled(c.picture.width(), c.picture.height(), green),
                                      header(1, 2, 3, 4, QStringLiteral("center")), c.window, icons);
    // Fatal, since the next line dereferences the optional.
    ASSERT_TRUE(map.surface.has_value());
    EXPECT_EQ(*map.surface, (SurfaceGeometry{c.left, c.top, c.picture.width(), c.picture.height()}));
}

// The odd sizes tell the rounding rules apart. Rounding halves up would put the first case at 422
// - 151 = 271 instead of 272, and cutting them off would put the second at 400 - 1 = 399 instead
// of 398.
INSTANTIATE_TEST_SUITE_P(Table, CentrePlacement,
                         ::testing::Values(
                             // area 844 x 680; halves 150.5 -> 150 and 100.5 -> 100
                             CentreCase{{1000, 700}, {301, 201}, 422 - 150, 340 - 100},
                             // area 801 x 701: 400.5 -> 400, 350.5 -> 350; picture halves 1.5 -> 2, 2.5 -> 2
                             CentreCase{{957, 721}, {3, 5}, 398, 348},
                             // area 803 x 703: 401.5 -> 402, 351.5 -> 352; 3.5 -> 4, 4.5 -> 4
                             CentreCase{{959, 723}, {7, 9}, 398, 348},
                             // a picture larger than the window lies partly outside it
                             CentreCase{{400, 300}, {1000, 800}, 122 - 500, 140 - 400}));

struct PlacementWordCase {
    const char *word;
};

void PrintTo(const PlacementWordCase &c, std::ostream *os)
{
    *os << '"' << c.word << '"';
}

class OtherPlacement : public ::testing::TestWithParam<PlacementWordCase>
{
};

// These words miss "center" by case, a leading space or spelling, or are empty, so the word has to
// match exactly. The header's numbers are then taken as they are: a negative left stays negative,
// and 640 x 480 stands although the picture is 50 x 40.
TEST_P(OtherPlacement, appliesHeaderLinesOneToFour)
{
    const FakeIcons icons{};
    const RenderedMap map = RenderMap(
        filled(50, 40, green), header(-5, 7, 640, 480, QString::fromUtf8(GetParam().word)), window, icons);
    ASSERT_TRUE(map.surface.has_value());
    EXPECT_EQ(*map.surface, (SurfaceGeometry{-5, 7, 640, 480}));
}

INSTANTIATE_TEST_SUITE_P(Table, OtherPlacement,
                         ::testing::Values(PlacementWordCase{""}, PlacementWordCase{"Center"},
                                           PlacementWordCase{" center"}, PlacementWordCase{"centre"}));

TEST_F(MapRender, headerOnlyMapPlacesTheSurfaceAndSharesThePicture)
{
    const QImage base = filled(50, 40, green);
    const RenderedMap map = RenderMap(base, header(3, 4, 100, 80), window, icons);
    EXPECT_EQ(map.surface, (SurfaceGeometry{3, 4, 100, 80}));
    // constBits() reads the buffer without detaching it, as bits() might, so equal pointers mean
    // that both images share one buffer.
    EXPECT_EQ(map.image.constBits(), base.constBits()) << "nothing painted, nothing copied";
}

TEST_F(MapRender, emptyOrDamagedMapPaintsAndPlacesNothing)
{
    const QImage base = filled(50, 40, green);
    // With no lines there is no header to take a position from, so the surface stays unset.
    const RenderedMap empty = RenderMap(base, {}, window, icons);
    EXPECT_FALSE(empty.surface.has_value());
    EXPECT_EQ(empty.image, base);

    // A picture zone followed by a cut-off record.
    QStringList damaged = header() + record(QStringLiteral("b1"), 0, 0, cornered()) + QStringList{"1", "2"};
    // The list has 9 header lines, one full record of 19 and 2 stray lines. The first record is
    // complete and its bitmap exists, yet neither it nor the header's placement is used: a damaged
    // map is dropped as a whole.
    const RenderedMap map = RenderMap(base, damaged, window, icons);
    EXPECT_FALSE(map.surface.has_value());
    EXPECT_EQ(map.image, base);
}

struct KeyCase {
    const char *name;
    int transparent;         // record offset 14
    QList<QPoint> vanishing; // pixels of the 4 x 4 zone picture that are left out
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface is added to MapRender because TestWithParam would bring in a second
// ::testing::Test base.
class TransparentColour : public MapRender, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(TransparentColour, pixelsOfExactlyThatColourAreLeftOut)
{
    const KeyCase c = GetParam();
    const QImage base = filled(10, 10, green);
    const RenderedMap map = RenderMap(
        base, header() + record(QStringLiteral("b1"), 2, 3, cornered(), c.transparent), window, icons);
    const QImage out = rgb32(map.image);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3);
            const bool vanishes = c.vanishing.contains(QPoint(x, y));
            // A left-out pixel shows the green base under it, the others their own colour. Key 255
            // turns the four corners green; key 254, one step away, leaves all 16 pixels as they
            // were, so there is no tolerance.
            const QRgb expected = vanishes ? green : (corner ? red : blue);
            EXPECT_EQ(out.pixel(2 + x, 3 + y), expected) << x << "," << y;
        }
    }
    // Catches pixels changed outside the zone. QRect::contains() is false for a null rectangle, so
    // it also fails when nothing was painted.
    EXPECT_TRUE(QRect(2, 3, 4, 4).contains(changedArea(base, out)));
}

const QList<QPoint> corners = {QPoint(0, 0), QPoint(3, 0), QPoint(0, 3), QPoint(3, 3)};
QList<QPoint> middle()
{
    // Built from corners, so that the two lists together cover the 4 x 4 picture exactly once: 4
    // corners and 12 others.
    QList<QPoint> m;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (!corners.contains(QPoint(x, y)))
                m << QPoint(x, y);
    return m;
}

// The last argument turns each case's name into part of the test name, so the names must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, TransparentColour,
                         ::testing::Values(KeyCase{"pureRed", 255, corners},
                                           KeyCase{"blue", 0xff0000, middle()}, KeyCase{"nearlyRed", 254, {}},
                                           KeyCase{"black", 0, {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MapRender, zonePartlyOutsideThePictureShowsItsVisiblePart)
{
    QImage quarter = filled(4, 4, blue);
    // With the zone at -2,-2 the source pixels (3, 3) and (2, 2) land on (1, 1) and (0, 0). If the
    // picture were pushed into view instead of cut, (0, 0) would show the blue source pixel (0,
    // 0).
    quarter.setPixel(3, 3, red);
    quarter.setPixel(2, 2, 0xff123456);
    const QString path = picture("quarters.bmp", quarter);
    const QImage out =
        rgb32(RenderMap(filled(5, 5, green), header() + record(QStringLiteral("b1"), -2, -2, path, 0), window,
                        icons)
                  .image);
    EXPECT_EQ(out.pixel(0, 0), 0xff123456u);
    EXPECT_EQ(out.pixel(1, 1), red);
    EXPECT_EQ(out.pixel(1, 0), blue);
    EXPECT_EQ(changedArea(filled(5, 5, green), out), QRect(0, 0, 2, 2));
}

struct OverlapCase {
    bool redFirst;
    QRgb overlap;
};

void PrintTo(const OverlapCase &c, std::ostream *os)
{
    *os << (c.redFirst ? "red first" : "blue first");
}

class Overlap : public MapRender, public ::testing::WithParamInterface<OverlapCase>
{
};

TEST_P(Overlap, laterRecordIsOnTop)
{
    const QString r = picture("red.bmp", filled(6, 6, red));
    const QString b = picture("blue.bmp", filled(6, 6, blue));
    // The squares cover 0 to 5 and 3 to 8 in both directions, so they share 3 to 5. The key is
    // pure green, which neither square contains, so no pixel drops out and only the order decides
    // what (4, 4) shows.
    const QStringList first = record(QStringLiteral("b1"), 0, 0, GetParam().redFirst ? r : b, 0x00ff00);
    const QStringList second = record(QStringLiteral("b1"), 3, 3, GetParam().redFirst ? b : r, 0x00ff00);
    const QImage out =
        rgb32(RenderMap(filled(10, 10, green), header() + first + second, window, icons).image);
    EXPECT_EQ(out.pixel(4, 4), GetParam().overlap);
    EXPECT_EQ(out.pixel(1, 1), GetParam().redFirst ? red : blue);
    EXPECT_EQ(out.pixel(8, 8), GetParam().redFirst ? blue : red);
}

INSTANTIATE_TEST_SUITE_P(Table, Overlap, ::testing::Values(OverlapCase{true, blue}, OverlapCase{false, red}));

TEST_F(MapRender, onlyTextAndPictureKindsPaint)
{
    const QString path = cornered();
    const QImage base = filled(10, 10, green);
    QStringList lines = header();
    // Near misses of the picture kind: another digit or letter, upper case, a trailing space,
    // nothing at all. The path leads to a good bitmap, so only the kind can keep these records
    // from painting.
    for (const char *kind : {"b0", "x9", "B1", "b1 ", "t2", ""})
        lines += record(QString::fromUtf8(kind), 1, 1, path);
    lines += textRecord(QStringLiteral("never"), 1, 1, 0, 0, 10, QStringLiteral("n"), 0xffffff);
    // A record has 19 lines, so this is the kind line of the text record just added. Cut down to
    // "t" it no longer counts as text.
    lines[lines.size() - 19 + Kind] = QStringLiteral("t");
    const RenderedMap map = RenderMap(base, lines, window, icons);
    EXPECT_EQ(map.image.constBits(), base.constBits());
    // A record of an unknown kind is passed over without being reported as undrawn.
    EXPECT_TRUE(map.undrawn.isEmpty());
}

TEST_F(MapRender, deletedZonePictureLeavesThePictureUntouched)
{
    const QString path = cornered();
    // The file is written first and then removed, so the record is complete and only its picture
    // is gone. Such a zone is not listed in undrawn, unlike one whose file exists but cannot be
    // decoded.
    ASSERT_TRUE(QFile::remove(path));
    const QImage base = filled(10, 10, green);
    const RenderedMap map =
        RenderMap(base, header() + record(QStringLiteral("b1"), 1, 1, path), window, icons);
    EXPECT_EQ(map.image.constBits(), base.constBits());
    EXPECT_TRUE(map.undrawn.isEmpty()) << "silently";
}

struct IconCase {
    const char *name;
    QByteArray contents;
};

void PrintTo(const IconCase &c, std::ostream *os)
{
    *os << c.name;
}

class AssociatedIconZone : public MapRender, public ::testing::WithParamInterface<IconCase>
{
};

// Renders through the LinuxIcons look-up and builds the expected picture separately, by painting
// the icon of AssociatedIcon::forFile at the zone's corner. Exact equality rules out scaling to
// the record's 200 x 150 and any other blending of the icon's alpha.
TEST_P(AssociatedIconZone, isDrawnAtItsNaturalSizeWithItsOwnAlpha)
{
    const QString path = dir.filePath(QString::fromUtf8(GetParam().name));
    writeFileBytes(path, GetParam().contents);
    QStringList zone = record(QStringLiteral("b1"), 20, 10, path, 0);
    zone[Width] = QStringLiteral("200"); // the record's size plays no part
    zone[Height] = QStringLiteral("150");
    const QImage base = filled(100, 80, green);
    const LinuxIcons theme{};
    const QImage out = rgb32(RenderMap(base, header() + zone, window, theme).image);

    const QImage icon = AssociatedIcon::forFile(path);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    QImage expected = base;
    // The temporary painter is destroyed at the end of this statement, which finishes the painting
    // before the comparison. Painting detaches expected from base, so base stays plain green.
    QPainter(&expected).drawImage(20, 10, icon);
    EXPECT_EQ(out, rgb32(expected));
    EXPECT_TRUE(QRect(20, 10, 32, 32).contains(changedArea(base, out)));
}

INSTANTIATE_TEST_SUITE_P(Table, AssociatedIconZone,
                         ::testing::Values(IconCase{"tool.exe", "MZ\x90\x00"},
                                           IconCase{"script.sh", "#!/bin/sh\nexit 0\n"},
                                           // a picture kind the zone route does not decode: its icon
                                           IconCase{"photo.png", "\x89PNG\r\n\x1a\n"},
                                           IconCase{"notes.txt", "text"}),
                         [](const auto &info) {
                             // GoogleTest does not take a dot in a test name, so "tool.exe"
                             // becomes "tool".
                             std::string n = info.param.name;
                             return n.substr(0, n.find('.'));
                         });

TEST_F(MapRender, iconZonesAskTheLookUpForTheirFileAndDrawWhatItGives)
{
    const QString tool = dir.filePath(QStringLiteral("tool.exe"));
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    writeFileBytes(tool, "MZ");
    writeFileBytes(notes, "text");
    // Never written, so this record names a file that does not exist.
    const QString gone = dir.filePath(QStringLiteral("gone.exe"));
    const QImage base = filled(100, 80, green);
    const QStringList lines = header() + record(QStringLiteral("b1"), 5, 6, tool, 0) +
                              record(QStringLiteral("b1"), 60, 40, cornered(), 255) +
                              record(QStringLiteral("b1"), 0, 0, gone, 0) +
                              record(QStringLiteral("b1"), 80, 70, notes, 0);
    const QImage out = rgb32(RenderMap(base, lines, window, icons).image);

    // Bitmaps are decoded, not looked up; a missing file is not asked for.
    EXPECT_EQ(icons.asked, (QStringList{tool, notes}));
    EXPECT_EQ(out.pixel(5, 6), FakeIcons::colour);
    // A 32 x 32 icon at 5,6 covers columns 5 to 36 and rows 6 to 37, so this is its last pixel and
    // (37, 38) lies just outside.
    EXPECT_EQ(out.pixel(36, 37), FakeIcons::colour);
    EXPECT_EQ(out.pixel(37, 38), green);
    // From 80,70 only 20 x 10 pixels of the icon fit into the 100 x 80 picture, and this is the
    // last of them.
    EXPECT_EQ(out.pixel(99, 79), FakeIcons::colour) << "cut at the picture's edge";
    EXPECT_EQ(out.pixel(61, 41), blue);
}

TEST_F(MapRender, undecodableZonePicturePaintsNothingAndIsReported)
{
    const QString bmp = dir.filePath(QStringLiteral("broken.bmp"));
    const QString gif = dir.filePath(QStringLiteral("broken.gif"));
    writeFileBytes(bmp, "BM not really");
    writeFileBytes(gif, "GIF89a");
    const QString good = cornered();
    const QImage base = filled(10, 10, green);
    const QStringList lines = header() + record(QStringLiteral("b1"), 0, 0, bmp) +
                              record(QStringLiteral("b1"), 5, 5, good, 255) +
                              record(QStringLiteral("b1"), 0, 0, gif);
    const RenderedMap map = RenderMap(base, lines, window, icons);
    ASSERT_EQ(map.undrawn.size(), 2);
    // off is the index of the record's first line in the whole list, header included. The three
    // records start at 9, 28 and 47, and the good one at 28 is not reported.
    EXPECT_EQ(map.undrawn[0].off, 9);
    EXPECT_EQ(map.undrawn[0].path, bmp);
    EXPECT_FALSE(map.undrawn[0].reason.isEmpty());
    EXPECT_EQ(map.undrawn[1].off, 47);
    // The zone's red corners are keyed out, but the blue pixels along its edges still span the
    // full 4 x 4.
    EXPECT_EQ(changedArea(base, map.image), QRect(5, 5, 4, 4)) << "the good zone between them is drawn";
}

TEST_F(MapRender, renderingTwiceEqualsOnceAndNeverPaintsTheSource)
{
    const QImage base = filled(120, 60, green);
    // copy() makes a deep copy. An assignment would share the buffer, and a write into it could
    // then change both images and go unnoticed.
    const QImage untouched = base.copy();
    const QStringList lines =
        header() + record(QStringLiteral("b1"), 4, 4, cornered(), 255) +
        textRecord(QStringLiteral("Twice"), 10, 20, 0, 0, 12, QStringLiteral("b"), 0xff);
    const RenderedMap once = RenderMap(base, lines, window, icons);
    const RenderedMap twice = RenderMap(base, lines, window, icons);
    // Makes sure that something was drawn; otherwise the two results could be equal merely because
    // both are empty of zones.
    EXPECT_NE(once.image, rgb32(base));
    EXPECT_EQ(once.image, twice.image);
    EXPECT_EQ(once.surface, twice.surface);
    EXPECT_EQ(base, untouched);
}

struct BaseCase {
    const char *name;
    QImage base;
    // Format expected of the rendered image, which may differ from that of the base.
    QImage::Format format;
};

void PrintTo(const BaseCase &c, std::ostream *os)
{
    *os << c.name;
}

class BaseFormats : public MapRender, public ::testing::WithParamInterface<BaseCase>
{
};

// Indexed and 24-bit bases come back as RGB32, while RGB32 and premultiplied ARGB keep their
// format. The base is converted in the same way here, so that pixels outside the zone can be
// compared exactly, alpha included.
TEST_P(BaseFormats, zonesArePaintedAndTheRestKept)
{
    const BaseCase c = GetParam();
    const RenderedMap map =
        RenderMap(c.base, header() + record(QStringLiteral("b1"), 1, 1, cornered(), 255), window, icons);
    EXPECT_EQ(map.image.format(), c.format);
    const QImage expectedBase = c.base.convertToFormat(c.format);
    for (int y = 0; y < c.base.height(); ++y) {
        for (int x = 0; x < c.base.width(); ++x) {
            // The zone covers 1 to 4 in both directions. Its four red corners match key 255, so
            // the base must show through there.
            const bool inZone =
                QRect(1, 1, 4, 4).contains(x, y) &&
                !QList{QPoint(1, 1), QPoint(4, 1), QPoint(1, 4), QPoint(4, 4)}.contains(QPoint(x, y));
            EXPECT_EQ(map.image.pixel(x, y), inZone ? blue : expectedBase.pixel(x, y)) << x << "," << y;
        }
    }
}

// A checkerboard of two colours, neither of them blue, so the zone cannot be stored with this
// palette. For an indexed image setPixel() takes a palette index, here 0 or 1.
QImage indexedBase()
{
    QImage image(8, 6, QImage::Format_Indexed8);
    image.setColorTable({0xff102030, 0xff405060});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, (x + y) % 2);
    return image;
}

// Carries alpha, so a result that lost it would differ outside the zone. The clear pixel at (7, 5)
// lies beyond the zone, which ends at column and row 4.
QImage iconBase()
{
    QImage image = filled(8, 6, 0x80ff0000, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(7, 5, 0x00000000);
    return image;
}

INSTANTIATE_TEST_SUITE_P(Table, BaseFormats,
                         ::testing::Values(BaseCase{"indexed8", indexedBase(), QImage::Format_RGB32},
                                           BaseCase{"bgr888", filled(8, 6, 0xff336699, QImage::Format_BGR888),
                                                    QImage::Format_RGB32},
                                           BaseCase{"rgb32", filled(8, 6, 0xff336699), QImage::Format_RGB32},
                                           BaseCase{"iconWithAlpha", iconBase(),
                                                    QImage::Format_ARGB32_Premultiplied}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MapRender, coordinatesFarOutsideThePictureDrawNothing)
{
    const QImage base = filled(10, 10, green);
    QStringList lines = header();
    // Starting at the largest int, the right edge of a 4-pixel picture no longer fits into 32
    // bits.
    lines += record(QStringLiteral("b1"), std::numeric_limits<int>::max(), 0, cornered(), 0);
    lines += record(QStringLiteral("b1"), std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                    cornered("c2.bmp"), 0);
    // left + text offset overflows 32 bits
    lines += textRecord(QStringLiteral("far"), std::numeric_limits<int>::max(), 0,
                        std::numeric_limits<int>::max(), 0, 10, QStringLiteral("n"), 0);
    // Both vertical terms are at the smallest int, so their sum overflows downwards. The point
    // size is the largest int, which would not fit either once scaled by 96 / 72.
    lines +=
        textRecord(QStringLiteral("far"), 0, std::numeric_limits<int>::min(), 0,
                   std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), QStringLiteral("n"), 0);
    const RenderedMap map = RenderMap(base, lines, window, icons);
    EXPECT_EQ(map.image.constBits(), base.constBits());
}

// The zone pictures of real files come out as their decoders give them.
struct FixtureCase {
    const char *fixture;
};

void PrintTo(const FixtureCase &c, std::ostream *os)
{
    *os << c.fixture;
}

class FixtureZone : public MapRender, public ::testing::WithParamInterface<FixtureCase>
{
};

TEST_P(FixtureZone, isPaintedPixelForPixelAsDecoded)
{
    GLIMMER_REQUIRE_FIXTURES();
    const QString path = fixturesDir() + QLatin1Char('/') + QString::fromUtf8(GetParam().fixture);
    const std::optional<Picture> decoded = LoadPicture(path, PictureRoute::MapIcon, icons);
    ASSERT_TRUE(decoded && decoded->kind() == Picture::Kind::Bitmap && !decoded->isEmpty());
    const QImage bitmap = rgb32(decoded->image());
    // The colour of the top-left pixel is made transparent.
    const QRgb key = bitmap.pixel(0, 0);
    // Puts red in the lowest byte, as records store it: a pixel 0xff123456 gives 0x563412.
    const int keyValue = qRed(key) | (qGreen(key) << 8) | (qBlue(key) << 16);

    // The base is 20 pixels larger each way, so a zone at 7,9 fits whole, with 13 columns free on
    // its right and 11 rows below.
    const QImage base = filled(bitmap.width() + 20, bitmap.height() + 20, 0xff010203);
    const QImage out = rgb32(
        RenderMap(base, header() + record(QStringLiteral("b1"), 7, 9, path, keyValue), window, icons).image);
    int keyed = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const bool isKey = bitmap.pixel(x, y) == key;
            keyed += isKey;
            // Fatal, so that a wrong decode stops at its first pixel instead of reporting each
            // one. The base has one colour, so its pixel (0, 0) stands for whatever lies under a
            // keyed pixel.
            ASSERT_EQ(out.pixel(7 + x, 9 + y), isKey ? base.pixel(0, 0) : bitmap.pixel(x, y))
                << x << "," << y;
        }
    }
    // The top-left pixel supplied the key and so counts at least once.
    EXPECT_GT(keyed, 0);
    EXPECT_TRUE(QRect(7, 9, bitmap.width(), bitmap.height()).contains(changedArea(base, out)));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureZone,
                         ::testing::Values(FixtureCase{"rgb24.bmp"}, FixtureCase{"pal8rle.bmp"},
                                           FixtureCase{"testorig.jpe"}, FixtureCase{"hopper_gray.jpeg"},
                                           FixtureCase{"hopper.gif"}, FixtureCase{"mysha.pcx"},
                                           FixtureCase{"utc24.tga"}, FixtureCase{"nsis_win_wizard.dib"}));

TEST_F(MapRender, metafilePictureGetsItsZonesOnItsBitmap)
{
    GLIMMER_REQUIRE_FIXTURES();
    const std::optional<Picture> wmf =
        LoadPicture(GLIMMER_FIXTURE("anim0002.wmf"), PictureRoute::View, icons);
    ASSERT_TRUE(wmf && wmf->kind() == Picture::Kind::Metafile);
    const QImage base = wmf->toImage();
    // Zone positions count pixels of the base, so the bitmap must have the metafile's own size for
    // 30,40 to mean the same spot in both.
    ASSERT_EQ(base.size(), wmf->size());
    const RenderedMap map =
        RenderMap(base, header() + record(QStringLiteral("b1"), 30, 40, cornered(), 255), window, icons);
    // Pixel (1, 1) of the zone picture, part of its blue middle; (30, 40) is a red corner and is
    // left out.
    EXPECT_EQ(rgb32(map.image).pixel(31, 41), blue);
    EXPECT_TRUE(QRect(30, 40, 4, 4).contains(changedArea(base, map.image)));
}

} // namespace

// Icon zones are reported with the pixels under them, so that a screen with more pixels than
// the picture can draw them again at its own resolution; not when a later zone covers them.
TEST_F(MapRender, iconZonesAreReportedWithThePixelsUnderThemUnlessCovered)
{
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    writeFileBytes(path, "text");
    const QImage base = filled(100, 80, green);
    const RenderedMap alone = RenderMap(base, header() + record(QStringLiteral("b1"), 90, 10, path, 0), window, icons);
    ASSERT_EQ(alone.icons.size(), 1);
    EXPECT_EQ(alone.icons[0].rect, QRect(90, 10, 10, 32)); // clipped to the picture
    EXPECT_EQ(alone.icons[0].iconOffset, QPoint(0, 0));
    EXPECT_EQ(alone.icons[0].path, path);
    // under holds the pixels from before the icon was drawn, clipped like rect, so the icon can be
    // drawn afresh without blending over its first drawing.
    EXPECT_EQ(rgb32(alone.icons[0].under), rgb32(base.copy(90, 10, 10, 32)));

    const RenderedMap leftCut = RenderMap(base, header() + record(QStringLiteral("b1"), -5, 0, path, 0), window, icons);
    ASSERT_EQ(leftCut.icons.size(), 1);
    // Five columns are cut off on the left, so what is visible starts at column 5 of the icon. A
    // cut on the right, as above, leaves the offset at 0.
    EXPECT_EQ(leftCut.icons[0].iconOffset, QPoint(5, 0));

    // A text zone painted over the icon afterwards: the icon is left as painted.
    const QStringList covered = header() + record(QStringLiteral("b1"), 10, 10, path, 0) +
                                textRecord(QStringLiteral("WWWW"), 8, 12, 0, 0, 14, QStringLiteral("b"), 0xff);
    // The icon covers 10 to 41 in both directions, and the text cell from 8,12 runs into it.
    EXPECT_TRUE(RenderMap(base, covered, window, icons).icons.isEmpty());
    // One painted elsewhere leaves it reported.
    const QStringList apart = header() + record(QStringLiteral("b1"), 10, 10, path, 0) +
                              textRecord(QStringLiteral("WWWW"), 50, 50, 0, 0, 10, QStringLiteral("b"), 0xff);
    // This text starts at 50,50, past the icon's last pixel at 41,41.
    EXPECT_EQ(RenderMap(base, apart, window, icons).icons.size(), 1);
}

TEST(AssociatedIconAtRatio, isDrawnAtTheRatiosPixels)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    writeFileBytes(path, "text");
    const QImage two = AssociatedIcon::forFile(path, 2.0);
    EXPECT_EQ(two.size(), QSize(64, 64));
    // The ratio is stored in the image, so its 64 pixels still take up 32 units when painted.
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    EXPECT_EQ(AssociatedIcon::forFile(path, 1.0).size(), QSize(32, 32));
    // fallbackIcon takes a size in pixels, whereas the second argument of forFile is a ratio.
    EXPECT_EQ(AssociatedIcon::fallbackIcon(64).size(), QSize(64, 64));
}
