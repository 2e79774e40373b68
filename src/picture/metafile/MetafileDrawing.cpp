// Drawing state made from the file's objects (pens, brushes, fonts, raster operations) and
// the drawing itself: shapes, open figures, arcs and bitmaps, in device coordinates.
#include "picture/metafile/MetafilePlayer.h"
#include "picture/metafile/PlayerShared.h"

#include <QBrush>
#include <QFont>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace mf
{

QPen MetafilePlayer::makePen(const ObjectDef &d)
{
    const uint32_t style = d.style & 0xF;
    if (d.kind != ObjectDef::Pen || style == 5)
        return QPen(Qt::NoPen);
    const QTransform &t = l2d();
    double w = d.cosmetic ? 0 : d.width * std::sqrt(std::abs(t.determinant()));
    // GDI never draws a line thinner than one pixel of the output.
    if (w * m_devToPaintScale < 1)
        w = 0;
    QPen pen(color(d.color), w);
    const bool thin = w == 0;
    if (thin || d.extPen) {
        switch (style) {
        case 1:
            pen.setStyle(Qt::DashLine);
            break;
        case 2:
        case 8:
            pen.setStyle(Qt::DotLine);
            break;
        case 3:
            pen.setStyle(Qt::DashDotLine);
            break;
        case 4:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            break;
        }
    }
    switch (d.style & 0xF00) {
    case 0x100:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case 0x200:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(thin ? Qt::FlatCap : Qt::RoundCap);
        break;
    }
    switch (d.style & 0xF000) {
    case 0x1000:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case 0x2000:
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(m_dc.miter);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    return pen;
}

QBrush MetafilePlayer::makeBrush(const ObjectDef &d)
{
    if (d.kind != ObjectDef::Brush)
        return QBrush();
    switch (d.style) {
    case 1:
        return QBrush(); // BS_NULL
    case 2: {
        static const Qt::BrushStyle hatch[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                               Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(color(d.color), d.hatch < 6 ? hatch[d.hatch] : Qt::SolidPattern);
    }
    case 3:
    case 5:
    case 6:
        if (d.image < m_list.images.size()) {
            // Patterns repeat in pixels of the output, whatever the scale.
            QImage img = m_list.images[d.image];
            if (img.depth() == 1) { // 0 bits take the text colour, 1 bits the background
                img.setColorTable({color(m_dc.textColor).rgb(), color(m_dc.bkColor).rgb()});
                img = img.convertToFormat(QImage::Format_RGB32);
            }
            QBrush b(img);
            if (m_devToPaintScale > 0)
                b.setTransform(QTransform::fromScale(1 / m_devToPaintScale, 1 / m_devToPaintScale));
            return b;
        }
        return QBrush(Qt::black);
    default:
        return QBrush(color(d.color));
    }
}

QFont MetafilePlayer::makeFont(const ObjectDef &d) const
{
    QFont f;
    if (!d.face.isEmpty())
        f.setFamily(d.face);
    switch (d.pitchAndFamily & 0xF0) {
    case 0x10:
        f.setStyleHint(QFont::Serif);
        break;
    case 0x20:
        f.setStyleHint(QFont::SansSerif);
        break;
    case 0x30:
        f.setStyleHint(QFont::Monospace);
        break;
    case 0x40:
        f.setStyleHint(QFont::Cursive);
        break;
    case 0x50:
        f.setStyleHint(QFont::Decorative);
        break;
    default:
        break;
    }
    if ((d.pitchAndFamily & 3) == 1)
        f.setFixedPitch(true);
    if (d.weight > 0)
        f.setWeight(QFont::Weight(std::clamp(d.weight, 1, 1000)));
    f.setItalic(d.italic);
    f.setUnderline(d.underline);
    f.setStrikeOut(d.strikeOut);
    f.setKerning(false);
    return f;
}

bool MetafilePlayer::beginRop2(QColor *c)
{
    switch (m_dc.rop2) {
    case 11:
        return false; // R2_NOP
    case 1:
        if (c)
            *c = Qt::black;
        return true;
    case 16:
        if (c)
            *c = Qt::white;
        return true;
    default:
        break;
    }
    if (!m_rasterOps || !m_painter)
        return true;
    QPainter::CompositionMode mode;
    switch (m_dc.rop2) {
    case 6:
        mode = QPainter::RasterOp_NotDestination;
        break;
    case 7:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case 9:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case 15:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    default:
        return true;
    }
    m_painter->setCompositionMode(mode);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    return true;
}

void MetafilePlayer::endRop2()
{
    if (m_painter && m_painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter->setRenderHint(QPainter::Antialiasing, true);
    }
}

// The painted picture in the painter's coordinates.
QRectF MetafilePlayer::deviceArea() const
{
    bool invertible = false;
    const QTransform toUser = m_painter->worldTransform().inverted(&invertible);
    const QRectF device(0, 0, m_painter->device()->width(), m_painter->device()->height());
    return invertible ? toUser.mapRect(device) : QRectF();
}

// Qt's rasterizer works over the whole extent of a path, however much of it the clip leaves:
// a polygon of a few dozen points millions of pixels wide took seconds to fill. A path reaching
// far beyond the picture is cut to the picture, with a margin of its size, before it is filled.
QPainterPath MetafilePlayer::withinDevice(const QPainterPath &path) const
{
    const QRectF device = deviceArea();
    const QRectF room = device.adjusted(-device.width(), -device.height(), device.width(), device.height());
    if (device.isEmpty() || room.contains(path.controlPointRect()))
        return path;
    QPainterPath area;
    area.addRect(room);
    return path.intersected(area);
}

void MetafilePlayer::fillDevice(const QPainterPath &path, uint32_t brushDef)
{
    const ObjectDef &d = obj(brushDef);
    QBrush brush = makeBrush(d);
    if (brush.style() == Qt::NoBrush)
        return;
    if (!m_painter) {
        note(path.boundingRect());
        return;
    }
    QColor c = brush.color();
    if (!beginRop2(&c))
        return;
    if (brush.style() != Qt::TexturePattern)
        brush.setColor(c);
    syncClip();
    const bool hatched = d.style == 2 && m_dc.bkOpaque;
    if (hatched) {
        m_painter->setBackgroundMode(Qt::OpaqueMode);
        m_painter->setBackground(color(m_dc.bkColor));
    }
    m_painter->fillPath(withinDevice(path), brush);
    if (hatched)
        m_painter->setBackgroundMode(Qt::TransparentMode);
    endRop2();
}

void MetafilePlayer::fillDeviceColor(const QPainterPath &path, const QColor &c)
{
    if (!m_painter) {
        note(path.boundingRect());
        return;
    }
    syncClip();
    m_painter->fillPath(withinDevice(path), c);
}

void MetafilePlayer::strokeDevice(const QPainterPath &path)
{
    QPen pen = makePen(obj(m_dc.pen));
    if (pen.style() == Qt::NoPen)
        return;
    if (!m_painter) {
        const double hw = pen.widthF() / 2;
        note(path.boundingRect().adjusted(-hw, -hw, hw, hw));
        return;
    }
    // A pen wider than the picture and the path together covers all of the picture it
    // reaches, and Qt's stroker works in proportion to the width (a pen of four million
    // pixels took seconds for a dozen lines): bound it by that extent.
    const QRectF reach = deviceArea().united(path.boundingRect());
    const double widest = 2 * std::hypot(reach.width(), reach.height()) + 1;
    if (pen.widthF() > widest)
        pen.setWidthF(widest);
    QColor c = pen.color();
    if (!beginRop2(&c))
        return;
    pen.setColor(c);
    syncClip();
    const QRectF device = deviceArea();
    if (pen.widthF() > 0 && !device.isEmpty() &&
        !device.adjusted(-device.width(), -device.height(), device.width(), device.height())
             .contains(path.controlPointRect())) {
        // Stroked the way Qt strokes a wide pen, as its outline filled, but with the outline cut
        // to the picture first (see withinDevice).
        if (m_dc.bkOpaque && pen.style() != Qt::SolidLine) {
            QPen under = pen;
            under.setStyle(Qt::SolidLine);
            m_painter->fillPath(withinDevice(QPainterPathStroker(under).createStroke(path)), color(m_dc.bkColor));
        }
        m_painter->fillPath(withinDevice(QPainterPathStroker(pen).createStroke(path)), pen.brush());
        endRop2();
        return;
    }
    if (m_dc.bkOpaque && pen.style() != Qt::SolidLine) {
        m_painter->setBackgroundMode(Qt::OpaqueMode);
        m_painter->setBackground(color(m_dc.bkColor));
    }
    m_painter->strokePath(path, pen);
    m_painter->setBackgroundMode(Qt::TransparentMode);
    endRop2();
}

// A closed shape (polygon, rectangle, ellipse ...): filled with the brush and
// outlined with the pen, or added to the path being recorded.
void MetafilePlayer::shape(const QPainterPath &logical, bool fill, bool stroke)
{
    const QTransform &t = l2d();
    if (!m_l2dValid)
        return;
    QPainterPath p = t.map(logical);
    if (m_inPath) {
        m_path.addPath(p);
        return;
    }
    p.setFillRule(m_dc.fill);
    if (fill)
        fillDevice(p, m_dc.brush);
    if (stroke)
        strokeDevice(p);
}

// An open figure (lines, Béziers, arcs): stroked, or added to the path; when it
// continues from the current position it joins the path's current figure.
void MetafilePlayer::openFigure(const QPainterPath &logical, bool continues)
{
    const QTransform &t = l2d();
    if (!m_l2dValid)
        return;
    const QPainterPath p = t.map(logical);
    if (m_inPath) {
        if (continues && m_path.elementCount() > 0) {
            m_path.connectPath(p);
        } else {
            m_path.addPath(p);
        }
        return;
    }
    strokeDevice(p);
}

// kind: 0 arc, 1 chord, 2 pie, 3 arc-to (joined to the current position).
QPainterPath MetafilePlayer::arcPath(const double *v, int kind)
{
    const QRectF box = QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])).normalized();
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    QPainterPath p;
    if (rx <= 0 || ry <= 0)
        return p;
    auto angle = [&](double x, double y) {
        return qRadiansToDegrees(std::atan2(-(y - c.y()) / ry, (x - c.x()) / rx));
    };
    const double a0 = angle(v[4], v[5]), a1 = angle(v[6], v[7]);
    // Arcs run counter-clockwise on the device unless told otherwise; a mapping
    // that mirrors the page mirrors the direction in logical space.
    bool clockwise = m_dc.clockwise;
    if (l2d().determinant() < 0)
        clockwise = !clockwise;
    double sweep = clockwise ? -(a0 - a1) : a1 - a0;
    if (!clockwise) {
        while (sweep <= 0)
            sweep += 360;
        while (sweep > 360)
            sweep -= 360;
    } else {
        while (sweep >= 0)
            sweep -= 360;
        while (sweep < -360)
            sweep += 360;
    }
    if (kind == 2)
        p.moveTo(c);
    else if (kind == 3)
        p.moveTo(m_dc.cur);
    else
        p.arcMoveTo(box, a0); // an arc or chord starts on the ellipse, not at the origin
    p.arcTo(box, a0, sweep);
    if (kind == 1 || kind == 2)
        p.closeSubpath();
    return p;
}

