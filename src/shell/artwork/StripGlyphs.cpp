// Glyphs of the picture and text strips' buttons, each drawn on the 16-unit grid.

#include "shell/Artwork.h"
#include "shell/artwork/Painting.h"

#include <QPainter>
#include <QPainterPath>

namespace Artwork
{

using detail::gridIcon;

QIcon logoButtonIcon()
{
    // The painter works in grid units, so the coordinates run from 0 to 16 with the centre at (8,
    // 8).
    return gridIcon({16}, [](QPainter &p) {
        QPainterPath spark;
        // The control points lie one unit from the centre, such as (9, 7) between the tips (8, 1)
        // and (15, 8). This pulls the sides inwards and leaves four thin points. The last curve
        // ends where the first began, so the path needs no closing.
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
        // The two arrays run in parallel, colour i at point i, and the loop's count of 4 must
        // match both.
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
        // An alpha of 90 out of 255 lets about two thirds of the background show through the lens.
        p.setBrush(QColor(0x2a, 0x66, 0xf0, 90));
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 2.4, Qt::SolidLine, Qt::RoundCap));
        // The rim crosses the diagonal at 6.5 + 4.5 * 0.707, about 9.7. The handle starts at 10.0,
        // inside the width of the rim's stroke, so the two join without a gap.
        p.drawLine(QPointF(10.0, 10.0), QPointF(14.2, 14.2));
    });
}

namespace
{

const QColor kInk(0xf0, 0xf0, 0xf0);
const QColor kPaper(0xe8, 0xe8, 0xe8);
const QColor kShade(0x2a, 0x2c, 0x30);

// A sheet with a folded top-right corner, its outline in ink.
void sheet(QPainter &p, const QRectF &r, const QColor &fill)
{
    const qreal fold = 3.5;
    QPainterPath page;
    // With a one-unit pen, edges at half coordinates fill whole grid units: an edge at 2.5 covers
    // 2 to 3. Callers pass such rectangles to keep the outline crisp.
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    // This pen and the fill brush stay set on return, so a caller sets its own before it draws on.
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(fill);
    p.drawPath(page);
    // These two lines close the triangle behind the slanted corner and make it read as a flap. For
    // a right edge of 12.5 and a top of 1.5 they meet at (9, 5).
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Draws rows 2.5 units apart from top downwards: top 6 and count 3 give 6, 8.5 and 11. A count of
// zero draws nothing, but the pen is still left in the given colour.
void lines(QPainter &p, qreal left, qreal right, qreal top, int count, const QColor &colour)
{
    p.setPen(QPen(colour, 1.0));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + 2.5 * i), QPointF(right, top + 2.5 * i));
}

} // namespace

QIcon newTextIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        sheet(p, QRectF(2.5, 1.5, 10, 13), kShade);
        // The spark of something new at the corner.
        QPainterPath spark;
        spark.moveTo(12.5, 8);
        spark.quadTo(13, 11, 16, 11.5);
        spark.quadTo(13, 12, 12.5, 15);
        spark.quadTo(12, 12, 9, 11.5);
        spark.quadTo(12, 11, 12.5, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xd0, 0x20));
        p.drawPath(spark);
    });
}

QIcon saveTextIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        p.setPen(QPen(kInk, 1.0));
        p.setBrush(QColor(0x2a, 0x66, 0xf0));
        QPainterPath disk;
        disk.moveTo(1.5, 1.5);
        disk.lineTo(12.5, 1.5);
        disk.lineTo(14.5, 3.5);
        disk.lineTo(14.5, 14.5);
        disk.lineTo(1.5, 14.5);
        disk.closeSubpath();
        p.drawPath(disk);
        p.setBrush(kPaper);
        // The shutter and the label change the brush alone and keep the ink pen set for the disk.
        p.drawRect(QRectF(4.5, 1.5, 7, 4));      // shutter
        p.drawRect(QRectF(3.5, 8.5, 9, 6));      // label
        // The rows fall at 10.5 and 13, inside the label, which spans 8.5 to 14.5.
        lines(p, 5, 11, 10.5, 2, QColor(0x60, 0x60, 0x60));
    });
}

QIcon printTextIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        // Painted from back to front: the body starts at 5.5 and covers the foot of this sheet,
        // which ends at 6.5. The printed page then covers the lower part of the body.
        sheet(p, QRectF(4.5, 0.5, 7, 6), kPaper);
        p.setPen(QPen(kInk, 1.0));
        p.setBrush(QColor(0x58, 0x5c, 0x64));
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.2, 1.2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 9.5, 7, 5.5));
        lines(p, 6, 10, 11.5, 2, QColor(0x60, 0x60, 0x60));
        // The pen is still grey from the text rows and would ring the small lamp.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x22, 0xb8, 0x30));
        p.drawEllipse(QPointF(12.5, 7.5), 0.9, 0.9);
    });
}

QIcon fontIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        // A serif capital A, drawn as strokes so it looks the same with any fonts installed.
        p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        // A fill would close the open path and turn the letter into a solid triangle.
        p.setBrush(Qt::NoBrush);
        QPainterPath a;
        a.moveTo(2.5, 14);
        a.lineTo(7.5, 1.5);
        a.lineTo(12.5, 14);
        p.drawPath(a);
        p.setPen(QPen(kInk, 1.4));
        // At height 9.5 the legs' centre lines are at 4.3 and 10.7, so the bar's ends are hidden
        // within the 1.8-wide strokes.
        p.drawLine(QPointF(4.6, 9.5), QPointF(10.4, 9.5));
        // The serifs sit slightly below the legs' ends at 14 and cover their flat caps.
        p.drawLine(QPointF(1, 14.3), QPointF(4.5, 14.3));
        p.drawLine(QPointF(10.5, 14.3), QPointF(14, 14.3));
        // The colour that comes with the font.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe0, 0x26, 0x22));
        p.drawRect(QRectF(12, 4, 3.5, 3.5));
    });
}

QIcon textColourIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2a, 0x66, 0xf0));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
        sheet(p, QRectF(3.5, 2.5, 9, 11), QColor(0xff, 0xd0, 0x20));
        lines(p, 5, 10.5, 6, 3, kShade);
    });
}

QIcon newZoneButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 1.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        p.setPen(QPen(QColor(0xff, 0xd0, 0x20), 1.6, Qt::SolidLine, Qt::RoundCap));
        // The plus is centred on (12.5, 12), close to the frame's corner at (13.5, 12.5), and is
        // drawn last to lie over the dashes.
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
        // The base runs from 2 to 14 at height 13, exactly the inner edges of the one-unit frame
        // drawn at 1.5, 14.5 and 13.5, so the hill touches the frame without painting over it.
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
        // The check mark is an open path, and a leftover brush would fill the angle between its
        // strokes.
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
        // The flap shares the body's bottom corners, while its top edge is shifted to the right,
        // from 1.5 to 3.5 and from 13.5 to 15. That slant makes the folder look open.
        const QPointF flap[] = {QPointF(3.5, 7.5), QPointF(15.0, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)};
        p.drawPolygon(flap, 4);
    });
}


} // namespace Artwork
