#pragma once

#include "shell/FormContext.h"

#include <QObject>

class FileListController;

// The picture commands of the picture strip and the file list's menu:
// wallpaper and the clipboard. Their controls and behaviour arrive with
// the picture tools; until then the menu entries are disabled and these routines
// are the one place each is filled in.
class PictureToolsController : public QObject {
    Q_OBJECT
public:
    // The wallpaper and clipboard entries of the file list's menu are its own.
    PictureToolsController(const FormContext &ctx, FileListController &fileList, QObject *parent = nullptr);

    void Centerwallpaper1Click();
    void Tilewallpaper1Click();
    void Copytoclipboard1Click();

private:
    FormContext m_ctx;
};
