#include "picture/surface/PictureSurface.h"

#include "picture/metafile/Metafile.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPromise>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Reads one source row as 32-bit pixels; formats without a fast path are
// converted row by row by Qt.
const uint32_t *rowAsArgb(const QImage &image, int y, std::vector<uint32_t> &buffer)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return reinterpret_cast<const uint32_t *>(image.constScanLine(y));
    case QImage::Format_BGR888: {
        const uchar *s = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, s += 3)
            buffer[size_t(x)] = 0xFF000000u | (uint32_t(s[2]) << 16) | (uint32_t(s[1]) << 8) | s[0];
        return buffer.data();
    }
    default: {
        const QImage row = image.copy(0, y, image.width(), 1)
                               .convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                         : QImage::Format_RGB32);
        std::copy_n(reinterpret_cast<const uint32_t *>(row.constScanLine(0)), image.width(), buffer.begin());
        return buffer.data();
    }
    }
}

// Fixed-point weights of the source pixels each target pixel of [from, to) covers on one
// axis (source length `source`, target length `target`): the target pixel d covers the
// source interval [d * source / target, (d + 1) * source / target). Each pixel's weights
// add up to exactly `one`, and are worked out from that pixel's place alone.
struct AxisWeights {
    static constexpr int one = 1 << 14;
    std::vector<int> first; // the first source pixel of each target pixel
    std::vector<int> begin; // where its weights start in `weight` (one more entry at the end)
    std::vector<quint16> weight;
    int low = 0, high = 0; // the source pixels used, [low, high)
};

AxisWeights axisWeights(int source, int target, int from, int to)
{
    AxisWeights w;
    w.first.reserve(size_t(to - from));
    w.begin.reserve(size_t(to - from) + 1);
    w.low = INT_MAX;
    for (int d = from; d < to; ++d) {
        const qint64 lo = qint64(d) * source, hi = qint64(d + 1) * source; // in 1/target source pixels
        const int i0 = int(lo / target), i1 = int((hi - 1) / target);
        w.first.push_back(i0);
        w.begin.push_back(int(w.weight.size()));
        int previous = 0;
        for (int i = i0; i <= i1; ++i) {
            const qint64 covered = std::min(hi, qint64(i + 1) * target) - lo; // up to `source`
            const int cumulative = int((covered * AxisWeights::one + source / 2) / source);
            w.weight.push_back(quint16(cumulative - previous));
            previous = cumulative;
        }
        w.low = std::min(w.low, i0);
        w.high = std::max(w.high, i1 + 1);
    }
    w.begin.push_back(int(w.weight.size()));
    return w;
}

} // namespace

