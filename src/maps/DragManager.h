#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

// The map's own drag and drop between controls of one window: once a drag is
// started, every pointer move is reported to the drag-over handler of the
// registered control under the pointer (found here: the implicit grab would send
// the moves to the pressed widget), and a left release over a control whose
// handler accepted drops there. Esc, the right button or a release anywhere else
// end the drag without a drop. While a drag runs, no mouse event reaches the
// controls themselves.
class DragManager : public QObject
{
    Q_OBJECT
public:
    // sender: the control under the pointer; local: the pointer in its pixels.
    using Over = std::function<bool(QWidget *sender, QWidget *dragged, QPoint local)>;
    using Drop = std::function<void(QWidget *sender, QWidget *dragged, QPoint local)>;

    explicit DragManager(QWidget *root, QObject *parent = nullptr);
    ~DragManager() override;

    void addTarget(QWidget *target, Over over, Drop drop);

    // Starts dragging `dragged` at once.
    void begin(QWidget *dragged);
    // Ends the drag of `dragged` if it is the one running; no drop follows.
    void end(QWidget *dragged);
    bool active() const { return m_dragged != nullptr; }
    QWidget *dragged() const { return m_dragged; }

Q_SIGNALS:
    // The drag ended without a drop.
    void cancelled();
    // The drag ended, with or without a drop; a drop is delivered after this.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Target {
        QPointer<QWidget> widget;
        Over over;
        Drop drop;
    };
    const Target *targetAt(QPoint global) const;
    bool over(QPoint global);
    void release(QPoint global);
    void stop();

    QWidget *m_root;
    std::vector<Target> m_targets;
    QPointer<QWidget> m_dragged;
};
