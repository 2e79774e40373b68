#include "picture/PixelTransforms.h"

#include "core/GlimError.h"
#include "core/Rounding.h"
#include "picture/Picture.h"
#include "picture/PictureBuffer.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace PixelTransforms
{

namespace
{

void invertRow(uchar *row, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        row[i] = uchar(~row[i]);
}

// Exchanges bytes a and b of every 3-byte pixel.
template <int a, int b>
void swapRow(uchar *row, int width)
{
    for (int x = 0; x < width; ++x, row += 3)
        std::swap(row[a], row[b]);
}

void flipRow(uchar *row, int width, int count)
{
    uchar *left = row;
    uchar *right = row + 3 * (width - 1);
    for (int x = 0; x < count; ++x, left += 3, right -= 3) {
        uchar t0 = left[0], t1 = left[1], t2 = left[2];
        left[0] = right[0];
        left[1] = right[1];
        left[2] = right[2];
        right[0] = t0;
        right[1] = t1;
        right[2] = t2;
    }
}

} // namespace

int flipHorizontalCount(int width)
{
    if (width <= 0)
        return 0;
    const int limit = roundEven(width * 3 / 2.0);
    return (limit + 2) / 3; // the x with 3x < limit
}

bool apply(QImage &image, Op op)
{
    if (image.format() != QImage::Format_BGR888)
        return false;
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0)
        return true;
    uchar *bits = image.bits(); // detaches from any other copy
    if (!bits)
        throw GlimError(QStringLiteral("Not enough memory to change a picture of %1 x %2").arg(w).arg(h));
    const qsizetype stride = image.bytesPerLine();
    const int rowBytes = w * 3;
    auto rowAt = [bits, stride](int y) { return bits + stride * y; };
    switch (op) {
    case Op::Invert:
        for (int y = 0; y < h; ++y)
            invertRow(rowAt(y), rowBytes);
        break;
    case Op::RedBlue:
        for (int y = 0; y < h; ++y)
            swapRow<0, 2>(rowAt(y), w);
        break;
    case Op::BlueGreen:
        for (int y = 0; y < h; ++y)
            swapRow<0, 1>(rowAt(y), w);
        break;
    case Op::GreenRed:
        for (int y = 0; y < h; ++y)
            swapRow<1, 2>(rowAt(y), w);
        break;
    case Op::FlipHorizontal: {
        const int count = flipHorizontalCount(w);
        for (int y = 0; y < h; ++y)
            flipRow(rowAt(y), w, count);
        break;
    }
    case Op::FlipVertical:
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(rowAt(y), rowAt(y) + rowBytes, rowAt(h - 1 - y));
        break;
    }
    return true;
}

QImage opaqueBitmap(const Picture &picture)
{
    switch (picture.kind()) {
    case Picture::Kind::Bitmap:
        return picture.image();
    case Picture::Kind::Metafile:
        return picture.toImage();
    case Picture::Kind::Icon:
        break;
    }
    const QImage &icon = picture.image();
    if (icon.isNull() || !icon.hasAlphaChannel())
        return icon;
    QImage out = allocatePicture(icon.width(), icon.height(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, icon);
    painter.end();
    return out;
}

} // namespace PixelTransforms
