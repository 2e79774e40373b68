#include "picture/JpegCodec.h"

#include "core/AtomicWrite.h"
#include "core/GlimError.h"
#include "core/FileName.h"
#include "picture/PictureBuffer.h"
#include "platform/fs/UserFile.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>

// libjpeg reports a fatal error by calling error_exit, which must not return.
// We leave through longjmp back into the one function that made the libjpeg
// calls. That function (runDecode / runEncode) constructs no object with a
// destructor between setjmp and its last libjpeg call, so the jump skips no
// cleanup; the QImage it fills lives in the caller's frame.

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
// exactly as it does from memory.
struct FileSource {
    jpeg_source_mgr pub;
    int fd = -1;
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
        n = ::read(src->fd, src->buffer, sizeof src->buffer);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        src->readError = errno;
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

struct DecodeJob {
    const QByteArray *bytes = nullptr;
    FileSource *file = nullptr; // read from here instead of bytes
    QImage *image = nullptr;
    ErrorManager err;
    jpeg_decompress_struct cinfo;
    bool created = false;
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

bool runDecode(DecodeJob &job)
{
    jpeg_decompress_struct &cinfo = job.cinfo;
    cinfo.err = &job.err.pub;
    if (setjmp(job.err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    job.created = true;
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
    jpeg_read_header(&cinfo, TRUE);
    if (!sizeAllowed(job, cinfo.image_width, cinfo.image_height)) {
        jpeg_abort_decompress(&cinfo);
        return false;
    }
    cinfo.mem->max_memory_to_use = memoryBound(cinfo);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool grey = cinfo.num_components == 1;
    cinfo.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    if (!prepareImage(job, int(cinfo.output_width), int(cinfo.output_height), grey)) {
        jpeg_abort_decompress(&cinfo);
        return false;
    }

    uchar *const bits = job.image->bits();
    const qsizetype stride = job.image->bytesPerLine();
    if (!cmyk) {
        JSAMPROW rows[16];
        while (cinfo.output_scanline < cinfo.output_height) {
            const JDIMENSION first = cinfo.output_scanline;
            const JDIMENSION count = std::min<JDIMENSION>(16, cinfo.output_height - first);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = bits + stride * qsizetype(first + i);
            jpeg_read_scanlines(&cinfo, rows, count);
        }
    } else {
        // CMYK in JPEG files is stored inverted (0 = full ink), the way Adobe's writers
        // store it and say so with their APP14 marker. Files without the marker, from
        // other tools and cameras, are almost always inverted too, so they are read the
        // same way: reading them as plain ink amounts shows a near-black picture.
        JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                    cinfo.output_width * 4, 1);
        while (cinfo.output_scanline < cinfo.output_height) {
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

namespace
{

QImage decodeFrom(const QByteArray *bytes, FileSource *file)
{
    QImage image;
    QString failure;
    DecodeJob job;
    job.bytes = bytes;
    job.file = file;
    job.image = &image;
    job.failure = &failure;
    installErrorManager(job.err);
    const bool ok = runDecode(job);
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
    return image;
}

} // namespace

QImage decode(const QByteArray &bytes)
{
    return decodeFrom(&bytes, nullptr);
}

QImage decodeFile(const QString &path)
{
    const QString shown = FileName::shown(path);
    UserFile file(path);
    file.requireOpen(QStringLiteral("Cannot open file \"%1\". %2").arg(shown, file.errorString()));
    // The same bound as a picture file read whole: its raw pixels plus headers.
    if (file.size() > PictureLimits::maxPixels * 4 + (1 << 20))
        throw GlimError(QStringLiteral("The file \"%1\" is too large for a picture").arg(shown));
    auto source = std::make_unique<FileSource>();
    source->fd = file.handle();
    QImage image = decodeFrom(nullptr, source.get());
    if (source->readError)
        throw GlimError(QStringLiteral("Cannot read file \"%1\". %2").arg(shown, qt_error_string(source->readError)));
    return image;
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
