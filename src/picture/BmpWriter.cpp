/*
 * Turns a picture into bitmap bytes, handed to a sink in file order: both headers in one piece,
 * then the palette if there is one, then the rows from the bottom up. Both public functions first
 * pass the picture through writable(), so produce() meets only two layouts, and differ only in the
 * sink: one appends to a byte array, the other feeds the atomic file writer.
 */
#include "picture/BmpWriter.h"

#include "core/AtomicWrite.h"
#include "core/GlimError.h"
#include "picture/PictureBuffer.h"

#include <array>
#include <cstdint>

namespace BmpWriter
{

namespace
{

constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
constexpr int defaultDotsPerMeter = 2835; // 72 dpi

// Stores byte by byte, lowest first, so the result depends on neither the host's byte order nor
// the alignment of p.
void put16(uchar *p, uint16_t v)
{
    p[0] = uchar(v);
    p[1] = uchar(v >> 8);
}

void put32(uchar *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uchar(v >> (8 * i));
}

// The picture as it is written: 8-bit with its palette, or 24-bit BGR.
QImage writable(const QImage &image)
{
    if (image.isNull())
        throw GlimError(QStringLiteral("There is no picture to save"));
    // An indexed picture without a colour table has no palette to write, so it takes the 24-bit
    // path.
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() > 0)
        return image;
    return toBgr24(image);
}

void produce(const QImage &image, const AtomicSink &sink)
{
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const int w = image.width(), h = image.height();
    const int rowBytes = indexed ? w : w * 3;
    // Rounds up to a multiple of 4: a 24-bit row of 5 pixels has 15 bytes and is padded to 16.
    const int padded = (rowBytes + 3) & ~3;
    const int colours = indexed ? int(image.colorCount()) : 0;
    // 54 for 24 bits, 1078 with a full palette of 256 colours.
    const uint32_t offset = fileHeaderSize + infoHeaderSize + 4u * uint32_t(colours);
    // At most 65535 x 65535 pixels and 150 million of them: the size fits 32 bits.
    const uint32_t imageSize = uint32_t(padded) * uint32_t(h);

    // Zero-filled, so the reserved bytes 6 to 9, which nothing below sets, are 0.
    std::array<uchar, fileHeaderSize + infoHeaderSize> header{};
    uchar *p = header.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, offset + imageSize);
    put32(p + 10, offset);
    // From here on, offsets count from the start of the info header.
    p += fileHeaderSize;
    put32(p, infoHeaderSize);
    put32(p + 4, uint32_t(w));
    put32(p + 8, uint32_t(h)); // positive: bottom-up rows
    put16(p + 12, 1);
    put16(p + 14, indexed ? 8 : 24);
    put32(p + 16, 0); // BI_RGB
    put32(p + 20, imageSize);
    put32(p + 24, uint32_t(image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : defaultDotsPerMeter));
    put32(p + 28, uint32_t(image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : defaultDotsPerMeter));
    put32(p + 32, uint32_t(colours));
    put32(p + 36, 0);
    sink(reinterpret_cast<const char *>(header.data()), qint64(header.size()));

    if (indexed) {
        const QList<QRgb> table = image.colorTable();
        // The fourth byte of each entry stays 0; the colour's alpha is not stored.
        QByteArray palette(4 * colours, '\0');
        for (int i = 0; i < colours; ++i) {
            const QRgb c = table[i];
            palette[4 * i] = char(qBlue(c));
            palette[4 * i + 1] = char(qGreen(c));
            palette[4 * i + 2] = char(qRed(c));
        }
        sink(palette.constData(), palette.size());
    }

    // Qt's rows are 4-byte aligned too, but their padding bytes are not defined:
    // the file gets zeros there.
    static constexpr char zeros[4] = {0, 0, 0, 0};
    for (int y = h - 1; y >= 0; --y) {
        sink(reinterpret_cast<const char *>(image.constScanLine(y)), rowBytes);
        if (padded > rowBytes)
            sink(zeros, padded - rowBytes);
    }
}

} // namespace

QByteArray encode(const QImage &image)
{
    const QImage out = writable(image);
    QByteArray bytes;
    produce(out, [&bytes](const char *data, qint64 size) { bytes.append(data, size); });
    return bytes;
}

void save(const QImage &image, const QString &path)
{
    // Done before the file writer is called, so a null picture throws without touching the path.
    const QImage out = writable(image);
    writeFileAtomically(path, [&out](const AtomicSink &sink) { produce(out, sink); });
}

} // namespace BmpWriter
