#pragma once

#include <QImage>
#include <QLabel>
#include <QPen>
#include <QPixmap>
#include <QWidget>

// A label that reports clicks, double clicks and mouse moves (with or without a
// button held): the hot spots of the chrome and the plain labels share it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void mouseMoved(Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    bool m_pressed = false;
};

// A picture control for artwork: draws its pixmap at natural size, or stretched
// to its own bounds. Auto size makes the control take the picture's size.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPixmap(const QPixmap &pixmap);
    const QPixmap &pixmap() const { return m_pixmap; }
    void setStretch(bool on);
    bool stretch() const { return m_stretch; }
    void setAutoSize(bool on);

Q_SIGNALS:
    void doubleClicked();
    void mouseMoved(Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    QPixmap m_pixmap;
    bool m_stretch = false;
    bool m_autoSize = false;
};

// A shape control: rectangle or ellipse with a pen and an optional fill.
class ShapeControl : public QWidget {
    Q_OBJECT
public:
    enum Kind { Rectangle, Ellipse };
    explicit ShapeControl(Kind kind, QWidget *parent = nullptr);

    void setPen(const QPen &pen);
    void setBrush(const QBrush &brush);

Q_SIGNALS:
    void mouseMoved(Qt::KeyboardModifiers modifiers, QPoint pos);
    // A press on the shape; only a shape with a receiver for it takes the press.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void drawShape(QPainter &p) const;

    Kind m_kind;
    QPen m_pen;
    QBrush m_brush;
    QPixmap m_ellipse; // the antialiased ellipse at the device pixel ratio, drawn once per size
};

// A panel: a black surface with an optional caption painted at its right or
// centre, and an optional one-pixel lowered bevel around its children.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget *parent = nullptr);

    void setCaption(const QString &caption, Qt::Alignment alignment, const QFont &font, const QColor &color);
    QString caption() const { return m_caption; }
    void setLoweredBevel(bool on);
    void setColor(const QColor &color);
    QColor color() const;

Q_SIGNALS:
    void mouseMoved(Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    QString m_caption;
    Qt::Alignment m_captionAlign = Qt::AlignCenter;
    QFont m_captionFont;
    QColor m_captionColor;
    bool m_lowered = false;
};
