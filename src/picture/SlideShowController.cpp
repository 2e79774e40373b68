#include "picture/SlideShowController.h"

#include "browser/FileListController.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QTimer>

using namespace ControlFactory;

SlideShowController::SlideShowController(const FormContext &ctx, FileListController &fileList, QObject *parent)
    : QObject(parent), m_ctx(ctx)
{
    TimerSS = named(new QTimer(this), "TimerSS");
    TimerSS->setInterval(3000);

    Panel *panel = m_ctx.ui.Panel_SS;
    Label_SS = transparentLabel(panel, "Label_SS", QRect(68, 4, 99, 19), QStringLiteral("3 sec   STOPPED"),
                                pixelFont(11, true), Qt::yellow);
    Label_SS->setWordWrap(true);
    TrackBar1 = named(new QSlider(Qt::Horizontal, panel), "TrackBar1", QRect(4, 16, 151, 17));
    TrackBar1->setRange(1, 60);
    TrackBar1->setValue(3);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    TrackBar1->setFocusPolicy(Qt::NoFocus);

    connectGuarded(fileList.Slideshow1, &QAction::triggered, this, m_ctx.dialogs,
                   &SlideShowController::b_slideshowClick);
    fileList.Slideshow1->setEnabled(false);
}

void SlideShowController::stopSlideShow()
{
    TimerSS->stop();
    Label_SS->setText(QString::number(TrackBar1->value()) + QStringLiteral("sec   STOPPED"));
}

void SlideShowController::b_slideshowClick()
{
    // Starting the show arrives with the slide-show command; its menu entry is
    // disabled until then.
}
