/*
 * Opens the current file in the way that fits it. decideOpen() turns the folder, the file name and
 * a possible zone command into an action and a target; the switch then hands the target to the
 * platform or loads it into the web, picture or text surface. Only a file that is shown changes
 * the caption, the file-name line and shown_path. The view kind and the tool strip are read
 * afterwards from the surface that is not hidden, so the switch has to finish its hiding and
 * showing first.
 */
#include "browser/OpenDispatcher.h"

#include "browser/Dispatch.h"
#include "browser/FileListController.h"
#include "core/FileName.h"
#include "core/GlimError.h"
#include "picture/LoadPicture.h"
#include "picture/surface/PictureSurface.h"
#include "platform/Platform.h"
#include "shell/StartupPrefetch.h"
#include "shell/controls/Controls.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextEdit>

namespace {

// The busy cursor for the dispatch; restored however the handler ends.
struct BusyCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Copying is
    // deleted because a copy would restore a second time.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// Turns a failed change of folder into an exception, which ends the dispatch before the page is
// loaded.
void makeCurrentFolder(const QString &folder)
{
    if (!QDir::setCurrent(folder))
        throw GlimError(QStringLiteral("I/O error: cannot make %1 the current folder").arg(folder));
}

} // namespace

OpenDispatcher::OpenDispatcher(const FormContext &ctx, FileListController &fileList, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_fileList(fileList)
{
}

QString OpenDispatcher::fileFolder() const
{
    const ProgramState &st = m_ctx.st;
    return folderOfCurrentFile(st.hist_view, st.hist_list, m_fileList.currentRow(), st.cur_path);
}

void OpenDispatcher::ShowFile(const QString &zoneCommand)
{
    ProgramState &st = m_ctx.st;
    const FormSurfaces &ui = m_ctx.ui;
    FormRoutines &r = m_ctx.routines;
    r.leaveMapEditing();
    ui.Panel_main->show();
    ui.Panel2->hide();
    r.AskSaveHim();
    // Worked out only after AskSaveHim(), so that whatever changes there is taken into account.
    const QString folder = fileFolder();

    {
        const BusyCursor busy;
        OpenDecision decision = decideOpen(folder, st.cur_file, zoneCommand, st.html_source);
        const EntryTrust trust =
            startsDesktopEntry(decision) ? m_ctx.platform.desktopEntryTrust(decision.target) : EntryTrust::Trusted;
        // An entry the platform will not start: a file is shown as text instead, a zone's
        // command is left unstarted.
        if (trust != EntryTrust::Trusted && decision.action == OpenAction::StartFile)
            decision.action = OpenAction::ShowText;
        const QString &target = decision.target;
        switch (decision.action) {
        // Started, not shown: caption, file-name line and shown_path stay as they were.
        case OpenAction::OpenAddress:
            m_ctx.platform.openDocument(target);
            break;
        case OpenAction::StartZoneProgram:
            if (trust == EntryTrust::Trusted)
                m_ctx.platform.startFile(target);
            break;
        case OpenAction::StartFile:
            // The result is not checked, unlike in makeCurrentFolder(): the start goes ahead
            // either way.
            QDir::setCurrent(folder);
            m_ctx.platform.startFile(target);
            break;
        case OpenAction::ShowWebPage:
            ui.RichEdit1->hide();
            ui.Image1->hide();
            ui.html1->show();
            makeCurrentFolder(folder);
            r.ShowWebPage(target);
            break;
        case OpenAction::ShowPicture: {
            // takePicture() is tried first; without a prefetch object, or when it has nothing for
            // this target, the file is decoded here.
            std::optional<Picture> picture = m_prefetch ? m_prefetch->takePicture(target) : std::nullopt;
            if (!picture)
                picture = LoadPicture(target, PictureRoute::View, m_ctx.platform);
            // When loading gives nothing, an empty Picture goes in, so the one before does not
            // stay in the buffer.
            ui.Image_buf->setPicture(picture.value_or(Picture()));
            r.LoadHim(folder);
            ui.RichEdit1->hide();
            ui.html1->hide();
            break;
        }
        case OpenAction::ShowText:
            r.loadText(target);
            ui.RichEdit1->show();
            ui.Image1->hide();
            ui.html1->hide();
            break;
        }
        // Tests the action as it stands after the possible switch to text, so a desktop entry
        // shown as text gets its caption and path too.
        if (decision.action == OpenAction::ShowWebPage || decision.action == OpenAction::ShowPicture ||
            decision.action == OpenAction::ShowText) {
            r.setCaption(folder);
            ui.Edit1->setText(FileName::shown(st.cur_file));
            st.shown_path = target;
        }
        if (trust != EntryTrust::Trusted)
            r.setStatus(notStartedReason(trust));
    }
    // Read from the widgets and not from the action, since a started file leaves the earlier
    // surface on show. isHidden() reports the widget's own state, so it also works while its
    // window is not visible.
    st.view_kind = !ui.Image1->isHidden()      ? ViewKind::Picture
                   : !ui.RichEdit1->isHidden() ? ViewKind::Text
                                               : ViewKind::WebPage;
    ShowToolPanel();
    ui.Edit1->setToolTip(st.shown_path);
}

void OpenDispatcher::ShowToolPanel()
{
    const FormSurfaces &ui = m_ctx.ui;
    if (!m_ctx.st.toolbar_on)
        return;
    if (!ui.Image1->isHidden()) {
        ui.panelpicture->show();
        ui.paneltext->hide();
        ui.Panelhtml->hide();
    }
    if (!ui.RichEdit1->isHidden()) {
        // Relies on the name in the file-name line, so ShowFile() sets that line before it calls
        // this method.
        m_ctx.routines.showBrowserButton(ui.Edit1->text());
        ui.Panelhtml->hide();
        ui.panelpicture->hide();
        ui.paneltext->show();
    }
    if (!ui.html1->isHidden()) {
        ui.Panelhtml->show();
        ui.panelpicture->hide();
        ui.paneltext->hide();
    }
}
