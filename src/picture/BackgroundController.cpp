/*
 * Puts the colour button on the picture strip and keeps the display area's colour, both as a
 * stored value and on the panel. setDisplayColour changes the two together. A click applies the
 * chosen colour through it and then copies the stored value to main_bgcolor.
 */
#include "picture/BackgroundController.h"

#include "core/WinColor.h"
#include "shell/Artwork.h"
#include "shell/Dialogs.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QToolButton>

BackgroundController::BackgroundController(const FormContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    b_color = ControlFactory::stripButton(m_ctx.ui.panelpicture, "b_color", QRect(330, 2, 24, 24), QString(),
                                          QStringLiteral("background color"));
    b_color->setIcon(Artwork::colourButtonIcon());
    connectGuarded(b_color, &QToolButton::clicked, this, m_ctx.dialogs, &BackgroundController::b_colorClick);
}

void BackgroundController::setDisplayColour(uint32_t colour)
{
    m_displayColour = colour;
    m_ctx.ui.Panel_main->setColor(WinColor::toQColor(colour));
}

void BackgroundController::b_colorClick()
{
    // Cancel gives no value, so the displayed colour stays as it was.
    if (const std::optional<QColor> chosen = m_ctx.dialogs.chooseColor(m_ctx.ui.Panel_main->color()))
        setDisplayColour(WinColor::fromQColor(*chosen));
    // OK or Cancel: what the area shows now is the colour of pictures without a map.
    m_ctx.st.main_bgcolor = m_displayColour;
}
