#include "core/GlimError.h"
#include "picture/BmpReader.h"
#include "picture/JpegCodec.h"
#include "picture/PictureBuffer.h"
#include "picture/metafile/MetafileBytes.h"
#include "picture/metafile/MetafileRecords.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

// Metafile bitmaps are DIBs without the 14-byte file header, often split over two
// parts of a record (header and pixels). Every size is checked here, so that a
// damaged record can neither make the reader go past the record nor allocate an
// absurd image; the program's BMP reader then decodes the packed DIB.
namespace mf
{

namespace
{

constexpr int MaxSide = 16384;
constexpr qint64 MaxPixels = 32 * 1024 * 1024;

enum : uint32_t {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitfields = 3,
    BiJpeg = 4,
    BiPng = 5,
    BiAlphaBitfields = 6
};

struct DibInfo {
    qint64 width = 0, height = 0; // height < 0: top-down
    int bpp = 0;
    uint32_t compression = BiRgb;
    qsizetype headerSize = 0;
    qsizetype tableSize = 0; // colour table and masks after the header
    bool core = false;
};

bool parseInfo(const Bytes &b, DibInfo &d)
{
    if (!b.has(0, 4))
        return false;
    d.headerSize = qsizetype(b.u32(0));
    if (d.headerSize == 12) {
        if (!b.has(0, 12))
            return false;
        d.core = true;
        d.width = b.u16(4);
        d.height = b.u16(6);
        d.bpp = b.u16(10);
        if (d.bpp <= 8)
            d.tableSize = qsizetype(3) << d.bpp;
    } else if (d.headerSize >= 40 && d.headerSize <= 1024) {
        if (!b.has(0, d.headerSize))
            return false;
        d.width = b.i32(4);
        d.height = b.i32(8);
        d.bpp = b.u16(14);
        d.compression = b.u32(16);
        const uint32_t used = b.u32(32);
        if (d.bpp <= 8)
            d.tableSize = 4 * qsizetype(used && used < (1u << d.bpp) ? used : (1u << d.bpp));
        else if (used <= 256)
            d.tableSize = 4 * qsizetype(used);
        else
            return false;
        if (d.headerSize > 40 && d.headerSize < 52 &&
            (d.compression == BiBitfields || d.compression == BiAlphaBitfields))
            return false;
        if (d.headerSize == 40 && d.compression == BiBitfields)
            d.tableSize += 12;
        else if (d.headerSize == 40 && d.compression == BiAlphaBitfields)
            d.tableSize += 16;
    } else {
        return false;
    }
    switch (d.bpp) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    case 0:
        if (d.compression == BiJpeg || d.compression == BiPng)
            break;
        return false;
    default:
        return false;
    }
    const qint64 h = d.height < 0 ? -d.height : d.height;
    if (d.width <= 0 || h <= 0 || d.width > MaxSide || h > MaxSide || d.width * h > MaxPixels)
        return false;
    return true;
}

QImage decode(const Bytes &info, const DibInfo &d, const Bytes &bits, bool *bottomUp, bool keepAlpha = false)
{
    if (bottomUp)
        *bottomUp = d.height > 0;
    if (keepAlpha && d.bpp == 32 && d.compression == BiRgb) {
        const qint64 h = d.height < 0 ? -d.height : d.height;
        if (bits.n < d.width * 4 * h)
            return QImage();
        QImage img(int(d.width), int(h), QImage::Format_ARGB32_Premultiplied);
        if (img.isNull())
            return QImage();
        for (int y = 0; y < img.height(); ++y) {
            const int src = d.height > 0 ? img.height() - 1 - y : y;
            std::memcpy(img.scanLine(y), bits.p + qsizetype(src) * d.width * 4, size_t(d.width) * 4);
        }
        return img;
    }
    if (d.compression == BiJpeg || d.compression == BiPng) {
        // The embedded stream has a header of its own, which may claim far more than the DIB's:
        // it is checked against the limits before the decoder allocates for it.
        const QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char *>(bits.p), bits.n);
        QImage img;
        try {
            if (d.compression == BiJpeg) {
                img = JpegCodec::decode(stream);
            } else {
                QBuffer buffer;
                buffer.setData(boundPngChunks(stream));
                buffer.open(QIODevice::ReadOnly);
                QImageReader reader(&buffer, "png");
                boundReader(reader);
                const QSize size = reader.size();
                if (!size.isValid() || size.width() > MaxSide || size.height() > MaxSide ||
                    qint64(size.width()) * size.height() > MaxPixels)
                    return QImage();
                img = reader.read();
            }
        } catch (const GlimError &) {
            return QImage();
        }
        if (img.isNull() || img.width() > MaxSide || img.height() > MaxSide)
            return QImage();
        return img;
    }
    const qint64 h = d.height < 0 ? -d.height : d.height;
    qsizetype bitsLen = bits.n;
    QByteArray padded;
    if (d.compression == BiRgb || d.compression == BiBitfields || d.compression == BiAlphaBitfields) {
        const qint64 stride = ((d.width * d.bpp + 31) / 32) * 4;
        if (bits.n < stride)
            return QImage();
        if (bits.n < stride * h) {
            // A short final strip: show what is there, the rest stays black as GDI does.
            padded = QByteArray(reinterpret_cast<const char *>(bits.p), bits.n);
            padded.append(QByteArray(qsizetype(stride * h - bits.n), '\0'));
        }
        bitsLen = qsizetype(qMin<qint64>(bits.n, stride * h));
    } else if (d.compression == BiRle8 || d.compression == BiRle4) {
        // Two bytes of RLE cover at most 255 pixels, or skip to the end of a row:
        // a picture far larger than its data could describe is damage.
        if (d.height < 0 || (d.compression == BiRle8) != (d.bpp == 8) ||
            (d.compression == BiRle4) != (d.bpp == 4))
            return QImage();
        if (d.width * h > (qint64(bits.n) + 64) * 1024)
            return QImage();
    } else {
        return QImage();
    }
    if (!info.has(0, d.headerSize + d.tableSize))
        return QImage();

    // Header, colour table and pixels as one packed DIB for the program's BMP reader.
    QByteArray packed(reinterpret_cast<const char *>(info.p), d.headerSize + d.tableSize);
    if (!padded.isEmpty())
        packed.append(padded);
    else
        packed.append(reinterpret_cast<const char *>(bits.p), bitsLen);
    QImage img;
    try {
        img = BmpReader::fromBytes(packed);
    } catch (const GlimError &) {
        return QImage();
    }
    // GDI blits ignore the fourth byte of 32-bit BI_RGB pixels.
    if (img.hasAlphaChannel() && d.compression == BiRgb)
        img = img.convertToFormat(QImage::Format_RGB32);
    return img;
}

} // namespace

QImage decodeDib(const uchar *info, qsizetype infoLen, const uchar *bits, qsizetype bitsLen, bool *bottomUp,
                 bool keepAlpha)
{
    const Bytes ib{info, infoLen};
    DibInfo d;
    if (!parseInfo(ib, d))
        return QImage();
    return decode(ib, d, Bytes{bits, bitsLen}, bottomUp, keepAlpha);
}

QImage decodePackedDib(const uchar *data, qsizetype len, bool *bottomUp)
{
    const Bytes b{data, len};
    DibInfo d;
    if (!parseInfo(b, d))
        return QImage();
    const qsizetype off = d.headerSize + d.tableSize;
    if (!b.has(0, off))
        return QImage();
    return decode(b, d, Bytes{data + off, len - off}, bottomUp);
}

} // namespace mf
