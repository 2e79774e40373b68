#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Reader of Windows bitmap files: BITMAPINFOHEADER and its V4/V5 extensions,
// OS/2 1.x and 2.x headers; 1, 2, 4, 8, 16, 24 and 32 bits per pixel; BI_RGB,
// RLE8, RLE4, BITFIELDS and ALPHABITFIELDS; bottom-up and top-down rows. Also
// takes a packed DIB (the same without the 14-byte file header).
//
// Pixel formats given: up to 8 bits per pixel Format_Indexed8 with the file's
// palette (padded with black to 2^bits entries, so every index is valid);
// 24 bits Format_BGR888; 16 and 32 bits Format_RGB32, or Format_ARGB32 when the
// file has an alpha mask.
//
// Qt's BMP reader is not used: it accepts truncated pixel data without a word
// (a cut file comes out as a full-size picture of undefined rows) and
// allocates from the header before checking it against the file. Here the
// pixel data of an uncompressed bitmap must be in the file, or it is an error;
// an RLE stream that ends early leaves the rest of the picture at palette
// index 0, as a missing end-of-bitmap code is common in real files.
namespace BmpReader
{

// Throws GlimError with the reason when the bytes are not a readable bitmap.
QImage fromBytes(const QByteArray &bytes);
QImage fromFile(const QString &path);

// True when the bytes start like a bitmap file or a packed DIB.
bool looksLikeBitmap(const QByteArray &bytes);

} // namespace BmpReader
