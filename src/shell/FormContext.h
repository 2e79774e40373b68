#pragma once

#include "shell/ProgramState.h"
#include "views/text/CodePageConverter.h"

#include <QPoint>
#include <QString>

#include <cstdint>

class ClickLabel;
class Dialogs;
class Panel;
class PictureBox;
class PictureSurface;
class Platform;
class QLabel;
class QLineEdit;
class QTextEdit;
class QWidget;
class ShapeControl;

// The surfaces and containers the window lays out and several subsystems share.
// Each subsystem creates its own controls inside these; none of them owns these.
struct FormSurfaces {
    // Display area, its surfaces and its strips and pop-up panels.
    Panel *Panel_main = nullptr;
    PictureSurface *Image1 = nullptr;
    PictureSurface *Image_buf = nullptr;
    ShapeControl *Shape1 = nullptr;
    QWidget *html1 = nullptr;
    QTextEdit *RichEdit1 = nullptr;
    Panel *Panel2 = nullptr;
    Panel *panelpicture = nullptr;
    Panel *paneltext = nullptr;
    Panel *Panelhtml = nullptr;
    Panel *Panel_zoom = nullptr;
    Panel *Panel_SS = nullptr;
    Panel *Panel_bg = nullptr;

    // Side bar: its containers, the file-name line and the status line under it.
    Panel *Panel1 = nullptr;
    Panel *Panel3 = nullptr;
    Panel *Panel_tool = nullptr;
    Panel *Panel4 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label_state = nullptr;
    // Hot spots of the side bar's tool strip whose captions a zone hover clears.
    ClickLabel *Label_new = nullptr;
    ClickLabel *Label_save = nullptr;
    ClickLabel *Label14 = nullptr;
};

// The routines one subsystem calls in another. The window implements them by
// forwarding each to the subsystem that owns it, so no subsystem sees the window.
class FormRoutines {
public:
    virtual ~FormRoutines();

    // Open dispatcher: the one way to show or start a file. zoneCommand is the
    // command of a clicked map zone, handed over only by the zone click.
    virtual void ShowFile(const QString &zoneCommand = QString()) = 0;
    virtual void ShowToolPanel() = 0;

    // File list, navigation and history.
    virtual void FillFileList() = 0;
    virtual void FolderUp() = 0;
    virtual void AddToHistory() = 0;
    virtual void ShowHistory() = 0;

    // Text: the leaving rule (false when the text is still modified afterwards:
    // the caller abandons its action), saving, and loading for the dispatcher.
    virtual bool mayLeaveText() = 0;
    virtual void SaveText() = 0;
    virtual bool textModified() const = 0;
    virtual void loadText(const QString &path) = 0;

    // Web pages.
    virtual void ShowWebPage(const QString &path) = 0;
    virtual void showBrowserButton(const QString &fileName) = 0;

    // Maps: the way in and out of a picture's map, and drawing it again.
    virtual void LoadHim(const QString &folder) = 0;
    virtual void AskSaveHim() = 0;
    virtual void RedrawMap() = 0;
    virtual bool editorOn() const = 0;
    // ShowFile switches the map editor off.
    virtual void leaveMapEditing() = 0;
    // The map's pop-up menu at a screen position.
    virtual void popUpMapMenu(QPoint global) = 0;
    // A release on the surface within the hold time never becomes a drag.
    virtual void stopHoldTimer() = 0;

    // Pictures.
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void SavePicture() = 0;
    virtual void stopSlideShow() = 0;
    // The display area's colour as a stored colour value.
    virtual uint32_t displayColour() const = 0;
    virtual void setDisplayColour(uint32_t colour) = 0;

    // Chrome and about panel.
    virtual void setStatus(const QString &text) = 0;
    // The side bar's width (7 collapsed, 156 open), laid out at once.
    virtual void setSideBarWidth(int width) = 0;
    virtual void ToggleAbout() = 0;

    // The window itself.
    virtual void relayout() = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual void minimize() = 0;
    virtual void toggleMaximized() = 0;
    virtual void closeWindow() = 0;
    virtual bool sideBarRight() const = 0;
    virtual void setSideBarRight(bool right) = 0;
    virtual bool toolStripsTop() const = 0;
    virtual void setToolStripsTop(bool top) = 0;
    // The DOS/Windows code-page pair of the user's language or the setting.
    virtual CodePagePair codePages() const = 0;
};

// What every subsystem controller receives instead of the window.
struct FormContext {
    ProgramState &st;
    Platform &platform;
    Dialogs &dialogs;
    const FormSurfaces &ui;
    FormRoutines &routines;
    // The program's start options: the command-line file, if any.
    const QString &fileArgument;
};
