/*
 * Brings keyboard and side-button input to the subsystems that do the work. Window-wide shortcuts
 * cover history, saving, exit, the about panel and full screen, while an event filter catches the
 * zoom keys on Image1 and the mouse's side buttons. Full screen is a round trip through m_saved:
 * toggleFullScreen() fills it before it changes the window, and leaveFullScreen() empties it and
 * puts things back. Handlers run inside the error guard, so a failure ends in the error box.
 */
#include "shell/KeyboardController.h"

#include "browser/FileListController.h"
#include "browser/HistoryController.h"
#include "maps/ZoneFocus.h"
#include "picture/SlideShowController.h"
#include "picture/ZoomController.h"
#include "picture/surface/PictureSurface.h"
#include "shell/AboutController.h"
#include "shell/Accessibility.h"
#include "shell/ChromeController.h"
#include "shell/Guard.h"
#include "shell/StripFocus.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"
#include "views/TextController.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QShortcut>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>

KeyboardController::KeyboardController(TForm1 &form) : QObject(&form), m_form(form)
{
    addShortcuts();
    setUpFocusChain();
    m_form.Image1->installEventFilter(this);
    // The mouse's side buttons anywhere over the window.
    qApp->installEventFilter(this);
}

KeyboardController::~KeyboardController()
{
    qApp->removeEventFilter(this);
}

void KeyboardController::addShortcuts()
{
    TForm1 &f = m_form;
    Dialogs &d = f.dialogs();
    const auto add = [&](const QKeySequence &keys, auto handler) {
        // The form owns the shortcut, but the connection ends with this controller, its receiver.
        auto *s = new QShortcut(keys, &f);
        s->setContext(Qt::WindowShortcut);
        // Holding Alt+Left down goes back one step, not a whole run of them.
        s->setAutoRepeat(false);
        connectGuarded(s, &QShortcut::activated, this, d, handler);
        return s;
    };
    // Capturing f by reference binds to the form itself, not to the local name, so it stays valid
    // after this method returns.
    add(QKeySequence(Qt::ALT | Qt::Key_Left), [&f] { f.history->speedbutton2Click(); });
    add(QKeySequence(Qt::ALT | Qt::Key_Right), [&f] { f.history->SpeedButton3Click(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); });
    // The exit hot spot's way out, with its questions.
    add(QKeySequence(Qt::CTRL | Qt::Key_Q), [&f] { f.chrome->Button_2Click(); });
    add(QKeySequence(Qt::Key_F1), [&f] { f.about->ToggleAbout(); });
    add(QKeySequence(Qt::Key_F11), [this] { toggleFullScreen(); });
    add(QKeySequence(Qt::Key_Escape), [this] { escape(); });
}

void KeyboardController::setUpFocusChain()
{
    TForm1 &f = m_form;
    for (QWidget *strip : std::initializer_list<QWidget *>{f.panelpicture, f.paneltext, f.Panelhtml, f.Panel_zoom,
                                                           f.Panel2, f.Panel4, f.Panel3, f.Panel_tool})
        m_strips.append(new StripFocus(strip));
    // From the file list straight to what it shows, then the strip over it, then
    // the side bar from its top.
    const QList<QWidget *> order = {f.fileList->ListView1, f.Image1, f.RichEdit1, f.html1, f.panelpicture,
                                    f.about->CheckBox1, f.paneltext, f.Panelhtml, f.Panel_zoom, f.Panel2,
                                    f.Panel4, f.Panel3, f.Panel_tool, static_cast<QWidget *>(f.Edit1)};
    // Each call puts the second widget right after the first, so the pairs must run from front to
    // back: 14 widgets give 13 calls. The call after the loop closes the ring from Edit1 to the
    // file list.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order.at(i), order.at(i + 1));
    QWidget::setTabOrder(f.Edit1, f.fileList->ListView1);
}

bool KeyboardController::pictureShown() const
{
    return !m_form.Image1->isHidden() && m_form.Panel2->isHidden() && m_form.st.view_kind == ViewKind::Picture;
}

void KeyboardController::save()
{
    // The Save hot spot's action: the text or the picture on show.
    m_form.text->BitBtn4Click();
}

// The two checks are independent: one press during a full-screen slide show ends both.
void KeyboardController::escape()
{
    if (fullScreen())
        leaveFullScreen();
    if (m_form.slideShow->TimerSS->isActive())
        m_form.slideShow->stopSlideShow();
}

