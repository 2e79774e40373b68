// Text records: each run shaped as one line and placed where the record's advances put it.
#include "picture/metafile/MetafilePlayer.h"
#include "picture/metafile/PlayerShared.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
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

// The run as one shaped line: Arabic joins, and right-to-left text reads in its order. Where
// the record gives advances, each character keeps the advance the writer measured: its glyphs
// move from where the substitute font put the character to where the writer did, in visual
// order, so a font with other widths still lines up as the author saw it. Gives the glyph
// runs with positions relative to the pen at (0, 0) on the baseline.
QList<QGlyphRun> shapedRun(const QString &text, const QFont &font, bool rightToLeft, const std::vector<double> &dx,
                           double unit)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    QList<QGlyphRun> runs = line.glyphRuns();
    const double ascent = line.ascent();
    const qsizetype n = text.size();
    if (dx.empty() || qsizetype(dx.size()) < n) {
        for (QGlyphRun &run : runs) {
            QList<QPointF> pos = run.positions();
            for (QPointF &p : pos)
                p.ry() -= ascent;
            run.setPositions(pos);
        }
        return runs;
    }
    // Each character's span in the shaped line, left to right as seen.
    struct Span {
        double left, width, recorded;
    };
    std::vector<Span> spans;
    spans.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const double a = line.cursorToX(int(i)), b = line.cursorToX(int(i + 1));
        spans.push_back({std::min(a, b), std::abs(b - a), dx[size_t(i)] * unit});
    }
    std::vector<size_t> order(spans.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return spans[a].left < spans[b].left; });
    std::vector<double> placed(spans.size());
    double pen = 0;
    for (size_t k : order) {
        placed[k] = pen;
        pen += spans[k].recorded;
    }
    std::vector<double> lefts;
    lefts.reserve(order.size());
    for (size_t k : order)
        lefts.push_back(spans[k].left);
    auto moveX = [&](double x) {
        // The character whose span holds x (the last that starts at or before it).
        const auto after = std::upper_bound(lefts.begin(), lefts.end(), x + 0.01);
        const size_t best = order[size_t(std::max<std::ptrdiff_t>(0, after - lefts.begin() - 1))];
        const Span &s = spans[best];
        const double along = s.width > 0 ? (x - s.left) * (s.recorded / s.width) : 0;
        return placed[best] + along;
    };
    for (QGlyphRun &run : runs) {
        QList<QPointF> pos = run.positions();
        for (QPointF &p : pos)
            p = QPointF(moveX(p.x()), p.y() - ascent);
        run.setPositions(pos);
    }
    return runs;
}

} // namespace

