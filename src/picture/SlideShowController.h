#pragma once

#include "shell/FormContext.h"

#include <QObject>

class FileListController;
class QLabel;
class QSlider;
class QTimer;
class QToolButton;

// The slide show: its timer TimerSS, the button b_slideshow on the picture strip
// and the pop-up panel Panel_SS under it with the interval control and the status
// text. A running show walks the file list entry by entry and shows each picture.
class SlideShowController : public QObject {
    Q_OBJECT
public:
    // The file list menu's "Slideshow" entry is its own.
    SlideShowController(const FormContext &ctx, FileListController &fileList, QObject *parent = nullptr);

    QTimer *TimerSS = nullptr;
    QToolButton *b_slideshow = nullptr;
    QLabel *Label13 = nullptr;    // title
    QLabel *Label_SS = nullptr;   // interval and state
    QSlider *TrackBar1 = nullptr; // interval in seconds, 1 to 60

    // Stopped from outside (a file list entry that is not a picture, a zone that
    // opens a document): the timer stops and the status says so.
    void stopSlideShow();
    // Starts or stops the show; the first step comes one interval later.
    void b_slideshowClick();
    // Shows Panel_SS beside the picture strip.
    void b_slideshowMouseMove();
    void TrackBar1Change();
    // One step of the show.
    void TimerSSTimer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();
    // A tick: one step, never inside another (a tick that comes while a step's
    // question or error box is open is dropped, and the next one comes a whole
    // interval after the step has ended).
    void tick();

    FormContext m_ctx;
    FileListController &m_fileList;
    bool m_inStep = false;
};
