// The window's own chrome: the hot spots of the caption and tool strips with
// their status texts, the area handlers, auto-hide, the side bar's side, the
// tool strips' switch and side, and exit with its questions.
#include "shell/ChromeController.h"

#include "shell/Artwork.h"
#include "shell/Guard.h"
#include "shell/controls/AlignLayout.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTime>
#include <QTimer>

#include <functional>

using namespace ControlFactory;

namespace {

// Reports mouse moves over a widget that has no signal of its own for them.
class MoveEvents : public QObject {
public:
    // The filter is owned by the widget passed as parent, so it is destroyed together with the
    // widget it watches.
    MoveEvents(QObject *parent, std::function<void()> onMove) : QObject(parent), m_onMove(std::move(onMove)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseMove)
            m_onMove();
        // Returning false lets the event carry on to the widget, so a watched line edit still
        // handles its own mouse moves, such as selecting text by dragging.
        return false;
    }

private:
    std::function<void()> m_onMove;
};

} // namespace

// The order matters: the two strips, the grip, the timer and the menu have to exist before
// applyArtwork() and connectHandlers(), which use those pointers without checking them.
ChromeController::ChromeController(const FormContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    buildCaptionStrip();
    buildToolStrip();

    Panel_rb = named(new Panel(m_ctx.ui.Panel4), "Panel_rb", QRect(133, 0, 21, 20));
    Panel_rb->setCursor(Qt::SizeFDiagCursor);
    auto *gripLayout = new AlignLayout(Panel_rb);
    Image6 = named(new PictureBox(Panel_rb), "Image6");
    Image6->setStretch(true);
    gripLayout->add(Image6, AlignLayout::Client);

    Timer1 = named(new QTimer(this), "Timer1");
    // A tick every ten seconds keeps the clock label at most about ten seconds behind. Setting the
    // interval does not start the timer; the label keeps its initial text until the first tick
    // after a start().
    Timer1->setInterval(10000);

    // The menu belongs to the top-level window, not to a tool strip, because all three strips
    // share it and its lifetime must not depend on one of them.
    PopupMenu3 = named(new QMenu(m_ctx.ui.Panel_main->window()), "PopupMenu3");
    Top1 = named(PopupMenu3->addAction(QStringLiteral("Top")), "Top1");
    Bottom1 = named(PopupMenu3->addAction(QStringLiteral("Bottom")), "Bottom1");
    PopupMenu3->addSeparator();
    Hide1 = named(PopupMenu3->addAction(QStringLiteral("Hide")), "Hide1");

    applyArtwork();
    connectHandlers();
}

void ChromeController::buildCaptionStrip()
{
    Panel *strip = m_ctx.ui.Panel3;
    auto *captionLayout = new AlignLayout(strip);
    Image4 = named(new PictureBox(strip), "Image4");
    Image4->setStretch(true);
    captionLayout->add(Image4, AlignLayout::Client);
    // Artwork::captionHotSpots() describes the places of these spots for the drawing code, so a
    // rectangle changed here has to be changed there too, or the glyph and its click area drift
    // apart.
    Label6 = hotSpot(strip, "Label6", QRect(2, -1, 15, 11));
    Label11 = hotSpot(strip, "Label11", QRect(126, 3, 10, 11));
    Label_3 = hotSpot(strip, "Label_3", QRect(108, 1, 13, 13));
    Label5 = hotSpot(strip, "Label5", QRect(140, 1, 8, 13));
}

