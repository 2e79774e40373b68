/*
 * Builds pictures through three factories, which set the kind together with the member that kind
 * uses, and answers size, pixels and drawing by branching on it. Bitmaps and icons work from their
 * QImage; a metafile is replayed by its Metafile, through renderMetafile where pixels are wanted.
 */
#include "picture/Picture.h"

#include "picture/PictureBuffer.h"
#include "picture/metafile/Metafile.h"

#include <QPainter>

Picture Picture::bitmap(const QImage &image)
{
    Picture p;
    p.m_kind = Kind::Bitmap;
    p.m_image = image;
    return p;
}

Picture Picture::icon(const QImage &image)
{
    Picture p;
    p.m_kind = Kind::Icon;
    p.m_image = image;
    return p;
}

Picture Picture::metafile(std::shared_ptr<const Metafile> metafile)
{
    Picture p;
    p.m_kind = Kind::Metafile;
    p.m_metafile = std::move(metafile);
    return p;
}

QSize Picture::size() const
{
    if (m_kind == Kind::Metafile)
        return m_metafile ? m_metafile->naturalSize() : QSize(0, 0);
    return m_image.isNull() ? QSize(0, 0) : m_image.size();
}

QImage Picture::toImage() const
{
    if (m_kind != Kind::Metafile)
        return m_image;
    return m_metafile ? renderMetafile(*m_metafile) : QImage();
}

void Picture::draw(QPainter &painter, const QPointF &at) const
{
    // isEmpty goes through size(), which is 0 x 0 for a metafile kind without records, so
    // m_metafile is not null below.
    if (isEmpty())
        return;
    if (m_kind == Kind::Metafile)
        m_metafile->draw(painter, QRectF(at, QSizeF(size())));
    else
        painter.drawImage(at, m_image);
}

QImage renderMetafile(const Metafile &metafile)
{
    const QSize size = metafile.naturalSize();
    QImage image = allocatePicture(size.width(), size.height(), QImage::Format_RGB32);
    // A new QImage starts with undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    metafile.draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}
