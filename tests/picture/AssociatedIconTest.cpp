/*
 * Checks the icon that AssociatedIcon gives for a path: 32 x 32 for an existing file or folder,
 * null for a missing one, and a picture of the file's own where a launcher or icon file supplies
 * it. Each test that needs files writes them into its own QTemporaryDir, which is deleted when the
 * test ends. Theme icons differ between desktops, so those are judged only by size and by a count
 * of visible pixels, while pictures made here are pure red and can be checked pixel by pixel.
 */
#include "PictureTestUtil.h"

#include "platform/icons/AssociatedIcon.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Counts partly transparent pixels too, since any alpha above 0 qualifies; a null image has no
// rows and gives 0.
int opaquePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

// An icon file with one PNG entry holding `picture`.
QByteArray iconFileOf(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    auto le16 = [](QByteArray &b, int v) { b += char(v & 0xff); b += char((v >> 8) & 0xff); };
    auto le32 = [&](QByteArray &b, int v) { le16(b, v & 0xffff); le16(b, (v >> 16) & 0xffff); };
    QByteArray out;
    le16(out, 0);
    le16(out, 1); // icon
    le16(out, 1); // one entry
    // The size fields are single bytes, so 256 does not fit and the format writes it as 0.
    out += char(picture.width() >= 256 ? 0 : picture.width());
    out += char(picture.height() >= 256 ? 0 : picture.height());
    out += char(0);
    out += char(0);
    le16(out, 1);
    le16(out, 32);
    le32(out, int(png.size()));
    // The PNG starts right after the 6-byte header and the single 16-byte entry, at offset 22.
    le32(out, 6 + 16);
    return out + png;
}

} // namespace

TEST(AssociatedIcon, EveryExistingFileHasAThirtyTwoPixelIcon)
{
    QTemporaryDir dir;
    const QString text = writeTempFile(dir.path(), QStringLiteral("readme.txt"), "plain text\n");
    // The explicit length keeps the trailing zero byte, which a plain C string would lose.
    const QString program = writeTempFile(dir.path(), QStringLiteral("tool.exe"), QByteArray("MZ\x90\0", 4));
    const QString unknown = writeTempFile(dir.path(), QStringLiteral("data.zzqx"), QByteArray(64, '\x01'));
    for (const QString &path : {text, program, unknown, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const QImage icon = AssociatedIcon::forFile(path);
        // ASSERT leaves the whole test on failure, so later paths are not tried.
        ASSERT_EQ(icon.size(), QSize(32, 32));
        EXPECT_GT(opaquePixels(icon), 100);
    }
}

TEST(AssociatedIcon, MissingFileHasNoIcon)
{
    QTemporaryDir dir;
    EXPECT_TRUE(AssociatedIcon::forFile(dir.path() + QStringLiteral("/gone.exe")).isNull());
    EXPECT_TRUE(AssociatedIcon::forFile(QString()).isNull());
}

TEST(AssociatedIcon, DesktopFilesShowTheirIconEntry)
{
    QTemporaryDir dir;
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    const QString png = dir.path() + QStringLiteral("/red.png");
    ASSERT_TRUE(red.save(png));
    // The first Icon line belongs to another group and must be ignored; the real one has spaces
    // around its equals sign.
    const QString launcher =
        writeTempFile(dir.path(), QStringLiteral("app.desktop"),
                      "[Desktop Action x]\nIcon=nothing\n\n[Desktop Entry]\nType=Application\n"
                      "Name=App\nIcon = " +
                          png.toUtf8() + "\nExec=true\n");
    const QImage icon = AssociatedIcon::forFile(launcher);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.pixel(16, 16), qRgb(255, 0, 0));

    // An Icon= that names nothing falls back to the type's icon, never to nothing.
    const QString broken = writeTempFile(dir.path(), QStringLiteral("broken.desktop"),
                                         "[Desktop Entry]\nType=Application\nIcon=/no/such/icon.png\n");
    const QImage fallback = AssociatedIcon::forFile(broken);
    ASSERT_EQ(fallback.size(), QSize(32, 32));
    EXPECT_NE(fallback.pixel(16, 16), qRgb(255, 0, 0));
    EXPECT_GT(opaquePixels(fallback), 100);
}

TEST(AssociatedIcon, OwnFallbackIconIsDrawn)
{
    const QImage icon = AssociatedIcon::fallbackIcon();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_GT(opaquePixels(icon), 300);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
}

TEST(AssociatedIcon, IconFilesShowTheirOwnPicture)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QSize size;
    } cases[] = {{"own.ico", {32, 32}}, {"LARGE.ICO", {64, 64}}, {"small.ico", {16, 16}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Red with a transparent band at the top: no theme icon looks like that.
        QImage picture(c.size, QImage::Format_ARGB32);
        picture.fill(QColor(255, 0, 0));
        // Clears the top quarter: 8 of 32 rows, 16 of 64 or 4 of 16, which is always rows 0 to 7
        // once scaled to 32.
        for (int y = 0; y < c.size.height() / 4; ++y)
            for (int x = 0; x < c.size.width(); ++x)
                picture.setPixel(x, y, 0);
        const QString path = writeTempFile(dir.path(), QString::fromLatin1(c.name), iconFileOf(picture));
        const QImage icon = AssociatedIcon::forFile(path);
        ASSERT_EQ(icon.size(), QSize(32, 32));
        EXPECT_EQ(icon.format(), QImage::Format_ARGB32_Premultiplied);
        // Brought to the icon size, smaller ones too, as the desktop's look-up gives them.
        EXPECT_EQ(icon.pixel(16, 30), qRgb(255, 0, 0));
        // Catches a missing resize: a 16-pixel picture merely centred would not reach x = 1, and a
        // 64-pixel one cropped at its top left would still be transparent at row 12.
        EXPECT_EQ(icon.pixel(1, 12), qRgb(255, 0, 0));
        EXPECT_EQ(qAlpha(icon.pixel(16, 2)), 0);
    }
    // One that cannot be decoded still has an icon: its type's.
    const QString broken = writeTempFile(dir.path(), QStringLiteral("broken.ico"), QByteArray("\0\0\1\0", 4));
    // The four bytes end before the header's entry count.
    EXPECT_EQ(AssociatedIcon::forFile(broken).size(), QSize(32, 32));
}
