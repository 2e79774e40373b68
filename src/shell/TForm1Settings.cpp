// Reading the settings once at start and writing them back once at close.
#include "core/WinColor.h"
#include "platform/Platform.h"
#include "platform/SettingsKey.h"
#include "platform/SettingsReader.h"
#include "shell/AboutController.h"
#include "shell/Dialogs.h"
#include "shell/KeyboardController.h"
#include "shell/TForm1.h"
#include "shell/WindowPlacement.h"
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

// Changes one role in a copy of the widget's palette, so its other colours stay as they are.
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
    // Bold and italic together give 1 | 2 = 3; LoadSettings takes the code apart again with the
    // same two bits.
    return (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0);
}

// QFont reports a point size of -1 when the size was set in pixels, hence the conversion at 96
// dots per inch: 13 pixels give 13 * 72 / 96 = 9, rounded down. With neither size known the result
// is 0, which LoadSettings ignores.
int32_t pointSizeOf(const QFont &f)
{
    if (f.pointSize() > 0)
        return f.pointSize();
    return f.pixelSize() > 0 ? int32_t(f.pixelSize() * 72 / 96) : 0;
}

// The values closing writes, in the order they are written: numbers as int, flags
// as bool, strings as QString.
QList<std::pair<QString, QVariant>> settingsToSave(const TForm1 &form)
{
    const ProgramState &st = form.st;
    const QFont font = form.RichEdit1->font();
    // Closed in full screen: the next start opens the window where it was before.
    const QRect bounds = form.keys ? form.keys->windowedGeometry().value_or(form.geometry()) : form.geometry();
    // The type held by each QVariant picks the write call in SaveSettings, so a new entry must be
    // an int, a bool or a QString. The unsigned colours are cast to int32_t for this and cast back
    // on loading.
    return {
        {kFontSize, pointSizeOf(font)},
        {kWindColor, int32_t(st.editor_bgcolor)},
        {kImgColor, int32_t(st.main_bgcolor)},
        {kFontColor, int32_t(st.editor_fontcolor)},
        {kTop, bounds.top()},
        {kLeft, bounds.left()},
        {kHeight, bounds.height()},
        {kWidth, bounds.width()},
        {kPath, st.cur_path},
        {kFontName, font.family()},
        {kUseLogo, form.about->CheckBox1->isChecked()},
        {kBarSide, form.sideBarRight()},
        {kToolbar, st.toolbar_on},
        {kToolSide, form.toolStripsTop()},
        {kFontStyle, styleCode(font)},
    };
}

} // namespace

