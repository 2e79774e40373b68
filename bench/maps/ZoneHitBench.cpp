// One pointer move over a map of 1,000 zones against one repaint of the picture
// surface: the hit test alone (and on the first move after a change, when every
// record is read again), the whole move handler of the real window (side bar,
// frame, cursor, hint), and a 1600 x 1000 surface rendered into an image. The
// move should cost under 5 % of a repaint, so hovering never slows the display.
#include "maps/HimFormat.h"
#include "maps/ZoneController.h"
#include "maps/ZoneHitTest.h"
#include "picture/surface/PictureSurface.h"

#include "support/BenchMain.h"
#include "support/BenchPictures.h"
#include "support/BenchWindow.h"
#include "support/TimesReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

constexpr QSize pictureSize(1600, 1000);
QTemporaryDir *g_dir = nullptr;
QStringList g_map;

// 1,000 zones of 30 x 30 on a 40 x 25 grid of 40-pixel cells, of every kind, each
// overlapping its right neighbour's cell a little so that some points hit two.
QStringList thousandZones()
{
    QStringList lines = HimFormat::editorStartHeader(QRect(QPoint(0, 0), pictureSize), 0);
    const QStringList kinds{"b0", "b1", "t1", "b0"};
    for (int i = 0; i < 1000; ++i) {
        QStringList r = HimFormat::newZoneRecord(QPoint((i % 40) * 40, (i / 40) * 40));
        r[HimFormat::Width] = QStringLiteral("45");
        r[HimFormat::Height] = QStringLiteral("30");
        r[HimFormat::Kind] = kinds[i % 4];
        r[HimFormat::Command] = QStringLiteral("/opt/zone%1.desktop").arg(i);
        r[HimFormat::Text] = QStringLiteral("Zone %1").arg(i);
        HimFormat::appendRecord(lines, r);
    }
    return lines;
}

// Points of a pointer path across the map: on a zone, on two, between zones.
const QPoint path[] = {{815, 515}, {842, 520}, {835, 535}, {15, 15}, {1590, 990}, {37, 37}};

// The hit test of a move over a map the table has read already.
void BM_HitTest1000Zones(benchmark::State &state)
{
    ZoneHitTest::ZoneTable table;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.hitAt(g_map, 1.0, path[i++ % std::size(path)]));
}

// The first move after the map or the zoom changed: every record read again.
void BM_HitTestAfterChange(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ZoneHitTest::hitAt(g_map, 1.0, path[i++ % std::size(path)]));
}

void BM_PointerMove1000Zones(benchmark::State &state)
{
    benchsupport::ShownWindow window(QSize(1920, 1080));
    TForm1 &form = window.form;
    benchsupport::showWithMap(form, g_dir->path() + u'/', QStringLiteral("map.bmp"),
                              benchsupport::stripes(pictureSize), g_map);
    size_t i = 0;
    for (auto _ : state) {
        const QPoint p = path[i++ % std::size(path)];
        form.zones->Image1MouseMove(Qt::NoModifier, p.x(), p.y());
    }
}

void BM_SurfaceRepaint(benchmark::State &state)
{
    PictureSurface surface;
    surface.setPicture(Picture::bitmap(benchsupport::stripes(pictureSize)));
    surface.resize(pictureSize);
    surface.refineNow();
    QImage target(pictureSize, QImage::Format_RGB32);
    for (auto _ : state) {
        surface.render(&target, QPoint(), QRegion(QRect(QPoint(0, 0), pictureSize)), QWidget::RenderFlags());
        benchmark::DoNotOptimize(target.constBits());
    }
}

} // namespace

BENCHMARK(BM_HitTest1000Zones)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestAfterChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMove1000Zones)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceRepaint)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchsupport::BenchFolder folder;
    g_dir = &folder.dir;
    benchsupport::offscreenUnlessChosen();
    QApplication app(argc, argv);
    g_map = thousandZones();
    TimesReporter reporter;
    benchsupport::runBenchmarks(argc, argv, &reporter);
    const double hit = reporter.timeOf("BM_HitTest1000Zones");
    const double cold = reporter.timeOf("BM_HitTestAfterChange");
    const double move = reporter.timeOf("BM_PointerMove1000Zones");
    const double repaint = reporter.timeOf("BM_SurfaceRepaint");
    if (hit > 0 && cold > 0 && move > 0 && repaint > 0) {
        std::printf(
            "pointer move over 1000 zones: %.1f us (hit test alone %.1f us; %.1f us on the first move "
            "after a map or zoom change, %.1f %% of a repaint); surface repaint 1600 x 1000: %.1f us; "
            "move / repaint = %.1f %% (target under 5 %%)\n",
            move, hit, cold, 100.0 * cold / repaint, repaint, 100.0 * move / repaint);
    }
    benchmark::Shutdown();
    return 0;
}
