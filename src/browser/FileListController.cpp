// The file list: FillFileList and the kind filter, selection and navigation by
// clicks, the right button and the cursor keys, the context menu, the step up
// and the top-level view.
#include "browser/FileListController.h"

#include "browser/Dispatch.h"
#include "browser/FileKinds.h"
#include "browser/FileListDelegate.h"
#include "browser/FileListModel.h"
#include "browser/FolderListing.h"
#include "browser/FolderUp.h"
#include "platform/Platform.h"
#include "shell/Artwork.h"
#include "shell/Guard.h"
#include "shell/StartupPrefetch.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <utility>

using namespace ControlFactory;

namespace {

// showTopLevel() writes these captions into the list and ListView1Click() recognises an entry by
// comparing with them, so both must go on using the same constants.
const QString kHistory = QStringLiteral("History");
const QString kDesktop = QStringLiteral("Desktop");
const QString kPrograms = QStringLiteral("Programs");
const QString kControlPanel = QStringLiteral("Control Panel");

// Hands the list's own mouse and key events to the handlers first.
class ListEvents : public QObject {
public:
    // The handler's result becomes the filter's result: true keeps the event from the list, false
    // lets the list process it as usual. The parent owns the filter object.
    ListEvents(QObject *parent, std::function<bool(QEvent *)> handler) : QObject(parent), m_handler(std::move(handler)) {}
    bool eventFilter(QObject *, QEvent *event) override { return m_handler(event); }

private:
    std::function<bool(QEvent *)> m_handler;
};

// The list hides itself while it is refilled, and a hidden widget gives the
// focus away; the keys must still reach the list afterwards.
class KeepListFocus {
public:
    // Must be constructed before the list is hidden, since hiding is what moves the focus. It asks
    // for the window's focus widget, which is known even while the window is not the active one.
    explicit KeepListFocus(QWidget *list) : m_list(list), m_had(list->window()->focusWidget() == list) {}
    ~KeepListFocus()
    {
        // The focus goes back only if the list had it, so a refill started from another control
        // does not pull the focus over. When FillFileList() and FolderUp() nest, the outer guard
        // still knows the state from before the first hide.
        if (m_had && !m_list->isHidden())
            m_list->setFocus();
    }
    KeepListFocus(const KeepListFocus &) = delete;
    KeepListFocus &operator=(const KeepListFocus &) = delete;

private:
    QWidget *m_list;
    bool m_had;
};

} // namespace

