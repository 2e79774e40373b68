// File-kind icons, the top-level view's icons and the filter buttons' glyphs: all
// drawn on the 16-unit grid and scaled to the size asked for.

#include "shell/Artwork.h"
#include "shell/artwork/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace Artwork
{

using detail::gridDrawn;
using detail::gridIcon;
using detail::iconOf;

namespace
{

// Paints small icons as vector shapes, so one set of coordinates serves each size and pixel ratio.
// Two switch functions, one for file kinds and one for top-level entries, pick the shape and share
// the folder and ball painters. The public functions check the number first and hand back a null
// pixmap or icon when it is refused. Pixmap functions paint at once, while icons keep just the
// number and paint when a picture is first asked for. The shape painters leave their pen and brush
// set on the painter, so whatever is drawn next must choose its own.
void drawFolder(QPainter &p)
{
    const QColor outline(0x7a, 0x4e, 0x00);
    QPainterPath back;
    back.moveTo(1.5, 3.0);
    back.lineTo(6.0, 3.0);
    back.lineTo(7.5, 4.5);
    back.lineTo(14.5, 4.5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.setPen(QPen(outline, 0.8));
    p.setBrush(QColor(0xe0, 0xa0, 0x1c));
    p.drawPath(back);
    // The front flap keeps the back's bottom corners but its top edge is shifted right, from 1.5
    // to 2.8 and from 14.5 to 15.3, which makes the folder look open. It is still outlined with
    // the pen set for the back.
    QPolygonF front{QPointF(2.8, 6.5), QPointF(15.3, 6.5), QPointF(14.5, 13.5), QPointF(1.5, 13.5)};
    QLinearGradient g(0, 6.5, 0, 13.5);
    g.setColorAt(0, QColor(0xff, 0xe4, 0x7a));
    g.setColorAt(1, QColor(0xf4, 0xb4, 0x1e));
    p.setBrush(g);
    p.drawPolygon(front);
    p.setPen(QPen(QColor(255, 255, 255, 150), 0.6));
    p.drawLine(QPointF(3.4, 7.4), QPointF(14.3, 7.4));
}

// Shades a sphere from one base colour. The gradient's focal point lies up and left of the centre:
// with centre 8,8 and r 6.5 it falls at 5.725,5.4. All offsets are fractions of r, so the lighting
// stays the same at any radius, but the outline stays 0.6 units wide.
void drawBall(QPainter &p, const QColor &base, qreal cx, qreal cy, qreal r)
{
    QRadialGradient g(QPointF(cx, cy), r, QPointF(cx - r * 0.35, cy - r * 0.4));
    g.setColorAt(0, base.lighter(175));
    g.setColorAt(0.55, base);
    g.setColorAt(1, base.darker(230));
    p.setPen(QPen(base.darker(300), 0.6));
    p.setBrush(g);
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(cx - r * 0.32, cy - r * 0.45), r * 0.34, r * 0.2);
}

void drawBolt(QPainter &p)
{
    QPolygonF bolt{QPointF(10.6, 0.6), QPointF(2.8, 9.6), QPointF(7.4, 9.6), QPointF(5.2, 15.4),
                   QPointF(13.4, 6.0), QPointF(8.8, 6.0), QPointF(12.6, 0.6)};
    QLinearGradient g(0, 1, 0, 15);
    g.setColorAt(0, QColor(0xff, 0xf2, 0x80));
    g.setColorAt(1, QColor(0xff, 0xbe, 0x10));
    p.setPen(QPen(QColor(0x94, 0x58, 0x00), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPolygon(bolt);
}

const QColor BallBlue(0x2a, 0x66, 0xf0);
const QColor BallGreen(0x22, 0xb8, 0x30);
const QColor BallRed(0xe0, 0x26, 0x22);

// Draws kind `kind` on the 16-unit grid; false for kinds with nothing to draw.
bool drawKind(QPainter &p, int kind)
{
    switch (kind) {
    case 0:
        drawFolder(p);
        return true;
    case 1:
        drawBall(p, BallBlue, 8, 8, 6.5);
        return true;
    case 2:
        drawBall(p, BallGreen, 8, 8, 6.5);
        return true;
    case 3:
        drawBall(p, BallRed, 8, 8, 6.5);
        return true;
    case 5:
        drawBolt(p);
        return true;
    // Kind 4 lands here along with unknown numbers, and the painter is left untouched.
    default:
        return false;
    }
}

// The top-level view's entries on the 16-unit grid: 0 a volume (grey sphere),
// 1 "History" (a seashell), 2 "Desktop" (a red ball on a checkerboard),
// 3 "Programs" (a program window with a shortcut arrow), 4 "Control Panel"
// (a folder with a wrench).
bool drawTopLevel(QPainter &p, int index)
{
    switch (index) {
    case 0:
        drawBall(p, QColor(0x8c, 0x92, 0x9a), 8, 8, 6.8);
        return true;
    case 1: {
        // A scallop: ribs fanning out from the hinge.
        QPainterPath shell;
        shell.moveTo(8, 14.5);
        shell.cubicTo(1.0, 10.0, 0.8, 3.0, 8, 2.0);
        shell.cubicTo(15.2, 3.0, 15.0, 10.0, 8, 14.5);
        QLinearGradient g(0, 2, 0, 14.5);
        g.setColorAt(0, QColor(0xff, 0xe8, 0xd0));
        g.setColorAt(1, QColor(0xe8, 0x9a, 0x6a));
        p.setPen(QPen(QColor(0x8a, 0x4a, 0x2a), 0.7));
        p.setBrush(g);
        p.drawPath(shell);
        p.setPen(QPen(QColor(0xb0, 0x62, 0x3a), 0.5));
        // The outer ribs end lower to follow the rounded rim: i = 0 ends at 8,3.2 and i = 2 at
        // 13.2,5.0.
        for (int i = -2; i <= 2; ++i)
            p.drawLine(QPointF(8, 14.0), QPointF(8 + i * 2.6, 3.2 + std::abs(i) * 0.9));
        return true;
    }
    case 2: {
        // Sixteen squares of 3.5 units cover 1 to 15 on both axes. The ball of radius 4.8 spans
        // 3.2 to 12.8, so the board stays visible around it.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                p.fillRect(QRectF(1 + x * 3.5, 1 + y * 3.5, 3.5, 3.5),
                           (x + y) % 2 ? QColor(0xe8, 0xe8, 0xe8) : QColor(0x40, 0x40, 0x48));
        drawBall(p, BallRed, 8, 8, 4.8);
        return true;
    }
    case 3: {
        p.setPen(QPen(QColor(0x20, 0x30, 0x50), 0.7));
        p.setBrush(QColor(0xf4, 0xf6, 0xfa));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(0x2a, 0x66, 0xf0));
        p.drawRect(QRectF(1.5, 2.5, 13, 2.6));
        // The shortcut arrow in its corner box.
        p.setBrush(Qt::white);
        // The box shares the window's left edge and bottom edge (8.5 + 5 = 2.5 + 11 = 13.5).
        p.drawRect(QRectF(1.5, 8.5, 5, 5));
        p.setPen(QPen(Qt::black, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(2.8, 12.2), QPointF(5.3, 9.7));
        p.drawPolyline(QPolygonF{QPointF(3.4, 9.7), QPointF(5.3, 9.7), QPointF(5.3, 11.6)});
        return true;
    }
    case 4: {
        drawFolder(p);
        p.setPen(QPen(QColor(0x50, 0x58, 0x60), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.5, 12.0), QPointF(10.5, 8.0));
        p.setPen(QPen(QColor(0x50, 0x58, 0x60), 1.0));
        // The folder's gradient brush is still set here and would fill the ring of the wrench.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(11.2, 7.4), 1.6, 1.6);
        return true;
    }
    default:
        return false;
    }
}

// The result of drawKind is ignored, so a kind with nothing to draw gives a fully transparent
// pixmap, not a null one. Callers that need null must test the kind beforehand.
QPixmap gridPixmap(int kind, int size, qreal dpr)
{
    return gridDrawn(size, dpr, [kind](QPainter &p) { drawKind(p, kind); });
}

} // namespace

// The size is in logical pixels and must be 1 to 256; the ratio multiplies it afterwards, so 16 at
// ratio 2 gives a 32-pixel image.
QPixmap kindPixmap(int kind, int size, qreal dpr)
{
    if (kind < 0 || kind >= KindCount || size < 1 || size > 256)
        return QPixmap();
    return gridPixmap(kind, size, dpr);
}

QIcon kindIcon(int kind)
{
    if (kind < 0 || kind >= KindCount)
        return QIcon();
    // The kind is captured by value because the lambda runs after this function has returned.
    return iconOf({16, 32}, [kind](int s, qreal dpr) { return kindPixmap(kind, s, dpr); });
}

// A kind's position in the list equals its number, so nothing may be skipped here, not even a kind
// without a picture.
QList<QIcon> kindIcons()
{
    QList<QIcon> icons;
    for (int k = 0; k < KindCount; ++k)
        icons.append(kindIcon(k));
    return icons;
}

QIcon topLevelIcon(int index)
{
    if (index < 0 || index >= TopLevelIconCount)
        return QIcon();
    return gridIcon({16, 32}, [index](QPainter &p) { drawTopLevel(p, index); });
}

QList<QIcon> topLevelIcons()
{
    QList<QIcon> icons;
    for (int i = 0; i < TopLevelIconCount; ++i)
        icons.append(topLevelIcon(i));
    return icons;
}

// Just these four kinds have a filter glyph; folders (0) are refused although drawKind can paint
// them.
QPixmap filterGlyph(int showKind, qreal dpr)
{
    if (showKind != 1 && showKind != 2 && showKind != 3 && showKind != 5)
        return QPixmap();
    return gridPixmap(showKind, FilterGlyphSize, dpr);
}

QIcon filterIcon(int showKind)
{
    // Painting one glyph as a test keeps the list of accepted kinds in filterGlyph alone.
    if (filterGlyph(showKind, 1.0).isNull())
        return QIcon();
    return iconOf({FilterGlyphSize}, [showKind](int, qreal dpr) { return filterGlyph(showKind, dpr); });
}

} // namespace Artwork
