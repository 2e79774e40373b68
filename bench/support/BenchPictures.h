#pragma once

#include <QImage>
#include <QSize>

// Pictures the benchmarks make for themselves.
namespace benchsupport
{

// A picture with the varied, busy rows of a photograph, so that encoders and decoders do the work
// a real one takes (24 bits a pixel, BGR order).
inline QImage photoLike(int w, int h)
{
    QImage image(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = uchar((x * 7 + y * 3) ^ (y >> 2));
            row[3 * x + 1] = uchar((x >> 3) + (y >> 4) * 5);
            row[3 * x + 2] = uchar(((x * y) >> 9) + (x >> 5));
        }
    }
    return image;
}

// A picture of fine colour stripes (32 bits a pixel), under a map of zones.
inline QImage stripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 5) & 255, (y * 3) & 255, (x ^ y) & 255);
    }
    return image;
}

} // namespace benchsupport
