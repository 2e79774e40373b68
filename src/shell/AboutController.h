#pragma once

#include "shell/FormContext.h"

#include <QObject>

class ClickLabel;
class PictureBox;
class QCheckBox;
class QLabel;
class QToolButton;
class SettingsReader;
class ShapeControl;

// The start/about panel Panel2 and the logo: the logo shown at start, the
// "Use logo" box and the button that makes the shown picture the logo.
class AboutController : public QObject {
    Q_OBJECT
public:
    explicit AboutController(const FormContext &ctx, QObject *parent = nullptr);

    // The panel's contents.
    ShapeControl *Shape_oval = nullptr;
    PictureBox *Image2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label8 = nullptr;
    ClickLabel *Label4 = nullptr; // the home page
    ShapeControl *Shape2 = nullptr;
    QLabel *Label_keys = nullptr; // the program's keys

    // On the picture strip.
    QCheckBox *CheckBox1 = nullptr; // "Use logo"
    QToolButton *but_logo = nullptr; // "Set as Glimmerdeck logo image"

    void ToggleAbout();
    void SetLogo();
    void but_logoClick();
    void CheckBox1Click();
    void Label14Click();
    void Label4Click();
    // The logo step of reading the settings at start.
    void StartupLogo(SettingsReader &read);
    void ShowDefaultLogo();
    // Panel2 in the middle of the display area.
    void centrePanel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void fitLabels();
    void connectHandlers();

    FormContext m_ctx;
};
