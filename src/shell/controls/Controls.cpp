/*
 * Implements the small widgets the window is built from: a clickable label, a picture, a drawn
 * shape and a coloured panel. They turn on mouse tracking and report moves in their own
 * coordinates, even with no button held. Handled mouse events are accepted, which stops them from
 * travelling on to the parent widget. Setters store their values and request a repaint where the
 * look changes.
 */
#include "shell/controls/Controls.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

ClickLabel::ClickLabel(QWidget *parent) : QLabel(parent)
{
    setMouseTracking(true);
}

void ClickLabel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
    e->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *e)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // A click needs a left press that began here and a release inside the label, so dragging out
    // before letting go cancels it.
    if (e->button() == Qt::LeftButton && wasPressed && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
    e->accept();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *e)
{
    // Qt sends a double-click event in place of the second press. The pressed flag therefore stays
    // unset and the second release emits no further click: a double click gives clicked once, then
    // doubleClicked.
    if (e->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    e->accept();
}

void ClickLabel::mouseMoveEvent(QMouseEvent *e)
{
    Q_EMIT mouseMoved(e->modifiers(), e->position().toPoint());
    e->accept();
}

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void PictureBox::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    if (m_autoSize && !m_pixmap.isNull())
        resize(m_pixmap.deviceIndependentSize().toSize());
    update();
}

void PictureBox::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    // Turning auto size off leaves the control at its present size.
    if (on && !m_pixmap.isNull())
        resize(m_pixmap.deviceIndependentSize().toSize());
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (m_stretch) {
        // Fills the whole control, without keeping the picture's proportions.
        p.drawPixmap(rect(), m_pixmap);
        return;
    }
    p.drawPixmap(QPointF(0, 0), m_pixmap);
}

void PictureBox::mousePressEvent(QMouseEvent *e)
{
    e->accept();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    e->accept();
}

void PictureBox::mouseMoveEvent(QMouseEvent *e)
{
    Q_EMIT mouseMoved(e->modifiers(), e->position().toPoint());
    e->accept();
}

ShapeControl::ShapeControl(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ShapeControl::setPen(const QPen &pen)
{
    m_pen = pen;
    // The paint event compares just size and pixel ratio, so a change of pen must drop the cached
    // ellipse itself.
    m_ellipse = QPixmap();
    update();
}

void ShapeControl::setBrush(const QBrush &brush)
{
    m_brush = brush;
    m_ellipse = QPixmap();
    update();
}

void ShapeControl::drawShape(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing, m_kind == Ellipse);
    p.setPen(m_pen);
    p.setBrush(m_brush);
    // A stroke extends half its width to either side of the line. A 3-pixel pen in a 100 by 100
    // control is drawn on a 97 by 97 rectangle at 1.5, so its outer edge meets the bounds instead
    // of being cut off.
    const qreal half = m_pen.style() == Qt::NoPen ? 0.0 : m_pen.widthF() / 2.0;
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    if (m_kind == Ellipse)
        p.drawEllipse(r);
    else
        p.drawRect(r);
}

void ShapeControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_kind != Ellipse) {
        drawShape(p); // cheap
        return;
    }
    // An antialiased ellipse is flattened into many segments at every paint: keep it.
    const qreal dpr = devicePixelRatioF();
    const QSize devSize = (QSizeF(size()) * dpr).toSize();
    // An emptied cache has size 0 by 0 and so fails this test as soon as the control has a size.
    if (m_ellipse.size() != devSize || m_ellipse.devicePixelRatio() != dpr) {
        m_ellipse = QPixmap(devSize);
        // The ratio must be set before the painter opens, so that drawShape can use widget
        // coordinates on the larger pixmap.
        m_ellipse.setDevicePixelRatio(dpr);
        // A new pixmap has undefined content, and the area around the ellipse has to stay
        // see-through.
        m_ellipse.fill(Qt::transparent);
        QPainter cache(&m_ellipse);
        drawShape(cache);
    }
    p.drawPixmap(0, 0, m_ellipse);
}

void ShapeControl::mouseMoveEvent(QMouseEvent *e)
{
    Q_EMIT mouseMoved(e->modifiers(), e->position().toPoint());
    e->accept();
}

void ShapeControl::mousePressEvent(QMouseEvent *e)
{
    // The base class ignores the press, which lets it travel on to the parent when nobody listens
    // here.
    if (!isSignalConnected(QMetaMethod::fromSignal(&ShapeControl::mousePressed))) {
        QWidget::mousePressEvent(e);
        return;
    }
    Q_EMIT mousePressed(e->button(), e->modifiers(), e->position().toPoint());
    e->accept();
}

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    // Qt fills the background with the Window colour, the one setColor changes, before paintEvent
    // adds bevel and caption.
    setAutoFillBackground(true);
    setColor(Qt::black);
    setMouseTracking(true);
}

void Panel::setCaption(const QString &caption, Qt::Alignment alignment, const QFont &font, const QColor &color)
{
    m_caption = caption;
    m_captionAlign = alignment;
    m_captionFont = font;
    m_captionColor = color;
    update();
}

void Panel::setLoweredBevel(bool on)
{
    m_lowered = on;
    // The margin keeps a layout inside the panel, and the caption, off the bevel's pixels.
    setContentsMargins(on ? 1 : 0, on ? 1 : 0, on ? 1 : 0, on ? 1 : 0);
    update();
}

void Panel::setColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

QColor Panel::color() const
{
    return palette().color(QPalette::Window);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_lowered) {
        // A lowered one-pixel bevel: shadow on the top and left, light on the bottom and right.
        const QRect r = rect();
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    if (!m_caption.isEmpty()) {
        p.setFont(m_captionFont);
        p.setPen(m_captionColor);
        p.drawText(contentsRect().adjusted(4, 0, -4, 0), int(m_captionAlign | Qt::AlignVCenter), m_caption);
    }
}

void Panel::mouseMoveEvent(QMouseEvent *e)
{
    Q_EMIT mouseMoved(e->modifiers(), e->position().toPoint());
    e->accept();
}
