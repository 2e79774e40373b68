#pragma once

#include "shell/Guard.h"
#include "shell/ProgramState.h"
#include "maps/HimFile.h"
#include "views/text/CodePageConverter.h"
#include "views/text/PlainTextCodec.h"

#include <QIcon>
#include <QList>
#include <QSet>
#include <QWidget>

#include <memory>

class AlignLayout;
class ClickLabel;
class Dialogs;
class FileListModel;
class FolderListing;
class Panel;
class PictureBox;
class PictureSurface;
class Platform;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QAction;
class QTextEdit;
class QTimer;
class QToolButton;
class SettingsKey;
class ShapeControl;
class WebPageView;
class ZoneController;
class ZoomController;

// What the program was started with.
struct StartOptions {
    QString fileArgument; // the first command-line argument, empty when none
};

// The main window: a borderless window split into the display area Panel_main and
// the side bar Panel1. It owns every control and the program state; the handlers
// of each subsystem live in that subsystem's folder.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(Platform &platform, Dialogs &dialogs, StartOptions options, QWidget *parent = nullptr);
    ~TForm1() override;

    ProgramState st;

    // Display area and its children.
    Panel *Panel_main = nullptr;
    PictureSurface *Image1 = nullptr;
    ShapeControl *Shape1 = nullptr;
    PictureSurface *Image_buf = nullptr;
    QWidget *html1 = nullptr;
    QTextEdit *RichEdit1 = nullptr;
    Panel *panelpicture = nullptr;
    Panel *Panel2 = nullptr;
    Panel *paneltext = nullptr;
    Panel *Panel_zoom = nullptr;
    Panel *Panel_SS = nullptr;
    Panel *Panelhtml = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QToolButton *but_logo = nullptr; // picture strip: "Set as Glimmerdeck logo image"
    QToolButton *b_color = nullptr;  // picture strip: "background color"
    QToolButton *BitBtn4 = nullptr;   // text strip: save
    QToolButton *BitBtn3 = nullptr;   // text strip: WIN/DOS code page
    QWidget *but_web = nullptr;       // text strip: "browser", made by the web view
    WebPageView *web = nullptr;       // html1's page view and the web strip
    ZoomController *zoom = nullptr;   // zoom commands, Panel_zoom, but_zoom
    ZoneController *zones = nullptr;  // hit-testing and zone commands on Image1

    // The start/about panel's contents.
    ShapeControl *Shape_oval = nullptr;
    PictureBox *Image2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label8 = nullptr;
    ClickLabel *Label4 = nullptr;
    ShapeControl *Shape2 = nullptr;

    // Side bar.
    Panel *Panel1 = nullptr;
    Panel *Panel3 = nullptr;
    PictureBox *Image4 = nullptr;
    ClickLabel *Label6 = nullptr;
    ClickLabel *Label11 = nullptr;
    ClickLabel *Label_3 = nullptr;
    ClickLabel *Label5 = nullptr;
    Panel *Panel_tool = nullptr;
    PictureBox *Image3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label_state = nullptr;
    ClickLabel *Labeltool = nullptr;
    ClickLabel *Label_side = nullptr;
    ClickLabel *Label7 = nullptr;
    ClickLabel *Label_new = nullptr;
    ClickLabel *Label_save = nullptr;
    ClickLabel *Label14 = nullptr;
    ClickLabel *Label10 = nullptr;
    ClickLabel *Labelback = nullptr;
    ClickLabel *Labelforward = nullptr;
    ClickLabel *Label_time = nullptr;
    PictureBox *Imageback = nullptr;
    PictureBox *Imageforward = nullptr;
    QListView *ListView1 = nullptr;
    Panel *Panel4 = nullptr;
    PictureBox *Image5 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    Panel *Panel_rb = nullptr;
    PictureBox *Image6 = nullptr;

    // Non-visual parts.
    QComboBox *DriveComboBox1 = nullptr;
    QList<QIcon> ImageList1; // 16-pixel kind icons, index = file kind
    QList<QIcon> ImageList2; // 32-pixel kind icons for the top-level view
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *TimerSS = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QMenu *HIMGmenu = nullptr;
    QMenu *Show1 = nullptr;
    QAction *All1 = nullptr;
    QAction *Blue1 = nullptr;
    QAction *Green1 = nullptr;
    QAction *Red1 = nullptr;
    QAction *Executable1 = nullptr;
    QAction *History1 = nullptr;
    QAction *View1 = nullptr;
    QAction *Open1 = nullptr;
    QAction *N4 = nullptr;
    QAction *Copy2 = nullptr;
    QAction *Move1 = nullptr;
    QAction *Delete1 = nullptr;
    QAction *Rename1 = nullptr;
    QAction *N5 = nullptr;
    QAction *N3 = nullptr;
    QAction *Centerwallpaper1 = nullptr;
    QAction *Tilewallpaper1 = nullptr;
    QAction *Copytoclipboard1 = nullptr;
    QAction *Slideshow1 = nullptr;
    QAction *Top1 = nullptr;
    QAction *Bottom1 = nullptr;
    QAction *Hide1 = nullptr;
    QAction *SaveHIMfile1 = nullptr;
    QAction *DeleteHIMfile1 = nullptr;

    FileListModel *fileListModel = nullptr;

    // Start-up and closing.
    void FormCreate();
    void FormActivate();
    void FormResize();
    void LoadSettings();
    void SaveSettings();
    void Timer1Timer();

    // File list.
    void FillFileList();
    void All1Click();
    void Blue1Click();
    void Green1Click();
    void Red1Click();
    void Executable1Click();

    // Open dispatcher. zoneCommand is the command of a clicked map zone, handed
    // over only by the zone click; every other caller passes none.
    void ShowFile(const QString &zoneCommand = QString());
    void ShowToolPanel();

    // History.
    void AddToHistory();
    void speedbutton2Click(); // back
    void SpeedButton3Click(); // forward
    void ShowHistory();
    void SpeedButton1Click(); // the menu entry "History"

    // Selection and navigation in the file list.
    void ListView1Click();
    void ListView1DblClick();
    void ListView1MouseDown(Qt::MouseButton button, QPoint at);
    void ListView1MouseUp(Qt::MouseButton button);
    // True when the key was acted on (the list then does not move its selection again).
    bool ListView1KeyDown(int key);
    void Label10Click();
    void FolderUp();
    bool topLevelShown() const;

    // Maps.
    void LoadHim(const QString &folder);
    void AskSaveHim();
    void RenderMap();
    void RedrawMap();
    void but_savezoneClick();
    void but_delzoneClick();

    // Text surface.
    void SaveText();
    // The leaving rule: offers to save a modified text; false when it is still
    // modified afterwards (Cancel), and the caller abandons its action.
    bool mayLeaveText();
    void BitBtn4Click();
    void Button1Click();

    // Web pages.
    void ShowWebPage(const QString &path);

    // Window chrome: area handlers and hot spots.
    void RichEdit1MouseMove(); // the display area, its surfaces and strips
    void Image3MouseMove();    // the form, the file list, the tool strip picture, Edit1
    void Panel1MouseMove();    // the side bar's own surface
    void setStatus(const QString &text);
    // The side bar's width (7 collapsed, 156 open), laid out at once.
    void setSideBarWidth(int width);
    void Button_5Click();  // maximize/restore
    void Label11Click();   // minimize
    void Button_2Click();  // exit
    void LabeltoolClick(); // tool strips on/off
    void Label_sideClick();
    void Button_autoClick();
    void Top1Click();
    void Bottom1Click();
    void Label4Click(); // the home page

    // About panel and logo.
    void ToggleAbout();
    void SetLogo();
    void but_logoClick();
    void CheckBox1Click();
    void Label14Click();
    // Background colour.
    void b_colorClick();
    // New text.
    void but_newClick();
    void StartupLogo(SettingsKey &key);
    void ShowDefaultLogo();

    // Routines whose behaviour arrives with later subsystems; each is the one
    // place that subsystem fills in.
    void SavePicture();
    void Copy2Click();
    void Move1Click();
    void Delete1Click();
    void Rename1Click();
    void Centerwallpaper1Click();
    void Tilewallpaper1Click();
    void Copytoclipboard1Click();
    void b_slideshowClick();

    // Alignment of the side bar and the tool strips.
    bool sideBarRight() const;
    void setSideBarRight(bool right);
    bool toolStripsTop() const;
    void setToolStripsTop(bool top);

    bool textModified() const;
    void setTextModified(bool modified);

    Platform &platform() { return m_platform; }
    Dialogs &dialogs() { return m_dialogs; }
    const StartOptions &startOptions() const { return m_options; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void buildControls();
    void buildDisplayArea();
    void buildAboutPanel();
    void buildSideBar();
    void buildMenusAndTimers();
    void applyArtwork();
    void connectHandlers();
    void connectFileListHandlers();
    void connectNavigationHandlers();
    void connectChromeHandlers();
    int selectedRow() const;
    QString entryFullPath(int row) const;
    void selectRow(int row);
    void showTopLevel();
    void stopSlideShow();
    void historyStep(int delta);
    void menuEntryCommand(void (TForm1::*command)());
    void relayout();
    void leaveMapEditing();
    QString fileFolder() const;
    void loadText(const QString &path);
    CodePagePair codePages() const;
    void saveHim();
    void setDisplayColour(uint32_t colour);
    static QString clockText();
    void AppMessage(QObject *watched, QEvent *event);
    void FormClose();
    bool isWithin(QObject *watched, QWidget *area) const;
    template <class F> void guard(F &&handler) { guarded(m_dialogs, std::forward<F>(handler)); }

    Platform &m_platform;
    Dialogs &m_dialogs;
    StartOptions m_options;
    std::unique_ptr<FolderListing> m_listing;
    bool m_releaseEndsDoubleClick = false;
    QStringList m_topLevelPaths; // the folder of each volume entry of the top-level view
    // The entry the file list's context menu was opened for.
    struct MenuEntry {
        QString path;
        QString caption;
        int kind = 0;
        int row = -1;
    } m_menuEntry;
    AlignLayout *m_formLayout = nullptr;
    AlignLayout *m_mainLayout = nullptr;
    AlignLayout *m_sideLayout = nullptr;
    bool m_hookInstalled = false;
    TextFileFormat m_textFormat = TextFileFormat::newText();
    HimEncoding m_himEncoding;
    QSet<QString> m_reportedDamage; // damaged maps the user was told about
    uint32_t m_displayColour = 0;   // Panel_main's colour as a stored colour value
    QString m_codePageSetting; // "codepages": empty for the language's pair, or "866/1251" and the like
};
