#pragma once

#include "platform/icons/IconLookup.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Drawing a map: the picture with its text and picture zones painted into its own
// pixels, and where the picture surface goes. Pure functions of their arguments:
// nothing is cached, every "b1" file is decoded again from disk (and its icon
// looked up again) on each call, so rendering twice gives what rendering once gives.
namespace MapRenderer
{

// Text is drawn on a background of this colour, which is then left out.
constexpr uint32_t textKeyColour = 15195390; // red 254, green 220, blue 231

// The width of the side bar and the height the window keeps for itself, taken
// from the main window's size when a map centres its picture.
constexpr int sideBarWidth = 156;
constexpr int captionAllowance = 20;

// A "b1" zone whose file exists but could not be decoded: it paints nothing.
struct UndrawnZone {
    int off = 0;    // the record's first line
    QString path;   // offset 8
    QString reason; // the decoder's message
};

// The picture surface's place and size inside the display area. Kept as four
// plain numbers: a map may hold any values, and QRect cannot represent all of them.
struct SurfaceGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const SurfaceGeometry &, const SurfaceGeometry &) = default;
};

// An icon zone as painted: where it lies on the picture (clipped to it), which part of the
// 32 x 32 icon shows there, and the picture's pixels there before the icon was painted. A
// screen of more pixels per unit draws the icon again at its own resolution over those
// pixels (PictureSurface::setSharpIcons). Only icons that no later zone painted over.
struct IconZone {
    QRect rect;
    QPoint iconOffset;
    QString path;
    QImage under;
};

struct RenderedMap {
    // The picture with its zones. It shares the pixels of the picture it was made
    // from when no zone paints anything.
    QImage image;
    // The surface's left, top, width and height; std::nullopt for an empty map,
    // where the surface keeps its place and takes the picture's natural size.
    std::optional<SurfaceGeometry> surface;
    QList<UndrawnZone> undrawn;
    QList<IconZone> icons;
};

// Paints every record of the map into a copy of picture, in file order (a later
// zone covers an earlier one), and places the surface: for placement "center"
// the natural size centred in (window width - 156) x (window height - 20), else
// header lines 1-4. The records are those at off = 9, 28, ... while
// off < lines.size() - 1. Only "t1" (DrawTextZone) and "b1" (the map-icon route
// of picture loading at the file's natural size, the associated icon asked of
// icons) paint; a "b1" file that does not exist paints nothing. A damaged list
// (HimFormat::validate) paints no zone and places nothing, as an empty one.
//
// Pictures that are not bitmaps (metafiles, icons) are drawn as a bitmap at their
// natural size first (Picture::toImage) and passed in as such.
RenderedMap RenderMap(const QImage &picture, const QStringList &lines, const QSize &windowSize,
                      const IconLookup &icons);

// Paints the text record that starts at off into target: the text of offset 6 in
// one line, at offsets 0 + 15 across and 1 + 16 down, in the font of offsets
// 10-13 (size in points at 96 dpi; style "n", "b", "i", "z", anything else
// regular), clipped to the text's measured cell. Only glyph pixels reach the
// picture, blended by their coverage; nothing is drawn when the text colour is the
// key colour. target becomes Format_RGB32 (Format_ARGB32_Premultiplied with alpha)
// when something is drawn and is left alone, sharing its pixels, otherwise.
void DrawTextZone(QImage &target, const QStringList &lines, int off);

// The font a text zone is drawn in: size in points at 96 dpi, style "n", "b", "i", "z"
// (anything else regular).
QFont zoneFont(const QString &name, int points, const QString &style);

// What a "b1" zone at off paints, at the file's natural size: a bitmap with its
// transparent colour left out (Format_ARGB32), an icon with its own alpha, a metafile
// drawn as a bitmap; nothing when the zone paints nothing (no such file, no icon).
// A file that exists but cannot be decoded gives nothing and *failure says why.
std::optional<QImage> zonePicture(const QStringList &lines, int off, const IconLookup &icons,
                                  QString *failure = nullptr);

// The surface of a picture shown centred: each half rounded on its own with ties
// to even. Without a map the area is the display area; for "center" it is the
// window less the side bar and caption allowance (see RenderMap).
SurfaceGeometry centredSurface(const QSize &picture, const QSize &area);
QSize centreArea(const QSize &windowSize);

} // namespace MapRenderer
