#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// Geometry of the picture surface under the zoom commands. The surface always
// stretches its picture to its own rectangle, so a zoom is nothing but a new
// rectangle relative to the display area; the picture is never rescaled here.
// Every rounding goes to the nearest integer, halves to the even neighbour.
namespace Zoom
{

// Qt's limit on a widget's width and height. Results are clamped to it, which
// also keeps repeated steps and extreme aspect ratios inside int arithmetic.
inline constexpr int maxExtent = 16777215;

// One step of 11/10 and of 10/11 on a width or height. Sizes of 4 and less do
// not grow, sizes of 5 and less do not shrink: the rounding swallows the step.
int stepInSize(int size);
int stepOutSize(int size);

// The step commands: the new size from the current one, the surface growing or
// shrinking around its centre (the shift is rounded as a whole, top and left alike).
QRect stepIn(const QRect &surface);
QRect stepOut(const QRect &surface);

// Where a fit command puts the surface, and the scale it sets.
struct Placement {
    QRect surface;
    double zoomK = 0.0;
};

// Fit into the display area: as wide as the area and centred vertically, unless
// the picture is then too tall, in which case as high as the area and centred
// horizontally. Empty when the picture has no width or height (nothing to scale).
std::optional<Placement> fitToArea(QSize picture, QSize area);
// As wide as the area and centred vertically, however tall that makes it.
std::optional<Placement> fitToWidth(QSize picture, QSize area);
// As high as the area and centred horizontally, however wide that makes it.
std::optional<Placement> fitToHeight(QSize picture, QSize area);
// The natural size, centred; the area's and the surface's halves are rounded
// separately. Leaves zoom_k alone, so there is no scale to return.
QRect actualSize(QSize picture, QSize area);

// How the surface was last placed, so that a display area of another size can
// place it again as the user left it.
enum class Rule {
    Kept,       // where something else put it (a map's own place and size, a logo's): it stays
    Centred,    // natural size, centred in the display area
    MapCentred, // natural size, centred in the area a map's "center" names (window less the side bar)
    Fit,        // the fit commands: placed again by the same command
    Width,
    Height,
    ActualSize, // natural size, centred, as Zoom to Actual Size puts it
};

struct Shown {
    Rule rule = Rule::Kept;
    // Zoom steps since the rule was applied: the size is the one the user chose,
    // and only the place follows the area.
    bool stepped = false;
    QRect surface; // where the surface was put
    QSize area;    // the reference area it was put in
    // After steps: twice the offset of the surface's centre from the area's
    // centre when the user stepped (twice, to stay whole), kept across
    // re-placements so that their roundings never add up.
    QPoint centreOffset2;
};

// The centre offset of a surface in an area, as Shown keeps it.
QPoint centreOffset2(const QRect &surface, QSize area);

struct Replaced {
    QRect surface;
    std::optional<double> zoomK; // set by the fit commands only
};

// Where the surface goes when the reference area becomes newArea. The rules
// place it anew (a fit fits the new area, so its scale changes with it); after
// zoom steps the surface keeps its size and keeps its centre where it was
// relative to the area's centre. Empty when nothing is to change.
std::optional<Replaced> replaced(const Shown &shown, QSize picture, QSize newArea);

} // namespace Zoom