// The buttons, the list with its model and the menu must all exist before connectHandlers() runs,
// because it installs filters on them and connects their signals. Nothing is listed yet: the list
// stays empty until FillFileList() or FolderUp() is called.
FileListController::FileListController(const FormContext &ctx, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_listing(std::make_unique<FolderListing>(ctx.platform))
{
    buildFilterButtons();

    Panel *bar = m_ctx.ui.Panel1;
    ListView1 = named(new QListView(bar), "ListView1");
    ListView1->setFrameStyle(0);
    ListView1->setUniformItemSizes(true);
    ListView1->setResizeMode(QListView::Adjust); // the top-level view's columns follow the width
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setMouseTracking(true);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // White names on black and the selection in blue come from the program's palette;
    // FileListDelegate adds the hover colour and leaves out the focus frame.
    fileListModel = new FileListModel(ListView1);
    ListView1->setModel(fileListModel);
    ListView1->setItemDelegate(new FileListDelegate(ListView1));

    DriveComboBox1 = named(new QComboBox(bar), "DriveComboBox1");
    DriveComboBox1->hide();

    ImageList1 = Artwork::kindIcons();
    ImageList2 = Artwork::topLevelIcons();

    buildMenu();
    connectHandlers();
}

// Defined here and not in the header, because unique_ptr needs the complete FolderListing type to
// delete it and the header only declares that class.
FileListController::~FileListController() = default;

void FileListController::buildFilterButtons()
{
    Panel *strip = m_ctx.ui.Panel4;
    Image5 = named(new PictureBox(strip), "Image5", QRect(0, 0, 133, 20));
    Image5->setPixmap(Artwork::filterStrip(qApp->devicePixelRatio()));
    // The strip picture shares its parent with the buttons, so it goes to the bottom of the stack,
    // where it cannot cover them.
    Image5->lower();
    // The two arrays run in parallel and in order of position from left to right; a change to one
    // needs the same change in the other. The "All" button, SpeedButton5, comes first.
    const char *buttonNames[] = {"SpeedButton5", "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"};
    QToolButton **buttons[] = {&SpeedButton5, &SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
    for (int i = 0; i < 5; ++i) {
        // The buttons stand edge to edge at x = 24, 44, 64, 84 and 104; the last ends at 124,
        // inside the 133 pixels of the strip.
        auto *b = named(new QToolButton(strip), buttonNames[i], QRect(24 + 20 * i, 0, 20, 20));
        b->setAutoRaise(true);
        // A click on a filter must leave the keyboard focus in the list, or KeepListFocus would
        // find it gone and the cursor keys would stop working there.
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(12, 12));
        // The active filter is shown pressed; FillFileList keeps that in step.
        b->setCheckable(true);
        *buttons[i] = b;
    }
    SpeedButton5->setText(QStringLiteral("All"));
    SpeedButton5->setFont(pixelFont(9, true));
    SpeedButton1->setIcon(Artwork::filterIcon(KindOther));
    SpeedButton2->setIcon(Artwork::filterIcon(KindPicture));
    SpeedButton3->setIcon(Artwork::filterIcon(KindWebPage));
    SpeedButton4->setIcon(Artwork::filterIcon(KindProgram));
}

// Builds the menu once; ListView1MouseDown() then only shows or hides single actions to suit the
// entry. The separators are kept as members too, so that one can be hidden together with its
// group.
void FileListController::buildMenu()
{
    PopupMenu2 = named(new QMenu(m_ctx.ui.Panel1->window()), "PopupMenu2");
    View1 = named(PopupMenu2->addAction(QStringLiteral("View")), "View1");
    Open1 = named(PopupMenu2->addAction(QStringLiteral("Open")), "Open1");
    N4 = named(PopupMenu2->addSeparator(), "N4");
    Copy2 = named(PopupMenu2->addAction(QStringLiteral("Copy...")), "Copy2");
    Move1 = named(PopupMenu2->addAction(QStringLiteral("Move...")), "Move1");
    Delete1 = named(PopupMenu2->addAction(QStringLiteral("Delete...")), "Delete1");
    Rename1 = named(PopupMenu2->addAction(QStringLiteral("Rename...")), "Rename1");
    N5 = named(PopupMenu2->addSeparator(), "N5");
    Show1 = named(PopupMenu2->addMenu(QStringLiteral("Show")), "Show1");
    All1 = named(Show1->addAction(QStringLiteral("All")), "All1");
    Blue1 = named(Show1->addAction(QStringLiteral("Blue")), "Blue1");
    Green1 = named(Show1->addAction(QStringLiteral("Green")), "Green1");
    Red1 = named(Show1->addAction(QStringLiteral("Red")), "Red1");
    Executable1 = named(Show1->addAction(QStringLiteral("Executable")), "Executable1");
    Show1->addSeparator();
    History1 = named(Show1->addAction(QStringLiteral("History")), "History1");
    N3 = named(PopupMenu2->addSeparator(), "N3");
    Centerwallpaper1 = named(PopupMenu2->addAction(QStringLiteral("Center wallpaper")), "Centerwallpaper1");
    Tilewallpaper1 = named(PopupMenu2->addAction(QStringLiteral("Tile  wallpaper")), "Tilewallpaper1");
    Copytoclipboard1 = named(PopupMenu2->addAction(QStringLiteral("Copy to clipboard")), "Copytoclipboard1");
    Slideshow1 = named(PopupMenu2->addAction(QStringLiteral("Slideshow")), "Slideshow1");
}

// Lists cur_path through the current filter, or shows the top-level view when cur_path is empty.
// Callers set cur_path or show_kind first and then call this. It also ends the history view and
// leaves nothing selected.
void FileListController::FillFileList()
{
    ProgramState &st = m_ctx.st;
    const KeepListFocus keepFocus(ListView1);
    st.hist_view = false;
    showFilterPressed();
    ListView1->hide();
    // The "/" is only there for FolderUp() to step up from; showTopLevel() empties cur_path again.
    // That branch does not come back here, so the two methods do not call each other without end.
    if (st.cur_path.isEmpty()) {
        // The top-level view is showing: "up" from the root shows it again.
        st.cur_path = QStringLiteral("/");
        FolderUp();
    } else {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        fileListModel->setIcons(ImageList1);
        // Three cases follow. An invalid future means there is no prefetched listing, and the
        // folder is read here and now; a finished one is taken at once; one still running is
        // handed to fillWhenListed(), so this call does not wait for it.
        QFuture<QList<ListEntry>> listed =
            m_prefetch ? m_prefetch->takeListing(st.cur_path, st.show_kind) : QFuture<QList<ListEntry>>();
        if (!listed.isValid())
            fileListModel->setEntries(m_listing->list(st.cur_path, st.show_kind));
        else if (listed.isFinished())
            fileListModel->setEntries(listed.takeResult());
        else
            fillWhenListed(std::move(listed));
        // These settings undo what showTopLevel() set: large icons, icon mode, unequal item sizes,
        // a fixed grid and wrapped captions. The empty QSize turns the grid off. The view mode is
        // also what topLevelShown() reads.
        ListView1->setIconSize(QSize(16, 16));
        ListView1->setViewMode(QListView::ListMode);
        ListView1->setUniformItemSizes(true);
        ListView1->setGridSize(QSize());
        ListView1->setWordWrap(false);
        // Override cursors form a stack, so each one set needs exactly one restore; a return added
        // between the two would leave the wait cursor on.
        QGuiApplication::restoreOverrideCursor();
        m_ctx.routines.setCaption(st.cur_path);
    }
    ListView1->clearSelection();
    ListView1->setCurrentIndex(QModelIndex());
    ListView1->show();
}

void FileListController::fillWhenListed(QFuture<QList<ListEntry>> listing)
{
    // A big folder is still being read: the list stays empty (so nothing can be clicked
    // that is not there) and takes every entry in one step when the reader is done, while
    // the picture is shown and input goes on. Anything that replaces the list meanwhile
    // (another folder, the filter, the history, the top-level view) wins over the late result.
    fileListModel->clear();
    // Read after clear(), so that emptying the list here does not itself count as a later change
    // that makes the result out of date.
    const quint64 generation = fileListModel->generation();
    const QString folder = m_ctx.st.cur_path;
    auto *watcher = new QFutureWatcher<QList<ListEntry>>(this);
    // Connected before setFuture() below, so that a listing which finishes in between is still
    // reported.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, folder] {
        // Asked for first, so that the early return frees the watcher as well. The deletion waits
        // for the event loop, and the watcher can still hand over its result below.
        watcher->deleteLater();
        const ProgramState &st = m_ctx.st;
        // For example, if "/home/pics/" is being read and the user moves to "/home/" first,
        // cur_path no longer equals the remembered folder and the late entries are dropped. The
        // generation catches a list replaced while the folder stayed the same, as after a change
        // of filter.
        if (fileListModel->generation() != generation || st.hist_view || st.cur_path != folder)
            return;
        fileListModel->setEntries(watcher->future().takeResult());
        ListView1->clearSelection();
        ListView1->setCurrentIndex(QModelIndex());
    });
    watcher->setFuture(std::move(listing));
}

