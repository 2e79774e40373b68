#pragma once

#include "shell/FormContext.h"

#include <QObject>

class QToolButton;

// The background colour of the display area: what it shows now (a map's colour
// or main_bgcolor) and the colour button of the picture strip.
class BackgroundController : public QObject {
    Q_OBJECT
public:
    explicit BackgroundController(const FormContext &ctx, QObject *parent = nullptr);

    QToolButton *b_color = nullptr; // "background color"

    void b_colorClick();

    // Panel_main's colour as a stored colour value.
    uint32_t displayColour() const { return m_displayColour; }
    void setDisplayColour(uint32_t colour);

private:
    FormContext m_ctx;
    uint32_t m_displayColour = 0;
};
