#include "maps/ZoneController.h"

#include "browser/Dispatch.h"
#include "maps/HimFormat.h"
#include "maps/ZoneHitTest.h"
#include "picture/surface/PictureSurface.h"
#include "platform/Platform.h"
#include "shell/Guard.h"
#include "shell/controls/Controls.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

namespace
{

bool isToolCursor(Qt::CursorShape shape)
{
    return shape == Qt::UpArrowCursor || shape == Qt::IBeamCursor || shape == Qt::CrossCursor;
}

QPoint surfacePoint(const QMouseEvent *e)
{
    return e->position().toPoint();
}

} // namespace

ZoneController::ZoneController(const FormContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    connect(m_ctx.ui.Image1, &PictureSurface::mouseMoved, this, [this](QMouseEvent *e) {
        const QPoint p = surfacePoint(e);
        guarded(m_ctx.dialogs, [&] { Image1MouseMove(e->modifiers(), p.x(), p.y()); });
    });
    connect(m_ctx.ui.Image1, &PictureSurface::mouseReleased, this, [this](QMouseEvent *e) {
        const QPoint p = surfacePoint(e);
        guarded(m_ctx.dialogs, [&] { Image1MouseUp(e->button(), e->modifiers(), p.x(), p.y()); });
    });
    m_ctx.ui.Image1->installEventFilter(this);
}

bool ZoneController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_ctx.ui.Image1 || event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    PictureSurface *surface = m_ctx.ui.Image1;
    const QString text = surface->toolTip();
    if (text.isEmpty() || m_tipZone.isNull()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Tied to the zone's rectangle, so the tip goes when the pointer leaves the zone
        // rather than lingering for its display time.
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text, surface, m_tipZone);
    }
    return true;
}

void ZoneController::followToolTip(const QString &text, const QRect &zone, QPoint at)
{
    const QRect previous = m_tipZone;
    // contains() takes the far edges as inside; QRect's own test does not.
    m_tipZone = text.isEmpty() ? QRect() : zone.adjusted(0, 0, 1, 1);
    if (!QToolTip::isVisible() || (m_tipZone == previous && QToolTip::text() == text))
        return;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(m_ctx.ui.Image1->mapToGlobal(at), text, m_ctx.ui.Image1, m_tipZone);
}

void ZoneController::Image1MouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    (void)shift;
    ProgramState &st = m_ctx.st;
    const FormSurfaces &ui = m_ctx.ui;
    PictureSurface *surface = ui.Image1;

    ui.Shape1->hide();
    ui.Panel_SS->hide();
    ui.Panel_zoom->hide();
    ui.Panel_bg->hide();
    st.zone_kind.clear();
    for (QLabel *label : {static_cast<QLabel *>(ui.Label_new), static_cast<QLabel *>(ui.Label_save),
                          static_cast<QLabel *>(ui.Label14)})
        label->clear();
    if (st.bar_autohide)
        m_ctx.routines.setSideBarWidth(7);

    const Qt::CursorShape cursor = surface->cursor().shape();
    if (cursor != Qt::PointingHandCursor)
        ui.Edit1->show();
    if (!isToolCursor(cursor))
        surface->setCursor(Qt::ArrowCursor);

    st.zone_cmd.clear();
    st.mouse_x = surface->x() + x;
    st.mouse_y = surface->y() + y;
    // One ratio for both axes: a surface stretched unevenly still hit-tests with
    // the horizontal one.
    const int pictureWidth = surface->picture().size().width();
    if (pictureWidth > 0)
        st.zoom_k = double(surface->width()) / pictureWidth;

    const std::optional<ZoneHitTest::Hit> hit = m_zones.hitAt(st.him_list, st.zoom_k, QPoint(x, y));
    if (!hit) {
        surface->setToolTip(QString());
        followToolTip(QString(), QRect(), QPoint(x, y));
        return;
    }
    const QString text = showHit(hit->off, hit->shown);
    // The hint pops up when any zone hit is not a text zone, even if a text zone
    // later in the file wins the overlap.
    surface->setToolTip(hit->hint ? text : QString());
    followToolTip(surface->toolTip(), hit->shown, QPoint(x, y));
}

QString ZoneController::showHit(int off, const QRect &shown)
{
    ProgramState &st = m_ctx.st;
    const FormSurfaces &ui = m_ctx.ui;
    PictureSurface *surface = ui.Image1;
    ui.Shape1->setGeometry(surface->x() + shown.x(), surface->y() + shown.y(), shown.width(), shown.height());
    if (m_ctx.routines.editorOn())
        ui.Shape1->show();
    else
        surface->setCursor(Qt::PointingHandCursor);
    st.zone_off = off;
    st.zone_kind = HimFormat::field(st.him_list, off, HimFormat::Kind);
    st.zone_cmd = HimFormat::field(st.him_list, off, HimFormat::Command);
    const QString text = HimFormat::field(st.him_list, off, HimFormat::Text);
    ui.Label_state->setText(text);
    ui.Edit1->hide();
    return text;
}

