/*
 * Builds a small fixed-size rename dialog and drives it through three callbacks given by its
 * owner. showForSelected() shows the window, then FormShow() fetches the entry, keeps its path in
 * m_path and puts its caption in the edit. OK hands that path and the edited text to m_rename,
 * closes the dialog and calls m_closed, while Cancel just closes.
 */
#include "browser/TRenform.h"

#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

using namespace ControlFactory;

TRenform::TRenform(QWidget *parent, Dialogs &dialogs, std::function<Entry()> selected,
                   std::function<void(const QString &, const QString &)> rename, std::function<void()> closed)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_selected(std::move(selected)), m_rename(std::move(rename)), m_closed(std::move(closed))
{
    setObjectName(QStringLiteral("TRenform"));
    setWindowTitle(QStringLiteral("Rename file"));
    setModal(false);
    setFont(pixelFont(11, false));
    setFixedSize(241, 103);
    move(461, 107);

    Label1 = named(new QLabel(QStringLiteral("Enter new name for:"), this), "Label1");
    // Only a position is set here; the size follows in showEvent().
    Label1->move(18, 10);
    Edit1 = named(new QLineEdit(this), "Edit1", QRect(18, 30, 209, 21));
    Button1 = named(new QPushButton(QStringLiteral("OK"), this), "Button1", QRect(46, 62, 75, 25));
    Button2 = named(new QPushButton(QStringLiteral("Cancel"), this), "Button2", QRect(126, 62, 75, 25));
    // Enter presses Cancel, not OK, unless OK has the focus.
    Button2->setDefault(true);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);

    connectGuarded(Button1, &QPushButton::clicked, this, dialogs, &TRenform::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, dialogs, &TRenform::Button2Click);
}

void TRenform::showEvent(QShowEvent *event)
{
    // Sized when first shown: measuring loads the dialog's font, and most runs never rename.
    if (!m_labelFitted) {
        Label1->adjustSize();
        m_labelFitted = true;
    }
    QDialog::showEvent(event);
}

void TRenform::showForSelected()
{
    show();
    // Runs for an open dialog too, where show() changes nothing, so text typed for the former
    // entry is replaced.
    FormShow();
    raise();
    activateWindow();
}

void TRenform::FormShow()
{
    const Entry entry = m_selected();
    m_path = entry.path;
    Edit1->setText(entry.caption);
    Edit1->selectAll();
    Edit1->setFocus();
    // Focus on the edit makes the designed default (Cancel) the default again.
    Button2->setDefault(true);
}

void TRenform::Button1Click()
{
    // If m_rename throws, the two calls below are skipped, so the dialog stays open with the typed
    // name still in it.
    m_rename(m_path, Edit1->text());
    close();
    m_closed();
}

void TRenform::Button2Click()
{
    // m_closed is not called here, as nothing was renamed.
    close();
}
