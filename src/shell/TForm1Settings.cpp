// Reading the settings once at start and writing them back once at close.
#include "core/WinColor.h"
#include "platform/Platform.h"
#include "platform/SettingsKey.h"
#include "shell/AboutController.h"
#include "shell/Dialogs.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>

namespace {

const QString kBarSide = QStringLiteral("bar side");
const QString kToolSide = QStringLiteral("toolside");
const QString kToolbar = QStringLiteral("toolbar");
const QString kFontSize = QStringLiteral("fontsize");
const QString kTop = QStringLiteral("top");
const QString kLeft = QStringLiteral("left");
const QString kHeight = QStringLiteral("height");
const QString kWidth = QStringLiteral("width");
const QString kFontName = QStringLiteral("fontname");
const QString kFontColor = QStringLiteral("fontcolor");
const QString kWindColor = QStringLiteral("windcolor");
const QString kImgColor = QStringLiteral("imgcolor");
const QString kFontStyle = QStringLiteral("fontstyle");
const QString kUseLogo = QStringLiteral("uselogo");
const QString kPath = QStringLiteral("path");
// Optional, never written: the DOS/Windows code-page pair, e.g. "866/1251"; the
// user's language decides when it is missing or empty.
const QString kCodePages = QStringLiteral("codepages");

QColor paletteColor(const QWidget *w, QPalette::ColorRole role)
{
    return w->palette().color(role);
}

void setPaletteColor(QWidget *w, QPalette::ColorRole role, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(role, c);
    w->setPalette(pal);
}

// The stored style code: regular 0, bold 1, italic 2, bold italic 3; anything
// with underline or strike-out is stored as 0.
int32_t styleCode(const QFont &f)
{
    if (f.underline() || f.strikeOut())
        return 0;
    return (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0);
}

int32_t pointSizeOf(const QFont &f)
{
    if (f.pointSize() > 0)
        return f.pointSize();
    return f.pixelSize() > 0 ? int32_t(f.pixelSize() * 72 / 96) : 0;
}

} // namespace

void TForm1::LoadSettings()
{
    SettingsKey key = m_platform.openSettings();
    if (!key.problem().isEmpty())
        m_dialogs.showMessage(key.problem());

    if (key.valueExists(kCodePages))
        m_codePageSetting = key.readString(kCodePages);
    if (key.valueExists(kBarSide))
        setSideBarRight(key.readBool(kBarSide));
    if (key.valueExists(kToolSide))
        setToolStripsTop(key.readBool(kToolSide));
    if (key.valueExists(kToolbar))
        st.toolbar_on = key.readBool(kToolbar);
    if (key.valueExists(kFontSize)) {
        QFont f = RichEdit1->font();
        const int32_t size = key.readInteger(kFontSize);
        if (size > 0)
            f.setPointSize(size);
        RichEdit1->setFont(f);
    }

    const int32_t top = key.valueExists(kTop) ? key.readInteger(kTop) : 0;
    const int32_t left = key.valueExists(kLeft) ? key.readInteger(kLeft) : 0;
    move(left, top);
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1024, 768);
    const int32_t height = key.valueExists(kHeight) ? key.readInteger(kHeight) : screen.height() - 27;
    resize(width(), height);
    const int32_t width = key.valueExists(kWidth) ? key.readInteger(kWidth) : screen.width();
    resize(width, this->height());

    if (key.valueExists(kFontName)) {
        QFont f = RichEdit1->font();
        f.setFamily(key.readString(kFontName));
        RichEdit1->setFont(f);
    }
    if (key.valueExists(kFontColor)) {
        st.editor_fontcolor = uint32_t(key.readInteger(kFontColor));
        setPaletteColor(RichEdit1, QPalette::Text, WinColor::toQColor(st.editor_fontcolor));
    }
    if (key.valueExists(kWindColor))
        st.editor_bgcolor = uint32_t(key.readInteger(kWindColor));
    else
        st.editor_bgcolor = WinColor::fromQColor(paletteColor(RichEdit1, QPalette::Base));
    setPaletteColor(RichEdit1, QPalette::Base, WinColor::toQColor(st.editor_bgcolor));

    if (key.valueExists(kImgColor))
        st.main_bgcolor = uint32_t(key.readInteger(kImgColor));
    else
        st.main_bgcolor = WinColor::fromQColor(Panel_main->color());
    setDisplayColour(st.main_bgcolor);

    if (key.valueExists(kFontStyle)) {
        const int32_t code = key.readInteger(kFontStyle);
        if (code >= 0 && code <= 3) {
            QFont f = RichEdit1->font();
            f.setBold(code & 1);
            f.setItalic(code & 2);
            RichEdit1->setFont(f);
        }
    }
    setTextModified(false);

    about->StartupLogo(key);

    if (key.valueExists(kPath)) {
        st.cur_path = key.readString(kPath);
        if (!st.cur_path.isEmpty() && !st.cur_path.endsWith(u'/'))
            st.cur_path += u'/';
    }
    // A folder that is gone (or cannot be read) falls back to the root.
    if (st.cur_path.isEmpty() || !QDir(st.cur_path).isReadable())
        st.cur_path = QStringLiteral("/");
    key.close();
}

void TForm1::SaveSettings()
{
    SettingsKey key = m_platform.openSettings();
    const QFont font = RichEdit1->font();
    key.writeIntegerIfChanged(kFontSize, pointSizeOf(font));
    key.writeIntegerIfChanged(kWindColor, int32_t(st.editor_bgcolor));
    key.writeIntegerIfChanged(kImgColor, int32_t(st.main_bgcolor));
    key.writeIntegerIfChanged(kFontColor, int32_t(st.editor_fontcolor));
    const QRect bounds = geometry();
    key.writeIntegerIfChanged(kTop, bounds.top());
    key.writeIntegerIfChanged(kLeft, bounds.left());
    key.writeIntegerIfChanged(kHeight, bounds.height());
    key.writeIntegerIfChanged(kWidth, bounds.width());
    key.writeStringIfChanged(kPath, st.cur_path);
    key.writeStringIfChanged(kFontName, font.family());
    key.writeBoolIfChanged(kUseLogo, about->CheckBox1->isChecked());
    key.writeBoolIfChanged(kBarSide, sideBarRight());
    key.writeBoolIfChanged(kToolbar, st.toolbar_on);
    key.writeBoolIfChanged(kToolSide, toolStripsTop());
    key.writeIntegerIfChanged(kFontStyle, styleCode(font));
    key.close();
}
