#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Every message box and question of the program goes through this interface.
// The window uses QtDialogs; tests use a scripted implementation that answers
// from a queue, so no test ever blocks on a modal dialog.
class Dialogs {
public:
    enum class Answer { Yes, No, Cancel, Ok };
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };

    virtual ~Dialogs();

    // The standard error box: the message of an error that ended a handler.
    virtual void showError(const QString &message) = 0;
    // An information box with the application title.
    virtual void showMessage(const QString &message) = 0;
    // A question; title empty means the application title.
    virtual Answer ask(const QString &message, const QString &title, Buttons buttons) = 0;
    // The colour dialog (ColorDialog1); nothing on Cancel.
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;
};
