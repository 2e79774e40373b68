// The background colour of the display area around pictures without a map.
#include "core/WinColor.h"
#include "shell/Dialogs.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"

void TForm1::b_colorClick()
{
    if (const std::optional<QColor> chosen = m_dialogs.chooseColor(Panel_main->color()))
        setDisplayColour(WinColor::fromQColor(*chosen));
    // OK or Cancel: what the area shows now is the colour of pictures without a map.
    st.main_bgcolor = m_displayColour;
}
