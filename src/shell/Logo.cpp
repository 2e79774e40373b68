// The about panel and the start-up logo picture.
#include "core/Extension.h"
#include "core/Rounding.h"
#include "shell/controls/Controls.h"
#include "platform/Platform.h"
#include "platform/SettingsKey.h"
#include "shell/TForm1.h"
#include "picture/surface/PictureSurface.h"

#include <QCheckBox>
#include <QTextEdit>
#include <QFileInfo>

namespace {
const QString kUseLogo = QStringLiteral("uselogo");
const QString kLogo = QStringLiteral("logo");
} // namespace

// A file argument wins over any logo. The first branch runs before the test for it, so
// ShowDefaultLogo() repeats that test itself.
void TForm1::StartupLogo(SettingsKey &key)
{
    if (!key.valueExists(kUseLogo)) {
        ShowDefaultLogo();
        return;
    }
    if (!m_options.fileArgument.isEmpty())
        return;
    if (!key.readBool(kUseLogo)) {
        ShowDefaultLogo();
        return;
    }
    CheckBox1->setChecked(true);
    const QString logo = key.readString(kLogo);
    st.cur_file = namePart(logo);
    st.cur_path = folderPart(logo);
    if (!QFileInfo::exists(logo))
        return; // the start panel stays; the default logo is not tried
    if (!st.hist_view)
        AddToHistory();
    st.logo_file = logo;
    relayout();
    ShowFile();
    // Each call replaces one of the four numbers and reads the other three back from the widget,
    // so the stored rectangle is complete only after the last one. This has to follow ShowFile(),
    // whose placement it overrides.
    if (st.him_list.isEmpty()) {
        // Without a map the logo comes back where and as large as it was when it was set.
        Image1->setGeometry(Image1->x(), key.readInteger(QStringLiteral("logotop")), Image1->width(),
                            Image1->height());
        Image1->setGeometry(key.readInteger(QStringLiteral("logoleft")), Image1->y(), Image1->width(),
                            Image1->height());
        Image1->resize(Image1->width(), key.readInteger(QStringLiteral("logoheight")));
        Image1->resize(key.readInteger(QStringLiteral("logowidth")), Image1->height());
    }
}

void TForm1::ShowDefaultLogo()
{
    if (!m_options.fileArgument.isEmpty())
        return;
    st.cur_path = m_platform.programFolder();
    st.cur_file = QStringLiteral("glim.jpg");
    if (QFileInfo::exists(st.cur_path + st.cur_file)) {
        st.logo_file = st.cur_path + st.cur_file;
        AddToHistory();
        relayout();
        ShowFile();
    }
}

// The direction comes from Panel2 itself. isHidden() tells whether the panel was hidden
// explicitly, so a hidden parent does not confuse it.
void TForm1::ToggleAbout()
{
    if (Panel2->isHidden()) {
        for (QWidget *strip : {static_cast<QWidget *>(panelpicture), static_cast<QWidget *>(paneltext),
                               static_cast<QWidget *>(Panelhtml)})
            strip->hide();
        relayout();
        // Centred with the size Panel_main has after relayout(). Dividing by 2.0 keeps the half of
        // an odd difference for roundEven(); integer division would drop it.
        Panel2->move(roundEven((Panel_main->width() - Panel2->width()) / 2.0),
                     roundEven((Panel_main->height() - Panel2->height()) / 2.0));
        Panel2->show();
        Panel_main->show();
        RichEdit1->hide();
        Image1->hide();
        html1->hide();
        return;
    }
    Panel2->hide();
    // Opening the panel left view_kind alone, so it still names the surface to bring back. With
    // 999 the panel just hidden is shown again and the toggle changes nothing.
    switch (st.view_kind) {
    case 0: RichEdit1->show(); break;
    case 1: Image1->show(); break;
    case 2: html1->show(); break;
    case 999: Panel2->show(); break;
    default: break;
    }
    ShowToolPanel();
}

// Stores the position and size Image1 has now, along with the path, which is what StartupLogo()
// reads back.
void TForm1::SetLogo()
{
    SettingsKey key = m_platform.openSettings();
    key.writeInteger(QStringLiteral("logotop"), Image1->y());
    key.writeInteger(QStringLiteral("logoleft"), Image1->x());
    key.writeInteger(QStringLiteral("logoheight"), Image1->height());
    key.writeInteger(QStringLiteral("logowidth"), Image1->width());
    key.writeString(kLogo, st.shown_path);
    st.logo_file = st.shown_path;
    key.writeBool(kUseLogo, true);
    // Written before the tick, so that the box's handler finds "logo" present.
    key.close();
    CheckBox1->setChecked(true);
}

void TForm1::but_logoClick()
{
    SetLogo();
}

// Stores a logo only while none is recorded. That also stops a loop: the tick set in SetLogo() may
// lead back here, where "logo" is then present.
void TForm1::CheckBox1Click()
{
    SettingsKey key = m_platform.openSettings();
    if (!key.valueExists(kLogo))
        SetLogo();
}

void TForm1::Label14Click()
{
    if (!mayLeaveText())
        return;
    // A logo deleted or moved since it was set leaves the current file and folder untouched.
    if (!st.logo_file.isEmpty() && QFileInfo::exists(st.logo_file)) {
        st.cur_file = namePart(st.logo_file);
        st.cur_path = folderPart(st.logo_file);
        FillFileList();
        ShowFile();
    }
}
