#include "picture/PixelTransforms.h"

#include "core/GlimError.h"
#include "picture/Picture.h"
#include "picture/PictureBuffer.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace PixelTransforms
{

namespace
{

// Eight bytes at a time: a plain byte loop is not vectorised at -O2.
void invertRow(uchar *row, int bytes)
{
    int i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t v;
        std::memcpy(&v, row + i, 8);
        v = ~v;
        std::memcpy(row + i, &v, 8);
    }
    for (; i < bytes; ++i)
        row[i] = uchar(~row[i]);
}

// Exchanges bytes a and b of every 3-byte pixel.
template <int a, int b>
void swapRow(uchar *row, int width)
{
    for (int x = 0; x < width; ++x, row += 3)
        std::swap(row[a], row[b]);
}

// Mirrors the row. The exchange of pixel x with pixel width - 1 - x for each x
// with 3x below width x 3 / 2 rounded to even is exactly this: that bound is
// ceil(width / 2) for every width, so each pair is exchanged once and an odd
// row's middle pixel stays. Done from a copy of the row, so each pixel is one
// 4-byte load and store; the store's fourth byte lands on the next pixel, which
// is written right after, and the last pixel is stored with 3 bytes so nothing
// past the row's pixels is touched.
void flipRow(uchar *row, int width, std::vector<uchar> &copy)
{
    const size_t bytes = size_t(width) * 3;
    std::memcpy(copy.data(), row, bytes);
    const uchar *from = copy.data() + bytes - 3;
    uchar *to = row;
    for (int x = 0; x + 1 < width; ++x, to += 3, from -= 3)
        std::memcpy(to, from, 4);
    std::memcpy(to, from, 3);
}

// Through a buffer of one row: memcpy moves whole rows at full speed, where a
// byte-by-byte swap does not.
void swapRows(uchar *a, uchar *b, size_t bytes, std::vector<uchar> &buffer)
{
    std::memcpy(buffer.data(), a, bytes);
    std::memcpy(a, b, bytes);
    std::memcpy(b, buffer.data(), bytes);
}

} // namespace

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
        std::vector<uchar> copy(size_t(rowBytes) + 1); // the first pixel's 4-byte load reads one past
        for (int y = 0; y < h; ++y)
            flipRow(rowAt(y), w, copy);
        break;
    }
    case Op::FlipVertical: {
        std::vector<uchar> buffer(static_cast<size_t>(rowBytes));
        for (int y = 0; y < h / 2; ++y)
            swapRows(rowAt(y), rowAt(h - 1 - y), size_t(rowBytes), buffer);
        break;
    }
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
