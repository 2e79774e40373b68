// Every picture fixture of MANIFEST.tsv on every route that takes it: the size
// the manifest gives, or the documented failure for a damaged file; and the
// pixels against an independent decoder (FixtureReference.inc).

#include "PictureTestUtil.h"
#include "support/Fixtures.h"

#include "core/Extension.h"
#include "core/GlimError.h"
#include "picture/LoadPicture.h"
#include "picture/NViewLib.h"
#include "picture/PictureBuffer.h"
#include "picture/metafile/Metafile.h"
#include "platform/icons/LinuxIcons.h"

#include <QFile>
#include <gtest/gtest.h>

#include <map>

namespace
{

struct ManifestRow {
    QString file, kind;
    int width = -1, height = -1;
    bool damaged = false;
};

std::vector<ManifestRow> pictureRows()
{
    std::vector<ManifestRow> rows;
    QFile f(fixturesDir() + QStringLiteral("/MANIFEST.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    f.readLine(); // column names
    while (!f.atEnd()) {
        const QList<QByteArray> c = f.readLine().split('\t');
        if (c.size() < 8)
            continue;
        ManifestRow r;
        r.file = QString::fromUtf8(c[0]);
        r.kind = QString::fromUtf8(c[1]);
        bool okW = false, okH = false;
        r.width = c[3].toInt(&okW);
        r.height = c[4].toInt(&okH);
        if (!okW || !okH)
            r.width = r.height = -1;
        r.damaged = !c[7].trimmed().isEmpty();
        if (r.kind != QLatin1String("rtf") && r.kind != QLatin1String("text"))
            rows.push_back(r);
    }
    return rows;
}

// What a damaged fixture gives, where it is not simply its manifest size.
// "error": the BMP reader / picture-file loader / JPEG decoder throw and
// NViewLibLoad gives an empty bitmap.
struct Damaged {
    const char *file;
    bool fails;        // rejected (error, or empty from NViewLibLoad)
    int width, height; // when it decodes
    const char *why;
};

const Damaged damagedCases[] = {
    {"shortfile.bmp", true, 0, 0, "uncompressed pixel data cut short"},
    {"nsis_orange_height_lie.bmp", true, 0, 0, "header claims four times the rows the file holds"},
    {"truncated_jpeg.jpg", false, 100, 100, "libjpeg warns about the early end and fills the rest"},
    {"camera_hsv_cut.jpg", false, 320, 240, "libjpeg warns about the early end and fills the rest"},
    {"aero_cut.gif", false, 350, 189, "only later frames are missing; the first is whole"},
    {"allegro_cut.pcx", false, 320, 200, "RLE data ends in the middle: the rows it holds"},
    {"cross_scan_line_truncated.tga", false, 64, 64, "RLE data ends early: the rows it holds"},
    {"texture_cut.tga", false, 64, 64, "RLE data ends early: the rows it holds"},
    // The 32 x 32 4-bit entry lies wholly inside the cut file; only the 32 x 32
    // 8-bit one is cut, so the largest readable entry is 32 x 32.
    {"box-install_cut.ico", false, 32, 32, "the largest entry that lies in the file"},
};

const Damaged *damagedCase(const QString &file)
{
    for (const Damaged &d : damagedCases)
        if (file == QLatin1String(d.file))
            return &d;
    return nullptr;
}

// The theme's icons, as the program shows them.
const LinuxIcons desktopIcons;

const PictureRoute allRoutes[] = {PictureRoute::View, PictureRoute::MapIcon, PictureRoute::IconSize,
                                  PictureRoute::Clipboard, PictureRoute::Wallpaper};

const char *routeName(PictureRoute r)
{
    switch (r) {
    case PictureRoute::View:
        return "view";
    case PictureRoute::MapIcon:
        return "map icon";
    case PictureRoute::IconSize:
        return "icon size";
    case PictureRoute::Clipboard:
        return "clipboard";
    case PictureRoute::Wallpaper:
        return "wallpaper";
    }
    return "?";
}

bool isMetafile(const QString &kind)
{
    return kind == QLatin1String("wmf") || kind == QLatin1String("emf");
}

struct Reference {
    const char *file;
    int width, height;
    qint64 sum[3];
    qint64 opaque;
    int samples[20];
};

const Reference references[] = {
#include "FixtureReference.inc"
};

} // namespace

// Sizes on every route that decodes the file (the associated icon and
// "nothing" routes do not look at the picture). Metafiles are checked below.
TEST(FixtureManifest, EveryPictureHasItsManifestSizeOnEveryRoute)
{
    GLIMMER_REQUIRE_FIXTURES();
    const std::vector<ManifestRow> rows = pictureRows();
    ASSERT_GT(rows.size(), 40u) << "MANIFEST.tsv not read";
    for (const ManifestRow &row : rows) {
        if (isMetafile(row.kind))
            continue;
        const QString path = fixturesDir() + u'/' + row.file;
        const QString ext = fileExtension(row.file);
        const Damaged *damaged = damagedCase(row.file);
        ASSERT_TRUE(!row.damaged || damaged)
            << "damaged fixture without an expectation: " << row.file.toStdString();
        for (const PictureRoute route : allRoutes) {
            const PictureDecoder decoder = pictureDecoderFor(ext, route);
            if (decoder == PictureDecoder::Nothing || decoder == PictureDecoder::AssociatedIcon)
                continue;
            SCOPED_TRACE(row.file.toStdString() + " on the " + routeName(route) + " route");
            if (damaged && damaged->fails) {
                if (decoder == PictureDecoder::NViewLib) {
                    const std::optional<Picture> p = LoadPicture(path, route, desktopIcons);
                    ASSERT_TRUE(p);
                    EXPECT_TRUE(p->isEmpty());
                    EXPECT_EQ(p->size(), QSize(0, 0));
                } else {
                    EXPECT_THROW(LoadPicture(path, route, desktopIcons), GlimError);
                }
                continue;
            }
            const QSize expected =
                damaged ? QSize(damaged->width, damaged->height) : QSize(row.width, row.height);
            std::optional<Picture> p;
            ASSERT_NO_THROW(p = LoadPicture(path, route, desktopIcons));
            ASSERT_TRUE(p);
            EXPECT_EQ(p->size(), expected);
            EXPECT_EQ(p->image().size(), expected);
        }
    }
}

// The metafile player is behind Metafile; whatever it makes of a file, the
// view route keeps it a metafile (or passes on its error) and NViewLibLoad
// draws it at the natural size (or gives an empty bitmap).
TEST(FixtureManifest, MetafilesGoThroughTheMetafileInterface)
{
    GLIMMER_REQUIRE_FIXTURES();
    for (const ManifestRow &row : pictureRows()) {
        if (!isMetafile(row.kind))
            continue;
        SCOPED_TRACE(row.file.toStdString());
        const QString path = fixturesDir() + u'/' + row.file;
        std::shared_ptr<const Metafile> direct;
        QString error;
        try {
            direct = Metafile::fromFile(path);
        } catch (const GlimError &e) {
            error = e.message();
        }
        if (direct) {
            const std::optional<Picture> view = LoadPicture(path, PictureRoute::View, desktopIcons);
            ASSERT_TRUE(view);
            EXPECT_EQ(view->kind(), Picture::Kind::Metafile);
            EXPECT_EQ(view->size(), direct->naturalSize());
            const qint64 pixels = qint64(direct->naturalSize().width()) * direct->naturalSize().height();
            if (pixels <= 4'000'000) { // the 14030 x 9920 page is covered by the size check alone
                const QImage drawn = NViewLibLoad(path);
                EXPECT_EQ(drawn.size(), direct->naturalSize());
            }
        } else {
            try {
                LoadPicture(path, PictureRoute::View, desktopIcons);
                ADD_FAILURE() << "the view route gave a picture the metafile player refuses";
            } catch (const GlimError &e) {
                EXPECT_EQ(e.message(), error);
            }
            EXPECT_TRUE(NViewLibLoad(path).isNull());
        }
        for (const PictureRoute route : {PictureRoute::Clipboard, PictureRoute::Wallpaper}) {
            const std::optional<Picture> p = LoadPicture(path, route, desktopIcons);
            ASSERT_TRUE(p);
            EXPECT_EQ(p->kind(), Picture::Kind::Bitmap);
        }
    }
}

// Pixels against independent decoders. Tolerances: lossless formats must match
// exactly. JPEG: the reference is djpeg of the same libjpeg-turbo at the same
// default settings, so sums may differ only by a fraction of a level on
// average (0.5) and samples by 1; CMYK JPEGs are compared with ImageMagick,
// which converts through 16-bit values and rounds differently, so 2. The 15-
// and 16-bit TGAs: 5-bit channels are widened by bit replication here (as
// ImageMagick does for BMP) and by truncating v * 255 / 31 in ImageMagick's and
// netpbm's TGA readers; the two differ by at most 1.
TEST(FixtureManifest, PixelsMatchAnIndependentDecoder)
{
    GLIMMER_REQUIRE_FIXTURES();
    for (const Reference &ref : references) {
        const QString name = QString::fromLatin1(ref.file);
        SCOPED_TRACE(ref.file);
        const QString path = fixturesDir() + u'/' + name;
        const bool jpeg = name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".jpe")) ||
                          name.endsWith(QLatin1String(".jpeg")) || name.endsWith(QLatin1String(".jif"));
        const bool cmyk = name.contains(QLatin1String("cmyk"));
        const bool fiveBit =
            name == QLatin1String("rgb16rle_15bit.tga") || name == QLatin1String("utc16.tga");
        const int sampleTolerance = cmyk ? 2 : (jpeg || fiveBit) ? 1 : 0;
        const double meanTolerance = cmyk ? 1.0 : (jpeg || fiveBit) ? 0.5 : 0.0;

        // The route that shows the file, and the stand-in that every other route uses.
        std::vector<QImage> decoded;
        const std::optional<Picture> shown = LoadPicture(path, PictureRoute::View, desktopIcons);
        ASSERT_TRUE(shown);
        decoded.push_back(shown->toImage());
        decoded.push_back(NViewLibLoad(path));
        for (const QImage &image : decoded) {
            ASSERT_EQ(image.size(), QSize(ref.width, ref.height));
            const PixelStats s = pixelStats(image);
            EXPECT_EQ(s.opaque, ref.opaque);
            for (int c = 0; c < 3; ++c)
                EXPECT_LE(std::abs(double(s.sum[c] - ref.sum[c])) / double(qMax<qint64>(1, ref.opaque)),
                          meanTolerance + 1e-9)
                    << "channel " << c;
            for (size_t i = 0; i < s.samples.size(); ++i) {
                const int a = s.samples[i], b = ref.samples[i];
                ASSERT_EQ(a < 0, b < 0) << "sample " << i;
                if (a < 0)
                    continue;
                for (int shift : {16, 8, 0})
                    EXPECT_LE(std::abs(((a >> shift) & 255) - ((b >> shift) & 255)), sampleTolerance)
                        << "sample " << i << std::hex << " ours 0x" << a << " reference 0x" << b;
            }
        }
    }
}

