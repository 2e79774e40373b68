// The metafile fixtures: natural size against MANIFEST.tsv, coarse looks against
// thumbnails of independent renders (reference/, made by make_reference.sh), and
// the damaged files.

#include <gtest/gtest.h>

#include "support/Fixtures.h"

#include "core/GlimError.h"
#include "picture/Picture.h"
#include "picture/metafile/Metafile.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

struct Row {
    QString file, kind, variant;
    int width = -1, height = -1;
};

std::vector<Row> metafileRows()
{
    std::vector<Row> rows;
    QFile f(fixturesDir() + QStringLiteral("/MANIFEST.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    f.readLine();
    while (!f.atEnd()) {
        const QList<QByteArray> c = f.readLine().split('\t');
        if (c.size() < 5 || (c[1] != "wmf" && c[1] != "emf"))
            continue;
        Row r{QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2])};
        bool ok = false;
        r.width = c[3].toInt(&ok);
        r.height = ok ? c[4].toInt(&ok) : -1;
        if (!ok)
            r.width = r.height = -1;
        rows.push_back(r);
    }
    return rows;
}

QImage render(const Metafile &m, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    m.draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return img;
}

// Box-filter reduction to n x n, as the reference thumbnails were made.
QImage thumbnail(const QImage &src, int n = 32)
{
    QImage out(n, n, QImage::Format_RGB32);
    for (int ty = 0; ty < n; ++ty)
        for (int tx = 0; tx < n; ++tx) {
            const int x0 = tx * src.width() / n, x1 = std::max(x0 + 1, (tx + 1) * src.width() / n);
            const int y0 = ty * src.height() / n, y1 = std::max(y0 + 1, (ty + 1) * src.height() / n);
            qint64 s[3] = {0, 0, 0}, count = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const QRgb c = src.pixel(x, y);
                    s[0] += qRed(c);
                    s[1] += qGreen(c);
                    s[2] += qBlue(c);
                    ++count;
                }
            out.setPixel(tx, ty, qRgb(int(s[0] / count), int(s[1] / count), int(s[2] / count)));
        }
    return out;
}

// Root mean square difference of two equal-sized pictures, 0 (same) .. 1.
double rmse(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
        }
    return std::sqrt(sum / (3.0 * a.width() * a.height())) / 255.0;
}

