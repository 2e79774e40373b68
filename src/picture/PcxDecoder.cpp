/*
 * Decodes PCX data into an indexed, 24-bit or 32-bit QImage. fromBytes() checks the header,
 * settles the pixel layout, then unpacks one line at a time into a scratch buffer and converts it
 * into an image row. The readLine lambda keeps its place in the data and any unfinished run
 * between calls, so lines can only be read in order, once each. The first line is read before the
 * image is allocated and is used by the first pass of the row loop.
 */
#include "picture/PcxDecoder.h"

#include "core/GlimError.h"
#include "picture/ByteReader.h"
#include "picture/PictureBuffer.h"

#include <vector>

namespace
{

[[noreturn]] void invalid(const QString &why)
{
    throw GlimError(QStringLiteral("Not a valid PCX picture: %1").arg(why));
}

} // namespace

namespace PcxDecoder
{

// Asking for the full 128 header bytes keeps the fixed header offsets read in fromBytes() in range
// and the count of data bytes from going negative.
bool looksLikePcx(const QByteArray &bytes)
{
    ByteReader in(bytes);
    const uint8_t version = in.u8(1);
    const uint8_t encoding = in.u8(2);
    const uint8_t bits = in.u8(3);
    return bytes.size() >= 128 && in.u8(0) == 0x0A && version <= 5 && encoding <= 1 &&
           (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

QImage fromBytes(const QByteArray &bytes)
{
    if (!looksLikePcx(bytes))
        invalid(QStringLiteral("no PCX header"));
    ByteReader in(bytes);
    const int bits = in.u8(3);
    const int xMin = in.u16(4), yMin = in.u16(6), xMax = in.u16(8), yMax = in.u16(10);
    const int planes = in.u8(65);
    const qint64 bytesPerLine = in.u16(66);
    const bool rle = in.u8(2) == 1;
    if (xMax < xMin || yMax < yMin)
        invalid(QStringLiteral("the picture's window is empty"));
    // The window's bounds are inclusive: 0 to 319 is 320 pixels.
    const int width = xMax - xMin + 1;
    const int height = yMax - yMin + 1;

    const bool palette1 = planes == 1 && bits <= 8;
    const bool ega = bits == 1 && planes >= 2 && planes <= 4;
    const bool colour = bits == 8 && (planes == 3 || planes == 4);
    if (!palette1 && !ega && !colour)
        invalid(QStringLiteral("%1 planes of %2 bits are not supported").arg(planes).arg(bits));
    // bytesPerLine counts one plane. Ten pixels at 1 bit need (10 + 7) / 8 = 2 bytes. This check
    // keeps the row loops below inside the line buffer; a larger value is padding that they skip.
    if (bytesPerLine < (qint64(width) * bits + 7) / 8)
        invalid(QStringLiteral("%1 bytes per line cannot hold %2 pixels").arg(bytesPerLine).arg(width));

    // A line holds its planes one after another, so plane k starts at k * bytesPerLine.
    const qint64 lineBytes = bytesPerLine * planes;
    const qint64 available = in.size() - 128;
    checkPictureSize(width, height);

    const uint8_t *src = in.data() + 128;
    qint64 p = 0;
    std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
    uint8_t runValue = 0;
    int runLeft = 0; // runs may cross line ends
    // The next line into `line`; false when the data ends first.
    auto readLine = [&]() {
        if (!rle) {
            if (available - p < lineBytes)
                return false;
            std::copy_n(src + p, lineBytes, line.begin());
            p += lineBytes;
            return true;
        }
        // i advances only when bytes are written. With 3 bytes left in the line, the pair C5 07
        // writes three 07s and leaves runLeft at 2 for the next call. A pending run is used up
        // before the end of data is tested.
        for (qint64 i = 0; i < lineBytes;) {
            if (runLeft) {
                const qint64 n = qMin<qint64>(runLeft, lineBytes - i);
                std::fill_n(line.begin() + i, n, runValue);
                i += n;
                runLeft -= int(n);
                continue;
            }
            if (p >= available)
                return false;
            const uint8_t b = src[p++];
            // The low six bits are the run length, so a single byte of C0 or more has to be stored
            // as a run of one, such as C1 C5. A length of zero consumes its pair and writes
            // nothing.
            if (b >= 0xC0) {
                if (p >= available)
                    return false;
                runLeft = b & 0x3F;
                runValue = src[p++];
            } else {
                line[size_t(i++)] = b;
            }
        }
        return true;
    };
    // Nothing is allocated for a file that holds no complete line.
    if (!readLine())
        throw NoCompleteRow(QStringLiteral("Not a valid PCX picture: the data ends before the first line"));

    QImage::Format format =
        colour ? (planes == 3 ? QImage::Format_BGR888 : QImage::Format_ARGB32) : QImage::Format_Indexed8;
    QImage image = allocatePicture(width, height, format);

    if (!colour) {
        // All 256 entries are filled, so any 8-bit index has a colour.
        QList<QRgb> table(256, qRgb(0, 0, 0));
        if (bits == 1 && planes == 1) {
            table[1] = qRgb(255, 255, 255);
        } else if (bits == 8) {
            // The trailing palette is a marker byte plus 256 * 3 colour bytes, 769 in all. In a
            // 1000-byte file the marker is at 231 and colour 0 at 232 to 234. Without the marker
            // the indexes become a grey ramp.
            const qint64 at = in.size() - 769;
            const bool vga = at >= 128 && in.u8(at) == 0x0C;
            for (int i = 0; i < 256; ++i)
                table[i] = vga ? qRgb(in.u8(at + 1 + 3 * i), in.u8(at + 2 + 3 * i), in.u8(at + 3 + 3 * i))
                               : qRgb(i, i, i);
        } else {
            // The sixteen header colours, at offsets 16 to 63, serve 2-bit and 4-bit single-plane
            // pictures and the 1-bit pictures with several planes.
            for (int i = 0; i < 16; ++i)
                table[i] = qRgb(in.u8(16 + 3 * i), in.u8(17 + 3 * i), in.u8(18 + 3 * i));
        }
        image.setColorTable(table);
    }

    for (int y = 0; y < height; ++y) {
        // Row 0 uses the line read before allocation; calling readLine() for it again would drop
        // the first line. On failure at y, rows 0 to y - 1 are complete.
        if (y > 0 && !readLine()) // cut short: show the lines it has
            return keepRows(image, 0, y);

        uchar *d = image.scanLine(y);
        const uint8_t *l = line.data();
        if (colour) {
            for (int x = 0; x < width; ++x) {
                const uint8_t r = l[x], g = l[bytesPerLine + x], b = l[2 * bytesPerLine + x];
                if (planes == 3) {
                    d[3 * x] = b;
                    d[3 * x + 1] = g;
                    d[3 * x + 2] = r;
                } else {
                    reinterpret_cast<QRgb *>(d)[x] = qRgba(r, g, b, l[3 * bytesPerLine + x]);
                }
            }
        } else if (ega) {
            for (int x = 0; x < width; ++x) {
                uint8_t index = 0;
                // Plane 0 gives the lowest bit of the index. For x = 10 the bit is in byte 1 of
                // each plane, shifted down by 5; bits 1, 0, 1 from planes 0 to 2 make index 5.
                for (int plane = 0; plane < planes; ++plane)
                    index |= ((l[plane * bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << plane;
                d[x] = index;
            }
        } else if (bits == 8) {
            std::copy_n(l, width, d);
        } else {
            const int perByte = 8 / bits;
            const uint8_t mask = uint8_t((1 << bits) - 1);
            // The leftmost pixel sits in the highest bits. At 2 bits, x = 5 reads byte 1 and
            // shifts by 8 - 2 * 2 = 4.
            for (int x = 0; x < width; ++x)
                d[x] = (l[x / perByte] >> (8 - bits * (x % perByte + 1))) & mask;
        }
    }
    return image;
}

} // namespace PcxDecoder
