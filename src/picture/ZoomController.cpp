#include "picture/ZoomController.h"

#include "picture/Zoom.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Artwork.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"

#include <QEvent>
#include <QToolButton>

namespace
{

constexpr int popupLeft = 233; // under but_zoom

QToolButton *zoomButton(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                        const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setAutoRaise(true);
    b->setText(caption);
    b->setToolTip(hint);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    b->setFont(font);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

ZoomController::ZoomController(TForm1 &form) : QObject(&form), f(form)
{
    // One column of 32x24 buttons at the panel's left edge; the right part of
    // the panel is kept for the pixel transform buttons.
    auto row = [](int i) { return QRect(2, 2 + 24 * i, 32, 24); };
    QWidget *panel = f.Panel_zoom;
    b_zoomfit = zoomButton(panel, "b_zoomfit", row(0), QStringLiteral("Fit"), QStringLiteral("Zoom to Fit"));
    b_zoomwidth =
        zoomButton(panel, "b_zoomwidth", row(1), QStringLiteral("W"), QStringLiteral("Zoom to Width"));
    b_zoomheight =
        zoomButton(panel, "b_zoomheight", row(2), QStringLiteral("H"), QStringLiteral("Zoom to Height"));
    b_zoom11 =
        zoomButton(panel, "b_zoom11", row(3), QStringLiteral("1:1"), QStringLiteral("Zoom to Actual Size"));
    b_zoomin = zoomButton(panel, "b_zoomin", row(4), QStringLiteral("-"), QStringLiteral("Zoom Out"));
    b_zoomout = zoomButton(panel, "b_zoomout", row(5), QStringLiteral("+"), QStringLiteral("Zoom In"));
    f.Panel_zoom->move(popupLeft, f.Panel_zoom->y());

    // Between the logo check box and the background colour button.
    but_zoom = zoomButton(f.panelpicture, "but_zoom", QRect(popupLeft, 2, 24, 24), QString(),
                          QStringLiteral("Zoom"));
    but_zoom->setIcon(Artwork::zoomButtonIcon());
    // Tracking makes plain moves reach the button itself; the filter then keeps
    // them from the strip, whose own handler would hide the pop-up again.
    but_zoom->setMouseTracking(true);
    but_zoom->installEventFilter(this);

    auto on = [this](QToolButton *b, void (ZoomController::*handler)()) {
        connect(b, &QToolButton::clicked, this,
                [this, handler] { guarded(f.dialogs(), [this, handler] { (this->*handler)(); }); });
    };
    on(b_zoomfit, &ZoomController::b_zoomfitClick);
    on(b_zoomwidth, &ZoomController::b_zoomwidthClick);
    on(b_zoomheight, &ZoomController::b_zoomheightClick);
    on(b_zoom11, &ZoomController::b_zoom11Click);
    on(b_zoomin, &ZoomController::ZoomOut);
    on(b_zoomout, &ZoomController::ZoomIn);
}

bool ZoomController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == but_zoom && event->type() == QEvent::MouseMove) {
        guarded(f.dialogs(), [this] { but_zoomMouseMove(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ZoomController::ZoomIn()
{
    // The surface always stretches its picture, so only the frame has to go.
    f.Shape1->hide();
    f.Image1->setGeometry(Zoom::stepIn(f.Image1->geometry()));
}

void ZoomController::ZoomOut()
{
    f.Shape1->hide();
    f.Image1->setGeometry(Zoom::stepOut(f.Image1->geometry()));
}

void ZoomController::place(const Zoom::Placement &placement)
{
    f.st.zoom_k = placement.zoomK;
    f.Image1->setGeometry(placement.surface);
}

void ZoomController::b_zoomfitClick()
{
    if (const auto p = Zoom::fitToArea(f.Image1->picture().size(), f.Panel_main->size()))
        place(*p);
}

void ZoomController::b_zoomwidthClick()
{
    if (const auto p = Zoom::fitToWidth(f.Image1->picture().size(), f.Panel_main->size()))
        place(*p);
}

void ZoomController::b_zoomheightClick()
{
    if (const auto p = Zoom::fitToHeight(f.Image1->picture().size(), f.Panel_main->size()))
        place(*p);
}

void ZoomController::b_zoom11Click()
{
    f.Image1->setGeometry(Zoom::actualSize(f.Image1->picture().size(), f.Panel_main->size()));
}

void ZoomController::but_zoomMouseMove()
{
    f.Panel_zoom->show();
    const int stripTop = f.panelpicture->y();
    f.Panel_zoom->move(f.Panel_zoom->x(), f.toolStripsTop() ? stripTop + 1 : stripTop - 120);
}
