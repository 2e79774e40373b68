#include "maps/ZoneFocus.h"

#include "core/Extension.h"
#include "maps/HimFormat.h"
#include "maps/MapEdits.h"
#include "maps/MapEditorController.h"
#include "maps/ZoneController.h"
#include "maps/ZoneHitTest.h"
#include "maps/ZoneOrder.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Guard.h"
#include "shell/controls/Controls.h"
#include "shell/controls/FocusOverlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

// The keyboard's focus frame around a zone: drawn over the picture, never in the
// pointer's way, in the chrome's highlight colour on a dark edge so that it shows
// on any picture.
class ZoneFocusFrame : public FocusOverlay {
public:
    explicit ZoneFocusFrame(QWidget *parent) : FocusOverlay(parent, QStringLiteral("ZoneFocusFrame")) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r);
        p.drawRect(r.adjusted(3, 3, -3, -3));
        QPen dash(QColor(0xff, 0xff, 0x80), 2);
        dash.setStyle(Qt::DashLine);
        p.setPen(dash);
        p.drawRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5));
    }
};

namespace
{
constexpr int kFrameMargin = 3; // the frame lies just outside the zone
} // namespace

ZoneFocus::ZoneFocus(const FormContext &ctx, ZoneController &zones, MapEditorController &editor, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_zones(zones), m_editor(editor)
{
    PictureSurface *surface = m_ctx.ui.Image1;
    // Tab reaches the picture; a click on it keeps the focus where it was, as always.
    surface->setFocusPolicy(Qt::TabFocus);
    // In the window, above the display area, so the area keeps only its own controls.
    m_frame = new ZoneFocusFrame(m_ctx.ui.Panel_main->window());
    surface->installEventFilter(this);
    Accessibility::setZoneSource(surface, this);
    // Every file shown, even the same one again, starts with no zone focused.
    connect(&m_editor, &MapEditorController::mapLeft, this, [this] {
        m_off.reset();
        m_editFrame = QRect();
        m_frame->hide();
        Accessibility::announceChildren(m_ctx.ui.Image1);
    });
}

ZoneFocus::~ZoneFocus()
{
    Accessibility::setZoneSource(m_ctx.ui.Image1, nullptr);
}

bool ZoneFocus::valid() const
{
    return m_off && m_map == m_ctx.st.him_file && MapEdits::wholeRecord(m_ctx.st.him_list, *m_off) &&
           !m_ctx.ui.Image1->isHidden();
}

std::optional<int> ZoneFocus::focusedZone() const
{
    return valid() ? m_off : std::nullopt;
}

std::optional<QRect> ZoneFocus::shownOnSurface(int off) const
{
    const PictureSurface *surface = m_ctx.ui.Image1;
    const int pictureWidth = surface->picture().size().width();
    if (pictureWidth <= 0)
        return std::nullopt;
    return ZoneHitTest::shownRect(m_ctx.st.him_list, off, double(surface->width()) / pictureWidth);
}

bool ZoneFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_ctx.ui.Image1)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The window's own keys (Esc) wait while a zone holds them.
        auto *ke = static_cast<QKeyEvent *>(event);
        if (wantsKey(ke)) {
            ke->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        bool handled = false;
        guarded(m_ctx.dialogs, [&] { handled = keyPress(static_cast<QKeyEvent *>(event)); });
        return handled;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Coming back with Shift+Tab from what follows lands on the last zone.
        if (reason == Qt::BacktabFocusReason)
            guarded(m_ctx.dialogs, [&] { focusLast(); });
        placeFrame();
        break;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A menu or a dialog of the zone keeps it; leaving the picture forgets it.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            m_off.reset();
        m_frame->hide();
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::Show:
        placeFrame();
        break;
    default:
        break;
    }
    return false;
}

bool ZoneFocus::wantsKey(const QKeyEvent *e) const
{
    const int key = e->key();
    if (key == Qt::Key_Escape)
        return valid();
    return false;
}

