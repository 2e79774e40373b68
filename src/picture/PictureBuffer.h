#pragma once

#include <QImage>

// Every decoder of ours allocates its bitmap through allocatePicture, so that a
// header that lies about the size ends in an error, never in a huge allocation.
namespace PictureLimits
{
// Large enough for a 14030 x 9920 metafile at natural size or a 100-megapixel photo.
constexpr qint64 maxPixels = 150'000'000;
constexpr int maxSide = 65535;
} // namespace PictureLimits

// Throws GlimError when the size is out of range or the memory cannot be had.
QImage allocatePicture(int width, int height, QImage::Format format);

// Rows of width x 3 bytes in the order blue, green, red, row 0 the top row: the
// layout the pixel transforms work on. Bitmaps already in Format_BGR888 (the JPEG
// decoder's and the BMP reader's 24-bit pictures) are returned as they are,
// sharing their pixels; others are converted (an alpha channel is dropped).
QImage toBgr24(const QImage &image);

class QString;

// Reads a whole picture file. Throws GlimError naming the file when it cannot be
// opened or read, or when it is larger than any picture we could hold.
QByteArray readPictureFile(const QString &path);
