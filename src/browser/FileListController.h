#pragma once

#include "shell/FormContext.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class FileListModel;
class FolderListing;
class PictureBox;
class QAction;
class QComboBox;
class QKeyEvent;
class QListView;
class QMenu;
class QToolButton;
class StartupPrefetch;
struct ListEntry;
template <typename T> class QFuture;

// The file list of the current folder in the side bar: listing with the kind
// filter, selection and navigation by mouse and keys, the step up, the top-level
// view and the file list's context menu PopupMenu2.
class FileListController : public QObject {
    Q_OBJECT
public:
    // The entry the file list's context menu was opened for: its commands act on
    // it, whatever the list shows by then.
    struct MenuEntry {
        QString path;
        QString caption;
        int kind = 0;
        int row = -1;
    };

    explicit FileListController(const FormContext &ctx, QObject *parent = nullptr);
    ~FileListController() override;

    QListView *ListView1 = nullptr;
    FileListModel *fileListModel = nullptr;
    QList<QIcon> ImageList1; // 16-pixel kind icons, index = file kind
    QList<QIcon> ImageList2; // 32-pixel icons of the top-level view
    QComboBox *DriveComboBox1 = nullptr;

    // The kind filter under the list, in Panel4. The documented names do not say
    // the colours: SpeedButton1 is blue (other files), SpeedButton2 green
    // (pictures), SpeedButton3 red (web pages), SpeedButton4 programs.
    PictureBox *Image5 = nullptr;
    QToolButton *SpeedButton5 = nullptr; // all
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;

    QMenu *PopupMenu2 = nullptr;
    QAction *View1 = nullptr;
    QAction *Open1 = nullptr;
    QAction *N4 = nullptr;
    QAction *Copy2 = nullptr;
    QAction *Move1 = nullptr;
    QAction *Delete1 = nullptr;
    QAction *Rename1 = nullptr;
    QAction *N5 = nullptr;
    QMenu *Show1 = nullptr;
    QAction *All1 = nullptr;
    QAction *Blue1 = nullptr;
    QAction *Green1 = nullptr;
    QAction *Red1 = nullptr;
    QAction *Executable1 = nullptr;
    QAction *History1 = nullptr;
    QAction *N3 = nullptr;
    QAction *Centerwallpaper1 = nullptr;
    QAction *Tilewallpaper1 = nullptr;
    QAction *Copytoclipboard1 = nullptr;
    QAction *Slideshow1 = nullptr;

    void FillFileList();
    // The start-up listing of the command-line file's folder, made on a worker: the first
    // FillFileList of that folder takes it instead of reading the folder again.
    void setPrefetch(StartupPrefetch *prefetch) { m_prefetch = prefetch; }
    void All1Click();
    void Blue1Click();
    void Green1Click();
    void Red1Click();
    void Executable1Click();

    void ListView1Click();
    // A file dropped on the window is shown as if it were clicked in the list: its folder
    // becomes the listed folder first. A dropped folder is listed.
    void openDropped(const QString &path);
    void ListView1DblClick();
    void ListView1MouseDown(Qt::MouseButton button, QPoint at);
    void ListView1MouseUp(Qt::MouseButton button);
    // True when the key was acted on (the list then does not move its selection again).
    bool ListView1KeyDown(int key);
    // The keys after the modified-text check that are not Up or Down: Enter,
    // Backspace, Menu and Shift+F10, F5, Home, End, PgUp and PgDn. True when acted on.
    bool ListView1MoreKeys(QKeyEvent *e);
    void Label10Click();
    void FolderUp();

    bool topLevelShown() const;
    // The row of the list's current index, -1 when there is none.
    int currentRow() const;
    // The row of the selected entry, -1 when none is selected.
    int selectedRow() const;
    void selectRow(int row);
    const MenuEntry &menuEntry() const { return m_menuEntry; }
    // Runs a command of the context menu on the entry it was opened for, if the
    // list still shows that entry where it was.
    void menuEntryCommand(const std::function<void()> &command);

private:
    void buildFilterButtons();
    void buildMenu();
    void showFilterPressed();
    void connectHandlers();
    QString entryFullPath(int row) const;
    void showTopLevel();
    void restoreSelection(int row);
    static bool isJumpKey(int key);
    void popUpMenuAtSelection();
    void refreshKeepingSelection();
    void jumpAndShow(QKeyEvent *e);
    void fillWhenListed(QFuture<QList<ListEntry>> listing);

    FormContext m_ctx;
    std::unique_ptr<FolderListing> m_listing;
    bool m_releaseEndsDoubleClick = false;
    bool m_forwardingKey = false; // a jump key sent on to the list itself
    // The selected row before the last press in the list, until a click uses it.
    std::optional<int> m_rowBeforePress;
    QStringList m_topLevelPaths; // the folder of each volume entry of the top-level view
    MenuEntry m_menuEntry;
    StartupPrefetch *m_prefetch = nullptr;
};