// The cut fixtures show the rows they hold, pixel for pixel as Pillow 9.4 decodes them with
// ImageFile.LOAD_TRUNCATED_IMAGES (sums of red, green and blue over those rows), and
// nothing elsewhere.
TEST(FixtureManifest, CutPicturesShowTheRowsTheyHoldAsPillowDoes)
{
    GLIMMER_REQUIRE_FIXTURES();
    const struct {
        const char *file;
        int firstRow, rows;
        qint64 sum[3];
    } cases[] = {
        {"allegro_cut.pcx", 0, 116, {4417743, 4417743, 4417743}}, // no palette left: grey
        {"cross_scan_line_truncated.tga", 1, 63, {0, 0, 0}},
        {"texture_cut.tga", 32, 32, {346365, 346365, 28688}}, // bottom-left: the bottom half
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::optional<Picture> p =
            LoadPicture(fixturesDir() + u'/' + QLatin1String(c.file), PictureRoute::View, desktopIcons);
        ASSERT_TRUE(p);
        const QImage image = p->image();
        qint64 sum[3] = {0, 0, 0};
        for (int y = 0; y < image.height(); ++y) {
            const bool kept = y >= c.firstRow && y < c.firstRow + c.rows;
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                ASSERT_EQ(qAlpha(px), kept ? 255 : 0) << x << "," << y;
                if (kept) {
                    sum[0] += qRed(px);
                    sum[1] += qGreen(px);
                    sum[2] += qBlue(px);
                }
            }
        }
        EXPECT_EQ(sum[0], c.sum[0]);
        EXPECT_EQ(sum[1], c.sum[1]);
        EXPECT_EQ(sum[2], c.sum[2]);
    }
}
