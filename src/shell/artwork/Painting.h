#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include <functional>
#include <initializer_list>

class QPainter;

// What the artwork files share: the canvas every picture is painted on, and the
// 16-unit grid the small icons are drawn on.
namespace Artwork::detail
{

// A transparent (or filled) image of `logical` size at `dpr`; painters on it work
// in logical coordinates.
QImage canvas(QSize logical, qreal dpr, const QColor &fill = Qt::transparent);
// The pixmap of a painted canvas, carrying its ratio.
QPixmap finish(const QImage &img);

// A square picture drawn by `draw` on the 16-unit grid, scaled to `size`.
QPixmap gridDrawn(int size, qreal dpr, const std::function<void(QPainter &)> &draw);
// An icon with a picture for each size, made by `make` when first asked for at a
// ratio (each ratio is drawn once and kept).
QIcon iconOf(std::initializer_list<int> sizes, const std::function<QPixmap(int, qreal)> &make);
// The same, each picture drawn on the grid.
QIcon gridIcon(std::initializer_list<int> sizes, const std::function<void(QPainter &)> &draw);

} // namespace Artwork::detail
