#include <gtest/gtest.h>

#include "core/Extension.h"
#include "core/Rounding.h"
#include "core/WinColor.h"

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const struct { double in; int out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {140.5, 140}, {2.4999, 2}, {2.5001, 3}, {-0.6, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundEven(c.in), c.out) << c.in;
}

TEST(Extension, LastDotLowerCasedInAsciiOnly)
{
    const struct { const char16_t *name; const char16_t *ext; } cases[] = {
        {u"PHOTO.JPG", u".jpg"}, {u"archive.tar.gz", u".gz"}, {u"README", u""}, {u".profile", u".profile"},
        {u"x.\u00C4BC", u".\u00C4bc"}, {u"name.", u"."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileExtension(QString::fromUtf16(c.name)), QString::fromUtf16(c.ext));
}

TEST(WinColor, RoundTripsPlainColoursAsBgr)
{
    EXPECT_EQ(WinColor::toQColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(WinColor::toQColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(WinColor::fromQColor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
    for (uint32_t v : {0u, 0x00FFFFFFu, 0x00808080u, 0x00123456u})
        EXPECT_EQ(WinColor::fromQColor(WinColor::toQColor(v)), v);
    EXPECT_TRUE(WinColor::isSystemColor(0x8000000Fu));
    EXPECT_TRUE(WinColor::toQColor(0x8000000Fu).isValid());
}
