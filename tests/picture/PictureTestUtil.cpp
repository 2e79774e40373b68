/*
 * Helpers for the picture tests: they boil an image down to comparable colour numbers, build
 * binary data byte by byte and put it into a file. The byte builders return the object itself, so
 * calls can be chained.
 */
#include "PictureTestUtil.h"

#include "support/Fixtures.h"

PixelStats pixelStats(const QImage &image)
{
    PixelStats s;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) == 255) {
                // Pixels with any transparency are left out of both the sums and the count.
                s.sum[0] += qRed(row[x]);
                s.sum[1] += qGreen(row[x]);
                s.sum[2] += qBlue(row[x]);
                ++s.opaque;
            }
    }
    int k = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // Centres of a 4 x 4 grid: a width of 40 gives x = 5, 15, 25 and 35.
            const QRgb p = argb.pixel((2 * i + 1) * w / 8, (2 * j + 1) * h / 8);
            s.samples[size_t(k++)] = qAlpha(p) == 255 ? int(p & 0xFFFFFF) : -1;
        }
    // The corners follow the 16 grid samples and fill the 20 places.
    for (const QPoint &pt : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
        const QRgb p = argb.pixel(pt);
        s.samples[size_t(k++)] = qAlpha(p) == 255 ? int(p & 0xFFFFFF) : -1;
    }
    return s;
}

Bytes &Bytes::u8(int v)
{
    data.append(char(v & 0xFF));
    return *this;
}
Bytes &Bytes::u16(int v)
{
    // Low byte first: 0x1234 is stored as 34 12.
    return u8(v).u8(v >> 8);
}
Bytes &Bytes::u32(quint32 v)
{
    return u16(int(v & 0xFFFF)).u16(int(v >> 16));
}
Bytes &Bytes::raw(const QByteArray &b)
{
    data.append(b);
    return *this;
}
Bytes &Bytes::fill(int count, int v)
{
    data.append(QByteArray(count, char(v)));
    return *this;
}

QString writeTempFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + QStringLiteral("/") + name;
    writeFileBytes(path, bytes);
    return path;
}
