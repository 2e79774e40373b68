// Playing the records: the device context and its saved copies, the mapping from logical to
// device coordinates, clipping, and one step per record.
#include "picture/metafile/MetafilePlayer.h"

#include "picture/metafile/PlayerShared.h"

#include <QBrush>
#include <QFont>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace mf
{

namespace
{

// Replays a recorded list of drawing operations against a simulated device context. play() feeds
// the records in order to exec(), which either changes m_dc, the object slots or the current path,
// or draws with that state. Mapping changes only raise m_l2dDirty; l2d() rebuilds the matrix on
// next use, and m_l2dValid is current only after that call. Clip changes likewise raise
// m_clipDirty and reach the painter in syncClip(), which relies on the one save() level that
// play() holds open. Clips and paths are kept in device space, so later mapping changes do not
// move them.
constexpr int MaxSavedDcs = 4096;
constexpr int MaxClipElements = 20000; // beyond this a clip is kept as its bounding box

// Rejects NaN, infinite or huge elements and matrices that are all but singular. A scale of 1e-10
// on both axes has a determinant of 1e-20 and fails.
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
    // The geometric mean of the two axis scales: 2 by 8 gives 4. The absolute value keeps the root
    // real for mirrored transforms, whose determinant is negative.
    m_devToPaintScale = std::sqrt(std::abs(deviceToPaint.determinant()));
    m_rasterOps =
        painter && painter->paintEngine() && painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    m_slots.assign(list.slotCount, NoObject);
    m_dc.mapMode = list.initialMapMode;
    if (!list.isEmf) {
        // Window and viewport start equal, so modes 7 and 8 begin as the identity. A later window
        // extent is then mapped onto this box: with a box 1000 wide, a window extent of 500 gives
        // a scale of 2.
        m_dc.winOrg = m_dc.vpOrg = list.initialWindow.topLeft();
        m_dc.winExt = m_dc.vpExt = QPointF(list.initialWindow.width(), list.initialWindow.height());
    }
}

void MetafilePlayer::play()
{
    if (m_painter) {
        // Set before save(), so that each restore() in syncClip() comes back to this transform and
        // brush origin.
        m_painter->setTransform(m_devToPaint);
        m_painter->setBrushOrigin(0, 0);
        m_painter->save();
    }
    for (const Rec &r : m_list.recs)
        exec(r);
    // syncClip() restores and saves in pairs, so exactly one level is left to undo here.
    if (m_painter)
        m_painter->restore();
}

const ObjectDef &MetafilePlayer::obj(uint32_t def) const
{
    // Indices out of range, NoObject among them, give a definition of kind Other, which callers
    // that test the kind pass over.
    static const ObjectDef none;
    return def < m_list.objects.size() ? m_list.objects[def] : none;
}

const QTransform &MetafilePlayer::l2d()
{
    if (!m_l2dDirty)
        return m_l2d;
    // Cleared even if the result turns out unusable: the matrix is returned all the same, and
    // callers must test m_l2dValid before they draw with it.
    m_l2dDirty = false;
    const Dc &d = m_dc;
    double sx = 1, sy = 1;
    const double ppmm = m_list.devicePixelsPerMm;
    switch (d.mapMode) {
    // Modes 2 to 6 multiply the unit's size in millimetres by the pixels per millimetre, with y
    // negated because logical y grows upwards. At 96 dpi a unit of 0.254 mm gives 0.96 pixels.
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
        // The signs of the extents survive the division, so a negative extent mirrors its axis.
        sx = d.winExt.x() != 0 ? d.vpExt.x() / d.winExt.x() : 1;
        sy = d.winExt.y() != 0 ? d.vpExt.y() / d.winExt.y() : 1;
        if (d.mapMode == 7) { // MM_ISOTROPIC: the smaller scale for both axes
            // Only the magnitudes are made equal; each axis keeps its direction. Scales of 2 and
            // -3 become 2 and -2.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default:
        break; // MM_TEXT
    }
    // Maps x to (x - winOrg) * sx + vpOrg. With winOrg 10, vpOrg 5 and sx 2 the offset is -15, so
    // logical 10 lands on 5.
    const QTransform page(sx, 0, 0, sy, d.vpOrg.x() - d.winOrg.x() * sx, d.vpOrg.y() - d.winOrg.y() * sy);
    // Qt applies the left factor first: world transform, then page mapping.
    m_l2d = d.world * page;
    m_l2dValid = finite(m_l2d);
    return m_l2d;
}

void MetafilePlayer::note(const QRectF &r)
{
    // A rectangle with only one side above zero still counts, so a level or upright line widens
    // the bounds.
    if (r.isValid() || r.width() > 0 || r.height() > 0)
        m_bounds = m_bounds.isNull() ? r : m_bounds.united(r);
}

QPainterPath MetafilePlayer::everything() const
{
    // A finite square that stands for "no clip", since the path operations need a real region to
    // cut from or add to.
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
    // The box covers the whole region, so nothing inside the clip is lost, but parts outside it
    // may show.
    if (base.elementCount() > MaxClipElements)
        base = rectPath(base.boundingRect());
    m_dc.clip = base;
    // An empty result still counts as a clip; only ResetClip, or restoring a saved context without
    // one, turns clipping off.
    m_dc.clipOn = true;
    m_clipDirty = true;
}

void MetafilePlayer::syncClip()
{
    if (!m_clipDirty || !m_painter)
        return;
    m_clipDirty = false;
    // Intersecting can only narrow a clip, so the old one is dropped by going back to the state
    // saved in play(). That also brings back the device-to-painter transform under which the clip
    // path must be set, and any clip the painter had before playing. Call this before opening a
    // save() of your own, or the restore() would undo the wrong level.
    m_painter->restore();
    m_painter->save();
    if (m_dc.clipOn)
        m_painter->setClipPath(m_dc.clip, Qt::IntersectClip);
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
        // Zero extents are ignored. The extents are stored in every mapping mode but affect the
        // matrix only in modes 7 and 8.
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
        // Zero denominators would divide by zero, and zero numerators would leave a zero extent.
        // Otherwise an extent of 300 scaled by 2/3 becomes 200.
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
        // Setting is treated as mode 4, replace. Mode 1 resets to the identity without looking at
        // the record's matrix, so it works even when that matrix is unusable.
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
        // The copy includes the clip, current point and selected objects. The slots and the
        // current path are not part of it and are unaffected by RestoreDC.
        if (m_saved.size() < MaxSavedDcs)
            m_saved.push_back(d);
        break;
    case Op::RestoreDC: {
        // Negative levels count back from the latest save, positive ones from the first. With
        // three saves, -1 restores m_saved[2] and 1 restores m_saved[0]; zero or a level out of
        // range does nothing. Widening before the negation keeps the smallest int from
        // overflowing.
        const int n = int(int32_t(r.i0));
        size_t keep;
        if (n < 0 && size_t(-qint64(n)) <= m_saved.size())
            keep = m_saved.size() - size_t(-qint64(n));
        else if (n > 0 && size_t(n) <= m_saved.size())
            keep = size_t(n) - 1;
        else
            break;
        // Copied before the resize, which discards the restored level and all those above it.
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
        // An empty slot or unknown number leaves the current selection in place.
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
        // Only the slot is emptied. The context holds definition indices, not slots, so an object
        // that is still selected goes on working.
        if (r.i0 < m_slots.size())
            m_slots[r.i0] = NoObject;
        break;
    case Op::MoveTo:
        d.cur = QPointF(r.v[0], r.v[1]);
        // Called for its effect on m_l2dValid, which is tested next.
        l2d();
        if (m_inPath && m_l2dValid)
            m_path.moveTo(dev(d.cur));
        break;
    case Op::LineTo: {
        // The line starts at the old current point, so the path must be made before d.cur is
        // overwritten.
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
        // The "To" forms start at the current point and use all their points; the others spend
        // their first point as the start. Curves take three points each, so PolyBezier with 7
        // points draws two, and one or two left over are dropped.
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
        // Only the "To" forms move the current point.
        if (to)
            d.cur = p.currentPosition();
        if (r.n >= 2 || to)
            openFigure(p, to);
        break;
    }
    case Op::PolyPolygon:
    case Op::PolyPolyline: {
        // Written as a subtraction because i1 + n could wrap around.
        if (r.i1 > m_list.counts.size() || r.n > m_list.counts.size() - r.i1)
            break;
        QPainterPath p;
        uint32_t at = r.i0;
        for (uint32_t k = 0; k < r.n; ++k) {
            const uint32_t c = m_list.counts[r.i1 + k];
            // A count that runs past the points ends the loop, but the figures gathered so far are
            // still drawn.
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
        // All polygons go out as one path, so they are filled together and not one after another.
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
        // The record gives full corner sizes, so they are halved into radii and capped at half the
        // box: a corner width of 30 gives 15, but only 10 in a box 20 wide.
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
        // An empty arc leaves the current point where it was.
        if (!p.isEmpty()) {
            d.cur = p.currentPosition();
            openFigure(p, true);
        }
        break;
    }
    case Op::AngleArc: {
        const double radius = r.v[2];
        // Written as a negation so that a NaN radius is refused too.
        if (!(radius > 0) || radius > 1e9 || !std::isfinite(r.v[3]) || !std::isfinite(r.v[4]))
            break;
        const QRectF box(r.v[0] - radius, r.v[1] - radius, 2 * radius, 2 * radius);
        QPainterPath p(d.cur);
        // arcTo() first draws a straight line from the current point to the start of the arc. The
        // sweep is limited to ten full turns either way.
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
        // One unit square in device space, whatever the logical scale.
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
        // Each pair of points is two opposite corners, already in device units, so l2d() is not
        // applied.
        for (uint32_t i = 0; i < r.n; ++i)
            p.addRect(QRectF(pt(r.i0 + 2 * i), pt(r.i0 + 2 * i + 1)).normalized());
        if (r.op == Op::SelectClipRects) {
            combineClip(p, r.i1);
            break;
        }
        uint32_t brush = d.brush;
        // NoObject means the current brush and must be tested first, as it has the high bit set as
        // well. With that bit the rest is a stock number, so 0x80000004 is stock object 4; without
        // it the value is a slot.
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
        // The path opens at the current point, so a LineTo can follow without a MoveTo.
        if (m_l2dValid)
            m_path.moveTo(dev(d.cur));
        break;
    case Op::EndPath:
        // The path is kept for the fill, stroke or clip record that uses it up.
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
            // Filling closes a copy, so the stroke still sees an open last figure. The fill comes
            // first to keep the outline on top.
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
        // The path was mapped to device space as it was recorded, so it is combined as it stands.
        combineClip(p, r.i0);
        break;
    }
    case Op::IntersectClipRect:
    case Op::ExcludeClipRect: {
        l2d();
        if (!m_l2dValid)
            break;
        const QRectF box = QRectF(QPointF(r.v[0], r.v[1]), QPointF(r.v[2], r.v[3])).normalized();
        // Mapped as a path, because under rotation or shear the box is no longer an upright
        // rectangle.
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
            // Subtracting the mapped origin removes the translation and leaves the scaled offset:
            // at a scale of 2, a shift of 10 moves the clip by 20.
            const QPointF delta = dev(QPointF(r.v[0], r.v[1])) - dev(QPointF(0, 0));
            d.clip.translate(delta);
            m_clipDirty = true;
        }
        break;
    }
}

} // namespace mf
