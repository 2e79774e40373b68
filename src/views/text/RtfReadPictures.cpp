// The rich text reader's pictures: PNG and JPEG, bitmaps, and metafiles kept as their bytes.
#include "views/text/RtfReaderParts.h"
#include "views/text/RtfReader.h"

#include "core/GlimError.h"
#include "picture/PictureBuffer.h"
#include "picture/metafile/Metafile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

namespace rtfread
{

// A picture the document cannot show is kept as its \pict group where that group is whole.
void Parser::unshownPicture(const QString &loss)
{
    // finishPicture leaves m_pictureGroup empty unless the group can be kept whole, so an empty
    // value means only the loss can be noted. parentState() needs a second state on the stack.
    if (!m_pictureGroup.isEmpty() && m_states.size() >= 2)
        insertKept(m_pictureGroup, parentState());
    else
        lose(loss);
}

// Puts the 14-byte file header a BMP needs in front of the bare bitmap and lets Qt decode the
// result. The work lies in finding where the pixels start, since the bitmap does not say. Returns
// a null image for anything it cannot place or read.
QImage dibImage(const QByteArray &dib)
{
    // Reads a little-endian number and checks no bounds, so the size tests around the calls must
    // come first.
    auto le = [&dib](qsizetype at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | static_cast<uchar>(dib[at + i]);
        return v;
    };
    if (dib.size() < 16)
        return {};
    const quint32 header = le(0, 4);
    // A 12-byte header is the old short form. A longer one must lie wholly inside the data, which
    // keeps the reads at offsets 14, 16 and 32 in range.
    if (header != 12 && (header < 40 || header > 124 || qsizetype(header) > dib.size()))
        return {};
    const quint32 bits = header == 12 ? le(10, 2) : le(14, 2);
    const quint32 compression = header == 12 ? 0 : le(16, 4);
    const quint32 used = header == 12 || dib.size() < 36 ? 0 : le(32, 4);
    if (bits == 0 || bits > 32 || used > 65536)
        return {};
    // With 8 bits or fewer there is always a palette, full-sized when the header gives no count: 8
    // bits and a count of 0 make 256 entries of 4 bytes, so the pixels start at 14 + 40 + 1024 =
    // 1078. Deeper bitmaps have only the colours they count, and the short header uses 3-byte
    // entries.
    quint64 palette = bits <= 8 ? quint64(used ? used : 1u << bits) * (header == 12 ? 3 : 4) : quint64(used) * 4;
    // A 40-byte header has its colour masks after it, three or four of 4 bytes; longer headers
    // hold them inside.
    if (header == 40 && (compression == 3 || compression == 6))
        palette += compression == 3 ? 12 : 16;
    const quint64 offset = 14 + header + palette;
    if (offset > quint64(dib.size()) + 14)
        return {};
    QByteArray file("BM");
    auto put = [&file](quint32 v) {
        for (int i = 0; i < 4; ++i)
            file.append(char(v >> (8 * i) & 0xFF));
    };
    put(quint32(dib.size() + 14));
    put(0);
    put(quint32(offset));
    file.append(dib);
    QBuffer buffer(&file);
    QImageReader reader(&buffer, "bmp");
    // The size is checked before decoding, so a small file that claims huge dimensions allocates
    // no image. The product is taken in 64 bits because it can overflow an int.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    return reader.read();
}

// Turns the bytes collected since \pict into a picture in the text, choosing the decoder by the
// type or kind that pictureWord noted. It must run while the picture's group is still on top of
// the stack, as it reads both that state and its parent.
void Parser::finishPicture(bool closed)
{
    GroupState &s = state();
    s.pictureGroup = false;
    // The group's source is kept only if the group was closed, \pict was its first word with no
    // text before it, and nothing was shown since it began. Otherwise unshownPicture could put
    // back more than the picture.
    m_pictureGroup = closed && s.picturePart && m_shown == s.shownAtStart ? groupBytes(s) : QByteArray();
    if (!opensWithWord(m_pictureGroup))
        m_pictureGroup.clear();
    // The exchange empties the buffer on every path, so an early return leaves no bytes for the
    // next picture.
    const QByteArray data = std::exchange(m_picture, QByteArray());
    m_hexHigh = -1;
    if (data.isEmpty() || m_states.size() < 2)
        return;
    const GroupState &outer = parentState();
    // The picture belongs to the group around it: in hidden text or in another destination it is
    // left out, and no loss is noted.
    if (outer.dest != Dest::Text || outer.chars.hidden)
        return;
    // The kind carries its parameter, as in wmetafile8, so only its start is compared. An empty
    // type comes first because \pngblip and \jpegblip leave an earlier kind in place.
    if (m_pictureType.isEmpty() && (m_pictureKind.startsWith("wmetafile") || m_pictureKind == "emfblip")) {
        insertMetafile(data);
        return;
    }
    if (m_pictureType.isEmpty() && m_pictureKind.startsWith("dibitmap")) {
        const QImage image = dibImage(data);
        if (image.isNull()) {
            unshownPicture(QStringLiteral("bitmap pictures"));
            return;
        }
        insertOriginal(image, data);
        return;
    }
    if (m_pictureType.isEmpty()) {
        unshownPicture(m_pictureKind == "wmetafile"  ? QStringLiteral("WMF pictures")
                       : m_pictureKind == "emfblip"  ? QStringLiteral("EMF pictures")
                       : m_pictureKind == "macpict"  ? QStringLiteral("PICT pictures")
                                                     : QStringLiteral("bitmap pictures"));
        return;
    }
    QBuffer buffer;
    buffer.setData(m_pictureType == "png" ? boundPngChunks(data) : data);
    QImageReader reader(&buffer, m_pictureType);
    // An image that is too large stays null and so takes the same path as one that fails to
    // decode.
    const QSize size = reader.size();
    const QImage image = size.isValid() && qint64(size.width()) * size.height() <= kMaxPicturePixels
                             ? reader.read()
                             : QImage();
    if (image.isNull()) {
        unshownPicture(QStringLiteral("pictures it cannot read"));
        return;
    }
    const auto [width, height] = shownSize(image.size());
    insertPicture(imageFormat(image, width, height));
}

// A WMF or EMF picture is shown drawn into an image of its shown size and keeps its own bytes,
// so that it is written back as the metafile it was.
void Parser::insertMetafile(const QByteArray &data)
{
    std::shared_ptr<const Metafile> metafile;
    // An unreadable metafile costs only this picture; the rest of the document is still read.
    try {
        metafile = Metafile::fromBytes(data);
    } catch (const GlimError &) {
        unshownPicture(m_pictureKind == "emfblip" ? QStringLiteral("EMF pictures it cannot read")
                                                  : QStringLiteral("WMF pictures it cannot read"));
        return;
    }
    const auto [width, height] = shownSize(metafile->naturalSize());
    // Only the drawn image is bounded, not the shown size: a picture 20000 pixels wide is drawn
    // 8192 wide and still shown at 20000. The lower bound of 1 keeps the image from being empty.
    const QSize pixels(std::clamp(int(std::lround(width)), 1, 8192), std::clamp(int(std::lround(height)), 1, 8192));
    if (qint64(pixels.width()) * pixels.height() > kMaxPicturePixels) {
        unshownPicture(QStringLiteral("WMF pictures it cannot read"));
        return;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before
        // insertOriginal takes it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        metafile->draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    insertOriginal(image, data, width, height);
}

// A bitmap shown as it is decoded that keeps its own bytes, to be written back as it was.
void Parser::insertOriginal(const QImage &image, const QByteArray &data)
{
    const auto [width, height] = shownSize(image.size());
    insertOriginal(image, data, width, height);
}

// The size in pixels a picture of this natural size is shown at: its goal size in twips
// when the file gives one, scaled by its percentages.
std::pair<double, double> Parser::shownSize(QSize natural) const
{
    // Each side is chosen alone, so a goal width without a goal height leaves the natural height.
    // With no goal, 200 pixels at 50 percent give 100, and a scale of 0 counts as 1 percent and
    // gives 2.
    const double width = m_picGoalWidth > 0 ? twipsToPixels(m_picGoalWidth) : natural.width();
    const double height = m_picGoalHeight > 0 ? twipsToPixels(m_picGoalHeight) : natural.height();
    return {width * std::clamp(m_picScaleX, 1, 10000) / 100.0, height * std::clamp(m_picScaleY, 1, 10000) / 100.0};
}

// A drawn picture that keeps its own bytes, shown at width x height pixels.
void Parser::insertOriginal(const QImage &image, const QByteArray &data, double width, double height)
{
    QTextImageFormat format = imageFormat(image, width, height);
    format.setProperty(RtfReader::kOriginalPictureBytes, data);
    format.setProperty(RtfReader::kOriginalPictureKind, QString::fromLatin1(m_pictureKind));
    format.setProperty(RtfReader::kOriginalPictureWidth, m_picWidth);
    format.setProperty(RtfReader::kOriginalPictureHeight, m_picHeight);
    insertPicture(format);
}

// A picture goes where the text around it goes: the group that holds the \pict is in its paragraph.
void Parser::insertPicture(const QTextImageFormat &format)
{
    // Pending text goes in first, or it would end up behind the picture.
    flushText();
    placeCursor(inTable(parentState().para));
    m_cursor.insertImage(format);
    m_paragraphHasContent = true;
    ++m_shown;
}

QTextImageFormat Parser::imageFormat(const QImage &image, double width, double height)
{
    // The counter gives each picture its own name, which ties the format to the image stored in
    // the document. The name ends in .png whatever the picture was.
    const QString name = QStringLiteral("rtfpicture%1.png").arg(++m_pictureCount);
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    return format;
}

void Parser::pictureWord(QByteArrayView word, bool hasParam, int param)
{
    if (word == "pngblip") {
        m_pictureType = "png";
    } else if (word == "jpegblip") {
        m_pictureType = "jpeg";
    } else if (word == "emfblip" || word == "wmetafile" || word == "dibitmap" || word == "wbitmap" ||
               word == "macpict" || word == "pmmetafile") {
        m_pictureType.clear();
        m_pictureKind = word.toByteArray();
        // The number stays part of the kind, so that insertOriginal can store it with the bytes.
        if (hasParam)
            m_pictureKind += QByteArray::number(param);
    } else if (word == "picw") {
        m_picWidth = param;
    } else if (word == "pich") {
        m_picHeight = param;
    } else if (word == "picwgoal") {
        // 0 stands for no goal, so a negative value falls back to the natural size in shownSize.
        m_picGoalWidth = std::clamp(param, 0, 1'000'000);
    } else if (word == "pichgoal") {
        m_picGoalHeight = std::clamp(param, 0, 1'000'000);
    } else if (word == "picscalex") {
        m_picScaleX = param;
    } else if (word == "picscaley") {
        m_picScaleY = param;
    }
}

} // namespace rtfread
