#include "picture/metafile/MetafilePlayer.h"

#include "picture/metafile/PlayerShared.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace mf
{

namespace
{

constexpr int MaxSavedDcs = 4096;
constexpr int MaxClipElements = 20000; // beyond this a clip is kept as its bounding box

bool finite(const QTransform &t)
{
    const double m[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    for (double x : m)
        if (!std::isfinite(x) || std::abs(x) > 1e12)
            return false;
    return std::abs(t.determinant()) > 1e-18;
}

} // namespace

MetafilePlayer::MetafilePlayer(const RecordList &list, QPainter *painter, const QTransform &deviceToPaint)
    : m_list(list), m_painter(painter), m_devToPaint(deviceToPaint)
{
    m_devToPaintScale = std::sqrt(std::abs(deviceToPaint.determinant()));
    m_rasterOps =
        painter && painter->paintEngine() && painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    m_slots.assign(list.slotCount, NoObject);
    m_dc.mapMode = list.initialMapMode;
    if (!list.isEmf) {
        m_dc.winOrg = m_dc.vpOrg = list.initialWindow.topLeft();
        m_dc.winExt = m_dc.vpExt = QPointF(list.initialWindow.width(), list.initialWindow.height());
    }
}

void MetafilePlayer::play()
{
    if (m_painter) {
        m_painter->setTransform(m_devToPaint);
        m_painter->setBrushOrigin(0, 0);
        m_painter->save();
    }
    for (const Rec &r : m_list.recs)
        exec(r);
    if (m_painter)
        m_painter->restore();
}

const ObjectDef &MetafilePlayer::obj(uint32_t def) const
{
    static const ObjectDef none;
    return def < m_list.objects.size() ? m_list.objects[def] : none;
}

const QTransform &MetafilePlayer::l2d()
{
    if (!m_l2dDirty)
        return m_l2d;
    m_l2dDirty = false;
    const Dc &d = m_dc;
    double sx = 1, sy = 1;
    const double ppmm = m_list.devicePixelsPerMm;
    switch (d.mapMode) {
    case 2:
        sx = ppmm * 0.1;
        sy = -sx;
        break; // MM_LOMETRIC
    case 3:
        sx = ppmm * 0.01;
        sy = -sx;
        break; // MM_HIMETRIC
    case 4:
        sx = ppmm * 0.254;
        sy = -sx;
        break; // MM_LOENGLISH
    case 5:
        sx = ppmm * 0.0254;
        sy = -sx;
        break; // MM_HIENGLISH
    case 6:
        sx = ppmm * 25.4 / 1440;
        sy = -sx;
        break; // MM_TWIPS
    case 7:
    case 8:
        sx = d.winExt.x() != 0 ? d.vpExt.x() / d.winExt.x() : 1;
        sy = d.winExt.y() != 0 ? d.vpExt.y() / d.winExt.y() : 1;
        if (d.mapMode == 7) { // MM_ISOTROPIC: the smaller scale for both axes
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default:
        break; // MM_TEXT
    }
    const QTransform page(sx, 0, 0, sy, d.vpOrg.x() - d.winOrg.x() * sx, d.vpOrg.y() - d.winOrg.y() * sy);
    m_l2d = d.world * page;
    m_l2dValid = finite(m_l2d);
    return m_l2d;
}

void MetafilePlayer::note(const QRectF &r)
{
    if (r.isValid() || r.width() > 0 || r.height() > 0)
        m_bounds = m_bounds.isNull() ? r : m_bounds.united(r);
}

QPainterPath MetafilePlayer::everything() const
{
    return rectPath(QRectF(-1e7, -1e7, 2e7, 2e7));
}

void MetafilePlayer::combineClip(const QPainterPath &region, uint32_t mode)
{
    QPainterPath base = m_dc.clipOn ? m_dc.clip : everything();
    switch (mode) {
    case 1:
        base = base.intersected(region);
        break; // RGN_AND
    case 2:
        base = base.united(region);
        break; // RGN_OR
    case 3:
        base = base.united(region).subtracted(base.intersected(region));
        break; // RGN_XOR
    case 4:
        base = base.subtracted(region);
        break; // RGN_DIFF
    case 5:
        base = region;
        break; // RGN_COPY
    default:
        return;
    }
    if (base.elementCount() > MaxClipElements)
        base = rectPath(base.boundingRect());
    m_dc.clip = base;
    m_dc.clipOn = true;
    m_clipDirty = true;
}

void MetafilePlayer::syncClip()
{
    if (!m_clipDirty || !m_painter)
        return;
    m_clipDirty = false;
    m_painter->restore();
    m_painter->save();
    if (m_dc.clipOn)
        m_painter->setClipPath(m_dc.clip, Qt::IntersectClip);
}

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

void MetafilePlayer::exec(const Rec &r)
{
    Dc &d = m_dc;
    switch (r.op) {
    case Op::SetMapMode:
        if (r.i0 >= 1 && r.i0 <= 8) {
            d.mapMode = int(r.i0);
            m_l2dDirty = true;
        }
        break;
    case Op::SetWindowOrg:
        d.winOrg = QPointF(r.v[0], r.v[1]);
        m_l2dDirty = true;
        break;
    case Op::SetViewportOrg:
        d.vpOrg = QPointF(r.v[0], r.v[1]);
        m_l2dDirty = true;
        break;
    case Op::SetWindowExt:
        if (r.v[0] != 0 && r.v[1] != 0) {
            d.winExt = QPointF(r.v[0], r.v[1]);
            m_l2dDirty = true;
        }
        break;
    case Op::SetViewportExt:
        if (r.v[0] != 0 && r.v[1] != 0) {
            d.vpExt = QPointF(r.v[0], r.v[1]);
            m_l2dDirty = true;
        }
        break;
    case Op::OffsetWindowOrg:
        d.winOrg += QPointF(r.v[0], r.v[1]);
        m_l2dDirty = true;
        break;
    case Op::OffsetViewportOrg:
        d.vpOrg += QPointF(r.v[0], r.v[1]);
        m_l2dDirty = true;
        break;
    case Op::ScaleWindowExt:
    case Op::ScaleViewportExt: {
        if (r.v[1] == 0 || r.v[3] == 0 || r.v[0] == 0 || r.v[2] == 0)
            break;
        QPointF &e = r.op == Op::ScaleWindowExt ? d.winExt : d.vpExt;
        e = QPointF(e.x() * r.v[0] / r.v[1], e.y() * r.v[2] / r.v[3]);
        m_l2dDirty = true;
        break;
    }
    case Op::SetWorldTransform:
    case Op::ModifyWorldTransform: {
        const QTransform x(r.v[0], r.v[1], r.v[2], r.v[3], r.v[4], r.v[5]);
        const uint32_t mode = r.op == Op::SetWorldTransform ? 4 : r.i0;
        if (mode == 1)
            d.world = QTransform();
        else if (!finite(x))
            break;
        else if (mode == 2)
            d.world = x * d.world; // MWT_LEFTMULTIPLY: the new transform applies first
        else if (mode == 3)
            d.world = d.world * x;
        else if (mode == 4)
            d.world = x;
        m_l2dDirty = true;
        break;
    }
    case Op::SetBkMode:
        d.bkOpaque = r.i0 == 2;
        break;
    case Op::SetBkColor:
        d.bkColor = r.i0;
        break;
    case Op::SetTextColor:
        d.textColor = r.i0;
        break;
    case Op::SetTextAlign:
        d.textAlign = r.i0;
        break;
    case Op::SetPolyFillMode:
        d.fill = r.i0 == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case Op::SetRop2:
        if (r.i0 >= 1 && r.i0 <= 16)
            d.rop2 = int(r.i0);
        break;
    case Op::SetMiterLimit:
        if (r.v[0] >= 1 && r.v[0] < 1000)
            d.miter = r.v[0];
        break;
    case Op::SetArcDirection:
        d.clockwise = r.i0 == 2;
        break;
    case Op::SaveDC:
        if (m_saved.size() < MaxSavedDcs)
            m_saved.push_back(d);
        break;
    case Op::RestoreDC: {
        const int n = int(int32_t(r.i0));
        size_t keep;
        if (n < 0 && size_t(-qint64(n)) <= m_saved.size())
            keep = m_saved.size() - size_t(-qint64(n));
        else if (n > 0 && size_t(n) <= m_saved.size())
            keep = size_t(n) - 1;
        else
            break;
        d = m_saved[keep];
        m_saved.resize(keep);
        m_l2dDirty = true;
        m_clipDirty = true;
        break;
    }
    case Op::CreateObject:
        if (r.i0 < m_slots.size())
            m_slots[r.i0] = r.i1;
        break;
    case Op::SelectObject:
    case Op::SelectStock: {
        uint32_t def = NoObject;
        if (r.op == Op::SelectStock)
            def = r.i0 < StockCount ? r.i0 : NoObject;
        else if (r.i0 < m_slots.size())
            def = m_slots[r.i0];
        if (def == NoObject)
            break;
        switch (obj(def).kind) {
        case ObjectDef::Pen:
            d.pen = def;
            break;
        case ObjectDef::Brush:
            d.brush = def;
            break;
        case ObjectDef::Font:
            d.font = def;
            break;
        default:
            break;
        }
        break;
    }
    case Op::DeleteObject:
        if (r.i0 < m_slots.size())
            m_slots[r.i0] = NoObject;
        break;
    case Op::MoveTo:
        d.cur = QPointF(r.v[0], r.v[1]);
        l2d();
        if (m_inPath && m_l2dValid)
            m_path.moveTo(dev(d.cur));
        break;
    case Op::LineTo: {
        QPainterPath p(d.cur);
        d.cur = QPointF(r.v[0], r.v[1]);
        p.lineTo(d.cur);
        openFigure(p, true);
        break;
    }
    case Op::Polyline:
    case Op::PolylineTo:
    case Op::PolyBezier:
    case Op::PolyBezierTo:
    case Op::Polygon: {
        if (!pointsOk(r.i0, r.n) || r.n == 0)
            break;
        const bool to = r.op == Op::PolylineTo || r.op == Op::PolyBezierTo;
        const bool bezier = r.op == Op::PolyBezier || r.op == Op::PolyBezierTo;
        QPainterPath p(to ? d.cur : pt(r.i0));
        uint32_t i = to ? 0 : 1;
        if (bezier) {
            for (; i + 2 < r.n; i += 3)
                p.cubicTo(pt(r.i0 + i), pt(r.i0 + i + 1), pt(r.i0 + i + 2));
        } else {
            for (; i < r.n; ++i)
                p.lineTo(pt(r.i0 + i));
        }
        if (r.op == Op::Polygon) {
            if (r.n >= 2) {
                p.closeSubpath();
                shape(p, true, true);
            }
            break;
        }
        if (to)
            d.cur = p.currentPosition();
        if (r.n >= 2 || to)
            openFigure(p, to);
        break;
    }
    case Op::PolyPolygon:
    case Op::PolyPolyline: {
        if (r.i1 > m_list.counts.size() || r.n > m_list.counts.size() - r.i1)
            break;
        QPainterPath p;
        uint32_t at = r.i0;
        for (uint32_t k = 0; k < r.n; ++k) {
            const uint32_t c = m_list.counts[r.i1 + k];
            if (!pointsOk(at, c))
                break;
            if (c > 0) {
                p.moveTo(pt(at));
                for (uint32_t i = 1; i < c; ++i)
                    p.lineTo(pt(at + i));
                if (r.op == Op::PolyPolygon)
                    p.closeSubpath();
            }
            at += c;
        }
        if (r.op == Op::PolyPolygon)
            shape(p, true, true);
        else
            openFigure(p, false);
        break;
    }
    case Op::Rectangle:
    case Op::Ellipse:
    case Op::RoundRect: {
        const QRectF box = QRectF(QPointF(r.v[0], r.v[1]), QPointF(r.v[2], r.v[3])).normalized();
        QPainterPath p;
        if (r.op == Op::Rectangle)
            p.addRect(box);
        else if (r.op == Op::Ellipse)
            p.addEllipse(box);
        else
            p.addRoundedRect(box, std::min(std::abs(r.v[4]) / 2, box.width() / 2),
                             std::min(std::abs(r.v[5]) / 2, box.height() / 2));
        shape(p, true, true);
        break;
    }
    case Op::Arc:
        openFigure(arcPath(r.v, 0), false);
        break;
    case Op::Chord:
        shape(arcPath(r.v, 1), true, true);
        break;
    case Op::Pie:
        shape(arcPath(r.v, 2), true, true);
        break;
    case Op::ArcTo: {
        const QPainterPath p = arcPath(r.v, 3);
        if (!p.isEmpty()) {
            d.cur = p.currentPosition();
            openFigure(p, true);
        }
        break;
    }
    case Op::AngleArc: {
        const double radius = r.v[2];
        if (!(radius > 0) || radius > 1e9 || !std::isfinite(r.v[3]) || !std::isfinite(r.v[4]))
            break;
        const QRectF box(r.v[0] - radius, r.v[1] - radius, 2 * radius, 2 * radius);
        QPainterPath p(d.cur);
        p.arcTo(box, r.v[3], std::clamp(r.v[4], -3600.0, 3600.0));
        d.cur = p.currentPosition();
        openFigure(p, true);
        break;
    }
    case Op::SetPixel: {
        l2d();
        if (!m_l2dValid)
            break;
        const QPointF c = dev(QPointF(r.v[0], r.v[1]));
        fillDeviceColor(rectPath(QRectF(c, QSizeF(1, 1))), color(r.i0));
        break;
    }
    case Op::Text:
        if (r.i0 < m_list.texts.size())
            text(m_list.texts[r.i0]);
        break;
    case Op::Blit:
        blit(r);
        break;
    case Op::FillRegion:
    case Op::SelectClipRects: {
        if (!pointsOk(r.i0, 2 * r.n))
            break;
        QPainterPath p;
        for (uint32_t i = 0; i < r.n; ++i)
            p.addRect(QRectF(pt(r.i0 + 2 * i), pt(r.i0 + 2 * i + 1)).normalized());
        if (r.op == Op::SelectClipRects) {
            combineClip(p, r.i1);
            break;
        }
        uint32_t brush = d.brush;
        if (r.i1 != NoObject) {
            if (r.i1 & 0x80000000u)
                brush = (r.i1 & 0x7FFFFFFFu) < StockCount ? (r.i1 & 0x7FFFFFFFu) : NoObject;
            else
                brush = r.i1 < m_slots.size() ? m_slots[r.i1] : NoObject;
        }
        fillDevice(p, brush);
        break;
    }
    case Op::BeginPath:
        m_inPath = true;
        m_path = QPainterPath();
        l2d();
        if (m_l2dValid)
            m_path.moveTo(dev(d.cur));
        break;
    case Op::EndPath:
        m_inPath = false;
        break;
    case Op::AbortPath:
        m_inPath = false;
        m_path = QPainterPath();
        break;
    case Op::CloseFigure:
        if (m_inPath)
            m_path.closeSubpath();
        break;
    case Op::FillPath:
    case Op::StrokePath:
    case Op::StrokeAndFillPath: {
        if (m_inPath)
            break;
        QPainterPath p = m_path;
        m_path = QPainterPath();
        p.setFillRule(d.fill);
        if (r.op != Op::StrokePath) {
            QPainterPath closed = p;
            closed.closeSubpath();
            fillDevice(closed, d.brush);
        }
        if (r.op != Op::FillPath)
            strokeDevice(p);
        break;
    }
    case Op::SelectClipPath: {
        QPainterPath p = m_path;
        m_path = QPainterPath();
        m_inPath = false;
        p.setFillRule(d.fill);
        combineClip(p, r.i0);
        break;
    }
    case Op::IntersectClipRect:
    case Op::ExcludeClipRect: {
        l2d();
        if (!m_l2dValid)
            break;
        const QRectF box = QRectF(QPointF(r.v[0], r.v[1]), QPointF(r.v[2], r.v[3])).normalized();
        combineClip(l2d().map(rectPath(box)), r.op == Op::IntersectClipRect ? 1 : 4);
        break;
    }
    case Op::ResetClip:
        if (d.clipOn) {
            d.clipOn = false;
            d.clip = QPainterPath();
            m_clipDirty = true;
        }
        break;
    case Op::OffsetClip:
        l2d();
        if (d.clipOn && m_l2dValid) {
            const QPointF delta = dev(QPointF(r.v[0], r.v[1])) - dev(QPointF(0, 0));
            d.clip.translate(delta);
            m_clipDirty = true;
        }
        break;
    }
}

} // namespace mf
