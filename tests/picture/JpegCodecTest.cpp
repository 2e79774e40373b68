#include "support/Fixtures.h"

#include "core/GlimError.h"
#include "picture/JpegCodec.h"
#include "picture/JpegParts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <sys/resource.h>
#include <vector>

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

namespace
{

// A 16 x 16 JPEG written by libjpeg itself: progressive, or baseline with one scan per
// component (both keep the whole picture's coefficients in memory while decoding), with the
// frame header then claiming width x height.
QByteArray multiScanJpeg(bool progressive, int width, int height)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_scan_info scans[3];
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    } else {
        for (int c = 0; c < 3; ++c)
            scans[c] = jpeg_scan_info{1, {c, 0, 0, 0}, 0, 63, 0, 0};
        cinfo.scan_info = scans;
        cinfo.num_scans = 3;
    }
    jpeg_start_compress(&cinfo, TRUE);
    unsigned char row[16 * 3] = {};
    JSAMPROW rows[1] = {row};
    while (cinfo.next_scanline < cinfo.image_height)
        jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray jpeg(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    const qsizetype sof = jpeg.indexOf(QByteArray(progressive ? "\xFF\xC2" : "\xFF\xC0", 2));
    if (sof > 0) {
        jpeg[sof + 5] = char(height >> 8);
        jpeg[sof + 6] = char(height);
        jpeg[sof + 7] = char(width >> 8);
        jpeg[sof + 8] = char(width);
    }
    return jpeg;
}

// In a child process: decodes under the memory cap and exits 0 when the error is ours.
int decodeUnderCap(const QByteArray &jpeg, int width, int height)
{
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit cap{rlim_t(768) << 20, rlim_t(768) << 20};
    setrlimit(RLIMIT_DATA, &cap);
#endif
    QString message;
    try {
        JpegCodec::decode(jpeg);
    } catch (const GlimError &e) {
        message = e.message();
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return message == QStringLiteral("The picture's size (%1 x %2) is out of range").arg(width).arg(height) ? 0 : 1;
}

} // namespace

// Headers that claim pictures beyond the limits are refused right after the header, before
// libjpeg allocates the whole-picture coefficient buffer (65500 x 65500 progressive asked
// for 12.6 GB). The child process runs under a memory cap a few times the program's own, so
// an allocation made for the claim ends in libjpeg's "Insufficient memory", not our words.
TEST(JpegCodec, ClaimsBeyondThePictureLimitsAreRefusedBeforeLibjpegAllocates)
{
    const struct {
        bool progressive;
        int width, height;
    } cases[] = {{true, 65500, 65500}, {true, 54922, 20994}, {false, 54922, 20994}, {false, 65500, 65500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.progressive ? "progressive " : "multi-scan ") << c.width << "x"
                                        << c.height);
        const QByteArray jpeg = multiScanJpeg(c.progressive, c.width, c.height);
        ASSERT_LT(jpeg.size(), 1024);
        EXPECT_EXIT(std::_Exit(decodeUnderCap(jpeg, c.width, c.height)), testing::ExitedWithCode(0),
                    "out of range");
    }
    // The same files at their real size decode.
    EXPECT_EQ(JpegCodec::decode(multiScanJpeg(true, 16, 16)).size(), QSize(16, 16));
    EXPECT_EQ(JpegCodec::decode(multiScanJpeg(false, 16, 16)).size(), QSize(16, 16));
}

// CMYK without Adobe's marker is read inverted, as with it: the same scans give the same
// picture, and that picture is the one Pillow (and ImageMagick) make of the unmarked file
// (fixtures in data/, see its MANIFEST.tsv).
TEST(JpegCodec, CmykWithoutTheAdobeMarkerReadsAsInvertedLikeWithIt)
{
    const QString data = QStringLiteral(GLIMMER_SOURCE_DIR "/tests/picture/data/");
    const QImage marked = JpegCodec::decodeFile(data + QStringLiteral("rose_cmyk_adobe.jpg"));
    const QImage unmarked = JpegCodec::decodeFile(data + QStringLiteral("rose_cmyk_no_adobe.jpg"));
    const QImage pillow(data + QStringLiteral("rose_cmyk_no_adobe.pillow.png"));
    ASSERT_EQ(marked.size(), QSize(70, 46));
    ASSERT_EQ(pillow.size(), marked.size());
    EXPECT_EQ(unmarked, marked);
    int worst = 0;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x) {
            const QRgb a = marked.pixel(x, y), b = pillow.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 2);
    EXPECT_LE(meanAbsDiff(marked, pillow), 1.0);
    // Read as plain ink amounts, the rose would be near black.
    EXPECT_GT(qRed(unmarked.pixel(35, 23)), 200);
}