void TForm1::LoadSettings()
{
    SettingsKey key = m_platform.openSettings();
    // A problem with opening is shown, but loading goes on and takes defaults for whatever the
    // reader cannot supply.
    if (!key.problem().isEmpty())
        m_dialogs.showMessage(key.problem());
    SettingsReader read(key);

    m_codePageSetting = read.string(kCodePages).value_or(QString());
    if (const auto right = read.flag(kBarSide))
        setSideBarRight(*right);
    if (const auto top = read.flag(kToolSide))
        setToolStripsTop(*top);
    if (const auto on = read.flag(kToolbar))
        st.toolbar_on = *on;
    if (const auto size = read.integer(kFontSize)) {
        QFont f = RichEdit1->font();
        // A stored 0 or negative size keeps the current one, as QFont accepts only sizes above
        // zero.
        if (*size > 0)
            f.setPointSize(*size);
        RichEdit1->setFont(f);
    }

    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1024, 768);
    const int32_t top = read.integer(kTop).value_or(0);
    const int32_t left = read.integer(kLeft).value_or(0);
    // With nothing stored the window gets the full screen width and 27 pixels less than its
    // height, for example 1024 by 741 on the fallback screen.
    const int32_t height = read.integer(kHeight).value_or(screen.height() - 27);
    const int32_t width = read.integer(kWidth).value_or(screen.width());
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens.append(s->availableGeometry());
    // The stored position may belong to a screen that is no longer connected, so the rectangle is
    // fitted to the available areas first.
    setGeometry(placeOnScreens(left, top, width, height, screens, minimumSize()));

    if (const auto name = read.string(kFontName)) {
        // Starts from the control's current font, so the size applied earlier survives the change
        // of family; the style step below does the same.
        QFont f = RichEdit1->font();
        f.setFamily(*name);
        RichEdit1->setFont(f);
    }
    if (const auto colour = read.integer(kFontColor)) {
        st.editor_fontcolor = uint32_t(*colour);
        setPaletteColor(RichEdit1, QPalette::Text, WinColor::toQColor(st.editor_fontcolor));
    }
    // Either way st.editor_bgcolor and the control's Base colour end up equal, which matters
    // because closing saves the value in st.
    if (const auto colour = read.integer(kWindColor))
        st.editor_bgcolor = uint32_t(*colour);
    else
        st.editor_bgcolor = WinColor::fromQColor(paletteColor(RichEdit1, QPalette::Base));
    setPaletteColor(RichEdit1, QPalette::Base, WinColor::toQColor(st.editor_bgcolor));

    if (const auto colour = read.integer(kImgColor))
        st.main_bgcolor = uint32_t(*colour);
    else
        st.main_bgcolor = WinColor::fromQColor(Panel_main->color());
    setDisplayColour(st.main_bgcolor);

    // Codes outside 0 to 3 are ignored. For 2, the test with 1 gives 0 and the test with 2 gives
    // 2, so the font becomes italic but not bold.
    if (const auto code = read.integer(kFontStyle); code && *code >= 0 && *code <= 3) {
        QFont f = RichEdit1->font();
        f.setBold(*code & 1);
        f.setItalic(*code & 2);
        RichEdit1->setFont(f);
    }
    setTextModified(false);

    // Takes the reader, so it has to run before key.close().
    about->StartupLogo(read);

    if (const auto path = read.string(kPath)) {
        st.cur_path = *path;
        // Keeps a trailing slash on the folder: "/home/u" becomes "/home/u/". An empty path is
        // left empty here and becomes the root below.
        if (!st.cur_path.isEmpty() && !st.cur_path.endsWith(u'/'))
            st.cur_path += u'/';
    } else {
        // A first start: an installed program's own folder is no place to begin in.
        st.cur_path = m_platform.firstFolder();
    }
    // A folder that is gone (or cannot be read) falls back to the root.
    if (st.cur_path.isEmpty() || !QDir(st.cur_path).isReadable())
        st.cur_path = QStringLiteral("/");
    key.close();

    // What stands in for each unreadable value; closing keeps the stored one unless this changes.
    m_unreadSettings.clear();
    for (const auto &[name, value] : settingsToSave(*this)) {
        if (read.unreadable().contains(name))
            m_unreadSettings.insert(name, value);
    }
    if (!read.messages().isEmpty())
        m_dialogs.showError(read.messages().join(u'\n') +
                            QStringLiteral("\n\nGlimmerdeck uses the default for %1 and keeps what is stored.")
                                .arg(read.unreadable().size() == 1 ? QStringLiteral("this setting")
                                                                   : QStringLiteral("these settings")));
}

void TForm1::SaveSettings()
{
    SettingsKey key = m_platform.openSettings();
    for (const auto &[name, value] : settingsToSave(*this)) {
        if (const auto standIn = m_unreadSettings.constFind(name);
            standIn != m_unreadSettings.constEnd() && *standIn == value)
            continue;
        switch (value.typeId()) {
        case QMetaType::Bool: key.writeBoolIfChanged(name, value.toBool()); break;
        case QMetaType::QString: key.writeStringIfChanged(name, value.toString()); break;
        default: key.writeIntegerIfChanged(name, value.toInt()); break;
        }
    }
    key.close();
}
