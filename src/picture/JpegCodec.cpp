#include "picture/JpegCodec.h"
#include "picture/JpegParts.h"

#include "core/AtomicWrite.h"
#include "core/GlimError.h"
#include "core/FileName.h"
#include "picture/PictureBuffer.h"
#include "platform/fs/UserFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>

// libjpeg reports a fatal error by calling error_exit, which must not return.
// We leave through longjmp back into the function that made the libjpeg call
// (startDecode, readRows, runEncode: each arms the jump again on entry). Those
// functions construct no object with a destructor between setjmp and their last
// libjpeg call, so the jump skips no cleanup; the job and the QImage it fills
// live in the caller's frame.

namespace
{

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (level -1) are counted by libjpeg in num_warnings; nothing is printed.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        ++cinfo->err->num_warnings;
}

void installErrorManager(ErrorManager &err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    err.message[0] = 0;
}

// Reads the file in pieces as libjpeg asks for them, so that decoding a big file never holds
// the whole file in memory beside its picture. The end of the file (or a read error, which
// the caller reports afterwards) ends the data the way libjpeg's own sources do: with a
// warning and an inserted end-of-image marker, so a file cut short decodes as far as it goes,
// exactly as it does from memory. Each source reads at its own offset (pread), so the parts
// of one picture share the one descriptor the file was opened with.
struct FileSource {
    jpeg_source_mgr pub;
    int fd = -1;
    off_t offset = 0;
    bool started = false;
    int readError = 0; // errno of a failed read
    JOCTET buffer[64 * 1024];
};

void initFileSource(j_decompress_ptr) {}
void termFileSource(j_decompress_ptr) {}

boolean fillFileSource(j_decompress_ptr cinfo)
{
    auto *src = reinterpret_cast<FileSource *>(cinfo->src);
    ssize_t n;
    do
        n = ::pread(src->fd, src->buffer, sizeof src->buffer, src->offset);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        src->readError = errno;
    if (n > 0)
        src->offset += n;
    if (n <= 0) {
        if (!src->started)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = JOCTET(0xFF);
        src->buffer[1] = JOCTET(JPEG_EOI);
        n = 2;
    }
    src->started = true;
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = size_t(n);
    return TRUE;
}

