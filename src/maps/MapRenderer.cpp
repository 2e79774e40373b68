#include "maps/MapRenderer.h"

#include "core/GlimError.h"
#include "core/Rounding.h"
#include "core/WinColor.h"
#include "maps/HimFormat.h"
#include "picture/LoadPicture.h"
#include "platform/fs/UserFile.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace MapRenderer
{

namespace
{

using namespace HimFormat;

// Font sizes past this are drawn at it; glyph rasterisers give up well above.
constexpr int maxPixelSize = 4096;
// A caption longer than this is cut: at one pixel a character it is wider than any picture.
constexpr qsizetype maxTextLength = 65536;

// Zones paint into Format_RGB32, or Format_ARGB32_Premultiplied for a picture with
// alpha (an icon shown as the picture). Until something is painted the image keeps
// sharing the decoded picture's pixels.
void makePaintable(QImage &image)
{
    const QImage::Format f = image.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied)
        return;
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
}

// The part of the rectangle (in 64 bits: map values are any 32-bit numbers) that
// lies on the image; empty when none does.
QRect onImage(qint64 x, qint64 y, qint64 w, qint64 h, const QImage &image)
{
    const qint64 x0 = std::max<qint64>(x, 0);
    const qint64 y0 = std::max<qint64>(y, 0);
    const qint64 x1 = std::min<qint64>(x + w, image.width());
    const qint64 y1 = std::min<qint64>(y + h, image.height());
    if (x0 >= x1 || y0 >= y1)
        return QRect();
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

// Sizes in points become pixels at 96 dots per inch, the resolution maps are laid
// out for, rounded half away from zero; a negative size counts as its magnitude.
int pointsToPixels(int points)
{
    const qint64 magnitude = std::llabs(qint64(points));
    return int(std::min<qint64>((magnitude * 96 + 36) / 72, maxPixelSize));
}

} // namespace

QFont zoneFont(const QString &name, int points, const QString &style)
{
    QFont font(name);
    const int pixels = pointsToPixels(points);
    if (pixels > 0)
        font.setPixelSize(pixels);
    font.setBold(style == u"b" || style == u"z");
    font.setItalic(style == u"i" || style == u"z");
    // Grey-level coverage only: colour fringes of sub-pixel text would be painted
    // into the picture and scaled with it. Full hinting puts stems on whole pixels.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

namespace
{

// Pixels of exactly the transparent colour are left out; every other pixel covers
// the picture, whatever alpha the decoder gave it.
QImage keyedOut(const QImage &bitmap, const QRect &part, QRgb transparent)
{
    QImage keyed = bitmap.copy(part).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent & 0x00FFFFFFu;
    for (int y = 0; y < keyed.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            const QRgb rgb = row[x] & 0x00FFFFFFu;
            row[x] = rgb == key ? 0u : (rgb | 0xFF000000u);
        }
    }
    return keyed;
}

// An icon zone with the pixels it left, to tell at the end whether a later zone covered it.
struct PaintedIcon {
    IconZone zone;
    QImage painted;
};

void drawPictureZone(QImage &target, const QStringList &lines, int off, const IconLookup &icons,
                     QList<UndrawnZone> &undrawn, QList<PaintedIcon> &painted)
{
    const QString path = field(lines, off, PicturePath);
    if (!UserFile::isRegularFile(path))
        return;
    const std::optional<int> left = numberField(lines, off, Left);
    const std::optional<int> top = numberField(lines, off, Top);
    const std::optional<int> transparent = numberField(lines, off, TransparentColour);
    if (!left || !top || !transparent)
        return;

    std::optional<Picture> picture;
    try {
        picture = LoadPicture(path, PictureRoute::MapIcon, icons);
    } catch (const GlimError &e) {
        undrawn.append({off, path, e.message()});
        return;
    }
    if (!picture)
        return;
    if (picture->isEmpty()) {
        // An icon is empty only for a file without one; an empty bitmap is a failed decode.
        if (picture->kind() == Picture::Kind::Bitmap)
            undrawn.append({off, path, QStringLiteral("the picture cannot be decoded")});
        return;
    }

    const QSize size = picture->size();
    const QRect visible = onImage(*left, *top, size.width(), size.height(), target);
    if (visible.isEmpty())
        return;
    makePaintable(target);
    QPainter painter(&target);
    switch (picture->kind()) {
    case Picture::Kind::Bitmap: {
        const QRect part = visible.translated(-*left, -*top);
        const QRgb key = WinColor::toQColor(colourValue(*transparent)).rgb();
        painter.drawImage(visible.topLeft(), keyedOut(picture->image(), part, key));
        break;
    }
    case Picture::Kind::Icon: {
        const QRect part = visible.translated(-*left, -*top);
        IconZone zone{visible, part.topLeft(), path, target.copy(visible)};
        painter.drawImage(visible.topLeft(), picture->image(), part);
        painter.end();
        painted.append({std::move(zone), target.copy(visible)});
        break;
    }
    case Picture::Kind::Metafile:
        // Not on the map-icon route today; drawn at natural size should that change.
        painter.setClipRect(visible);
        picture->draw(painter, QPointF(*left, *top));
        break;
    }
}

} // namespace

std::optional<QImage> zonePicture(const QStringList &lines, int off, const IconLookup &icons, QString *failure)
{
    const QString path = field(lines, off, PicturePath);
    if (!UserFile::isRegularFile(path))
        return std::nullopt;
    const std::optional<int> transparent = numberField(lines, off, TransparentColour);
    if (!transparent)
        return std::nullopt;
    std::optional<Picture> picture;
    try {
        picture = LoadPicture(path, PictureRoute::MapIcon, icons);
    } catch (const GlimError &e) {
        if (failure)
            *failure = e.message();
        return std::nullopt;
    }
    if (!picture)
        return std::nullopt;
    if (picture->isEmpty()) {
        if (failure && picture->kind() == Picture::Kind::Bitmap)
            *failure = QStringLiteral("the picture cannot be decoded");
        return std::nullopt;
    }
    switch (picture->kind()) {
    case Picture::Kind::Bitmap: {
        const QImage &image = picture->image();
        return keyedOut(image, image.rect(), WinColor::toQColor(colourValue(*transparent)).rgb());
    }
    case Picture::Kind::Icon:
        return picture->image();
    case Picture::Kind::Metafile:
        break;
    }
    return picture->toImage();
}

void DrawTextZone(QImage &target, const QStringList &lines, int off)
{
    if (target.isNull())
        return;
    QString text = field(lines, off, Text);
    if (text.isEmpty())
        return;
    if (text.size() > maxTextLength)
        text.truncate(maxTextLength);
    const std::optional<int> left = numberField(lines, off, Left);
    const std::optional<int> top = numberField(lines, off, Top);
    const std::optional<int> dx = numberField(lines, off, TextOffsetX);
    const std::optional<int> dy = numberField(lines, off, TextOffsetY);
    const std::optional<int> points = numberField(lines, off, FontSize);
    const std::optional<int> colourNumber = numberField(lines, off, FontColour);
    if (!left || !top || !dx || !dy || !points || !colourNumber)
        return;

    const QColor colour = WinColor::toQColor(colourValue(*colourNumber));
    // The key colour is what the text's background becomes transparent by, so text
    // in that very colour vanishes with it.
    if (WinColor::fromQColor(colour) == textKeyColour)
        return;

    const QFont font = zoneFont(field(lines, off, FontName), *points, field(lines, off, FontStyle));
    const QFontMetrics metrics(font);
    const qint64 x = qint64(*left) + *dx;
    const qint64 y = qint64(*top) + *dy;
    // The text cell: what the text measures, and all that may reach the picture.
    const QRect cell = onImage(x, y, metrics.horizontalAdvance(text), metrics.height(), target);
    if (cell.isEmpty())
        return;

    // Drawing the glyphs straight into the picture, clipped to the cell, blends
    // each glyph pixel by its coverage with the picture beneath: the same pixels
    // reach the picture as through a key-coloured bitmap, without a fringe of the
    // key colour around antialiased edges.
    makePaintable(target);
    QPainter painter(&target);
    painter.setClipRect(cell);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(qreal(x), qreal(y) + metrics.ascent()), text);
}