// A file is decoded as it is read, in pieces; what comes out must be what decoding the
// whole file from memory gives, for whole files, files cut short and damaged ones alike.
TEST(JpegCodec, DecodingAFileAsItIsReadGivesWhatDecodingItFromMemoryGives)
{
    QTemporaryDir dir;
    const QString big = dir.path() + QStringLiteral("/big.jpg");
    JpegCodec::save(testCard(1500, 900), big, 90); // several pieces of the reader's buffer
    QFile whole(big);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = dir.path() + QStringLiteral("/cut.jpg");
    QFile cutFile(cut);
    ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
    cutFile.write(bytes.left(bytes.size() * 2 / 3));
    cutFile.close();
    const QString empty = dir.path() + QStringLiteral("/empty.jpg");
    QFile(empty).open(QIODevice::WriteOnly);
    const QString header = dir.path() + QStringLiteral("/header.jpg");
    QFile headerFile(header);
    ASSERT_TRUE(headerFile.open(QIODevice::WriteOnly));
    headerFile.write(bytes.left(300));
    headerFile.close();

    for (const QString &path : {big, cut, empty, header, fixturesDir() + QStringLiteral("/truncated_jpeg.jpg"),
                                fixturesDir() + QStringLiteral("/cat_progressive.jpg"),
                                fixturesDir() + QStringLiteral("/pil_sample_cmyk.jpg")}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray contents = f.readAll();
        QString fromMemoryError, fromFileError;
        QImage fromMemory, fromFile;
        try {
            fromMemory = JpegCodec::decode(contents);
        } catch (const GlimError &e) {
            fromMemoryError = e.message();
        }
        try {
            fromFile = JpegCodec::decodeFile(path);
        } catch (const GlimError &e) {
            fromFileError = e.message();
        }
        EXPECT_EQ(fromFileError, fromMemoryError) << path.toStdString();
        EXPECT_EQ(fromFile, fromMemory) << path.toStdString();
    }
    EXPECT_THROW(JpegCodec::decodeFile(dir.path() + QStringLiteral("/ghost.jpg")), GlimError);
    EXPECT_THROW(JpegCodec::decodeFile(dir.path()), GlimError); // a folder is not a picture file
}

// ---- Decoding in parts: the picture is the one a single decoder gives ----

namespace
{

struct Sampling {
    const char *name;
    int components;           // 1 grey, 3 YCbCr, 4 CMYK or YCCK
    J_COLOR_SPACE stored;     // the colour space written into the file
    int h[4], v[4];
};

// A picture with fine detail on smooth ramps, so every block carries AC coefficients, written
// by libjpeg itself with the given sampling and restart markers.
QByteArray libjpegFile(int width, int height, const Sampling &s, unsigned restartInterval = 0, int restartRows = 0)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = s.components;
    cinfo.in_color_space = s.components == 1 ? JCS_GRAYSCALE : s.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, s.stored);
    jpeg_set_quality(&cinfo, 85, TRUE);
    for (int c = 0; c < s.components; ++c) {
        cinfo.comp_info[c].h_samp_factor = s.h[c];
        cinfo.comp_info[c].v_samp_factor = s.v[c];
    }
    cinfo.restart_interval = restartInterval;
    cinfo.restart_in_rows = restartRows;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(width) * size_t(s.components));
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.next_scanline < cinfo.image_height) {
        const unsigned y = cinfo.next_scanline;
        for (unsigned x = 0; x < unsigned(width); ++x)
            for (int c = 0; c < s.components; ++c)
                row[x * unsigned(s.components) + unsigned(c)] =
                    uchar((x * (3 + c) + y * (5 - c)) / 4 + (((x ^ y) * 2654435761u >> 28) & 15) * 3 +
                          ((x / 37 + y / 23 + unsigned(c)) % 3) * 40);
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray jpeg(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return jpeg;
}

const Sampling s420{"4:2:0", 3, JCS_YCbCr, {2, 1, 1}, {2, 1, 1}};
const Sampling s422{"4:2:2", 3, JCS_YCbCr, {2, 1, 1}, {1, 1, 1}};
const Sampling s440{"4:4:0", 3, JCS_YCbCr, {1, 1, 1}, {2, 1, 1}};
const Sampling s444{"4:4:4", 3, JCS_YCbCr, {1, 1, 1}, {1, 1, 1}};
const Sampling s411{"4:1:1", 3, JCS_YCbCr, {4, 1, 1}, {1, 1, 1}};
// Each chroma plane upsampled along one axis only.
const Sampling sMixed{"2x2,1x2,2x1", 3, JCS_YCbCr, {2, 1, 2}, {2, 2, 1}};
const Sampling sGrey{"grey", 1, JCS_GRAYSCALE, {1}, {1}};
const Sampling sCmyk{"CMYK", 4, JCS_CMYK, {1, 1, 1, 1}, {1, 1, 1, 1}};
const Sampling sYcck{"YCCK 2x2", 4, JCS_YCCK, {2, 1, 1, 2}, {2, 1, 1, 2}};

struct Outcome {
    QImage image;
    QString error;
    int parts = 0;
};

Outcome fromBytes(const QByteArray &jpeg, int parts)
{
    Outcome o;
    try {
        o.image = JpegCodec::decodeInParts(jpeg, parts, &o.parts);
    } catch (const GlimError &e) {
        o.error = e.message();
    }
    return o;
}

Outcome fromFile(const QString &path, int parts)
{
    Outcome o;
    try {
        o.image = JpegCodec::decodeFileInParts(path, parts, &o.parts);
    } catch (const GlimError &e) {
        o.error = e.message();
    }
    return o;
}

// The same picture (format, colour table and every byte of every row) or the same error.
void expectSameOutcome(const Outcome &split, const Outcome &whole)
{
    EXPECT_EQ(split.error.toStdString(), whole.error.toStdString());
    ASSERT_EQ(split.image.size(), whole.image.size());
    EXPECT_EQ(split.image.format(), whole.image.format());
    EXPECT_EQ(split.image.colorTable(), whole.image.colorTable());
    for (int y = 0; y < whole.image.height(); ++y)
        if (std::memcmp(split.image.constScanLine(y), whole.image.constScanLine(y),
                        size_t(whole.image.width()) * size_t(whole.image.depth() / 8)) != 0) {
            ADD_FAILURE() << "row " << y << " differs";
            return;
        }
}

} // namespace