QImage reducedPart(const QImage &image, const QSize &size, const QRect &part, const std::function<bool()> &cancelled)
{
    const QRect area = part & QRect(QPoint(), size);
    if (image.isNull() || area.isEmpty())
        return QImage();
    const bool alpha = image.hasAlphaChannel();
    const int channels = alpha ? 4 : 3;
    QImage out(area.size(), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_BGR888);
    if (out.isNull())
        return QImage();
    const AxisWeights wx = axisWeights(image.width(), size.width(), area.left(), area.right() + 1);
    const AxisWeights wy = axisWeights(image.height(), size.height(), area.top(), area.bottom() + 1);
    const int nx = area.width();
    const size_t rowValues = size_t(nx) * channels;
    const bool bgr = image.format() == QImage::Format_BGR888;
    std::vector<uint32_t> argb(bgr ? 0 : size_t(image.width()));

    // A source row reduced across, in 1/256 of a level (so the vertical sum fits 32 bits).
    // The two latest are kept: the row on the border of two target rows serves both.
    struct Row {
        int index = -1;
        std::vector<uint32_t> values;
    } rows[2];
    auto reducedRow = [&](int y) -> const uint32_t * {
        for (Row &r : rows)
            if (r.index == y)
                return r.values.data();
        Row &r = rows[0].index < rows[1].index ? rows[0] : rows[1];
        r.index = y;
        r.values.resize(rowValues);
        uint32_t *d = r.values.data();
        if (bgr) {
            const uchar *s = image.constScanLine(y);
            for (int x = 0; x < nx; ++x, d += 3) {
                const quint16 *w = wx.weight.data() + wx.begin[size_t(x)];
                const int n = wx.begin[size_t(x) + 1] - wx.begin[size_t(x)];
                const uchar *p = s + qsizetype(wx.first[size_t(x)]) * 3;
                uint32_t b = 0, g = 0, rr = 0;
                for (int k = 0; k < n; ++k, p += 3) {
                    b += w[k] * p[0];
                    g += w[k] * p[1];
                    rr += w[k] * p[2];
                }
                d[0] = (b + 32) >> 6;
                d[1] = (g + 32) >> 6;
                d[2] = (rr + 32) >> 6;
            }
        } else {
            const uint32_t *s = rowAsArgb(image, y, argb);
            for (int x = 0; x < nx; ++x, d += channels) {
                const quint16 *w = wx.weight.data() + wx.begin[size_t(x)];
                const int n = wx.begin[size_t(x) + 1] - wx.begin[size_t(x)];
                const uint32_t *p = s + wx.first[size_t(x)];
                uint32_t sum[4] = {0, 0, 0, 0};
                for (int k = 0; k < n; ++k)
                    for (int c = 0; c < channels; ++c)
                        sum[c] += w[k] * ((p[k] >> (8 * c)) & 0xFFu);
                for (int c = 0; c < channels; ++c)
                    d[c] = (sum[c] + 32) >> 6;
            }
        }
        return r.values.data();
    };

    std::vector<uint32_t> acc(rowValues);
    for (int y = 0; y < area.height(); ++y) {
        if (cancelled && (y & 15) == 0 && cancelled())
            return QImage();
        std::fill(acc.begin(), acc.end(), 0u);
        const quint16 *w = wy.weight.data() + wy.begin[size_t(y)];
        const int n = wy.begin[size_t(y) + 1] - wy.begin[size_t(y)];
        for (int k = 0; k < n; ++k) {
            if (w[k] == 0)
                continue;
            const uint32_t *r = reducedRow(wy.first[size_t(y)] + k);
            const uint32_t weight = w[k];
            for (size_t i = 0; i < rowValues; ++i)
                acc[i] += weight * r[i];
        }
        // Sums of 2^14 x 2^14 x 256 per level: back to a level, rounded.
        uchar *d = out.scanLine(y);
        if (alpha) {
            auto *px = reinterpret_cast<uint32_t *>(d);
            for (int x = 0; x < nx; ++x) {
                uint32_t v = 0;
                for (int c = 0; c < 4; ++c)
                    v |= ((acc[size_t(x) * 4 + c] + (1u << 21)) >> 22) << (8 * c);
                px[x] = v;
            }
        } else {
            for (size_t i = 0; i < rowValues; ++i)
                d[i] = uchar((acc[i] + (1u << 21)) >> 22);
        }
    }
    return out;
}

