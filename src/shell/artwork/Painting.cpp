#include "shell/artwork/Painting.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QList>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Artwork::detail
{

namespace
{

qreal saneRatio(qreal dpr)
{
    if (!std::isfinite(dpr) || dpr <= 0)
        return 1.0;
    return std::clamp(dpr, 0.5, 8.0);
}

} // namespace

QImage canvas(QSize logical, qreal dpr, const QColor &fill)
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

namespace
{

// Draws an icon's pictures when they are first asked for, at the ratio of the
// device they are painted on, so a window at one ratio never draws the other's;
// each drawn ratio is kept. Choosing among sizes and making the disabled and
// active looks is left to a plain pixmap icon that holds what has been drawn.
class DrawnIconEngine final : public QIconEngine
{
public:
    DrawnIconEngine(QList<int> sizes, std::function<QPixmap(int, qreal)> make)
        : m_sizes(std::move(sizes)), m_make(std::move(make))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        const qreal dpr = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        drawnAt(dpr).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawnAt(1.0).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawnAt(1.0).pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (!(scale > 0))
            scale = 1.0;
        // `size` is in device pixels; the held icon works in logical ones.
        const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
        return drawnAt(scale).pixmap(logical, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> out;
        for (const int s : m_sizes)
            out.append(QSize(s, s));
        return out;
    }
    bool isNull() override { return m_sizes.isEmpty(); }
    QString key() const override { return QStringLiteral("GlimmerDrawnIcon"); }
    QIconEngine *clone() const override
    {
        auto *copy = new DrawnIconEngine(m_sizes, m_make);
        copy->m_drawn = m_drawn;
        copy->m_ratios = m_ratios;
        return copy;
    }

private:
    const QIcon &drawnAt(qreal dpr)
    {
        if (!std::isfinite(dpr) || dpr <= 0)
            dpr = 1.0;
        if (!m_ratios.contains(dpr)) {
            m_ratios.append(dpr);
            for (const int s : m_sizes)
                m_drawn.addPixmap(m_make(s, dpr));
        }
        return m_drawn;
    }

    QList<int> m_sizes;
    std::function<QPixmap(int, qreal)> m_make;
    QIcon m_drawn;
    QList<qreal> m_ratios;
};

} // namespace

QIcon iconOf(std::initializer_list<int> sizes, const std::function<QPixmap(int, qreal)> &make)
{
    return QIcon(new DrawnIconEngine(QList<int>(sizes), make));
}

QIcon gridIcon(std::initializer_list<int> sizes, const std::function<void(QPainter &)> &draw)
{
    // Kept by value: the pictures are drawn later, when first asked for.
    return iconOf(sizes, [draw](int s, qreal dpr) { return gridDrawn(s, dpr, draw); });
}

} // namespace Artwork::detail
