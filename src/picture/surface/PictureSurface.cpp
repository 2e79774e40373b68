#include "picture/surface/PictureSurface.h"

#include "picture/metafile/Metafile.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>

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
    QImage out(hw, hh, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    std::vector<uint32_t> buf0(static_cast<size_t>(w)), buf1(static_cast<size_t>(w));
    for (int y = 0; y < hh; ++y) {
        const uint32_t *r0 = rowAsArgb(image, 2 * y, buf0);
        const uint32_t *r1 = 2 * y + 1 < h ? rowAsArgb(image, 2 * y + 1, buf1) : r0;
        auto *d = reinterpret_cast<uint32_t *>(out.scanLine(y));
        for (int x = 0; x < hw; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
            const uint32_t p[4] = {r0[x0], r0[x1], r1[x0], r1[x1]};
            uint32_t sum[4] = {0, 0, 0, 0};
            for (uint32_t v : p)
                for (int c = 0; c < 4; ++c)
                    sum[c] += (v >> (8 * c)) & 0xFFu;
            uint32_t px = 0;
            for (int c = 0; c < 4; ++c)
                px |= ((sum[c] + 2) / 4) << (8 * c);
            d[x] = alpha ? px : (px | 0xFF000000u);
        }
    }
    return out;
}

PictureSurface::PictureSurface(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    m_refineTimer = new QTimer(this);
    m_refineTimer->setSingleShot(true);
    m_refineTimer->setInterval(40); // longer than the gap between wheel steps
    connect(m_refineTimer, &QTimer::timeout, this, &PictureSurface::refineNow);
}

void PictureSurface::setPicture(const Picture &picture)
{
    takePicture(picture);
    if (m_autoSize)
        resize(m_picture.size());
}

void PictureSurface::changePicture(const std::function<QImage(Picture &)> &change)
{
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

void PictureSurface::refineNow()
{
    m_refineTimer->stop();
    if (isRefined() || m_picture.kind() == Picture::Kind::Metafile || m_picture.isEmpty())
        return;
    m_refined = true;
    m_refinedFor = size();
    m_scaled = QPixmap();
    const qreal dpr = devicePixelRatioF();
    const QSize devSize(qRound(width() * dpr), qRound(height() * dpr));
    if (cacheAllowed() && !devSize.isEmpty()) {
        const QImage &source = levelFor(devSize);
        QImage scaled =
            source.size() == devSize ? source : source.scaled(devSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled = QPixmap::fromImage(std::move(scaled));
        m_scaled.setDevicePixelRatio(dpr);
    }
    update();
}

const QImage &PictureSurface::levelFor(const QSize &target)
{
    if (m_levels.isEmpty())
        m_levels.append(m_picture.image());
    // Go down while the next level is still at least as large as the target.
    int level = 0;
    for (;;) {
        const QSize next((m_levels[level].width() + 1) / 2, (m_levels[level].height() + 1) / 2);
        if (next.width() < target.width() || next.height() < target.height() || next.width() < 2 ||
            next.height() < 2)
            break;
        if (level + 1 >= m_levels.size())
            m_levels.append(halvedImage(m_levels[level]));
        ++level;
    }
    return m_levels[level];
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
    const QSize devSize(qRound(width() * dpr), qRound(height() * dpr));
    if (devSize.isEmpty())
        return;
    const QImage &source = levelFor(devSize);
    const qreal sx = qreal(source.width()) / width(), sy = qreal(source.height()) / height();
    const QRectF src(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx, exposed.height() * sy);
    // Until the pause after a change, the nearest pixel of the nearest halved copy.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_refined);
    painter.drawImage(QRectF(exposed), source, src);
    paintSharpIcons(painter, exposed);
    if (!m_refined && !m_refineTimer->isActive())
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
