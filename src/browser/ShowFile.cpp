// The open dispatcher: the one routine that shows or starts a file.
#include "browser/FileKinds.h"
#include "core/Extension.h"
#include "core/GlimError.h"
#include "picture/LoadPicture.h"
#include "picture/surface/PictureSurface.h"
#include "platform/Platform.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"
#include "views/web/WebPageView.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The busy cursor for the dispatch; restored however the handler ends.
struct BusyCursor {
    // Lives only for the inner block of ShowFile(), so the cursor is back to normal before the
    // tool strip is updated, or when an exception leaves the block.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

void makeCurrentFolder(const QString &folder)
{
    if (!QDir::setCurrent(folder))
        throw GlimError(QStringLiteral("I/O error: cannot make %1 the current folder").arg(folder));
}

} // namespace

// In the history view cur_path is set to "/" and says nothing about the file, so the folder comes
// from the history line of the current row. Without such a row cur_path is used.
QString TForm1::fileFolder() const
{
    if (st.hist_view) {
        const QModelIndex current = ListView1->currentIndex();
        const int row = current.isValid() ? current.row() : -1;
        if (row >= 0 && row < st.hist_list.size())
            return folderPart(st.hist_list.at(row));
    }
    return st.cur_path;
}

void TForm1::ShowFile(const QString &zoneCommand)
{
    leaveMapEditing();
    Panel_main->show();
    Panel2->hide();
    QString folder = st.cur_path;
    AskSaveHim();
    // Taken again after AskSaveHim(), and from here on by way of the history line if the history
    // is on show.
    folder = fileFolder();

    {
        const BusyCursor busy;
        const QString ext = fileExtension(st.cur_file);
        // A zone command counts only if its name part has a program extension or it contains
        // "http:". With other commands the current file is opened as if none had been given.
        const bool zoneStarts = !zoneCommand.isEmpty() && (isProgramExt(fileExtension(namePart(zoneCommand))) ||
                                                           zoneCommand.contains(QLatin1String("http:")));
        const QString path = folder + st.cur_file;
        if (isProgramExt(ext) || zoneStarts) {
            // Started, not shown: caption, file-name line and shown_path stay as they were.
            if (zoneStarts) {
                // Tested first, so an address ending in a program's extension is opened as a
                // document and not started as a file.
                if (zoneCommand.contains(QLatin1String("http:")))
                    m_platform.openDocument(zoneCommand);
                else
                    m_platform.startFile(zoneCommand);
            } else {
                QDir::setCurrent(folder);
                m_platform.startFile(path);
            }
        } else {
            // With html_source set, a web file falls through to the later branches and ends up as
            // text unless it also counts as a picture.
            if (isWebExt(ext) && !st.html_source) {
                RichEdit1->hide();
                Image1->hide();
                html1->show();
                makeCurrentFolder(folder);
                ShowWebPage(path);
            } else if (isPictureExt(ext)) {
                const std::optional<Picture> picture = LoadPicture(path, PictureRoute::View, m_platform);
                // A picture that could not be loaded is replaced by an empty one, so the buffer
                // does not keep the former picture.
                Image_buf->setPicture(picture.value_or(Picture()));
                LoadHim(folder);
                RichEdit1->hide();
                html1->hide();
            } else {
                loadText(path);
                RichEdit1->show();
                Image1->hide();
                html1->hide();
            }
            // Reached only after loading: if that throws, these three lines are skipped and
            // shown_path still names the earlier file.
            setWindowTitle(folder);
            Edit1->setText(st.cur_file);
            st.shown_path = path;
        }
    }
    // Gives 1 for the picture, 0 for the text and 2 for the web page, which is also the result
    // when the first two are hidden.
    st.view_kind = !Image1->isHidden() ? 1 : !RichEdit1->isHidden() ? 0 : 2;
    ShowToolPanel();
    Edit1->setToolTip(st.shown_path);
}

void TForm1::ShowToolPanel()
{
    if (!st.toolbar_on)
        return;
    if (!Image1->isHidden()) {
        panelpicture->show();
        paneltext->hide();
        Panelhtml->hide();
    }
    if (!RichEdit1->isHidden()) {
        // Uses the text of Edit1, so the file name must be set there before this method runs.
        web->showBrowserButton(Edit1->text());
        Panelhtml->hide();
        panelpicture->hide();
        paneltext->show();
    }
    if (!html1->isHidden()) {
        Panelhtml->show();
        panelpicture->hide();
        paneltext->hide();
    }
}

void TForm1::leaveMapEditing()
{
    // The map editor's own buttons arrive with the editor; the outline and the
    // surface's tool cursor are reset here already.
    Shape1->hide();
    Image1->setCursor(Qt::ArrowCursor);
}
