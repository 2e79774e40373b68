// One pointer move while a zone is dragged on a 24 MP picture (6000 x 4000, shown at a
// quarter) with 200 zones, in the real window through its drag: the drag-over handler,
// the frame's new place, the record's four lines, and the repaint of what the frame
// uncovered. Against one repaint of the whole visible surface. A move should cost under
// 10 % of a repaint, so dragging keeps up with the display.
#include "maps/DragManager.h"
#include "maps/HimFormat.h"
#include "maps/MapEditorController.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include "support/BenchMain.h"
#include "support/BenchPictures.h"
#include "support/BenchWindow.h"
#include "support/TimesReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

constexpr QSize pictureSize(6000, 4000);
QTemporaryDir *g_dir = nullptr;

struct Window : benchsupport::ShownWindow {
    Window() : ShownWindow(QSize(1800, 1100))
    {
        QStringList map = HimFormat::editorStartHeader(QRect(QPoint(0, 0), pictureSize / 4), 0);
        for (int i = 0; i < 200; ++i)
            HimFormat::appendRecord(map, HimFormat::newZoneRecord(QPoint((i % 20) * 300, (i / 20) * 400)));
        benchsupport::showWithMap(form, g_dir->path() + u'/', QStringLiteral("big.bmp"),
                                  benchsupport::stripes(pictureSize), map);
        if (form.Image1->width() != 1500)
            std::abort();
        QCoreApplication::processEvents();
    }
};

Window *g_window = nullptr;

void BM_ZoneDragMove(benchmark::State &state)
{
    const bool paint = state.range(0) != 0;
    TForm1 &form = g_window->form;
    MapEditorController *ed = form.mapEditor;
    // The last zone, held by its middle.
    form.st.zone_off = 9 + 199 * 19;
    form.Shape1->setGeometry(QRect(form.Image1->pos() + QPoint(1400, 880), QSize(75, 100)));
    form.Shape1->show();
    ed->Shape1MouseDown(Qt::LeftButton, 37, 50);
    if (!ed->drag->active())
        std::abort();
    int i = 0;
    for (auto _ : state) {
        const QPoint at = form.Shape1->mapToGlobal(QPoint(37, 50)) + QPoint(i % 2 ? 3 : -3, 2 * (i % 2) - 1);
        ++i;
        QMouseEvent move(QEvent::MouseMove, form.Shape1->mapFromGlobal(at), at, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(form.Shape1, &move);
        if (paint)
            QCoreApplication::processEvents();
    }
    ed->drag->end(form.Shape1);
    // The moves went through the drag: the record follows the frame.
    if (form.st.him_list[9 + 199 * 19] == QStringLiteral("5700"))
        std::abort();
}

void BM_SurfaceRepaint(benchmark::State &state)
{
    PictureSurface *surface = g_window->form.Image1;
    for (auto _ : state) {
        surface->repaint();
        QCoreApplication::processEvents();
    }
}

} // namespace

// Argument 1: with the repaint of what the frame uncovered; 0: the handler alone.
BENCHMARK(BM_ZoneDragMove)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceRepaint)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchsupport::BenchFolder folder;
    g_dir = &folder.dir;
    benchsupport::offscreenUnlessChosen();
    QApplication app(argc, argv);
    Window window;
    g_window = &window;
    TimesReporter reporter;
    benchsupport::runBenchmarks(argc, argv, &reporter);
    const double move = reporter.timeOf("BM_ZoneDragMove/1");
    const double handler = reporter.timeOf("BM_ZoneDragMove/0");
    const double repaint = reporter.timeOf("BM_SurfaceRepaint");
    if (move > 0 && handler > 0 && repaint > 0)
        std::printf("zone drag move, 24 MP picture, 200 zones: %.1f us with its paint (%.1f us the handler "
                    "alone); surface repaint: %.1f us; move / repaint = %.1f %% (handler alone %.1f %%; "
                    "target under 10 %%)\n",
                    move, handler, repaint, 100.0 * move / repaint, 100.0 * handler / repaint);
    benchmark::Shutdown();
    return 0;
}
