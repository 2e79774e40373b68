// Start-up to the window shown (no file argument): the whole main window built,
// its settings read, the program folder listed, shown and painted once, against a
// bare Qt window shown and painted in the same run. Run with QT_QPA_PLATFORM=offscreen
// (the default here) or under Xvfb with QT_QPA_PLATFORM=xcb.
#include "platform/LinuxPlatform.h"
#include "support/SilentDialogs.h"
#include "shell/TForm1.h"
#include "browser/FileListController.h"
#include "browser/FileListModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

namespace {

void showAndPaint(QWidget &w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        std::abort();
    w.grab(); // one full paint of every visible control
}

void BM_BareQtWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget w;
        w.resize(1280, 773);
        showAndPaint(w);
    }
}
BENCHMARK(BM_BareQtWindow)->Unit(benchmark::kMillisecond);

void BM_GlimmerdeckStartup(benchmark::State &state)
{
    LinuxPlatform platform;
    SilentDialogs dialogs;
    for (auto _ : state) {
        TForm1 form(platform, dialogs, StartOptions{});
        showAndPaint(form);
    }
}
BENCHMARK(BM_GlimmerdeckStartup)->Unit(benchmark::kMillisecond);

// The first frame alone, the window already built and shown: the whole main window against
// a bare window of the same size with one label. Chrome, strips and artwork are pixmaps
// made at the device pixel ratio, so this should cost no more than the bare frame.
template <typename Make> void firstFrame(benchmark::State &state, Make make)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = make();
        w->resize(1280, 773);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            std::abort();
        state.ResumeTiming();
        benchmark::DoNotOptimize(w->grab().width());
    }
}

void BM_FirstFrameBareWindow(benchmark::State &state)
{
    firstFrame(state, [] {
        auto w = std::make_unique<QWidget>();
        new QLabel(QStringLiteral("Hello"), w.get());
        return w;
    });
}
BENCHMARK(BM_FirstFrameBareWindow)->Unit(benchmark::kMillisecond);

void BM_FirstFrameGlimmerdeck(benchmark::State &state)
{
    static LinuxPlatform platform;
    static SilentDialogs dialogs;
    firstFrame(state, [] { return std::make_unique<TForm1>(platform, dialogs, StartOptions{}); });
}
BENCHMARK(BM_FirstFrameGlimmerdeck)->Unit(benchmark::kMillisecond);

// What the GUI thread spends when the start-up listing of a folder of 100,000 files arrives
// from its worker: the file list takes every entry in one step and lays itself out, with
// the window's own list view, model and delegate. The reading and sorting ran on the worker.
void BM_FillListWith100000ListedNames(benchmark::State &state)
{
    static LinuxPlatform platform;
    static SilentDialogs dialogs;
    TForm1 form(platform, dialogs, StartOptions{});
    form.resize(1280, 773);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::abort();
    QList<ListEntry> names;
    for (int i = 0; i < 100000; ++i)
        names.append({QStringLiteral("IMG_%1.JPG").arg(i, 6, 10, QLatin1Char('0')), i % 6 == 4 ? 1 : i % 6});
    for (auto _ : state) {
        form.fileList->fileListModel->setEntries(names);
        form.fileList->ListView1->doItemsLayout();
        form.fileList->ListView1->viewport()->repaint();
        state.PauseTiming();
        form.fileList->fileListModel->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillListWith100000ListedNames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
