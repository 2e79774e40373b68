#include "PictureTestUtil.h"
#include "support/Fixtures.h"

#include "picture/JpegCodec.h"
#include "picture/NViewLib.h"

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
