// One pointer move while a zone is dragged on a 24 MP picture (6000 x 4000, shown at a
// quarter) with 200 zones, in the real window through its drag: the drag-over handler,
// the frame's new place, the record's four lines, and the repaint of what the frame
// uncovered. Against one repaint of the whole visible surface. A move should cost under
// 10 % of a repaint, so dragging keeps up with the display.
#include "maps/DragManager.h"
#include "maps/HimFormat.h"
#include "maps/MapEditorController.h"
#include "picture/surface/PictureSurface.h"
#include "platform/LinuxPlatform.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"
#include "support/SilentDialogs.h"

#include "support/TimesReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace
{

constexpr QSize pictureSize(6000, 4000);
QTemporaryDir *g_dir = nullptr;

QImage pattern()
{
    QImage image(pictureSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 5) & 255, (y * 3) & 255, (x ^ y) & 255);
    }
    return image;
}

struct Window {
    LinuxPlatform platform;
    SilentDialogs dialogs;
    TForm1 form{platform, dialogs, StartOptions{}};

    Window()
    {
        form.resize(1800, 1100);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            std::abort();
        const QString folder = g_dir->path() + u'/';
        if (!QFile::exists(folder + QStringLiteral("big.bmp")))
            pattern().save(folder + QStringLiteral("big.bmp"), "BMP");
        QStringList map = HimFormat::editorStartHeader(QRect(QPoint(0, 0), pictureSize / 4), 0);
        for (int i = 0; i < 200; ++i)
            HimFormat::appendRecord(map, HimFormat::newZoneRecord(QPoint((i % 20) * 300, (i / 20) * 400)));
        QFile him(folder + QStringLiteral("big.him"));
        if (!him.open(QIODevice::WriteOnly))
            std::abort();
        for (const QString &line : map)
            him.write(line.toUtf8() + "\r\n");
        him.close();
        form.st.cur_path = folder;
        form.st.cur_file = QStringLiteral("big.bmp");
        form.ShowFile();
        if (form.st.him_list.size() != map.size() || form.Image1->width() != 1500)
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
    QTemporaryDir dir;
    g_dir = &dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Window window;
    g_window = &window;
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto move = reporter.times.find("BM_ZoneDragMove/1");
    const auto handler = reporter.times.find("BM_ZoneDragMove/0");
    const auto repaint = reporter.times.find("BM_SurfaceRepaint");
    const auto end = reporter.times.end();
    if (move != end && handler != end && repaint != end)
        std::printf("zone drag move, 24 MP picture, 200 zones: %.1f us with its paint (%.1f us the handler "
                    "alone); surface repaint: %.1f us; move / repaint = %.1f %% (handler alone %.1f %%; "
                    "target under 10 %%)\n",
                    move->second, handler->second, repaint->second, 100.0 * move->second / repaint->second,
                    100.0 * handler->second / repaint->second);
    benchmark::Shutdown();
    return 0;
}