void FileListController::showFilterPressed()
{
    // A checkable button toggles itself when clicked, so a click on the active filter would
    // release it; setting all five from show_kind presses it again. setChecked() does not emit
    // clicked, so this cannot start another refill.
    const std::pair<QToolButton *, int> filters[] = {{SpeedButton5, ShowAllKinds},
                                                     {SpeedButton1, KindOther},
                                                     {SpeedButton2, KindPicture},
                                                     {SpeedButton3, KindWebPage},
                                                     {SpeedButton4, KindProgram}};
    for (const auto &[button, kind] : filters)
        button->setChecked(m_ctx.st.show_kind == kind);
}

// This and the four handlers below work alike, for the button and the menu action both: store the
// kind, then refill. In the history view that leads back to the folder. In the top-level view,
// where cur_path is empty, the view is shown again and the filter takes effect with the next
// folder.
void FileListController::All1Click()
{
    m_ctx.st.show_kind = ShowAllKinds;
    FillFileList();
}

void FileListController::Blue1Click()
{
    m_ctx.st.show_kind = KindOther;
    FillFileList();
}

void FileListController::Green1Click()
{
    m_ctx.st.show_kind = KindPicture;
    FillFileList();
}

void FileListController::Red1Click()
{
    m_ctx.st.show_kind = KindWebPage;
    FillFileList();
}

