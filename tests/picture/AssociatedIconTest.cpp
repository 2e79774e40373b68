#include "PictureTestUtil.h"

#include "platform/icons/AssociatedIcon.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

int opaquePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

} // namespace

TEST(AssociatedIcon, EveryExistingFileHasAThirtyTwoPixelIcon)
{
    QTemporaryDir dir;
    const QString text = writeTempFile(dir.path(), QStringLiteral("readme.txt"), "plain text\n");
    const QString program = writeTempFile(dir.path(), QStringLiteral("tool.exe"), QByteArray("MZ\x90\0", 4));
    const QString unknown = writeTempFile(dir.path(), QStringLiteral("data.zzqx"), QByteArray(64, '\x01'));
    for (const QString &path : {text, program, unknown, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const QImage icon = AssociatedIcon::forFile(path);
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
