/*
 * Builds a small fixed-size dialog around one text field and reports its outcome through signals
 * instead of a return value. openFor() fills the field and shows the dialog; from then on the
 * field's text is the only state the button handlers share. The file button may replace that text
 * any number of times before OK sends it out or Cancel drops it.
 */
#include "maps/TForm3.h"

#include "core/Extension.h"
#include "shell/Artwork.h"
#include "shell/Dialogs.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

using ControlFactory::named;

TForm3::TForm3(Dialogs &dialogs, QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Command"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(345, 97);
    Label1 = named(new QLabel(QStringLiteral("Command:"), this), "Label1", QRect(6, 12, 70, 16));
    Edit_fn = named(new QLineEdit(this), "Edit_fn", QRect(78, 10, 241, 21));
    SpeedButton1 = named(new QToolButton(this), "SpeedButton1", QRect(321, 9, 21, 23));
    SpeedButton1->setIcon(Artwork::commandFileButtonIcon());
    SpeedButton1->setToolTip(QStringLiteral("Select filename..."));
    Button_ok = named(new QPushButton(QStringLiteral("OK"), this), "Button_ok", QRect(92, 56, 75, 25));
    // Enter in the text field therefore acts as OK.
    Button_ok->setDefault(true);
    Button_cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "Button_cancel", QRect(178, 56, 75, 25));
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, m_dialogs, &TForm3::SpeedButton1Click);
    connectGuarded(Button_ok, &QPushButton::clicked, this, m_dialogs, &TForm3::Button_okClick);
    connectGuarded(Button_cancel, &QPushButton::clicked, this, m_dialogs, &TForm3::Button_cancelClick);
}

void TForm3::openFor(const QString &command)
{
    // Filled here, once: an activation later (back from the file dialog) keeps a file just chosen.
    Edit_fn->setText(command);
    if (QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a 1920 x 1040 area at 0,0 the centre is 959,519; less 172,48 the dialog goes to
        // 787,471.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    open();
}

void TForm3::SpeedButton1Click()
{
    Dialogs::FileRequest request;
    const QString current = Edit_fn->text();
    request.fileName = namePart(current);
    request.folder = folderPart(current);
    const std::optional<Dialogs::FileChoice> chosen = m_dialogs.openFile(request);
    // A dismissed file dialog leaves the typed command as it was and emits nothing.
    if (!chosen)
        return;
    // The path replaces the whole text, and does so before the signal, so a receiver reading
    // Edit_fn sees the new value.
    Edit_fn->setText(chosen->path);
    Q_EMIT fileChosen();
}

void TForm3::Button_okClick()
{
    const QString command = Edit_fn->text();
    // Hides the dialog first, so directly connected receivers of commandChosen run with it already
    // closed.
    accept();
    Q_EMIT commandChosen(command);
}

void TForm3::Button_cancelClick()
{
    reject();
}