QImage white(int n = 32)
{
    QImage img(n, n, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

int roundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

QString fixture(const char *name)
{
    return fixturesDir() + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

// Expected sizes, at 96 dpi:
//  - placeable WMF: the manifest's size was measured at 72 dpi, so width * 96 / 72;
//    where the manifest has none (a damaged file), the box of the placeable header
//    as the manifest's variant column states it, (right - left) / units per inch * 96;
//  - EMF: the frame of the variant column, (right - left) in 0.01 mm / 2540 * 96;
//  - WMF without a placeable header: it is measured from what it draws, one unit a
//    pixel; its texts are all the height there is, so the height is exact, while the
//    width depends on the substitute fonts (at least the manifest's, at most 1.5 x).
// The 72 dpi measurement was rounded to a whole pixel, which is 1 1/3 pixels at
// 96 dpi, so 1.5 pixels either way are allowed there.
TEST(MetafileFixtures, NaturalSizeMatchesTheManifest)
{
    GLIMMER_REQUIRE_FIXTURES();
    const auto rows = metafileRows();
    ASSERT_GE(rows.size(), 13u);
    const QRegularExpression box(
        QStringLiteral(R"(bbox \((-?\d+),(-?\d+)\)-\((-?\d+),(-?\d+)\), (\d+) units/inch)"));
    const QRegularExpression frame(
        QStringLiteral(R"(frame \((-?\d+),(-?\d+)\)-\((-?\d+),(-?\d+)\) 0\.01mm)"));
    for (const Row &r : rows) {
        SCOPED_TRACE(r.file.toStdString());
        const auto m = Metafile::fromFile(fixturesDir() + QLatin1Char('/') + r.file);
        const QSize got = m->naturalSize();
        if (r.kind == QLatin1String("emf")) {
            const auto f = frame.match(r.variant);
            ASSERT_TRUE(f.hasMatch());
            EXPECT_NEAR(got.width(), (f.captured(3).toInt() - f.captured(1).toInt()) / 2540.0 * 96, 0.5);
            EXPECT_NEAR(got.height(), (f.captured(4).toInt() - f.captured(2).toInt()) / 2540.0 * 96, 0.5);
        } else if (r.variant.startsWith(QLatin1String("NOT placeable"))) {
            EXPECT_EQ(got.height(), r.height);
            EXPECT_GE(got.width(), r.width);
            EXPECT_LE(got.width(), r.width * 3 / 2);
        } else if (r.width > 0) {
            EXPECT_NEAR(got.width(), r.width * 96.0 / 72, 1.5);
            EXPECT_NEAR(got.height(), r.height * 96.0 / 72, 1.5);
        } else {
            const auto b = box.match(r.variant);
            ASSERT_TRUE(b.hasMatch());
            const double inch = b.captured(5).toDouble();
            EXPECT_EQ(got.width(),
                      roundHalfEven((b.captured(3).toInt() - b.captured(1).toInt()) / inch * 96));
            EXPECT_EQ(got.height(),
                      roundHalfEven((b.captured(4).toInt() - b.captured(2).toInt()) / inch * 96));
        }
    }
}

// Against independent renders reduced to 32 x 32. The tolerance is a root mean
// square over the thumbnail: 5% where the drawing is shapes, more where most of
// the picture is text in fonts that are substituted differently by each renderer.
TEST(MetafileFixtures, RendersLikeIndependentRenderers)
{
    GLIMMER_REQUIRE_FIXTURES();
    const struct {
        const char *file;
        double tolerance;
    } cases[] = {
        {"anim0002.wmf", 0.05},       {"art-nouveau_lo.wmf", 0.05}, {"burger.wmf", 0.05},
        {"tiger_inkscape.wmf", 0.06}, {"art-nouveau_lo.emf", 0.05}, {"test-002.emf", 0.05},
        {"test-048.emf", 0.05},       {"fulltest.wmf", 0.15},       {"text_nonplaceable.wmf", 0.16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const auto m = Metafile::fromFile(fixture(c.file));
        const QImage ref(QStringLiteral(GLIMMER_SOURCE_DIR "/tests/metafile/reference/") +
                         QLatin1String(c.file) + QStringLiteral(".png"));
        ASSERT_FALSE(ref.isNull());
        const QImage mine = thumbnail(render(*m, m->naturalSize()));
        const QImage theirs = ref.convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(rmse(mine, white()), 0.03) << "a picture, not a blank";
        EXPECT_LT(rmse(mine, theirs), c.tolerance);
    }
}

// The one independent render of test-000.emf is shifted off its page, so this one
// is checked by colours: the chart's two bar colours and its black labels.
TEST(MetafileFixtures, ChartShowsItsBarColours)
{
    GLIMMER_REQUIRE_FIXTURES();
    const auto m = Metafile::fromFile(GLIMMER_FIXTURE("test-000.emf"));
    const QImage img = render(*m, m->naturalSize());
    int blue = 0, red = 0, dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            auto is = [&](int r, int g, int b) {
                return std::abs(qRed(c) - r) < 24 && std::abs(qGreen(c) - g) < 24 &&
                       std::abs(qBlue(c) - b) < 24;
            };
            blue += is(0x4F, 0x81, 0xBD);
            red += is(0xC0, 0x50, 0x4D);
            dark += qGray(c) < 60;
        }
    EXPECT_GT(blue, 800);
    EXPECT_GT(red, 5000);
    EXPECT_GT(dark, 300);
}

TEST(MetafileFixtures, DrawsTheSameAtAnySizeAndEveryTime)
{
    GLIMMER_REQUIRE_FIXTURES();
    const auto m = Metafile::fromFile(GLIMMER_FIXTURE("burger.wmf"));
    const QSize n = m->naturalSize();
    const QImage once = render(*m, n), again = render(*m, n);
    EXPECT_EQ(once, again);
    const QImage big = render(*m, n * 3);
    EXPECT_LT(rmse(thumbnail(once), thumbnail(big)), 0.03);
    // Placed inside a larger target, it keeps to it.
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    m->draw(p, QRectF(100, 100, 100, 100));
    p.end();
    for (const QPoint &pt : {QPoint(50, 50), QPoint(250, 250), QPoint(150, 50), QPoint(50, 150)})
        EXPECT_EQ(img.pixel(pt), qRgb(255, 255, 255)) << pt.x() << "," << pt.y();
}

// Damaged fixtures: the records before the damage play, the rest is dropped and
// damage() says where.
TEST(MetafileFixtures, DamagedFilesShowWhatCameBefore)
{
    GLIMMER_REQUIRE_FIXTURES();
    const struct {
        const char *file;
        const char *where;
        bool drawsInk;
    } cases[] = {
        {"sample_badrecsize.wmf", "offset 9434", true},
        {"test-124_badrecsize.emf", "offset 340", false}, // only a white background came before
        {"bad_corrupted_2014-12-02-215425.emf", "more points", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const auto m = Metafile::fromFile(fixture(c.file));
        EXPECT_TRUE(m->damage().contains(QLatin1String(c.where))) << m->damage().toStdString();
        const QImage img = render(*m, m->naturalSize());
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        if (c.drawsInk)
            EXPECT_GT(dark, img.width() * img.height() / 50);
        else
            EXPECT_EQ(dark, 0);
    }
}

TEST(MetafileFixtures, EveryTruncationEndsCleanly)
{
    GLIMMER_REQUIRE_FIXTURES();
    // Cut each file at many places: each cut gives an error or a picture, never a
    // crash, and a picture plays at its size.
    for (const char *file : {"fulltest.wmf", "test-048.emf", "test-000.emf"}) {
        const QByteArray all = readFileBytes(fixture(file));
        for (qsizetype cut = 0; cut < all.size(); cut += std::max<qsizetype>(1, all.size() / 97)) {
            try {
                const auto m = Metafile::fromBytes(all.left(cut));
                render(*m, QSize(64, 64));
            } catch (const GlimError &e) {
                EXPECT_FALSE(e.message().isEmpty());
            }
        }
    }
}

TEST(MetafileFixtures, MissingFileIsAnError)
{
    EXPECT_THROW(Metafile::fromFile(QStringLiteral("/nonexistent/picture.wmf")), GlimError);
}

// Inputs that fuzzing found, named after the fault they showed; each must load
// (or fail with our error) and play.
TEST(MetafileRegressions, FuzzFindingsPlay)
{
    for (const char *name : {"fuzz_huge_text_glyph_cache.emf", "fuzz_glyph_run_without_font.wmf"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes =
            readFileBytes(QStringLiteral(GLIMMER_SOURCE_DIR "/tests/metafile/data/") + QLatin1String(name));
        try {
            const auto m = Metafile::fromBytes(bytes);
            render(*m, QSize(200, 200));
        } catch (const GlimError &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

namespace
{

// The picture cut to its ink, split into its two lines at the emptiest row of the middle
// third, each line cut to its own ink and averaged down to 48 x 12 cells of grey.
std::vector<std::vector<double>> lineCells(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    auto ink = [&](int x, int y) { return 255 - grey.constScanLine(y)[x]; };
    auto bounds = [&](int top, int bottom) {
        QRect r;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < grey.width(); ++x)
                if (ink(x, y) > 16)
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    const QRect all = bounds(0, grey.height());
    int split = all.top() + all.height() / 3;
    long fewest = -1;
    for (int y = all.top() + all.height() / 3; y < all.top() + 2 * all.height() / 3; ++y) {
        long sum = 0;
        for (int x = 0; x < grey.width(); ++x)
            sum += ink(x, y);
        if (fewest < 0 || sum < fewest) {
            fewest = sum;
            split = y;
        }
    }
    std::vector<std::vector<double>> lines;
    for (const QRect &band : {bounds(all.top(), split), bounds(split, all.bottom() + 1)}) {
        std::vector<double> cells(48 * 12, 0.0), count(48 * 12, 0.0);
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x) {
                const int cx = (x - band.left()) * 48 / band.width(), cy = (y - band.top()) * 12 / band.height();
                cells[size_t(cy * 48 + cx)] += ink(x, y);
                count[size_t(cy * 48 + cx)] += 1;
            }
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = count[i] ? cells[i] / count[i] : 0;
        lines.push_back(cells);
    }
    return lines;
}

} // namespace

// Hebrew and Arabic text records with per-character advances, as LibreOffice writes them: each
// run is drawn shaped, in reading order and joined, as LibreOffice itself draws the file (not
// letter by letter, which mirrors the Hebrew and leaves the Arabic unjoined).
TEST(MetafileFixtures, RightToLeftAndJoinedTextLikeLibreOffice)
{
    const QString data = QStringLiteral(GLIMMER_SOURCE_DIR "/tests/metafile/data/");
    const std::shared_ptr<const Metafile> emf = Metafile::fromFile(data + QStringLiteral("rtl_text_libreoffice.emf"));
    const QImage ours = renderMetafile(*emf);
    const QImage reference(data + QStringLiteral("rtl_text_libreoffice.png"));
    ASSERT_FALSE(reference.isNull());
    const auto a = lineCells(ours), b = lineCells(reference);
    ASSERT_EQ(a.size(), 2u);
    for (size_t line = 0; line < 2; ++line) {
        double diff = 0;
        for (size_t i = 0; i < a[line].size(); ++i)
            diff += std::abs(a[line][i] - b[line][i]);
        diff /= double(a[line].size());
        // Fonts and anti-aliasing differ a little (45 here); drawn letter by letter, the mirrored
        // Hebrew differs by 54 and the unjoined Arabic by 67.
        EXPECT_LT(diff, 50.0) << (line ? "Arabic" : "Hebrew");
        std::printf("line %zu: mean cell difference %.1f\n", line, diff);
    }
}
