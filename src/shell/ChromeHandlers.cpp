// The window's own chrome: the hot spots of the caption and tool strips with
// their status texts, the area handlers, auto-hide, the side bar's side, the
// tool strips' switch and side, and exit with its questions.
#include "platform/Platform.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"
#include "picture/surface/PictureSurface.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Reports mouse moves over a widget that has no signal of its own for them.
class MoveEvents : public QObject {
public:
    // connectChromeHandlers() passes the watched widget as the parent, so Qt deletes the filter
    // together with that widget.
    MoveEvents(QObject *parent, std::function<void()> onMove) : QObject(parent), m_onMove(std::move(onMove)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseMove)
            m_onMove();
        // False lets the event go on to its widget, so the list, the text and the buttons still
        // handle their own mouse moves.
        return false;
    }

private:
    std::function<void()> m_onMove;
};

} // namespace

// A hint stays readable until Image3MouseMove() shows Edit1 again, which happens once the pointer
// moves on to the tool strip picture, the file list or the form.
void TForm1::setStatus(const QString &text)
{
    Label_state->setText(text);
    Edit1->hide();
}

void TForm1::setSideBarWidth(int width)
{
    // With auto-hide on, the area handlers call this at each mouse move; a width that is already
    // set ends here, so relayout() runs only on a real change.
    if (Panel1->width() == width)
        return;
    Panel1->resize(width, Panel1->height());
    relayout();
}

// Ends the hover state: zone_cmd is emptied, the highlights of Back and Forward go, and the
// file-name line covers the last hint again. With auto-hide on, a bar collapsed to 7 also opens to
// 156.
void TForm1::Image3MouseMove()
{
    st.zone_cmd.clear();
    if (st.bar_autohide)
        setSideBarWidth(156);
    Imageback->hide();
    Imageforward->hide();
    Edit1->show();
}

// Opens the bar as Image3MouseMove() does, but leaves the status line, the highlights and zone_cmd
// as they are.
void TForm1::Panel1MouseMove()
{
    if (st.bar_autohide)
        setSideBarWidth(156);
}

void TForm1::Button_5Click()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void TForm1::Label11Click()
{
    showMinimized();
}

// The text comes first, then the map. The window closes only if the text is no longer modified at
// the end, so a text left unsaved by SaveText() keeps the program open, even after the map's
// question has been answered.
void TForm1::Button_2Click()
{
    if (textModified())
        SaveText();
    if (st.map_changed)
        AskSaveHim(); // offered whatever the answer about the text was
    if (!textModified())
        close();
}

void TForm1::LabeltoolClick()
{
    // isHidden() asks for each strip's own hidden flag, whatever the state of its parents. One
    // strip on show is enough to make this click mean "off", and then all three are hidden.
    if (!panelpicture->isHidden() || !paneltext->isHidden() || !Panelhtml->isHidden()) {
        for (QWidget *strip : {static_cast<QWidget *>(panelpicture), static_cast<QWidget *>(paneltext),
                               static_cast<QWidget *>(Panelhtml)})
            strip->hide();
        st.toolbar_on = false;
    } else {
        st.toolbar_on = true;
        ShowToolPanel();
    }
}

void TForm1::Label_sideClick()
{
    setSideBarRight(!sideBarRight());
}

// Only the flag changes here; the bar keeps its width until a later mouse move reads the flag.
void TForm1::Button_autoClick()
{
    st.bar_autohide = !st.bar_autohide;
}

void TForm1::Top1Click()
{
    setToolStripsTop(true);
}

void TForm1::Bottom1Click()
{
    setToolStripsTop(false);
}

void TForm1::Label4Click()
{
    m_platform.openDocument(QStringLiteral(GLIMMER_HOMEPAGE));
}