void ChromeController::buildToolStrip()
{
    Panel *strip = m_ctx.ui.Panel_tool;
    auto *toolLayout = new AlignLayout(strip);
    Image3 = named(new PictureBox(strip), "Image3");
    // Same as Artwork::ToolStripSize, which lets the drawn strip map 1:1 to pixels. The hot spot
    // rectangles below are coordinates inside this 150x74 area.
    Image3->resize(150, 74);
    toolLayout->add(Image3, AlignLayout::Left);

    // Positions and sizes repeat BackHighlightPos, ForwardHighlightPos and HighlightSize from
    // Artwork.h; keep them in step so that a highlight lies exactly over its part of the strip.
    Imageback = named(new PictureBox(strip), "Imageback", QRect(88, 60, 22, 14));
    Imageforward = named(new PictureBox(strip), "Imageforward", QRect(112, 60, 22, 14));
    for (PictureBox *hl : {Imageback, Imageforward}) {
        // A highlight must not catch the pointer itself. It covers rows 60 to 73 while Labelback
        // ends at row 72, so on row 73 the move passes through to Image3, whose handler hides the
        // highlight again.
        hl->setAttribute(Qt::WA_TransparentForMouseEvents);
        hl->hide();
    }

    Label_state = transparentLabel(strip, "Label_state", QRect(12, 2, 129, 13), QStringLiteral("Glimmerdeck"),
                                   strip->window()->font(), Qt::white);
    Labeltool = hotSpot(strip, "Labeltool", QRect(2, 22, 15, 19));
    Label_side = hotSpot(strip, "Label_side", QRect(136, 20, 13, 13));
    Label7 = hotSpot(strip, "Label7", QRect(0, 60, 13, 11));
    Label7->setText(QStringLiteral("H"));
    Label7->setFont(pixelFont(8, true));
    setTextColor(Label7, Qt::gray);
    Label7->setAlignment(Qt::AlignCenter);
    Label14 = hotSpot(strip, "Label14", QRect(21, 37, 33, 21));
    Label_new = hotSpot(strip, "Label_new", QRect(60, 36, 14, 18));
    Label_save = hotSpot(strip, "Label_save", QRect(84, 36, 13, 15));
    Label10 = hotSpot(strip, "Label10", QRect(20, 58, 35, 17));
    Labelback = hotSpot(strip, "Labelback", QRect(86, 58, 25, 15));
    Labelforward = hotSpot(strip, "Labelforward", QRect(110, 58, 25, 15));
    Label_time = named(new ClickLabel(strip), "Label_time", QRect(100, 34, 37, 15));
    Label_time->setText(QStringLiteral("Time"));
    Label_time->setFont(pixelFont(11, true));
    setTextColor(Label_time, Qt::gray);
    Label_time->setAttribute(Qt::WA_TranslucentBackground);

    // Created last, so it is stacked above its siblings. At (10, 0) with 131x17 it covers
    // Label_state at (12, 2) with 129x13 completely, which is why a status text shows only while
    // this edit is hidden.
    Edit1 = named(new QLineEdit(strip), "Edit1", QRect(10, 0, 131, 17));
    Edit1->setFrame(false);
    Edit1->setFont(pixelFont(11, true));
    QPalette p = Edit1->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, QColor(0, 255, 0));
    Edit1->setPalette(p);
}

void ChromeController::applyArtwork()
{
    // Drawn for the screen's ratio so the chrome stays crisp on HiDPI screens.
    const qreal dpr = qApp->devicePixelRatio();
    // The application-wide ratio is the highest among the screens. With screens at 1 and 2 the
    // pictures are drawn at 2 and scaled down on the first, rather than enlarged on the second.
    Image4->setPixmap(Artwork::captionStrip(dpr));
    Image3->setPixmap(Artwork::toolStrip(dpr));
    Imageback->setPixmap(Artwork::backHighlight(dpr));
    Imageforward->setPixmap(Artwork::forwardHighlight(dpr));
    Image6->setPixmap(Artwork::resizeGrip(dpr));
}

QString ChromeController::clockText()
{
    return QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat).left(5);
}

void ChromeController::Timer1Timer()
{
    Label_time->setText(clockText());
}

// Hiding Edit1 uncovers the label beneath it. The area handlers show the edit again once the
// pointer leaves the hot spot.
void ChromeController::setStatus(const QString &text)
{
    Label_state->setText(text);
    Edit1->hide();
}

void ChromeController::setSideBarWidth(int width)
{
    Panel *bar = m_ctx.ui.Panel1;
    // Mouse moves arrive in a stream and nearly all of them ask for the width the bar already has;
    // returning here keeps each one from triggering a full relayout.
    if (bar->width() == width)
        return;
    bar->resize(width, bar->height());
    m_ctx.routines.relayout();
}

