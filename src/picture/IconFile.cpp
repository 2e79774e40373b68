#include "picture/IconFile.h"

#include "core/GlimError.h"
#include "picture/ByteReader.h"
#include "picture/PictureBuffer.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

namespace
{

// Qt's reader applies the 1-bit AND mask to palette entries only. For 16, 24 and 32 bits
// without an alpha channel the mask is what makes the corners transparent, so it is applied
// here; a 32-bit entry whose alpha bytes say anything keeps its alpha. The entry's DIB lies
// at offset, its size was checked against the entry by entries().
QImage withMask(const QByteArray &bytes, qint64 offset, QImage image)
{
    ByteReader in(bytes);
    const qint64 headerSize = in.u32(offset);
    const int bits = in.u16(offset + 14);
    const uint32_t compression = in.u32(offset + 16);
    const qint64 colours = bits > 8 ? in.u32(offset + 32) : 0;
    const int w = image.width(), h = image.height();
    if (bits < 16 || !in.ok() || (compression != 0 && compression != 3) || colours > 256)
        return image;
    qint64 xorAt = offset + headerSize + colours * 4;
    if (compression == 3 && headerSize == 40)
        xorAt += 12; // the three bit-field masks
    const qint64 xorStride = ((qint64(w) * bits + 31) / 32) * 4;
    const qint64 andAt = xorAt + xorStride * h;
    const qint64 andStride = ((qint64(w) + 31) / 32) * 4;
    if (!in.has(xorAt, xorStride * h) || !in.has(andAt, andStride * h))
        return image;
    if (bits == 32 && compression == 0) {
        for (int y = 0; y < h; ++y) {
            const uint8_t *row = in.data() + xorAt + xorStride * y;
            for (int x = 0; x < w; ++x)
                if (row[4 * x + 3])
                    return image; // a real alpha channel
        }
    }
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const int fileRow = h - 1 - y; // bottom-up
        const uint8_t *px = in.data() + xorAt + xorStride * fileRow;
        const uint8_t *mask = in.data() + andAt + andStride * fileRow;
        QRgb *d = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb c;
            if (compression == 0 && (bits == 24 || bits == 32)) {
                const uint8_t *p = px + qint64(x) * (bits / 8);
                c = qRgb(p[2], p[1], p[0]);
            } else {
                c = image.pixel(x, y) | 0xFF000000u; // Qt decoded the colour; its alpha is not the mask's
            }
            const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
            d[x] = transparent ? (c & 0x00FFFFFFu) : c;
        }
    }
    return out;
}

} // namespace

namespace IconFile
{

bool looksLikeIcon(const QByteArray &bytes)
{
    ByteReader in(bytes);
    const uint16_t type = in.u16(2);
    return in.u16(0) == 0 && (type == 1 || type == 2) && in.u16(4) > 0 && in.ok();
}

QList<Entry> entries(const QByteArray &bytes)
{
    QList<Entry> list;
    if (!looksLikeIcon(bytes))
        return list;
    ByteReader in(bytes);
    const int count = in.u16(4);
    for (int i = 0; i < count; ++i) {
        const qint64 at = 6 + 16 * qint64(i);
        if (!in.has(at, 16))
            break;
        Entry e;
        e.index = i;
        const qint64 length = in.u32(at + 8);
        const qint64 offset = in.u32(at + 12);
        e.offset = offset;
        e.inFile = in.has(offset, length) && length >= 40;
        e.size = QSize(in.u8(at) ? in.u8(at) : 256, in.u8(at + 1) ? in.u8(at + 1) : 256);
        e.bits = in.u16(at + 6);
        if (in.has(offset, 24) && std::memcmp(in.data() + offset, "\x89PNG", 4) == 0) {
            e.png = true;
            // IHDR: width, height, bit depth, colour type
            e.size = QSize(int(qMin<uint32_t>(qFromBigEndian<uint32_t>(in.data() + offset + 16), 65535)),
                           int(qMin<uint32_t>(qFromBigEndian<uint32_t>(in.data() + offset + 20), 65535)));
            const int depth = in.u8(offset + 24);
            const int channels = std::array<int, 7>{1, 0, 3, 1, 2, 0, 4}[qMin<int>(in.u8(offset + 25), 6)];
            e.bits = depth * qMax(channels, 1);
        } else if (in.has(offset, 40) && in.u32(offset) >= 40) {
            e.size = QSize(int(qBound(0, in.i32(offset + 4), 65535)),
                           int(qBound(0, in.i32(offset + 8) / 2, 65535)));
            e.bits = in.u16(offset + 14);
            // The colour (XOR) rows and the 1-bit AND mask must both be in the entry.
            const qint64 w = e.size.width(), h = e.size.height();
            const qint64 need =
                qint64(in.u32(offset)) + ((w * e.bits + 31) / 32) * 4 * h + ((w + 31) / 32) * 4 * h;
            e.inFile = e.inFile && e.bits > 0 && e.bits <= 32 && need <= length;
        }
        list.append(e);
    }
    return list;
}

QImage fromBytes(const QByteArray &bytes)
{
    QList<Entry> list = entries(bytes);
    if (list.isEmpty())
        throw GlimError(QStringLiteral("Not a valid icon file"));
    std::stable_sort(list.begin(), list.end(), [](const Entry &a, const Entry &b) {
        const qint64 areaA = qint64(a.size.width()) * a.size.height();
        const qint64 areaB = qint64(b.size.width()) * b.size.height();
        if (areaA != areaB)
            return areaA > areaB;
        return a.bits > b.bits;
    });
    for (const Entry &e : std::as_const(list)) {
        if (!e.inFile || e.size.isEmpty())
            continue;
        // An entry (a PNG one above all) may claim any size: only those within the limits are read.
        try {
            checkPictureSize(e.size.width(), e.size.height());
        } catch (const GlimError &) {
            continue;
        }
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "ico");
        reader.setAllocationLimit(PictureLimits::allocationLimitMB);
        if (!reader.jumpToImage(e.index))
            continue;
        const QImage image = reader.read();
        if (!image.isNull() && image.size() == e.size) {
            const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
            return e.png ? argb : withMask(bytes, e.offset, argb);
        }
    }
    throw GlimError(QStringLiteral("The icon file holds no readable picture"));
}

} // namespace IconFile
