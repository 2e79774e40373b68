#pragma once

#include "shell/FormContext.h"

#include <QObject>

class QToolButton;
namespace Zoom
{
struct Placement;
enum class Rule;
}

// Zoom and placement of the picture surface: the six zoom commands, the pop-up
// panel Panel_zoom with its buttons and but_zoom on the picture strip.
class ZoomController : public QObject
{
    Q_OBJECT
public:
    explicit ZoomController(const FormContext &ctx, QObject *parent = nullptr);

    // One step of 1.1 around the surface's centre; both hide the selection frame.
    void ZoomIn();
    void ZoomOut();
    void b_zoomfitClick();
    void b_zoomwidthClick();
    void b_zoomheightClick();
    void b_zoom11Click();
    // Shows Panel_zoom beside the picture strip.
    void but_zoomMouseMove();

    // Records how the surface has just been placed (by a zoom command, or by the
    // map when a picture is shown), so that a resized display area places it again.
    static void recordPlacement(const FormContext &ctx, Zoom::Rule rule);
    // Places the surface again for the display area's current size.
    void replaceSurface();

    // Panel_zoom's column, top to bottom. The names are the documented ones:
    // b_zoomin zooms out and b_zoomout zooms in, as their hints say.
    QToolButton *b_zoomfit = nullptr;
    QToolButton *b_zoomwidth = nullptr;
    QToolButton *b_zoomheight = nullptr;
    QToolButton *b_zoom11 = nullptr;
    QToolButton *b_zoomin = nullptr;
    QToolButton *b_zoomout = nullptr;
    QToolButton *but_zoom = nullptr; // on panelpicture, no click action

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(const Zoom::Placement &placement);
    void step(QRect (*zoom)(const QRect &));

    FormContext m_ctx;
};
