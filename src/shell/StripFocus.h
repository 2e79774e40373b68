#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class StripFocusRing;

// Makes a strip of buttons and hot spots reachable from the keyboard while its
// items keep taking no focus of their own (a click on one never takes the keys
// from the list or the text). The strip is one stop of the window's Tab chain:
// Tab and Shift+Tab, and Left and Right, walk its visible items in strip order
// (top to bottom, then left to right) and leave it past either end; Enter or
// Space presses the item as a click does. The item with the focus carries a
// ring in the chrome's highlight colour, shows its status text as hovering
// does, and is announced to screen readers.
class StripFocus : public QObject {
    Q_OBJECT
public:
    explicit StripFocus(QWidget *strip);

    QWidget *strip() const { return m_strip; }
    // The item with the strip's focus, if any.
    QWidget *current() const { return m_current; }
    // The strip's items in order: buttons and hot spots that are visible, enabled
    // and take no focus of their own.
    QList<QWidget *> items() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(int key, Qt::KeyboardModifiers mods);
    void setCurrent(QWidget *item);
    void press(QWidget *item);
    void placeRing();
    void passFocusOn(bool forward);

    QWidget *m_strip;
    QPointer<QWidget> m_current;
    StripFocusRing *m_ring;
};
