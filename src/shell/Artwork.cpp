#include "shell/Artwork.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Artwork
{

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

qreal saneRatio(qreal dpr)
{
    if (!std::isfinite(dpr) || dpr <= 0)
        return 1.0;
    return std::clamp(dpr, 0.5, 8.0);
}

// A transparent (or filled) image of `logical` size at `dpr`; painters on it work
// in logical coordinates.
QImage canvas(QSize logical, qreal dpr, const QColor &fill = Qt::transparent)
{
    dpr = saneRatio(dpr);
    const QSize device(int(std::ceil(logical.width() * dpr - 1e-9)),
                       int(std::ceil(logical.height() * dpr - 1e-9)));
    QImage img(device, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    img.setDevicePixelRatio(dpr);
    return img;
}

QPixmap finish(const QImage &img)
{
    QPixmap pm = QPixmap::fromImage(img);
    pm.setDevicePixelRatio(img.devicePixelRatio());
    return pm;
}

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

// ---- the about stroke ----

// A broad-nib stroke along an S-shaped spine: wide where the nib runs across its
// own angle, thin where it runs along it, tapering at both terminals.
QPainterPath sStroke()
{
    QPainterPath spine(QPointF(45, 44));
    spine.cubicTo(QPointF(45, 16), QPointF(36, 8), QPointF(27, 8));
    spine.cubicTo(QPointF(16, 8), QPointF(9, 20), QPointF(9, 46));
    spine.cubicTo(QPointF(9, 104), QPointF(45, 150), QPointF(45, 212));
    spine.cubicTo(QPointF(45, 244), QPointF(38, 257), QPointF(27, 257));
    spine.cubicTo(QPointF(17, 257), QPointF(9, 248), QPointF(9, 222));

    // Sample the spine by arc length on its flattened outline: asking the path for
    // a point at a percentage measures the whole curve again on every call.
    const QPolygonF line = spine.toSubpathPolygons().value(0);
    QList<qreal> along{0.0};
    for (qsizetype i = 1; i < line.size(); ++i)
        along.append(along.last() + QLineF(line[i - 1], line[i]).length());
    const qreal total = along.last();
    auto pointAt = [&](qreal s) {
        const qreal d = std::clamp(s, 0.0, 1.0) * total;
        const auto it = std::lower_bound(along.begin(), along.end(), d);
        const qsizetype j = std::clamp<qsizetype>(it - along.begin(), 1, line.size() - 1);
        const qreal seg = along[j] - along[j - 1];
        const qreal t = seg > 0 ? (d - along[j - 1]) / seg : 0.0;
        return line[j - 1] + (line[j] - line[j - 1]) * t;
    };

    constexpr int Steps = 240;
    constexpr qreal NibAngle = -0.7; // radians; the nib is held rising to the right
    QList<QPointF> left, right;
    for (int i = 0; i <= Steps; ++i) {
        const qreal s = qreal(i) / Steps;
        const QPointF a = pointAt(s - 0.002);
        const QPointF b = pointAt(s + 0.002);
        const qreal dir = std::atan2(b.y() - a.y(), b.x() - a.x());
        const qreal nib = std::abs(std::sin(dir - NibAngle));
        const qreal taper = std::pow(std::sin(M_PI * s), 0.45);
        const qreal half = 0.5 + taper * (0.6 + 5.0 * nib);
        const QPointF c = pointAt(s);
        const QPointF n(-std::sin(dir), std::cos(dir));
        left.append(c + n * half);
        right.append(c - n * half);
    }
    QPainterPath path;
    path.moveTo(left.first());
    for (int i = 1; i < left.size(); ++i)
        path.lineTo(left[i]);
    for (int i = int(right.size()) - 1; i >= 0; --i)
        path.lineTo(right[i]);
    path.closeSubpath();
    return path;
}

// ---- kind icons, drawn on a 16-unit grid and scaled ----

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
    QPolygonF front{QPointF(2.8, 6.5), QPointF(15.3, 6.5), QPointF(14.5, 13.5), QPointF(1.5, 13.5)};
    QLinearGradient g(0, 6.5, 0, 13.5);
    g.setColorAt(0, QColor(0xff, 0xe4, 0x7a));
    g.setColorAt(1, QColor(0xf4, 0xb4, 0x1e));
    p.setBrush(g);
    p.drawPolygon(front);
    p.setPen(QPen(QColor(255, 255, 255, 150), 0.6));
    p.drawLine(QPointF(3.4, 7.4), QPointF(14.3, 7.4));
}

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
        for (int i = -2; i <= 2; ++i)
            p.drawLine(QPointF(8, 14.0), QPointF(8 + i * 2.6, 3.2 + std::abs(i) * 0.9));
        return true;
    }
    case 2: {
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
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(11.2, 7.4), 1.6, 1.6);
        return true;
    }
    default:
        return false;
    }
}

// A square picture drawn by `draw` on the 16-unit grid, scaled to `size`.
QPixmap gridDrawn(int size, qreal dpr, const std::function<void(QPainter &)> &draw)
{
    QImage img = canvas(QSize(size, size), dpr);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    p.end();
    return finish(img);
}

QPixmap gridPixmap(int kind, int size, qreal dpr)
{
    return gridDrawn(size, dpr, [kind](QPainter &p) { drawKind(p, kind); });
}

// An icon with a picture for each size, at 1x and 2x, drawn on the grid.
QIcon gridIcon(const std::initializer_list<int> sizes, const std::function<void(QPainter &)> &draw)
{
    QIcon icon;
    for (const qreal dpr : {1.0, 2.0})
        for (const int s : sizes)
            icon.addPixmap(gridDrawn(s, dpr, draw));
    return icon;
}

QIcon iconOf(const std::initializer_list<int> sizes, const std::function<QPixmap(int, qreal)> &make)
{
    QIcon icon;
    for (const qreal dpr : {1.0, 2.0})
        for (const int s : sizes)
            icon.addPixmap(make(s, dpr));
    return icon;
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

QPixmap aboutStroke(qreal dpr)
{
    QImage img = canvas(AboutStrokeSize, dpr, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath stroke = sStroke();
    // Soft glow first, then the stroke, then a sheen along its left flank.
    for (const auto &[width, alpha] : {std::pair{7.0, 14}, {4.5, 22}, {2.5, 34}}) {
        p.setPen(QPen(QColor(0xff, 0x20, 0x18, alpha), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stroke);
    }
    QLinearGradient g(0, 0, 0, AboutStrokeSize.height());
    g.setColorAt(0, QColor(0xff, 0x5a, 0x40));
    g.setColorAt(0.45, QColor(0xe8, 0x18, 0x1e));
    g.setColorAt(1, QColor(0x96, 0x08, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(stroke);
    p.setClipPath(stroke);
    p.setPen(QPen(QColor(0xff, 0xc0, 0xa8, 90), 1.6));
    p.drawPath(stroke.translated(1.6, 0.8));
    p.end();
    return finish(img);
}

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
    return iconOf({16, 32}, [kind](int s, qreal dpr) { return kindPixmap(kind, s, dpr); });
}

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

QPixmap filterGlyph(int showKind, qreal dpr)
{
    if (showKind != 1 && showKind != 2 && showKind != 3 && showKind != 5)
        return QPixmap();
    return gridPixmap(showKind, FilterGlyphSize, dpr);
}

QIcon filterIcon(int showKind)
{
    if (filterGlyph(showKind, 1.0).isNull())
        return QIcon();
    return iconOf({FilterGlyphSize}, [showKind](int, qreal dpr) { return filterGlyph(showKind, dpr); });
}

} // namespace Artwork
