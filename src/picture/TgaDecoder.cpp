#include "picture/TgaDecoder.h"

#include "core/GlimError.h"
#include "picture/ByteReader.h"
#include "picture/PictureBuffer.h"

#include <algorithm>
#include <cstring>

namespace
{

[[noreturn]] void invalid(const QString &why)
{
    throw GlimError(QStringLiteral("Not a valid TGA picture: %1").arg(why));
}

// 5 bits widened to 8 by repeating the top bits, as other decoders do.
uint8_t fiveBits(uint32_t v)
{
    v &= 31;
    return uint8_t((v << 3) | (v >> 2));
}

QRgb colourOf(const uint8_t *p, int bits, bool withAlpha)
{
    switch (bits) {
    case 15:
    case 16: {
        const uint32_t v = uint32_t(p[0] | (p[1] << 8));
        return qRgb(fiveBits(v >> 10), fiveBits(v >> 5), fiveBits(v));
    }
    case 24:
        return qRgb(p[2], p[1], p[0]);
    default:
        return qRgba(p[2], p[1], p[0], withAlpha ? p[3] : 255);
    }
}

struct Header {
    int idLength, mapType, type, mapFirst, mapLength, mapBits, width, height, bits, descriptor;
};

Header readHeader(ByteReader &in)
{
    Header h{in.u8(0), in.u8(1),   in.u8(2),   in.u16(3), in.u16(5),
             in.u8(7), in.u16(12), in.u16(14), in.u8(16), in.u8(17)};
    if (!in.ok())
        invalid(QStringLiteral("the header is cut short"));
    return h;
}

bool validHeader(const Header &h)
{
    const int base = h.type & 7;
    if ((h.type & ~8) < 1 || (h.type & ~8) > 3 || h.mapType > 1)
        return false;
    if (base == 1 && (h.mapType != 1 || (h.bits != 8 && h.bits != 16)))
        return false;
    if (base == 2 && h.bits != 15 && h.bits != 16 && h.bits != 24 && h.bits != 32)
        return false;
    if (base == 3 && h.bits != 8 && h.bits != 16)
        return false;
    if (h.mapType == 1 && h.mapBits != 15 && h.mapBits != 16 && h.mapBits != 24 && h.mapBits != 32)
        return false;
    return h.width > 0 && h.height > 0;
}

// The 2.0 extension area's attributes type: 3 means real alpha, 4 premultiplied;
// 0 to 2 say the bits carry nothing. -1 when the file has no extension area.
int attributesType(ByteReader &in)
{
    const qint64 footer = in.size() - 26;
    if (footer < 18 || std::memcmp(in.data() + footer + 8, "TRUEVISION-XFILE.", 17) != 0)
        return -1;
    const qint64 ext = in.u32(footer);
    if (ext < 18 || !in.has(ext, 495) || in.u16(ext) < 495)
        return -1;
    return in.u8(ext + 494);
}

// How many pixels the data holds, counting no further than `enough`.
qint64 pixelsAvailable(const uint8_t *data, qint64 available, bool rle, int pixelBytes, qint64 enough)
{
    if (!rle)
        return available / pixelBytes;
    qint64 p = 0, count = 0;
    while (count < enough && p < available) {
        const uint8_t head = data[p++];
        const int n = (head & 0x7F) + 1;
        const qint64 need = (head & 0x80) ? pixelBytes : qint64(n) * pixelBytes;
        if (available - p < need) {
            if (!(head & 0x80))
                count += (available - p) / pixelBytes;
            break;
        }
        p += need;
        count += n;
    }
    return count;
}

} // namespace

