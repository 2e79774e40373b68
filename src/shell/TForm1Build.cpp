// The window's make-up: the containers and shared surfaces at their designed
// places and sizes, then one controller per subsystem, which makes its own
// controls inside them.
#include "browser/FileListController.h"
#include "browser/FileListModel.h"
#include "browser/FileOpsController.h"
#include "browser/HistoryController.h"
#include "browser/OpenDispatcher.h"
#include "maps/MapEditorController.h"
#include "maps/MapViewController.h"
#include "maps/ZoneController.h"
#include "maps/ZoneFocus.h"
#include "picture/BackgroundController.h"
#include "picture/PictureSaveController.h"
#include "picture/PictureToolsController.h"
#include "picture/SlideShowController.h"
#include "picture/TransformController.h"
#include "picture/ZoomController.h"
#include "picture/surface/PictureSurface.h"
#include "shell/AboutController.h"
#include "shell/ChromeController.h"
#include "shell/Guard.h"
#include "shell/ProgramStyle.h"
#include "shell/TForm1.h"
#include "shell/controls/AlignLayout.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"
#include "views/TextController.h"
#include "views/TextSurface.h"
#include "views/web/WebPageView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QTextEdit>
#include <QToolButton>

using namespace ControlFactory;

namespace {

// Makes a strip 28 pixels high with a grey caption at the right. It comes back hidden and outside
// any layout: the caller docks it, and whoever needs the strip shows it.
Panel *toolStrip(QWidget *parent, const char *name, const QString &caption)
{
    auto *p = named(new Panel(parent), name);
    p->resize(p->width(), 28);
    p->setCaption(caption, Qt::AlignRight, pixelFont(11, true, true), Qt::gray);
    ProgramStyle::setFlatButtons(p, ProgramStyle::FlatToolButtons | ProgramStyle::FlatPushButtons |
                                        ProgramStyle::PressedHighlight);
    p->hide();
    return p;
}

} // namespace

// Has to run before buildControllers, which puts the file list into m_sideLayout and hands html1,
// Panelhtml and paneltext to the page view. The order of creation matters too: Qt stacks a later
// sibling above an earlier one, so moving a block here changes what covers what.
void TForm1::buildContainers()
{
    // The static initializer runs once per process, so the style is applied before the first
    // control is made and is not applied again for a further window.
    static const bool styled = [] {
        ProgramStyle::apply();
        return true;
    }();
    Q_UNUSED(styled);
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    // Children without colours of their own inherit this palette, which gives the controls made
    // below white text on black.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    setPalette(pal);
    setFont(pixelFont(13, true));
    // Without tracking, Qt delivers move events to the window only while a mouse button is held
    // down.
    setMouseTracking(true);
    // Only a starting size: LoadSettings sets the geometry again from the stored or default
    // numbers.
    resize(704, 545);

    m_formLayout = new AlignLayout(this);

    // Side bar: caption strip, tool strip and filter strip; the file list fills the rest.
    Panel1 = named(new Panel(this), "Panel1");
    Panel1->setLoweredBevel(true);
    Panel1->resize(156, Panel1->height());
    // The side bar is docked right and Panel_main later takes the client area, so at the designed
    // width of 704 the bar's 156 pixels leave about 548 for the display.
    m_formLayout->add(Panel1, AlignLayout::Right);
    m_sideLayout = new AlignLayout(Panel1);
    Panel3 = named(new Panel(Panel1), "Panel3");
    Panel3->resize(154, 14);
    m_sideLayout->add(Panel3, AlignLayout::Top);
    Panel_tool = named(new Panel(Panel1), "Panel_tool");
    Panel_tool->resize(154, 74);
    m_sideLayout->add(Panel_tool, AlignLayout::Top);
    Panel4 = named(new Panel(Panel1), "Panel4");
    Panel4->resize(154, 20);
    // The three strips take 14 + 74 + 20 = 108 pixels of the bar's height. buildControllers later
    // adds the list view as the client, which gets the rest, about 437 at the designed height of
    // 545.
    m_sideLayout->add(Panel4, AlignLayout::Bottom);

    // Display area. Pictures and shapes first: windowed controls lie above them.
    Panel_main = named(new Panel(this), "Panel_main");
    m_formLayout->add(Panel_main, AlignLayout::Client);
    m_mainLayout = new AlignLayout(Panel_main);

    Image1 = named(new PictureSurface(Panel_main), "Image1", QRect(36, 28, 123, 231));
    Image1->setAutoSize(true);
    Image1->hide();

    // Created after Image1, so the dotted outline lies above the picture and not behind it.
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
    // html1 and RichEdit1 are both docked as the client of m_mainLayout and so compete for the
    // same area. Both start hidden; showing one calls for hiding the other.
    m_mainLayout->add(html1, AlignLayout::Client);
    html1->hide();

    RichEdit1 = named(new TextSurface(Panel_main), "RichEdit1");
    RichEdit1->setFrameStyle(0);
    // Pasted or dropped text arrives without its formatting, so the font and colours set on the
    // control hold for the whole text.
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSize(10); // 13-pixel character height at 96 dots per inch
        f.setBold(true);
        RichEdit1->setFont(f);
        // The black Base set here is also a default: LoadSettings reads it back as the editor's
        // background when no colour is stored.
        QPalette p = RichEdit1->palette();
        p.setColor(QPalette::Base, Qt::black);
        p.setColor(QPalette::Text, Qt::white);
        RichEdit1->setPalette(p);
    }
    m_mainLayout->add(RichEdit1, AlignLayout::Client);
    RichEdit1->hide();

    panelpicture = toolStrip(Panel_main, "panelpicture", QStringLiteral("Graphic"));
    m_mainLayout->add(panelpicture, AlignLayout::Top);
    // Stays out of m_mainLayout, as do Panel_zoom, Panel_SS and Panel_bg below, so the layout does
    // not resize it and the rectangle given here stands until other code moves it.
    Panel2 = named(new Panel(Panel_main), "Panel2", QRect(0, 0, 437, 549));
    paneltext = toolStrip(Panel_main, "paneltext", QStringLiteral("Text"));
    m_mainLayout->add(paneltext, AlignLayout::Top);

    Panel_zoom = named(new Panel(Panel_main), "Panel_zoom", QRect(0, 0, 92, 148));
    ProgramStyle::setFlatButtons(Panel_zoom, ProgramStyle::FlatToolButtons);
    Panel_zoom->hide();
    Panel_SS = named(new Panel(Panel_main), "Panel_SS", QRect(0, 0, 161, 37));
    Panel_SS->hide();
    // A second background-colour panel that no command shows.
    Panel_bg = named(new Panel(Panel_main), "Panel_bg", QRect(0, 0, 26, 51));
    Panel_bg->hide();

    Panelhtml = toolStrip(Panel_main, "Panelhtml", QStringLiteral("HTML"));
    m_mainLayout->add(Panelhtml, AlignLayout::Top);
}

