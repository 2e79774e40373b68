// What users feel when a big picture is shown:
//  - ShowFile of a 24-megapixel JPEG (decode, map look-up, placing, first paint of
//    the visible part) against decoding the same file alone; target <= 1.3x;
//  - the first repaint of the picture surface after each zoom step of a 24 MP picture
//    (drawn straight from the picture, no copy waited for); target <= 16 ms a step;
//  - the same repaint in the steady state of zooming around, against a plain blit;
//  - the bytes of the copies the surface holds after refining (fitted, and after a sweep
//    of zoom steps): about a screen and a half of 24-bit pixels at most.
#include "picture/JpegCodec.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include "support/BenchMain.h"
#include "support/BenchWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QTemporaryDir *g_dir = nullptr;

QString bigJpeg()
{
    const QString path = g_dir->path() + QStringLiteral("/big.jpg");
    if (!QFile::exists(path)) {
        QImage img(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb((x * 7 + y) & 0xFF, (y * 3) & 0xFF, ((x ^ y) >> 2) & 0xFF);
        }
        JpegCodec::save(img, path, 90);
    }
    return path;
}

void BM_DecodeOnly(benchmark::State &state)
{
    const QString path = bigJpeg();
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegCodec::decodeFile(path).width());
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShowFileBigJpeg(benchmark::State &state)
{
    const QString path = bigJpeg();
    benchsupport::ShownWindow window(QSize(1920, 1080));
    TForm1 &form = window.form;
    QImage screen(form.Panel_main->size(), QImage::Format_RGB32);
    form.st.cur_path = QFileInfo(path).absolutePath() + u'/';
    for (auto _ : state) {
        form.st.cur_file = QStringLiteral("big.jpg");
        form.ShowFile();
        form.Panel_main->render(&screen); // the first paint of what is visible
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_ShowFileBigJpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainBlit1080p(benchmark::State &state)
{
    const QImage source(1920, 1080, QImage::Format_RGB32);
    QImage target(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawImage(0, 0, source);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PlainBlit1080p)->Unit(benchmark::kMillisecond);

// Zooming out of a freshly shown 24 MP picture step by step (x10/11 each), from natural
// size to below a tenth: the time of each step's first repaint of a 1920 x 1080 view,
// no copy made when the sweep starts, as right after the picture was shown. The iteration
// time is the slowest step of the sweep; target <= 16 ms.
void BM_RepaintAfterZoomStep(benchmark::State &state)
{
    const QImage picture = JpegCodec::decodeFile(bigJpeg());
    PictureSurface surface;
    QImage target(1920, 1080, QImage::Format_RGB32);
    double slowest = 0;
    int steps = 0;
    for (auto _ : state) {
        surface.setPicture(Picture::bitmap(picture)); // a new picture: no copies yet
        QSize size = picture.size();
        double worst = 0;
        while (size.width() > 550) {
            size = QSize(qRound(size.width() * 10 / 11.0), qRound(size.height() * 10 / 11.0));
            QElapsedTimer clock;
            clock.start();
            surface.resize(size);
            surface.render(&target, QPoint(), QRegion(0, 0, 1920, 1080), QWidget::RenderFlags());
            worst = std::max(worst, clock.nsecsElapsed() / 1e9);
            ++steps;
            QCoreApplication::processEvents(); // copies made meanwhile arrive between steps
        }
        state.SetIterationTime(worst);
        slowest = std::max(slowest, worst);
        surface.waitForCopies();
    }
    state.counters["slowest_step_ms"] = slowest * 1e3;
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RepaintAfterZoomStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same repaint a while after the picture was shown (the steady state of zooming around).
void BM_RepaintAfterZoomStepCopiesMade(benchmark::State &state)
{
    const QImage picture = JpegCodec::decodeFile(bigJpeg());
    PictureSurface surface;
    surface.setPicture(Picture::bitmap(picture));
    QImage target(1920, 1080, QImage::Format_RGB32);
    const QSize sizes[2] = {QSize(1920, 1280), QSize(2112, 1408)}; // one zoom step (x1.1) apart
    int i = 0;
    surface.resize(sizes[0]);
    for (auto _ : state) {
        surface.resize(sizes[++i % 2]);
        surface.render(&target, QPoint(), QRegion(0, 0, 1920, 1080), QWidget::RenderFlags());
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_RepaintAfterZoomStepCopiesMade)->Unit(benchmark::kMillisecond);

// Making the area-averaged copy of what a full-HD view shows of the fitted 24 MP picture
// (on the worker).
void BM_ReduceVisiblePart(benchmark::State &state)
{
    const QImage picture = JpegCodec::decodeFile(bigJpeg());
    for (auto _ : state)
        benchmark::DoNotOptimize(reducedPart(picture, QSize(1620, 1080), QRect(0, 0, 1620, 1080)).constBits());
}
BENCHMARK(BM_ReduceVisiblePart)->Unit(benchmark::kMillisecond);

// The copy bytes held after refining at the fitted size and after each step of a sweep
// of zoom steps in a full-HD view (the surface centred in it, as the program places it).
void BM_CopyBytesHeld(benchmark::State &state)
{
    const QImage picture = JpegCodec::decodeFile(bigJpeg());
    QWidget view;
    view.resize(1920, 1080);
    auto *surface = new PictureSurface(&view);
    surface->setPicture(Picture::bitmap(picture));
    qsizetype fitted = 0, most = 0;
    for (auto _ : state) {
        surface->resize(1620, 1080);
        surface->move(150, 0);
        surface->refineNow();
        fitted = surface->copyBytes();
        for (QSize size = picture.size(); size.width() > 550; size = size * 10 / 11) {
            surface->resize(size);
            surface->move((view.width() - size.width()) / 2, (view.height() - size.height()) / 2);
            surface->refineNow();
            most = std::max(most, surface->copyBytes());
        }
    }
    state.counters["fitted_MB"] = fitted / 1e6;
    state.counters["most_MB"] = most / 1e6;
}
BENCHMARK(BM_CopyBytesHeld)->Unit(benchmark::kMillisecond)->Iterations(1);

// A hidden widget gets its resize event only when it is next rendered, and that event
// drops the copy refineNow() made: the two benchmarks below measure drawing from the copy,
// so their surface is shown (off screen), where a resize arrives at once.
void showOffScreen(QWidget &w)
{
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
}

bool drewRefined(const PictureSurface &surface, benchmark::State &state)
{
    if (surface.isRefined() && surface.holdsScaledCopy())
        return true;
    state.SkipWithError("the surface drew without its smooth copy");
    return false;
}

// The refinement that follows the pause after a zoom step: the smooth copy for the
// new size (the surface fits the screen, so it is kept) and the repaint from it.
void BM_RefineAfterZoomStep(benchmark::State &state)
{
    const QImage picture = JpegCodec::decodeFile(bigJpeg());
    PictureSurface surface;
    showOffScreen(surface);
    surface.setPicture(Picture::bitmap(picture));
    QImage target(1920, 1080, QImage::Format_RGB32);
    const QSize sizes[2] = {QSize(1620, 1080), QSize(1782, 1188)};
    int i = 0;
    for (auto _ : state) {
        surface.resize(sizes[++i % 2]);
        surface.refineNow();
        surface.render(&target, QPoint(), QRegion(0, 0, 1920, 1080), QWidget::RenderFlags());
        benchmark::DoNotOptimize(target.constBits());
        if (!drewRefined(surface, state))
            break;
    }
}
BENCHMARK(BM_RefineAfterZoomStep)->Unit(benchmark::kMillisecond);

// Every later repaint at the same size (a window uncovered, a pop-up closed).
void BM_RepaintRefined(benchmark::State &state)
{
    const QImage picture = JpegCodec::decodeFile(bigJpeg());
    PictureSurface surface;
    showOffScreen(surface);
    surface.setPicture(Picture::bitmap(picture));
    surface.resize(1620, 1080);
    surface.refineNow();
    QImage target(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        surface.render(&target, QPoint(), QRegion(0, 0, 1620, 1080), QWidget::RenderFlags());
        benchmark::DoNotOptimize(target.constBits());
        if (!drewRefined(surface, state))
            break;
    }
}
BENCHMARK(BM_RepaintRefined)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchsupport::BenchFolder folder;
    g_dir = &folder.dir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // A full-HD screen, so that the surface keeps its scaled copy as it would there.
        QFile screens(folder.dir.path() + QStringLiteral("/screens.json"));
        screens.open(QIODevice::WriteOnly);
        screens.write(R"({"screens": [{"name": "hd", "x": 0, "y": 0, "width": 1920, "height": 1080,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    benchsupport::runBenchmarks(argc, argv);
    benchmark::Shutdown();
    return 0;
}
