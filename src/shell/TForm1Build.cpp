// The static make-up of the main window: every control at its designed place and
// size, named after its documented name.
#include "browser/FileListModel.h"
#include "shell/TForm1.h"
#include "shell/controls/AlignLayout.h"
#include "maps/ZoneController.h"
#include "picture/ZoomController.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Artwork.h"
#include "shell/controls/Controls.h"
#include "views/web/WebPageView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <type_traits>

namespace {

QFont pixelFont(int pixels, bool bold, bool italic = false, bool underline = false)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

void setTextColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

template <class W>
W *named(W *w, const char *name, QRect geometry = {})
{
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QWidget, W>) {
        if (!geometry.isNull())
            w->setGeometry(geometry);
    }
    return w;
}

ClickLabel *hotSpot(QWidget *parent, const char *name, QRect geometry)
{
    auto *l = named(new ClickLabel(parent), name, geometry);
    l->setCursor(Qt::PointingHandCursor);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

QLabel *transparentLabel(QWidget *parent, const char *name, QRect geometry, const QString &text, const QFont &font,
                         const QColor &color)
{
    auto *l = named(new QLabel(text, parent), name, geometry);
    l->setFont(font);
    setTextColor(l, color);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

Panel *toolStrip(QWidget *parent, const char *name, const QString &caption)
{
    auto *p = named(new Panel(parent), name);
    p->resize(p->width(), 28);
    p->setCaption(caption, Qt::AlignRight, pixelFont(11, true, true), Qt::gray);
    // Flat buttons: white captions that stay readable under the hover highlight.
    p->setStyleSheet(QStringLiteral("QToolButton, QPushButton { color: white; background: transparent; border: 0; }"
                                    "QToolButton:hover, QPushButton:hover { background: #2c3440; }"
                                    "QToolButton:pressed, QPushButton:pressed { background: #1c3f7a; }"));
    p->hide();
    return p;
}

QToolButton *stripButton(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                         const QString &hint)
{
    auto *b = named(new QToolButton(parent), name, geometry);
    b->setAutoRaise(true);
    b->setText(caption);
    b->setToolTip(hint);
    b->setFont(pixelFont(11, true));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

void TForm1::buildControls()
{
    // The designed face is not on Linux desktops: name the closest ones directly,
    // which also spares the font matcher a full search for every control's font.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("DejaVu Sans")});
        return true;
    }();
    Q_UNUSED(substituted);
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    setPalette(pal);
    setFont(pixelFont(13, true));
    setMouseTracking(true);
    resize(704, 545);

    m_formLayout = new AlignLayout(this);
    buildSideBar();
    buildDisplayArea();
    buildAboutPanel();
    buildMenusAndTimers();
    zoom = new ZoomController(*this);
    zones = new ZoneController(*this);
    applyArtwork();
}

void TForm1::buildDisplayArea()
{
    Panel_main = named(new Panel(this), "Panel_main");
    m_formLayout->add(Panel_main, AlignLayout::Client);
    m_mainLayout = new AlignLayout(Panel_main);

    // Pictures and shapes first: windowed controls lie above them.
    Image1 = named(new PictureSurface(Panel_main), "Image1", QRect(36, 28, 123, 231));
    Image1->setAutoSize(true);
    Image1->hide();

    Shape1 = named(new ShapeControl(ShapeControl::Rectangle, Panel_main), "Shape1", QRect(4, 132, 65, 65));
    QPen dotted(Qt::white);
    dotted.setStyle(Qt::DotLine);
    Shape1->setPen(dotted);
    Shape1->hide();

    Image_buf = named(new PictureSurface(Panel_main), "Image_buf", QRect(14, 188, 0, 0));
    Image_buf->setAutoSize(true);
    Image_buf->hide();

    // The web view itself is created inside this container the first time a page is shown.
    html1 = named(new QWidget(Panel_main), "html1");
    m_mainLayout->add(html1, AlignLayout::Client);
    html1->hide();

    RichEdit1 = named(new QTextEdit(Panel_main), "RichEdit1");
    RichEdit1->setFrameStyle(0);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSize(10); // 13-pixel character height at 96 dots per inch
        f.setBold(true);
        RichEdit1->setFont(f);
        QPalette p = RichEdit1->palette();
        p.setColor(QPalette::Base, Qt::black);
        p.setColor(QPalette::Text, Qt::white);
        RichEdit1->setPalette(p);
    }
    m_mainLayout->add(RichEdit1, AlignLayout::Client);
    RichEdit1->hide();

    panelpicture = toolStrip(Panel_main, "panelpicture", QStringLiteral("Graphic"));
    m_mainLayout->add(panelpicture, AlignLayout::Top);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Use logo"), panelpicture), "CheckBox1", QRect(164, 6, 65, 17));
    CheckBox1->setFont(pixelFont(11, false));
    setTextColor(CheckBox1, Qt::lightGray);
    CheckBox1->setCursor(Qt::PointingHandCursor);
    // The caption fits the designed width in the fallback face with a tighter gap.
    CheckBox1->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; color: silver; }"
                                            "QCheckBox::indicator { width: 11px; height: 11px; }"));
    but_logo = stripButton(panelpicture, "but_logo", QRect(136, 2, 24, 24), QString(),
                           QStringLiteral("Set as Glimmerdeck logo image"));
    but_logo->setIcon(Artwork::logoButtonIcon());
    b_color = stripButton(panelpicture, "b_color", QRect(262, 2, 24, 24), QString(),
                          QStringLiteral("background color"));
    b_color->setIcon(Artwork::colourButtonIcon());

    Panel2 = named(new Panel(Panel_main), "Panel2", QRect(0, 0, 437, 549));

    paneltext = toolStrip(Panel_main, "paneltext", QStringLiteral("Text"));
    m_mainLayout->add(paneltext, AlignLayout::Top);
    BitBtn4 = stripButton(paneltext, "BitBtn4", QRect(30, 2, 40, 24), QStringLiteral("Save"),
                          QStringLiteral("Save file"));
    BitBtn3 = stripButton(paneltext, "BitBtn3", QRect(112, 2, 40, 24), QStringLiteral("WIN"),
                          QStringLiteral("WIN/DOS converting"));

    Panel_zoom = named(new Panel(Panel_main), "Panel_zoom", QRect(0, 0, 92, 148));
    Panel_zoom->setStyleSheet(QStringLiteral("QToolButton { color: white; background: transparent; border: 0; }"
                                             "QToolButton:hover { background: #2c3440; }"));
    Panel_zoom->hide();
    Panel_SS = named(new Panel(Panel_main), "Panel_SS", QRect(0, 0, 161, 37));
    Panel_SS->hide();

    Panelhtml = toolStrip(Panel_main, "Panelhtml", QStringLiteral("HTML"));
    m_mainLayout->add(Panelhtml, AlignLayout::Top);

    // The page view inside html1 is made on the first page; only the strips' buttons exist now.
    web = new WebPageView(html1, Panelhtml, paneltext, m_dialogs,
                          {[this](bool on) { st.html_source = on; }, [this] { ShowFile(); },
                           [this] { RichEdit1MouseMove(); }});
    but_web = web->but_web;
}

