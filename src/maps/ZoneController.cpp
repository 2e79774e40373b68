#include "maps/ZoneController.h"

#include "maps/HimFormat.h"
#include "maps/ZoneHitTest.h"
#include "picture/ZoomController.h"
#include "picture/surface/PictureSurface.h"
#include "platform/Platform.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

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

ZoneController::ZoneController(TForm1 &form) : QObject(&form), f(form)
{
    connect(f.Image1, &PictureSurface::mouseMoved, this, [this](QMouseEvent *e) {
        const QPoint p = surfacePoint(e);
        guarded(f.dialogs(), [&] { Image1MouseMove(e->modifiers(), p.x(), p.y()); });
    });
    connect(f.Image1, &PictureSurface::mouseReleased, this, [this](QMouseEvent *e) {
        const QPoint p = surfacePoint(e);
        guarded(f.dialogs(), [&] { Image1MouseUp(e->button(), e->modifiers(), p.x(), p.y()); });
    });
}

bool ZoneController::editorOn() const
{
    // The switch's caption is the editor's state; a window without the editor's
    // button has the editor off.
    const QWidget *button =
        f.panelpicture->findChild<QWidget *>(QStringLiteral("but_work"), Qt::FindDirectChildrenOnly);
    return button && button->property("text").toString() == QLatin1String("edit");
}

void ZoneController::Image1MouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    (void)shift;
    ProgramState &st = f.st;
    PictureSurface *surface = f.Image1;

    f.Shape1->hide();
    f.Panel_SS->hide();
    f.Panel_zoom->hide();
    if (QWidget *panelBg =
            f.Panel_main->findChild<QWidget *>(QStringLiteral("Panel_bg"), Qt::FindDirectChildrenOnly))
        panelBg->hide();
    st.zone_kind.clear();
    for (QLabel *label : {static_cast<QLabel *>(f.Label_new), static_cast<QLabel *>(f.Label_save),
                          static_cast<QLabel *>(f.Label14)})
        label->clear();
    if (st.bar_autohide)
        f.setSideBarWidth(7);

    const Qt::CursorShape cursor = surface->cursor().shape();
    if (cursor != Qt::PointingHandCursor)
        f.Edit1->show();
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
        return;
    }
    f.Shape1->setGeometry(surface->x() + hit->shown.x(), surface->y() + hit->shown.y(), hit->shown.width(),
                          hit->shown.height());
    if (editorOn())
        f.Shape1->show();
    else
        surface->setCursor(Qt::PointingHandCursor);
    st.zone_off = hit->off;
    st.zone_kind = HimFormat::field(st.him_list, hit->off, HimFormat::Kind);
    st.zone_cmd = HimFormat::field(st.him_list, hit->off, HimFormat::Command);
    const QString text = HimFormat::field(st.him_list, hit->off, HimFormat::Text);
    f.Label_state->setText(text);
    f.Edit1->hide();
    // The hint pops up when any zone hit is not a text zone, even if a text zone
    // later in the file wins the overlap.
    surface->setToolTip(hit->hint ? text : QString());
}

void ZoneController::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    (void)shift;
    ProgramState &st = f.st;
    // A release within the hold time never becomes a drag.
    f.Timer2->stop();
    const Qt::CursorShape cursor = f.Image1->cursor().shape();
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
    f.Timer2->stop();
    if (button == Qt::LeftButton && st.him_list.isEmpty())
        f.zoom->ZoomIn();
    else if (button == Qt::RightButton && st.him_list.isEmpty())
        f.zoom->ZoomOut();
    else if (button == Qt::RightButton && !editorOn())
        popUpMapMenu(x, y);
}

void ZoneController::popUpMapMenu(int x, int y)
{
    // The pointer's screen position: window, display area and surface origins
    // plus the point on the surface.
    f.HIMGmenu->popup(f.Image1->mapToGlobal(QPoint(x, y)));
}

void ZoneController::stopSlideShow()
{
    f.TimerSS->stop();
    // The slide show's status text, once its panel holds it: the interval in
    // seconds, then the state.
    QLabel *status = f.Panel_SS->findChild<QLabel *>(QStringLiteral("Label_SS"));
    const QWidget *interval = f.Panel_SS->findChild<QWidget *>(QStringLiteral("TrackBar1"));
    if (status && interval)
        status->setText(QString::number(interval->property("value").toInt()) +
                        QStringLiteral("sec   STOPPED"));
}

void ZoneController::runCommand(const QString &command)
{
    ProgramState &st = f.st;
    switch (ZoneHitTest::classify(command)) {
    case ZoneHitTest::Action::About:
        f.ToggleAbout();
        return;
    case ZoneHitTest::Action::Minimize:
        f.showMinimized();
        return;
    case ZoneHitTest::Action::Quit:
        f.close();
        return;
    case ZoneHitTest::Action::Shutdown:
        f.platform().endSession(Platform::SessionEnd::PowerOff);
        return;
    case ZoneHitTest::Action::Restart:
        f.platform().endSession(Platform::SessionEnd::Reboot);
        return;
    case ZoneHitTest::Action::Start:
        break;
    case ZoneHitTest::Action::Document: {
        const ZoneHitTest::Document doc = ZoneHitTest::documentOf(command, st.cur_path);
        st.cur_file = doc.file;
        if (!doc.folder.isEmpty() && doc.folder != st.cur_path) {
            st.cur_path = doc.folder;
            f.FillFileList();
        }
        if (!st.hist_view)
            f.AddToHistory();
        break;
    }
    }
    stopSlideShow();
    // The dispatcher starts programs and web addresses itself and shows documents.
    f.ShowFile(command);
    st.zone_cmd.clear();
}
