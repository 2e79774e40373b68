#include "shell/artwork/Painting.h"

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

QIcon iconOf(std::initializer_list<int> sizes, const std::function<QPixmap(int, qreal)> &make)
{
    QIcon icon;
    for (const qreal dpr : {1.0, 2.0})
        for (const int s : sizes)
            icon.addPixmap(make(s, dpr));
    return icon;
}

QIcon gridIcon(std::initializer_list<int> sizes, const std::function<void(QPainter &)> &draw)
{
    return iconOf(sizes, [&draw](int s, qreal dpr) { return gridDrawn(s, dpr, draw); });
}

} // namespace Artwork::detail
