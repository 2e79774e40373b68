#include "browser/FileOpsController.h"

#include "browser/FileListController.h"
#include "shell/Guard.h"

#include <QAction>

FileOpsController::FileOpsController(const FormContext &ctx, FileListController &fileList, QObject *parent)
    : QObject(parent), m_ctx(ctx)
{
    const struct {
        QAction *action;
        void (FileOpsController::*handler)();
    } commands[] = {
        {fileList.Copy2, &FileOpsController::Copy2Click},
        {fileList.Move1, &FileOpsController::Move1Click},
        {fileList.Delete1, &FileOpsController::Delete1Click},
        {fileList.Rename1, &FileOpsController::Rename1Click},
    };
    for (const auto &c : commands) {
        connectGuarded(c.action, &QAction::triggered, this, m_ctx.dialogs, c.handler);
        c.action->setEnabled(false);
    }
}

void FileOpsController::Copy2Click() {}
void FileOpsController::Move1Click() {}
void FileOpsController::Delete1Click() {}
void FileOpsController::Rename1Click() {}