void TForm1::buildAboutPanel()
{
    Shape_oval = named(new ShapeControl(ShapeControl::Ellipse, Panel2), "Shape_oval", QRect(10, 0, 417, 541));
    Shape_oval->setPen(QPen(Qt::red, 1));

    Image2 = named(new PictureBox(Panel2), "Image2", QRect(186, 4, 54, 265));
    Image2->setAutoSize(true);

    Label1 = transparentLabel(Panel2, "Label1", QRect(112, 128, 221, 45), QStringLiteral("Glimmerdeck"),
                              pixelFont(32, true, true), Qt::white);
    // The title keeps its designed centre when the fallback font is wider than the designed one.
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (const int need = Label1->sizeHint().width(); need > Label1->width()) {
        const int grow = need - Label1->width();
        Label1->setGeometry(Label1->x() - grow / 2, Label1->y(), need, Label1->height());
    }
    Label2 = transparentLabel(Panel2, "Label2", QRect(118, 160, 197, 57),
                              QStringLiteral("Version 1.2.4 (23.05.98)"), pixelFont(13, true), Qt::lightGray);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setWordWrap(true);
    Label8 = transparentLabel(Panel2, "Label8", QRect(108, 270, 233, 37),
                              QStringLiteral("All additional information about this and other my programs you can "
                                             "find at my homepage:"),
                              pixelFont(11, false), Qt::lightGray);
    Label8->setWordWrap(true);
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Word-wrapped labels grow downwards to show all their lines.
    for (QLabel *l : {Label2, Label8})
        l->resize(l->width(), std::max(l->height(), l->heightForWidth(l->width())));

    Label4 = named(new ClickLabel(Panel2), "Label4", QRect(68, 312, 309, 13));
    Label4->setText(QStringLiteral(GLIMMER_HOMEPAGE));
    Label4->setFont(pixelFont(11, true, false, true));
    setTextColor(Label4, Qt::lightGray);
    Label4->setAttribute(Qt::WA_TranslucentBackground);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->setToolTip(QStringLiteral("Welcome to my homepage!"));

    Shape2 = named(new ShapeControl(ShapeControl::Rectangle, Panel2), "Shape2", QRect(22, 332, 397, 3));
    Shape2->setPen(Qt::NoPen);
    Shape2->setBrush(QColor(0x80, 0, 0));
}