void FileListController::Executable1Click()
{
    m_ctx.st.show_kind = KindProgram;
    FillFileList();
}

// The view mode doubles as the state, with no flag beside it: showTopLevel() sets IconMode and
// FillFileList() sets ListMode. Changing the mode for looks alone would change how clicks and keys
// are understood.
bool FileListController::topLevelShown() const
{
    return ListView1->viewMode() == QListView::IconMode;
}

// The first row is enough because the list is in single-selection mode. This can differ from
// currentRow(): an item may be current without being selected.
int FileListController::selectedRow() const
{
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int FileListController::currentRow() const
{
    const QModelIndex current = ListView1->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// The row must be a valid one. In the history view the rows follow hist_list, which holds full
// paths, as its entries can come from different folders. Otherwise the path is plain joining,
// which relies on cur_path ending in a slash: "/home/pics/" and "desk.bmp" give
// "/home/pics/desk.bmp".
QString FileListController::entryFullPath(int row) const
{
    const ProgramState &st = m_ctx.st;
    if (st.hist_view && row < st.hist_list.size())
        return st.hist_list.at(row);
    return st.cur_path + fileListModel->entry(row).caption;
}

// Sets the current item, from which the list's own key handling goes on, and makes the row the
// only selected one, which is what selectedRow() reports. It shows no file; callers do that
// themselves.
void FileListController::selectRow(int row)
{
    const QModelIndex index = fileListModel->index(row);
    ListView1->setCurrentIndex(index);
    ListView1->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

// Fills the list with the volumes and four fixed entries. It leaves the list hidden, and
// FolderUp() shows it again.
void FileListController::showTopLevel()
{
    ListView1->hide();
    QList<ListEntry> entries;
    m_topLevelPaths.clear();
    for (const Platform::Volume &v : m_ctx.platform.volumes()) {
        // The second value is an index into ImageList2 here, not a FileKind, although both are
        // stored in the same field. A volume's 0 would read as KindFolder, which is why the
        // handlers check topLevelShown() before they look at the kind.
        entries.append({v.caption, 0});
        // Volumes must come before the fixed entries, so that a row number is also the index into
        // m_topLevelPaths. With two volumes, rows 0 and 1 have a path and "History" is row 2.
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
    // Two columns across the side bar (the list keeps room for its scroll bar
    // when it lays out icons), each tall enough for a caption of two lines
    // ("Control" over "Panel") under the icon; the entries differ in height,
    // so they are measured one by one.
    const int room = ListView1->width() - ListView1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                                          ListView1->verticalScrollBar());
    ListView1->setUniformItemSizes(false);
    // With 180 pixels of room a cell is 180 / 2 - 1 = 89 wide, and two take 178, so both fit.
    // Below 130 pixels of room the minimum of 64 applies. The height is the icon's 32, a gap of 8
    // and two text lines, so 70 at a line spacing of 15.
    ListView1->setGridSize(QSize(std::max(64, room / 2 - 1), 32 + 8 + 2 * ListView1->fontMetrics().lineSpacing()));
    ListView1->setWordWrap(true);
    // An empty cur_path is the mark of the top-level view: FillFileList() reads it and comes back
    // to this view instead of listing a folder.
    m_ctx.st.cur_path.clear();
    m_ctx.st.hist_view = false;
}

void FileListController::FolderUp()
{
    ProgramState &st = m_ctx.st;
    const KeepListFocus keepFocus(ListView1);
    // Worked out before anything changes, because showTopLevel() and the ListParent case both
    // overwrite cur_path.
    const FolderUpStep step = folderUpStep(st.cur_path);
    if (step.action != FolderUpAction::StayAtTopLevel)
        m_ctx.routines.setCaption(st.cur_path);
    switch (step.action) {
    case FolderUpAction::StayAtTopLevel:
        break;
    case FolderUpAction::ShowTopLevel:
        showTopLevel();
        break;
    case FolderUpAction::ListParent:
        st.cur_path = step.parent;
        FillFileList();
        break;
    }
    // Needed after showTopLevel(), which hid the list. After FillFileList() it is visible already
    // and the call changes nothing.
    ListView1->show();
}

// Acts on the selected entry, not on a position, so menu commands can use it too once they have
// selected their entry. A top-level entry or a folder changes what is listed; a file goes through
// the save question and is then shown.
void FileListController::ListView1Click()
{
    ProgramState &st = m_ctx.st;
    FormRoutines &r = m_ctx.routines;
    st.html_source = false;
    // Taken out at once, whatever happens next, so that a row remembered from this press cannot be
    // restored by a later click.
    const std::optional<int> pressedFrom = std::exchange(m_rowBeforePress, std::nullopt);
    const int row = selectedRow();
    if (row < 0)
        return;
    const ListEntry entry = fileListModel->entry(row);
    // Must come before the test for KindFolder, since top-level entries carry icon numbers in
    // their kind field.
    if (topLevelShown()) {
        if (entry.caption == kHistory) {
            r.ShowHistory();
        } else if (entry.caption == kControlPanel) {
            if (!m_ctx.platform.openControlPanel())
                r.setStatus(QStringLiteral("No settings app"));
        } else if (entry.caption == kDesktop || entry.caption == kPrograms) {
            const QString folder =
                entry.caption == kDesktop ? m_ctx.platform.desktopFolder() : m_ctx.platform.programsFolder();
            // Without a folder cur_path stays empty, as showTopLevel() left it, and FillFileList()
            // simply shows the top-level view again.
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
        // The slash keeps cur_path ready for joining: "/home/" and "pics" become "/home/pics/".
        // The save question is not asked here, because opening a folder does not replace the file
        // on show.
        st.cur_path += entry.caption + u'/';
        FillFileList();
        return;
    }
    if (!r.mayLeaveText()) {
        // Cancel leaves everything as it was: the entry of the text on show
        // stays the selected one, not the entry that was pressed.
        if (pressedFrom)
            restoreSelection(*pressedFrom);
        return;
    }
    st.cur_file = entry.caption;
    // While the history is on show, opening one of its entries does not record it again. The same
    // test guards the cursor keys.
    if (!st.hist_view)
        r.AddToHistory();
    // A slideshow may go on from a picture that was clicked, but not from a file of another kind.
    if (entry.kind != KindPicture)
        r.stopSlideShow();
    r.ShowFile();
}

void FileListController::openDropped(const QString &path)
{
    ProgramState &st = m_ctx.st;
    FormRoutines &r = m_ctx.routines;
    st.html_source = false;
    if (QFileInfo(path).isDir()) {
        // A dropped folder can arrive with or without its final slash; the rest of the class needs
        // exactly one, as file names are appended directly.
        st.cur_path = path.endsWith(u'/') ? path : path + u'/';
        FillFileList();
        return;
    }
    // The text on show is offered for saving before the list moves to another folder.
    if (!r.mayLeaveText())
        return;
    // For "/home/pics/a.bmp" the last slash is at 10, so left(11) gives the folder "/home/pics/"
    // with its slash and mid(11) the name "a.bmp".
    const qsizetype slash = path.lastIndexOf(u'/');
    st.cur_path = path.left(slash + 1);
    FillFileList();
    const QString name = path.mid(slash + 1);
    // Shown even when the filter leaves it out of the list.
    int kind = fileKind(name);
    // Finds the row to select and takes the kind from the list where it can. If the folder is
    // still being read by fillWhenListed(), there are no rows yet; nothing is selected and the
    // kind judged from the name is used.
    for (int row = 0; row < fileListModel->rowCount(); ++row) {
        if (fileListModel->entry(row).caption == name) {
            selectRow(row);
            kind = fileListModel->entry(row).kind;
            break;
        }
    }
    st.cur_file = name;
    if (!st.hist_view)
        r.AddToHistory();
    if (kind != KindPicture)
        r.stopSlideShow();
    r.ShowFile();
}

// Starts the selected entry outside the program, for a double click and for the menu's Open. In
// the top-level view it does nothing, as a single click already opens an entry there.
void FileListController::ListView1DblClick()
{
    const int row = selectedRow();
    if (row < 0 || topLevelShown())
        return;
    const QString path = entryFullPath(row);
    if (isDesktopEntry(path)) {
        // The click before it has already shown an entry that is not trusted as text.
        const EntryTrust trust = m_ctx.platform.desktopEntryTrust(path);
        // Only the value Trusted lets a desktop entry start; each other value ends here with its
        // reason in the status line. Other files go straight to startFile().
        if (trust != EntryTrust::Trusted) {
            m_ctx.routines.setStatus(notStartedReason(trust));
            return;
        }
    }
    m_ctx.platform.startFile(path);
}

void FileListController::ListView1MouseDown(Qt::MouseButton button, QPoint at)
{
    if (button != Qt::RightButton)
        return;
    // The distance from the left edge decides: beyond 20 pixels a right press steps up, within the
    // first 20 it opens the menu for the selected entry. The caller has already selected the entry
    // under the pointer, if there was one.
    if (at.x() > 20) {
        FolderUp();
        return;
    }
    const int row = selectedRow();
    if (at.x() < 20 && row >= 0 && !topLevelShown()) {
        const ListEntry entry = fileListModel->entry(row);
        // A copy, not a reference into the model, because the list may be refilled before a
        // command is chosen. Caption and row are kept so that menuEntryCommand() can check that
        // the entry is still in its place.
        m_menuEntry = {entryFullPath(row), entry.caption, entry.kind, row};
        const bool folder = entry.kind == KindFolder, picture = entry.kind == KindPicture;
        Copy2->setVisible(!folder);
        Move1->setVisible(!folder);
        // The separator N3 goes with the picture commands, or it would be left standing with
        // nothing below it.
        for (QAction *a : {N3, Centerwallpaper1, Tilewallpaper1, Slideshow1, Copytoclipboard1})
            a->setVisible(picture);
        // popup() returns at once and does not wait for a choice. The position is relative to the
        // viewport, where the mouse filter is installed, so it is mapped from there.
        PopupMenu2->popup(ListView1->viewport()->mapToGlobal(at));
    }
}

void FileListController::ListView1MouseUp(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        FolderUp();
}

// The result tells the key filter what to do next: true ends the handling of the key, false passes
// it to ListView1MoreKeys() and, if that declines too, to the list.
bool FileListController::ListView1KeyDown(int key)
{
    ProgramState &st = m_ctx.st;
    FormRoutines &r = m_ctx.routines;
    // Asked for each key, before it is known whether the key leaves the text. A refusal returns
    // true, so the key is swallowed and the selection stays on the entry of that text.
    if (!r.mayLeaveText())
        return true;
    const int row = selectedRow();
    if (row < 0 || (key != Qt::Key_Up && key != Qt::Key_Down) || topLevelShown())
        return false;
    const QList<ListEntry> &entries = fileListModel->entries();
    int next = -1;
    if (key == Qt::Key_Up && row > 0)
        next = row - 1;
    // Down moves on only from a file: from the last folder it shows nothing.
    if (key == Qt::Key_Down && entries.at(row).kind != KindFolder && row + 1 < entries.size())
        next = row + 1;
    // With folders in rows 0 and 1 and a file in row 2, Up from row 2 finds a folder and Down from
    // row 1 sets no target. Both return false: the selection may move, but no file is shown.
    if (next < 0 || entries.at(next).kind == KindFolder)
        return false; // the list moves its selection itself
    st.cur_file = entries.at(next).caption;
    if (!st.hist_view)
        r.AddToHistory();
    // The row is selected here because the list will not see the key; returning true below keeps
    // it from moving one row further.
    selectRow(next);
    r.ShowFile();
    return true;
}

void FileListController::restoreSelection(int row)
{
    // The remembered row can be -1, when nothing was selected before the press, or past the end if
    // the list has become shorter. Both leave the list without a selection.
    if (row >= 0 && row < fileListModel->rowCount()) {
        selectRow(row);
        return;
    }
    ListView1->clearSelection();
    ListView1->setCurrentIndex(QModelIndex());
}

// Goes to the top-level view from any folder by pretending to stand at the root and stepping up
// once, as FillFileList() does for an empty path.
void FileListController::Label10Click()
{
    m_ctx.st.cur_path = QStringLiteral("/");
    FolderUp();
}

void FileListController::menuEntryCommand(const std::function<void()> &command)
{
    // The row is -1 until the menu has been opened for an entry.
    if (m_menuEntry.row < 0)
        return;
    // If the menu was opened on "a.jpg" in row 4 and row 4 now holds "b.jpg", the command is
    // dropped. value() returns a default entry for a row past the end, so a shorter list needs no
    // test of its own.
    if (fileListModel->entries().value(m_menuEntry.row).caption != m_menuEntry.caption)
        return;
    // Commands such as ListView1Click() work on the selected row, so the menu's entry has to be
    // selected first.
    selectRow(m_menuEntry.row);
    command();
}

void FileListController::connectHandlers()
{
    Dialogs &d = m_ctx.dialogs;
    // Mouse events of a list view arrive at its viewport and key events at the view itself, hence
    // two filters on two objects. Both run before the list handles the event, so selectedRow()
    // still gives the old row when a press comes in.
    auto *events = new ListEvents(this, [this](QEvent *e) {
        bool handled = false;
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(e);
            // What was selected before the press moved the selection: a click
            // that the save question cancels puts it back.
            m_rowBeforePress = selectedRow();
            if (me->button() == Qt::RightButton) {
                // Select what lies under the pointer first, as the list does for a left press.
                const QModelIndex index = ListView1->indexAt(me->position().toPoint());
                if (index.isValid())
                    selectRow(index.row());
                guarded(m_ctx.dialogs, [&] { ListView1MouseDown(me->button(), me->position().toPoint()); });
                handled = true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(e);
            if (me->button() == Qt::RightButton) {
                guarded(m_ctx.dialogs, [&] { ListView1MouseUp(me->button()); });
                // exchange() reads and clears the flag in one step, so just one release is
                // skipped. A double click comes as press, release, double click, release: the
                // first release runs ListView1Click(), the second finds the flag set.
                handled = true;
            } else if (me->button() == Qt::LeftButton && !std::exchange(m_releaseEndsDoubleClick, false)) {
                // After the list has selected on the press: a click anywhere in the list.
                QTimer::singleShot(0, this, [this] { guarded(m_ctx.dialogs, [this] { ListView1Click(); }); });
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
                // The double click's first click was the click; its second release is not another.
                m_releaseEndsDoubleClick = true;
                // Put off to the event loop, like the click, so that the list has finished with
                // the event before a file is started.
                QTimer::singleShot(0, this, [this] { guarded(m_ctx.dialogs, [this] { ListView1DblClick(); }); });
            }
            break;
        default:
            break;
        }
        return handled;
    });
    ListView1->viewport()->installEventFilter(events);
    auto *keys = new ListEvents(this, [this](QEvent *e) {
        // A jump key is sent on to the list while m_forwardingKey is set and passes through this
        // filter again; without the test it would be handled a second time instead of reaching the
        // list.
        if (e->type() != QEvent::KeyPress || m_forwardingKey)
            return false;
        bool handled = false;
        auto *ke = static_cast<QKeyEvent *>(e);
        // The order matters: ListView1KeyDown() asks the save question, and when that is refused
        // its true keeps ListView1MoreKeys() from running.
        guarded(m_ctx.dialogs, [&] { handled = ListView1KeyDown(ke->key()) || ListView1MoreKeys(ke); });
        return handled;
    });
    ListView1->installEventFilter(keys);

    // Pairs each filter button with its menu action, so that both run the same handler and cannot
    // drift apart.
    const struct {
        QToolButton *button;
        QAction *action;
        void (FileListController::*handler)();
    } filters[] = {
        {SpeedButton5, All1, &FileListController::All1Click},
        {SpeedButton1, Blue1, &FileListController::Blue1Click},
        {SpeedButton2, Green1, &FileListController::Green1Click},
        {SpeedButton3, Red1, &FileListController::Red1Click},
        {SpeedButton4, Executable1, &FileListController::Executable1Click},
    };
    for (const auto &f : filters) {
        connectGuarded(f.button, &QToolButton::clicked, this, d, f.handler);
        connectGuarded(f.action, &QAction::triggered, this, d, f.handler);
    }
    // View and Open reuse the click and the double click, but through menuEntryCommand(), which
    // makes them act on the entry the menu was opened for.
    connectGuarded(View1, &QAction::triggered, this, d, [this] { menuEntryCommand([this] { ListView1Click(); }); });
    connectGuarded(Open1, &QAction::triggered, this, d, [this] { menuEntryCommand([this] { ListView1DblClick(); }); });
}
