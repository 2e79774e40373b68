// Launch to picture, as a user sees it: the real program is started as a process with a
// picture, and a 48 x 48 region in the middle of the screen is read back from the X server
// every 2 ms until it shows what a settled run of the same command showed there. Beside it,
// in the same run: a bare Qt window program (the floor for any Qt program's start) and
// djpeg decoding the same file (the floor for the decode), and feh when it is installed.
// Prints the ratios at the end; peak memory (VmHWM) of each program is a counter.
//
// Needs an X server with nothing else on the middle of its screen, no window manager:
//   xvfb-run -s "-screen 0 1920x1080x24" taskset -c 2,3 bench/shell/bench_launch
// Cases: 2 MP and 24 MP JPEG, a 2 MP JPEG inside a folder of 100,000 generated names, and
// the program started without a file.
#include "support/TimesReporter.h"

#include "picture/JpegCodec.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <map>

namespace
{

QTemporaryDir *g_dir = nullptr;
constexpr int regionSide = 48;

// A photo-like picture: smooth colour fields with fine grain, so the JPEG codes about as
// densely as a camera picture does.
QString makeJpeg(const QString &path, QSize size)
{
    if (QFile::exists(path))
        return path;
    QImage img(size, QImage::Format_RGB32);
    QRandomGenerator grain(7);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const double u = double(x) / img.width(), v = double(y) / img.height();
            const int n = int(grain.bounded(24)) - 12;
            line[x] = qRgb(std::clamp(int(128 + 100 * std::sin(7 * u + 3 * v)) + n, 0, 255),
                           std::clamp(int(128 + 100 * std::sin(5 * v - 4 * u)) + n, 0, 255),
                           std::clamp(int(128 + 90 * std::cos(9 * u * v)) + n, 0, 255));
        }
    }
    JpegCodec::save(img, path, 90);
    return path;
}

// 100,000 empty files with names like those of a long-lived camera or download folder,
// and the picture among them.
QString makeBigFolder(const QString &picture)
{
    const QString dir = g_dir->path() + QStringLiteral("/big");
    const QString shown = dir + QStringLiteral("/IMG_5000.JPG");
    if (QFile::exists(shown))
        return shown;
    QDir().mkpath(dir);
    const QStringList stems = {QStringLiteral("IMG_"), QStringLiteral("DSC_"), QStringLiteral("Screenshot "),
                               QStringLiteral("résumé "), QStringLiteral("отчёт "), QStringLiteral("写真 "),
                               QStringLiteral("notes ("), QStringLiteral("Invoice_"), QStringLiteral(".cache")};
    const QStringList exts = {QStringLiteral(".JPG"), QStringLiteral(".jpg"), QStringLiteral(".pdf"),
                              QStringLiteral(".txt"), QStringLiteral(".docx"), QStringLiteral(".png"),
                              QStringLiteral(".CR2"), QStringLiteral(".html")};
    QRandomGenerator pick(1);
    int made = 0;
    while (made < 100000) {
        const QString name = stems.at(int(pick.bounded(qsizetype(stems.size())))) +
                             QString::number(pick.bounded(10000000)) + exts.at(int(pick.bounded(qsizetype(exts.size()))));
        QFile f(dir + u'/' + name);
        if (f.exists())
            continue;
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        ++made;
    }
    QFile::copy(picture, shown);
    return shown;
}

QImage grabRegion()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect r(screen->geometry().center() - QPoint(regionSide / 2, regionSide / 2), QSize(regionSide, regionSide));
    return screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

double meanDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 255;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
                   std::abs(qBlue(pa[x]) - qBlue(pb[x]));
    }
    return double(sum) / (3.0 * a.width() * a.height());
}

long peakKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

struct Command {
    QString program;
    QStringList arguments;
};

std::map<std::string, QImage> g_reference;

QProcess *start(const Command &c)
{
    auto *p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), g_dir->path() + QStringLiteral("/config"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start(c.program, c.arguments);
    return p;
}

void stop(QProcess *p)
{
    p->kill();
    p->waitForFinished(5000);
    delete p;
    QThread::msleep(150); // let the server forget the window
}

