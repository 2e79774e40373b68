#pragma once

#include "picture/Picture.h"
#include "platform/icons/IconLookup.h"

#include <QString>
#include <optional>

// Which caller is loading a picture; each has its own table of extensions.
enum class PictureRoute {
    View,      // showing a file on the picture surface
    MapIcon,   // painting a picture zone of a map
    IconSize,  // measuring the picture of a new or changed icon zone
    Clipboard, // "Copy to clipboard"
    Wallpaper, // "Center wallpaper" / "Tile wallpaper"
};

// The decoder a route gives an extension to.
enum class PictureDecoder {
    PictureFileLoader, // ".bmp" bitmap, ".ico" icon, ".wmf"/".emf" metafile
    BmpReader,
    JpegDecoder,
    NViewLib,       // NViewLibLoad: a bitmap, empty when it cannot decode
    AssociatedIcon, // the file's icon as the desktop shows it
    Nothing,        // no picture
};

// The route table, the one place that says which decoder sees which extension.
// extension: as fileExtension() gives it (lower-case, with the dot, or empty).
//
//   route      .bmp         .jpg .jpe .jpeg  .jif      .gif .dib .pcx .rle .tga  .ico .wmf .emf  other
//   View       loader       JPEG             NViewLib  NViewLib                   loader          nothing
//   MapIcon    BmpReader    JPEG             icon      NViewLib                   icon            icon
//   IconSize   BmpReader    JPEG             nothing   NViewLib                   nothing         nothing
//   Clipboard  NViewLib     JPEG             NViewLib  NViewLib                   NViewLib        NViewLib
//   Wallpaper  NViewLib for every file
PictureDecoder pictureDecoderFor(const QString &extension, PictureRoute route);

// Decodes the file at path for the route: the decoder comes from the file's
// extension alone, never from its contents. Gives std::nullopt where the
// route's decoder is Nothing. Keeps no state and caches nothing: every call
// reads the file again. The associated icon comes from icons.
//
// Throws GlimError with the decoder's message when the picture-file loader, the
// BMP reader or the JPEG decoder reject the file; NViewLib gives an empty bitmap
// for a file it cannot decode and throws only for a path that is not a regular
// file or a picture cut before its first complete row; the associated icon never
// throws (a file without one gives an empty icon).
std::optional<Picture> LoadPicture(const QString &path, PictureRoute route, const IconLookup &icons);
