// The window's chrome: the caption and tool strips with the glyphs of their hot
// spots, the back/forward highlights, the filter strip and the resize grip.

#include "shell/Artwork.h"
#include "shell/artwork/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>

namespace Artwork
{

using detail::canvas;
using detail::finish;

namespace
{

// One palette for all chrome: graphite greys, light glyphs, the lime of the
// file-name line for hover accents.
const QColor GraphiteTop(0x2e, 0x32, 0x37);
const QColor GraphiteMid(0x1e, 0x21, 0x25);
const QColor GraphiteLow(0x13, 0x15, 0x17);
const QColor EdgeLight(0x4c, 0x52, 0x5a);
const QColor EdgeDark(0x05, 0x06, 0x07);
const QColor GrooveLight(0x38, 0x3d, 0x43);
const QColor GrooveDark(0x07, 0x08, 0x09);
const QColor Glyph(0xd6, 0xdb, 0xe0);
const QColor GlyphDim(0x8c, 0x93, 0x9a);
const QColor Lime(0x9d, 0xff, 0x5c);

void px(QPainter &p, qreal x, qreal y, qreal w, qreal h, const QColor &c)
{
    p.fillRect(QRectF(x, y, w, h), c);
}

QPen glyphPen(const QColor &c, qreal width = 1.0)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void verticalGradient(QPainter &p, const QRectF &r, const QColor &top, const QColor &mid, const QColor &low)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(0.45, mid);
    g.setColorAt(1, low);
    p.fillRect(r, g);
}

// An engraved line: a dark pixel row with a light one below it (or right of it).
void grooveH(QPainter &p, qreal x1, qreal x2, qreal y)
{
    px(p, x1, y, x2 - x1, 1, GrooveDark);
    px(p, x1, y + 1, x2 - x1, 1, GrooveLight);
}

void grooveV(QPainter &p, qreal x, qreal y1, qreal y2)
{
    px(p, x, y1, 1, y2 - y1, GrooveDark);
    px(p, x + 1, y1, 1, y2 - y1, GrooveLight);
}

// Arrow pointing left (dir -1) or right (dir 1), centred at (cx, cy), 11 wide:
// a one-pixel shaft and a solid head, legible at 1x.
void arrow(QPainter &p, qreal cx, qreal cy, int dir, const QColor &c)
{
    const qreal tip = cx + dir * 5.5;
    const qreal neck = tip - dir * 4.0; // 45-degree flanks stay clean when antialiased
    p.fillRect(QRectF(std::min(cx - dir * 5.5, neck), cy - 0.5, 7.0, 1.0), c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF{QPointF(tip, cy), QPointF(neck, cy - 4.0), QPointF(neck, cy + 4.0)});
}

void filledTriangle(QPainter &p, QPointF a, QPointF b, QPointF c, const QColor &col)
{
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawPolygon(QPolygonF{a, b, c});
}

// ---- caption strip glyphs (hot-spot centres in comments) ----

void aboutMark(QPainter &p) // spot 2,-1 15x11: centre 9.5,4.5
{
    // A light disc with the "i" cut out of it.
    p.setPen(Qt::NoPen);
    p.setBrush(Glyph);
    p.drawEllipse(QPointF(9.5, 5.5), 4.5, 4.5);
    px(p, 9, 2, 1, 1, GraphiteMid);
    px(p, 9, 4, 1, 5, GraphiteMid);
    px(p, 8, 4, 1, 1, GraphiteMid);
}

void maximizeMark(QPainter &p) // spot 108,1 13x13: centre 114.5,7.5
{
    p.setPen(Qt::NoPen);
    px(p, 110, 3, 9, 2, Glyph);  // title bar of the square
    px(p, 110, 5, 1, 7, Glyph);  // left
    px(p, 118, 5, 1, 7, Glyph);  // right
    px(p, 110, 11, 9, 1, Glyph); // bottom
}

void minimizeMark(QPainter &p) // spot 126,3 10x11: centre 131,8.5
{
    px(p, 127, 9, 8, 2, Glyph);
}

void exitMark(QPainter &p) // spot 140,1 8x13: centre 144,7.5
{
    p.setPen(glyphPen(Glyph, 1.3));
    p.drawLine(QPointF(141.5, 5.0), QPointF(146.5, 10.0));
    p.drawLine(QPointF(146.5, 5.0), QPointF(141.5, 10.0));
}

// ---- tool strip glyphs ----

void toolbarMark(QPainter &p) // spot 2,22 15x19: centre 9.5,31.5
{
    p.setPen(glyphPen(Glyph, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 26.5, 10, 10));
    px(p, 5, 27, 9, 3, Glyph);
    // three buttons cut into the bar
    px(p, 6, 28, 1, 1, GraphiteMid);
    px(p, 8, 28, 1, 1, GraphiteMid);
    px(p, 10, 28, 1, 1, GraphiteMid);
}

void sideMark(QPainter &p) // spot 136,20 13x13: centre 142.5,26.5
{
    // two stacked arrows: the bar changes sides
    px(p, 140, 23, 7, 1, Glyph);
    px(p, 138, 29, 7, 1, Glyph);
    filledTriangle(p, QPointF(137.0, 23.5), QPointF(140.0, 20.5), QPointF(140.0, 26.5), Glyph);
    filledTriangle(p, QPointF(148.0, 29.5), QPointF(145.0, 26.5), QPointF(145.0, 32.5), Glyph);
}

QPainterPath sparkle(QPointF c, qreal rx, qreal ry, qreal waist)
{
    QPainterPath s;
    s.moveTo(c.x(), c.y() - ry);
    s.quadTo(c.x() + waist, c.y() - waist, c.x() + rx, c.y());
    s.quadTo(c.x() + waist, c.y() + waist, c.x(), c.y() + ry);
    s.quadTo(c.x() - waist, c.y() + waist, c.x() - rx, c.y());
    s.quadTo(c.x() - waist, c.y() - waist, c.x(), c.y() - ry);
    s.closeSubpath();
    return s;
}

void logoMark(QPainter &p) // spot 21,37 33x21: centre 37.5,47.5
{
    const QPointF c(37.5, 47.5);
    QRadialGradient halo(c, 9.5);
    halo.setColorAt(0, QColor(255, 255, 255, 40));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, 9.5, 9.5);
    QRadialGradient fill(c, 8);
    fill.setColorAt(0, QColor(0xff, 0xff, 0xff));
    fill.setColorAt(1, Glyph);
    p.setBrush(fill);
    p.drawPath(sparkle(c, 6.0, 8.5, 1.0));
    p.setBrush(GlyphDim);
    p.drawPath(sparkle(QPointF(46.5, 42.0), 2.0, 2.6, 0.35));
    p.drawPath(sparkle(QPointF(28.5, 53.0), 1.6, 2.0, 0.3));
}