namespace {

// Draws a band image whose pixels are device pixels at device position `at`.
void drawBand(QPainter &painter, QImage &band, QPoint at, int rows, qreal dpr)
{
    band.setDevicePixelRatio(dpr);
    painter.drawImage(QPointF(at) / dpr, band, QRectF(0, 0, band.width(), rows));
}

// Draws the part `area` of a three-byte blue-green-red image as 32-bit pixels, one to
// one, its top left at device position `at`: the toolkit's generic path converts such
// pixels several times slower, and this is the first frame of every picture shown at
// its natural size. A band of rows at a time through one small buffer, so no page of a
// picture-sized copy is ever touched. Four pixels are read as three words and written
// as four.
void drawUnscaledBgr(QPainter &painter, const QImage &bgr, const QRect &area, QPoint at, qreal dpr = 1)
{
    constexpr int bandRows = 16;
    if (area.isEmpty())
        return;
    QImage band(area.width(), std::min(bandRows, area.height()), QImage::Format_RGB32);
    if (band.isNull())
        return;
    const int w = area.width();
    for (int top = 0; top < area.height(); top += bandRows) {
        const int rows = std::min(bandRows, area.height() - top);
        for (int y = 0; y < rows; ++y) {
            const uchar *s = bgr.constScanLine(area.y() + top + y) + qsizetype(area.x()) * 3;
            auto *d = reinterpret_cast<quint32 *>(band.scanLine(y));
            int x = 0;
            for (; x + 4 <= w; x += 4, s += 12, d += 4) {
                quint32 a, b, c;
                std::memcpy(&a, s, 4);
                std::memcpy(&b, s + 4, 4);
                std::memcpy(&c, s + 8, 4);
                a = qFromLittleEndian(a);
                b = qFromLittleEndian(b);
                c = qFromLittleEndian(c);
                d[0] = 0xff000000u | (a & 0xffffffu);
                d[1] = 0xff000000u | (a >> 24) | ((b & 0xffffu) << 8);
                d[2] = 0xff000000u | (b >> 16) | ((c & 0xffu) << 16);
                d[3] = 0xff000000u | (c >> 8);
            }
            for (; x < w; ++x, s += 3, ++d)
                *d = qRgb(s[2], s[1], s[0]);
        }
        drawBand(painter, band, at + QPoint(0, top), rows, dpr);
    }
}

// Draws the device pixels `area` of the picture stretched to `devSize`, each from the
// source pixel under its centre, a band of rows at a time: the cost follows the area,
// and no copy of the picture is made. Formats without a fast path go through the toolkit.
void drawNearest(QPainter &painter, const QImage &image, const QSize &devSize, const QRect &area, qreal dpr)
{
    constexpr int bandRows = 16;
    if (area.isEmpty())
        return;
    const QImage::Format f = image.format();
    const int bytes = f == QImage::Format_BGR888 ? 3
                      : (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied) ? 4
                                                                                                 : 0;
    if (bytes == 0) {
        const qreal sx = qreal(image.width()) / devSize.width(), sy = qreal(image.height()) / devSize.height();
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(QPointF(area.topLeft()) / dpr, QSizeF(area.size()) / dpr), image,
                          QRectF(area.x() * sx, area.y() * sy, area.width() * sx, area.height() * sy));
        painter.restore();
        return;
    }
    QImage band(area.width(), std::min(bandRows, area.height()), bytes == 3 ? QImage::Format_RGB32 : f);
    if (band.isNull())
        return;
    const int w = area.width();
    auto nearest = [](int d, int source, int target) {
        return int(std::min<qint64>(source - 1, (qint64(2 * d + 1) * source) / (2 * qint64(target))));
    };
    std::vector<qsizetype> column(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        column[size_t(x)] = qsizetype(nearest(area.x() + x, image.width(), devSize.width())) * bytes;
    for (int top = 0; top < area.height(); top += bandRows) {
        const int rows = std::min(bandRows, area.height() - top);
        for (int y = 0; y < rows; ++y) {
            const uchar *s = image.constScanLine(nearest(area.y() + top + y, image.height(), devSize.height()));
            auto *d = reinterpret_cast<quint32 *>(band.scanLine(y));
            if (bytes == 3) {
                for (int x = 0; x < w; ++x) {
                    const uchar *p = s + column[size_t(x)];
                    d[x] = 0xff000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                }
            } else {
                for (int x = 0; x < w; ++x)
                    std::memcpy(d + x, s + column[size_t(x)], 4);
            }
        }
        drawBand(painter, band, area.topLeft() + QPoint(0, top), rows, dpr);
    }
}

// Runs make() on the thread pool; its results arrive through the watcher.
QFutureWatcher<QImage> *startJob(QObject *owner, std::function<void(QPromise<QImage> &)> make)
{
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    promise->start();
    auto *watcher = new QFutureWatcher<QImage>(owner);
    watcher->setFuture(future);
    QThreadPool::globalInstance()->start([promise, make = std::move(make)] {
        make(*promise);
        promise->finish();
    });
    return watcher;
}

} // namespace

