/*
 * Exercises the edits on a map kept as one flat list of lines: 9 header lines, then 19 lines for
 * each record, so records start at 9, 28, 47 and so on. Tests of line edits build such a list with
 * mapWith, change the record at an offset and compare the lines. The others check plain functions
 * for menus, style letters, frame geometry and picture sizes, which need no map.
 */
#include "maps/HimFormat.h"
#include "maps/MapEdits.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace MapEdits;

namespace
{

// Each record is made at a different point, so a record changed by mistake can be told from its
// neighbour.
QStringList mapWith(int records)
{
    QStringList lines = HimFormat::editorStartHeader(QRect(0, 0, 200, 100), 0);
    for (int i = 0; i < records; ++i)
        HimFormat::appendRecord(lines, HimFormat::newZoneRecord(QPoint(i, i)));
    return lines;
}

TEST(MapEdits, WholeRecordNamesOnlyTheFirstLineOfARecordThatIsThere)
{
    const QStringList two = mapWith(2);
    const struct { int off; bool whole; } cases[] = {
        {9, true}, {28, true}, {47, false}, {0, false}, {10, false}, {-19, false}, {27, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wholeRecord(two, c.off), c.whole) << c.off;
    EXPECT_FALSE(wholeRecord(mapWith(0), 9)) << "a header alone has no record";
}

TEST(MapEdits, MenuShowsTheItemsOfTheZoneKind)
{
    // The whole kind is compared, with case: b1 alone offers the picture item, while B1 and b10
    // are treated like the unknown zz. An empty kind offers nothing.
    const struct { const char *kind; bool filename, font, picture, remove; } cases[] = {
        {"", false, false, false, false}, {"t1", true, true, false, true}, {"tx", true, true, false, true},
        {"b1", true, false, true, true},  {"B1", true, false, false, true}, {"b0", true, false, false, true},
        {"zz", true, false, false, true}, {"b10", true, false, false, true},
    };
    for (const auto &c : cases) {
        const MenuItems m = menuItemsFor(QString::fromLatin1(c.kind));
        EXPECT_EQ(m.filename, c.filename) << c.kind;
        EXPECT_EQ(m.font, c.font) << c.kind;
        EXPECT_EQ(m.picture, c.picture) << c.kind;
        EXPECT_EQ(m.remove, c.remove) << c.kind;
    }
}

TEST(MapEdits, StyleLetterOnlyForThePlainStylesAndBack)
{
    // A null letter marks a combination that no letter can express; styleLetter then has to return
    // an empty optional.
    const struct { bool b, i, u, s; const char *letter; } cases[] = {
        {false, false, false, false, "n"}, {true, false, false, false, "b"}, {false, true, false, false, "i"},
        {true, true, false, false, "z"},   {true, false, true, false, nullptr}, {false, false, false, true, nullptr},
        {true, true, true, true, nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QString> got = styleLetter(c.b, c.i, c.u, c.s);
        if (!c.letter) {
            EXPECT_FALSE(got.has_value());
            // Without a letter there is nothing to convert back, and reading the empty optional
            // would be undefined.
            continue;
        }
        ASSERT_TRUE(got.has_value()) << c.letter;
        EXPECT_EQ(*got, QString::fromLatin1(c.letter));
        const std::optional<Style> back = styleOf(*got);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->bold, c.b) << c.letter;
        EXPECT_EQ(back->italic, c.i) << c.letter;
    }
    for (const char *other : {"", "N", "bz", "x"})
        EXPECT_FALSE(styleOf(QString::fromLatin1(other)).has_value()) << other;
}

TEST(MapEdits, ResizeHandleIsTheSixBySixCornerEdgesIncluded)
{
    // Pixels run from 0 to 39 and 0 to 29, so the handle covers 34 to 39 across and 24 to 29 down;
    // 40 and 30 are already outside the frame.
    const QSize frame(40, 30);
    const struct { QPoint p; bool handle; } cases[] = {
        {{34, 24}, true},  {{39, 29}, true},  {{34, 29}, true}, {{39, 24}, true},
        {{33, 29}, false}, {{39, 23}, false}, {{40, 29}, false}, {{39, 30}, false}, {{0, 0}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(onResizeHandle(frame, c.p), c.handle) << c.p.x() << "," << c.p.y();
}

TEST(MapEdits, FrameFollowsThePointerAndNeverShrinksBelowEight)
{
    const QRect frame(100, 50, 40, 40);
    // The top left corner stays and the size is the pointer minus that corner: 160 - 100 = 60 and
    // 70 - 50 = 20. A pointer at 103 would give 3, which is raised to 8.
    EXPECT_EQ(resizedFrame(frame, {160, 70}), QRect(100, 50, 60, 20));
    EXPECT_EQ(resizedFrame(frame, {103, 200}), QRect(100, 50, 8, 150));
    EXPECT_EQ(resizedFrame(frame, {20, 10}), QRect(100, 50, 8, 8)) << "past the corner";
    // The second point is where the frame was grabbed, and it is subtracted from the pointer: 10 -
    // 5 = 5 and 300 - 7 = 293. The size is kept and the position is not held inside the picture.
    EXPECT_EQ(movedFrame(frame, {10, 300}, {5, 7}), QRect(5, 293, 40, 40));
    EXPECT_EQ(movedFrame(frame, {-30, -30}, {5, 5}), QRect(-35, -35, 40, 40)) << "past the picture's edge";
}

TEST(MapEdits, FrameWrittenBackInPictureUnitsTiesToEven)
{
    struct Case {
        const char *name;
        QRect frame;
        double zoom;
        QStringList want; // left, top, width, height
    };
    // Subtracted from the frame's position before dividing by the zoom. At zoom 2, left 15 gives
    // (15 - 10) / 2 = 2.5, written as 2, and left 17 gives 3.5, written as 4.
    const QPoint surface(10, 20);
    const Case cases[] = {
        {"zoom 1", {40, 60, 30, 20}, 1.0, {"30", "40", "30", "20"}},
        {"zoom 2 halves", {40, 60, 30, 20}, 2.0, {"15", "20", "15", "10"}},
        {"zoom 2, 8 x 8 is 4 x 4", {12, 22, 8, 8}, 2.0, {"1", "1", "4", "4"}},
        {"ties go to even", {15, 25, 10, 14}, 2.0, {"2", "2", "5", "7"}},
        {"ties go to even up", {17, 27, 6, 18}, 2.0, {"4", "4", "3", "9"}},
        {"left of the picture", {0, 0, 8, 8}, 1.0, {"-10", "-20", "8", "8"}},
    };
    for (const Case &c : cases) {
        QStringList lines = mapWith(2);
        ASSERT_TRUE(writeFrame(lines, 28, c.frame, surface, c.zoom)) << c.name;
        EXPECT_EQ(lines.mid(28, 4), c.want) << c.name;
        EXPECT_EQ(lines.mid(9, 19), mapWith(2).mid(9, 19)) << c.name << ": other records untouched";
    }
    QStringList lines = mapWith(1);
    const QStringList before = lines;
    EXPECT_FALSE(writeFrame(lines, 28, QRect(0, 0, 8, 8), surface, 1.0)) << "stale index";
    EXPECT_FALSE(writeFrame(lines, 9, QRect(0, 0, 8, 8), surface, 0.0)) << "no zoom";
    EXPECT_EQ(lines, before);
}

TEST(MapEdits, ChosenFilesFillTheirFields)
{
    QStringList lines = mapWith(2);
    setZoneFile(lines, 28, QStringLiteral("/opt/tools/run.exe"));
    // The path is written twice with its folder in between, and the folder keeps its slash at the
    // end.
    EXPECT_EQ(lines.mid(28 + 4, 3), (QStringList{"/opt/tools/run.exe", "/opt/tools/", "/opt/tools/run.exe"}));
    setIconFile(lines, 9, QStringLiteral("/p/a.bmp"), QSize(64, 48));
    // The picture's size replaces the zone's width and height, the third and fourth lines of the
    // record.
    EXPECT_EQ(lines.mid(9 + 2, 7), (QStringList{"64", "48", "/p/a.bmp", "/p/", "/p/a.bmp", "b0", "/p/a.bmp"}));
    EXPECT_EQ(oneLine(QStringLiteral("a\r\nb\nc")), QStringLiteral("abc"));
    EXPECT_TRUE(hasLineBreak(QStringLiteral("x\ny")));
    EXPECT_FALSE(hasLineBreak(QStringLiteral("x y")));
}

TEST(MapEdits, PendingQuestionFollowsItsRecord)
{
    // A deletion before the record moves it up by 19 lines: 47 becomes 28.
    EXPECT_EQ(afterDelete(47, 9), 28) << "an earlier record deleted";
    EXPECT_EQ(afterDelete(28, 28), std::nullopt) << "its own record deleted";
    EXPECT_EQ(afterDelete(28, 47), 28) << "a later record deleted";
    EXPECT_EQ(afterDelete(std::nullopt, 9), std::nullopt);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failing ASSERT_ leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(MapEdits, NaturalSizeFromTheHeaderByExtension)
{
    QTemporaryDir dir;
    const QString d = dir.path() + u'/';
    // The size differs from 32 by 32, the answer for unreadable files, so the two cannot be
    // confused.
    QImage img(37, 21, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(d + "a.bmp", "BMP"));
    ASSERT_TRUE(img.save(d + "a.jpg", "JPEG"));
    QByteArray pcx(128, '\0');
    pcx[0] = 0x0A;
    // The largest coordinates are inclusive and start at 0, so 99 and 49 mean 100 by 50.
    pcx[8] = 99; // xmax
    pcx[10] = 49; // ymax
    writeBytes(d + "a.pcx", pcx);
    QByteArray tga(18, '\0');
    tga[2] = 2;
    tga[12] = 12;
    tga[14] = 7;
    writeBytes(d + "a.tga", tga);
    writeBytes(d + "bad.bmp", "not a bitmap at all, just text");
    writeBytes(d + "bad.jpg", "not a jpeg");
    writeBytes(d + "tool.exe", "MZ");
    QFile::copy(d + "a.bmp", d + "upper.BMP");
    // Holds a valid bitmap under another extension; the expected 32 by 32 shows that the extension
    // decides and not the content.
    QFile::copy(d + "a.bmp", d + "a.png");

    const struct { const char *name; QSize size; } cases[] = {
        {"a.bmp", {37, 21}},   {"upper.BMP", {37, 21}}, {"a.jpg", {37, 21}}, {"a.pcx", {100, 50}},
        {"a.tga", {12, 7}},    {"bad.bmp", {32, 32}},   {"bad.jpg", {32, 32}}, {"tool.exe", {32, 32}},
        {"a.png", {32, 32}},   {"missing.bmp", {32, 32}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(naturalSize(d + QString::fromLatin1(c.name)), c.size) << c.name;
}

} // namespace