namespace TgaDecoder
{

bool plausibleHeader(const QByteArray &bytes)
{
    ByteReader in(bytes);
    if (bytes.size() < 18)
        return false;
    return validHeader(readHeader(in));
}

QImage fromBytes(const QByteArray &bytes)
{
    ByteReader in(bytes);
    const Header h = readHeader(in);
    if (!validHeader(h))
        invalid(QStringLiteral("unsupported image type %1 with %2 bits per pixel").arg(h.type).arg(h.bits));

    const bool rle = h.type & 8;
    const int base = h.type & 7;
    const int pixelBytes = (h.bits + 7) / 8;
    const int mapEntryBytes = (h.mapBits + 7) / 8;
    const qint64 mapAt = 18 + h.idLength;
    const qint64 mapBytes = h.mapType == 1 ? qint64(h.mapLength) * mapEntryBytes : 0;
    if (!in.has(mapAt, mapBytes))
        invalid(QStringLiteral("the colour map is cut short"));
    const qint64 dataAt = mapAt + mapBytes;
    const qint64 pixels = qint64(h.width) * h.height;
    const qint64 available = in.size() - dataAt;
    checkPictureSize(h.width, h.height);
    // Nothing is allocated for a file that holds no complete row. One cut later keeps its
    // complete rows and shows transparent past them; it is decoded straight into that picture,
    // so it takes the memory of one picture, not of the whole one and then the kept one.
    const qint64 held = available < 0 ? 0 : pixelsAvailable(in.data() + dataAt, available, rle, pixelBytes, pixels);
    if (held < h.width)
        throw NoCompleteRow(QStringLiteral("Not a valid TGA picture: the data ends before the first row"));
    const bool cut = held < pixels;
    const qint64 toStore = cut ? held / h.width * h.width : pixels;

    const int attributes = attributesType(in);
    bool alpha =
        h.bits == 32 && (h.descriptor & 15) > 0 && attributes != 0 && attributes != 1 && attributes != 2;

    QList<QRgb> map;
    for (int i = 0; i < (h.mapType == 1 ? h.mapLength : 0); ++i)
        map.append(colourOf(in.data() + mapAt + qint64(i) * mapEntryBytes, h.mapBits, h.mapBits == 32));

    QImage::Format format;
    if ((base == 1 && h.bits == 8 && h.mapFirst == 0 && h.mapLength <= 256) || (base == 3 && h.bits == 8))
        format = QImage::Format_Indexed8;
    else if (base == 2 && h.bits == 24)
        format = QImage::Format_BGR888;
    else if ((base == 3 && h.bits == 16) || alpha || (base == 1 && h.mapBits == 32))
        format = QImage::Format_ARGB32;
    else
        format = QImage::Format_RGB32;
    QList<QRgb> table;
    if (format == QImage::Format_Indexed8) {
        table.fill(qRgb(0, 0, 0), 256);
        for (int i = 0; i < 256; ++i)
            table[i] = base == 3 ? qRgb(i, i, i) : (i < map.size() ? map[i] : qRgb(0, 0, 0));
    }
    QImage image = allocatePicture(h.width, h.height, cut ? QImage::Format_ARGB32 : format);
    if (cut)
        image.fill(Qt::transparent);
    else if (format == QImage::Format_Indexed8)
        image.setColorTable(table);

    // What one pixel of the file becomes, decided once: the per-pixel work is the conversion
    // and the store, never the choice between them. A cut picture takes each pixel as the
    // colour its format would show.
    enum class Kind { Index, IndexColour, Bgr, Mapped, GreyAlpha, Colour };
    const Kind kind = format == QImage::Format_Indexed8 ? (cut ? Kind::IndexColour : Kind::Index)
                      : format == QImage::Format_BGR888 ? (cut ? Kind::Colour : Kind::Bgr)
                      : base == 1                       ? Kind::Mapped
                      : base == 3                       ? Kind::GreyAlpha
                                                        : Kind::Colour;
    const int slotBytes = kind == Kind::Index ? 1 : kind == Kind::Bgr ? 3 : 4;
    const auto convert = [&](const uint8_t *p, uchar *out) {
        QRgb c = 0;
        switch (kind) {
        case Kind::Index:
            out[0] = p[0];
            return;
        case Kind::IndexColour:
            c = table.at(p[0]);
            break;
        case Kind::Bgr:
            std::memcpy(out, p, 3);
            return;
        case Kind::Mapped: {
            const qint64 i = (h.bits == 8 ? p[0] : (p[0] | (p[1] << 8))) - h.mapFirst;
            c = i >= 0 && i < map.size() ? map[i] : qRgb(0, 0, 0);
            break;
        }
        case Kind::GreyAlpha:
            c = qRgba(p[0], p[0], p[0], p[1]);
            break;
        case Kind::Colour:
            c = colourOf(p, h.bits, alpha);
            break;
        }
        std::memcpy(out, &c, 4);
    };

    // The file stores rows bottom-up unless the descriptor says top-down, and each row left to
    // right unless it says right to left; `slot` is where the next pixel of the file goes.
    const bool topDown = h.descriptor & 0x20;
    const bool rightToLeft = h.descriptor & 0x10;
    qint64 i = 0; // pixels stored, in file order
    int column = 0;
    int row = topDown ? 0 : h.height - 1;
    uchar *rowStart = image.scanLine(row);
    const auto slot = [&] { return rowStart + qsizetype(rightToLeft ? h.width - 1 - column : column) * slotBytes; };
    const auto advance = [&] {
        ++i;
        if (++column == h.width && i < toStore) {
            column = 0;
            row += topDown ? 1 : -1;
            rowStart = image.scanLine(row);
        }
    };

    const uint8_t *data = in.data() + dataAt;
    if (!rle) {
        while (i < toStore) {
            convert(data + i * pixelBytes, slot());
            advance();
        }
    } else {
        qint64 p = 0;
        while (i < toStore && p < available) {
            const uint8_t head = data[p++];
            const int count = (head & 0x7F) + 1;
            if (head & 0x80) {
                if (p + pixelBytes > available)
                    break;
                // One conversion for the whole run, copied to each of its pixels.
                uchar value[4];
                convert(data + p, value);
                for (int k = 0; k < count && i < toStore; ++k) {
                    std::memcpy(slot(), value, size_t(slotBytes));
                    advance();
                }
                p += pixelBytes;
            } else {
                for (int k = 0; k < count && i < toStore && p + pixelBytes <= available; ++k) {
                    convert(data + p, slot());
                    advance();
                    p += pixelBytes;
                }
            }
        }
    }
    if (cut)
        return image; // the complete rows, at the top or the bottom as the file stores them

    // Writers that set alpha bits but leave every alpha byte 0 mean an opaque picture.
    if (format == QImage::Format_ARGB32 && alpha) {
        bool anyAlpha = false;
        for (int y = 0; y < h.height && !anyAlpha; ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < h.width; ++x)
                if (qAlpha(row[x])) {
                    anyAlpha = true;
                    break;
                }
        }
        if (!anyAlpha)
            image = image.convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

} // namespace TgaDecoder
