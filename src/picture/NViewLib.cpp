/*
 * Recognises a picture by its contents and decodes it to a QImage. decode() gathers every kind
 * whose signature fits into an ordered list, then runs decodeAs() on each until one returns an
 * image. loadFile() and NViewLibLoad() both read the file and call decode(), and differ in which
 * failures still reach the caller.
 */
#include "picture/NViewLib.h"

#include "core/Extension.h"
#include "core/FileName.h"
#include "core/GlimError.h"
#include "picture/BmpReader.h"
#include "picture/IconFile.h"
#include "picture/JpegCodec.h"
#include "picture/PcxDecoder.h"
#include "picture/Picture.h"
#include "picture/PictureBuffer.h"
#include "picture/TgaDecoder.h"
#include "picture/metafile/Metafile.h"
#include "platform/fs/UserFile.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>
#include <new>
#include <optional>

namespace
{

enum class Kind { Bmp, Jpeg, Gif, Icon, Metafile, Pcx, Tga };

// Each size test stands before the reads it covers, so short input gives false without touching
// bytes past the end. The EMF test needs 44 bytes: the four-byte mark sits at offset 40.
bool looksLikeMetafile(const QByteArray &b)
{
    const auto *d = reinterpret_cast<const uchar *>(b.constData());
    if (b.size() >= 4 && std::memcmp(d, "\xD7\xCD\xC6\x9A", 4) == 0)
        return true; // placeable WMF
    if (b.size() >= 18 && (d[0] == 1 || d[0] == 2) && d[1] == 0 && d[2] == 9 && d[3] == 0)
        return true; // plain WMF header: type 1 or 2, 9 words
    return b.size() >= 44 && d[0] == 1 && d[1] == 0 && d[2] == 0 && d[3] == 0 &&
           std::memcmp(d + 40, " EMF", 4) == 0;
}

QImage decodeGif(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    boundReader(reader);
    QImage image = reader.read();
    // A null image has to become an exception here: decode() takes any image returned to it as
    // success and would stop trying other kinds.
    if (image.isNull())
        throw GlimError(QStringLiteral("Not a valid GIF picture: %1").arg(reader.errorString()));
    return image;
}

QImage decodeAs(Kind kind, const QByteArray &bytes)
{
    switch (kind) {
    case Kind::Bmp:
        return BmpReader::fromBytes(bytes);
    case Kind::Jpeg:
        return JpegCodec::decode(bytes);
    case Kind::Gif:
        return decodeGif(bytes);
    case Kind::Icon:
        return IconFile::fromBytes(bytes);
    case Kind::Metafile:
        return renderMetafile(*Metafile::fromBytes(bytes));
    case Kind::Pcx:
        return PcxDecoder::fromBytes(bytes);
    case Kind::Tga:
        return TgaDecoder::fromBytes(bytes);
    }
    return QImage();
}

} // namespace

namespace NViewLib
{

// The order of the tests is the order of the attempts. With a plausible TGA header and bytes
// starting "BM", a ".tga" file tries Tga before Bmp, while a ".bmp" file tries Bmp before Tga.
QImage decode(const QByteArray &bytes, const QString &extension)
{
    QList<Kind> kinds;
    if (extension == QLatin1String(".tga") && TgaDecoder::plausibleHeader(bytes))
        kinds.append(Kind::Tga);
    // For ".tga" only the "BM" mark counts; the looser looksLikeBitmap() test is left out.
    if (bytes.startsWith("BM") || (extension != QLatin1String(".tga") && BmpReader::looksLikeBitmap(bytes)))
        kinds.append(Kind::Bmp);
    if (JpegCodec::looksLikeJpeg(bytes))
        kinds.append(Kind::Jpeg);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        kinds.append(Kind::Gif);
    if (looksLikeMetafile(bytes))
        kinds.append(Kind::Metafile);
    if (IconFile::looksLikeIcon(bytes))
        kinds.append(Kind::Icon);
    if (PcxDecoder::looksLikePcx(bytes))
        kinds.append(Kind::Pcx);
    // Under other extensions TGA comes last, as its check is the weakest evidence. The contains()
    // test keeps a ".tga" file from being tried twice as TGA.
    if (!kinds.contains(Kind::Tga) && TgaDecoder::plausibleHeader(bytes))
        kinds.append(Kind::Tga);
    // Past this point the list has an entry, so the loop either returns or sets first, which the
    // final throw dereferences.
    if (kinds.isEmpty())
        throw GlimError(QStringLiteral("Unknown picture format"));

    // A signature can match by chance (TGA has none at all), so a failed
    // decoder hands on to the next candidate; the first error is the one kept.
    std::optional<GlimError> first;
    bool cutShort = false;
    for (const Kind kind : std::as_const(kinds)) {
        try {
            return decodeAs(kind, bytes);
        } catch (const NoCompleteRow &e) {
            // NoCompleteRow is a GlimError, so its handler must come first. Storing it in first
            // keeps only the GlimError part; cutShort remembers the type, and only when this was
            // the first error.
            if (!first) {
                first = e;
                cutShort = true;
            }
        } catch (const GlimError &e) {
            if (!first)
                first = e;
        }
    }
    if (cutShort)
        throw NoCompleteRow(first->message());
    throw *first;
}

QImage loadFile(const QString &path)
{
    const QString shown = FileName::shown(path);
    {
        // Checked outside the try below, whose GlimError handler would otherwise swallow this
        // message and return an empty image.
        const UserFile file(path);
        if (file.notRegular())
            throw GlimError(UserFile::notRegularMessage(path));
    }
    try {
        return decode(readPictureFile(path), fileExtension(namePart(path)));
    } catch (const NoCompleteRow &) {
        // An exception thrown inside a handler is not caught by the handlers beside it, so this
        // one leaves the function.
        throw GlimError(QStringLiteral("The picture file %1 ends before its first complete row").arg(shown));
    } catch (const GlimError &) {
    } catch (const std::bad_alloc &) {
    } catch (const std::exception &) {
    }
    return QImage();
}

} // namespace NViewLib

// A picture cut before its first row also ends as an empty image here, since the GlimError handler
// takes NoCompleteRow too.
QImage NViewLibLoad(const QString &path, int /*flags: always 0*/) noexcept
{
    try {
        return NViewLib::decode(readPictureFile(path), fileExtension(namePart(path)));
    } catch (const GlimError &) {
    } catch (const std::bad_alloc &) {
    } catch (const std::exception &) {
    }
    return QImage();
}
