/*
 * Computes where a picture's rectangle lies in a viewing area, from sizes and positions alone and
 * without keeping state. The step functions scale a rectangle about its centre, the fit functions
 * return a rectangle with its zoom factor, and replaced uses the rule and state recorded in Shown
 * to find the rectangle for an area of a new size. Results may start at negative coordinates when
 * the picture is larger than the area.
 */
#include "picture/Zoom.h"

#include "core/Rounding.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Zoom
{
namespace
{

// A rounded extent, bounded before the conversion so that no quotient can leave int.
int roundedExtent(double v)
{
    return roundEven(std::clamp(v, 0.0, double(maxExtent)));
}

// size × num / den. The integer product is exact and the quotient correctly
// rounded, so a result that is exactly a half is seen as one.
int scaledExtent(int size, int num, int den)
{
    // The product is taken in 64 bits because two int extents can overflow int. den must not be 0;
    // the fits ensure that through hasArea.
    return roundedExtent(double(std::int64_t(size) * num) / den);
}

// The offset that centres an extent of `inner` in one of `outer`.
int centred(int outer, int inner)
{
    return roundEven((double(outer) - inner) * 0.5);
}

QRect step(const QRect &surface, int (*resize)(int))
{
    // Half of the growth goes to each side: 200 x 100 at (50, 50) stepped in becomes 220 x 110 at
    // (40, 45), with its centre still at (150, 100).
    const int h = resize(surface.height());
    const int w = resize(surface.width());
    const int top = roundEven(surface.y() - (double(h) - surface.height()) * 0.5);
    const int left = roundEven(surface.x() - (double(w) - surface.width()) * 0.5);
    return QRect(left, top, w, h);
}

bool hasArea(QSize picture)
{
    return picture.width() > 0 && picture.height() > 0;
}

Placement byWidth(QSize picture, QSize area)
{
    Placement p;
    p.zoomK = double(area.width()) / picture.width();
    const int h = scaledExtent(picture.height(), area.width(), picture.width());
    p.surface = QRect(0, centred(area.height(), h), area.width(), h);
    return p;
}

Placement byHeight(QSize picture, QSize area)
{
    Placement p;
    p.zoomK = double(area.height()) / picture.height();
    const int w = scaledExtent(picture.width(), area.height(), picture.height());
    p.surface = QRect(centred(area.width(), w), 0, w, area.height());
    return p;
}

} // namespace

int stepInSize(int size)
{
    // At maxExtent the result is clamped back, so the extent stops growing. Width and height are
    // limited separately, so the proportions can change there.
    return scaledExtent(std::min(size, maxExtent), 11, 10);
}

int stepOutSize(int size)
{
    return scaledExtent(std::min(size, maxExtent), 10, 11);
}

QRect stepIn(const QRect &surface)
{
    return step(surface, stepInSize);
}

QRect stepOut(const QRect &surface)
{
    return step(surface, stepOutSize);
}

std::optional<Placement> fitToArea(QSize picture, QSize area)
{
    if (!hasArea(picture))
        return std::nullopt;
    const Placement wide = byWidth(picture, area);
    const QRect &s = wide.surface;
    // Too tall at full width means the height is the tighter side. A 400 x 300 picture in 800 x
    // 500 would be 600 high at y -50, so it is fitted by height instead: 667 x 500.
    if (s.y() + s.height() > area.height() || s.y() < 0)
        return byHeight(picture, area);
    return wide;
}

std::optional<Placement> fitToWidth(QSize picture, QSize area)
{
    if (!hasArea(picture))
        return std::nullopt;
    return byWidth(picture, area);
}

std::optional<Placement> fitToHeight(QSize picture, QSize area)
{
    if (!hasArea(picture))
        return std::nullopt;
    return byHeight(picture, area);
}

QRect actualSize(QSize picture, QSize area)
{
    const int h = std::clamp(picture.height(), 0, maxExtent);
    const int w = std::clamp(picture.width(), 0, maxExtent);
    // Each half is rounded on its own, whereas centred rounds the difference once; the two can
    // differ by a pixel.
    const int top = roundEven(area.height() * 0.5) - roundEven(h * 0.5);
    const int left = roundEven(area.width() * 0.5) - roundEven(w * 0.5);
    return QRect(left, top, w, h);
}

QPoint centreOffset2(const QRect &surface, QSize area)
{
    const auto twice = [](int start, int extent, int outer) {
        // Twice the distance between the centres, so that a half pixel survives in an int: start
        // 10, extent 101 and outer 200 give -79, meaning 39.5 to the left.
        return int(std::clamp<std::int64_t>(2 * std::int64_t(start) + extent - outer, INT_MIN, INT_MAX));
    };
    return QPoint(twice(surface.x(), surface.width(), area.width()), twice(surface.y(), surface.height(), area.height()));
}

std::optional<Replaced> replaced(const Shown &shown, QSize picture, QSize newArea)
{
    if (shown.rule == Rule::Kept || newArea == shown.area)
        return std::nullopt;
    const QRect &s = shown.surface;
    // Once stepped, the rectangle keeps its size and is only moved, whatever fitting rule it came
    // from.
    if (shown.stepped) {
        // The centre keeps the offset from the area's centre it had at the step.
        const QPoint d2 = shown.centreOffset2;
        // Solves centreOffset2 for the start: with an offset of -79 and a width of 101, a new area
        // 300 wide gives (300 - 79 - 101) / 2 = 60.
        const int left = roundEven((double(newArea.width()) + d2.x() - s.width()) * 0.5);
        const int top = roundEven((double(newArea.height()) + d2.y() - s.height()) * 0.5);
        return Replaced{QRect(left, top, s.width(), s.height()), std::nullopt};
    }
    std::optional<Placement> fit;
    switch (shown.rule) {
    case Rule::Kept:
        return std::nullopt;
    case Rule::Centred:
    case Rule::MapCentred:
        return Replaced{QRect(QPoint(roundEven(newArea.width() / 2.0) - roundEven(s.width() / 2.0),
                                     roundEven(newArea.height() / 2.0) - roundEven(s.height() / 2.0)),
                              s.size()),
                        std::nullopt};
    case Rule::ActualSize:
        return Replaced{actualSize(picture, newArea), std::nullopt};
    case Rule::Fit:
        fit = fitToArea(picture, newArea);
        break;
    case Rule::Width:
        fit = fitToWidth(picture, newArea);
        break;
    case Rule::Height:
        fit = fitToHeight(picture, newArea);
        break;
    }
    if (!fit)
        return std::nullopt;
    // Only a fit changes the scale, so only here does a zoom factor go with the rectangle; the
    // returns above leave it empty.
    return Replaced{fit->surface, fit->zoomK};
}

} // namespace Zoom