void skipFileSource(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr *src = cinfo->src;
    if (count <= 0)
        return;
    while (count > long(src->bytes_in_buffer)) {
        count -= long(src->bytes_in_buffer);
        fillFileSource(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

// What a decode reads: bytes in memory, or an open file read from its start.
struct Input {
    const QByteArray *bytes = nullptr;
    int fd = -1;
};

// What every part of a picture decoded in parts must find in its own reading of the header.
struct OutputShape {
    JDIMENSION width = 0, height = 0;
    J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
    int components = 0;
};

struct DecodeJob {
    const QByteArray *bytes = nullptr;
    FileSource *file = nullptr; // read from here instead of bytes
    QImage *image = nullptr;    // allocated by the job, unless it is a later part of a picture
    const OutputShape *shape = nullptr; // set for those parts: the picture they write into
    uchar *bits = nullptr;
    qsizetype stride = 0;
    ErrorManager err;
    jpeg_decompress_struct cinfo;
    bool created = false;
    // One scan, Huffman-coded: rows come out as the data is read, so a part can skip to its own.
    bool splittable = false;
    long warningsBeforeFinish = 0;
    QString *failure = nullptr; // set when our own step (allocation) fails
};

// Outside the setjmp frame: may create and destroy Qt objects freely.
bool prepareImage(DecodeJob &job, int width, int height, bool grey)
{
    try {
        *job.image = allocatePicture(width, height, grey ? QImage::Format_Indexed8 : QImage::Format_BGR888);
        if (grey) {
            QList<QRgb> table(256);
            for (int i = 0; i < 256; ++i)
                table[i] = qRgb(i, i, i);
            job.image->setColorTable(table);
        }
        job.bits = job.image->bits();
        job.stride = job.image->bytesPerLine();
        return true;
    } catch (const GlimError &e) {
        *job.failure = e.message();
        return false;
    }
}

// The declared size against the picture limits, before libjpeg allocates anything for it:
// a progressive header of a few hundred bytes can otherwise claim gigabytes of coefficients.
bool sizeAllowed(DecodeJob &job, JDIMENSION width, JDIMENSION height)
{
    try {
        checkPictureSize(width, height);
        return true;
    } catch (const GlimError &e) {
        *job.failure = e.message();
        return false;
    }
}

// What libjpeg may allocate for a picture of this header: the whole-image coefficient buffer
// that progressive and multi-scan files need, rows for upsampling and colour conversion, and
// room for tables. Anything beyond it is a damaged or hostile file.
long memoryBound(const jpeg_decompress_struct &cinfo)
{
    qint64 bytes = 16 << 20;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info &c = cinfo.comp_info[i];
        bytes += (qint64(c.width_in_blocks) + c.h_samp_factor) * (qint64(c.height_in_blocks) + c.v_samp_factor) *
                 DCTSIZE2 * qint64(sizeof(JCOEF));
    }
    bytes += qint64(cinfo.image_width) * 4 * 4 * 64;
    return long(bytes);
}

inline uint8_t mul255(unsigned a, unsigned b)
{
    return uint8_t((a * b + 127) / 255);
}

bool isCmyk(const jpeg_decompress_struct &cinfo)
{
    return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

void useSource(DecodeJob &job)
{
    jpeg_decompress_struct &cinfo = job.cinfo;
    if (job.file) {
        FileSource &src = *job.file;
        src.pub.init_source = initFileSource;
        src.pub.fill_input_buffer = fillFileSource;
        src.pub.skip_input_data = skipFileSource;
        src.pub.resync_to_restart = jpeg_resync_to_restart;
        src.pub.term_source = termFileSource;
        src.pub.bytes_in_buffer = 0;
        src.pub.next_input_byte = nullptr;
        cinfo.src = &src.pub;
    } else {
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(job.bytes->constData()),
                     static_cast<unsigned long>(job.bytes->size()));
    }
}

// Header, limits and the start of decompression; the job that owns the picture allocates it,
// a later part checks that its header describes the picture it writes into.
bool startDecode(DecodeJob &job)
{
    jpeg_decompress_struct &cinfo = job.cinfo;
    cinfo.err = &job.err.pub;
    if (setjmp(job.err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    job.created = true;
    useSource(job);
    jpeg_read_header(&cinfo, TRUE);
    if (!sizeAllowed(job, cinfo.image_width, cinfo.image_height)) {
        jpeg_abort_decompress(&cinfo);
        return false;
    }
    cinfo.mem->max_memory_to_use = memoryBound(cinfo);

    const bool cmyk = isCmyk(cinfo);
    const bool grey = cinfo.num_components == 1;
    cinfo.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    // Progressive and multi-scan files hold all coefficients before the first row comes out,
    // so skipping saves nothing; arithmetic-coded ones are rare enough to keep on the path
    // every other decoder of them takes.
    job.splittable = !cinfo.progressive_mode && !cinfo.arith_code && !jpeg_has_multiple_scans(&cinfo);
    if (job.shape) {
        const OutputShape &s = *job.shape;
        if (cinfo.output_width != s.width || cinfo.output_height != s.height || cinfo.out_color_space != s.colorSpace ||
            cinfo.output_components != s.components || !job.splittable) {
            jpeg_abort_decompress(&cinfo);
            return false;
        }
    } else if (!prepareImage(job, int(cinfo.output_width), int(cinfo.output_height), grey)) {
        jpeg_abort_decompress(&cinfo);
        return false;
    }
    return true;
}

// Rows first..end-1 into the picture. A part that starts further down skips the rows above
// it, which for whole iMCU rows only entropy-decodes them. The part that reaches the bottom
// finishes the file; the others stop where their rows end.
bool readRows(DecodeJob &job, JDIMENSION first, JDIMENSION end)
{
    jpeg_decompress_struct &cinfo = job.cinfo;
    if (setjmp(job.err.jump))
        return false;
    if (first > 0)
        jpeg_skip_scanlines(&cinfo, first);
    uchar *const bits = job.bits;
    const qsizetype stride = job.stride;
    if (!isCmyk(cinfo)) {
        JSAMPROW rows[16];
        while (cinfo.output_scanline < end) {
            const JDIMENSION from = cinfo.output_scanline;
            const JDIMENSION count = std::min<JDIMENSION>(16, end - from);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = bits + stride * qsizetype(from + i);
            jpeg_read_scanlines(&cinfo, rows, count);
        }
    } else {
        // CMYK in JPEG files is stored inverted (0 = full ink), the way Adobe's writers
        // store it and say so with their APP14 marker. Files without the marker, from
        // other tools and cameras, are almost always inverted too, so they are read the
        // same way: reading them as plain ink amounts shows a near-black picture.
        JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                    cinfo.output_width * 4, 1);
        while (cinfo.output_scanline < end) {
            const JDIMENSION y = cinfo.output_scanline;
            jpeg_read_scanlines(&cinfo, row, 1);
            uchar *d = bits + stride * qsizetype(y);
            const JSAMPLE *s = row[0];
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x, s += 4, d += 3) {
                const unsigned c = s[0];
                const unsigned m = s[1];
                const unsigned ye = s[2];
                const unsigned k = s[3];
                d[0] = mul255(ye, k);
                d[1] = mul255(m, k);
                d[2] = mul255(c, k);
            }
        }
    }
    job.warningsBeforeFinish = cinfo.err->num_warnings;
    if (end < cinfo.output_height)
        jpeg_abort_decompress(&cinfo);
    else
        jpeg_finish_decompress(&cinfo);
    return true;
}

struct EncodeJob {
    const QImage *image = nullptr; // Format_BGR888
    int quality = 75;
    ErrorManager err;
    jpeg_compress_struct cinfo;
    bool created = false;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
};

bool runEncode(EncodeJob &job)
{
    jpeg_compress_struct &cinfo = job.cinfo;
    cinfo.err = &job.err.pub;
    if (setjmp(job.err.jump))
        return false;
    jpeg_create_compress(&cinfo);
    job.created = true;
    jpeg_mem_dest(&cinfo, &job.buffer, &job.size);
    cinfo.image_width = JDIMENSION(job.image->width());
    cinfo.image_height = JDIMENSION(job.image->height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job.quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const uchar *bits = job.image->constBits();
    const qsizetype stride = job.image->bytesPerLine();
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bits + stride * qsizetype(cinfo.next_scanline));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

namespace JpegCodec
{

bool looksLikeJpeg(const QByteArray &bytes)
{
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

int partsFor(qint64 pixels, int cores)
{
    if (cores < 2 || pixels < minPixelsForParts)
        return 1;
    return cores == 2 ? 2 : std::min(cores - 1, maxParts);
}

namespace
{

// What skipping a row costs beside decoding it to pixels: libjpeg-turbo entropy-decodes a
// skipped iMCU row in about 0.44 (4:2:0) to 0.52 (4:4:4) of the time this decoder takes for
// it, measured on 24-megapixel photographs with two parts running.
constexpr double skipCost = 0.47;

int usableCores()
{
    // The cores this process may run on, not the machine's: under taskset or a cgroup's
    // cpuset a second part would only take turns with the first.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// The first row of each part, on iMCU-row boundaries (where skipping needs no pixel
// decoding), or {0} for a file decoded in one go. A later part entropy-decodes every row
// above its own first, so the parts are spaced for equal cost: with the first part's rows as
// the unit, part i+1 starts at s(i+1) = s(i) * (1 - skipCost) + 1.
std::vector<JDIMENSION> partStarts(const DecodeJob &job, int parts)
{
    const jpeg_decompress_struct &cinfo = job.cinfo;
    if (parts < 2 || !job.splittable)
        return {0};
    const JDIMENSION band = JDIMENSION(cinfo.max_v_samp_factor) * JDIMENSION(cinfo.min_DCT_scaled_size);
    const JDIMENSION bands = (cinfo.output_height + band - 1) / band;
    parts = int(std::min<JDIMENSION>(JDIMENSION(parts), bands));
    if (parts < 2)
        return {0};
    std::vector<double> at(size_t(parts) + 1, 0.0);
    for (size_t i = 0; i < size_t(parts); ++i)
        at[i + 1] = at[i] * (1 - skipCost) + 1;
    std::vector<JDIMENSION> starts(size_t(parts), 0);
    JDIMENSION previous = 0;
    for (size_t i = 1; i < size_t(parts); ++i) {
        const auto wanted = JDIMENSION(std::lround(double(bands) * at[i] / at[size_t(parts)]));
        previous = std::clamp(wanted, previous + 1, bands - JDIMENSION(size_t(parts) - i));
        starts[i] = previous * band;
    }
    return starts;
}

struct Decoded {
    QImage image;
    int readError = 0; // errno of a failed read of the file
    int parts = 1;     // how many parts made the picture
};

std::unique_ptr<FileSource> sourceFor(const Input &in)
{
    if (in.bytes)
        return nullptr;
    auto source = std::make_unique<FileSource>();
    source->fd = in.fd;
    return source;
}

void initJob(DecodeJob &job, const Input &in, FileSource *file, QString *failure)
{
    job.bytes = in.bytes;
    job.file = file;
    job.failure = failure;
    installErrorManager(job.err);
}

// One part above the last, on a thread of its own. True when its rows came out without a
// warning or error, and so are what decoding the whole file in one go gives them.
bool decodePart(const Input &in, const OutputShape &shape, uchar *bits, qsizetype stride, JDIMENSION first,
                JDIMENSION end) noexcept
{
    try {
        const std::unique_ptr<FileSource> source = sourceFor(in);
        QString failure;
        DecodeJob job;
        initJob(job, in, source.get(), &failure);
        job.shape = &shape;
        job.bits = bits;
        job.stride = stride;
        const bool ok = startDecode(job) && readRows(job, first, end);
        const bool clean = ok && job.err.pub.num_warnings == 0 && !(source && source->readError);
        if (job.created)
            jpeg_destroy_decompress(&job.cinfo);
        return clean;
    } catch (...) {
        return false;
    }
}

// Joins the part threads on every way out, before the picture they write into can go.
struct PartThreads {
    std::vector<std::thread> threads;
    PartThreads() = default;
    PartThreads(const PartThreads &) = delete;
    PartThreads &operator=(const PartThreads &) = delete;
    ~PartThreads()
    {
        for (std::thread &t : threads)
            t.join();
    }
};

Decoded decodeFrom(const Input &in, int parts, const PartChooser *choose = nullptr)
{
    Decoded out;
    const std::unique_ptr<FileSource> source = sourceFor(in);
    QString failure;
    DecodeJob job;
    initJob(job, in, source.get(), &failure);
    job.image = &out.image;
    bool ok = startDecode(job);
    if (ok) {
        const JDIMENSION height = job.cinfo.output_height;
        const qint64 pixels = qint64(job.cinfo.output_width) * height;
        if (choose && *choose)
            parts = (*choose)(pixels);
        if (parts == ChooseParts)
            parts = partsFor(pixels, usableCores());
        const std::vector<JDIMENSION> starts = partStarts(job, parts);
        if (starts.size() > 1) {
            // The parts above the last on threads of their own, the last one here. What
            // libjpeg writes for damaged or missing data is its own repair, which the parts
            // are not relied on to make alike: a warning or error in any part before its
            // last row (rare) means decoding the file again in one go. Warnings while
            // finishing (junk after the last row) change no pixel.
            const OutputShape shape{job.cinfo.output_width, height, job.cinfo.out_color_space,
                                    job.cinfo.output_components};
            std::vector<char> partClean(starts.size() - 1, 0);
            bool started = true;
            {
                PartThreads workers;
                try {
                    workers.threads.reserve(starts.size() - 1);
                    for (size_t i = 0; i + 1 < starts.size(); ++i)
                        workers.threads.emplace_back([&in, &shape, &partClean, bits = job.bits, stride = job.stride,
                                                      first = starts[i], end = starts[i + 1], i] {
                            partClean[i] = decodePart(in, shape, bits, stride, first, end);
                        });
                } catch (...) { // no thread to be had
                    started = false;
                }
                if (started)
                    ok = readRows(job, starts.back(), height);
            }
            const bool clean = started && ok && job.warningsBeforeFinish == 0 &&
                               std::all_of(partClean.begin(), partClean.end(), [](char c) { return c != 0; }) &&
                               !(source && source->readError);
            if (!clean) {
                jpeg_destroy_decompress(&job.cinfo);
                out.image = QImage();
                return decodeFrom(in, 1);
            }
            out.parts = int(starts.size());
        } else {
            ok = readRows(job, 0, height);
        }
    }
    if (job.created)
        jpeg_destroy_decompress(&job.cinfo);
    if (!ok && failure.isEmpty()) {
        const int code = job.err.pub.msg_code;
        if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE || code == JERR_TFILE_CREATE)
            failure = QStringLiteral("The picture needs more memory than a picture of %1 x %2 may take")
                          .arg(job.cinfo.image_width)
                          .arg(job.cinfo.image_height);
    }
    if (!ok)
        throw GlimError(failure.isEmpty() ? QString::fromLocal8Bit(job.err.message) : failure);
    out.readError = source ? source->readError : 0;
    return out;
}

} // namespace

QImage decodeInParts(const QByteArray &bytes, int parts, int *used)
{
    Decoded decoded = decodeFrom(Input{&bytes, -1}, parts);
    if (used)
        *used = decoded.parts;
    return std::move(decoded.image);
}

namespace
{

QImage decodeOpenedFile(const QString &path, int parts, const PartChooser *choose, int *used)
{
    const QString shown = FileName::shown(path);
    UserFile file(path);
    file.requireOpen(QStringLiteral("Cannot open file \"%1\". %2").arg(shown, file.errorString()));
    // The same bound as a picture file read whole: its raw pixels plus headers.
    if (file.size() > PictureLimits::maxPixels * 4 + (1 << 20))
        throw GlimError(QStringLiteral("The file \"%1\" is too large for a picture").arg(shown));
    Decoded decoded = decodeFrom(Input{nullptr, file.handle()}, parts, choose);
    if (decoded.readError)
        throw GlimError(QStringLiteral("Cannot read file \"%1\". %2").arg(shown, qt_error_string(decoded.readError)));
    if (used)
        *used = decoded.parts;
    return std::move(decoded.image);
}

} // namespace

QImage decodeFileInParts(const QString &path, int parts, int *used)
{
    return decodeOpenedFile(path, parts, nullptr, used);
}

QImage decodeFileChoosingParts(const QString &path, const PartChooser &choose, int *used)
{
    return decodeOpenedFile(path, ChooseParts, &choose, used);
}

QImage decode(const QByteArray &bytes)
{
    return decodeInParts(bytes, ChooseParts);
}

QImage decodeFile(const QString &path)
{
    return decodeFileInParts(path, ChooseParts);
}

QByteArray encode(const QImage &image, int quality)
{
    if (image.isNull())
        throw GlimError(QStringLiteral("There is no picture to save"));
    const QImage bgr = toBgr24(image);
    EncodeJob job;
    job.image = &bgr;
    job.quality = std::clamp(quality, 0, 100);
    installErrorManager(job.err);
    const bool ok = runEncode(job);
    if (job.created)
        jpeg_destroy_compress(&job.cinfo);
    QByteArray out;
    if (ok)
        out = QByteArray(reinterpret_cast<const char *>(job.buffer), qsizetype(job.size));
    std::free(job.buffer);
    if (!ok)
        throw GlimError(QString::fromLocal8Bit(job.err.message));
    return out;
}

void save(const QImage &image, const QString &path, int quality)
{
    const QByteArray bytes = encode(image, quality);
    writeFileAtomically(path, bytes);
}

} // namespace JpegCodec
