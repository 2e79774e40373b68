#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <type_traits>

class ClickLabel;
class Panel;
class QLabel;
class QToolButton;

// Makes the window's controls the way the designed form has them: named after
// their documented names, at their designed place and size, in the designed faces.
namespace ControlFactory
{

// The designed face at a pixel size ("MS Sans Serif", substituted on Linux).
QFont pixelFont(int pixels, bool bold, bool italic = false, bool underline = false);
void setTextColor(QWidget *w, const QColor &c);

template <class W>
W *named(W *w, const char *name, QRect geometry = {})
{
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QWidget, W>) {
        if (!geometry.isNull())
            w->setGeometry(geometry);
    }
    return w;
}

// A transparent hot spot of the chrome with the pointing-hand cursor.
ClickLabel *hotSpot(QWidget *parent, const char *name, QRect geometry);
QLabel *transparentLabel(QWidget *parent, const char *name, QRect geometry, const QString &text, const QFont &font,
                         const QColor &color);
// A flat button of a tool strip or pop-up panel: bold 11-pixel caption, the hint
// as tooltip, no keyboard focus.
QToolButton *stripButton(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                         const QString &hint);

} // namespace ControlFactory
