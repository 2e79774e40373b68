#pragma once

#include "picture/Picture.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QTimer;
template <typename T> class QFutureWatcher;

// The picture surface: shows its picture stretched to its own bounds, which may be
// far larger than the display area or lie partly outside it. Metafiles are played
// as vectors at the displayed size. Bitmaps repaint fast: right after a new size
// (a zoom step) the exposed part is drawn at once from the nearest of a chain of
// halved copies that is already there, so strong zoom-outs never touch the full
// picture; copies still missing are made on a worker thread and the surface repaints
// from them when they arrive. A moment later, when no further step follows, the
// surface refines: it keeps a smoothly scaled copy for its size while that copy is no
// larger than the screen (made on the worker too; repaints are then blits), and
// otherwise draws the exposed part smoothly. The copies keep the picture's 24-bit
// layout and are dropped when the picture changes.
class PictureSurface : public QWidget {
    Q_OBJECT
public:
    explicit PictureSurface(QWidget *parent = nullptr);
    ~PictureSurface() override;

    // Auto size: a new picture makes the surface take the picture's natural size.
    void setAutoSize(bool on) { m_autoSize = on; }
    void setPicture(const Picture &picture);
    const Picture &picture() const { return m_picture; }
    void clear() { setPicture(Picture()); }
    // Replaces the picture on show with the bitmap change makes of it, keeping the
    // surface's size and place (a zoom stays). The surface lets go of the picture
    // while change runs, so pixels edited in place are copied only when another
    // holder (Image_buf) still shares them. If change throws, what it left of the
    // picture stays on show.
    void changePicture(const std::function<QImage(Picture &)> &change);

    // Icons painted into the picture at 32 x 32 (a map's icon zones), to be drawn again at
    // the screen's own resolution where it has more pixels than the picture: over the
    // picture's pixels from before the icon (under), the part of icon (drawn at that ratio)
    // from iconOffset. rect is in the picture's pixels. The picture itself, which is what is
    // saved and copied, keeps the icons it was painted with. A new or changed picture drops them.
    struct SharpIcon {
        QRect rect;
        QPoint iconOffset;
        QImage under;
        QImage icon;
    };
    void setSharpIcons(QList<SharpIcon> icons);
    const QList<SharpIcon> &sharpIcons() const { return m_sharpIcons; }

    // The halved copy used for a target size (level 0 is the picture itself), made
    // here and now if it is missing; exposed for the benchmarks and tests.
    const QImage &levelFor(const QSize &target);
    // Refines now, on this thread, instead of after the pause (tests, benchmarks).
    void refineNow();
    // Whether copies are being made on the worker; waits for them (tests, benchmarks).
    bool copiesPending() const;
    void waitForCopies();
    bool isRefined() const { return m_refined && m_refinedFor == size(); }
    // Whether a smooth copy for the surface's size is kept (tests).
    bool holdsScaledCopy() const { return !m_scaled.isNull(); }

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
    void paintSharpIcons(QPainter &painter, const QRect &exposed);
    void takePicture(Picture picture);
    bool drawnAsIs(const QSize &devSize) const;
    bool cacheAllowed() const;
    void invalidate();
    int levelIndexFor(const QSize &target) const;
    const QImage &nearestReadyLevel(int wanted);
    void makeLevelsInBackground(int wanted);
    void refineInBackground();
    void dropBackgroundWork();
    QSize deviceSize() const;

    Picture m_picture;
    QList<SharpIcon> m_sharpIcons;
    bool m_autoSize = false;
    QList<QImage> m_levels; // m_levels[i] is the picture halved i times; null until made
    QPixmap m_scaled;       // the picture at the surface's size, when small enough to keep
    // The worker's jobs: the missing halved copies, and the smooth copy for the size.
    QFutureWatcher<QImage> *m_levelJob = nullptr;
    QFutureWatcher<QImage> *m_scaleJob = nullptr;
    bool m_refined = false; // smooth drawing is due (after the pause that follows a change)
    QSize m_refinedFor;     // the size it is due for: a hidden surface gets no resize events
    QTimer *m_refineTimer = nullptr;
};

// A copy of the picture at half its width and height (each rounded up), every
// pixel the mean of the 2x2 block it covers. Gives Format_BGR888 (the layout of the
// decoded pictures, three bytes a pixel), or Format_ARGB32_Premultiplied when the
// picture has alpha. Safe to call on any thread.
QImage halvedImage(const QImage &image);