void newPageMark(QPainter &p) // spot 60,36 14x18: centre 67,45
{
    QPainterPath page;
    page.moveTo(62.5, 38.5);
    page.lineTo(68.5, 38.5);
    page.lineTo(71.5, 41.5);
    page.lineTo(71.5, 51.5);
    page.lineTo(62.5, 51.5);
    page.closeSubpath();
    p.setPen(glyphPen(Glyph, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(page);
    p.drawPolyline(QPolygonF{QPointF(68.5, 38.5), QPointF(68.5, 41.5), QPointF(71.5, 41.5)});
    px(p, 64, 46, 5, 1, Lime);
    px(p, 66, 44, 1, 5, Lime);
}

void saveMark(QPainter &p) // spot 84,36 13x15: centre 90.5,43.5
{
    QPainterPath disk;
    disk.moveTo(85.5, 38.5);
    disk.lineTo(93.5, 38.5);
    disk.lineTo(95.5, 40.5);
    disk.lineTo(95.5, 48.5);
    disk.lineTo(85.5, 48.5);
    disk.closeSubpath();
    p.setPen(glyphPen(Glyph, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(disk);
    px(p, 87, 39, 5, 3, Glyph);           // shutter
    px(p, 90, 39, 1, 2, GraphiteMid);     // its window
    p.drawRect(QRectF(87.5, 44.5, 6, 4)); // label
}

void homeMark(QPainter &p) // spot 20,58 35x17: centre 37.5,66.5
{
    p.setPen(glyphPen(Glyph, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(31.0, 66.5), QPointF(37.5, 60.0), QPointF(44.0, 66.5)});
    p.setPen(glyphPen(Glyph, 1.0));
    p.drawPolyline(
        QPolygonF{QPointF(33.5, 65.0), QPointF(33.5, 72.5), QPointF(41.5, 72.5), QPointF(41.5, 65.0)});
    px(p, 37, 69, 1, 3, Glyph); // door
}

// Back and forward arrows sit one row below their spots' centres so that the
// highlight pills, which lie 2 px lower, centre them too.
constexpr qreal ArrowY = 66.5;
constexpr qreal BackX = 98.5;     // spot 86,58 25x15
constexpr qreal ForwardX = 122.5; // spot 110,58 25x15

QPixmap highlight(qreal dpr, QPoint at, qreal arrowX, int dir)
{
    QImage img = canvas(HighlightSize, dpr);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill(0.5, 0.5, HighlightSize.width() - 1, HighlightSize.height() - 1);
    QLinearGradient g(pill.topLeft(), pill.bottomLeft());
    g.setColorAt(0, QColor(0x2c, 0x4a, 0x1c));
    g.setColorAt(1, QColor(0x10, 0x1f, 0x0a));
    p.setPen(QPen(QColor(0x5c, 0xc0, 0x38, 170), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(pill, 6.5, 6.5);
    p.setPen(QPen(QColor(0xb0, 0xff, 0x80, 60), 1.0));
    p.drawLine(QPointF(6.0, 1.5), QPointF(16.0, 1.5));
    arrow(p, arrowX - at.x(), ArrowY - at.y(), dir, Lime);
    return finish(img);
}

} // namespace

QList<HotSpot> captionHotSpots()
{
    return {
        {"Label6", QRect(2, -1, 15, 11), true},
        {"Label_3", QRect(108, 1, 13, 13), true},
        {"Label11", QRect(126, 3, 10, 11), true},
        {"Label5", QRect(140, 1, 8, 13), true},
    };
}

QList<HotSpot> toolHotSpots()
{
    return {
        {"Labeltool", QRect(2, 22, 15, 19), true},     {"Label_side", QRect(136, 20, 13, 13), true},
        {"Label7", QRect(0, 60, 13, 11), false},       {"Label14", QRect(21, 37, 33, 21), true},
        {"Label_new", QRect(60, 36, 14, 18), true},    {"Label_save", QRect(84, 36, 13, 15), true},
        {"Label_time", QRect(100, 34, 37, 15), false}, {"Label10", QRect(20, 58, 35, 17), true},
        {"Labelback", QRect(86, 58, 25, 15), true},    {"Labelforward", QRect(110, 58, 25, 15), true},
    };
}

QPixmap captionStrip(qreal dpr)
{
    QImage img = canvas(CaptionStripSize, dpr, GraphiteLow);
    QPainter p(&img);
    // The gradient covers the whole image, also the fraction of a pixel that a
    // non-integral ratio adds; the lines keep to the logical size.
    const QRectF r(QPointF(0, 0), img.deviceIndependentSize());
    verticalGradient(p, r, GraphiteTop, GraphiteMid, GraphiteLow);
    px(p, 0, 0, r.width(), 1, EdgeLight);
    px(p, 0, CaptionStripSize.height() - 1, r.width(), 1, EdgeDark);

    // Drag texture between the about mark and the window buttons: the strip moves the window.
    for (int x = 24; x <= 98; x += 3)
        for (int y = 4; y <= 9; y += 3) {
            px(p, x, y, 1, 1, GrooveLight);
            px(p, x + 1, y + 1, 1, 1, GrooveDark);
        }
    grooveV(p, 103, 2, 12);

    p.setRenderHint(QPainter::Antialiasing);
    aboutMark(p);
    maximizeMark(p);
    minimizeMark(p);
    exitMark(p);
    p.end();
    return finish(img);
}

QPixmap toolStrip(qreal dpr)
{
    QImage img = canvas(ToolStripSize, dpr, GraphiteLow);
    QPainter p(&img);
    // The gradient covers the whole image, also the fraction of a pixel that a
    // non-integral ratio adds; the lines keep to the logical size.
    const QRectF r(QPointF(0, 0), img.deviceIndependentSize());
    verticalGradient(p, r, GraphiteMid, GraphiteLow, QColor(0x0d, 0x0e, 0x10));

    // The well of the file-name line and status line (Edit1 at 10,0 131x17):
    // black like the edit itself, with a groove below and beside it.
    px(p, 9, 0, 133, 18, Qt::black);
    px(p, 8, 0, 1, 19, GrooveDark);
    px(p, 142, 0, 1, 19, GrooveLight);
    px(p, 8, 18, 135, 1, GrooveLight);
    px(p, 9, 0, 133, 1, QColor(0x0a, 0x0b, 0x0c));

    // Left column (window-level switches) apart from the rest.
    grooveV(p, 18, 22, 73);
    // Row of file commands apart from the navigation row.
    grooveH(p, 21, 148, 56);

    // A quiet readout for the clock, which draws its own grey text.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2a, 0x2e, 0x33), 1.0));
    p.setBrush(QColor(0x08, 0x09, 0x0a));
    p.drawRoundedRect(QRectF(100.5, 34.5, 36, 14), 2.5, 2.5);
    // Auto-hide draws its "H" itself: a faint seat keeps it from floating.
    p.setPen(QPen(QColor(0x26, 0x2a, 0x2e), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 60.5, 11, 10), 2, 2);

    toolbarMark(p);
    sideMark(p);
    logoMark(p);
    newPageMark(p);
    saveMark(p);
    homeMark(p);
    arrow(p, BackX, ArrowY, -1, Glyph);
    arrow(p, ForwardX, ArrowY, 1, Glyph);
    p.end();
    return finish(img);
}

QPixmap backHighlight(qreal dpr)
{
    return highlight(dpr, BackHighlightPos, BackX, -1);
}

QPixmap forwardHighlight(qreal dpr)
{
    return highlight(dpr, ForwardHighlightPos, ForwardX, 1);
}

QPixmap filterStrip(qreal dpr)
{
    QImage img = canvas(FilterStripSize, dpr, GraphiteLow);
    QPainter p(&img);
    // The gradient covers the whole image, also the fraction of a pixel that a
    // non-integral ratio adds; the lines keep to the logical size.
    const QRectF r(QPointF(0, 0), img.deviceIndependentSize());
    verticalGradient(p, r, GraphiteMid, GraphiteLow, QColor(0x0d, 0x0e, 0x10));
    px(p, 0, 0, r.width(), 1, EdgeDark);
    px(p, 0, 1, r.width(), 1, GrooveLight);

    // The buttons (20x20 at x = 24 ... 104) sit in one sunken trough.
    px(p, 23, 2, 102, 18, QColor(0x0a, 0x0b, 0x0c));
    px(p, 23, 2, 1, 18, GrooveDark);
    px(p, 124, 2, 1, 18, GrooveLight);
    for (int x = 44; x <= 104; x += 20)
        px(p, x, 5, 1, 12, QColor(0x1c, 0x1f, 0x22));

    // A funnel: the buttons filter the list above.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(glyphPen(GlyphDim, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF{QPointF(6.5, 6.5), QPointF(17.5, 6.5), QPointF(13.5, 11.0), QPointF(13.5, 15.5),
                            QPointF(10.5, 14.0), QPointF(10.5, 11.0)});
    p.end();
    return finish(img);
}

QPixmap resizeGrip(qreal dpr)
{
    QImage img = canvas(ResizeGripSize, dpr, GraphiteLow);
    QPainter p(&img);
    // The gradient covers the whole image, also the fraction of a pixel that a
    // non-integral ratio adds; the lines keep to the logical size.
    const QRectF r(QPointF(0, 0), img.deviceIndependentSize());
    verticalGradient(p, r, GraphiteMid, GraphiteLow, QColor(0x0d, 0x0e, 0x10));
    px(p, 0, 0, r.width(), 1, EdgeDark);
    px(p, 0, 1, r.width(), 1, GrooveLight);
    // Raised dots in a triangle towards the corner that is dragged.
    for (int row = 0; row < 3; ++row)
        for (int j = 0; j <= row; ++j) {
            const int x = 16 - 4 * j;
            const int y = 7 + 4 * row;
            px(p, x + 1, y + 1, 2, 2, EdgeDark);
            px(p, x, y, 2, 2, GlyphDim);
        }
    p.end();
    return finish(img);
}

} // namespace Artwork
