// The about panel and the start-up logo picture.
#include "shell/AboutController.h"

#include "core/Extension.h"
#include "core/Rounding.h"
#include "picture/surface/PictureSurface.h"
#include "platform/Platform.h"
#include "platform/SettingsKey.h"
#include "platform/SettingsReader.h"
#include "shell/Artwork.h"
#include "shell/Guard.h"
#include "shell/KeyList.h"
#include "shell/ProgramStyle.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

using namespace ControlFactory;

namespace {
const QString kUseLogo = QStringLiteral("uselogo");
const QString kLogo = QStringLiteral("logo");
} // namespace

AboutController::AboutController(const FormContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    buildPanel();

    Panel *strip = m_ctx.ui.panelpicture;
    CheckBox1 = named(new QCheckBox(QStringLiteral("Use logo"), strip), "CheckBox1", QRect(164, 6, 65, 17));
    CheckBox1->setFont(pixelFont(11, false));
    setTextColor(CheckBox1, Qt::lightGray);
    CheckBox1->setCursor(Qt::PointingHandCursor);
    // The caption fits the designed width in the fallback face with a tighter gap;
    // the box is drawn in the caption's colour so it shows on the black strip.
    ProgramStyle::setSmallCheckBox(CheckBox1);
    but_logo = stripButton(strip, "but_logo", QRect(136, 2, 24, 24), QString(),
                           QStringLiteral("Set as Glimmerdeck logo image"));
    but_logo->setIcon(Artwork::logoButtonIcon());

    connectHandlers();
}

void AboutController::buildPanel()
{
    Panel *panel = m_ctx.ui.Panel2;
    Shape_oval = named(new ShapeControl(ShapeControl::Ellipse, panel), "Shape_oval", QRect(10, 0, 417, 541));
    Shape_oval->setPen(QPen(Qt::red, 1));

    Image2 = named(new PictureBox(panel), "Image2", QRect(186, 4, 54, 265));
    Image2->setAutoSize(true);
    // The stroke is costly to draw and the panel is often never shown: it is drawn
    // when first shown, at the ratio of the screen it is shown on, and the labels fitted.
    Image2->installEventFilter(this);

    Label1 = transparentLabel(panel, "Label1", QRect(112, 128, 221, 45), QStringLiteral("Glimmerdeck"),
                              pixelFont(32, true, true), Qt::white);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2 = transparentLabel(panel, "Label2", QRect(118, 160, 197, 57),
                              QStringLiteral("Version 1.2.4 (23.05.98)"), pixelFont(13, true), Qt::lightGray);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setWordWrap(true);
    Label8 = transparentLabel(panel, "Label8", QRect(108, 270, 233, 37),
                              QStringLiteral("All additional information about this and other my programs you can "
                                             "find at my homepage:"),
                              pixelFont(11, false), Qt::lightGray);
    Label8->setWordWrap(true);
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label4 = named(new ClickLabel(panel), "Label4", QRect(68, 312, 309, 13));
    Label4->setText(QStringLiteral(GLIMMER_HOMEPAGE));
    Label4->setFont(pixelFont(11, true, false, true));
    setTextColor(Label4, Qt::lightGray);
    Label4->setAttribute(Qt::WA_TranslucentBackground);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->setToolTip(QStringLiteral("Welcome to my homepage!"));

    Shape2 = named(new ShapeControl(ShapeControl::Rectangle, panel), "Shape2", QRect(22, 332, 397, 3));
    Shape2->setPen(Qt::NoPen);
    Shape2->setBrush(QColor(0x80, 0, 0));

    // The keys, under the separator and inside the oval.
    Label_keys = transparentLabel(panel, "Label_keys", QRect(48, 340, 341, 170), KeyList::richText(),
                                  pixelFont(9, false), Qt::lightGray);
    Label_keys->setTextFormat(Qt::RichText);
    Label_keys->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label_keys->setAccessibleName(QStringLiteral("Keys"));
}

void AboutController::fitLabels()
{
    // Measured when the panel first shows: measuring loads each label's font, and the
    // panel is often never shown.
    // The title keeps its designed centre when the fallback font is wider than the designed one.
    if (const int need = Label1->sizeHint().width(); need > Label1->width()) {
        const int grow = need - Label1->width();
        Label1->setGeometry(Label1->x() - grow / 2, Label1->y(), need, Label1->height());
    }
    // Word-wrapped labels grow downwards to show all their lines.
    for (QLabel *l : {Label2, Label8})
        l->resize(l->width(), std::max(l->height(), l->heightForWidth(l->width())));
}

