#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// Ends the program when the system asks (a termination signal, the desktop session
// ending) the way a close does, even while a message box or question is open:
// every modal dialog is closed as Cancel, and once the handlers that waited on
// them have returned to the main event loop, finish runs (closing the main window,
// which writes the settings, then quitting). It exists before the main window, so
// that a request during start-up (its message boxes included) is kept until the
// window is there.
class Termination : public QObject {
public:
    // mainLoopLevel: how many event loops run when no dialog is open, 1 under
    // QApplication::exec().
    explicit Termination(int mainLoopLevel = 1, QObject *parent = nullptr);

    void setMainWindow(QWidget *window, std::function<void()> finish);
    void request();
    bool requested() const { return m_requested; }

private:
    void step();

    QWidget *m_window = nullptr;
    std::function<void()> m_finish;
    int m_mainLoopLevel;
    QTimer m_timer;
    bool m_requested = false;
};