PictureSurface::PictureSurface(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    m_refineTimer = new QTimer(this);
    m_refineTimer->setSingleShot(true);
    m_refineTimer->setInterval(40); // longer than the gap between wheel steps
    connect(m_refineTimer, &QTimer::timeout, this, &PictureSurface::refineInBackground);
}

void PictureSurface::setPicture(const Picture &picture)
{
    takePicture(picture);
    if (m_autoSize)
        resize(m_picture.size());
}

void PictureSurface::changePicture(const std::function<QImage(Picture &)> &change)
{
    dropBackgroundWork();
    Picture held = std::move(m_picture);
    m_picture = Picture();
    invalidate();
    QImage changed;
    try {
        changed = change(held);
    } catch (...) {
        takePicture(std::move(held));
        throw;
    }
    held = Picture();
    takePicture(Picture::bitmap(std::move(changed)));
}

void PictureSurface::takePicture(Picture picture)
{
    dropBackgroundWork();
    m_picture = std::move(picture);
    m_sharpIcons.clear();
    invalidate();
    // An opaque bitmap covers every pixel of the surface: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent, m_picture.kind() == Picture::Kind::Bitmap && !m_picture.isEmpty() &&
                                              !m_picture.image().hasAlphaChannel());
    update();
}

void PictureSurface::invalidate()
{
    if (m_copyJobFor != deviceSize())
        dropBackgroundWork();
    m_copy = QImage();
    m_copyRect = QRect();
    m_refined = false;
    m_refineTimer->stop();
}

void PictureSurface::dropBackgroundWork()
{
    // A job's result belongs to the picture and size it started for; the worker stops
    // soon and whatever it still makes is let go of.
    if (!m_copyJob)
        return;
    m_copyJob->future().cancel();
    m_copyJob->disconnect(this);
    m_copyJob->deleteLater();
    m_copyJob = nullptr;
}

bool PictureSurface::copiesPending() const
{
    return m_copyJob != nullptr;
}

void PictureSurface::waitForCopies()
{
    while (m_copyJob) {
        m_copyJob->waitForFinished();
        QCoreApplication::sendPostedEvents();
    }
}

QSize PictureSurface::deviceSize() const
{
    const qreal dpr = devicePixelRatioF();
    return QSize(qRound(width() * dpr), qRound(height() * dpr));
}

bool PictureSurface::drawnAsIs(const QSize &devSize) const
{
    // At its natural size a picture of the decoded layout is drawn straight from its own
    // pixels (drawUnscaledBgr): a converted copy would only double its memory.
    const QImage &image = m_picture.image();
    return devSize == image.size() && devicePixelRatioF() == 1 && image.format() == QImage::Format_BGR888;
}

bool PictureSurface::reduced(const QSize &devSize) const
{
    // Smaller than the picture on either axis: each device pixel stands for an area of it.
    const QSize natural = m_picture.image().size();
    return devSize.width() < natural.width() || devSize.height() < natural.height();
}

QRect PictureSurface::wantedCopyRect() const
{
    const QRect all(QPoint(), deviceSize());
    const qreal dpr = devicePixelRatioF();
    auto toDevice = [dpr](const QRect &r) {
        return QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect();
    };
    // What is seen: the visible part on screen, else the part the parent shows, else all.
    QRect seen = isVisible() ? toDevice(visibleRegion().boundingRect()) : QRect();
    if (seen.isEmpty() && parentWidget())
        seen = toDevice(QRect(-pos(), parentWidget()->size()));
    seen = seen.isEmpty() ? all : seen & all;
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize s = screen ? screen->size() * screen->devicePixelRatio() : QSize(1920, 1080);
    const qint64 cap = qint64(s.width()) * s.height() * 3 / 2; // a screen and a half
    // More than a screen can show (a hidden surface): around what was painted last.
    if (qint64(seen.width()) * seen.height() > cap && !(m_lastExposed & seen).isEmpty())
        seen &= m_lastExposed;
    // A margin for small scrolls, kept within the cap around the middle of what is seen.
    QRect wanted = seen.adjusted(-seen.width() / 10, -seen.height() / 10, seen.width() / 10, seen.height() / 10) & all;
    const qint64 area = qint64(wanted.width()) * wanted.height();
    if (area > cap) {
        const double f = std::sqrt(double(cap) / double(area));
        const QSize size(std::max(1, int(wanted.width() * f)), std::max(1, int(wanted.height() * f)));
        QRect r(QPoint(), size);
        r.moveCenter(seen.center());
        r.moveLeft(std::clamp(r.left(), 0, std::max(0, all.width() - size.width())));
        r.moveTop(std::clamp(r.top(), 0, std::max(0, all.height() - size.height())));
        wanted = r & all;
    }
    return wanted;
}

