#pragma once

#include <QDialog>

class Dialogs;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The command dialog: edits the command of one map zone. Window-modal above the
// main window, so Esc or closing it cancels and the main window never stays
// disabled. It is filled once when opened; its file button fills the field with a
// chosen file, and OK hands the field's text to the caller.
class TForm3 : public QDialog
{
    Q_OBJECT
public:
    TForm3(Dialogs &dialogs, QWidget *mainWindow);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit_fn = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *Button_ok = nullptr;
    QPushButton *Button_cancel = nullptr;

    // Shows the dialog for a zone's command without waiting for it.
    void openFor(const QString &command);

    void SpeedButton1Click();
    void Button_okClick();
    void Button_cancelClick();

Q_SIGNALS:
    // OK: the field's text as it stands.
    void commandChosen(const QString &command);
    // The file button chose a file (the map counts as changed even if cancelled later).
    void fileChosen();

private:
    Dialogs &m_dialogs;
};
