/*
 * Asks for a JPEG quality without blocking and hands it to callbacks given by the caller. showFor
 * stores both callbacks and shows the window; Ok runs the write, hides the dialog and runs the
 * follow-up, while Cancel drops both. The slider keeps its position between uses, and the label
 * and the write both take their percentage from quality.
 */
#include "picture/TForm4.h"

#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

TForm4::TForm4(QWidget *mainWindow, Dialogs &dialogs)
    : QDialog(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_dialogs(dialogs)
{
    using ControlFactory::named;
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("JPEG compression quality"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(404, 135);

    Label_proc = named(new QLabel(QStringLiteral("100%"), this), "Label_proc", QRect(178, 6, 49, 15));
    QFont bold = Label_proc->font();
    bold.setBold(true);
    Label_proc->setFont(bold);
    TrackBar1 = named(new QSlider(Qt::Horizontal, this), "TrackBar1", QRect(8, 30, 389, 33));
    TrackBar1->setRange(0, 20);
    TrackBar1->setValue(20);
    TrackBar1->setPageStep(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    Label2 = named(new QLabel(QStringLiteral("MIN"), this), "Label2");
    Label2->move(12, 68);
    Label1 = named(new QLabel(QStringLiteral("MAX"), this), "Label1");
    Label1->move(374, 68);
    Button1 = named(new QPushButton(QStringLiteral("Ok"), this), "Button1", QRect(126, 92, 75, 25));
    Button2 = named(new QPushButton(QStringLiteral("Cancel"), this), "Button2", QRect(210, 92, 75, 25));
    Button1->setDefault(true);

    connectGuarded(TrackBar1, &QSlider::valueChanged, this, m_dialogs, &TForm4::TrackBar1Change);
    connectGuarded(Button1, &QPushButton::clicked, this, m_dialogs, &TForm4::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, m_dialogs, &TForm4::Button2Click);
}

void TForm4::showFor(std::function<void(int quality)> write, std::function<void()> saved)
{
    // Closing by the title bar runs neither button handler, so callbacks of an earlier request may
    // still be here; they are replaced.
    m_write = std::move(write);
    m_saved = std::move(saved);
    show();
    activateWindow();
}

int TForm4::quality() const
{
    // The 21 slider positions give 0 to 100: position 17 is 85.
    return TrackBar1->value() * 5;
}

void TForm4::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    guarded(m_dialogs, [this] { FormShow(); });
}

void TForm4::FormShow()
{
    TrackBar1Change();
}

void TForm4::TrackBar1Change()
{
    Label_proc->setText(QStringLiteral("%1%").arg(quality()));
}

void TForm4::Button1Click()
{
    if (m_write)
        m_write(quality()); // a failure ends here: the dialog stays open
    m_write = nullptr;
    hide();
    // m_saved is emptied before the call, so a follow-up that calls showFor again keeps the new
    // callback it stores there.
    if (auto saved = std::exchange(m_saved, nullptr))
        saved();
}

void TForm4::Button2Click()
{
    m_write = nullptr;
    m_saved = nullptr;
    hide();
}
