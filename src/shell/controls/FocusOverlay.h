#pragma once

#include <QWidget>

// A keyboard focus mark drawn over other controls (a zone's frame, a strip item's ring):
// never in the pointer's way, never takes the focus itself, hidden until placed.
class FocusOverlay : public QWidget
{
public:
    FocusOverlay(QWidget *parent, const QString &name) : QWidget(parent)
    {
        setObjectName(name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
};