// Reached when the pointer is on the strip but on none of its hot spots, so it undoes what
// hovering one did: highlights go away and Edit1 covers the status text again. With auto-hide on,
// it also widens the bar.
void ChromeController::Image3MouseMove()
{
    m_ctx.st.zone_cmd.clear();
    if (m_ctx.st.bar_autohide)
        setSideBarWidth(156);
    Imageback->hide();
    Imageforward->hide();
    Edit1->show();
}

void ChromeController::RichEdit1MouseMove()
{
    m_ctx.st.zone_cmd.clear();
    // The bar shrinks to 7 pixels instead of vanishing, so that a sliver of Panel1 is left for the
    // pointer to touch; Panel1MouseMove() then widens it to 156.
    if (m_ctx.st.bar_autohide)
        setSideBarWidth(7);
    Edit1->show();
    m_ctx.ui.Panel_SS->hide();
    m_ctx.ui.Panel_zoom->hide();
}

void ChromeController::Panel1MouseMove()
{
    if (m_ctx.st.bar_autohide)
        setSideBarWidth(156);
}

void ChromeController::Button_5Click()
{
    m_ctx.routines.toggleMaximized();
}

void ChromeController::Label11Click()
{
    m_ctx.routines.minimize();
}

// Exit runs in steps: offer to save the text, then the map, then close. The modified flag is read
// again at the end, so if the text is still unsaved after SaveText(), the window stays open. The
// answer about the map does not hold up closing.
void ChromeController::Button_2Click()
{
    FormRoutines &r = m_ctx.routines;
    if (r.textModified())
        r.SaveText();
    if (m_ctx.st.map_changed)
        r.AskSaveHim(); // offered whatever the answer about the text was
    if (!r.textModified())
        r.closeWindow();
}

void ChromeController::LabeltoolClick()
{
    const FormSurfaces &ui = m_ctx.ui;
    // One strip showing is enough to count as on, and then all three are hidden. isHidden()
    // reports the strip's own state, so a strip inside a parent that is not on screen still counts
    // as showing.
    if (!ui.panelpicture->isHidden() || !ui.paneltext->isHidden() || !ui.Panelhtml->isHidden()) {
        for (Panel *strip : {ui.panelpicture, ui.paneltext, ui.Panelhtml})
            strip->hide();
        m_ctx.st.toolbar_on = false;
    } else {
        m_ctx.st.toolbar_on = true;
        m_ctx.routines.ShowToolPanel();
    }
}

void ChromeController::Label_sideClick()
{
    m_ctx.routines.setSideBarRight(!m_ctx.routines.sideBarRight());
}

void ChromeController::Button_autoClick()
{
    // Only the flag changes here. The bar takes its new width at the next mouse move over one of
    // the watched areas, and turning auto-hide off leaves the current width as it is.
    m_ctx.st.bar_autohide = !m_ctx.st.bar_autohide;
}

void ChromeController::Top1Click()
{
    m_ctx.routines.setToolStripsTop(true);
}

void ChromeController::Bottom1Click()
{
    m_ctx.routines.setToolStripsTop(false);
}

void ChromeController::watchSideBarArea(QWidget *w)
{
    // Without tracking, Qt sends move events only while a button is held down, and plain hovering
    // would go unnoticed.
    w->setMouseTracking(true);
    w->installEventFilter(new MoveEvents(w, [this] { guarded(m_ctx.dialogs, [this] { Image3MouseMove(); }); }));
}

void ChromeController::watchDisplayArea(QWidget *w)
{
    w->setMouseTracking(true);
    // The filter lives as long as the widget but calls into this controller, so the controller
    // must not be destroyed while a watched widget can still receive mouse moves.
    w->installEventFilter(new MoveEvents(w, [this] { guarded(m_ctx.dialogs, [this] { RichEdit1MouseMove(); }); }));
}