bool ZoneFocus::keyPress(QKeyEvent *e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Tab && mods == Qt::NoModifier)
        return step(true);
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && mods == Qt::ShiftModifier))
        return step(false);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && mods == Qt::NoModifier) {
        if (!valid())
            return false;
        runZone(*m_off);
        return true;
    }
    if (key == Qt::Key_Escape && valid()) {
        clear();
        return true;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        popUpMenu();
        return true;
    }
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && valid() && m_editor.editorOn()) {
        const bool resize = mods == (Qt::ShiftModifier | Qt::ControlModifier);
        if (!resize && mods != Qt::NoModifier && mods != Qt::ShiftModifier)
            return false;
        const int by = mods == Qt::ShiftModifier ? 10 : 1;
        const QPoint delta = key == Qt::Key_Left ? QPoint(-by, 0)
                             : key == Qt::Key_Right ? QPoint(by, 0)
                             : key == Qt::Key_Up    ? QPoint(0, -by)
                                                    : QPoint(0, by);
        nudge(delta, resize);
        return true;
    }
    return false;
}

bool ZoneFocus::step(bool forward)
{
    // The walk is: the picture itself, its zones in reading order, then the next
    // control; Shift+Tab walks it back.
    if (!forward && !valid())
        return false;
    const std::vector<int> order = ZoneOrder::readingOrder(m_ctx.st.him_list);
    // A zone shown nowhere (placed past any screen) is stepped over; stopping on it
    // would hold Tab on the picture for good.
    std::optional<int> next = ZoneOrder::step(order, valid() ? m_off : std::nullopt, forward);
    while (next && !focusZone(*next))
        next = ZoneOrder::step(order, next, forward);
    if (!next) {
        if (!valid())
            return false;
        clear();
        return !forward; // before the first zone: the picture itself
    }
    return true;
}

void ZoneFocus::focusLast()
{
    const std::vector<int> order = ZoneOrder::readingOrder(m_ctx.st.him_list);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (focusZone(*it))
            return;
}

bool ZoneFocus::focusZone(int off)
{
    if (!m_zones.hoverZone(off))
        return false;
    m_off = off;
    m_map = m_ctx.st.him_file;
    m_editFrame = QRect();
    placeFrame();
    const std::vector<int> order = ZoneOrder::readingOrder(m_ctx.st.him_list);
    const auto at = std::find(order.begin(), order.end(), off);
    Accessibility::announceFocus(m_ctx.ui.Image1, at == order.end() ? -1 : int(at - order.begin()));
    return true;
}

void ZoneFocus::clear()
{
    ProgramState &st = m_ctx.st;
    m_off.reset();
    m_editFrame = QRect();
    m_frame->hide();
    // As the pointer leaving the zone: nothing armed, the file-name line back.
    st.zone_cmd.clear();
    st.zone_kind.clear();
    PictureSurface *surface = m_ctx.ui.Image1;
    if (surface->cursor().shape() == Qt::PointingHandCursor)
        surface->setCursor(Qt::ArrowCursor);
    surface->setToolTip(QString());
    m_ctx.ui.Shape1->hide();
    m_ctx.ui.Edit1->show();
    Accessibility::announceFocus(surface);
}

