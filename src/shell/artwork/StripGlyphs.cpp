// Glyphs of the picture strip's buttons, each drawn on the 16-unit grid.

#include "shell/Artwork.h"
#include "shell/artwork/Painting.h"

#include <QPainter>
#include <QPainterPath>

namespace Artwork
{

using detail::gridIcon;

QIcon logoButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        QPainterPath spark;
        spark.moveTo(8, 1);
        spark.quadTo(9, 7, 15, 8);
        spark.quadTo(9, 9, 8, 15);
        spark.quadTo(7, 9, 1, 8);
        spark.quadTo(7, 7, 8, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf0, 0xf0, 0xf0));
        p.drawPath(spark);
    });
}

QIcon colourButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1.0));
        p.setBrush(QColor(0x2a, 0x2c, 0x30));
        p.drawEllipse(QRectF(1.5, 2.5, 13, 11));
        const QColor dots[] = {QColor(0xe0, 0x26, 0x22), QColor(0x22, 0xb8, 0x30), QColor(0x2a, 0x66, 0xf0),
                               QColor(0xff, 0xd0, 0x20)};
        const QPointF at[] = {QPointF(5, 6), QPointF(8.5, 5), QPointF(11.5, 7), QPointF(5.5, 10)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(at[i], 1.6, 1.6);
        }
    });
}

QIcon zoomButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 1.6));
        p.setBrush(QColor(0x2a, 0x66, 0xf0, 90));
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.0, 10.0), QPointF(14.2, 14.2));
    });
}

} // namespace Artwork
