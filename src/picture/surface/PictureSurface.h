#pragma once

#include "picture/Picture.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

// The picture surface: shows its picture stretched to its own bounds, which may be
// far larger than the display area or lie partly outside it. Metafiles are played
// as vectors at the displayed size. Bitmaps repaint fast: the surface keeps a
// scaled copy for its current size as long as that copy is no larger than the
// screen, built from a chain of halved copies so that strong zoom-outs never
// rescale the full picture; beyond that only the exposed part is drawn.
class PictureSurface : public QWidget {
    Q_OBJECT
public:
    explicit PictureSurface(QWidget *parent = nullptr);

    // Auto size: a new picture makes the surface take the picture's natural size.
    void setAutoSize(bool on) { m_autoSize = on; }
    void setPicture(const Picture &picture);
    const Picture &picture() const { return m_picture; }
    void clear() { setPicture(Picture()); }

    // The halved copy used for a target size (level 0 is the picture itself);
    // exposed for the benchmarks and tests.
    const QImage &levelFor(const QSize &target);

Q_SIGNALS:
    void mousePressed(QMouseEvent *event);
    void mouseReleased(QMouseEvent *event);
    void mouseMoved(QMouseEvent *event);
    void doubleClicked(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void paintBitmap(QPainter &painter, const QRect &exposed);
    bool cacheAllowed() const;

    Picture m_picture;
    bool m_autoSize = false;
    QList<QImage> m_levels; // m_levels[i] is the picture halved i times (built on demand)
    QPixmap m_scaled;       // the picture at the surface's size, when small enough to keep
};

// A copy of the picture at half its width and height (each rounded up), every
// pixel the mean of the 2x2 block it covers. Gives Format_RGB32, or
// Format_ARGB32_Premultiplied when the picture has alpha.
QImage halvedImage(const QImage &image);
