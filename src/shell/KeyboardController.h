#pragma once

#include "picture/Zoom.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QKeyEvent;
class QShortcut;
class StripFocus;
class TForm1;

// The window's keys: the shortcuts that act everywhere in the window (history,
// save, exit, about panel, full screen, Esc), the zoom keys of a focused
// picture, the mouse's back and forward buttons, and the order in which Tab
// walks the window. Shortcuts never take a key the focused text surface or
// file-name line uses: those controls claim their keys first.
class KeyboardController : public QObject {
    Q_OBJECT
public:
    explicit KeyboardController(TForm1 &form);
    ~KeyboardController() override;

    // F11: the picture on show fills the screen, without the side bar and strips.
    void toggleFullScreen();
    bool fullScreen() const { return m_saved.has_value(); }
    // In full screen, the window's place before it (what closing stores); else nothing.
    std::optional<QRect> windowedGeometry() const;
    // Esc: out of full screen, and the slide show ends.
    void escape();
    // Ctrl+S: the Save hot spot's action, for the text or the picture on show.
    void save();

    const QList<StripFocus *> &strips() const { return m_strips; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addShortcuts();
    void setUpFocusChain();
    bool pictureKey(const QKeyEvent *e);
    bool pictureShown() const;
    void leaveFullScreen();

    TForm1 &m_form;
    QList<StripFocus *> m_strips;
    struct Saved {
        Qt::WindowStates state;
        QRect window;
        QRect surface;
        Zoom::Shown placement;
        QString shown;
        bool toolStrips;
    };
    std::optional<Saved> m_saved;
};
