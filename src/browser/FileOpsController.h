#pragma once

#include "shell/FormContext.h"

#include <QObject>
#include <QString>

#include <memory>

class EntryOperations;
class FileListController;
class TRenform;

// Copy, move, delete and rename from the file list's menu, each on the entry the
// menu was opened for, by its full path, whatever the list shows by then.
class FileOpsController : public QObject
{
    Q_OBJECT
public:
    FileOpsController(const FormContext &ctx, FileListController &fileList, QObject *parent = nullptr);
    ~FileOpsController() override;

    // The documented texts.
    static QString replaceQuestion(const QString &caption);
    static QString alreadyThereMessage(const QString &caption);
    static QString deleteQuestion(const QString &caption);
    static QString folderNotDeletedMessage(const QString &caption);
    static QString deleteForGoodQuestion(const QString &caption);
    static const QString renameError;
    static const QString folderDialogTitle;

    TRenform *renform = nullptr;

    void Copy2Click();
    void Move1Click();
    void Delete1Click();
    void Rename1Click();

private:
    // The destination folder for Copy and Move, ending with "/"; empty on Cancel.
    QString chooseDestination();
    void renameEntry(const QString &path, const QString &newName);
    // Runs an operation that ends in FillFileList, also when it fails.
    template <class F> void thenFillFileList(F &&operation);

    FormContext m_ctx;
    FileListController &m_fileList;
    std::unique_ptr<EntryOperations> m_ops;
};
