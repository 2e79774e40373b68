#pragma once

#include "shell/FormContext.h"

#include <QObject>

class FileListController;
class QLabel;
class QSlider;
class QTimer;

// The slide show: its timer TimerSS and the pop-up panel Panel_SS with the
// interval control and the status text. Starting it and its steps arrive with the
// slide-show command; stopping it from outside works already.
class SlideShowController : public QObject {
    Q_OBJECT
public:
    // The file list menu's "Slideshow" entry is its own.
    SlideShowController(const FormContext &ctx, FileListController &fileList, QObject *parent = nullptr);

    QTimer *TimerSS = nullptr;
    QLabel *Label_SS = nullptr;   // interval and state
    QSlider *TrackBar1 = nullptr; // interval in seconds, 1 to 60

    // Stopped from outside (a file list entry that is not a picture, a zone that
    // opens a document): the timer stops and the status says so.
    void stopSlideShow();
    void b_slideshowClick();

private:
    FormContext m_ctx;
};