// The order follows the constructors' needs, because references are formed from these pointers:
// fileList comes before history, dispatcher, fileOps, slideShow and pictureTools, mapView before
// mapEditor, and both zones and mapEditor before zoneFocus. The keys member is not set here, and
// settingsToSave tests it for null before using it.
void TForm1::buildControllers()
{
    const FormContext &ctx = m_context;
    chrome = new ChromeController(ctx, this);
    // The chrome owns these controls; the form's shared pointers are filled right away, before any
    // other controller is constructed.
    Edit1 = chrome->Edit1;
    Label_state = chrome->Label_state;
    Label_new = chrome->Label_new;
    Label_save = chrome->Label_save;
    Label14 = chrome->Label14;

    fileList = new FileListController(ctx, this);
    // Completes the layout started in buildContainers: the list takes whatever height the strips
    // of the side bar leave.
    m_sideLayout->add(fileList->ListView1, AlignLayout::Client);
    history = new HistoryController(ctx, *fileList, this);
    dispatcher = new OpenDispatcher(ctx, *fileList, this);
    fileOps = new FileOpsController(ctx, *fileList, this);

    about = new AboutController(ctx, this);
    background = new BackgroundController(ctx, this);
    text = new TextController(ctx, this);
    // The page view inside html1 is made on the first page; only the strips' buttons exist now.
    web = new WebPageView(html1, Panelhtml, paneltext, m_dialogs,
                          {[this](bool on) { st.html_source = on; }, [this] { ShowFile(); },
                           [this] { guarded(m_dialogs, [this] { chrome->RichEdit1MouseMove(); }); }});

    mapView = new MapViewController(ctx, this);
    mapEditor = new MapEditorController(ctx, *mapView, this);
    zoom = new ZoomController(ctx, this);
    zones = new ZoneController(ctx, this);
    zoneFocus = new ZoneFocus(ctx, *zones, *mapEditor, this);
    // Tells the zones about drags of the surface by signal, so the map editor needs no reference
    // to them. Both objects must exist by now.
    connect(mapEditor, &MapEditorController::surfaceDragged, zones, &ZoneController::setSurfaceDragged);
    slideShow = new SlideShowController(ctx, *fileList, this);
    pictureTools = new PictureToolsController(ctx, *fileList, this);
    transforms = new TransformController(ctx, this);
    pictureSave = new PictureSaveController(ctx, this);
}

// Needs buildControllers to have finished, since it reaches into the chrome, about, text, file
// list and history objects.
void TForm1::connectAcrossSubsystems()
{
    // Hot spots of the chrome whose commands belong to other subsystems.
    Dialogs &d = m_dialogs;
    connectGuarded(chrome->Label6, &ClickLabel::clicked, about, d, &AboutController::ToggleAbout);
    connectGuarded(chrome->Label14, &ClickLabel::clicked, about, d, &AboutController::Label14Click);
    connectGuarded(chrome->Label_new, &ClickLabel::clicked, text, d, &TextController::but_newClick);
    connectGuarded(chrome->Label_save, &ClickLabel::clicked, text, d, &TextController::BitBtn4Click);
    connectGuarded(chrome->Label10, &ClickLabel::clicked, fileList, d, &FileListController::Label10Click);
    // The handler names belong to HistoryController and have nothing to do with the form's own
    // SpeedButton2 and SpeedButton3, which carry filter icons.
    connectGuarded(chrome->Labelback, &ClickLabel::clicked, history, d, &HistoryController::speedbutton2Click);
    connectGuarded(chrome->Labelforward, &ClickLabel::clicked, history, d, &HistoryController::SpeedButton3Click);

    // The area handlers over other subsystems' controls: the file list belongs to
    // the side bar's area, the display area's surfaces and buttons to the other.
    chrome->watchSideBarArea(fileList->ListView1->viewport());
    // In a Qt scroll area the mouse events go to the viewport, so watching RichEdit1 itself would
    // miss them; the list view above is handled the same way.
    chrome->watchDisplayArea(RichEdit1->viewport());
    for (QWidget *w : std::initializer_list<QWidget *>{about->CheckBox1, text->but_new, text->BitBtn4, text->but_print,
                                                       text->but_font, text->but_color, text->b_find, text->BitBtn3})
        chrome->watchDisplayArea(w);
    // The oval reports moves through its own signal, which leads to the same chrome handler that
    // the page view's callback uses.
    connectGuarded(about->Shape_oval, &ShapeControl::mouseMoved, chrome, d, &ChromeController::RichEdit1MouseMove);
}
