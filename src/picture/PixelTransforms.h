#pragma once

#include <QImage>

class Picture;

// The six in-place pixel operations of the zoom pop-up. Each is one pass over the
// rows of a 24-bit bitmap (Format_BGR888: blue, green, red; row 0 the top row) and
// touches only the first width x 3 bytes of a row, never the padding after them.
namespace PixelTransforms
{

enum class Op {
    Invert,         // every byte becomes 255 - value
    RedBlue,        // bytes 0 and 2 of each pixel exchanged
    BlueGreen,      // bytes 0 and 1
    GreenRed,       // bytes 1 and 2
    FlipHorizontal, // every row mirrored left to right
    FlipVertical,   // the rows mirrored top to bottom
};

// Applies op to image, which must be Format_BGR888 (anything else is left as it
// is and false is returned). A shared image is detached first, so the pixels of
// any other copy (the decoded picture in Image_buf) stay as they were.
bool apply(QImage &image, Op op);

// The bitmap a transform or a save works on: a bitmap as it is; an icon drawn at
// its natural size over white (its transparent parts would otherwise keep whatever
// colour they hide); a metafile played at its natural size on white.
QImage opaqueBitmap(const Picture &picture);

} // namespace PixelTransforms
