// Selection and navigation in the file list: clicks, the right button, the
// cursor keys, the context menu, the step up and the top-level view.
#include "browser/FileKinds.h"
#include "browser/FileListModel.h"
#include "core/Extension.h"
#include "platform/Platform.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

namespace {

// These captions also serve as identifiers: ListView1Click() compares the clicked entry with them
// to choose what to do.
const QString kHistory = QStringLiteral("History");
const QString kDesktop = QStringLiteral("Desktop");
const QString kPrograms = QStringLiteral("Programs");
const QString kControlPanel = QStringLiteral("Control Panel");

// Hands the list's own mouse and key events to the window's handlers first.
class ListEvents : public QObject {
public:
    ListEvents(QObject *parent, std::function<bool(QEvent *)> handler) : QObject(parent), m_handler(std::move(handler)) {}
    // Returning true keeps the event from the watched widget, false lets it go on to it.
    bool eventFilter(QObject *, QEvent *event) override { return m_handler(event); }

private:
    std::function<bool(QEvent *)> m_handler;
};

} // namespace

// No separate flag is kept: showTopLevel() sets icon mode and ShowHistory() sets list mode.
// Changing the view mode elsewhere would therefore also change how clicks and keys are understood.
bool TForm1::topLevelShown() const
{
    return ListView1->viewMode() == QListView::IconMode;
}

