#include "shell/Termination.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QWidget>

Termination::Termination(int mainLoopLevel, QObject *parent) : QObject(parent), m_mainLoopLevel(mainLoopLevel)
{
    // Polled rather than done at once: a handler that gets Cancel may open the next
    // dialog, and the window may only close once that handler has returned.
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &Termination::step);
}

void Termination::setMainWindow(QWidget *window, std::function<void()> finish)
{
    m_window = window;
    m_finish = std::move(finish);
}

void Termination::request()
{
    if (m_requested)
        return;
    m_requested = true;
    m_timer.start();
    step();
}

void Termination::step()
{
    bool closedOne = false;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == m_window || !w->isVisible() || !w->isModal())
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
        closedOne = true;
    }
    if (closedOne || !m_window || QApplication::activeModalWidget() ||
        QThread::currentThread()->loopLevel() > m_mainLoopLevel)
        return;
    m_timer.stop();
    m_finish();
}
