#pragma once

#include <QFlags>
#include <QPalette>

class QWidget;

// The one look of the whole program: the stand-in faces for the designed font,
// the widget style, and the dark palette that menus, dialogs, tool tips and
// scroll bars take from the black window. Controls with documented colours set
// them on top of it. Safe to call more than once; the window calls it, so that
// a window built without the program's main looks the same.
namespace ProgramStyle
{

void apply();
QPalette palette();

// The tool strips' flat buttons: no frame, white captions that stay readable under the
// hover highlight, dimmed while a button cannot be used. Set on a container, the look
// applies to the buttons inside it, also to those added later.
enum FlatButton {
    FlatToolButtons = 1,
    FlatPushButtons = 2,
    PressedHighlight = 4, // a pressed button shows the selection colour
};
Q_DECLARE_FLAGS(FlatButtons, FlatButton)
void setFlatButtons(QWidget *container, FlatButtons kinds);

// A check box drawn small, as on the picture strip: a 9-pixel box in the caption's
// colour with a 2-pixel gap to the caption.
void setSmallCheckBox(QWidget *box);

} // namespace ProgramStyle

Q_DECLARE_OPERATORS_FOR_FLAGS(ProgramStyle::FlatButtons)
