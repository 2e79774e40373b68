/*
 * Offers the save filters and turns the name and filter a dialog returns into a path and a format.
 */
#include "picture/PictureSave.h"

#include "core/Extension.h"

namespace PictureSave
{

QStringList filters()
{
    return {QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("JPEG (*.jpg)")};
}

Target target(const QString &chosen, int filterIndex)
{
    Target t{chosen, Format::Unknown};
    QString ext = fileExtension(namePart(chosen));
    if (ext.isEmpty()) {
        ext = filterIndex == 1 ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
        t.path += ext;
    }
    // Lowered for the comparison only: "A.JPG" gives Jpeg and keeps its spelling in t.path.
    ext = asciiLower(ext);
    if (ext == u".bmp")
        t.format = Format::Bmp;
    else if (ext == u".jpg" || ext == u".jpeg" || ext == u".jpe")
        t.format = Format::Jpeg;
    return t;
}

} // namespace PictureSave
