/*
 * Builds the slide show's controls and drives the timer that walks the file list. A timeout goes
 * through tick, which lets one step run at a time, to TimerSSTimer, which shows the selected entry
 * if it is a picture and then selects the next row, wrapping to the first. The list's selection is
 * the show's position, so selecting another row by hand moves the show there. Button, menu entry
 * and slider act on the timer, and showState derives the status text from slider and timer.
 */
#include "picture/SlideShowController.h"

#include "browser/FileKinds.h"
#include "browser/FileListController.h"
#include "browser/FileListModel.h"
#include "shell/Artwork.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <utility>

using namespace ControlFactory;

namespace
{

constexpr int popupLeft = 84; // under b_slideshow

} // namespace

SlideShowController::SlideShowController(const FormContext &ctx, FileListController &fileList, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_fileList(fileList)
{
    TimerSS = named(new QTimer(this), "TimerSS");
    TimerSS->setInterval(3000);

    Panel *panel = m_ctx.ui.Panel_SS;
    Label13 = transparentLabel(panel, "Label13", QRect(4, 4, 64, 13), QStringLiteral("SlideShow"),
                               pixelFont(11, true), Qt::white);
    Label_SS = transparentLabel(panel, "Label_SS", QRect(68, 4, 99, 19), QStringLiteral("3 sec   STOPPED"),
                                pixelFont(11, true), Qt::yellow);
    Label_SS->setWordWrap(true);
    TrackBar1 = named(new QSlider(Qt::Horizontal, panel), "TrackBar1", QRect(4, 16, 151, 17));
    TrackBar1->setRange(1, 60);
    // Set before valueChanged is connected below, so no handler runs here: the 3 has to agree by
    // hand with the 3000 ms of the timer and the label's first text.
    TrackBar1->setValue(3);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    TrackBar1->setFocusPolicy(Qt::NoFocus);

    // Under the pop-up's left edge, after the save button.
    b_slideshow = stripButton(m_ctx.ui.panelpicture, "b_slideshow", QRect(88, 2, 24, 24), QString(),
                              QStringLiteral("Slide show"));
    b_slideshow->setIcon(Artwork::slideShowButtonIcon());
    // Tracking makes plain moves reach the button; the filter keeps them from the
    // strip, whose own handler would hide the pop-up again.
    b_slideshow->setMouseTracking(true);
    b_slideshow->installEventFilter(this);

    Dialogs &d = m_ctx.dialogs;
    connectGuarded(b_slideshow, &QToolButton::clicked, this, d, &SlideShowController::b_slideshowClick);
    connectGuarded(fileList.Slideshow1, &QAction::triggered, this, d, &SlideShowController::b_slideshowClick);
    connectGuarded(TrackBar1, &QSlider::valueChanged, this, d, &SlideShowController::TrackBar1Change);
    connect(TimerSS, &QTimer::timeout, this, &SlideShowController::tick);
}

bool SlideShowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == b_slideshow && event->type() == QEvent::MouseMove) {
        guarded(m_ctx.dialogs, [this] { b_slideshowMouseMove(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SlideShowController::showState()
{
    Label_SS->setText(QString::number(TrackBar1->value()) +
                      (TimerSS->isActive() ? QStringLiteral("sec   STARTED") : QStringLiteral("sec   STOPPED")));
}

void SlideShowController::stopSlideShow()
{
    // Stopped first, because showState reads isActive to choose between STARTED and STOPPED.
    TimerSS->stop();
    showState();
}

void SlideShowController::b_slideshowClick()
{
    if (TimerSS->isActive())
        TimerSS->stop();
    else
        TimerSS->start();
    showState();
}

void SlideShowController::b_slideshowMouseMove()
{
    Panel *panel = m_ctx.ui.Panel_SS;
    panel->show();
    const int stripTop = m_ctx.ui.panelpicture->y();
    // With the strip at y 600, the panel goes to 624 when the tool strips are at the top and to
    // 565, above the strip, when they are not.
    panel->move(popupLeft, m_ctx.routines.toolStripsTop() ? stripTop + 24 : stripTop - 35);
}

void SlideShowController::TrackBar1Change()
{
    // setInterval keeps a running timer running, restarted with the new interval.
    TimerSS->setInterval(TrackBar1->value() * 1000);
    showState();
}

void SlideShowController::tick()
{
    // An error box opened by a step runs its own event loop, in which the timer goes on firing and
    // would enter here again.
    if (m_inStep)
        return;
    m_inStep = true;
    guarded(m_ctx.dialogs, [this] { TimerSSTimer(); });
    m_inStep = false;
    // start on an active timer begins a fresh interval. The check matters because the step itself
    // may have stopped the show, and an unconditional start would revive it.
    if (TimerSS->isActive())
        TimerSS->start();
}

void SlideShowController::TimerSSTimer()
{
    // With nothing selected the step does nothing, but the timer stays active and tries again at
    // the next interval.
    const int row = m_fileList.selectedRow();
    if (row < 0)
        return;
    const ListEntry entry = m_fileList.fileListModel->entries().at(row);
    if (entry.kind == KindPicture) {
        if (m_ctx.routines.textModified()) {
            // A step never replaces a modified text: the show ends and the text stays.
            stopSlideShow();
            return;
        }
        // The show moves on even from a picture that cannot be shown, or it would
        // stop at that picture's error box for good.
        struct MoveOn {
            FileListController &list;
            int row;
            ~MoveOn()
            {
                // Runs on the return below as well as when ShowFile throws. The rows are counted
                // again because the list may have changed meanwhile: with 5 rows, row 1 leads to 2
                // and row 4 to 0, and an emptied list gets no selection.
                const int count = list.fileListModel->rowCount();
                if (count > 0)
                    list.selectRow(row + 1 < count ? row + 1 : 0);
            }
        } moveOn{m_fileList, row};
        m_ctx.st.cur_file = entry.caption;
        m_ctx.routines.ShowFile();
        return;
    }
    // An entry that is not a picture is only passed over, which still takes one interval.
    m_fileList.selectRow(row + 1 < m_fileList.fileListModel->rowCount() ? row + 1 : 0);
}
