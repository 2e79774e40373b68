/*
 * Builds labels and buttons that are ready to use, with name, place, font, colours and cursor set
 * in one call. The makers pass a new child through named, which skips the geometry when the
 * rectangle is null, and return it owned by its parent.
 */
#include "shell/controls/ControlFactory.h"

#include "shell/controls/Controls.h"

#include <QToolButton>

namespace ControlFactory
{

QFont pixelFont(int pixels, bool bold, bool italic, bool underline)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    // A pixel size keeps the text the same height whatever the screen's font resolution; it must
    // be above zero.
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

void setTextColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    // Labels draw with WindowText and editing fields with Text, so both roles are set.
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

ClickLabel *hotSpot(QWidget *parent, const char *name, QRect geometry)
{
    auto *l = named(new ClickLabel(parent), name, geometry);
    l->setCursor(Qt::PointingHandCursor);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

QLabel *transparentLabel(QWidget *parent, const char *name, QRect geometry, const QString &text, const QFont &font,
                         const QColor &color)
{
    auto *l = named(new QLabel(text, parent), name, geometry);
    l->setFont(font);
    setTextColor(l, color);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

QToolButton *stripButton(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                         const QString &hint)
{
    auto *b = named(new QToolButton(parent), name, geometry);
    b->setAutoRaise(true);
    b->setText(caption);
    b->setToolTip(hint);
    b->setFont(pixelFont(11, true));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    QPalette pal = b->palette();
    // Without a group this sets the colour for the disabled state too, so the dimmed colour has to
    // be set after it.
    pal.setColor(QPalette::ButtonText, Qt::white);
    // The same dimmed caption as the strips' style sheet gives, for buttons outside them.
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6e, 0x6e, 0x6e));
    b->setPalette(pal);
    return b;
}

} // namespace ControlFactory
