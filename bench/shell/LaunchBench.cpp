// Launch to picture, as a user sees it: the real program is started as a process with a
// picture, and a 48 x 48 region in the middle of the screen is read back from the X server
// every 2 ms until it shows what a settled run of the same command showed there. Beside it,
// in the same run: a bare Qt window program (the floor for any Qt program's start) and
// djpeg decoding the same file (the floor for the decode), and feh when it is installed.
// The cases run in interleaved rounds (--rounds=N, default 7) and the ratios at the end
// compare medians; peak memory (VmHWM) of each program is a counter.
//
// Needs an X server with nothing else on the middle of its screen, no window manager:
//   xvfb-run -s "-screen 0 1920x1080x24" taskset -c 2,3 bench/shell/bench_launch
// Cases: 2 MP and 24 MP JPEG, a 2 MP JPEG inside a folder of 100,000 generated names, and
// the program started without a file; with GLIMMERDECK_BASELINE=<an earlier build's
// program> also that program's starts, in the same rounds. The baseline must stay in its
// own build tree: started without a file the program lists the folder it lies in, and a
// copy in a full folder such as /tmp is timed listing that folder.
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
#include <algorithm>
#include <regex>
#include <vector>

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

// Each case keeps its own settings, so that what one program's start left in them is not
// what the next case's start finds.
QProcess *start(const Command &c, const QString &settingsDir)
{
    auto *p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsDir);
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

// One measured start: from launch until the region matches what a settled run of the same
// command showed there; the peak memory once it settled. A negative time: never matched.
struct Sample {
    double seconds = -1;
    long peakKb = 0;
};

Sample launchOnce(const Command &c, const QImage &reference, const QString &settingsDir)
{
    Sample s;
    QElapsedTimer clock;
    clock.start();
    QProcess *p = start(c, settingsDir);
    while (clock.elapsed() < 20000) {
        if (meanDifference(grabRegion(), reference) < 4) {
            s.seconds = clock.nsecsElapsed() / 1e9;
            break;
        }
        QThread::usleep(2000);
    }
    QThread::msleep(700); // settled: what it holds while showing the picture
    s.peakKb = peakKb(p->processId());
    stop(p);
    return s;
}

Sample runOnce(const Command &c)
{
    Sample s;
    QElapsedTimer clock;
    clock.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(c.program, c.arguments);
    p.waitForFinished(20000);
    s.seconds = clock.nsecsElapsed() / 1e9;
    return s;
}

// The cases are measured in interleaved rounds before any is reported - one start of
// each case per round - so that a change in the machine's load meets every program
// alike; each case reports its rounds, and the ratios compare medians.
struct Case {
    std::string name;
    Command command;
    bool untilExit = false; // timed to its exit (djpeg), not to a painted region
    QImage reference;
    std::string error;
    std::vector<Sample> samples;
    QString settingsDir;
};
std::vector<Case> g_cases;
int g_rounds = 7;

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::vector<double> secondsOf(const Case &c)
{
    std::vector<double> t;
    for (const Sample &s : c.samples)
        t.push_back(s.seconds);
    return t;
}

double medianSeconds(const Case &c)
{
    return median(secondsOf(c));
}

// Starts on this kind of machine fall into a fast and a slow group (the slow one spends
// up to 20 ms more off the processor while the application object is made, the bare Qt
// window as much as the program): beside the median, the lower quartile shows what a
// start costs when it is not kept waiting.
double lowerQuartileSeconds(const Case &c)
{
    std::vector<double> t = secondsOf(c);
    if (t.empty())
        return -1;
    std::sort(t.begin(), t.end());
    return t[(t.size() - 1) / 4];
}

void measureAll()
{
    for (Case &c : g_cases) {
        if (c.untilExit) {
            runOnce(c.command); // caches warm
            continue;
        }
        const QImage before = grabRegion();
        QProcess *p = start(c.command, c.settingsDir);
        QThread::msleep(2500);
        c.reference = grabRegion();
        stop(p);
        if (meanDifference(c.reference, before) < 2)
            c.error = "the program painted nothing in the middle of the screen";
    }
    for (int round = 0; round < g_rounds; ++round)
        for (Case &c : g_cases) {
            if (!c.error.empty())
                continue;
            const Sample s = c.untilExit ? runOnce(c.command) : launchOnce(c.command, c.reference, c.settingsDir);
            if (s.seconds < 0)
                c.error = "the picture never appeared";
            else
                c.samples.push_back(s);
        }
}

void report(benchmark::State &state, const Case &c)
{
    if (!c.error.empty()) {
        state.SkipWithError(c.error.c_str());
        return;
    }
    long peak = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        state.SetIterationTime(c.samples[i].seconds);
        peak = std::max(peak, c.samples[i].peakKb);
        ++i;
    }
    state.counters["median_ms"] = medianSeconds(c) * 1000;
    state.counters["lower_quartile_ms"] = lowerQuartileSeconds(c) * 1000;
    if (!c.untilExit)
        state.counters["peak_MB"] = double(peak) / 1024;
}

QString picture2() { return makeJpeg(g_dir->path() + QStringLiteral("/p2.jpg"), QSize(1732, 1155)); }
QString picture24() { return makeJpeg(g_dir->path() + QStringLiteral("/p24.jpg"), QSize(6000, 4000)); }

const QString glimmerdeck = QStringLiteral(GLIMMERDECK_BINARY);
const QString bareWindow = QStringLiteral(BARE_WINDOW_BINARY);

