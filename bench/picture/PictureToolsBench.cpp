// The pixel transforms of a 24-megapixel picture against a memcpy of the same
// bitmap (target: each at most 2x); saving it as BMP against writing the same
// bytes with write() (at most 1.5x); saving it as JPEG against libjpeg-turbo's
// own encoder writing the file at the same quality (at most 1.1x). Ratios are
// taken in the same run and printed at the end.

#include "picture/BmpWriter.h"
#include "picture/JpegCodec.h"
#include "picture/PixelTransforms.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include "support/BenchMain.h"
#include "support/BenchPictures.h"
#include "support/TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <jpeglib.h>
#include <unistd.h>
#include <vector>

namespace
{

// 24 million pixels; at three bytes each that is 72 MB a picture. The libjpeg-turbo reference
// takes its image size from these constants, so they must match what picture() returns.
constexpr int W = 6000, H = 4000;
// Shared by both JPEG encoders; their times compare only at equal quality.
constexpr int Quality = 90;
QTemporaryDir *tempDir = nullptr;

const QImage &picture()
{
    // Generated on the first call and then shared by all benchmarks. main calls it once early to
    // keep the generation out of the first measurement.
    static const QImage image = benchsupport::photoLike(W, H);
    return image;
}

QString pathOf(const char *name)
{
    // tempDir must be set first, which main does before it runs anything.
    return tempDir->path() + u'/' + QLatin1String(name);
}

// All the bytes through write(), as a plain file writer does.
void writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // write() may take fewer bytes than offered, so the loop goes on from where the last call
        // stopped.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A result of zero would never advance the position, so it ends the loop just as an error
        // does.
        if (n <= 0)
            break;
        done += n;
    }
}

void BM_Memcpy24MP(benchmark::State &state)
{
    const QImage &src = picture();
    // The vector clears its memory here, so its pages are already in place and the loop times the
    // copying alone.
    std::vector<uchar> dst(size_t(src.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(dst.data(), src.constBits(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * src.sizeInBytes());
}

void BM_Transform24MP(benchmark::State &state)
{
    QImage image = picture().copy(); // unshared: every pass changes it in place
    // The argument, 0 to 5, is both the operation and the index into opNames; the two orders have
    // to agree.
    const auto op = PixelTransforms::Op(state.range(0));
    for (auto _ : state) {
        PixelTransforms::apply(image, op);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * image.sizeInBytes());
}

void BM_SaveBmp24MP(benchmark::State &state)
{
    const QString path = pathOf("save.bmp");
    for (auto _ : state)
        BmpWriter::save(picture(), path);
}

void BM_WriteReference24MP(benchmark::State &state)
{
    // Encoded before the loop, so only opening, writing and closing are timed. BM_SaveBmp24MP pays
    // for the encoding in each pass as well.
    const QByteArray bytes = BmpWriter::encode(picture());
    const QByteArray path = pathOf("write.bmp").toLocal8Bit();
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        writeAll(fd, bytes);
        ::close(fd);
    }
}

// The same bytes written the way an atomic replace must: a temporary file, its
// data synced, then renamed over the target (what QSaveFile does).
void BM_WriteSyncRenameReference24MP(benchmark::State &state)
{
    const QByteArray bytes = BmpWriter::encode(picture());
    const QByteArray path = pathOf("synced.bmp").toLocal8Bit();
    // Next to its target, because rename() cannot move a file to another file system.
    const QByteArray temp = path + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The sync comes between writing and renaming, so the final name never refers to data that
        // has not reached the disk.
        writeAll(fd, bytes);
        ::fdatasync(fd);
        ::close(fd);
        ::rename(temp.constData(), path.constData());
    }
}

void BM_SaveJpeg24MP(benchmark::State &state)
{
    const QString path = pathOf("save.jpg");
    for (auto _ : state)
        JpegCodec::save(picture(), path, Quality);
}

void BM_LibjpegTurboEncode24MP(benchmark::State &state)
{
    const QImage &image = picture();
    const QByteArray path = pathOf("reference.jpg").toLocal8Bit();
    for (auto _ : state) {
        FILE *out = std::fopen(path.constData(), "wb");
        jpeg_compress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, out);
        cinfo.image_width = W;
        cinfo.image_height = H;
        cinfo.input_components = 3;
        // The rows are handed over in blue, green, red order as they lie in memory, with no
        // conversion pass of our own.
        cinfo.in_color_space = JCS_EXT_BGR;
        // The order counts: the defaults depend on the input colour space set above, and they
        // would reset a quality chosen before them.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, Quality, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        // jpeg_write_scanlines advances next_scanline itself, which is what ends this loop.
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        // Closed only after jpeg_finish_compress, which still writes the end of the file to it.
        // Closing is part of the measured time.
        std::fclose(out);
    }
}

const char *const opNames[] = {"Invert", "R/B", "B/G", "G/R", "Flip horiz", "Flip vert"};

} // namespace

BENCHMARK(BM_Memcpy24MP)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// The range includes both ends, so this makes six benchmarks. The minimum time becomes part of
// each benchmark's name, so a change to it here needs the same change in the look-ups in main.
BENCHMARK(BM_Transform24MP)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WriteReference24MP)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteSyncRenameReference24MP)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveBmp24MP)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibjpegTurboEncode24MP)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveJpeg24MP)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    tempDir = &dir;
    picture();
    TimesReporter reporter;
    benchsupport::runBenchmarks(argc, argv, &reporter);
    auto time = [&reporter](const std::string &name) { return reporter.timeOf(name); };
    const double copy = time("BM_Memcpy24MP/min_time:1.000");
    for (int op = 0; op < 6; ++op) {
        // For op 4 the name is "BM_Transform24MP/4/min_time:1.000", printed as "Flip horiz".
        const double t = time("BM_Transform24MP/" + std::to_string(op) + "/min_time:1.000");
        if (copy > 0 && t > 0)
            std::printf("24 MP %-10s %.1f ms, memcpy %.1f ms, ratio %.2f (target <= 2)\n", opNames[op], t, copy,
                        t / copy);
    }
    const double bmp = time("BM_SaveBmp24MP/min_time:2.000"), raw = time("BM_WriteReference24MP/min_time:2.000");
    if (bmp > 0 && raw > 0)
        std::printf("24 MP BMP save %.1f ms, write() %.1f ms, ratio %.2f (target <= 1.5)\n", bmp, raw, bmp / raw);
    // Shown without a target: it tells how much of the save time a synced replacement of the file
    // would account for by itself.
    const double synced = time("BM_WriteSyncRenameReference24MP/min_time:2.000");
    if (bmp > 0 && synced > 0)
        std::printf("24 MP BMP save %.1f ms, write()+fdatasync+rename %.1f ms, ratio %.2f\n", bmp, synced,
                    bmp / synced);
    const double jpg = time("BM_SaveJpeg24MP/min_time:2.000"), ref = time("BM_LibjpegTurboEncode24MP/min_time:2.000");
    if (jpg > 0 && ref > 0)
        std::printf("24 MP JPEG save q%d %.1f ms, libjpeg-turbo %.1f ms, ratio %.3f (target <= 1.10)\n", Quality, jpg,
                    ref, jpg / ref);
    benchmark::Shutdown();
    return 0;
}