bool PictureSurface::copyCovers(const QRect &devRect) const
{
    return !m_copy.isNull() && m_copyFor == deviceSize() && m_copyRect.contains(devRect);
}

void PictureSurface::markRefined()
{
    m_refined = true;
    m_refinedFor = size();
}

void PictureSurface::refineNow()
{
    m_refineTimer->stop();
    if (m_picture.kind() == Picture::Kind::Metafile || m_picture.isEmpty())
        return;
    const QSize devSize = deviceSize();
    markRefined();
    if (!devSize.isEmpty() && reduced(devSize)) {
        const QRect wanted = wantedCopyRect();
        if (!copyCovers(wanted)) {
            dropBackgroundWork();
            m_copy = reducedPart(m_picture.image(), devSize, wanted);
            m_copyRect = wanted;
            m_copyFor = devSize;
        }
    }
    update();
}

void PictureSurface::refineInBackground()
{
    if (m_picture.kind() == Picture::Kind::Metafile || m_picture.isEmpty())
        return;
    const QSize devSize = deviceSize();
    if (devSize.isEmpty() || !reduced(devSize)) {
        // Enlarged, or the picture itself at its own size: from now on the exposed part
        // is drawn smoothly from it.
        markRefined();
        update();
        return;
    }
    const QRect wanted = wantedCopyRect();
    if (copyCovers(wanted)) {
        markRefined();
        return;
    }
    if (m_copyJob) {
        if (m_copyJobFor == devSize && m_copyJobRect.contains(wanted))
            return; // the copy on its way will do
        dropBackgroundWork();
    }
    const QImage source = m_picture.image();
    m_copyJobRect = wanted;
    m_copyJobFor = devSize;
    m_copyJob = startJob(this, [source, devSize, wanted](QPromise<QImage> &promise) {
        QImage part = reducedPart(source, devSize, wanted, [&promise] { return promise.isCanceled(); });
        if (!promise.isCanceled() && !part.isNull())
            promise.addResult(std::move(part));
    });
    QFutureWatcher<QImage> *job = m_copyJob;
    const QSize forSize = size();
    connect(job, &QFutureWatcherBase::finished, this, [this, job, forSize, devSize, wanted] {
        job->deleteLater();
        if (job != m_copyJob)
            return;
        m_copyJob = nullptr;
        if (size() != forSize || deviceSize() != devSize || job->future().resultCount() < 1)
            return;
        m_copy = job->future().takeResult();
        m_copyRect = wanted;
        m_copyFor = devSize;
        markRefined();
        update();
    });
}

void PictureSurface::setSharpIcons(QList<SharpIcon> icons)
{
    m_sharpIcons = std::move(icons);
    update();
}

