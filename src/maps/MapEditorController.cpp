/*
 * Edits the hot zones of the shown picture through strip buttons, a context menu and dragging. A
 * press on the picture records what was taken hold of, a timer turns a press still held into a
 * drag, and the drag handlers then move the picture or write the zone's frame back into its
 * record. Records live in the shared st.him_list and are addressed by offset, so handlers that
 * open a dialog take the offset first and test it again with wholeRecord before writing. Edits set
 * st.map_changed, which but_savezoneClick clears.
 */
#include "maps/MapEditorController.h"

#include "core/Extension.h"
#include "core/GlimError.h"
#include "core/WinColor.h"
#include "maps/DragManager.h"
#include "maps/HimFile.h"
#include "maps/HimFormat.h"
#include "maps/HtmlExport.h"
#include "maps/HtmlImport.h"
#include "maps/MapEdits.h"
#include "maps/MapViewController.h"
#include "maps/TForm3.h"
#include "maps/ZoneHitTest.h"
#include "picture/surface/PictureSurface.h"
#include "platform/Platform.h"
#include "shell/Artwork.h"
#include "shell/Dialogs.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

using namespace ControlFactory;
using HimFormat::Field;

namespace {
// These two captions of but_work are also the editor's state: editorOn() compares the button's
// text with kOn, so changing the caption switches the editor.
const QString kOff = QStringLiteral("work");
const QString kOn = QStringLiteral("edit");
// Values of m_dragObj: what the last press took hold of, the picture or the zone frame.
const QString kImage = QStringLiteral("image");
const QString kShape = QStringLiteral("shape");
// Values of m_dragState. Panel_mainDragOver moves something only when state and object agree:
// imdrag with image, shdrag with shape.
const QString kImDrag = QStringLiteral("imdrag");
const QString kShDrag = QStringLiteral("shdrag");

// How many pixels of a dragged picture stay inside the display area, so a saved
// map never places its picture out of reach.
constexpr int keepVisible = 16;

// The picture's cursor doubles as the selected tool: the up arrow places a zone, the I-beam a text
// and the cross an icon. Setting one of these shapes for another reason would make the next press
// create a record.
bool isTool(Qt::CursorShape shape)
{
    return shape == Qt::UpArrowCursor || shape == Qt::IBeamCursor || shape == Qt::CrossCursor;
}

// OpenDialog1 of the main window: any file, with the picture preview.
Dialogs::FileRequest pictureRequest(const QString &current)
{
    Dialogs::FileRequest r;
    r.title = QStringLiteral("Open");
    r.filters = {QStringLiteral("all files (*)"),
                 QStringLiteral("graphic files (*.bmp *.jpeg *.jpg *.pcx *.gif *.tga *.ico *.wmf *.emf)"),
                 QStringLiteral("executable (*.exe *.com *.desktop)"), QStringLiteral("text (*.txt *.rtf)")};
    r.fileName = namePart(current);
    r.folder = folderPart(current);
    r.picturePreview = true;
    return r;
}
} // namespace

