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
// (a zoom step) the exposed part is drawn at once by nearest pixel straight from the
// picture, at a cost that follows the exposed area, never the picture's size. A moment
// later, when no further step follows, the surface refines: reduced, it keeps an
// area-averaged copy of the part around what is visible (a margin, at most a screen
// and a half), made on a worker thread from the picture itself and drawn as it is;
// scrolled past that part, it makes the copy again for the new place, and as every
// copy's pixels depend only on the size, never on the part, no seam shows. Enlarged,
// it draws the exposed part smoothly. At its natural size the picture is drawn from
// its own pixels. Copies keep the picture's 24-bit layout and are dropped when the
// picture or the size changes.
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

    // Refines now, on this thread, instead of after the pause (tests, benchmarks).
    void refineNow();
    // Whether copies are being made on the worker; waits for them (tests, benchmarks).
    bool copiesPending() const;
    void waitForCopies();
    bool isRefined() const { return m_refined && m_refinedFor == size(); }
    // Whether a reduced copy is kept, its bytes, and the part of the surface (in device
    // pixels) it covers (tests, benchmarks).
    bool holdsScaledCopy() const { return !m_copy.isNull(); }
    qsizetype copyBytes() const { return m_copy.sizeInBytes(); }
    QRect copyRect() const { return m_copy.isNull() ? QRect() : m_copyRect; }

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
    void moveEvent(QMoveEvent *event) override;

private:
    void paintBitmap(QPainter &painter, const QRect &exposed);
    void paintSharpIcons(QPainter &painter, const QRect &exposed);
    void takePicture(Picture picture);
    bool drawnAsIs(const QSize &devSize) const;
    bool reduced(const QSize &devSize) const;
    void invalidate();
    QRect wantedCopyRect() const;
    bool copyCovers(const QRect &devRect) const;
    void markRefined(); // smooth drawing is due for the present size
    void refineInBackground();
    void dropBackgroundWork();
    QSize deviceSize() const;

    Picture m_picture;
    QList<SharpIcon> m_sharpIcons;
    bool m_autoSize = false;
    // The area-averaged copy of the part m_copyRect of the surface at device size m_copyFor.
    QImage m_copy;
    QRect m_copyRect;
    QSize m_copyFor;
    QFutureWatcher<QImage> *m_copyJob = nullptr; // the worker's copy for a part
    QRect m_copyJobRect; // the part and size it is making
    QSize m_copyJobFor;
    QRect m_lastExposed;    // device pixels of the latest paint, where nothing better says what is seen
    bool m_refined = false; // smooth drawing is due (after the pause that follows a change)
    QSize m_refinedFor;     // the size it is due for: a hidden surface gets no resize events
    QTimer *m_refineTimer = nullptr;
};

// The part `part` (in the pixels of the result's full size) of the picture scaled to
// `size` by area averaging: every pixel is the mean of the picture's area it covers,
// partly covered pixels weighed by the part they cover. A pixel depends only on the
// picture, size and its own place, so parts of one size fit together without a seam.
// Gives Format_BGR888 (the layout of the decoded pictures, three bytes a pixel), or
// Format_ARGB32_Premultiplied when the picture has alpha. Safe to call on any thread;
// gives a null image when `cancelled` answers true while it works.
QImage reducedPart(const QImage &image, const QSize &size, const QRect &part,
                   const std::function<bool()> &cancelled = {});
