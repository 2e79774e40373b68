/*
 * Lets the keyboard walk over controls that take no focus themselves: the strip widget holds the
 * real Qt focus, and m_current remembers which child stands for it. An event filter on the strip
 * turns focus and key events into setCurrent, press or passFocusOn. The candidates are gathered
 * afresh when focus arrives and on a key press, and placeRing then lays an overlay owned by the
 * window around the current item.
 */
#include "shell/StripFocus.h"

#include "shell/Accessibility.h"
#include "shell/controls/Controls.h"
#include "shell/controls/FocusOverlay.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

class StripFocusRing : public FocusOverlay {
public:
    explicit StripFocusRing(QWidget *parent) : FocusOverlay(parent, QStringLiteral("StripFocusRing")) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The list's hover colour, one pixel, like the strips' flat hover highlight.
        QPainter p(this);
        p.setPen(QPen(QColor(0xff, 0xff, 0x80), 1));
        // drawRect with this pen covers one pixel more than the rectangle's size; without the -1
        // the right and bottom edges would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

namespace
{

bool isItem(const QWidget *w)
{
    if (w->focusPolicy() != Qt::NoFocus)
        return false; // in the Tab chain by itself
    if (qobject_cast<const QAbstractButton *>(w))
        return true;
    // Hot spots: clickable labels with the hand cursor (the clock has none).
    return qobject_cast<const ClickLabel *>(w) && w->cursor().shape() == Qt::PointingHandCursor;
}

} // namespace

// The ring lies in the window, above everything, so the strip keeps only its own controls.
StripFocus::StripFocus(QWidget *strip)
    : QObject(strip), m_strip(strip), m_ring(new StripFocusRing(strip->window()))
{
    // Tab focus without click focus, so a click on the strip leaves the keys where they are.
    strip->setFocusPolicy(Qt::TabFocus);
    strip->installEventFilter(this);
}

QList<QWidget *> StripFocus::items() const
{
    QList<QWidget *> out;
    // isHidden() rather than isVisible(): an item still counts while only the strip or window
    // above it is not shown.
    for (QWidget *w : m_strip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (isItem(w) && !w->isHidden() && w->isEnabled() && w->width() > 0)
            out.append(w);
    std::stable_sort(out.begin(), out.end(), [](const QWidget *a, const QWidget *b) {
        // Items whose tops differ by less than half their height stand in one row.
        const int rowA = a->geometry().center().y(), rowB = b->geometry().center().y();
        // Heights 20 and 30 allow centres 10 pixels apart in one row, where x decides; at 11 the
        // upper one comes first.
        if (std::abs(rowA - rowB) > std::min(a->height(), b->height()) / 2)
            return rowA < rowB;
        return a->x() < b->x();
    });
    return out;
}

bool StripFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_strip)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const QList<QWidget *> all = items();
        if (all.isEmpty()) {
            passFocusOn(static_cast<QFocusEvent *>(event)->reason() != Qt::BacktabFocusReason);
            break;
        }
        // Other reasons, such as the window becoming active again, return to the item left
        // earlier, unless it has dropped out of the list.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Shift+Tab comes in at the end, also on the strip's first visit.
        if (reason == Qt::BacktabFocusReason)
            setCurrent(all.last());
        else if (reason == Qt::TabFocusReason || !all.contains(m_current.data()))
            setCurrent(all.first());
        else
            setCurrent(m_current);
        break;
    }
    case QEvent::FocusOut:
        m_ring->hide();
        break;
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries KeypadModifier and would fail the NoModifier test for
        // pressing.
        return keyPress(ke->key(), ke->modifiers() & ~Qt::KeypadModifier);
    }
    default:
        break;
    }
    return false;
}

bool StripFocus::keyPress(int key, Qt::KeyboardModifiers mods)
{
    const QList<QWidget *> all = items();
    const qsizetype at = all.indexOf(m_current.data());
    const bool forward = (key == Qt::Key_Tab && mods == Qt::NoModifier) || key == Qt::Key_Right;
    const bool backward = key == Qt::Key_Backtab || (key == Qt::Key_Tab && mods == Qt::ShiftModifier) || key == Qt::Key_Left;
    if (forward || backward) {
        // Without a current item in the list, at is -1 and the walk starts at the near end. With
        // three items and at 2, Tab gives 3, out of range: false lets Qt move the focus on, while
        // Right is swallowed.
        const qsizetype next = at < 0 ? (forward ? 0 : all.size() - 1) : at + (forward ? 1 : -1);
        if (next >= 0 && next < all.size()) {
            setCurrent(all.at(next));
            return true;
        }
        // Tab past the end leaves the strip; the arrows stop at its ends.
        return key == Qt::Key_Left || key == Qt::Key_Right;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && mods == Qt::NoModifier && at >= 0) {
        press(all.at(at));
        return true;
    }
    return false;
}

void StripFocus::setCurrent(QWidget *item)
{
    m_current = item;
    placeRing();
    if (!item)
        return;
    if (auto *spot = qobject_cast<ClickLabel *>(item)) {
        // Its status text, as the pointer resting on it shows.
        Q_EMIT spot->mouseMoved(Qt::NoModifier, spot->rect().center());
    } else if (!item->toolTip().isEmpty() && m_strip->isVisible()) {
        QToolTip::showText(item->mapToGlobal(QPoint(0, item->height())), item->toolTip(), item);
    }
    Accessibility::announceFocus(item);
}

void StripFocus::press(QWidget *item)
{
    if (auto *button = qobject_cast<QAbstractButton *>(item))
        button->click();
    else if (auto *spot = qobject_cast<ClickLabel *>(item))
        Q_EMIT spot->clicked();
    // The click may have hidden, moved or deleted the item; placeRing goes by m_current, a
    // QPointer that is null after a deletion.
    placeRing();
}

void StripFocus::placeRing()
{
    QWidget *item = m_current;
    if (!item || !m_strip->hasFocus() || item->isHidden()) {
        m_ring->hide();
        return;
    }
    const QRect r(item->mapTo(m_ring->parentWidget(), QPoint(0, 0)), item->size());
    // One pixel more on each side, so the frame surrounds the item without covering it: 20 by 10
    // at (5, 5) becomes 22 by 12 at (4, 4).
    m_ring->setGeometry(r.adjusted(-1, -1, 1, 1));
    m_ring->show();
    m_ring->raise();
}

void StripFocus::passFocusOn(bool forward)
{
    QWidget *w = m_strip;
    // The focus chain is circular: coming back to the strip means there is no other stop, and the
    // focus stays. The counter bounds the walk.
    for (int guard = 0; guard < 1000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == m_strip)
            return;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == m_strip->window()) {
            // The reason carries the direction, so another strip of this kind entered backwards
            // starts at its last item.
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}
