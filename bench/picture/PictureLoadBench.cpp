// LoadPicture (view route) of a 24-megapixel JPEG against plain libjpeg-turbo
// decompression of the same file into memory, in the same run, and the ratio
// (target: at most 1.10); the same file decoded in 1 to 4 parts at once, against
// the single decoder. Also PCX and TGA decode throughput of a large picture, and
// the peak resident memory after the 24-megapixel decodes.
//
// GLIMMER_BENCH_JPEG=photo.jpg measures that file instead of the generated one.

#include "picture/JpegCodec.h"
#include "picture/JpegParts.h"
#include "picture/LoadPicture.h"
#include "picture/PcxDecoder.h"
#include "picture/TgaDecoder.h"
#include "platform/icons/LinuxIcons.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "support/BenchMain.h"
#include "support/BenchPictures.h"
#include "support/TimesReporter.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

QTemporaryDir *tempDir = nullptr;
QString jpegPath;
const LinuxIcons icons{}; // the view route never asks for one

void makeJpeg()
{
    if (const QByteArray given = qgetenv("GLIMMER_BENCH_JPEG"); !given.isEmpty()) {
        jpegPath = QString::fromLocal8Bit(given);
        return;
    }
    jpegPath = tempDir->path() + QStringLiteral("/24mp.jpg");
    JpegCodec::save(benchsupport::photoLike(6000, 4000), jpegPath, 90);
}

void BM_LoadPictureView24MP(benchmark::State &state)
{
    for (auto _ : state) {
        std::optional<Picture> p = LoadPicture(jpegPath, PictureRoute::View, icons);
        benchmark::DoNotOptimize(p->image().constBits());
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// The file in a given count of parts (1: one decoder); LoadPicture chooses the count for the
// cores this process may use.
void BM_JpegDecodeInParts24MP(benchmark::State &state)
{
    const int parts = int(state.range(0));
    int used = 0;
    for (auto _ : state) {
        const QImage image = JpegCodec::decodeFileInParts(jpegPath, parts, &used);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["parts_used"] = used;
}

// The reference: read the file and let libjpeg-turbo decompress it to 24-bit rows.
void BM_LibjpegTurboReference24MP(benchmark::State &state)
{
    for (auto _ : state) {
        QFile f(jpegPath);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&cinfo);
        // Rows into memory that is not cleared first, up to 16 a call, as a program that only
        // wants the pixels would do: the reference must not pay for anything it does not need.
        // Its memory comes in ordinary pages; the program's pictures take 2 MB pages, which
        // spares most of the page faults and is most of what still separates the two.
        const size_t stride = size_t(cinfo.output_width) * 3;
        const std::unique_ptr<unsigned char[]> pixels(new unsigned char[stride * cinfo.output_height]);
        JSAMPROW rows[16];
        while (cinfo.output_scanline < cinfo.output_height) {
            const JDIMENSION first = cinfo.output_scanline;
            const JDIMENSION count = std::min<JDIMENSION>(16, cinfo.output_height - first);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = pixels.get() + stride * (first + i);
            jpeg_read_scanlines(&cinfo, rows, count);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.get());
    }
}

QByteArray bigPcx(int w, int h)
{
    const QImage image = benchsupport::photoLike(w, h);
    QByteArray out(128, '\0');
    out[0] = 0x0A, out[1] = 5, out[2] = 1, out[3] = 8;
    auto put16 = [&](int at, int v) { out[at] = char(v & 255), out[at + 1] = char(v >> 8); };
    put16(8, w - 1), put16(10, h - 1), out[65] = 3, put16(66, w), put16(68, 1);
    for (int y = 0; y < h; ++y)
        for (int plane = 2; plane >= 0; --plane) {
            const uchar *row = image.constScanLine(y);
            for (int x = 0; x < w;) {
                const uchar v = row[3 * x + plane];
                int n = 1;
                while (x + n < w && n < 63 && row[3 * (x + n) + plane] == v)
                    ++n;
                if (n > 1 || v >= 0xC0)
                    out.append(char(0xC0 | n));
                out.append(char(v));
                x += n;
            }
        }
    return out;
}

QByteArray bigTga(int w, int h)
{
    const QImage image = benchsupport::photoLike(w, h);
    QByteArray out(18, '\0');
    out[2] = 10, out[12] = char(w & 255), out[13] = char(w >> 8), out[14] = char(h & 255),
    out[15] = char(h >> 8);
    out[16] = 24, out[17] = 0x20;
    for (int y = 0; y < h; ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < w; x += 128) {
            const int n = std::min(128, w - x);
            out.append(char(n - 1));
            out.append(reinterpret_cast<const char *>(row + 3 * x), 3 * n);
        }
    }
    return out;
}

void BM_PcxDecode12MP(benchmark::State &state)
{
    static const QByteArray pcx = bigPcx(4000, 3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(PcxDecoder::fromBytes(pcx).constBits());
    state.SetBytesProcessed(state.iterations() * 4000 * 3000 * 3);
}

void BM_TgaDecode12MP(benchmark::State &state)
{
    static const QByteArray tga = bigTga(4000, 3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(TgaDecoder::fromBytes(tga).constBits());
    state.SetBytesProcessed(state.iterations() * 4000 * 3000 * 3);
}

} // namespace

BENCHMARK(BM_LoadPictureView24MP)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibjpegTurboReference24MP)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_JpegDecodeInParts24MP)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PcxDecode12MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaDecode12MP)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    tempDir = &dir;
    makeJpeg();
    TimesReporter reporter;
    benchsupport::runBenchmarks(argc, argv, &reporter);
    const double ours = reporter.timeOf("BM_LoadPictureView24MP/min_time:2.000");
    const double ref = reporter.timeOf("BM_LibjpegTurboReference24MP/min_time:2.000");
    if (ours > 0 && ref > 0)
        std::printf("24 MP JPEG: LoadPicture %.1f ms, libjpeg-turbo %.1f ms, ratio %.3f (target <= 1.10)\n",
                    ours, ref, ours / ref);
    const double single = reporter.timeOf("BM_JpegDecodeInParts24MP/1/min_time:2.000");
    if (single > 0)
        for (int parts = 2; parts <= 4; ++parts) {
            const double split = reporter.timeOf("BM_JpegDecodeInParts24MP/" + std::to_string(parts) + "/min_time:2.000");
            if (split > 0)
                std::printf("24 MP JPEG in %d parts: %.1f ms, one decoder %.1f ms, ratio %.3f\n", parts, split,
                            single, split / single);
        }
    benchmark::Shutdown();
    return 0;
}
