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

} // namespace

QImage halvedImage(const QImage &image)
{
    if (image.isNull())
        return QImage();
    const int w = image.width(), h = image.height();
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    const bool alpha = image.hasAlphaChannel();
    QImage out(hw, hh, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_BGR888);
    if (out.isNull())
        return QImage();
    if (image.format() == QImage::Format_BGR888) {
        // The decoded pictures' own layout: average the bytes directly.
        for (int y = 0; y < hh; ++y) {
            const uchar *r0 = image.constScanLine(2 * y);
            const uchar *r1 = 2 * y + 1 < h ? image.constScanLine(2 * y + 1) : r0;
            uchar *d = out.scanLine(y);
            for (int x = 0; x < hw; ++x) {
                const int a = 6 * x, b = 2 * x + 1 < w ? a + 3 : a;
                for (int c = 0; c < 3; ++c)
                    d[3 * x + c] = uchar((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
            }
        }
        return out;
    }
    std::vector<uint32_t> buf0(static_cast<size_t>(w)), buf1(static_cast<size_t>(w));
    for (int y = 0; y < hh; ++y) {
        const uint32_t *r0 = rowAsArgb(image, 2 * y, buf0);
        const uint32_t *r1 = 2 * y + 1 < h ? rowAsArgb(image, 2 * y + 1, buf1) : r0;
        uchar *d = out.scanLine(y);
        for (int x = 0; x < hw; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
            const uint32_t p[4] = {r0[x0], r0[x1], r1[x0], r1[x1]};
            uint32_t sum[4] = {0, 0, 0, 0};
            for (uint32_t v : p)
                for (int c = 0; c < 4; ++c)
                    sum[c] += (v >> (8 * c)) & 0xFFu;
            if (alpha) {
                uint32_t px = 0;
                for (int c = 0; c < 4; ++c)
                    px |= ((sum[c] + 2) / 4) << (8 * c);
                reinterpret_cast<uint32_t *>(d)[x] = px;
            } else {
                // Blue, green, red from the low byte up, as Format_BGR888 stores them.
                for (int c = 0; c < 3; ++c)
                    d[3 * x + c] = uchar((sum[c] + 2) / 4);
            }
        }
    }
    return out;
}

namespace {

// The picture smoothly scaled to `size` from a copy at least that large (so each
// target pixel comes from at most two source pixels a side: bilinear is enough).
// Paints into a new image, so no converted copy of the source is made. Any thread.
QImage smoothCopy(const QImage &source, const QSize &size)
{
    QImage out(size, source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return out;
    if (source.hasAlphaChannel())
        out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRect(QPoint(), size), source);
    p.end();
    return out;
}

// Draws a part of a three-byte blue-green-red picture at its own size as 32-bit pixels:
// the toolkit's generic path converts such pixels several times slower, and this is
// the first frame of every picture shown at its natural size. A band of rows at a time
// through one small buffer, so no page of a picture-sized copy is ever touched. Four
// pixels are read as three words and written as four.
void drawUnscaledBgr(QPainter &painter, const QImage &bgr, const QRect &area)
{
    constexpr int bandRows = 16;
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
        painter.drawImage(QPoint(area.x(), area.y() + top), band, QRect(0, 0, w, rows));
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
    m_levels.clear();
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
    m_levels.clear();
    invalidate();
    // An opaque bitmap covers every pixel of the surface: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent, m_picture.kind() == Picture::Kind::Bitmap && !m_picture.isEmpty() &&
                                              !m_picture.image().hasAlphaChannel());
    update();
}

void PictureSurface::invalidate()
{
    m_scaled = QPixmap();
    m_refined = false;
    m_refineTimer->stop();
}

void PictureSurface::dropBackgroundWork()
{
    // A job's results belong to the picture it started for; the worker stops at the
    // next copy and whatever it still makes is let go of.
    for (QFutureWatcher<QImage> **job : {&m_levelJob, &m_scaleJob}) {
        if (!*job)
            continue;
        (*job)->future().cancel();
        (*job)->disconnect(this);
        (*job)->deleteLater();
        *job = nullptr;
    }
}

bool PictureSurface::copiesPending() const
{
    return m_levelJob || m_scaleJob;
}

void PictureSurface::waitForCopies()
{
    while (copiesPending()) {
        for (QFutureWatcher<QImage> *job : {m_levelJob, m_scaleJob})
            if (job)
                job->waitForFinished();
        QCoreApplication::sendPostedEvents();
    }
}

QSize PictureSurface::deviceSize() const
{
    const qreal dpr = devicePixelRatioF();
    return QSize(qRound(width() * dpr), qRound(height() * dpr));
}

void PictureSurface::refineNow()
{
    m_refineTimer->stop();
    if (isRefined() || m_picture.kind() == Picture::Kind::Metafile || m_picture.isEmpty())
        return;
    if (m_scaleJob) {
        m_scaleJob->future().cancel();
        m_scaleJob->disconnect(this);
        m_scaleJob->deleteLater();
        m_scaleJob = nullptr;
    }
    m_refined = true;
    m_refinedFor = size();
    m_scaled = QPixmap();
    const QSize devSize = deviceSize();
    if (cacheAllowed() && !devSize.isEmpty() && !drawnAsIs(devSize)) {
        const QImage &source = levelFor(devSize);
        m_scaled = QPixmap::fromImage(source.size() == devSize && source.format() == QImage::Format_RGB32
                                          ? source
                                          : smoothCopy(source, devSize));
        m_scaled.setDevicePixelRatio(devicePixelRatioF());
    }
    update();
}

void PictureSurface::refineInBackground()
{
    if (isRefined() || m_scaleJob || m_picture.kind() == Picture::Kind::Metafile || m_picture.isEmpty())
        return;
    const QSize devSize = deviceSize();
    if (!cacheAllowed() || devSize.isEmpty() || drawnAsIs(devSize)) {
        // Too large to keep, or the picture itself at its own size: from now on the
        // exposed part is drawn from it.
        m_refined = true;
        m_refinedFor = size();
        update();
        return;
    }
    const int wanted = levelIndexFor(devSize);
    if (wanted >= m_levels.size() || m_levels[wanted].isNull()) {
        makeLevelsInBackground(wanted); // refinement is tried again when they are there
        return;
    }
    const QImage source = m_levels[wanted];
    const QSize forSize = size();
    m_scaleJob = startJob(this, [source, devSize](QPromise<QImage> &promise) {
        if (!promise.isCanceled())
            promise.addResult(smoothCopy(source, devSize));
    });
    QFutureWatcher<QImage> *job = m_scaleJob;
    connect(job, &QFutureWatcherBase::finished, this, [this, job, forSize] {
        job->deleteLater();
        if (job != m_scaleJob)
            return;
        m_scaleJob = nullptr;
        if (size() != forSize || isRefined() || job->future().resultCount() < 1)
            return;
        m_scaled = QPixmap::fromImage(job->future().takeResult());
        m_scaled.setDevicePixelRatio(devicePixelRatioF());
        m_refined = true;
        m_refinedFor = forSize;
        update();
    });
}

int PictureSurface::levelIndexFor(const QSize &target) const
{
    // Go down while the next level is still at least as large as the target.
    QSize level = m_picture.image().size();
    int index = 0;
    for (;;) {
        const QSize next((level.width() + 1) / 2, (level.height() + 1) / 2);
        if (next.width() < target.width() || next.height() < target.height() || next.width() < 2 ||
            next.height() < 2)
            return index;
        level = next;
        ++index;
    }
}

const QImage &PictureSurface::levelFor(const QSize &target)
{
    const int wanted = levelIndexFor(target);
    if (m_levels.isEmpty())
        m_levels.append(m_picture.image());
    while (m_levels.size() <= wanted)
        m_levels.append(QImage());
    for (int i = 1; i <= wanted; ++i)
        if (m_levels[i].isNull())
            m_levels[i] = halvedImage(m_levels[i - 1]);
    return m_levels[wanted];
}

const QImage &PictureSurface::nearestReadyLevel(int wanted)
{
    if (m_levels.isEmpty())
        m_levels.append(m_picture.image());
    int ready = std::min(wanted, int(m_levels.size()) - 1);
    while (ready > 0 && m_levels[ready].isNull())
        --ready;
    if (ready < wanted)
        makeLevelsInBackground(wanted);
    return m_levels[ready];
}

void PictureSurface::makeLevelsInBackground(int wanted)
{
    if (m_levelJob)
        return; // the running job's end asks again
    while (m_levels.size() <= wanted)
        m_levels.append(QImage());
    int from = wanted;
    while (from > 0 && m_levels[from].isNull())
        --from;
    if (from == wanted)
        return;
    const QImage source = m_levels[from];
    const int count = wanted - from;
    m_levelJob = startJob(this, [source, count](QPromise<QImage> &promise) {
        QImage level = source;
        for (int i = 0; i < count && !promise.isCanceled(); ++i) {
            level = halvedImage(level);
            promise.addResult(level, i);
        }
    });
    QFutureWatcher<QImage> *job = m_levelJob;
    connect(job, &QFutureWatcherBase::resultReadyAt, this, [this, job, from](int i) {
        if (job != m_levelJob)
            return;
        const int index = from + 1 + i;
        if (index < m_levels.size() && m_levels[index].isNull())
            m_levels[index] = job->resultAt(i);
        update();
    });
    connect(job, &QFutureWatcherBase::finished, this, [this, job] {
        job->deleteLater();
        if (job != m_levelJob)
            return;
        m_levelJob = nullptr;
        // A later zoom step may want a copy further down; the next paint asks for it.
        update();
        if (!isRefined() && !m_refineTimer->isActive())
            m_refineTimer->start();
    });
}

bool PictureSurface::drawnAsIs(const QSize &devSize) const
{
    // At its natural size a picture of the decoded layout is drawn straight from its own
    // pixels (drawUnscaledBgr): a converted copy would only double its memory.
    const QImage &image = m_picture.image();
    return devSize == image.size() && devicePixelRatioF() == 1 && image.format() == QImage::Format_BGR888;
}

bool PictureSurface::cacheAllowed() const
{
    // A scaled copy no larger than the screen (and a little more for ratios).
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize s = screen ? screen->size() * screen->devicePixelRatio() : QSize(1920, 1080);
    const qreal dpr = devicePixelRatioF();
    return qint64(width() * dpr) * qint64(height() * dpr) <= qint64(s.width()) * s.height() * 3 / 2;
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
    if (!isRefined())
        invalidate();
    if (!m_scaled.isNull()) {
        painter.drawPixmap(exposed, m_scaled,
                           QRectF(QPointF(exposed.topLeft()) * dpr, QSizeF(exposed.size()) * dpr));
        paintSharpIcons(painter, exposed);
        return;
    }
    const QSize devSize = deviceSize();
    if (devSize.isEmpty())
        return;
    // Never wait for a copy here: the nearest one there is, the right one when it arrives.
    const QImage &source = nearestReadyLevel(levelIndexFor(devSize));
    const qreal sx = qreal(source.width()) / width(), sy = qreal(source.height()) / height();
    const QRectF src(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx, exposed.height() * sy);
    if (sx == 1 && sy == 1 && dpr == 1 && source.format() == QImage::Format_BGR888) {
        // At its natural size: no scaling, only the pixels' layout.
        drawUnscaledBgr(painter, source, exposed & source.rect());
    } else {
        // Until the pause after a change, the nearest pixel of the nearest halved copy.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, m_refined);
        painter.drawImage(QRectF(exposed), source, src);
    }
    paintSharpIcons(painter, exposed);
    if (!m_refined && !m_refineTimer->isActive() && !m_scaleJob)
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
