/*
 * Checks how a chosen file name and the index of the selected filter turn into a final path and
 * format, and that the filter list keeps the order those indexes count on.
 */
#include "picture/PictureSave.h"

#include <gtest/gtest.h>

namespace
{

using PictureSave::Format;

TEST(PictureSave, TheExtensionDecidesTheFormat)
{
    // A name with an extension ignores the filter: "/d/pic.bmp" with filter 1 stays a bitmap. An
    // index past the two filters, such as 7, falls back to bitmap.
    const struct {
        const char *chosen;
        int filter;
        const char *path;
        Format format;
    } table[] = {
        {"/d/pic.BMP", 0, "/d/pic.BMP", Format::Bmp},
        {"/d/pic.bmp", 1, "/d/pic.bmp", Format::Bmp},
        {"/d/pic.JPE", 0, "/d/pic.JPE", Format::Jpeg},
        {"/d/pic.jpeg", 0, "/d/pic.jpeg", Format::Jpeg},
        {"/d/pic.Jpg", 0, "/d/pic.Jpg", Format::Jpeg},
        // Without an extension: the selected filter's.
        {"/d/pic", 0, "/d/pic.bmp", Format::Bmp},
        {"/d/pic", 1, "/d/pic.jpg", Format::Jpeg},
        {"/d/pic", 7, "/d/pic.bmp", Format::Bmp},
        // A dot in a folder name is not an extension.
        {"/d/my.pics/pic", 1, "/d/my.pics/pic.jpg", Format::Jpeg},
        {"/d/pic.png", 0, "/d/pic.png", Format::Unknown},
        {"/d/pic.", 0, "/d/pic.", Format::Unknown},
        {"/d/pic.bmp.txt", 0, "/d/pic.bmp.txt", Format::Unknown},
    };
    for (const auto &row : table) {
        const PictureSave::Target t = PictureSave::target(QString::fromUtf8(row.chosen), row.filter);
        EXPECT_EQ(t.path, QString::fromUtf8(row.path)) << row.chosen;
        EXPECT_EQ(t.format, row.format) << row.chosen;
    }
}

// Swapping the two entries would turn index 0 into JPEG while target() still appends ".bmp" for
// it.
TEST(PictureSave, FiltersAreBitmapThenJpeg)
{
    EXPECT_EQ(PictureSave::filters(), (QStringList{QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("JPEG (*.jpg)")}));
}

} // namespace
