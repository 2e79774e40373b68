/*
 * Turns a path and a route into a decoded Picture. LoadPicture takes the extension from the path's
 * name part, lets pictureDecoderFor name a decoder, then runs that decoder and wraps its result as
 * a bitmap, icon or metafile. The choice itself opens no file, so the table can be queried without
 * decoding. Nothing is caught here: whatever a decoder throws goes straight to the caller.
 */
#include "picture/LoadPicture.h"

#include "core/Extension.h"
#include "picture/BmpReader.h"
#include "picture/IconFile.h"
#include "picture/JpegCodec.h"
#include "picture/NViewLib.h"
#include "picture/PictureBuffer.h"
#include "picture/metafile/Metafile.h"

#include <initializer_list>

namespace
{

// The match is exact and case-sensitive, so ".JPG" would miss ".jpg"; ext must already be
// lower-case with its dot. An empty extension matches none of the sets used here.
bool oneOf(const QString &ext, std::initializer_list<const char *> set)
{
    for (const char *e : set)
        if (ext == QLatin1String(e))
            return true;
    return false;
}

constexpr std::initializer_list<const char *> jpegExts = {".jpg", ".jpe", ".jpeg"};
constexpr std::initializer_list<const char *> libExts = {".gif", ".dib", ".pcx", ".rle", ".tga"};

// The last return takes whatever is neither icon nor metafile. An extension added to the View
// row's first set without a branch here would go to BmpReader.
Picture pictureFileLoader(const QString &path, const QString &ext)
{
    if (ext == QLatin1String(".ico"))
        return Picture::icon(IconFile::fromBytes(readPictureFile(path)));
    if (ext == QLatin1String(".wmf") || ext == QLatin1String(".emf"))
        return Picture::metafile(Metafile::fromBytes(readPictureFile(path)));
    return Picture::bitmap(BmpReader::fromFile(path));
}

} // namespace

PictureDecoder pictureDecoderFor(const QString &ext, PictureRoute route)
{
    switch (route) {
    case PictureRoute::View:
        if (oneOf(ext, {".wmf", ".emf", ".ico", ".bmp"}))
            return PictureDecoder::PictureFileLoader;
        if (oneOf(ext, jpegExts))
            return PictureDecoder::JpegDecoder;
        // ".jif" is tested apart because libExts also serves MapIcon and IconSize, where ".jif"
        // must fall through to their default.
        if (ext == QLatin1String(".jif") || oneOf(ext, libExts))
            return PictureDecoder::NViewLib;
        return PictureDecoder::Nothing;
    case PictureRoute::MapIcon:
    case PictureRoute::IconSize:
        if (ext == QLatin1String(".bmp"))
            return PictureDecoder::BmpReader;
        if (oneOf(ext, jpegExts))
            return PictureDecoder::JpegDecoder;
        if (oneOf(ext, libExts))
            return PictureDecoder::NViewLib;
        return route == PictureRoute::MapIcon ? PictureDecoder::AssociatedIcon : PictureDecoder::Nothing;
    case PictureRoute::Clipboard:
        return oneOf(ext, jpegExts) ? PictureDecoder::JpegDecoder : PictureDecoder::NViewLib;
    case PictureRoute::Wallpaper:
        return PictureDecoder::NViewLib;
    }
    // Reached only by a route value without a case above, which then gives no picture.
    return PictureDecoder::Nothing;
}

std::optional<Picture> LoadPicture(const QString &path, PictureRoute route, const IconLookup &icons)
{
    const QString ext = fileExtension(namePart(path));
    switch (pictureDecoderFor(ext, route)) {
    case PictureDecoder::PictureFileLoader:
        return pictureFileLoader(path, ext);
    case PictureDecoder::BmpReader:
        return Picture::bitmap(BmpReader::fromFile(path));
    case PictureDecoder::JpegDecoder:
        return Picture::bitmap(JpegCodec::decodeFile(path));
    case PictureDecoder::NViewLib:
        return Picture::bitmap(NViewLib::loadFile(path));
    case PictureDecoder::AssociatedIcon:
        return Picture::icon(icons.associatedIcon(path));
    case PictureDecoder::Nothing:
        break;
    }
    return std::nullopt;
}
