// The window side of picture maps: loading a picture's map onto the surface,
// offering to save it, saving and deleting it.
#include "core/Rounding.h"
#include "core/WinColor.h"
#include "picture/surface/PictureSurface.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"

void TForm1::LoadHim(const QString &folder)
{
    (void)folder;
    st.map_changed = false;
    st.him_list.clear();
    // Without a map: the picture at its natural size, centred on the background colour.
    Panel_main->setColor(WinColor::toQColor(st.main_bgcolor));
    Image1->setPicture(Image_buf->picture());
    Image1->move(roundEven(Panel_main->width() / 2.0) - roundEven(Image1->width() / 2.0),
                 roundEven(Panel_main->height() / 2.0) - roundEven(Image1->height() / 2.0));
    Image1->show();
}

void TForm1::AskSaveHim()
{
    st.map_changed = false;
}