void TForm1::buildSideBar()
{
    Panel1 = named(new Panel(this), "Panel1");
    Panel1->setLoweredBevel(true);
    Panel1->resize(156, Panel1->height());
    m_formLayout->add(Panel1, AlignLayout::Right);
    m_sideLayout = new AlignLayout(Panel1);

    // Caption strip.
    Panel3 = named(new Panel(Panel1), "Panel3");
    Panel3->resize(154, 14);
    m_sideLayout->add(Panel3, AlignLayout::Top);
    auto *captionLayout = new AlignLayout(Panel3);
    Image4 = named(new PictureBox(Panel3), "Image4");
    Image4->setStretch(true);
    captionLayout->add(Image4, AlignLayout::Client);
    Label6 = hotSpot(Panel3, "Label6", QRect(2, -1, 15, 11));
    Label11 = hotSpot(Panel3, "Label11", QRect(126, 3, 10, 11));
    Label_3 = hotSpot(Panel3, "Label_3", QRect(108, 1, 13, 13));
    Label5 = hotSpot(Panel3, "Label5", QRect(140, 1, 8, 13));

    // Tool strip of the side bar.
    Panel_tool = named(new Panel(Panel1), "Panel_tool");
    Panel_tool->resize(154, 74);
    m_sideLayout->add(Panel_tool, AlignLayout::Top);
    auto *toolLayout = new AlignLayout(Panel_tool);
    Image3 = named(new PictureBox(Panel_tool), "Image3");
    Image3->resize(150, 74);
    toolLayout->add(Image3, AlignLayout::Left);

    Imageback = named(new PictureBox(Panel_tool), "Imageback", QRect(88, 60, 22, 14));
    Imageforward = named(new PictureBox(Panel_tool), "Imageforward", QRect(112, 60, 22, 14));
    for (PictureBox *hl : {Imageback, Imageforward}) {
        hl->setAttribute(Qt::WA_TransparentForMouseEvents);
        hl->hide();
    }

    Label_state = transparentLabel(Panel_tool, "Label_state", QRect(12, 2, 129, 13), QStringLiteral("Glimmerdeck"),
                                   font(), Qt::white);
    Labeltool = hotSpot(Panel_tool, "Labeltool", QRect(2, 22, 15, 19));
    Label_side = hotSpot(Panel_tool, "Label_side", QRect(136, 20, 13, 13));
    Label7 = hotSpot(Panel_tool, "Label7", QRect(0, 60, 13, 11));
    Label7->setText(QStringLiteral("H"));
    Label7->setFont(pixelFont(8, true));
    setTextColor(Label7, Qt::gray);
    Label7->setAlignment(Qt::AlignCenter);
    Label14 = hotSpot(Panel_tool, "Label14", QRect(21, 37, 33, 21));
    Label_new = hotSpot(Panel_tool, "Label_new", QRect(60, 36, 14, 18));
    Label_save = hotSpot(Panel_tool, "Label_save", QRect(84, 36, 13, 15));
    Label10 = hotSpot(Panel_tool, "Label10", QRect(20, 58, 35, 17));
    Labelback = hotSpot(Panel_tool, "Labelback", QRect(86, 58, 25, 15));
    Labelforward = hotSpot(Panel_tool, "Labelforward", QRect(110, 58, 25, 15));
    Label_time = named(new ClickLabel(Panel_tool), "Label_time", QRect(100, 34, 37, 15));
    Label_time->setText(QStringLiteral("Time"));
    Label_time->setFont(pixelFont(11, true));
    setTextColor(Label_time, Qt::gray);
    Label_time->setAttribute(Qt::WA_TranslucentBackground);

    // The file-name line lies over the status line and covers it while visible.
    Edit1 = named(new QLineEdit(Panel_tool), "Edit1", QRect(10, 0, 131, 17));
    Edit1->setFrame(false);
    Edit1->setFont(pixelFont(11, true));
    {
        QPalette p = Edit1->palette();
        p.setColor(QPalette::Base, Qt::black);
        p.setColor(QPalette::Text, QColor(0, 255, 0));
        Edit1->setPalette(p);
    }

    // Filter buttons and the resize grip.
    Panel4 = named(new Panel(Panel1), "Panel4");
    Panel4->resize(154, 20);
    m_sideLayout->add(Panel4, AlignLayout::Bottom);
    Image5 = named(new PictureBox(Panel4), "Image5", QRect(0, 0, 133, 20));
    const char *buttonNames[] = {"SpeedButton5", "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"};
    QToolButton **buttons[] = {&SpeedButton5, &SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
    for (int i = 0; i < 5; ++i) {
        auto *b = named(new QToolButton(Panel4), buttonNames[i], QRect(24 + 20 * i, 0, 20, 20));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(12, 12));
        *buttons[i] = b;
    }
    SpeedButton5->setText(QStringLiteral("All"));
    SpeedButton5->setFont(pixelFont(9, true));
    Panel_rb = named(new Panel(Panel4), "Panel_rb", QRect(133, 0, 21, 20));
    Panel_rb->setCursor(Qt::SizeFDiagCursor);
    auto *gripLayout = new AlignLayout(Panel_rb);
    Image6 = named(new PictureBox(Panel_rb), "Image6");
    Image6->setStretch(true);
    gripLayout->add(Image6, AlignLayout::Client);

    ListView1 = named(new QListView(Panel1), "ListView1");
    ListView1->setFrameStyle(0);
    ListView1->setUniformItemSizes(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setMouseTracking(true);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListView1->setStyleSheet(QStringLiteral(
        "QListView { background: black; color: white; outline: 0; }"
        "QListView::item:hover { color: #ffff80; }"
        "QListView::item:selected { background: #1c3f7a; color: white; }"));
    fileListModel = new FileListModel(ListView1);
    ListView1->setModel(fileListModel);
    m_sideLayout->add(ListView1, AlignLayout::Client);

    DriveComboBox1 = named(new QComboBox(Panel1), "DriveComboBox1");
    DriveComboBox1->hide();
}

void TForm1::buildMenusAndTimers()
{
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(10000);
    Timer2 = named(new QTimer(this), "Timer2");
    Timer2->setInterval(200);
    Timer2->setSingleShot(true);
    TimerSS = named(new QTimer(this), "TimerSS");
    TimerSS->setInterval(3000);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    PopupMenu2 = named(new QMenu(this), "PopupMenu2");
    PopupMenu3 = named(new QMenu(this), "PopupMenu3");
    HIMGmenu = named(new QMenu(this), "HIMGmenu");

    View1 = named(PopupMenu2->addAction(QStringLiteral("View")), "View1");
    Open1 = named(PopupMenu2->addAction(QStringLiteral("Open")), "Open1");
    N4 = named(PopupMenu2->addSeparator(), "N4");
    Copy2 = named(PopupMenu2->addAction(QStringLiteral("Copy...")), "Copy2");
    Move1 = named(PopupMenu2->addAction(QStringLiteral("Move...")), "Move1");
    Delete1 = named(PopupMenu2->addAction(QStringLiteral("Delete...")), "Delete1");
    Rename1 = named(PopupMenu2->addAction(QStringLiteral("Rename...")), "Rename1");
    N5 = named(PopupMenu2->addSeparator(), "N5");
    Show1 = named(PopupMenu2->addMenu(QStringLiteral("Show")), "Show1");
    All1 = named(Show1->addAction(QStringLiteral("All")), "All1");
    Blue1 = named(Show1->addAction(QStringLiteral("Blue")), "Blue1");
    Green1 = named(Show1->addAction(QStringLiteral("Green")), "Green1");
    Red1 = named(Show1->addAction(QStringLiteral("Red")), "Red1");
    Executable1 = named(Show1->addAction(QStringLiteral("Executable")), "Executable1");
    Show1->addSeparator();
    History1 = named(Show1->addAction(QStringLiteral("History")), "History1");
    N3 = named(PopupMenu2->addSeparator(), "N3");
    Centerwallpaper1 = named(PopupMenu2->addAction(QStringLiteral("Center wallpaper")), "Centerwallpaper1");
    Tilewallpaper1 = named(PopupMenu2->addAction(QStringLiteral("Tile  wallpaper")), "Tilewallpaper1");
    Copytoclipboard1 = named(PopupMenu2->addAction(QStringLiteral("Copy to clipboard")), "Copytoclipboard1");
    Slideshow1 = named(PopupMenu2->addAction(QStringLiteral("Slideshow")), "Slideshow1");

    Top1 = named(PopupMenu3->addAction(QStringLiteral("Top")), "Top1");
    Bottom1 = named(PopupMenu3->addAction(QStringLiteral("Bottom")), "Bottom1");
    PopupMenu3->addSeparator();
    Hide1 = named(PopupMenu3->addAction(QStringLiteral("Hide")), "Hide1");

    SaveHIMfile1 = named(HIMGmenu->addAction(QStringLiteral("Save HIM file")), "SaveHIMfile1");
    DeleteHIMfile1 = named(HIMGmenu->addAction(QStringLiteral("Delete HIM file")), "DeleteHIMfile1");
}