void PictureSurface::paintSharpIcons(QPainter &painter, const QRect &exposed)
{
    const QSize natural = m_picture.size();
    if (m_sharpIcons.isEmpty() || painter.device()->devicePixelRatioF() <= 1 || natural.isEmpty())
        return;
    const qreal sx = qreal(width()) / natural.width(), sy = qreal(height()) / natural.height();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const SharpIcon &s : std::as_const(m_sharpIcons)) {
        const QRectF target(s.rect.x() * sx, s.rect.y() * sy, s.rect.width() * sx, s.rect.height() * sy);
        if (!target.intersects(QRectF(exposed)))
            continue;
        painter.drawImage(target, s.under);
        const qreal r = s.icon.devicePixelRatio();
        painter.drawImage(target, s.icon,
                          QRectF(s.iconOffset.x() * r, s.iconOffset.y() * r, s.rect.width() * r, s.rect.height() * r));
    }
    painter.restore();
}

void PictureSurface::paintBitmap(QPainter &painter, const QRect &exposed)
{
    const qreal dpr = devicePixelRatioF();
    const QSize devSize = deviceSize();
    if (devSize.isEmpty())
        return;
    if (!isRefined() && m_refined)
        invalidate(); // a new size: what was refined is for the old one
    const QImage &image = m_picture.image();
    const QRect all(QPoint(), devSize);
    const QRect area = QRectF(QPointF(exposed.topLeft()) * dpr, QSizeF(exposed.size()) * dpr).toAlignedRect() & all;
    m_lastExposed = area;
    if (devSize == image.size()) {
        // At its natural size: no scaling, at most the pixels' layout.
        if (drawnAsIs(devSize))
            drawUnscaledBgr(painter, image, area, area.topLeft());
        else
            painter.drawImage(QRectF(QPointF(area.topLeft()) / dpr, QSizeF(area.size()) / dpr), image, QRectF(area));
        markRefined();
        paintSharpIcons(painter, exposed);
        return;
    }
    bool due = !m_refined;
    if (!reduced(devSize)) {
        if (m_refined) {
            // Enlarged: the exposed part smoothly from the picture itself.
            const qreal sx = qreal(image.width()) / width(), sy = qreal(image.height()) / height();
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(QRectF(exposed), image,
                              QRectF(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx, exposed.height() * sy));
            painter.restore();
        } else {
            drawNearest(painter, image, devSize, area, dpr);
        }
    } else {
        // Reduced: the area-averaged copy where it covers, the nearest pixel elsewhere
        // (never waiting for a copy) until the copy for this place arrives.
        QRegion rest(area);
        if (!m_copy.isNull() && m_copyFor == devSize) {
            const QRect inCopy = area & m_copyRect;
            if (!inCopy.isEmpty()) {
                const QRect from = inCopy.translated(-m_copyRect.topLeft());
                if (m_copy.format() == QImage::Format_BGR888) {
                    drawUnscaledBgr(painter, m_copy, from, inCopy.topLeft(), dpr);
                } else {
                    painter.drawImage(QRectF(QPointF(inCopy.topLeft()) / dpr, QSizeF(inCopy.size()) / dpr), m_copy,
                                      QRectF(from));
                }
                rest -= inCopy;
            }
        }
        for (const QRect &r : rest)
            drawNearest(painter, image, devSize, r, dpr);
        due = due || !rest.isEmpty();
    }
    paintSharpIcons(painter, exposed);
    if (due && !m_refineTimer->isActive())
        m_refineTimer->start();
}

void PictureSurface::paintEvent(QPaintEvent *event)
{
    if (m_picture.isEmpty() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    if (m_picture.kind() == Picture::Kind::Metafile) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipRect(event->rect());
        m_picture.metafileData()->draw(painter, QRectF(rect()));
        return;
    }
    paintBitmap(painter, event->rect());
}

void PictureSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    invalidate();
}

void PictureSurface::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Scrolled: once the visible part leaves the copy, a copy for the new place is due.
    if (!m_copy.isNull() && !copyCovers(wantedCopyRect()) && !m_refineTimer->isActive())
        m_refineTimer->start();
}

PictureSurface::~PictureSurface()
{
    dropBackgroundWork();
}

void PictureSurface::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT mousePressed(event);
}

void PictureSurface::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT mouseReleased(event);
}

void PictureSurface::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT mouseMoved(event);
}

void PictureSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_EMIT doubleClicked(event);
}
