/*
 * Builds the zoom pop-up with its buttons and turns each click into a new rectangle for Image1,
 * leaving the arithmetic to the Zoom functions. The fit and actual-size commands set the surface
 * and then call recordPlacement, which stores rule, geometry and reference area in
 * st.shown_placement; a step updates that record itself. When Panel_main is resized, the event
 * filter calls replaceSurface, which places the surface again from the record. The record counts
 * only while its rectangle equals the surface's real geometry, so the surface has to be placed
 * first and recorded afterwards.
 */
#include "picture/ZoomController.h"

#include "maps/MapRenderer.h"
#include "picture/Zoom.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Artwork.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QEvent>
#include <QToolButton>

namespace
{

constexpr int popupLeft = 233; // under but_zoom

} // namespace

ZoomController::ZoomController(const FormContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    // One column of 32x24 buttons at the panel's left edge; the right part of
    // the panel is kept for the pixel transform buttons.
    using ControlFactory::stripButton;
    // Rows follow each other without a gap below a margin of 2, so row(3) starts at y = 2 + 72 =
    // 74.
    auto row = [](int i) { return QRect(2, 2 + 24 * i, 32, 24); };
    Panel *panel = m_ctx.ui.Panel_zoom;
    b_zoomfit = stripButton(panel, "b_zoomfit", row(0), QStringLiteral("Fit"), QStringLiteral("Zoom to Fit"));
    b_zoomwidth =
        stripButton(panel, "b_zoomwidth", row(1), QStringLiteral("W"), QStringLiteral("Zoom to Width"));
    b_zoomheight =
        stripButton(panel, "b_zoomheight", row(2), QStringLiteral("H"), QStringLiteral("Zoom to Height"));
    b_zoom11 =
        stripButton(panel, "b_zoom11", row(3), QStringLiteral("1:1"), QStringLiteral("Zoom to Actual Size"));
    b_zoomin = stripButton(panel, "b_zoomin", row(4), QStringLiteral("-"), QStringLiteral("Zoom Out"));
    b_zoomout = stripButton(panel, "b_zoomout", row(5), QStringLiteral("+"), QStringLiteral("Zoom In"));
    // Only x is settled here; but_zoomMouseMove sets y each time it shows the panel and keeps this
    // x.
    panel->move(popupLeft, panel->y());

    // Between the logo check box and the background colour button.
    but_zoom = stripButton(m_ctx.ui.panelpicture, "but_zoom", QRect(popupLeft, 2, 24, 24), QString(),
                          QStringLiteral("Zoom"));
    but_zoom->setIcon(Artwork::zoomButtonIcon());
    // Tracking makes plain moves reach the button itself; the filter then keeps
    // them from the strip, whose own handler would hide the pop-up again.
    but_zoom->setMouseTracking(true);
    but_zoom->installEventFilter(this);
    m_ctx.ui.Panel_main->installEventFilter(this);

    auto on = [this](QToolButton *b, void (ZoomController::*handler)()) {
        connectGuarded(b, &QToolButton::clicked, this, m_ctx.dialogs, handler);
    };
    on(b_zoomfit, &ZoomController::b_zoomfitClick);
    on(b_zoomwidth, &ZoomController::b_zoomwidthClick);
    on(b_zoomheight, &ZoomController::b_zoomheightClick);
    on(b_zoom11, &ZoomController::b_zoom11Click);
    // Swapping these two handlers to match the button names would contradict the captions "-" and
    // "+".
    on(b_zoomin, &ZoomController::ZoomOut);
    on(b_zoomout, &ZoomController::ZoomIn);
}