// Wires the chrome in four groups: clicks, hover hints, area handlers and the strips' context
// menu. Label_save, Label10, Labelback, Labelforward and Label_time get only their hints here, no
// click.
void TForm1::connectChromeHandlers()
{
    auto click = [this](ClickLabel *label, void (TForm1::*handler)()) {
        // The handler pointer is captured by value because this helper's parameters are gone when
        // the click comes.
        connect(label, &ClickLabel::clicked, this, [this, handler] { guard([this, handler] { (this->*handler)(); }); });
    };
    click(Label6, &TForm1::ToggleAbout);
    click(Label_3, &TForm1::Button_5Click);
    click(Label11, &TForm1::Label11Click);
    click(Label5, &TForm1::Button_2Click);
    click(Labeltool, &TForm1::LabeltoolClick);
    click(Label_side, &TForm1::Label_sideClick);
    click(Label7, &TForm1::Button_autoClick);
    click(Label14, &TForm1::Label14Click);
    click(Label_new, &TForm1::but_newClick);
    click(Label4, &TForm1::Label4Click);
    connect(but_logo, &QToolButton::clicked, this, [this] { guard([this] { but_logoClick(); }); });
    connect(b_color, &QToolButton::clicked, this, [this] { guard([this] { b_colorClick(); }); });
    // Whenever the tick changes, by the user or by the program.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { guard([this] { CheckBox1Click(); }); });
    // A double click on the caption picture works like one on an ordinary title bar.
    connect(Image4, &PictureBox::doubleClicked, this, [this] { guard([this] { Button_5Click(); }); });
    connect(Top1, &QAction::triggered, this, [this] { Top1Click(); });
    connect(Bottom1, &QAction::triggered, this, [this] { Bottom1Click(); });
    connect(Hide1, &QAction::triggered, this, [this] { LabeltoolClick(); });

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
    // Each lambda keeps its own copy of the text, since the hints table is gone when this method
    // returns.
    for (const auto &h : hints)
        connect(h.spot, &ClickLabel::mouseMoved, this, [this, text = h.text] { setStatus(text); });
    // Back and Forward also swap their highlights, so at most one of the two shows after either
    // hint. Image3MouseMove() hides both.
    connect(Labelback, &ClickLabel::mouseMoved, this, [this] {
        setStatus(QStringLiteral("Back"));
        Imageback->show();
        Imageforward->hide();
    });
    connect(Labelforward, &ClickLabel::mouseMoved, this, [this] {
        setStatus(QStringLiteral("Forward"));
        Imageforward->show();
        Imageback->hide();
    });
    // The label's text is read at the moment of the hover, so the hint shows the time as the clock
    // shows it then.
    connect(Label_time, &ClickLabel::mouseMoved, this,
            [this] { setStatus(QStringLiteral("Time: ") + Label_time->text()); });

    // The area handlers.
    auto onMove = [this](QWidget *w, void (TForm1::*handler)()) {
        // Without tracking, Qt reports moves only while a mouse button is held down.
        w->setMouseTracking(true);
        w->installEventFilter(new MoveEvents(w, [this, handler] { (this->*handler)(); }));
    };
    connect(Image3, &PictureBox::mouseMoved, this, [this] { Image3MouseMove(); });
    // A scroll area's mouse events go to its viewport, so the filter sits there and not on the
    // view; the same holds for RichEdit1 below.
    onMove(ListView1->viewport(), &TForm1::Image3MouseMove);
    onMove(Edit1, &TForm1::Image3MouseMove);
    connect(Panel1, &Panel::mouseMoved, this, [this] { Panel1MouseMove(); });
    for (Panel *p : {Panel_main, panelpicture, paneltext, Panelhtml})
        connect(p, &Panel::mouseMoved, this, [this] { RichEdit1MouseMove(); });
    onMove(RichEdit1->viewport(), &TForm1::RichEdit1MouseMove);
    onMove(CheckBox1, &TForm1::RichEdit1MouseMove);
    onMove(BitBtn4, &TForm1::RichEdit1MouseMove);
    onMove(BitBtn3, &TForm1::RichEdit1MouseMove);
    connect(Shape_oval, &ShapeControl::mouseMoved, this, [this] { RichEdit1MouseMove(); });

    // The tool strips' context menu.
    for (Panel *strip : {panelpicture, paneltext, Panelhtml}) {
        strip->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(strip, &QWidget::customContextMenuRequested, this,
                [this, strip](QPoint at) { PopupMenu3->popup(strip->mapToGlobal(at)); });
    }
}

void TForm1::mouseMoveEvent(QMouseEvent *e)
{
    Image3MouseMove();
    QWidget::mouseMoveEvent(e);
}
