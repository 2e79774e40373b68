#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG through the libjpeg API (libjpeg-turbo), decoded at full size with the
// library's default settings.
//
// Pixel formats given: colour pictures (YCbCr, RGB, CMYK and YCCK, the CMYK samples
// read as inverted with or without Adobe's marker) Format_BGR888: libjpeg-turbo writes blue-green-red straight into the
// image's rows, so there is no conversion pass and the bitmap is the 24-bit
// layout the pixel transforms need. Greyscale pictures Format_Indexed8 with a
// 256-step grey colour table: an 8-bit bitmap with a grey palette, which is what
// the clipboard and a saved BMP must carry (Format_Grayscale8 has no palette to
// hand on).
//
// libjpeg's errors become GlimError with libjpeg's own message; its warnings
// (corrupt data, a file that ends early) are counted and the picture is kept.
namespace JpegCodec
{

QImage decode(const QByteArray &bytes);
QImage decodeFile(const QString &path);

// Baseline JPEG with libjpeg's defaults at the given quality (clamped to 0..100;
// libjpeg's quality scaling treats 0 as 1). Throws GlimError for an empty image.
QByteArray encode(const QImage &image, int quality);

// Encodes and writes the file atomically; throws GlimError naming the file.
void save(const QImage &image, const QString &path, int quality);

bool looksLikeJpeg(const QByteArray &bytes);

} // namespace JpegCodec
