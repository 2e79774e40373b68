#include "maps/DragManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

DragManager::DragManager(QWidget *root, QObject *parent) : QObject(parent), m_root(root) {}

DragManager::~DragManager()
{
    if (m_dragged)
        stop();
}

void DragManager::addTarget(QWidget *target, Over over, Drop drop)
{
    m_targets.push_back(Target{target, std::move(over), std::move(drop)});
}

void DragManager::begin(QWidget *dragged)
{
    if (m_dragged)
        stop();
    m_dragged = dragged;
    // The application-level filter sees Esc wherever the focus is.
    // The button's own implicit grab keeps the pointer's events coming to the window.
    qApp->installEventFilter(this);
}

void DragManager::end(QWidget *dragged)
{
    if (m_dragged && m_dragged == dragged) {
        stop();
        Q_EMIT finished();
    }
}

void DragManager::stop()
{
    m_dragged = nullptr;
    qApp->removeEventFilter(this);
}

const DragManager::Target *DragManager::targetAt(QPoint global) const
{
    const QPoint inRoot = m_root->mapFromGlobal(global);
    if (!m_root->rect().contains(inRoot))
        return nullptr;
    QWidget *under = m_root->childAt(inRoot);
    if (!under)
        return nullptr;
    // The control itself: a child control with no handler of its own (a tool strip
    // over the display area) does not pass the drag on to its parent.
    for (const Target &t : m_targets)
        if (t.widget == under && t.widget->isVisible())
            return &t;
    return nullptr;
}

bool DragManager::over(QPoint global)
{
    const Target *t = targetAt(global);
    if (!t || !t->over)
        return false;
    return t->over(t->widget, m_dragged, t->widget->mapFromGlobal(global));
}

void DragManager::release(QPoint global)
{
    QWidget *dragged = m_dragged;
    const Target *t = targetAt(global);
    const bool accepted = over(global);
    stop();
    Q_EMIT finished();
    if (!accepted || !t || !t->drop) {
        Q_EMIT cancelled();
        return;
    }
    // After the release has returned and the button's grab is gone: a drop may open
    // a dialog, which would get no pointer under a live grab.
    QPointer<QWidget> sender = t->widget;
    QPointer<QWidget> draggedLater = dragged;
    const QPoint local = sender->mapFromGlobal(global);
    const Drop drop = t->drop;
    QTimer::singleShot(0, this, [drop, sender, draggedLater, local] {
        if (sender)
            drop(sender, draggedLater, local);
    });
}

bool DragManager::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_dragged)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Esc belongs to the drag while it lasts, not to the window's shortcut.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            stop();
            Q_EMIT finished();
            Q_EMIT cancelled();
            return true;
        }
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // Seen by the widget it is delivered to; the window's own copy passes on so
        // that the toolkit's button bookkeeping stays right.
        if (!watched->isWidgetType())
            break;
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint global = e->globalPosition().toPoint();
        if (event->type() == QEvent::MouseMove) {
            over(global);
        } else if (e->button() == Qt::RightButton) {
            stop();
            Q_EMIT finished();
            Q_EMIT cancelled();
        } else if (event->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton) {
            release(global);
        }
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
