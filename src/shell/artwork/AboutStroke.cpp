// The red S on the about panel.

#include "shell/Artwork.h"
#include "shell/artwork/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Artwork
{

using detail::canvas;
using detail::finish;

namespace
{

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

} // namespace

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

} // namespace Artwork