TEST(JpegParts, PartsForThePictureAndTheCores)
{
    const struct {
        qint64 pixels;
        int cores, parts;
    } cases[] = {
        {24'000'000, 1, 1}, // one core: the parts would only take turns
        {24'000'000, 0, 1},
        {24'000'000, 2, 2},
        {24'000'000, 3, 2}, // one core left for the window
        {24'000'000, 4, 3},
        {24'000'000, 5, 4},
        {24'000'000, 16, JpegCodec::maxParts},
        {JpegCodec::minPixelsForParts - 1, 8, 1},
        {JpegCodec::minPixelsForParts, 2, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JpegCodec::partsFor(c.pixels, c.cores), c.parts) << c.pixels << " pixels, " << c.cores << " cores";
}

// Every sampling, odd sizes (a last iMCU row cut short, odd widths, a picture two pixels wide)
// and restart markers: split in 2, 3, 4 and 7 parts, from memory and from the file, the picture
// is the single decoder's, and it was made by as many parts as there are iMCU rows for.
TEST(JpegParts, SplitDecodeGivesTheSingleDecodersPictureByteForByte)
{
    const struct {
        const Sampling *sampling;
        int width, height;
        unsigned restartInterval;
        int restartRows;
    } cases[] = {
        {&s420, 4001, 3001, 0, 0},  {&s420, 2, 4097, 0, 0},   {&s420, 1203, 801, 5, 0}, {&s422, 1001, 757, 0, 0},
        {&s440, 1001, 757, 0, 0},   {&s444, 999, 601, 0, 1},  {&s411, 1023, 389, 0, 0}, {&sMixed, 777, 555, 0, 0},
        {&sGrey, 1001, 1003, 0, 0}, {&sGrey, 33, 17, 3, 0},   {&sCmyk, 601, 419, 0, 0}, {&sYcck, 433, 611, 0, 2},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sampling->name << " " << c.width << "x" << c.height << " restart "
                                        << c.restartInterval << "/" << c.restartRows);
        const QByteArray jpeg = libjpegFile(c.width, c.height, *c.sampling, c.restartInterval, c.restartRows);
        const QString path = dir.path() + QStringLiteral("/case.jpg");
        writeFileBytes(path, jpeg);
        const Outcome whole = fromBytes(jpeg, 1);
        ASSERT_TRUE(whole.error.isEmpty()) << whole.error.toStdString();
        ASSERT_EQ(whole.image.size(), QSize(c.width, c.height));
        ASSERT_EQ(whole.parts, 1);
        int maxV = 0;
        for (int i = 0; i < c.sampling->components; ++i)
            maxV = std::max(maxV, c.sampling->v[i]);
        const int bands = (c.height + 8 * maxV - 1) / (8 * maxV);
        for (const int parts : {2, 3, 4, 7}) {
            SCOPED_TRACE(testing::Message() << parts << " parts");
            const Outcome split = fromBytes(jpeg, parts);
            expectSameOutcome(split, whole);
            EXPECT_EQ(split.parts, std::min(parts, bands));
        }
        const Outcome fileSplit = fromFile(path, 3);
        expectSameOutcome(fileSplit, whole);
        EXPECT_EQ(fileSplit.parts, std::min(3, bands));
    }
}

