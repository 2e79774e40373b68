#include "PictureTestUtil.h"
#include "support/Fixtures.h"

#include "picture/IconFile.h"
#include "picture/JpegCodec.h"
#include "picture/NViewLib.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Whatever the file, the stand-in gives a bitmap or an empty one, never an error.
TEST(NViewLibLoad, UndecodableFilesGiveAnEmptyBitmap)
{
    QTemporaryDir dir;
    const QByteArray jpeg = JpegCodec::encode(QImage(8, 8, QImage::Format_RGB32), 80);
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty.gif", QByteArray()},
        {"text.pcx", QByteArray("hello, world\n")},
        {"noise.tga", QByteArray(333, '\x7F')},
        {"cut.jpg", jpeg.left(30)},
        {"header-only.bmp", QByteArray("BM\0\0\0\0\0\0\0\0\x36\0\0\0", 14)},
        {"no-extension", QByteArray("\x0A\x05\x01\x08", 4)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = NViewLibLoad(writeTempFile(dir.path(), QString::fromLatin1(c.name), c.bytes), 0);
        EXPECT_TRUE(image.isNull());
        EXPECT_EQ(image.size(), QSize(0, 0));
    }
    EXPECT_TRUE(NViewLibLoad(dir.path() + QStringLiteral("/missing.gif")).isNull());
    EXPECT_TRUE(NViewLibLoad(dir.path()).isNull()); // a folder
}

// It reads the file's signature, so a picture under another picture
// extension still decodes; TGA, which has no signature, goes by its name.
TEST(NViewLibLoad, ChoosesTheDecoderFromTheContents)
{
    GLIMMER_REQUIRE_FIXTURES();
    QTemporaryDir dir;
    const struct {
        const char *fixture;
        const char *as;
        QSize size;
    } cases[] = {
        {"mysha.pcx", "mysha.gif", {320, 200}},       {"hopper.gif", "hopper.rle", {128, 128}},
        {"testorig.jpe", "testorig.dib", {227, 149}}, {"pal8os2.bmp", "pal8os2.tga", {127, 64}},
        {"utc24.tga", "utc24.tga", {128, 128}},       {"ucm8.tga", "ucm8.pcx", {128, 128}},
        {"arrow-install.ico", "arrow.bmp", {32, 32}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.as);
        const QString path =
            writeTempFile(dir.path(), QString::fromLatin1(c.as),
                          readFileBytes(fixturesDir() + u'/' + QString::fromLatin1(c.fixture)));
        EXPECT_EQ(NViewLibLoad(path).size(), c.size);
    }
}

// The AND mask makes pixels transparent at every depth that has one; a 32-bit entry with a
// real alpha channel keeps it. Fixtures by icotool, compared with Pillow's decode of them.
TEST(IconFile, TheAndMaskIsAppliedAtEveryBitDepth)
{
    const QString data = QStringLiteral(GLIMMER_SOURCE_DIR "/tests/picture/data/");
    for (const char *name : {"corner24", "corner32"}) {
        SCOPED_TRACE(name);
        QFile f(data + QLatin1String(name) + QStringLiteral(".ico"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QImage icon = IconFile::fromBytes(f.readAll());
        const QImage pillow =
            QImage(data + QLatin1String(name) + QStringLiteral(".pillow.png")).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(16, 16));
        ASSERT_EQ(pillow.size(), icon.size());
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb a = icon.pixel(x, y), b = pillow.pixel(x, y);
                ASSERT_EQ(qAlpha(a), qAlpha(b)) << x << "," << y;
                if (qAlpha(b)) {
                    ASSERT_EQ(a & 0xFFFFFF, b & 0xFFFFFF) << x << "," << y;
                }
            }
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(6, 6)), 255);
    }

    // 32 bits whose alpha bytes are all 0 (written before icons had alpha): the mask decides.
    Bytes ico;
    ico.u16(0).u16(1).u16(1);
    ico.u8(2).u8(2).u8(0).u8(0).u16(1).u16(32).u32(40 + 16 + 8).u32(22);
    ico.u32(40).u32(2).u32(4).u16(1).u16(32).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    for (int i = 0; i < 4; ++i) // blue-green-red-zero pixels, bottom row first
        ico.u8(10 * i).u8(20 * i).u8(30 + i).u8(0);
    ico.u32(0x00000000).u32(0x00000080); // bottom row opaque, top row: the left pixel masked
    const QImage old = IconFile::fromBytes(ico.data);
    ASSERT_EQ(old.size(), QSize(2, 2));
    EXPECT_EQ(qAlpha(old.pixel(0, 0)), 0);
    EXPECT_EQ(old.pixel(1, 0), qRgb(33, 60, 30));
    EXPECT_EQ(old.pixel(0, 1), qRgb(30, 0, 0));
}
