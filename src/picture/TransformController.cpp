/*
 * Adds six pixel transform buttons to the zoom pop-up and applies the chosen one to the picture on
 * show. A click reaches but_horClick with the button as sender, which selects the operation;
 * changePicture is then given a function that makes a 24-bit bitmap of the picture, transforms it
 * and returns it.
 */
#include "picture/TransformController.h"

#include "picture/PictureBuffer.h"
#include "picture/PixelTransforms.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QToolButton>

TransformController::TransformController(const FormContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    // A second column right of the zoom buttons, filling the rest of the pop-up.
    using ControlFactory::stripButton;
    auto row = [](int i) { return QRect(36, 2 + 24 * i, 54, 24); };
    Panel *panel = m_ctx.ui.Panel_zoom;
    but_inv = stripButton(panel, "but_inv", row(0), QStringLiteral("Invert"), QStringLiteral("Invert image"));
    but_rb = stripButton(panel, "but_rb", row(1), QStringLiteral("R/B"), QStringLiteral("Red to Blue"));
    but_bg = stripButton(panel, "but_bg", row(2), QStringLiteral("B/G"), QStringLiteral("Blue to Green"));
    but_gr = stripButton(panel, "but_gr", row(3), QStringLiteral("G/R"), QStringLiteral("Green to Red"));
    but_hor = stripButton(panel, "but_hor", row(4), QStringLiteral("Flip horiz"),
                          QStringLiteral("Flip image horizontal"));
    but_vert =
        stripButton(panel, "but_vert", row(5), QStringLiteral("Flip vert"), QStringLiteral("Flip image vertical"));
    // b is captured by value: the loop variable is gone by the time a click arrives.
    for (QToolButton *b : {but_inv, but_rb, but_bg, but_gr, but_hor, but_vert})
        connectGuarded(b, &QToolButton::clicked, this, m_ctx.dialogs, [this, b] { but_horClick(b); });
}

void TransformController::but_horClick(QObject *sender)
{
    using PixelTransforms::Op;
    // Has no initial value, so a sender that matches no button must return before op is used.
    Op op;
    if (sender == but_inv)
        op = Op::Invert;
    else if (sender == but_rb)
        op = Op::RedBlue;
    else if (sender == but_bg)
        op = Op::BlueGreen;
    else if (sender == but_gr)
        op = Op::GreenRed;
    else if (sender == but_hor)
        op = Op::FlipHorizontal;
    else if (sender == but_vert)
        op = Op::FlipVertical;
    else
        return;
    PictureSurface *surface = m_ctx.ui.Image1;
    if (surface->isHidden() || surface->picture().isEmpty())
        return;
    surface->changePicture([op](Picture &shown) {
        // Other depths, icons and metafiles become the 24-bit bitmap the operations
        // work on; after that every further transform changes it in place.
        QImage image = toBgr24(PixelTransforms::opaqueBitmap(shown));
        // Dropped only once the conversion has succeeded, and before apply: if image still shared
        // its pixels with shown, apply would have to detach it and copy the whole bitmap.
        shown = Picture();
        PixelTransforms::apply(image, op);
        return image;
    });
}
