#include "picture/PictureToolsController.h"

#include "browser/FileListController.h"
#include "shell/Guard.h"

#include <QAction>

PictureToolsController::PictureToolsController(const FormContext &ctx, FileListController &fileList,
                                               QObject *parent)
    : QObject(parent), m_ctx(ctx)
{
    const struct {
        QAction *action;
        void (PictureToolsController::*handler)();
    } commands[] = {
        {fileList.Centerwallpaper1, &PictureToolsController::Centerwallpaper1Click},
        {fileList.Tilewallpaper1, &PictureToolsController::Tilewallpaper1Click},
        {fileList.Copytoclipboard1, &PictureToolsController::Copytoclipboard1Click},
    };
    for (const auto &c : commands) {
        connectGuarded(c.action, &QAction::triggered, this, m_ctx.dialogs, c.handler);
        c.action->setEnabled(false);
    }
}

void PictureToolsController::Centerwallpaper1Click() {}
void PictureToolsController::Tilewallpaper1Click() {}
void PictureToolsController::Copytoclipboard1Click() {}