bool AboutController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image2 && event->type() == QEvent::Show && Image2->pixmap().isNull()) {
        Image2->setPixmap(Artwork::aboutStroke(Image2->devicePixelRatioF()));
        fitLabels();
        Image2->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

void AboutController::connectHandlers()
{
    Dialogs &d = m_ctx.dialogs;
    connectGuarded(Label4, &ClickLabel::clicked, this, d, &AboutController::Label4Click);
    connectGuarded(but_logo, &QToolButton::clicked, this, d, &AboutController::but_logoClick);
    // Whenever the tick changes, by the user or by the program.
    connectGuarded(CheckBox1, &QCheckBox::toggled, this, d, &AboutController::CheckBox1Click);
}

void AboutController::StartupLogo(SettingsReader &read)
{
    ProgramState &st = m_ctx.st;
    // A value that cannot be read counts as missing.
    const std::optional<bool> useLogo = read.flag(kUseLogo);
    if (!useLogo) {
        ShowDefaultLogo();
        return;
    }
    if (!m_ctx.fileArgument.isEmpty()) {
        // The file shown instead of the logo is this run's choice only: the box keeps
        // the stored one, so that closing does not turn the logo off. Quietly, as
        // its handler would otherwise make the file the logo.
        const QSignalBlocker quiet(CheckBox1);
        CheckBox1->setChecked(*useLogo);
        return;
    }
    if (!*useLogo) {
        ShowDefaultLogo();
        return;
    }
    CheckBox1->setChecked(true);
    const std::optional<QString> logo = read.requiredString(kLogo);
    if (!logo || logo->isEmpty())
        return; // the start panel stays
    st.cur_file = namePart(*logo);
    st.cur_path = folderPart(*logo);
    if (!QFileInfo::exists(*logo))
        return; // the start panel stays; the default logo is not tried
    if (!st.hist_view)
        m_ctx.routines.AddToHistory();
    st.logo_file = *logo;
    m_ctx.routines.relayout();
    m_ctx.routines.ShowFile();
    if (st.him_list.isEmpty()) {
        // Without a map the logo comes back where and as large as it was when it was set;
        // a geometry value that cannot be read leaves that side as shown.
        PictureSurface *surface = m_ctx.ui.Image1;
        if (const auto top = read.requiredInteger(QStringLiteral("logotop")))
            surface->setGeometry(surface->x(), *top, surface->width(), surface->height());
        if (const auto left = read.requiredInteger(QStringLiteral("logoleft")))
            surface->setGeometry(*left, surface->y(), surface->width(), surface->height());
        if (const auto height = read.requiredInteger(QStringLiteral("logoheight")))
            surface->resize(surface->width(), *height);
        if (const auto width = read.requiredInteger(QStringLiteral("logowidth")))
            surface->resize(*width, surface->height());
    }
}

void AboutController::ShowDefaultLogo()
{
    ProgramState &st = m_ctx.st;
    if (!m_ctx.fileArgument.isEmpty())
        return;
    st.cur_path = m_ctx.platform.programFolder();
    st.cur_file = QStringLiteral("glim.jpg");
    // Beside the program in a build, in the data folder once installed.
    for (const QString &folder : m_ctx.platform.dataFolders()) {
        if (QFileInfo::exists(folder + st.cur_file)) {
            st.cur_path = folder;
            break;
        }
    }
    if (QFileInfo::exists(st.cur_path + st.cur_file)) {
        st.logo_file = st.cur_path + st.cur_file;
        m_ctx.routines.AddToHistory();
        m_ctx.routines.relayout();
        m_ctx.routines.ShowFile();
    }
}

void AboutController::centrePanel()
{
    const FormSurfaces &ui = m_ctx.ui;
    ui.Panel2->move(roundEven((ui.Panel_main->width() - ui.Panel2->width()) / 2.0),
                    roundEven((ui.Panel_main->height() - ui.Panel2->height()) / 2.0));
}

void AboutController::ToggleAbout()
{
    const FormSurfaces &ui = m_ctx.ui;
    if (ui.Panel2->isHidden()) {
        for (Panel *strip : {ui.panelpicture, ui.paneltext, ui.Panelhtml})
            strip->hide();
        m_ctx.routines.relayout();
        centrePanel();
        ui.Panel2->show();
        ui.Panel_main->show();
        ui.RichEdit1->hide();
        ui.Image1->hide();
        ui.html1->hide();
        return;
    }
    ui.Panel2->hide();
    switch (m_ctx.st.view_kind) {
    case ViewKind::Text: ui.RichEdit1->show(); break;
    case ViewKind::Picture: ui.Image1->show(); break;
    case ViewKind::WebPage: ui.html1->show(); break;
    case ViewKind::StartPanel: ui.Panel2->show(); break;
    }
    m_ctx.routines.ShowToolPanel();
}

void AboutController::SetLogo()
{
    ProgramState &st = m_ctx.st;
    const PictureSurface *surface = m_ctx.ui.Image1;
    SettingsKey key = m_ctx.platform.openSettings();
    key.writeInteger(QStringLiteral("logotop"), surface->y());
    key.writeInteger(QStringLiteral("logoleft"), surface->x());
    key.writeInteger(QStringLiteral("logoheight"), surface->height());
    key.writeInteger(QStringLiteral("logowidth"), surface->width());
    key.writeString(kLogo, st.shown_path);
    st.logo_file = st.shown_path;
    key.writeBool(kUseLogo, true);
    // Written before the tick, so that the box's handler finds "logo" present.
    key.close();
    CheckBox1->setChecked(true);
}

void AboutController::but_logoClick()
{
    SetLogo();
}

void AboutController::CheckBox1Click()
{
    SettingsKey key = m_ctx.platform.openSettings();
    if (!key.valueExists(kLogo))
        SetLogo();
}

void AboutController::Label14Click()
{
    ProgramState &st = m_ctx.st;
    if (!m_ctx.routines.mayLeaveText())
        return;
    if (!st.logo_file.isEmpty() && QFileInfo::exists(st.logo_file)) {
        st.cur_file = namePart(st.logo_file);
        st.cur_path = folderPart(st.logo_file);
        m_ctx.routines.FillFileList();
        m_ctx.routines.ShowFile();
    }
}

void AboutController::Label4Click()
{
    m_ctx.platform.openDocument(QStringLiteral(GLIMMER_HOMEPAGE));
}