// Gives -1 when nothing is selected; callers test for that before they use the row.
int TForm1::selectedRow() const
{
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// History rows can come from different folders, so their stored line is used whole. Other rows
// belong to cur_path, which must end in "/" for the plain joining to work.
QString TForm1::entryFullPath(int row) const
{
    if (st.hist_view && row < st.hist_list.size())
        return st.hist_list.at(row);
    return st.cur_path + fileListModel->entry(row).caption;
}

// Sets the current index as well as the selection, because fileFolder() reads the first and
// selectedRow() the second.
void TForm1::selectRow(int row)
{
    const QModelIndex index = fileListModel->index(row);
    ListView1->setCurrentIndex(index);
    ListView1->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

// Builds the top-level view, the volumes followed by four fixed entries. The list is left hidden,
// so the caller has to show it again, as FolderUp() does at its end.
void TForm1::showTopLevel()
{
    ListView1->hide();
    QList<ListEntry> entries;
    m_topLevelPaths.clear();
    for (const Platform::Volume &v : m_platform.volumes()) {
        entries.append({v.caption, 0});
        // Kept in step with the entries, so a volume's row is also its index here. With two
        // volumes, rows 0 and 1 have a path and rows 2 to 5 are the fixed entries.
        m_topLevelPaths.append(v.path);
    }
    entries.append({kHistory, 1});
    entries.append({kDesktop, 2});
    entries.append({kPrograms, 3});
    entries.append({kControlPanel, 4});
    fileListModel->setIcons(ImageList2);
    fileListModel->setEntries(entries);
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setIconSize(QSize(32, 32));
    ListView1->setGridSize(QSize(72, 60));
    ListView1->setWordWrap(true);
    // The empty path marks the top level; FolderUp() takes it to mean that there is nothing higher
    // to go to.
    st.cur_path.clear();
    st.hist_view = false;
}

void TForm1::FolderUp()
{
    if (st.cur_path.isEmpty()) {
        ListView1->show();
        return;
    }
    setWindowTitle(st.cur_path);
    if (st.cur_path == QLatin1String("/")) {
        showTopLevel();
    } else {
        // Without dropping the trailing "/" the search would find that one and the folder would
        // not change. "/a/b/" becomes "/a/b", its last "/" is at index 2, and the first three
        // characters, "/a/", are the new folder.
        QString path = st.cur_path;
        if (path.endsWith(u'/'))
            path.chop(1);
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash < 0) {
            showTopLevel();
        } else {
            st.cur_path = path.left(slash + 1);
            FillFileList();
        }
    }
    ListView1->show();
}

// Works on the selected row, so the selection must be up to date before the call. Top-level
// entries are told apart by caption, folders are entered, and other entries are shown as files.
void TForm1::ListView1Click()
{
    // Drops the source view left from an earlier file; otherwise ShowFile() would not render the
    // next web page.
    st.html_source = false;
    const int row = selectedRow();
    if (row < 0)
        return;
    const ListEntry entry = fileListModel->entry(row);
    if (topLevelShown()) {
        if (entry.caption == kHistory) {
            ShowHistory();
        } else if (entry.caption == kControlPanel) {
            m_platform.openControlPanel();
        } else if (entry.caption == kDesktop || entry.caption == kPrograms) {
            const QString folder = entry.caption == kDesktop ? m_platform.desktopFolder() : m_platform.programsFolder();
            if (!folder.isEmpty())
                st.cur_path = folder;
            FillFileList();
        } else if (row < m_topLevelPaths.size()) {
            st.cur_path = m_topLevelPaths.at(row);
            FillFileList();
        }
        return;
    }
    if (entry.kind == KindFolder) {
        st.cur_path += entry.caption + u'/';
        FillFileList();
        return;
    }
    // Comes after the folder branch, so entering a folder does not ask. A refusal leaves cur_file
    // and the history untouched.
    if (!mayLeaveText())
        return;
    st.cur_file = entry.caption;
    // A file opened from the history view already has its line, so clicking through the history
    // does not make it longer.
    if (!st.hist_view)
        AddToHistory();
    if (entry.kind != KindPicture)
        stopSlideShow();
    ShowFile();
}

void TForm1::ListView1DblClick()
{
    const int row = selectedRow();
    if (row < 0 || topLevelShown())
        return;
    m_platform.startFile(entryFullPath(row));
}

void TForm1::ListView1MouseDown(Qt::MouseButton button, QPoint at)
{
    if (button != Qt::RightButton)
        return;
    if (at.x() > 20) {
        FolderUp();
        return;
    }
    const int row = selectedRow();
    if (at.x() < 20 && row >= 0 && !topLevelShown()) {
        // The command chosen acts on this entry, whatever the list shows by then.
        const ListEntry entry = fileListModel->entry(row);
        m_menuEntry = {entryFullPath(row), entry.caption, entry.kind, row};
        const bool folder = entry.kind == KindFolder, picture = entry.kind == KindPicture;
        // The same menu serves every entry, so visibility is set both ways each time and nothing
        // carries over from the entry before.
        Copy2->setVisible(!folder);
        Move1->setVisible(!folder);
        for (QAction *a : {N3, Centerwallpaper1, Tilewallpaper1, Slideshow1, Copytoclipboard1})
            a->setVisible(picture);
        PopupMenu2->popup(ListView1->viewport()->mapToGlobal(at));
    }
}

void TForm1::ListView1MouseUp(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        FolderUp();
}

// Returns true when the key is used up, which keeps the list from moving its selection a second
// time. Up and Down onto a neighbouring file select it and show it at once.
bool TForm1::ListView1KeyDown(int key)
{
    // Stands before the test of the key, so a refusal uses up whatever key was pressed.
    if (!mayLeaveText())
        return true;
    const int row = selectedRow();
    if (row < 0 || (key != Qt::Key_Up && key != Qt::Key_Down) || topLevelShown())
        return false;
    const QList<ListEntry> &entries = fileListModel->entries();
    // Stays -1 when there is no row to move to, as with Up on row 0 or Down on the last row.
    int next = -1;
    if (key == Qt::Key_Up && row > 0)
        next = row - 1;
    // Down moves on only from a file: from the last folder it shows nothing.
    if (key == Qt::Key_Down && entries.at(row).kind != KindFolder && row + 1 < entries.size())
        next = row + 1;
    if (next < 0 || entries.at(next).kind == KindFolder)
        return false; // the list moves its selection itself
    st.cur_file = entries.at(next).caption;
    if (!st.hist_view)
        AddToHistory();
    selectRow(next);
    ShowFile();
    return true;
}

// Setting the root first sends FolderUp() straight to the top-level view, whatever folder was
// listed before.
void TForm1::Label10Click()
{
    st.cur_path = QStringLiteral("/");
    FolderUp();
}

void TForm1::stopSlideShow()
{
    // The slide show's own panel arrives with it; its timer stops here already.
    TimerSS->stop();
}

void TForm1::menuEntryCommand(void (TForm1::*command)())
{
    // View and Open act on the entry the menu was opened for.
    if (m_menuEntry.row < 0)
        return;
    // The list may have been refilled while the menu was open. value() gives a default entry for a
    // row past the end, so a shorter list is compared without reading out of range.
    if (fileListModel->entries().value(m_menuEntry.row).caption != m_menuEntry.caption)
        return;
    // The commands take no argument and read the selected row, so the menu's entry has to be
    // selected first.
    selectRow(m_menuEntry.row);
    (this->*command)();
}

// Uses two event filters, because the list's mouse events arrive at its viewport and its key
// events at the list itself. Right-button events are kept from the list; left-button events still
// reach it.
void TForm1::connectNavigationHandlers()
{
    auto *events = new ListEvents(this, [this](QEvent *e) {
        bool handled = false;
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(e);
            if (me->button() == Qt::RightButton) {
                // Select what lies under the pointer first, as the list does for a left press.
                const QModelIndex index = ListView1->indexAt(me->position().toPoint());
                // Over empty space there is no valid index, and the earlier selection stays.
                if (index.isValid())
                    selectRow(index.row());
                guard([&] { ListView1MouseDown(me->button(), me->position().toPoint()); });
                handled = true;
            }
            break;
        }
        // A double click arrives as press, release, double click, release. The flag set by the
        // third event is read and cleared by the fourth, so only the first release posts a click.
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(e);
            if (me->button() == Qt::RightButton) {
                guard([&] { ListView1MouseUp(me->button()); });
                handled = true;
            } else if (me->button() == Qt::LeftButton && !std::exchange(m_releaseEndsDoubleClick, false)) {
                // After the list has selected on the press: a click anywhere in the list.
                QTimer::singleShot(0, this, [this] { guard([this] { ListView1Click(); }); });
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
                // The double click's first click was the click; its second release is not another.
                m_releaseEndsDoubleClick = true;
                // Posted with a zero timer, so the file is started after this event has been
                // delivered and not in the middle of it.
                QTimer::singleShot(0, this, [this] { guard([this] { ListView1DblClick(); }); });
            }
            break;
        default:
            break;
        }
        return handled;
    });
    ListView1->viewport()->installEventFilter(events);
    auto *keys = new ListEvents(this, [this](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        bool handled = false;
        // The result is written inside the guarded call: if the handler throws, the assignment is
        // skipped and handled is still false.
        guarded(m_dialogs, [&] { handled = ListView1KeyDown(static_cast<QKeyEvent *>(e)->key()); });
        return handled;
    });
    ListView1->installEventFilter(keys);

    // The handler is copied into the connected lambda, so it outlives this function and the
    // temporary passed in.
    auto on = [this](QAction *action, auto handler) {
        connect(action, &QAction::triggered, this, [this, handler] { guard([handler] { handler(); }); });
    };
    on(View1, [this] { menuEntryCommand(&TForm1::ListView1Click); });
    on(Open1, [this] { menuEntryCommand(&TForm1::ListView1DblClick); });
    connect(Label10, &ClickLabel::clicked, this, [this] { guard([this] { Label10Click(); }); });
    connect(Labelback, &ClickLabel::clicked, this, [this] { guard([this] { speedbutton2Click(); }); });
    connect(Labelforward, &ClickLabel::clicked, this, [this] { guard([this] { SpeedButton3Click(); }); });
    on(History1, [this] { SpeedButton1Click(); });
    // File operations, wallpaper, clipboard and the slide show arrive later: their entries
    // are wired to the routines those commands fill in, and stay disabled until then.
    const struct {
        QAction *action;
        void (TForm1::*handler)();
    } later[] = {
        {Copy2, &TForm1::Copy2Click},
        {Move1, &TForm1::Move1Click},
        {Delete1, &TForm1::Delete1Click},
        {Rename1, &TForm1::Rename1Click},
        {Centerwallpaper1, &TForm1::Centerwallpaper1Click},
        {Tilewallpaper1, &TForm1::Tilewallpaper1Click},
        {Copytoclipboard1, &TForm1::Copytoclipboard1Click},
        {Slideshow1, &TForm1::b_slideshowClick},
    };
    for (const auto &l : later) {
        // The member pointer is copied into the lambda, because the table is a local that is gone
        // when a command is triggered.
        connect(l.action, &QAction::triggered, this, [this, h = l.handler] { guard([this, h] { (this->*h)(); }); });
        l.action->setEnabled(false);
    }
}

// Routines of the context menu that later commands fill in; each acts on m_menuEntry.
void TForm1::Copy2Click() {}
void TForm1::Move1Click() {}
void TForm1::Delete1Click() {}
void TForm1::Rename1Click() {}
void TForm1::Centerwallpaper1Click() {}
void TForm1::Tilewallpaper1Click() {}
void TForm1::Copytoclipboard1Click() {}
void TForm1::b_slideshowClick() {}
