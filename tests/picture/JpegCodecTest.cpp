#include "support/Fixtures.h"

#include "core/GlimError.h"
#include "picture/JpegCodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

QImage testCard(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) * 255 / (w + h)));
    return image;
}

double meanAbsDiff(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            total +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return total / (3.0 * x.width() * x.height());
}

// The start-of-frame markers present in a JPEG stream's headers.
QList<int> frameMarkers(const QByteArray &jpeg)
{
    QList<int> found;
    for (qsizetype i = 2; i + 3 < jpeg.size();) {
        if (uchar(jpeg[i]) != 0xFF)
            break;
        const int marker = uchar(jpeg[i + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            found.append(marker);
        if (marker == 0xDA)
            break;
        i += 2 + ((uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]));
    }
    return found;
}

} // namespace

TEST(JpegCodec, EncodesBaselineThatDecodesToTheSamePicture)
{
    const QImage card = testCard(96, 64);
    const QByteArray jpeg = JpegCodec::encode(card, 92);
    EXPECT_EQ(frameMarkers(jpeg), QList<int>{0xC0});
    const QImage back = JpegCodec::decode(jpeg);
    ASSERT_EQ(back.size(), card.size());
    EXPECT_EQ(back.format(), QImage::Format_BGR888);
    EXPECT_LT(meanAbsDiff(card, back), 4.0);
}

TEST(JpegCodec, QualityScalesAndZeroActsAsOne)
{
    const QImage card = testCard(128, 128);
    const QByteArray q0 = JpegCodec::encode(card, 0);
    EXPECT_EQ(q0, JpegCodec::encode(card, 1));
    EXPECT_NE(q0, JpegCodec::encode(card, 2));
    EXPECT_EQ(JpegCodec::encode(card, 100), JpegCodec::encode(card, 250)); // clamped
    const QByteArray q50 = JpegCodec::encode(card, 50), q100 = JpegCodec::encode(card, 100);
    EXPECT_LT(q0.size(), q50.size());
    EXPECT_LT(q50.size(), q100.size());
    EXPECT_LT(meanAbsDiff(card, JpegCodec::decode(q100)), meanAbsDiff(card, JpegCodec::decode(q0)));
}

TEST(JpegCodec, EncodesPalettedAndAlphaPicturesAsColour)
{
    QImage grey(20, 10, QImage::Format_Indexed8);
    grey.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
    grey.fill(1);
    const QImage back = JpegCodec::decode(JpegCodec::encode(grey, 95));
    EXPECT_EQ(back.format(), QImage::Format_BGR888);
    EXPECT_GT(qRed(back.pixel(10, 5)), 240);
    EXPECT_LT(qGreen(back.pixel(10, 5)), 15);
    EXPECT_THROW(JpegCodec::encode(QImage(), 75), GlimError);
}

TEST(JpegCodec, SaveWritesTheFileOrNamesIt)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/out.jpg");
    JpegCodec::save(testCard(30, 20), path, 75);
    EXPECT_EQ(JpegCodec::decodeFile(path).size(), QSize(30, 20));
    const QString bad = dir.path() + QStringLiteral("/no/such/folder/out.jpg");
    try {
        JpegCodec::save(testCard(30, 20), bad, 75);
        FAIL() << "no error";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains(bad));
    }
}

TEST(JpegCodec, GreyscaleGivesEightBitsWithAGreyPalette)
{
    GLIMMER_REQUIRE_FIXTURES();
    const QImage image = JpegCodec::decodeFile(GLIMMER_FIXTURE("hopper_gray.jpeg"));
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.colorCount(), 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(image.color(i), qRgb(i, i, i));
}

TEST(JpegCodec, LibjpegErrorsCarryLibjpegsMessage)
{
    try {
        JpegCodec::decode(QByteArray("GIF89a not a jpeg at all"));
        FAIL() << "no error";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("Not a JPEG file"))) << e.message().toStdString();
    }
    EXPECT_THROW(JpegCodec::decode(QByteArray()), GlimError);
    // Cut inside the headers: an error, not a picture.
    const QByteArray jpeg = JpegCodec::encode(testCard(64, 64), 80);
    EXPECT_THROW(JpegCodec::decode(jpeg.left(100)), GlimError);
}

// Corrupt or missing entropy data is a warning: the picture still decodes.
TEST(JpegCodec, WarningsDoNotAbortAPictureThatDecodes)
{
    const QByteArray jpeg = JpegCodec::encode(testCard(256, 256), 80);
    ASSERT_LT(jpeg.indexOf(QByteArray("\xFF\xDA", 2)), jpeg.size() / 2); // the cut is in the scan
    const QImage half = JpegCodec::decode(jpeg.left(jpeg.size() / 2));
    EXPECT_EQ(half.size(), QSize(256, 256));
    QByteArray damaged = jpeg;
    for (qsizetype i = jpeg.size() / 2; i < jpeg.size() / 2 + 40; ++i)
        damaged[i] = char(0x5A);
    EXPECT_EQ(JpegCodec::decode(damaged).size(), QSize(256, 256));
}

// A frame header claiming 60000 x 60000 in a tiny file is refused before allocating.
TEST(JpegCodec, HugeClaimedSizeIsAnError)
{
    QByteArray jpeg = JpegCodec::encode(testCard(16, 16), 80);
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    jpeg[sof + 5] = char(0xEA);
    jpeg[sof + 6] = char(0x60);
    jpeg[sof + 7] = char(0xEA);
    jpeg[sof + 8] = char(0x60);
    EXPECT_THROW(JpegCodec::decode(jpeg), GlimError);
}
