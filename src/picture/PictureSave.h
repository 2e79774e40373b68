#pragma once

#include <QString>
#include <QStringList>

// What "Save picture" writes for a chosen name: the extension decides the format.
namespace PictureSave
{

enum class Format { Bmp, Jpeg, Unknown };

// The save dialog's filters, in this order: index 0 Bitmap, 1 JPEG.
QStringList filters();

struct Target {
    QString path;
    Format format;
};

// A name typed without an extension gets the one of the filter selected when the
// dialog closed (".bmp" for the Bitmap filter and for any index out of range,
// ".jpg" for JPEG). Then ".bmp" gives Bmp, ".jpg", ".jpeg" and ".jpe" Jpeg, in any
// case; anything else Unknown.
Target target(const QString &chosen, int filterIndex);

} // namespace PictureSave