// Time from start until the region matches what a settled run showed there.
void runLaunch(benchmark::State &state, const std::string &key, const Command &c)
{
    const QImage before = grabRegion();
    if (!g_reference.count(key)) {
        QProcess *p = start(c);
        QThread::msleep(2500);
        g_reference[key] = grabRegion();
        stop(p);
        if (meanDifference(g_reference[key], before) < 2) {
            state.SkipWithError("the program painted nothing in the middle of the screen");
            return;
        }
    }
    const QImage &reference = g_reference[key];
    long peak = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess *p = start(c);
        double seconds = -1;
        while (clock.elapsed() < 20000) {
            if (meanDifference(grabRegion(), reference) < 4) {
                seconds = clock.nsecsElapsed() / 1e9;
                break;
            }
            QThread::usleep(2000);
        }
        QThread::msleep(700); // settled: what it holds while showing the picture
        peak = std::max(peak, peakKb(p->processId()));
        stop(p);
        if (seconds < 0) {
            state.SkipWithError("the picture never appeared");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MB"] = double(peak) / 1024;
}

void runToExit(benchmark::State &state, const Command &c)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(c.program, c.arguments);
        p.waitForFinished(20000);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

QString picture2() { return makeJpeg(g_dir->path() + QStringLiteral("/p2.jpg"), QSize(1732, 1155)); }
QString picture24() { return makeJpeg(g_dir->path() + QStringLiteral("/p24.jpg"), QSize(6000, 4000)); }

const QString glimmerdeck = QStringLiteral(GLIMMERDECK_BINARY);
const QString bareWindow = QStringLiteral(BARE_WINDOW_BINARY);

void registerAll()
{
    const QString feh = QStandardPaths::findExecutable(QStringLiteral("feh"));
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    auto launch = [](const char *name, Command c) {
        benchmark::RegisterBenchmark(name, [c, key = std::string(name)](benchmark::State &s) { runLaunch(s, key, c); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    };
    launch("Launch/bare_window", {bareWindow, {}});
    launch("Launch/glimmerdeck/no_file", {glimmerdeck, {}});
    launch("Launch/glimmerdeck/2MP", {glimmerdeck, {picture2()}});
    launch("Launch/glimmerdeck/24MP", {glimmerdeck, {picture24()}});
    launch("Launch/glimmerdeck/100000_files", {glimmerdeck, {makeBigFolder(picture2())}});
    if (!feh.isEmpty()) {
        launch("Launch/feh/2MP", {feh, {picture2()}});
        launch("Launch/feh/24MP", {feh, {picture24()}});
        // feh lists the folder only when it is given it.
        launch("Launch/feh/100000_files",
               {feh, {QStringLiteral("--start-at"), makeBigFolder(picture2()), g_dir->path() + QStringLiteral("/big")}});
    }
    if (!djpeg.isEmpty()) {
        for (const auto &decode : {std::pair{"Decode/djpeg/2MP", picture2()}, std::pair{"Decode/djpeg/24MP", picture24()}})
            benchmark::RegisterBenchmark(decode.first, [djpeg, file = decode.second](benchmark::State &s) {
                runToExit(s, {djpeg, {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), file}});
            })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_launch reads the screen back from an X server: run it under xvfb-run\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    registerAll();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ratio = [&](const char *what, const char *a, const char *b, double target) {
        const auto ia = reporter.times.find(a), ib = reporter.times.find(b);
        if (ia == reporter.times.end() || ib == reporter.times.end())
            return;
        std::printf("%-44s %5.2f x  (target <= %.2f)\n", what, ia->second / ib->second, target);
    };
    std::printf("\nLaunch to picture, ratios in this run:\n");
    ratio("24 MP: Glimmerdeck / feh", "Launch/glimmerdeck/24MP/iterations:5/manual_time",
          "Launch/feh/24MP/iterations:5/manual_time", 0.75);
    ratio("2 MP: Glimmerdeck / feh", "Launch/glimmerdeck/2MP/iterations:5/manual_time",
          "Launch/feh/2MP/iterations:5/manual_time", 1.2);
    ratio("100,000 files: Glimmerdeck / feh", "Launch/glimmerdeck/100000_files/iterations:5/manual_time",
          "Launch/feh/100000_files/iterations:5/manual_time", 0.5);
    ratio("no file: Glimmerdeck / bare Qt window", "Launch/glimmerdeck/no_file/iterations:5/manual_time",
          "Launch/bare_window/iterations:5/manual_time", 1.3);
    const auto bare = reporter.times.find("Launch/bare_window/iterations:5/manual_time");
    const auto dj = reporter.times.find("Decode/djpeg/24MP/iterations:5/manual_time");
    const auto g24 = reporter.times.find("Launch/glimmerdeck/24MP/iterations:5/manual_time");
    if (bare != reporter.times.end() && dj != reporter.times.end() && g24 != reporter.times.end())
        std::printf("%-44s %5.2f x  (overlap: <= 1.0 means decode and window start ran side by side)\n",
                    "24 MP: Glimmerdeck / (bare window + djpeg)", g24->second / (bare->second + dj->second));
    return 0;
}
