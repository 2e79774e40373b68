#pragma once

#include "shell/FormContext.h"
#include "shell/ProgramState.h"

#include <QVariantMap>
#include <QWidget>

#include <memory>

class AboutController;
class AlignLayout;
class BackgroundController;
class ChromeController;
class FileListController;
class FileOpsController;
class HistoryController;
class KeyboardController;
class MapEditorController;
class MapViewController;
class OpenDispatcher;
class PictureSaveController;
class PictureToolsController;
class SlideShowController;
class StartupPrefetch;
class TextController;
class TransformController;
class WebPageView;
class ZoneController;
class ZoneFocus;
class ZoomController;
class QMimeData;

// What the program was started with.
struct StartOptions {
    QString fileArgument; // the first command-line argument, empty when none
    // The start's picture and its folder's listing, begun before the window (may be null).
    std::shared_ptr<StartupPrefetch> prefetch = nullptr;
};

// The main window: a borderless window split into the display area Panel_main and
// the side bar Panel1. It lays out the containers and shared surfaces (its
// FormSurfaces), owns the
// program state and one controller per subsystem, and routes the routines one
// subsystem calls in another to their owners. Every other control is created
// and handled by its subsystem's controller.
class TForm1 : public QWidget, public FormSurfaces, public FormRoutines {
    Q_OBJECT
public:
    TForm1(Platform &platform, Dialogs &dialogs, StartOptions options, QWidget *parent = nullptr);
    ~TForm1() override;

    ProgramState st;

    // The subsystems, each with the controls it owns.
    ChromeController *chrome = nullptr;
    AboutController *about = nullptr;
    FileListController *fileList = nullptr;
    HistoryController *history = nullptr;
    OpenDispatcher *dispatcher = nullptr;
    TextController *text = nullptr;
    WebPageView *web = nullptr;
    MapViewController *mapView = nullptr;
    MapEditorController *mapEditor = nullptr;
    ZoneController *zones = nullptr;
    ZoneFocus *zoneFocus = nullptr;
    ZoomController *zoom = nullptr;
    BackgroundController *background = nullptr;
    PictureToolsController *pictureTools = nullptr;
    TransformController *transforms = nullptr;
    PictureSaveController *pictureSave = nullptr;
    SlideShowController *slideShow = nullptr;
    FileOpsController *fileOps = nullptr;
    // The window's keys and the Tab order.
    KeyboardController *keys = nullptr;

    // Start-up and closing.
    void FormCreate();
    void FormActivate();
    void FormResize();
    void LoadSettings();
    void SaveSettings();

    // FormRoutines, forwarded to their owners.
    void ShowFile(const QString &zoneCommand = QString()) override;
    void ShowToolPanel() override;
    void FillFileList() override;
    void FolderUp() override;
    void AddToHistory() override;
    void ShowHistory() override;
    bool mayLeaveText() override;
    void SaveText() override;
    bool textModified() const override;
    void loadText(const QString &path) override;
    void ShowWebPage(const QString &path) override;
    void showBrowserButton(const QString &fileName) override;
    void LoadHim(const QString &folder) override;
    void AskSaveHim() override;
    void RedrawMap() override;
    bool editorOn() const override;
    void leaveMapEditing() override;
    void popUpMapMenu(QPoint global) override;
    void stopHoldTimer() override;
    void ZoomIn() override;
    void ZoomOut() override;
    void SavePicture() override;
    void stopSlideShow() override;
    uint32_t displayColour() const override;
    void setDisplayColour(uint32_t colour) override;
    void setStatus(const QString &text) override;
    void setSideBarWidth(int width) override;
    void ToggleAbout() override;
    void relayout() override;
    void setCaption(const QString &caption) override;
    void minimize() override;
    void toggleMaximized() override;
    void closeWindow() override;
    bool sideBarRight() const override;
    void setSideBarRight(bool right) override;
    bool toolStripsTop() const override;
    void setToolStripsTop(bool top) override;
    CodePagePair codePages() const override;

    void setTextModified(bool modified);

    const FormContext &context() const { return m_context; }
    Platform &platform() { return m_platform; }
    Dialogs &dialogs() { return m_dialogs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void buildContainers();
    void buildControllers();
    void connectAcrossSubsystems();
    void setStartFocus();
    void AppMessage(QObject *watched, QEvent *event);
    // Files dropped anywhere on the window: the first local one is shown as if clicked.
    bool dropOfFiles(QObject *watched, QEvent *event);
    static QString firstDroppedFile(const QMimeData *data);
    static QString asFolder(const QString &path);
    void FormClose();
    bool isWithin(QObject *watched, QWidget *area) const;

    Platform &m_platform;
    Dialogs &m_dialogs;
    StartOptions m_options;
    FormContext m_context;
    AlignLayout *m_formLayout = nullptr;
    AlignLayout *m_mainLayout = nullptr;
    AlignLayout *m_sideLayout = nullptr;
    bool m_hookInstalled = false;
    QObject *m_dropFilter = nullptr;
    QString m_codePageSetting; // "codepages": empty for the language's pair, or "866/1251" and the like
    QVariantMap m_unreadSettings; // settings that could not be read at start, with the values used instead
};