void ChromeController::connectHandlers()
{
    Dialogs &d = m_ctx.dialogs;
    connectGuarded(Timer1, &QTimer::timeout, this, d, &ChromeController::Timer1Timer);
    connectGuarded(Label_3, &ClickLabel::clicked, this, d, &ChromeController::Button_5Click);
    connectGuarded(Image4, &PictureBox::doubleClicked, this, d, &ChromeController::Button_5Click);
    connectGuarded(Label11, &ClickLabel::clicked, this, d, &ChromeController::Label11Click);
    connectGuarded(Label5, &ClickLabel::clicked, this, d, &ChromeController::Button_2Click);
    connectGuarded(Labeltool, &ClickLabel::clicked, this, d, &ChromeController::LabeltoolClick);
    // The menu opens from a strip that is showing, so this toggle takes its hiding branch.
    connectGuarded(Hide1, &QAction::triggered, this, d, &ChromeController::LabeltoolClick);
    connectGuarded(Label_side, &ClickLabel::clicked, this, d, &ChromeController::Label_sideClick);
    connectGuarded(Label7, &ClickLabel::clicked, this, d, &ChromeController::Button_autoClick);
    connectGuarded(Top1, &QAction::triggered, this, d, &ChromeController::Top1Click);
    connectGuarded(Bottom1, &QAction::triggered, this, d, &ChromeController::Bottom1Click);

    // Status texts of the hot spots.
    const struct {
        ClickLabel *spot;
        QString text;
    } hints[] = {
        {Label6, QStringLiteral("About")},
        {Label_3, QStringLiteral("Maximize/Restore")},
        {Label11, QStringLiteral("Minimize")},
        {Label5, QStringLiteral("Exit")},
        {Labeltool, QStringLiteral("Toolbar ON/OFF")},
        {Label_side, QStringLiteral("Left/right bar")},
        {Label7, QStringLiteral("Autohide ON/OFF")},
        {Label14, QStringLiteral("Glimmerdeck Logo file")},
        {Label_new, QStringLiteral("Create new textfile")},
        {Label_save, QStringLiteral("Save...")},
        {Label10, QStringLiteral("Top level")},
    };
    for (const auto &h : hints) {
        // What the status line says is also what a screen reader calls it.
        h.spot->setAccessibleName(h.text);
        // The text is copied into the lambda because the hints array is gone once this function
        // returns, long before the first hover.
        connectGuarded(h.spot, &ClickLabel::mouseMoved, this, d, [this, text = h.text] { setStatus(text); });
    }
    Labelback->setAccessibleName(QStringLiteral("Back"));
    Labelforward->setAccessibleName(QStringLiteral("Forward"));
    // Back and Forward are kept out of the table since they also switch the highlights; each hides
    // the other's, so moving straight between the two spots never leaves both lit.
    connectGuarded(Labelback, &ClickLabel::mouseMoved, this, d, [this] {
        setStatus(QStringLiteral("Back"));
        Imageback->show();
        Imageforward->hide();
    });
    connectGuarded(Labelforward, &ClickLabel::mouseMoved, this, d, [this] {
        setStatus(QStringLiteral("Forward"));
        Imageforward->show();
        Imageback->hide();
    });
    // The label is read at the moment of hovering, so the status line repeats the clock as last
    // updated.
    connectGuarded(Label_time, &ClickLabel::mouseMoved, this, d,
                   [this] { setStatus(QStringLiteral("Time: ") + Label_time->text()); });

    // The area handlers of the side bar and of the display area's own panels.
    const FormSurfaces &ui = m_ctx.ui;
    connectGuarded(Image3, &PictureBox::mouseMoved, this, d, &ChromeController::Image3MouseMove);
    watchSideBarArea(Edit1);
    connectGuarded(ui.Panel1, &Panel::mouseMoved, this, d, &ChromeController::Panel1MouseMove);
    // These panels count as display area: moving over them narrows an auto-hiding bar, while
    // Panel1 above widens it.
    for (Panel *p : {ui.Panel_main, ui.panelpicture, ui.paneltext, ui.Panelhtml})
        connectGuarded(p, &Panel::mouseMoved, this, d, &ChromeController::RichEdit1MouseMove);

    // The tool strips' context menu.
    for (Panel *strip : {ui.panelpicture, ui.paneltext, ui.Panelhtml}) {
        strip->setContextMenuPolicy(Qt::CustomContextMenu);
        // The signal gives the position relative to the strip, whereas popup() expects screen
        // coordinates. popup() returns at once, and the chosen entry arrives later through its own
        // triggered connection.
        connect(strip, &QWidget::customContextMenuRequested, this, [this, strip](QPoint at) {
            guarded(m_ctx.dialogs, [&] { PopupMenu3->popup(strip->mapToGlobal(at)); });
        });
    }
}
