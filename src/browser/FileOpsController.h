#pragma once

#include "shell/FormContext.h"

#include <QObject>

class FileListController;

// Copy, move, delete and rename from the file list's menu, each on the entry the
// menu was opened for. The commands arrive with the file operations; until then
// their menu entries are disabled and these routines are the one place each is
// filled in.
class FileOpsController : public QObject {
    Q_OBJECT
public:
    FileOpsController(const FormContext &ctx, FileListController &fileList, QObject *parent = nullptr);

    void Copy2Click();
    void Move1Click();
    void Delete1Click();
    void Rename1Click();

private:
    FormContext m_ctx;
};