QSize centreArea(const QSize &windowSize)
{
    return QSize(windowSize.width() - sideBarWidth, windowSize.height() - captionAllowance);
}

SurfaceGeometry centredSurface(const QSize &picture, const QSize &area)
{
    return SurfaceGeometry{roundEven(area.width() / 2.0) - roundEven(picture.width() / 2.0),
                           roundEven(area.height() / 2.0) - roundEven(picture.height() / 2.0),
                           picture.width(), picture.height()};
}

RenderedMap RenderMap(const QImage &picture, const QStringList &lines, const QSize &windowSize,
                      const IconLookup &icons)
{
    RenderedMap result;
    result.image = picture;
    if (lines.isEmpty() || validate(lines))
        return result;

    if (!picture.isNull()) {
        QList<PaintedIcon> painted;
        for (qsizetype off = firstRecord; off < lines.size() - 1; off += recordLines) {
            const QString &kind = lines[off + Kind];
            if (kind == QStringView(textKind))
                DrawTextZone(result.image, lines, int(off));
            else if (kind == QStringView(pictureKind))
                drawPictureZone(result.image, lines, int(off), icons, result.undrawn, painted);
        }
        for (PaintedIcon &p : painted)
            if (result.image.copy(p.zone.rect) == p.painted)
                result.icons.append(std::move(p.zone));
    }

    if (lines[Placement] == QStringView(centerWord)) {
        result.surface = centredSurface(picture.size(), centreArea(windowSize));
    } else {
        result.surface =
            SurfaceGeometry{*parseNumber(lines[SurfaceLeft]), *parseNumber(lines[SurfaceTop]),
                            *parseNumber(lines[SurfaceWidth]), *parseNumber(lines[SurfaceHeight])};
    }
    return result;
}

} // namespace MapRenderer
