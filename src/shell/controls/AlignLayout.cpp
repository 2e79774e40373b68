/*
 * Docks child widgets against the edges of the parent by cutting strips off a shrinking free
 * rectangle. The entry list pairs layout items with alignments, and its order decides which child
 * lies nearer the edge. A docked child's current height or width is taken as its thickness, so
 * that size must be set before the layout runs.
 */
#include "shell/controls/AlignLayout.h"

#include <QWidget>
#include <QWidgetItem>

AlignLayout::AlignLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    setSizeConstraint(QLayout::SetNoConstraint);
}

AlignLayout::~AlignLayout()
{
    // The layout owns the items it still holds, and one handed out by takeAt belongs to the
    // caller. Deleting a QWidgetItem leaves its widget alive.
    for (const Entry &e : m_entries)
        delete e.item;
}

void AlignLayout::add(QWidget *w, Align align)
{
    addChildWidget(w);
    m_entries.append({new QWidgetItem(w), align});
    invalidate();
}

void AlignLayout::setAlign(QWidget *w, Align align)
{
    for (Entry &e : m_entries) {
        if (e.item->widget() == w) {
            e.align = align;
            invalidate();
            // Places the children at once instead of waiting for the posted layout request.
            activate();
            return;
        }
    }
}

AlignLayout::Align AlignLayout::align(const QWidget *w) const
{
    for (const Entry &e : m_entries)
        if (e.item->widget() == w)
            return e.align;
    // A widget that is not in the layout is also reported as Client.
    return Client;
}

void AlignLayout::addItem(QLayoutItem *item)
{
    m_entries.append({item, Client});
}

QLayoutItem *AlignLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].item : nullptr;
}

QLayoutItem *AlignLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return m_entries.takeAt(index).item;
}

int AlignLayout::count() const
{
    return int(m_entries.size());
}

QSize AlignLayout::sizeHint() const
{
    // With no size constraint and zero hints, the children's sizes put no limit on the parent.
    return QSize(0, 0);
}

QSize AlignLayout::minimumSize() const
{
    return QSize(0, 0);
}

void AlignLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    QRect free = contentsRect();
    // isHidden is used because isVisible is also false while a parent is not shown yet.
    auto visible = [](const Entry &e) { return e.item->widget() && !e.item->widget()->isHidden(); };
    for (Align pass : {Top, Bottom, Left, Right, Client}) {
        for (const Entry &e : m_entries) {
            if (e.align != pass || !visible(e))
                continue;
            QWidget *w = e.item->widget();
            switch (pass) {
            case Top: {
                const int h = w->height();
                w->setGeometry(free.left(), free.top(), free.width(), h);
                free.setTop(free.top() + h);
                break;
            }
            case Bottom: {
                const int h = w->height();
                // QRect::bottom is top + height - 1. With free rows 0 to 99 and a height of 20,
                // the child starts at 80 and the free part then ends at 79.
                w->setGeometry(free.left(), free.bottom() + 1 - h, free.width(), h);
                free.setBottom(free.bottom() - h);
                break;
            }
            case Left: {
                const int wd = w->width();
                w->setGeometry(free.left(), free.top(), wd, free.height());
                free.setLeft(free.left() + wd);
                break;
            }
            case Right: {
                const int wd = w->width();
                w->setGeometry(free.right() + 1 - wd, free.top(), wd, free.height());
                free.setRight(free.right() - wd);
                break;
            }
            case Client:
                w->setGeometry(free);
                break;
            }
        }
    }
}
