// RenderMap of a 1920 x 1080 picture with 100 text zones and 100 "b1" zones (64 x 64 pictures,
// half BMP, half JPEG), and the same time split: decoding the zone pictures (LoadPicture on the
// map-icon route, what every render repeats by design) against drawing (the rest).

#include "maps/HimFormat.h"
#include "maps/MapRenderer.h"
#include "picture/JpegCodec.h"
#include "picture/LoadPicture.h"
#include "platform/icons/LinuxIcons.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include "support/TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace
{

// These four are filled once by makeMap, before the benchmarks start, and only read afterwards.
// zonePictures holds the same paths that the picture records in fullMap name.
QImage base;
QStringList fullMap;
QStringList textMap;
QStringList zonePictures;
// The zone pictures are all bitmaps; a real look-up all the same, as the program has.
const LinuxIcons icons{};

// The mask wraps each channel into 0 to 255: with seed 1, red at x = 60 is 301 & 255 = 45.
// Different seeds keep the zone pictures from being identical.
QImage pattern(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgb((x * 5 + seed) & 255, (y * 3 + seed * 7) & 255, ((x ^ y) + seed) & 255));
    return image;
}

void makeMap(const QTemporaryDir &dir)
{
    base = pattern(1920, 1080, 1);
    fullMap = HimFormat::editorStartHeader(QRect(0, 0, 1920, 1080), 0);
    for (int i = 0; i < 100; ++i) {
        // A grid of 10 by 10: zone 37 lands in column 7, row 3, at (1335, 320).
        const QPoint at((i % 10) * 190 + 5, (i / 10) * 105 + 5);
        QStringList text = HimFormat::newTextRecord(at, QStringLiteral("Zone caption %1").arg(i));
        // Sizes run from 8 to 19 and the four styles take turns, so the text zones do not all
        // share one font.
        text[HimFormat::FontSize] = QString::number(8 + i % 12);
        text[HimFormat::FontStyle] = QStringList{"n", "b", "i", "z"}[i % 4];
        HimFormat::appendRecord(fullMap, text);
    }
    // The copy must be taken here, after the text records and before the first picture record, or
    // BM_RenderMap100Text would measure pictures too.
    textMap = fullMap;
    for (int i = 0; i < 100; ++i) {
        const QString path = dir.filePath(QStringLiteral("zone%1.%2").arg(i).arg(i % 2 ? "jpg" : "bmp"));
        if (i % 2)
            JpegCodec::save(pattern(64, 64, i), path, 85);
        else
            pattern(64, 64, i).save(path);
        zonePictures << path;
        // Shifted by (95, 25) from the text zone of the same index. The last one starts at (1810,
        // 975), so 64 x 64 pixels still fit inside the 1920 x 1080 base.
        QStringList icon = HimFormat::newIconRecord(QPoint((i % 10) * 190 + 100, (i / 10) * 105 + 30));
        icon[HimFormat::PicturePath] = path;
        HimFormat::appendRecord(fullMap, icon);
    }
}

void BM_RenderMap100Text100Pictures(benchmark::State &state)
{
    for (auto _ : state) {
        const MapRenderer::RenderedMap map = MapRenderer::RenderMap(base, fullMap, QSize(2076, 1100), icons);
        benchmark::DoNotOptimize(map.image.constBits());
    }
}

void BM_DecodeZonePictures(benchmark::State &state)
{
    // One pass decodes all 100 pictures, the same number that one render of fullMap has, so main
    // can subtract the two times.
    for (auto _ : state)
        for (const QString &path : zonePictures)
            benchmark::DoNotOptimize(LoadPicture(path, PictureRoute::MapIcon, icons));
}

void BM_RenderMap100Text(benchmark::State &state)
{
    for (auto _ : state) {
        const MapRenderer::RenderedMap map = MapRenderer::RenderMap(base, textMap, QSize(2076, 1100), icons);
        benchmark::DoNotOptimize(map.image.constBits());
    }
}

} // namespace

BENCHMARK(BM_RenderMap100Text100Pictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeZonePictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMap100Text)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Has to be set before the application object exists, because Qt picks its platform plugin
    // there. No display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Must live until the benchmarks are done, since the records only hold paths to the files in
    // it.
    QTemporaryDir dir;
    makeMap(dir);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto all = reporter.times.find("BM_RenderMap100Text100Pictures");
    const auto decode = reporter.times.find("BM_DecodeZonePictures");
    const auto text = reporter.times.find("BM_RenderMap100Text");
    // Drawing is not measured but derived: 50 ms in all with 35 ms of decoding leaves 15 ms. All
    // three results are needed, and a filter may have dropped one.
    if (all != reporter.times.end() && decode != reporter.times.end() && text != reporter.times.end())
        std::printf("RenderMap, 100 text + 100 picture zones: %.2f ms = decoding %.2f ms + drawing %.2f ms "
                    "(of which the text zones and the picture copy %.2f ms)\n",
                    all->second, decode->second, all->second - decode->second, text->second);
    benchmark::Shutdown();
    return 0;
}
