#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// A big baseline JPEG is decoded in parts at once: bands of rows, each by a decoder of its own
// that reads the same file from the start, skips the rows above its band (entropy decoding
// only) and writes its rows straight into the one picture; the last band is decoded on the
// calling thread. The picture is the one a single decoder gives, byte for byte: a part that
// meets a warning or an error sends the file back to one decoder.
namespace JpegCodec
{

// The count of parts decode() and decodeFile() choose for themselves (partsFor).
inline constexpr int ChooseParts = 0;

// Below this, the threads cost about what the second core saves.
inline constexpr qint64 minPixelsForParts = 2'000'000;
// Every later part entropy-decodes all rows above its own, so each one added takes less off
// the wall time (24 MP on idle cores: 0.73 of one decoder in 2 parts, 0.65 in 3, 0.60 in 4)
// for more work in all.
inline constexpr int maxParts = 4;

// How many parts a picture of this many pixels is decoded in, with this many cores to run on:
// both of two cores; with more, one is left for the rest of the program (the window is built
// while the first picture decodes).
int partsFor(qint64 pixels, int cores);

// decode() and decodeFile() in the given count of parts (1: one decoder on the calling thread),
// whatever the picture's size; files that cannot be split (progressive, multi-scan,
// arithmetic-coded) and pictures with fewer iMCU rows than parts take fewer. For tests and
// benchmarks, which compare the counts; *used says how many parts made the picture (1 when
// the file went back to one decoder).
QImage decodeInParts(const QByteArray &bytes, int parts, int *used = nullptr);
QImage decodeFileInParts(const QString &path, int parts, int *used = nullptr);

// decodeFile() with the count of parts given by `choose` once the header has told the
// picture's size, before any row is decoded, on the calling thread: a count as for
// decodeFileInParts, or ChooseParts for the usual one.
using PartChooser = std::function<int(qint64 pixels)>;
QImage decodeFileChoosingParts(const QString &path, const PartChooser &choose, int *used = nullptr);

} // namespace JpegCodec