void ZoneFocus::runZone(int off)
{
    if (!m_zones.hoverZone(off))
        return;
    const std::optional<QRect> shown = shownOnSurface(off);
    const QPoint at = shown ? shown->center() : QPoint();
    const QString shownFile = m_ctx.st.shown_path, map = m_ctx.st.him_file;
    // The same release a click on the zone ends with: the same rules and questions.
    m_zones.Image1MouseUp(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
    // A program started, or a command that showed nothing new: the focus stays.
    if (m_ctx.st.shown_path == shownFile && m_ctx.st.him_file == map && MapEdits::wholeRecord(m_ctx.st.him_list, off) &&
        !m_ctx.ui.Image1->isHidden() && m_zones.hoverZone(off)) {
        m_off = off;
        m_map = map;
        placeFrame();
    }
}

void ZoneFocus::popUpMenu()
{
    PictureSurface *surface = m_ctx.ui.Image1;
    if (m_ctx.st.him_list.isEmpty())
        return;
    QPoint at = surface->rect().center();
    if (valid()) {
        m_zones.hoverZone(*m_off);
        if (const std::optional<QRect> shown = shownOnSurface(*m_off))
            at = shown->center();
    } else if (m_editor.editorOn()) {
        // With the editor on, a right click off the zones does nothing.
        return;
    }
    m_ctx.routines.popUpMapMenu(surface->mapToGlobal(at));
}

void ZoneFocus::nudge(QPoint delta, bool resize)
{
    ProgramState &st = m_ctx.st;
    PictureSurface *surface = m_ctx.ui.Image1;
    const int pictureWidth = surface->picture().size().width();
    if (pictureWidth <= 0)
        return;
    st.zoom_k = double(surface->width()) / pictureWidth;
    if (!editFrameCurrent()) {
        const std::optional<QRect> shown = shownOnSurface(*m_off);
        if (!shown)
            return;
        m_editFrame = shown->translated(surface->pos());
    }
    // The frame keeps its display place between keys, as it does during a drag,
    // so steps smaller than a picture pixel add up.
    const QRect moved = resize ? MapEdits::resizedFrame(m_editFrame, m_editFrame.topLeft() +
                                                                          QPoint(m_editFrame.width(), m_editFrame.height()) + delta)
                               : MapEdits::movedFrame(m_editFrame, m_editFrame.topLeft() + delta, QPoint());
    if (!MapEdits::writeFrame(st.him_list, *m_off, moved, surface->pos(), st.zoom_k))
        return;
    m_editFrame = moved;
    m_editRecord = st.him_list.mid(*m_off, HimFormat::recordLines);
    m_editSurface = surface->geometry();
    st.zone_off = *m_off;
    st.map_changed = true;
    m_ctx.routines.RedrawMap();
    m_ctx.ui.Shape1->setGeometry(moved);
    m_ctx.ui.Shape1->show();
    m_ctx.ui.Shape1->raise();
    placeFrame();
}

bool ZoneFocus::editFrameCurrent() const
{
    return !m_editFrame.isNull() && m_off && m_ctx.ui.Image1->geometry() == m_editSurface &&
           m_ctx.st.him_list.mid(*m_off, HimFormat::recordLines) == m_editRecord;
}

void ZoneFocus::placeFrame()
{
    PictureSurface *surface = m_ctx.ui.Image1;
    // The window's focus child, also while the window system has not activated it yet.
    if (!valid() || surface->window()->focusWidget() != surface) {
        m_frame->hide();
        return;
    }
    QRect r;
    if (editFrameCurrent()) {
        r = m_editFrame;
    } else if (const std::optional<QRect> shown = shownOnSurface(*m_off)) {
        r = shown->translated(surface->pos());
    } else {
        m_frame->hide();
        return;
    }
    r.translate(m_ctx.ui.Panel_main->mapTo(m_frame->parentWidget(), QPoint(0, 0)));
    m_frame->setGeometry(r.adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin + 1, kFrameMargin + 1));
    m_frame->show();
    m_frame->raise();
}

QString ZoneFocus::surfaceName() const
{
    const ProgramState &st = m_ctx.st;
    const QString file = namePart(st.shown_path);
    return file.isEmpty() ? QStringLiteral("Picture") : QStringLiteral("Picture %1").arg(file);
}

QList<ZoneSource::Zone> ZoneFocus::accessibleZones() const
{
    QList<Zone> out;
    if (m_ctx.ui.Image1->isHidden())
        return out;
    const QStringList &lines = m_ctx.st.him_list;
    const std::optional<int> focused = focusedZone();
    for (int off : ZoneOrder::readingOrder(lines)) {
        Zone z;
        z.onSurface = shownOnSurface(off).value_or(QRect());
        z.name = HimFormat::field(lines, off, HimFormat::Text);
        const QString command = HimFormat::field(lines, off, HimFormat::Command);
        z.command = !command.isEmpty();
        if (z.name.isEmpty())
            z.name = namePart(command); // a zone is never announced without a name
        z.focused = focused == off && m_ctx.ui.Image1->hasFocus();
        out.append(z);
    }
    return out;
}

void ZoneFocus::pressZone(int index)
{
    const std::vector<int> order = ZoneOrder::readingOrder(m_ctx.st.him_list);
    if (index < 0 || index >= int(order.size()))
        return;
    guarded(m_ctx.dialogs, [&] { runZone(order[size_t(index)]); });
}

QWidget *ZoneFocus::frame() const
{
    return m_frame;
}
