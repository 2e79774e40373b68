#pragma once

#include "shell/FormContext.h"

#include <QObject>
#include <QString>

class QToolButton;
class TForm4;

// "Save picture": b_isave on the picture strip and the routine SavePicture that
// the text strip's save command calls as well. The extension of the chosen name
// decides between our BMP writer and the JPEG encoder with the quality dialog.
class PictureSaveController : public QObject
{
    Q_OBJECT
public:
    explicit PictureSaveController(const FormContext &ctx, QObject *parent = nullptr);

    void SavePicture();

    QToolButton *b_isave = nullptr;
    TForm4 *Form4 = nullptr;

private:
    FormContext m_ctx;
    // SavePictureDialog1 keeps the last name and filter for the next save.
    QString m_lastPath;
    int m_filterIndex = 0;
};
