/*
 * Carries out the file commands of the list's menu: it takes the menu's entry, asks what has to be
 * asked, and passes full paths to EntryOperations. Move and Delete run inside thenFillFileList, so
 * the list is filled again however they end, while Copy leaves the list alone. Rename goes through
 * the TRenform window, which calls back into renameEntry and has a callback of its own for filling
 * the list. Exceptions from copy, move, trash and remove are passed on to the caller; renameEntry
 * turns a GlimError into a message.
 */
#include "browser/FileOpsController.h"

#include "browser/EntryOperations.h"
#include "browser/FileListController.h"
#include "browser/TRenform.h"
#include "platform/Platform.h"
#include "shell/Guard.h"
#include "shell/controls/Controls.h"

#include <QAction>

const QString FileOpsController::renameError = QStringLiteral("Error renaming file!");
const QString FileOpsController::folderDialogTitle = QStringLiteral("Select destination folder");

QString FileOpsController::replaceQuestion(const QString &caption)
{
    return QStringLiteral("This folder already contains a file named ") + caption +
           QStringLiteral(".\n\rWould you like to replace the existing file?");
}

QString FileOpsController::alreadyThereMessage(const QString &caption)
{
    return QStringLiteral("This folder already contains a file named ") + caption + u'!';
}

QString FileOpsController::deleteQuestion(const QString &caption)
{
    return QStringLiteral("Are you sure you want to delete file: ") + caption;
}

QString FileOpsController::folderNotDeletedMessage(const QString &caption)
{
    return QStringLiteral("Folder not deleted: ") + caption;
}

QString FileOpsController::deleteForGoodQuestion(const QString &caption)
{
    return QStringLiteral("There is no trash for the volume of file: ") + caption +
           QStringLiteral("\n\rWould you like to delete it for good?");
}

FileOpsController::FileOpsController(const FormContext &ctx, FileListController &fileList, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_fileList(fileList),
      m_ops(std::make_unique<EntryOperations>(ctx.platform, ctx.platform, ctx.platform))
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
    for (const auto &c : commands)
        connectGuarded(c.action, &QAction::triggered, this, m_ctx.dialogs, c.handler);

    // The entry is fetched when the window calls back, not now, so it is the one the menu was last
    // opened for.
    renform = new TRenform(
        m_ctx.ui.Panel1->window(), m_ctx.dialogs,
        [this] {
            const FileListController::MenuEntry &e = m_fileList.menuEntry();
            return TRenform::Entry{e.path, e.caption};
        },
        [this](const QString &path, const QString &newName) { renameEntry(path, newName); },
        [this] { m_ctx.routines.FillFileList(); });
}

// Defined here because the header only forward-declares EntryOperations, and unique_ptr needs the
// complete type to delete it.
FileOpsController::~FileOpsController() = default;

template <class F> void FileOpsController::thenFillFileList(F &&operation)
{
    // The list is filled before the exception goes on, so it shows what a half-done operation left
    // behind by the time the failure is handled. An early return inside the operation takes the
    // normal path and fills it too.
    try {
        operation();
    } catch (...) {
        m_ctx.routines.FillFileList();
        throw;
    }
    m_ctx.routines.FillFileList();
}

QString FileOpsController::chooseDestination()
{
    const std::optional<QString> chosen = m_ctx.dialogs.chooseFolder(folderDialogTitle, QStringLiteral("/"));
    if (!chosen || chosen->isEmpty())
        return QString();
    // Callers append the bare name directly: "/home/docs" becomes "/home/docs/", while "/" stays
    // as it is.
    return chosen->endsWith(u'/') ? *chosen : *chosen + u'/';
}

void FileOpsController::Copy2Click()
{
    // Held by value, so the command keeps its entry while the dialogs are open. A negative row
    // means there is no entry to act on.
    const FileListController::MenuEntry entry = m_fileList.menuEntry();
    if (entry.row < 0)
        return;
    const QString folder = chooseDestination();
    if (folder.isEmpty())
        return;
    const QString target = folder + entry.caption;
    // Stays false unless the user agreed to replace, so a target that turns up after the exists()
    // check is not passed on as approved.
    bool replace = false;
    if (m_ctx.platform.exists(target)) {
        if (m_ctx.dialogs.ask(replaceQuestion(entry.caption), QStringLiteral("Confirm"),
                              Dialogs::Buttons::YesNo, Dialogs::Icon::Question) != Dialogs::Answer::Yes)
            return;
        replace = true;
    }
    // A copy onto the file itself is refused here, after the question, before anything is written.
    m_ops->copy(entry.path, target, replace);
}

void FileOpsController::Move1Click()
{
    const FileListController::MenuEntry entry = m_fileList.menuEntry();
    if (entry.row < 0)
        return;
    // The folder dialog is inside the operation, so the list is filled again even after Cancel.
    thenFillFileList([&] {
        const QString folder = chooseDestination();
        if (folder.isEmpty())
            return;
        const QString target = folder + entry.caption;
        // Unlike Copy, Move offers no replacement: an existing target ends it with a message.
        if (m_ctx.platform.exists(target)) {
            m_ctx.dialogs.showMessage(alreadyThereMessage(entry.caption), Dialogs::Icon::None);
            return;
        }
        m_ops->move(entry.path, target);
    });
}

void FileOpsController::Delete1Click()
{
    const FileListController::MenuEntry entry = m_fileList.menuEntry();
    if (entry.row < 0)
        return;
    // Asked outside thenFillFileList, so answering No leaves the list untouched.
    if (m_ctx.dialogs.ask(deleteQuestion(entry.caption), QStringLiteral("Warning"), Dialogs::Buttons::YesNo,
                          Dialogs::Icon::Warning) != Dialogs::Answer::Yes)
        return;
    thenFillFileList([&] {
        if (m_ctx.platform.isFolderEntry(entry.path)) {
            m_ctx.dialogs.showMessage(folderNotDeletedMessage(entry.caption), Dialogs::Icon::Information);
            return;
        }
        // Any result but Yes leads to the second question, and remove runs only if that is
        // confirmed as well. An exception from trash skips both.
        if (m_ops->trash(entry.path) == FileOperations::Trashed::Yes)
            return;
        if (m_ctx.dialogs.ask(deleteForGoodQuestion(entry.caption), QStringLiteral("Warning"),
                              Dialogs::Buttons::YesNo, Dialogs::Icon::Warning) == Dialogs::Answer::Yes)
            m_ops->remove(entry.path);
    });
}

void FileOpsController::Rename1Click()
{
    if (m_fileList.menuEntry().row < 0)
        return;
    renform->showForSelected();
}

void FileOpsController::renameEntry(const QString &path, const QString &newName)
{
    // For "/docs/a.txt" the part after the last slash is "a.txt"; giving that same name again ends
    // quietly, without a message or a rename.
    if (path.isEmpty() || newName == path.mid(path.lastIndexOf(u'/') + 1))
        return;
    if (!isEntryName(newName)) {
        m_ctx.dialogs.showMessage(renameError, Dialogs::Icon::None);
        return;
    }
    try {
        m_ops->rename(path, newName);
    } catch (const GlimError &e) {
        m_ctx.dialogs.showMessage(renameError + u'\n' + e.message(), Dialogs::Icon::None);
    }
}
