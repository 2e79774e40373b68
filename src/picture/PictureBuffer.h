#pragma once

#include "core/GlimError.h"

#include <QImage>

// Every decoder of ours allocates its bitmap through allocatePicture, so that a
// header that lies about the size ends in an error, never in a huge allocation.
namespace PictureLimits
{
// Large enough for a 14030 x 9920 metafile at natural size or a 100-megapixel photo.
constexpr qint64 maxPixels = 150'000'000;
constexpr int maxSide = 65535;
// What Qt's readers may allocate for one picture (QImageReader::setAllocationLimit, in MB):
// a picture within the limits at four bytes a pixel.
constexpr int allocationLimitMB = int((maxPixels * 4 + (1 << 20) - 1) >> 20);
} // namespace PictureLimits

// Throws GlimError when a picture of this size is outside the limits. Decoders call it on
// the size a header declares, before they or their library allocate anything for it.
void checkPictureSize(qint64 width, qint64 height);

// Throws GlimError when the size is out of range or the memory cannot be had.
QImage allocatePicture(int width, int height, QImage::Format format);

// A picture file cut before its first complete row: there is nothing to show, and the user
// is told (files cut later show the rows they hold).
class NoCompleteRow : public GlimError
{
public:
    using GlimError::GlimError;
};

// The picture of a file cut short: the first `rows` rows (in top-to-bottom order, or the last
// ones where the file stores the bottom row first) are kept, the rest made transparent, so it
// shows the display area's background there. Gives Format_ARGB32.
QImage keepRows(const QImage &image, int firstRow, int rowCount);

// PNG data cut before the first chunk that claims more bytes than the data holds. libpng
// allocates a chunk's declared length before it reads the chunk, so a file of a few hundred
// bytes could ask for gigabytes; cut there, the reader fails where it failed before, at the
// end of the data. Data that is not PNG is given back as it is.
QByteArray boundPngChunks(const QByteArray &png);

class QImageReader;
// Bounds a Qt reader the same way: its allocation limit is ours, and the size its header
// declares is checked before anything is read (throws GlimError).
void boundReader(QImageReader &reader);

// Rows of width x 3 bytes in the order blue, green, red, row 0 the top row: the
// layout the pixel transforms work on. Bitmaps already in Format_BGR888 (the JPEG
// decoder's and the BMP reader's 24-bit pictures) are returned as they are,
// sharing their pixels; others are converted (an alpha channel is dropped).
QImage toBgr24(const QImage &image);

class QString;

// Reads a whole picture file. Throws GlimError naming the file when it cannot be
// opened or read, or when it is larger than any picture we could hold.
QByteArray readPictureFile(const QString &path);