void addCases(const std::string &filter)
{
    const QString feh = QStandardPaths::findExecutable(QStringLiteral("feh"));
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    const std::regex wanted(filter.empty() ? std::string(".") : filter);
    auto add = [&](const char *name, Command c, bool untilExit = false) {
        if (!std::regex_search(name, wanted))
            return;
        const QString settings = g_dir->path() + QStringLiteral("/config/") + QString::fromLatin1(name).replace(u'/', u'_');
        g_cases.push_back({name, std::move(c), untilExit, {}, {}, {}, settings});
    };
    add("Launch/bare_window", {bareWindow, {}});
    add("Launch/glimmerdeck/no_file", {glimmerdeck, {}});
    add("Launch/glimmerdeck/2MP", {glimmerdeck, {picture2()}});
    add("Launch/glimmerdeck/24MP", {glimmerdeck, {picture24()}});
    add("Launch/glimmerdeck/100000_files", {glimmerdeck, {makeBigFolder(picture2())}});
    // An earlier build of the program beside this one, in the same rounds: a change
    // measured against what it changed.
    if (const QString baseline = qEnvironmentVariable("GLIMMERDECK_BASELINE"); !baseline.isEmpty()) {
        add("Launch/baseline/no_file", {baseline, {}});
        add("Launch/baseline/2MP", {baseline, {picture2()}});
        add("Launch/baseline/24MP", {baseline, {picture24()}});
    }
    if (!feh.isEmpty()) {
        add("Launch/feh/2MP", {feh, {picture2()}});
        add("Launch/feh/24MP", {feh, {picture24()}});
        // feh lists the folder only when it is given it.
        add("Launch/feh/100000_files",
            {feh, {QStringLiteral("--start-at"), makeBigFolder(picture2()), g_dir->path() + QStringLiteral("/big")}});
    }
    if (!djpeg.isEmpty())
        for (const auto &decode : {std::pair{"Decode/djpeg/2MP", picture2()}, std::pair{"Decode/djpeg/24MP", picture24()}})
            add(decode.first, {djpeg, {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), decode.second}}, true);
}

void registerAll()
{
    for (const Case &c : g_cases)
        benchmark::RegisterBenchmark(c.name.c_str(), [&c](benchmark::State &s) { report(s, c); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(std::max<std::size_t>(1, c.samples.size()));
}

const Case *findCase(const char *name)
{
    for (const Case &c : g_cases)
        if (c.name == name && c.error.empty() && !c.samples.empty())
            return &c;
    return nullptr;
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
    // Our own options: --rounds=N (default 7); --benchmark_filter also picks what is measured.
    std::string filter;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--rounds=", 0) == 0)
            g_rounds = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--benchmark_filter=", 0) == 0)
            filter = a.substr(19);
    }
    addCases(filter);
    measureAll();
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto ratio = [&](const char *what, const char *a, const char *b, double target) {
        const Case *ca = findCase(a), *cb = findCase(b);
        if (ca && cb)
            std::printf("%-44s %5.2f x  (target <= %.2f; lower quartiles %.2f x)\n", what,
                        medianSeconds(*ca) / medianSeconds(*cb), target,
                        lowerQuartileSeconds(*ca) / lowerQuartileSeconds(*cb));
    };
    std::printf("\nLaunch to picture, ratios of the medians of %d interleaved rounds:\n", g_rounds);
    ratio("24 MP: Glimmerdeck / feh", "Launch/glimmerdeck/24MP", "Launch/feh/24MP", 0.75);
    ratio("2 MP: Glimmerdeck / feh", "Launch/glimmerdeck/2MP", "Launch/feh/2MP", 1.2);
    ratio("100,000 files: Glimmerdeck / feh", "Launch/glimmerdeck/100000_files", "Launch/feh/100000_files", 0.5);
    ratio("no file: Glimmerdeck / bare Qt window", "Launch/glimmerdeck/no_file", "Launch/bare_window", 1.3);
    const Case *bare = findCase("Launch/bare_window"), *dj = findCase("Decode/djpeg/24MP"),
               *g24 = findCase("Launch/glimmerdeck/24MP");
    if (bare && dj && g24)
        std::printf("%-44s %5.2f x  (overlap: <= 1.0 means decode and window start ran side by side)\n",
                    "24 MP: Glimmerdeck / (bare window + djpeg)",
                    medianSeconds(*g24) / (medianSeconds(*bare) + medianSeconds(*dj)));
    auto peak = [&](const char *what, const char *a, const char *b) {
        const Case *ca = findCase(a), *cb = findCase(b);
        if (!ca || !cb)
            return;
        long pa = 0, pb = 0;
        for (const Sample &s : ca->samples)
            pa = std::max(pa, s.peakKb);
        for (const Sample &s : cb->samples)
            pb = std::max(pb, s.peakKb);
        std::printf("%-44s %5.2f x  (target <= 1.00)\n", what, double(pa) / double(pb));
    };
    peak("24 MP peak memory: Glimmerdeck / feh", "Launch/glimmerdeck/24MP", "Launch/feh/24MP");
    ratio("no file: this build / baseline", "Launch/glimmerdeck/no_file", "Launch/baseline/no_file", 1.0);
    ratio("2 MP: this build / baseline", "Launch/glimmerdeck/2MP", "Launch/baseline/2MP", 1.0);
    ratio("24 MP: this build / baseline", "Launch/glimmerdeck/24MP", "Launch/baseline/24MP", 1.0);
    return 0;
}