MapEditorController::MapEditorController(const FormContext &ctx, MapViewController &mapView, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_mapView(mapView)
{
    Dialogs &d = m_ctx.dialogs;
    Panel *strip = m_ctx.ui.panelpicture;
    but_work = stripButton(strip, "but_work", QRect(4, 2, 40, 24), kOff, QStringLiteral("Edit HIM-file"));
    but_newzone = stripButton(strip, "but_newzone", QRect(410, 2, 24, 24), QString(), QStringLiteral("New zone"));
    but_newzone->setIcon(Artwork::newZoneButtonIcon());
    but_text = stripButton(strip, "but_text", QRect(434, 2, 24, 24), QString(), QStringLiteral("New text"));
    but_text->setIcon(Artwork::newTextButtonIcon());
    but_newicon = stripButton(strip, "but_newicon", QRect(458, 2, 24, 24), QString(), QStringLiteral("New icon"));
    but_newicon->setIcon(Artwork::newIconButtonIcon());
    but_delzone = stripButton(strip, "but_delzone", QRect(482, 2, 24, 24), QStringLiteral("X"),
                              QStringLiteral("Delete HIM-file"));
    but_savezone = stripButton(strip, "but_savezone", QRect(506, 2, 24, 24), QString(),
                               QStringLiteral("Save HIM-file"));
    but_savezone->setIcon(Artwork::saveZoneButtonIcon());
    // Shown and hidden together with the editor. but_work is left out because it is the switch
    // that brings them back.
    m_tools = {but_text, but_newicon, but_savezone, but_newzone, but_delzone};
    for (QToolButton *b : m_tools)
        b->hide();
    connectGuarded(but_work, &QToolButton::clicked, this, d, &MapEditorController::but_workClick);
    connectGuarded(but_newzone, &QToolButton::clicked, this, d, &MapEditorController::but_newzoneClick);
    connectGuarded(but_text, &QToolButton::clicked, this, d, &MapEditorController::but_textClick);
    connectGuarded(but_newicon, &QToolButton::clicked, this, d, &MapEditorController::but_newiconClick);
    connectGuarded(but_delzone, &QToolButton::clicked, this, d, &MapEditorController::but_delzoneClick);
    connectGuarded(but_savezone, &QToolButton::clicked, this, d, &MapEditorController::but_savezoneClick);

    Timer2 = named(new QTimer(this), "Timer2");
    Timer2->setInterval(200);
    // One shot: each start leads to a single decision on whether the press has become a drag.
    Timer2->setSingleShot(true);
    connectGuarded(Timer2, &QTimer::timeout, this, d, &MapEditorController::Timer2Timer);

    QWidget *window = m_ctx.ui.Panel_main->window();
    HIMGmenu = named(new QMenu(window), "HIMGmenu");
    QMenu *newMenu = named(new QMenu(QStringLiteral("New"), HIMGmenu), "New1menu");
    New1 = named(HIMGmenu->addMenu(newMenu), "New1");
    Zone1 = named(newMenu->addAction(QStringLiteral("Zone")), "Zone1");
    Textzone1 = named(newMenu->addAction(QStringLiteral("Text")), "Textzone1");
    Icon1 = named(newMenu->addAction(QStringLiteral("Icon")), "Icon1");
    N11 = named(HIMGmenu->addSeparator(), "N11");
    Filename1 = named(HIMGmenu->addAction(QStringLiteral("Filename...")), "Filename1");
    Hint1 = named(HIMGmenu->addAction(QStringLiteral("Text...")), "Hint1");
    Font2 = named(HIMGmenu->addAction(QStringLiteral("Font...")), "Font2");
    Changeicon1 = named(HIMGmenu->addAction(QStringLiteral("Change picture ...")), "Changeicon1");
    color1 = named(HIMGmenu->addAction(QStringLiteral("Transparent color...")), "color1");
    N9 = named(HIMGmenu->addSeparator(), "N9");
    Delete2 = named(HIMGmenu->addAction(QStringLiteral("Delete...")), "Delete2");
    N10 = named(HIMGmenu->addSeparator(), "N10");
    SaveHIMfile1 = named(HIMGmenu->addAction(QStringLiteral("Save HIM file")), "SaveHIMfile1");
    DeleteHIMfile1 = named(HIMGmenu->addAction(QStringLiteral("Delete HIM file")), "DeleteHIMfile1");
    N12 = named(HIMGmenu->addSeparator(), "N12");
    ExportHTML1 = named(HIMGmenu->addAction(QStringLiteral("Export as HTML page\u2026")), "ExportHTML1");
    ImportHTML1 = named(HIMGmenu->addAction(QStringLiteral("Import HTML image map\u2026")), "ImportHTML1");
    connectGuarded(HIMGmenu, &QMenu::aboutToShow, this, d, &MapEditorController::HIMGmenuPopup);
    // The New entries run the strip's handlers, so they select a tool and the item appears at the
    // next press on the picture, not where the menu was opened.
    connectGuarded(Zone1, &QAction::triggered, this, d, &MapEditorController::but_newzoneClick);
    connectGuarded(Textzone1, &QAction::triggered, this, d, &MapEditorController::but_textClick);
    connectGuarded(Icon1, &QAction::triggered, this, d, &MapEditorController::but_newiconClick);
    connectGuarded(Filename1, &QAction::triggered, this, d, &MapEditorController::Filename1Click);
    connectGuarded(Hint1, &QAction::triggered, this, d, &MapEditorController::Hint1Click);
    connectGuarded(Font2, &QAction::triggered, this, d, &MapEditorController::Font2Click);
    connectGuarded(Changeicon1, &QAction::triggered, this, d, &MapEditorController::Changeicon1Click);
    connectGuarded(color1, &QAction::triggered, this, d, &MapEditorController::color1Click);
    connectGuarded(Delete2, &QAction::triggered, this, d, &MapEditorController::Delete2Click);
    connectGuarded(SaveHIMfile1, &QAction::triggered, this, d, &MapEditorController::but_savezoneClick);
    connectGuarded(DeleteHIMfile1, &QAction::triggered, this, d, &MapEditorController::but_delzoneClick);
    connectGuarded(ExportHTML1, &QAction::triggered, this, d, &MapEditorController::ExportHTML1Click);
    connectGuarded(ImportHTML1, &QAction::triggered, this, d, &MapEditorController::ImportHTML1Click);

    Form3 = new TForm3(d, window);
    connect(Form3, &TForm3::commandChosen, this,
            [this](const QString &command) { guarded(m_ctx.dialogs, [&] { commandChosen(command); }); });
    // Only marks the map as changed; the record itself is written in commandChosen.
    connect(Form3, &TForm3::fileChosen, this, [this] { m_ctx.st.map_changed = true; });

    PictureSurface *surface = m_ctx.ui.Image1;
    ShapeControl *frame = m_ctx.ui.Shape1;
    connect(surface, &PictureSurface::mousePressed, this, [this](QMouseEvent *e) {
        const QPoint p = e->position().toPoint();
        guarded(m_ctx.dialogs, [&] { Image1MouseDown(e->button(), p.x(), p.y()); });
    });
    connect(frame, &ShapeControl::mousePressed, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) {
        guarded(m_ctx.dialogs, [&] { Shape1MouseDown(b, p.x(), p.y()); });
    });
    connect(frame, &ShapeControl::mouseMoved, this, [this](Qt::KeyboardModifiers, QPoint p) {
        guarded(m_ctx.dialogs, [&] { Shape1MouseMove(p.x(), p.y()); });
    });

    drag = new DragManager(window, this);
    // Wraps a drag-over handler. The answer starts as false, so a handler that does not run to its
    // end inside guarded counts as refusing the drag.
    const auto safely = [this](auto handler) {
        return [this, handler](QWidget *sender, QWidget *dragged, QPoint p) {
            bool accepted = false;
            guarded(m_ctx.dialogs, [&] { accepted = handler(sender, dragged, p); });
            return accepted;
        };
    };
    const auto dropping = [this](auto handler) {
        return [this, handler](QWidget *, QWidget *, QPoint p) { guarded(m_ctx.dialogs, [&] { handler(p); }); };
    };
    const auto overArea = [this](QWidget *s, QWidget *dr, QPoint p) { return Panel_mainDragOver(s, dr, p); };
    // Panel and picture share the drag-over handler, which tells them apart by sender. Their drop
    // handlers differ because each point arrives in the coordinates of its own target.
    drag->addTarget(m_ctx.ui.Panel_main, safely(overArea), dropping([this](QPoint p) { Panel_mainDragDrop(p); }));
    drag->addTarget(surface, safely(overArea), dropping([this](QPoint p) { Image1DragDrop(p); }));
    // The frame must be a target as well, since it lies under the pointer while it is being
    // dragged.
    drag->addTarget(frame, safely([this](QWidget *, QWidget *dr, QPoint p) { return Shape1DragOver(dr, p); }),
                    dropping([this](QPoint) { Shape1DragDrop(); }));
    // Sent after a frame drag too, although Timer2Timer announces just picture drags with true, so
    // a receiver can get false without a true before it.
    connect(drag, &DragManager::finished, this, [this] { Q_EMIT surfaceDragged(false); });
}