void MetafilePlayer::text(const TextRun &t)
{
    const QTransform l2p = l2d() * (m_painter ? m_devToPaint : QTransform());
    if (!m_l2dValid)
        return;
    const ObjectDef &fd = obj(m_dc.font);
    const bool updateCp = m_dc.textAlign & 1;
    const QPointF ref = updateCp ? m_dc.cur : t.ref;

    if ((t.options & EtoOpaque) && !t.rect.isEmpty() && m_painter)
        fillDeviceColor(l2d().map(rectPath(t.rect.normalized())), color(m_dc.bkColor));
    if (t.text.isEmpty() || !qGuiApp || fd.kind != ObjectDef::Font)
        return;

    const double sx = QLineF(l2p.map(QPointF(0, 0)), l2p.map(QPointF(1, 0))).length();
    const double sy = QLineF(l2p.map(QPointF(0, 0)), l2p.map(QPointF(0, 1))).length();
    QFont font = makeFont(fd);
    font.setPixelSize(100);
    const QFontMetricsF probe(font);
    const double cellRatio = (probe.ascent() + probe.descent()) / 100.0;
    double em;
    if (fd.height < 0)
        em = -fd.height * sy;
    else
        em = (fd.height ? fd.height : 12) * sy / (cellRatio > 0 ? cellRatio : 1.2);
    if (!(em >= 0.5) || em > 20000)
        return;
    const int px = std::clamp(int(std::lround(em)), 1, 2048);
    const double k = em / px;
    font.setPixelSize(px);
    const QFontMetricsF fm(font);
    double stretch = 1;
    if (fd.fontWidth != 0 && fm.averageCharWidth() > 0)
        stretch = std::clamp(std::abs(fd.fontWidth) * sx / k / fm.averageCharWidth(), 0.25, 4.0);

    // Text stays upright on the output even where the page is mirrored; the
    // escapement turns it counter-clockwise as seen.
    QPointF u = l2p.map(QPointF(1, 0)) - l2p.map(QPointF(0, 0));
    if (u.x() < 0)
        u = -u;
    const double base = qRadiansToDegrees(std::atan2(u.y(), u.x()));
    const double rotation = base - fd.escapement / 10.0;
    QTransform tt;
    tt.translate(l2p.map(ref).x(), l2p.map(ref).y());
    tt.rotate(rotation);
    tt.scale(k * stretch, k);

    double unit = sx / (k * stretch); // text-space units per logical unit along the baseline
    double width = 0;
    if (!t.dx.empty()) {
        for (double d : t.dx)
            width += d * unit;
        // A substitute font wider than the writer's would run its glyphs into each
        // other at the recorded advances: narrow it to the recorded width.
        const double natural = fm.horizontalAdvance(t.text);
        if (width > 0 && natural > width * 1.02) {
            const double squeeze = std::max(width / natural, 0.6);
            tt.scale(squeeze, 1);
            unit /= squeeze;
            width /= squeeze;
        }
    } else {
        width = fm.horizontalAdvance(t.text);
    }
    double x0 = 0, y0 = 0;
    switch (m_dc.textAlign & 6) {
    case 6:
        x0 = -width / 2;
        break; // TA_CENTER
    case 2:
        x0 = -width;
        break; // TA_RIGHT
    default:
        break;
    }
    switch (m_dc.textAlign & 24) {
    case 24:
        break; // TA_BASELINE
    case 8:
        y0 = -fm.descent();
        break; // TA_BOTTOM
    default:
        y0 = fm.ascent();
        break; // TA_TOP
    }
    const QRectF box(x0, y0 - fm.ascent(), width, fm.ascent() + fm.descent());
    if (updateCp)
        m_dc.cur.rx() += width / unit;

    if (!m_painter) {
        note(tt.map(QPolygonF(box)).boundingRect());
        return;
    }
    QColor c = color(m_dc.textColor);
    if (!beginRop2(&c))
        return;
    syncClip();
    m_painter->save();
    if ((t.options & EtoClipped) && !t.rect.isEmpty())
        m_painter->setClipPath(l2d().map(rectPath(t.rect.normalized())), Qt::IntersectClip);
    m_painter->setTransform(tt);
    if (m_dc.bkOpaque && !(t.options & EtoOpaque))
        m_painter->fillRect(box, color(m_dc.bkColor));
    m_painter->setFont(font);
    m_painter->setPen(c);
    // Qt caches glyphs as bitmaps at their final size; big or strongly distorted
    // text is filled as outlines instead, so that it cannot ask for a huge cache.
    const double outputEm = em * std::max(stretch, 1.0);
    const bool outlines = outputEm > 160 || stretch < 0.5;
    // ETO_RTLREADING, or TA_RTLREADING in the text alignment: the run's base direction.
    const bool rightToLeft = (t.options & 0x0080) || (m_dc.textAlign & 0x0100);
    const QList<QGlyphRun> runs = shapedRun(t.text, font, rightToLeft, t.dx, unit);
    for (const QGlyphRun &run : runs) {
        // A run the shaper could not give a usable font is skipped: Qt's glyph
        // painting dereferences the font without checking it.
        if (run.glyphIndexes().isEmpty() || !run.rawFont().isValid())
            continue;
        if (outlines) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> pos = run.positions();
            QPainterPath path;
            for (qsizetype g = 0; g < glyphs.size() && g < pos.size(); ++g)
                path.addPath(raw.pathForGlyph(glyphs[g]).translated(pos[g]));
            m_painter->fillPath(path.translated(x0, y0), c);
        } else {
            m_painter->drawGlyphRun(QPointF(x0, y0), run);
        }
    }
    m_painter->restore();
    endRop2();
}

} // namespace mf