void MetafilePlayer::blit(const Rec &r)
{
    const QTransform &t = l2d();
    if (!m_l2dValid)
        return;
    const QRectF dest(r.v[0], r.v[1], r.v[2], r.v[3]);
    const uint32_t rop = r.i1;
    if (r.i0 == NoImage || r.i0 >= m_list.images.size()) {
        const QPainterPath p = t.map(rectPath(dest.normalized()));
        switch (rop) {
        case 0x00F00021:
            fillDevice(p, m_dc.brush);
            break; // PATCOPY
        case 0x00000042:
            fillDeviceColor(p, Qt::black);
            break; // BLACKNESS
        case 0x00FF0062:
            fillDeviceColor(p, Qt::white);
            break;       // WHITENESS
        case 0x00550009: // DSTINVERT
        case 0x005A0049: // PATINVERT
            if (m_rasterOps) {
                syncClip();
                m_painter->setCompositionMode(rop == 0x00550009 ? QPainter::RasterOp_NotDestination
                                                                : QPainter::RasterOp_SourceXorDestination);
                m_painter->setRenderHint(QPainter::Antialiasing, false);
                m_painter->fillPath(p, rop == 0x00550009 ? QBrush(Qt::white) : makeBrush(obj(m_dc.brush)));
                endRop2();
            }
            break;
        default:
            break;
        }
        return;
    }
    const QImage &img = m_list.images[r.i0];
    double sw = r.v[6], sh = r.v[7];
    if (sw == 0 || sh == 0 || dest.width() == 0 || dest.height() == 0)
        return;
    const QRectF src = QRectF(r.v[4], r.v[5], sw, sh).normalized() & QRectF(img.rect());
    if (src.isEmpty())
        return;
    // Image space -> logical: the source rectangle lands on the destination one,
    // mirrored where their signs differ.
    const QTransform imgToLogical(dest.width() / sw, 0, 0, dest.height() / sh,
                                  dest.x() - r.v[4] * dest.width() / sw,
                                  dest.y() - r.v[5] * dest.height() / sh);
    if (!m_painter) {
        note((imgToLogical * t).mapRect(src));
        return;
    }
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    double opacity = 1;
    bool invert = false;
    if ((rop & 0xFF000000u) == RopAlphaBlend) {
        opacity = ((rop >> 8) & 0xFF) / 255.0;
    } else {
        switch (rop) {
        case 0x00CC0020:
        case 0x00C000CA:
            break; // SRCCOPY, MERGECOPY
        case 0x00330008:
            invert = true;
            break; // NOTSRCCOPY
        case 0x00EE0086:
            mode = QPainter::RasterOp_SourceOrDestination;
            break; // SRCPAINT
        case 0x008800C6:
            mode = QPainter::RasterOp_SourceAndDestination;
            break; // SRCAND
        case 0x00660046:
            mode = QPainter::RasterOp_SourceXorDestination;
            break; // SRCINVERT
        case 0x00440328:
            mode = QPainter::RasterOp_SourceAndNotDestination;
            break; // SRCERASE
        case 0x001100A6:
            mode = QPainter::RasterOp_NotSourceAndNotDestination;
            break; // NOTSRCERASE
        case 0x00BB0226:
            mode = QPainter::RasterOp_NotSourceOrDestination;
            break; // MERGEPAINT
        case 0x00AA0029:
            return; // destination kept
        default:
            break;
        }
    }
    if (mode != QPainter::CompositionMode_SourceOver && !m_rasterOps) {
        // Other devices cannot combine pixels; an OR still shows the picture.
        if (mode != QPainter::RasterOp_SourceOrDestination)
            return;
        mode = QPainter::CompositionMode_SourceOver;
    }
    syncClip();
    m_painter->save();
    m_painter->setTransform(imgToLogical * t * m_devToPaint);
    m_painter->setCompositionMode(mode);
    m_painter->setOpacity(opacity);
    if (mode != QPainter::CompositionMode_SourceOver)
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    if (invert) {
        QImage part = img.copy(src.toAlignedRect());
        part.invertPixels();
        m_painter->drawImage(src.topLeft(), part);
    } else {
        m_painter->drawImage(src, img, src);
    }
    m_painter->restore();
}

} // namespace mf