// The chooser hears the picture's size before any row is decoded, and its answer is the
// count of parts; ChooseParts leaves the usual count.
TEST(JpegParts, ChooserDecidesThePartsFromThePicturesSize)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/chosen.jpg");
    writeFileBytes(path, libjpegFile(1203, 801, s420, 0, 0));
    const Outcome whole = fromBytes(readFileBytes(path), 1);
    ASSERT_TRUE(whole.error.isEmpty()) << whole.error.toStdString();
    for (const int answer : {1, 3, JpegCodec::ChooseParts}) {
        SCOPED_TRACE(answer);
        qint64 heard = -1;
        Outcome chosen;
        chosen.image = JpegCodec::decodeFileChoosingParts(
            path,
            [&](qint64 pixels) {
                heard = pixels;
                return answer;
            },
            &chosen.parts);
        EXPECT_EQ(heard, 1203 * 801);
        expectSameOutcome(chosen, whole);
        // Below the size for parts, the usual count is one.
        EXPECT_EQ(chosen.parts, answer == JpegCodec::ChooseParts ? 1 : answer);
    }
}

// Real files from other tools, the damaged ones among them: split where they can be, and the
// same picture or the same error either way.
TEST(JpegParts, FixturesDecodeTheSameInParts)
{
    GLIMMER_REQUIRE_FIXTURES();
    const QString data = QStringLiteral(GLIMMER_SOURCE_DIR "/tests/picture/data/");
    const struct {
        QString path;
        bool splits;
    } cases[] = {
        {GLIMMER_FIXTURE("iptc_422.jpg"), true},
        {GLIMMER_FIXTURE("testorig.jpe"), true},
        {GLIMMER_FIXTURE("photoshop_restart.jif"), true},
        {GLIMMER_FIXTURE("hopper_gray.jpeg"), true},
        {GLIMMER_FIXTURE("pil_sample_cmyk.jpg"), true},
        {GLIMMER_FIXTURE("obp_cmyk_pillow.jpg"), true},
        {data + QStringLiteral("rose_cmyk_adobe.jpg"), true},
        {data + QStringLiteral("rose_cmyk_no_adobe.jpg"), true},
        {GLIMMER_FIXTURE("camera_hsv_cut.jpg"), false}, // ends early: a warning, one decoder
        {GLIMMER_FIXTURE("cat_progressive.jpg"), false},
        {GLIMMER_FIXTURE("truncated_jpeg.jpg"), false},
        {GLIMMER_FIXTURE("testimgari.jpg"), false}, // arithmetic coding
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Outcome whole = fromFile(c.path, 1);
        for (const int parts : {2, 3}) {
            const Outcome split = fromFile(c.path, parts);
            expectSameOutcome(split, whole);
            EXPECT_EQ(split.parts > 1, c.splits) << parts << " parts asked, " << split.parts << " made it";
            expectSameOutcome(fromBytes(readFileBytes(c.path), parts), whole);
        }
    }
}

// Files cut short or damaged in one part's rows give the single decoder's picture: rows after
// a warning are what libjpeg makes of bad data, so such files go back to one decoder (parts
// 1) rather than rely on every part making the same of it. Junk after the last row changes
// no pixel and keeps the split.
TEST(JpegParts, DamagedFilesGiveTheSingleDecodersPicture)
{
    const QByteArray jpeg = libjpegFile(1203, 1601, s420);
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    auto damagedAt = [&](double where, const QByteArray &with) {
        QByteArray d = jpeg;
        const qsizetype at = qsizetype(double(jpeg.size()) * where);
        d.replace(at, with.size(), with);
        return d;
    };
    const struct {
        const char *name;
        QByteArray file;
        int parts; // 0: not checked (whether libjpeg warns depends on the bytes hit)
    } cases[] = {
        {"cut at 60%", jpeg.left(jpeg.size() * 6 / 10), 1},
        {"cut at 95%", jpeg.left(jpeg.size() * 95 / 100), 1},
        {"cut in the headers", jpeg.left(scan), 0},
        {"damaged at 70%", damagedAt(0.7, QByteArray(40, char(0x5A))), 0},
        {"damaged at 25%", damagedAt(0.25, QByteArray(40, char(0xA5))), 0},
        {"a stray restart marker at 80%", damagedAt(0.8, QByteArray("\xFF\xD3", 2)), 1},
        {"junk before the end marker", jpeg.left(jpeg.size() - 2) + QByteArray("\x12\x34\x56\xFF\xD9", 5), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome whole = fromBytes(c.file, 1);
        const Outcome split = fromBytes(c.file, 3);
        expectSameOutcome(split, whole);
        if (c.parts) {
            EXPECT_EQ(split.parts, c.parts);
        }
    }
}
