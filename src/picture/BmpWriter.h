#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writes Windows bitmap files (BITMAPINFOHEADER, uncompressed, rows bottom-up and
// padded to 4 bytes). 8-bit pictures with a colour table (greyscale JPEG pictures,
// palette BMPs) keep their 8 bits and their palette; everything else is written at
// 24 bits, blue-green-red, any alpha channel dropped.
namespace BmpWriter
{

// The whole file; throws GlimError for an empty picture.
QByteArray encode(const QImage &image);

// Writes the file atomically, row by row without a copy of the whole file;
// throws GlimError naming the file.
void save(const QImage &image, const QString &path);

} // namespace BmpWriter
