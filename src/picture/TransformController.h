#pragma once

#include "shell/FormContext.h"

#include <QObject>

class QToolButton;

// The pixel transform buttons beside the zoom column of Panel_zoom. They change
// the picture on show (Image1) in place; a new render from Image_buf discards the
// change, a zoom keeps it.
class TransformController : public QObject
{
    Q_OBJECT
public:
    explicit TransformController(const FormContext &ctx, QObject *parent = nullptr);

    // The one handler of the six buttons: sender tells them apart.
    void but_horClick(QObject *sender);

    QToolButton *but_inv = nullptr;
    QToolButton *but_rb = nullptr;
    QToolButton *but_bg = nullptr;
    QToolButton *but_gr = nullptr;
    QToolButton *but_hor = nullptr;
    QToolButton *but_vert = nullptr;

private:
    FormContext m_ctx;
};