MapEditorController::~MapEditorController() = default;

bool MapEditorController::editorOn() const
{
    return but_work->text() == kOn;
}

// Brings the editor back to rest when its map is left: drag, timer, tool, frame and waiting
// question all end here. The records in st.him_list are not touched.
void MapEditorController::leaveMapEditing()
{
    drag->end(drag->dragged());
    // A press still waiting for its 200 ms must not turn into a drag after the map is gone.
    Timer2->stop();
    but_work->setText(kOff);
    for (QToolButton *b : m_tools)
        b->hide();
    m_ctx.ui.Shape1->hide();
    // The cursor is the selected tool, so the arrow also deselects it.
    m_ctx.ui.Image1->setCursor(Qt::ArrowCursor);
    // The record a file question waited for belongs to the map being left.
    m_pending.reset();
    Q_EMIT mapLeft();
}

void MapEditorController::popUpMapMenu(QPoint global)
{
    HIMGmenu->popup(global);
}

void MapEditorController::but_savezoneClick()
{
    m_mapView.saveHim();
    // Cleared after the save, so a save that throws leaves the map marked as changed.
    m_ctx.st.map_changed = false;
}

void MapEditorController::but_delzoneClick()
{
    const QString &him = m_ctx.st.him_file;
    // Without a file on disk there is nothing to delete: no question is asked and the records in
    // memory stay.
    if (!HimFile::exists(him))
        return;
    if (m_ctx.dialogs.ask(QStringLiteral("Delete the HIM-file for this picture?"), QString(),
                          Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return;
    QFile file(him);
    // Throws before ShowFile runs, so after a failed removal the view is left as it was.
    if (!file.remove())
        throw GlimError(QStringLiteral("Cannot delete the HIM-file %1: %2").arg(him, file.errorString()));
    m_ctx.routines.ShowFile();
}

void MapEditorController::but_workClick()
{
    ProgramState &st = m_ctx.st;
    if (!editorOn()) {
        but_work->setText(kOn);
        for (QToolButton *b : m_tools)
            b->show();
        // A picture without a map gets a header the first time the editor is switched on, and an
        // existing list is kept. Image1MouseDown and ImportHTML1Click add records only to a list
        // that is not empty, so they depend on this step. Switching the editor off leaves the list
        // alone.
        if (st.him_list.isEmpty())
            st.him_list = HimFormat::editorStartHeader(m_ctx.ui.Image1->geometry(), m_ctx.routines.displayColour());
    } else {
        but_work->setText(kOff);
        for (QToolButton *b : m_tools)
            b->hide();
    }
    m_ctx.ui.Shape1->hide();
}

void MapEditorController::toggleTool(Qt::CursorShape tool)
{
    PictureSurface *surface = m_ctx.ui.Image1;
    // Choosing the active tool again puts the arrow back; choosing another replaces it. With the
    // I-beam set, the text button gives the arrow and the icon button gives the cross.
    surface->setCursor(surface->cursor().shape() == tool ? Qt::ArrowCursor : tool);
}

void MapEditorController::but_newzoneClick() { toggleTool(Qt::UpArrowCursor); }
void MapEditorController::but_textClick() { toggleTool(Qt::IBeamCursor); }
void MapEditorController::but_newiconClick() { toggleTool(Qt::CrossCursor); }

// Sets st.zoom_k to shown width over picture width and tells whether it can be used. A picture
// without width returns early and leaves the old value in place; a surface without width stores 0
// and also gives false. Callers must not place anything after false.
bool MapEditorController::recomputeZoom()
{
    const PictureSurface *surface = m_ctx.ui.Image1;
    const int pictureWidth = surface->picture().size().width();
    if (pictureWidth <= 0)
        return false;
    // The width alone decides, and the result serves both axes. A picture 800 wide shown 400 wide
    // gives 0.5; without the cast the integer division would give 0.
    m_ctx.st.zoom_k = double(surface->width()) / pictureWidth;
    return m_ctx.st.zoom_k > 0;
}

// The test to make before fields at zone_off are read or written: the offset is plain shared state
// and outlives the record it named, for example when the only zone has been deleted.
bool MapEditorController::zoneAtHand() const
{
    return MapEdits::wholeRecord(m_ctx.st.him_list, m_ctx.st.zone_off);
}

// Sorts a press by the picture's cursor: a tool creates an item, the hand takes hold of the zone
// at zone_off, and anything else prepares to drag the picture. For the last two the drag itself
// starts in Timer2Timer.
void MapEditorController::Image1MouseDown(Qt::MouseButton button, int x, int y)
{
    ProgramState &st = m_ctx.st;
    PictureSurface *surface = m_ctx.ui.Image1;
    ShapeControl *frame = m_ctx.ui.Shape1;
    m_down = QPoint(x, y);
    // The picture is the default; this changes to the shape only once a zone's rectangle has been
    // found.
    m_dragObj = kImage;
    const bool zoomKnown = recomputeZoom();
    const Qt::CursorShape cursor = surface->cursor().shape();
    // Tools add to a map: a picture never shown with the editor on has none, not even a header.
    if (isTool(cursor) && !st.him_list.isEmpty()) {
        // A press point cannot be turned into picture coordinates without a zoom. The press is
        // used up either way, so a selected tool never starts a picture drag.
        if (zoomKnown)
            createAt(cursor, x, y);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // The hand cursor is taken as the sign that zone_off names the zone under the pointer.
    if (cursor == Qt::PointingHandCursor) {
        if (!zoomKnown || !zoneAtHand())
            return;
        const std::optional<QRect> shown = ZoneHitTest::shownRect(st.him_list, st.zone_off, st.zoom_k);
        if (!shown)
            return;
        // The zone's rectangle is relative to the picture, the frame's to the panel, so the
        // picture's position is added. With the picture at (10,20) and the zone at (30,40), the
        // frame goes to (40,60).
        frame->setGeometry(QRect(surface->pos() + shown->topLeft(), shown->size()));
        // Where inside the zone the pointer took hold. A press at (35,47) on a zone at (30,40)
        // gives (5,7), which movedFrame receives when the frame follows the pointer.
        m_grab = QPoint(x, y) - shown->topLeft();
        m_dragObj = kShape;
        frame->setCursor(Qt::ArrowCursor);
        // The frame is placed but not shown here. Timer2Timer shows it if the button is still
        // down, so a short click does not bring it up.
        Timer2->start();
        return;
    }
    m_dragState = kImDrag;
    Timer2->start();
}

// Appends a record for the tool at the press point. A zone goes straight into a drag that sizes
// it, and its file is asked for on the drop; a text or an icon asks its question as soon as the
// press has been handled. The caller must have a usable zoom and a list with a header.
void MapEditorController::createAt(Qt::CursorShape tool, int x, int y)
{
    ProgramState &st = m_ctx.st;
    PictureSurface *surface = m_ctx.ui.Image1;
    // Records hold positions in picture pixels, so the press point is converted with the current
    // zoom.
    const QPoint at = HimFormat::picturePosition(QPoint(x, y), st.zoom_k);
    if (tool == Qt::UpArrowCursor) {
        st.zone_off = HimFormat::appendRecord(st.him_list, HimFormat::newZoneRecord(at));
        ShapeControl *frame = m_ctx.ui.Shape1;
        // Starts at once instead of through Timer2, because the same press that creates the zone
        // also draws it out.
        drag->begin(frame);
        frame->setGeometry(surface->x() + x, surface->y() + y, 8, 8);
        frame->show();
        frame->raise();
        // This cursor makes frameFollows resize instead of move, so the 8 by 8 frame grows from
        // the press point as the pointer moves on.
        frame->setCursor(Qt::SizeFDiagCursor);
        // Marks the new record as waiting for its file. Dropping an existing zone finds no value
        // here and asks nothing.
        m_pending = st.zone_off;
        m_dragState = kShDrag;
        m_dragObj = kShape;
        m_grab = QPoint(8, 8);
        st.map_changed = true;
        return;
    }
    const bool text = tool == Qt::IBeamCursor;
    const int off = HimFormat::appendRecord(
        st.him_list, text ? HimFormat::newTextRecord(at, QStringLiteral("text")) : HimFormat::newIconRecord(at));
    // The delayed question carries its own copy of the offset, because zone_off may name another
    // zone by the time it runs.
    st.zone_off = off;
    // The question comes once the press has returned: a dialog opened inside it
    // would get no pointer while the button's grab lasts.
    QTimer::singleShot(0, this, [this, off, text] {
        guarded(m_ctx.dialogs, [&] { text ? finishNewText(off) : finishNewIcon(off); });
    });
}

// Completes a text record that createAt has already appended. Cancelling does not remove it; it
// keeps the word "text".
void MapEditorController::finishNewText(int off)
{
    ProgramState &st = m_ctx.st;
    const std::optional<QString> typed =
        m_ctx.dialogs.inputText(QStringLiteral("Enter yuor text"), QString(), QStringLiteral("text"));
    // The list may have changed while the dialog was open, so the offset is tested again before
    // writing.
    if (MapEdits::wholeRecord(st.him_list, off))
        HimFormat::setField(st.him_list, off, Field::Text, MapEdits::oneLine(typed.value_or(QStringLiteral("text"))));
    // A tool serves for one item; the arrow deselects it.
    m_ctx.ui.Image1->setCursor(Qt::ArrowCursor);
    st.map_changed = true;
    m_ctx.routines.RedrawMap();
}

// Asks for a file, starting from the current one. A cancelled dialog and a refused name both give
// nothing, so callers treat them alike and leave the record as it is.
std::optional<QString> MapEditorController::chooseFileFor(const QString &current)
{
    const std::optional<Dialogs::FileChoice> chosen = m_ctx.dialogs.openFile(pictureRequest(current));
    if (!chosen)
        return std::nullopt;
    if (MapEdits::hasLineBreak(chosen->path)) {
        // One such line would shift every later record of the map.
        m_ctx.dialogs.showError(
            QStringLiteral("The file name %1 holds a line break and cannot go into a map.").arg(chosen->path));
        return std::nullopt;
    }
    return chosen->path;
}

// Completes an icon record that is already in the list. Without a chosen file the record stays as
// newIconRecord made it; with one, the file and its natural size are stored together.
void MapEditorController::finishNewIcon(int off)
{
    ProgramState &st = m_ctx.st;
    const std::optional<QString> path = chooseFileFor(QString());
    if (path && MapEdits::wholeRecord(st.him_list, off))
        MapEdits::setIconFile(st.him_list, off, *path, MapEdits::naturalSize(*path));
    m_ctx.ui.Image1->setCursor(Qt::ArrowCursor);
    m_ctx.routines.RedrawMap();
    st.map_changed = true;
}

// Runs 200 ms after a press on the picture or a zone. If the left button is still held, the press
// becomes a drag of whatever m_dragObj names; otherwise it was a click and nothing is moved.
void MapEditorController::Timer2Timer()
{
    Timer2->stop();
    // A release the surface never saw (outside the window) leaves no drag behind.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    if (m_dragObj == kImage) {
        drag->begin(m_ctx.ui.Image1);
        Q_EMIT surfaceDragged(true);
    } else if (m_dragObj == kShape) {
        m_ctx.ui.Shape1->show();
        // Raised above the picture, which would otherwise be able to cover the frame.
        m_ctx.ui.Shape1->raise();
        drag->begin(m_ctx.ui.Shape1);
        m_dragState = kShDrag;
    }
}

// A right press opens the map menu at the pointer. Any other press starts a drag immediately,
// without the delay that a press on the picture has, since the frame is already in view.
void MapEditorController::Shape1MouseDown(Qt::MouseButton button, int x, int y)
{
    ShapeControl *frame = m_ctx.ui.Shape1;
    if (button == Qt::RightButton) {
        popUpMapMenu(frame->mapToGlobal(QPoint(x, y)));
        return;
    }
    // The press point decides between moving and resizing, also when the frame came
    // up under a pointer that has not moved since.
    Shape1MouseMove(x, y);
    // The point is already relative to the frame, so nothing is subtracted as in Image1MouseDown.
    m_grab = QPoint(x, y);
    drag->begin(frame);
    m_dragState = kShDrag;
    m_dragObj = kShape;
}

void MapEditorController::Shape1MouseMove(int x, int y)
{
    ShapeControl *frame = m_ctx.ui.Shape1;
    // Kept in the coordinates in which frame and picture are placed, for color1Click. With the
    // frame at (40,60) and the pointer at (5,7) inside it this gives (45,67), which over a picture
    // at (10,20) is picture point (35,47).
    m_ctx.st.mouse_x = frame->x() + x;
    m_ctx.st.mouse_y = frame->y() + y;
    // The cursor set here is what frameFollows reads to choose between resizing and moving. Away
    // from the handle it stays unchanged while the zone tool is selected, so a zone being drawn
    // keeps its resize cursor.
    if (MapEdits::onResizeHandle(frame->size(), QPoint(x, y)))
        frame->setCursor(Qt::SizeFDiagCursor);
    else if (m_ctx.ui.Image1->cursor().shape() != Qt::UpArrowCursor)
        frame->setCursor(Qt::ArrowCursor);
}

QPoint MapEditorController::keptInside(QPoint topLeft) const
{
    const QSize area = m_ctx.ui.Panel_main->size();
    const QSize s = m_ctx.ui.Image1->size();
    // With a picture 500 wide in an area 800 wide, x runs from 16 - 500 = -484 to 800 - 16 = 784,
    // leaving 16 columns in view at either edge. The max keeps the upper bound from falling below
    // 0 in an area narrower than 16.
    const int x = std::clamp(topLeft.x(), keepVisible - s.width(), std::max(area.width() - keepVisible, 0));
    const int y = std::clamp(topLeft.y(), keepVisible - s.height(), std::max(area.height() - keepVisible, 0));
    return QPoint(x, y);
}

// Moves or resizes the frame for a pointer at p, given in the panel's coordinates, and stores the
// result in the record at zone_off. Callers convert p first.
void MapEditorController::frameFollows(QPoint p)
{
    ProgramState &st = m_ctx.st;
    ShapeControl *frame = m_ctx.ui.Shape1;
    // Nothing is placed while the picture has no width: the zoom would divide by zero.
    if (!recomputeZoom())
        return;
    const QRect moved = frame->cursor().shape() == Qt::SizeFDiagCursor ? MapEdits::resizedFrame(frame->geometry(), p)
                                                                       : MapEdits::movedFrame(frame->geometry(), p, m_grab);
    frame->setGeometry(moved);
    // Written at every step of the drag, so a drop has no geometry left to store. The picture's
    // position and the zoom are passed because the frame is in screen pixels and the record is
    // not.
    MapEdits::writeFrame(st.him_list, st.zone_off, moved, m_ctx.ui.Image1->pos(), st.zoom_k);
}

// Handles a drag over the panel or the picture and tells whether it is accepted. The point arrives
// in the sender's coordinates and is converted before use; a pairing of object and state other
// than the two below is refused.
bool MapEditorController::Panel_mainDragOver(QWidget *sender, QWidget *dragged, QPoint p)
{
    PictureSurface *surface = m_ctx.ui.Image1;
    if (m_dragObj == kImage && m_dragState == kImDrag) {
        if (dragged != surface)
            return false;
        if (sender == m_ctx.ui.Panel_main)
            p -= surface->pos();
        // Moves the picture by the pointer's distance from the press point. Pressed at (50,50)
        // with the picture at (10,10), a pointer at (60,55) moves it to (20,15); the pointer is
        // then over (50,50) again, so the same position causes no further move.
        surface->move(keptInside(surface->pos() + (p - m_down)));
        // The frame does not move along with the picture and would be left beside its zone.
        m_ctx.ui.Shape1->hide();
        return true;
    }
    if (m_dragObj == kShape && m_dragState == kShDrag) {
        m_ctx.st.map_changed = true;
        if (dragged != m_ctx.ui.Shape1)
            return false;
        // frameFollows needs panel coordinates, so a point relative to the frame or the picture
        // gets that widget's position added. A point from the panel is used as it is.
        if (sender == m_ctx.ui.Shape1)
            p += m_ctx.ui.Shape1->pos();
        else if (sender == surface)
            p += surface->pos();
        frameFollows(p);
        return true;
    }
    return false;
}

bool MapEditorController::Shape1DragOver(QWidget *dragged, QPoint p)
{
    m_ctx.st.map_changed = true;
    if (dragged != m_ctx.ui.Shape1)
        return false;
    // The point is relative to the frame itself: with the frame at (40,60), a pointer at (12,9)
    // becomes (52,69) in the panel.
    frameFollows(p + m_ctx.ui.Shape1->pos());
    return true;
}

void MapEditorController::Panel_mainDragDrop(QPoint p)
{
    // A zone dropped here stays where it was last dragged; its file question waits.
    if (m_dragObj != kImage)
        return;
    // Here p is in panel coordinates, so subtracting the press point gives the picture's corner
    // directly: a drop at (70,65) after a press at (50,50) puts it at (20,15).
    m_ctx.ui.Image1->move(keptInside(p - m_down));
}

// Ends a drag over the picture, whether the picture or a frame was dragged. The tool is
// deselected, and a new zone dropped here gets its file question just as one dropped on its own
// frame does.
void MapEditorController::Image1DragDrop(QPoint p)
{
    PictureSurface *surface = m_ctx.ui.Image1;
    surface->setCursor(Qt::ArrowCursor);
    // Here p is relative to the picture, so only the distance from the press point is added to its
    // position. If the last drag step already moved it there, the distance is zero.
    if (m_dragState == kImDrag)
        surface->move(keptInside(surface->pos() - (m_down - p)));
    if (m_pending)
        askNewZoneFile();
}

void MapEditorController::Shape1DragDrop()
{
    if (m_pending)
        askNewZoneFile();
    m_pending.reset();
    // Redraws from the records, which frameFollows has kept up to date during the drag.
    m_ctx.routines.RedrawMap();
}

// Asks for the file of a newly drawn zone. m_pending must hold a value, since it is read without a
// test; both callers check it first.
void MapEditorController::askNewZoneFile()
{
    const int off = *m_pending;
    // Cleared before the dialog opens, so another drop handled meanwhile does not ask for the same
    // record again.
    m_pending.reset();
    if (!MapEdits::wholeRecord(m_ctx.st.him_list, off))
        return;
    const std::optional<QString> path = chooseFileFor(QString());
    // The question belongs to the record that was created, wherever the pointer went since.
    if (path && MapEdits::wholeRecord(m_ctx.st.him_list, off))
        MapEdits::setZoneFile(m_ctx.st.him_list, off, *path);
}

// Fits the menu to st.zone_kind each time it opens. Entries not set here, such as New, save,
// export and import, stay visible for every kind.
void MapEditorController::HIMGmenuPopup()
{
    const MapEdits::MenuItems items = MapEdits::menuItemsFor(m_ctx.st.zone_kind);
    Filename1->setVisible(items.filename);
    Hint1->setVisible(items.filename);
    Font2->setVisible(items.font);
    Changeicon1->setVisible(items.picture);
    color1->setVisible(items.picture);
    // The separators on both sides of Delete2 come and go with it.
    for (QAction *a : {Delete2, N9, N10})
        a->setVisible(items.remove);
}

void MapEditorController::Filename1Click()
{
    if (!zoneAtHand())
        return;
    // The form answers later through commandChosen, when zone_off may already name another zone,
    // so it gets an offset of its own.
    m_form3Off = m_ctx.st.zone_off;
    Form3->openFor(HimFormat::field(m_ctx.st.him_list, m_form3Off, Field::Command));
}

void MapEditorController::commandChosen(const QString &command)
{
    ProgramState &st = m_ctx.st;
    if (!MapEdits::wholeRecord(st.him_list, m_form3Off))
        return;
    // A record is a fixed run of lines in the list, so a line break inside a field has to be taken
    // out before it is stored.
    HimFormat::setField(st.him_list, m_form3Off, Field::Command, MapEdits::oneLine(command));
    st.map_changed = true;
    m_ctx.routines.RedrawMap();
}

void MapEditorController::Hint1Click()
{
    ProgramState &st = m_ctx.st;
    if (!zoneAtHand())
        return;
    const int off = st.zone_off;
    const QString old = HimFormat::field(st.him_list, off, Field::Text);
    const std::optional<QString> typed = m_ctx.dialogs.inputText(QStringLiteral("Change Hint"), QString(), old);
    if (!MapEdits::wholeRecord(st.him_list, off))
        return;
    // A cancelled dialog falls back to the old text.
    HimFormat::setField(st.him_list, off, Field::Text, MapEdits::oneLine(typed.value_or(old)));
    st.map_changed = true;
    m_ctx.routines.RedrawMap();
}

// Opens the font dialog with the record's font and writes the choice back field by field. A stored
// value that cannot be read leaves the dialog's default, and a chosen value that has no stored
// form leaves the old field.
void MapEditorController::Font2Click()
{
    ProgramState &st = m_ctx.st;
    if (!zoneAtHand())
        return;
    const int off = st.zone_off;
    const QString storedName = HimFormat::field(st.him_list, off, Field::FontName);
    Dialogs::FontChoice preset;
    preset.font = QFont(storedName);
    // QFont accepts only point sizes above zero, so a missing or unusable number is passed over.
    if (const std::optional<int> size = HimFormat::numberField(st.him_list, off, Field::FontSize); size && *size > 0)
        preset.font.setPointSize(*size);
    if (const std::optional<MapEdits::Style> style = MapEdits::styleOf(HimFormat::field(st.him_list, off, Field::FontStyle))) {
        preset.font.setBold(style->bold);
        preset.font.setItalic(style->italic);
    }
    preset.colour = WinColor::toQColor(HimFormat::colourValue(HimFormat::numberField(st.him_list, off, Field::FontColour).value_or(0)));
    const std::optional<Dialogs::FontChoice> chosen = m_ctx.dialogs.chooseFont(preset);
    if (!chosen || !MapEdits::wholeRecord(st.him_list, off))
        return;
    st.map_changed = true;
    const QFont &font = chosen->font;
    // A face the user did not change keeps its stored name, installed or not.
    const QString family = font.family();
    // The dialog may return the requested name or the face Qt drew in its place. If the record
    // says Foo and Qt shows it as Bar, getting either back counts as no change and Foo stays
    // stored; without the second test, changing just the size would replace Foo with Bar.
    const bool sameFace = family == preset.font.family() || family == QFontInfo(preset.font).family();
    HimFormat::setField(st.him_list, off, Field::FontName, sameFace ? storedName : MapEdits::oneLine(family));
    // pointSize() is -1 for a font sized in pixels; the stored size is then kept.
    if (font.pointSize() > 0)
        HimFormat::setField(st.him_list, off, Field::FontSize, QString::number(font.pointSize()));
    // If styleLetter gives nothing for this combination, the stored style stays.
    if (const std::optional<QString> letter =
            MapEdits::styleLetter(font.bold(), font.italic(), font.underline(), font.strikeOut()))
        HimFormat::setField(st.him_list, off, Field::FontStyle, *letter);
    HimFormat::setField(st.him_list, off, Field::FontColour, HimFormat::colourText(WinColor::fromQColor(chosen->colour)));
    m_ctx.routines.RedrawMap();
}

void MapEditorController::Changeicon1Click()
{
    ProgramState &st = m_ctx.st;
    if (!zoneAtHand())
        return;
    const int off = st.zone_off;
    const std::optional<QString> path = chooseFileFor(HimFormat::field(st.him_list, off, Field::PicturePath));
    // Nothing has been written up to here, so a cancelled dialog leaves both record and changed
    // flag alone.
    if (!path || !MapEdits::wholeRecord(st.him_list, off))
        return;
    st.map_changed = true;
    HimFormat::setField(st.him_list, off, Field::PicturePath, *path);
    // The new file's natural size replaces the stored width and height, so a size set earlier by
    // dragging does not carry over.
    const QSize natural = MapEdits::naturalSize(*path);
    HimFormat::setField(st.him_list, off, Field::Width, QString::number(natural.width()));
    HimFormat::setField(st.him_list, off, Field::Height, QString::number(natural.height()));
    m_ctx.routines.RedrawMap();
}

void MapEditorController::color1Click()
{
    ProgramState &st = m_ctx.st;
    if (!zoneAtHand())
        return;
    const int off = st.zone_off;
    const PictureSurface *surface = m_ctx.ui.Image1;
    // The pixel of the rendered picture at the pointer's offset from the surface's
    // corner, as it was when the menu opened; outside the picture the zone's own colour.
    QColor initial =
        WinColor::toQColor(HimFormat::colourValue(HimFormat::numberField(st.him_list, off, Field::TransparentColour).value_or(0)));
    const QImage rendered = surface->picture().toImage();
    const QPoint at(st.mouse_x - surface->x(), st.mouse_y - surface->y());
    // The remembered pointer may lie outside the picture, where there is no pixel to read. An
    // empty image contains no point, so it keeps the zone's colour too.
    if (rendered.rect().contains(at))
        initial = QColor(rendered.pixel(at));
    const std::optional<QColor> chosen = m_ctx.dialogs.chooseColor(initial);
    if (!chosen || !MapEdits::wholeRecord(st.him_list, off))
        return;
    HimFormat::setField(st.him_list, off, Field::TransparentColour, HimFormat::colourText(WinColor::fromQColor(*chosen)));
    st.map_changed = true;
    m_ctx.routines.RedrawMap();
}

// Removes the record at zone_off and resets what refers to it: the waiting question, the current
// zone and the frame.
void MapEditorController::Delete2Click()
{
    ProgramState &st = m_ctx.st;
    if (!zoneAtHand())
        return;
    const int off = st.zone_off;
    HimFormat::removeRecord(st.him_list, off);
    // Removing a record shifts the ones behind it, so an offset waiting for its file question has
    // to be adjusted as well.
    m_pending = MapEdits::afterDelete(m_pending, off);
    // The old offset now names the following record or none. With kind and command cleared too,
    // later menu entries do not act on the description of the removed zone.
    st.zone_off = HimFormat::firstRecord;
    st.zone_kind.clear();
    st.zone_cmd.clear();
    m_ctx.ui.Shape1->hide();
    st.map_changed = true;
    m_ctx.routines.RedrawMap();
}

QString MapEditorController::picturePath() const
{
    return m_ctx.st.shown_path;
}

void MapEditorController::ExportHTML1Click()
{
    ProgramState &st = m_ctx.st;
    // Both are needed: records to export and a picture on view to export them with.
    if (st.him_list.isEmpty() || st.view_kind != ViewKind::Picture) {
        m_ctx.dialogs.showMessage(QStringLiteral("This picture has no map to export."));
        return;
    }
    const QString picture = picturePath();
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Export as HTML page");
    request.folder = folderPart(picture);
    request.fileName = namePart(HtmlExport::defaultPagePath(picture));
    request.filters = {QStringLiteral("web page (*.html *.htm)")};
    request.defaultSuffix = QStringLiteral("html");
    const std::optional<Dialogs::FileChoice> chosen = m_ctx.dialogs.saveFile(request);
    if (!chosen)
        return;
    // The page shows the map as a save would write it: at the current place and size.
    const QStringList lines =
        HimFormat::withSaveHeader(st.him_list, m_ctx.ui.Image1->geometry(), m_ctx.routines.displayColour());
    const HtmlExport::Outcome done =
        HtmlExport::exportChain(picture, lines, chosen->path, m_ctx.platform, m_ctx.routines.codePages().ansi);
    // The count includes the chosen page itself, so three pages read as that page and 2 linked
    // pages.
    QString status = done.pages.size() == 1
                         ? QStringLiteral("Exported %1").arg(namePart(chosen->path))
                         : QStringLiteral("Exported %1 and %2 linked pages").arg(namePart(chosen->path)).arg(done.pages.size() - 1);
    // The status line has room for one note, so the first stands for all.
    if (!done.notes.isEmpty())
        status += QStringLiteral("; ") + done.notes.first();
    m_ctx.routines.setStatus(status);
}

void MapEditorController::ImportHTML1Click()
{
    ProgramState &st = m_ctx.st;
    // Importing is editing: the zones come in with the editor on. The menu is reached with
    // the editor off too (with it on, only over a zone), so the item switches it on.
    if (!editorOn())
        but_workClick();
    // Switching the editor on gives an empty list its header. A list that is still empty has none
    // for the new records to follow, so the import stops before asking for a file.
    if (st.him_list.isEmpty())
        return;
    const QString picture = picturePath();
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Import HTML image map");
    request.folder = folderPart(picture);
    request.filters = {QStringLiteral("web page (*.html *.htm)"), QStringLiteral("all files (*)")};
    const std::optional<Dialogs::FileChoice> chosen = m_ctx.dialogs.openFile(request);
    if (!chosen)
        return;
    // Throws before a record is appended when the page cannot be read or has no map for the
    // picture, so a failed import leaves the list without a partial result.
    const HtmlImport::Result result =
        HtmlImport::importFile(chosen->path, picture, m_ctx.ui.Image_buf->picture().size());
    // Appended behind the existing zones in the order given. The last record wins where zones
    // overlap, so another order would change which one answers.
    for (const QStringList &record : result.records)
        HimFormat::appendRecord(st.him_list, record);
    // A page that yields no zones does not mark the map as changed, but the status below is still
    // shown.
    if (!result.records.isEmpty()) {
        st.map_changed = true;
        m_ctx.routines.RedrawMap();
    }
    m_ctx.routines.setStatus(HtmlImport::statusMessage(result, namePart(chosen->path)));
}
