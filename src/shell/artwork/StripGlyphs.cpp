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

QIcon newZoneButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 1.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        p.setPen(QPen(QColor(0xff, 0xd0, 0x20), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.5, 9.0), QPointF(12.5, 15.0));
        p.drawLine(QPointF(9.5, 12.0), QPointF(15.5, 12.0));
    });
}

QIcon newTextButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        // A serif capital T drawn from strokes, not taken from a font.
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 2.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(3.0, 3.0), QPointF(13.0, 3.0));
        p.drawLine(QPointF(8.0, 3.0), QPointF(8.0, 13.5));
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 1.2));
        p.drawLine(QPointF(3.0, 2.0), QPointF(3.0, 5.5));
        p.drawLine(QPointF(13.0, 2.0), QPointF(13.0, 5.5));
        p.drawLine(QPointF(5.5, 13.5), QPointF(10.5, 13.5));
    });
}

QIcon newIconButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 1.0));
        p.setBrush(QColor(0x2a, 0x66, 0xf0));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x22, 0xb8, 0x30));
        const QPointF hill[] = {QPointF(2, 13), QPointF(6.5, 7), QPointF(9.5, 10.5), QPointF(11, 9), QPointF(14, 13)};
        p.drawPolygon(hill, 5);
        p.setBrush(QColor(0xff, 0xd0, 0x20));
        p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
    });
}

QIcon saveZoneButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        QPainterPath check;
        check.moveTo(2.0, 8.5);
        check.lineTo(6.0, 12.5);
        check.lineTo(14.0, 3.5);
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(check);
    });
}

QIcon commandFileButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        p.setPen(QPen(QColor(0x60, 0x48, 0x10), 1.0));
        p.setBrush(QColor(0xe8, 0xc0, 0x50));
        p.drawRect(QRectF(1.5, 3.5, 5, 2));
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.setBrush(QColor(0xf8, 0xdc, 0x78));
        const QPointF flap[] = {QPointF(3.5, 7.5), QPointF(15.0, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)};
        p.drawPolygon(flap, 4);
    });
}

} // namespace Artwork
