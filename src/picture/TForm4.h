#pragma once

#include <QDialog>

#include <functional>

class Dialogs;
class QLabel;
class QPushButton;
class QSlider;

// "JPEG compression quality": asks for the quality of one JPEG save, 0 to 100 in
// steps of 5. Made once and kept, so the last quality is offered again for the
// run. Window-modal: the main window takes no input while it is open, and an
// error box it opens stays usable.
class TForm4 : public QDialog
{
    Q_OBJECT
public:
    TForm4(QWidget *mainWindow, Dialogs &dialogs);

    // Shows the dialog without waiting for it. "Ok" runs write with the quality;
    // if that throws, the error box shows and the dialog stays open for another
    // try or "Cancel". After a write that succeeded the dialog hides, then saved runs.
    void showFor(std::function<void(int quality)> write, std::function<void()> saved);

    int quality() const;

    void FormShow();
    void TrackBar1Change();
    void Button1Click();
    void Button2Click();

    QLabel *Label_proc = nullptr;
    QSlider *TrackBar1 = nullptr;
    QLabel *Label2 = nullptr; // "MIN"
    QLabel *Label1 = nullptr; // "MAX"
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Dialogs &m_dialogs;
    std::function<void(int)> m_write;
    std::function<void()> m_saved;
};
