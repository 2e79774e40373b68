#pragma once

#include <QPalette>

// The one look of the whole program: the stand-in faces for the designed font,
// the widget style, and the dark palette that menus, dialogs, tool tips and
// scroll bars take from the black window. Controls with documented colours set
// them on top of it. Safe to call more than once; the window calls it, so that
// a window built without the program's main looks the same.
namespace ProgramStyle
{

void apply();
QPalette palette();

} // namespace ProgramStyle
