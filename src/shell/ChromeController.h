#pragma once

#include "shell/FormContext.h"

#include <QObject>

class ClickLabel;
class Panel;
class PictureBox;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;

// The window's own chrome in the side bar: the caption strip Panel3 with its hot
// spots, the tool strip Panel_tool with its hot spots, clock and status line, the
// resize grip, auto-hide, the side bar's side, the tool strips' switch and their
// context menu PopupMenu3, and exit with its questions. Hot spots whose click
// belongs to another subsystem are connected to it by the window.
class ChromeController : public QObject {
    Q_OBJECT
public:
    explicit ChromeController(const FormContext &ctx, QObject *parent = nullptr);

    // Caption strip.
    PictureBox *Image4 = nullptr;
    ClickLabel *Label6 = nullptr;  // about
    ClickLabel *Label11 = nullptr; // minimize
    ClickLabel *Label_3 = nullptr; // maximize/restore
    ClickLabel *Label5 = nullptr;  // exit

    // Tool strip.
    PictureBox *Image3 = nullptr;
    PictureBox *Imageback = nullptr;    // highlight of Labelback
    PictureBox *Imageforward = nullptr; // highlight of Labelforward
    QLabel *Label_state = nullptr;
    ClickLabel *Labeltool = nullptr;
    ClickLabel *Label_side = nullptr;
    ClickLabel *Label7 = nullptr;
    ClickLabel *Label14 = nullptr;  // the logo picture
    ClickLabel *Label_new = nullptr;
    ClickLabel *Label_save = nullptr;
    ClickLabel *Label10 = nullptr;  // the top-level view
    ClickLabel *Labelback = nullptr;
    ClickLabel *Labelforward = nullptr;
    ClickLabel *Label_time = nullptr;
    // The file-name line; it lies over the status line and covers it while visible.
    QLineEdit *Edit1 = nullptr;

    // The resize grip at the end of the filter strip Panel4.
    Panel *Panel_rb = nullptr;
    PictureBox *Image6 = nullptr;

    QTimer *Timer1 = nullptr; // the clock, every 10 s

    // The tool strips' context menu.
    QMenu *PopupMenu3 = nullptr;
    QAction *Top1 = nullptr;
    QAction *Bottom1 = nullptr;
    QAction *Hide1 = nullptr;

    void Timer1Timer();
    void setStatus(const QString &text);
    void setSideBarWidth(int width);

    // The area handlers.
    void Image3MouseMove();    // the form, the file list, the tool strip picture, Edit1
    void RichEdit1MouseMove(); // the display area, its surfaces, strips and buttons
    void Panel1MouseMove();    // the side bar's own surface

    void Button_5Click(); // maximize/restore
    void Label11Click();  // minimize
    void Button_2Click(); // exit
    void LabeltoolClick(); // tool strips on/off
    void Label_sideClick();
    void Button_autoClick();
    void Top1Click();
    void Bottom1Click();

    // Mouse moves over `w` run Image3MouseMove / RichEdit1MouseMove.
    void watchSideBarArea(QWidget *w);
    void watchDisplayArea(QWidget *w);

    static QString clockText();

private:
    void buildCaptionStrip();
    void buildToolStrip();
    void connectHandlers();
    void applyArtwork();

    FormContext m_ctx;
};