// Handles two watched objects: the panel's resize is acted on and still delivered, the button's
// mouse move is consumed.
bool ZoomController::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends the resize event after the widget has taken its new size, so replaceSurface already
    // reads the new area from Panel_main.
    if (watched == m_ctx.ui.Panel_main && event->type() == QEvent::Resize) {
        // Window resized or maximised, or the side bar collapsed or opened.
        guarded(m_ctx.dialogs, [this] { replaceSurface(); });
        return false;
    }
    if (watched == but_zoom && event->type() == QEvent::MouseMove) {
        guarded(m_ctx.dialogs, [this] { but_zoomMouseMove(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

namespace
{

QSize referenceArea(const FormContext &ctx, Zoom::Rule rule)
{
    return rule == Zoom::Rule::MapCentred ? MapRenderer::centreArea(ctx.ui.Panel_main->window()->size())
                                          : ctx.ui.Panel_main->size();
}

} // namespace

// Reads the geometry back from Image1, so it must run after setGeometry. It also clears the
// stepped flag and the centre offset, which ends the effect of earlier zoom steps.
void ZoomController::recordPlacement(const FormContext &ctx, Zoom::Rule rule)
{
    ctx.st.shown_placement = Zoom::Shown{rule, false, ctx.ui.Image1->geometry(), referenceArea(ctx, rule), QPoint()};
}

void ZoomController::replaceSurface()
{
    Zoom::Shown &shown = m_ctx.st.shown_placement;
    PictureSurface *surface = m_ctx.ui.Image1;
    if (surface->geometry() != shown.surface) {
        // Placed by something else since (a stored logo place): it stays there.
        shown.rule = Zoom::Rule::Kept;
        // The stored rectangle stays unequal to the real one, so later resizes end here too until
        // a command or a step records the surface again.
        return;
    }
    const QSize area = referenceArea(m_ctx, shown.rule);
    if (const auto again = Zoom::replaced(shown, surface->picture().size(), area)) {
        if (again->surface != surface->geometry())
            m_ctx.ui.Shape1->hide(); // the frame marked a zone at the old place
        surface->setGeometry(again->surface);
        // Without a new scale, as after steps or for a centred picture, zoom_k keeps its value.
        if (again->zoomK)
            m_ctx.st.zoom_k = *again->zoomK;
        shown.surface = again->surface;
    }
    // The area is brought up to date even if nothing moved, so the next resize is compared with
    // the present size and not with an older one.
    shown.area = area;
}

void ZoomController::step(QRect (*zoom)(const QRect &))
{
    // The surface always stretches its picture, so only the frame has to go.
    m_ctx.ui.Shape1->hide();
    Zoom::Shown &shown = m_ctx.st.shown_placement;
    PictureSurface *surface = m_ctx.ui.Image1;
    // This has to come before referenceArea is asked below: a MapCentred rule that no longer holds
    // would measure the offset against the wrong area.
    if (surface->geometry() != shown.surface)
        shown.rule = Zoom::Rule::Kept;
    surface->setGeometry(zoom(surface->geometry()));
    shown.stepped = true;
    shown.surface = surface->geometry();
    shown.area = referenceArea(m_ctx, shown.rule);
    // Measured from the rectangle after the step, so surface and area must both be stored first.
    shown.centreOffset2 = Zoom::centreOffset2(shown.surface, shown.area);
}

void ZoomController::ZoomIn()
{
    step(Zoom::stepIn);
}

void ZoomController::ZoomOut()
{
    step(Zoom::stepOut);
}

void ZoomController::place(const Zoom::Placement &placement)
{
    m_ctx.st.zoom_k = placement.zoomK;
    m_ctx.ui.Image1->setGeometry(placement.surface);
}

// For a picture without width or height there is no placement, and surface, zoom_k and record all
// stay as they were. The width and height commands behave alike.
void ZoomController::b_zoomfitClick()
{
    if (const auto p = Zoom::fitToArea(m_ctx.ui.Image1->picture().size(), m_ctx.ui.Panel_main->size())) {
        place(*p);
        recordPlacement(m_ctx, Zoom::Rule::Fit);
    }
}

void ZoomController::b_zoomwidthClick()
{
    if (const auto p = Zoom::fitToWidth(m_ctx.ui.Image1->picture().size(), m_ctx.ui.Panel_main->size())) {
        place(*p);
        recordPlacement(m_ctx, Zoom::Rule::Width);
    }
}

void ZoomController::b_zoomheightClick()
{
    if (const auto p = Zoom::fitToHeight(m_ctx.ui.Image1->picture().size(), m_ctx.ui.Panel_main->size())) {
        place(*p);
        recordPlacement(m_ctx, Zoom::Rule::Height);
    }
}

void ZoomController::b_zoom11Click()
{
    m_ctx.ui.Image1->setGeometry(Zoom::actualSize(m_ctx.ui.Image1->picture().size(), m_ctx.ui.Panel_main->size()));
    recordPlacement(m_ctx, Zoom::Rule::ActualSize);
}

// Runs on each mouse move over the button; repeating it with the strip unmoved changes nothing.
// With the tool strips at the top the panel opens at the strip's top plus 1, otherwise above it: a
// strip at y 600 puts it at 480.
void ZoomController::but_zoomMouseMove()
{
    Panel *panel = m_ctx.ui.Panel_zoom;
    panel->show();
    const int stripTop = m_ctx.ui.panelpicture->y();
    panel->move(panel->x(), m_ctx.routines.toolStripsTop() ? stripTop + 1 : stripTop - 120);
}
