#pragma once

#include <QByteArray>
#include <QImage>

// Decoder of ZSoft PCX files, RLE-encoded or raw: 1 bit (black and white), 2 and
// 4 bits in one plane and 1 bit in 2 to 4 planes (EGA, with the header's
// 16-colour palette), 8 bits in one plane (the 256-colour palette at the end of
// the file, grey when it is missing), 8 bits in 3 planes (24-bit colour) and in
// 4 planes (with alpha).
//
// Pixel formats given: palette pictures Format_Indexed8 (palette padded with
// black to 256 entries), 3 planes Format_BGR888, 4 planes Format_ARGB32.
// No packaged reader handles PCX, so it is ours.
namespace PcxDecoder
{

// Throws GlimError when the bytes are not a PCX file, NoCompleteRow when the data ends before
// the first complete line. A file cut later gives the lines it holds, the rest transparent
// (Format_ARGB32).
QImage fromBytes(const QByteArray &bytes);

bool looksLikePcx(const QByteArray &bytes);

} // namespace PcxDecoder