bool ZoneController::hoverZone(int off)
{
    ProgramState &st = m_ctx.st;
    PictureSurface *surface = m_ctx.ui.Image1;
    const int pictureWidth = surface->picture().size().width();
    if (pictureWidth > 0)
        st.zoom_k = double(surface->width()) / pictureWidth;
    const std::optional<QRect> shown = ZoneHitTest::shownRect(st.him_list, off, st.zoom_k);
    if (!shown)
        return false;
    // As a pointer move onto the zone: nothing else stays armed first.
    st.zone_kind.clear();
    st.zone_cmd.clear();
    if (!isToolCursor(surface->cursor().shape()))
        surface->setCursor(Qt::ArrowCursor);
    m_ctx.ui.Shape1->hide();
    const QString text = showHit(off, *shown);
    surface->setToolTip(HimFormat::field(st.him_list, off, HimFormat::Kind) == QLatin1String("t1") ? QString() : text);
    return true;
}

void ZoneController::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    (void)shift;
    ProgramState &st = m_ctx.st;
    FormRoutines &r = m_ctx.routines;
    // A release within the hold time never becomes a drag.
    r.stopHoldTimer();
    const Qt::CursorShape cursor = m_ctx.ui.Image1->cursor().shape();
    const bool overZone = cursor == Qt::PointingHandCursor;
    if (overZone && button == Qt::RightButton) {
        popUpMapMenu(x, y);
        return;
    }
    if (!st.zone_cmd.isEmpty() && overZone && (button == Qt::LeftButton || button == Qt::MiddleButton)) {
        const QString command = st.zone_cmd;
        runCommand(command);
        return;
    }
    if (m_surfaceDragged || overZone || cursor == Qt::IBeamCursor || cursor == Qt::CrossCursor)
        return;
    r.stopHoldTimer();
    if (button == Qt::LeftButton && st.him_list.isEmpty())
        r.ZoomIn();
    else if (button == Qt::RightButton && st.him_list.isEmpty())
        r.ZoomOut();
    else if (button == Qt::RightButton && !r.editorOn())
        popUpMapMenu(x, y);
}

void ZoneController::popUpMapMenu(int x, int y)
{
    // The pointer's screen position: window, display area and surface origins
    // plus the point on the surface.
    m_ctx.routines.popUpMapMenu(m_ctx.ui.Image1->mapToGlobal(QPoint(x, y)));
}

void ZoneController::runCommand(const QString &command)
{
    ProgramState &st = m_ctx.st;
    FormRoutines &r = m_ctx.routines;
    bool asDocument = false;
    switch (ZoneHitTest::classify(command)) {
    case ZoneHitTest::Action::About:
        r.ToggleAbout();
        return;
    case ZoneHitTest::Action::Minimize:
        r.minimize();
        return;
    case ZoneHitTest::Action::Quit:
        r.closeWindow();
        return;
    case ZoneHitTest::Action::Shutdown:
        m_ctx.platform.endSession(Platform::SessionEnd::PowerOff);
        return;
    case ZoneHitTest::Action::Restart:
        m_ctx.platform.endSession(Platform::SessionEnd::Reboot);
        return;
    case ZoneHitTest::Action::Start:
        // A desktop entry the platform will not start is shown as a document: as text.
        if (!startsDesktopEntry(decideOpen(QString(), QString(), command, false)) ||
            m_ctx.platform.desktopEntryTrust(command) == EntryTrust::Trusted)
            break;
        asDocument = true;
        [[fallthrough]];
    case ZoneHitTest::Action::Document: {
        const ZoneHitTest::Document doc = ZoneHitTest::documentOf(command, st.cur_path);
        const QString named = (doc.folder.isEmpty() ? st.cur_path : doc.folder) + doc.file;
        if (QFileInfo(named).isDir()) {
            // A folder has nothing to show: it is listed, as a folder picked in the list is,
            // and what is on show stays.
            r.stopSlideShow();
            st.cur_path = QDir::cleanPath(named) + u'/';
            if (st.cur_path == QLatin1String("//"))
                st.cur_path = QStringLiteral("/");
            r.FillFileList();
            st.zone_cmd.clear();
            return;
        }
        st.cur_file = doc.file;
        if (!doc.folder.isEmpty() && doc.folder != st.cur_path) {
            st.cur_path = doc.folder;
            r.FillFileList();
        }
        r.stopSlideShow();
        r.ShowFile(asDocument ? QString() : command);
        st.zone_cmd.clear();
        // Recorded once it is on show: a document that cannot be opened (ShowFile threw)
        // leaves no line for back and forward to stop on.
        if (!st.hist_view)
            r.AddToHistory();
        return;
    }
    }
    r.stopSlideShow();
    // The dispatcher starts programs and web addresses itself.
    r.ShowFile(command);
    st.zone_cmd.clear();
}