void KeyboardController::toggleFullScreen()
{
    TForm1 &f = m_form;
    if (fullScreen()) {
        leaveFullScreen();
        return;
    }
    if (!pictureShown())
        return;
    // Read before the strips are hidden below; afterwards the answer would be false each time and
    // the strips would not come back.
    const bool strips = !f.panelpicture->isHidden() || !f.paneltext->isHidden() || !f.Panelhtml->isHidden();
    m_saved = Saved{f.windowState(), f.geometry(), f.Image1->geometry(), f.st.shown_placement, f.st.shown_path, strips};
    f.Panel1->hide();
    for (QWidget *strip : std::initializer_list<QWidget *>{f.panelpicture, f.paneltext, f.Panelhtml, f.Panel_zoom,
                                                           f.Panel_SS})
        strip->hide();
    f.showFullScreen();
    // The layout comes before the fit, so that the picture is fitted to the enlarged display area.
    f.relayout();
    // The picture fits the screen, and fits again when the screen size comes in late.
    f.zoom->b_zoomfitClick();
    // The zoom keys work only while Image1 has the focus, and the control that had it may just
    // have been hidden.
    f.Image1->setFocus(Qt::OtherFocusReason);
}

// The window's geometry from before full screen, or nothing while no such state is saved.
std::optional<QRect> KeyboardController::windowedGeometry() const
{
    return m_saved ? std::optional<QRect>(m_saved->window) : std::nullopt;
}

// Needs a filled m_saved; escape() and toggleFullScreen() ask fullScreen() first.
void KeyboardController::leaveFullScreen()
{
    TForm1 &f = m_form;
    // The copy outlives the reset, which comes first so that the calls below no longer find a
    // saved state.
    const Saved saved = *m_saved;
    m_saved.reset();
    f.Panel1->show();
    // Other state bits survive: a window that was maximized before comes back maximized.
    f.setWindowState(saved.state & ~Qt::WindowFullScreen);
    f.relayout();
    // The path differs when another picture was shown in the meantime; the old position and size
    // would not fit that one, so it is placed anew.
    if (saved.shown == f.st.shown_path) {
        // The same picture comes back where and how large it was.
        f.Image1->setGeometry(saved.surface);
        f.st.shown_placement = saved.placement;
    } else {
        f.zoom->replaceSurface();
    }
    if (saved.toolStrips)
        f.ShowToolPanel();
}

bool KeyboardController::pictureKey(const QKeyEvent *e)
{
    TForm1 &f = m_form;
    const int key = e->key();
    // Shift and the keypad flag are ignored, because + and * need Shift on many keyboards and may
    // come from the number pad. With Alt held, the key is left alone.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier && mods != Qt::ControlModifier)
        return false;
    const bool ctrl = mods == Qt::ControlModifier;
    // Ctrl with the = key counts as plus, so on layouts where + is Shift+= no Shift is needed.
    if (key == Qt::Key_Plus || (ctrl && key == Qt::Key_Equal)) {
        f.zoom->ZoomIn();
        return true;
    }
    if (key == Qt::Key_Minus) {
        f.zoom->ZoomOut();
        return true;
    }
    if (key == Qt::Key_Asterisk && !ctrl) {
        f.zoom->b_zoomfitClick();
        return true;
    }
    // 1:1 is / without Ctrl or 0 with it; a plain 0 falls through and goes on to the surface.
    if ((key == Qt::Key_Slash && !ctrl) || (key == Qt::Key_0 && ctrl)) {
        f.zoom->b_zoom11Click();
        return true;
    }
    return false;
}

bool KeyboardController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form.Image1 && event->type() == QEvent::KeyPress) {
        // Stays false if the handler throws, so the key then goes on as unhandled.
        bool handled = false;
        guarded(m_form.dialogs(), [&] { handled = pictureKey(static_cast<QKeyEvent *>(event)); });
        return handled;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        const Qt::MouseButton b = me->button();
        // The application filter also sees the press on its way through the native window object,
        // which is no QWidget; the cast drops that one. The window() test leaves presses in other
        // windows, such as dialogs, alone.
        if ((b == Qt::BackButton || b == Qt::ForwardButton) && w && w->window() == &m_form) {
            guarded(m_form.dialogs(), [&] {
                if (b == Qt::BackButton)
                    m_form.history->speedbutton2Click();
                else
                    m_form.history->SpeedButton3Click();
            });
            // Swallows the press, so the widget under the pointer does not act on it as well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
