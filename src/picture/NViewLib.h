#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Our stand-in for the closed picture library: a bitmap of any of the program's
// thirteen picture kinds at its natural size, or an empty (0 x 0, null) image
// when the file cannot be decoded. It never raises an error and never shows a
// message.
//
// The decoder is chosen from the file's contents (signatures), with the
// extension only as a hint for TGA, which has none: BMP, DIB and RLE files and
// packed DIBs by BmpReader; JPEG and JIF by JpegCodec; GIF (first frame,
// interlaced or not) by Qt's reader; ICO and CUR by IconFile (largest entry);
// WMF and EMF drawn at natural size on white through Metafile; PCX by
// PcxDecoder; TGA by TgaDecoder. Pixel formats are those of each decoder; GIF
// gives Format_RGB32 or Format_ARGB32 as Qt reads it.
QImage NViewLibLoad(const QString &path, int flags = 0) noexcept;

namespace NViewLib
{

// The same from bytes; throws GlimError (or std::bad_alloc) where NViewLibLoad
// gives an empty image. extension is lower-case with its dot, e.g. ".tga".
// NoCompleteRow when the file is a PCX or TGA picture cut before its first row.
QImage decode(const QByteArray &bytes, const QString &extension);

// NViewLibLoad as LoadPicture uses it: the same empty picture for a file it cannot decode,
// but a GlimError naming the file for what the user must be told: a path that is not a
// regular file, and a picture cut before its first complete row.
QImage loadFile(const QString &path);

} // namespace NViewLib
