#pragma once

#include <QByteArray>
#include <QImage>

// Decoder of Truevision TGA files: image types 1, 2, 3 (colour-mapped,
// true-colour, greyscale) and their RLE forms 9, 10, 11; 8, 15, 16, 24 and 32
// bits per pixel; colour maps of 15, 16, 24 or 32-bit entries; bottom-left and
// top-left origins (and the rarely used right-to-left bit).
//
// Pixel formats given: colour-mapped (up to 256 entries from index 0) and
// 8-bit greyscale Format_Indexed8 with the map or a grey palette; 24 bits
// Format_BGR888; 15/16 bits Format_RGB32 (the attribute bit is ignored, as
// most writers leave it 0); 32 bits Format_ARGB32 when the file carries alpha
// (alpha bits in the descriptor, not contradicted by the 2.0 extension area,
// and not all zero), otherwise Format_RGB32.
//
// Ours rather than Qt's: Qt's reader takes only uncompressed true-colour files
// and treats a 16-bit attribute bit of 0 as transparent.
namespace TgaDecoder
{

// Throws GlimError when the bytes are not a TGA file, NoCompleteRow when the data ends before
// the first complete row. A file cut later gives the rows it holds, the rest transparent
// (Format_ARGB32).
QImage fromBytes(const QByteArray &bytes);

// A cheap check of the 18-byte header, for telling TGA files (which have no
// signature) apart from other bytes.
bool plausibleHeader(const QByteArray &bytes);

} // namespace TgaDecoder
