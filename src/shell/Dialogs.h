#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPrinter;

// Every message box, question and common dialog of the program goes through this
// interface. The window uses QtDialogs; tests use a scripted implementation that
// answers from a queue, so no test ever blocks on a modal dialog. The program's
// own dialog windows (rename, command, JPEG quality) are classes of their
// subsystems; the common dialogs they open go through here too.
class Dialogs {
public:
    enum class Answer { Yes, No, Cancel, Ok };
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
    enum class Icon { None, Information, Warning, Error, Question };

    // A font with the colour the font dialog shows beside it.
    struct FontChoice {
        QFont font;
        QColor colour;
    };
    // An open or save dialog. filters are "Bitmap (*.bmp)"-style entries;
    // filterIndex is the one selected at the start and, in the answer, at the end.
    struct FileRequest {
        QString title;
        QString folder;
        QString fileName;
        QStringList filters;
        int filterIndex = 0;
        QString defaultSuffix; // without the dot, appended when the name has none
        bool picturePreview = false;
    };
    struct FileChoice {
        QString path;
        int filterIndex = 0;
    };
    struct FindRequest {
        QString text;
        bool matchCase = false;
        bool wholeWord = false;
        bool down = true;
    };

    virtual ~Dialogs();

    // The standard error box: the message of an error that ended a handler.
    virtual void showError(const QString &message) = 0;
    // A message box with the application title.
    virtual void showMessage(const QString &message, Icon icon = Icon::Information) = 0;
    // A question; title empty means the application title.
    virtual Answer ask(const QString &message, const QString &title, Buttons buttons,
                       Icon icon = Icon::Question) = 0;
    // The colour dialog (ColorDialog1); nothing on Cancel.
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;
    // The font dialog; nothing on Cancel.
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial) = 0;
    // The file dialogs; nothing on Cancel.
    virtual std::optional<FileChoice> openFile(const FileRequest &request) = 0;
    virtual std::optional<FileChoice> saveFile(const FileRequest &request) = 0;
    // The folder-browse dialog: the chosen folder ending with "/", nothing on Cancel.
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &start) = 0;
    // The print dialog: sets up `printer` for printing a whole document (no page
    // ranges, no selection); false on Cancel. Without an installed printer it
    // still offers printing to a PDF file.
    virtual bool choosePrinter(QPrinter &printer) = 0;
    // An input box: the text entered, nothing on Cancel.
    virtual std::optional<QString> inputText(const QString &title, const QString &prompt,
                                             const QString &initial) = 0;
    // The modeless find dialog: shows it starting with `initial`, or brings it to
    // the front when it is up. Each "Find Next" hands its request to `onFind`
    // while the dialog stays open, so the user searches on from where a match
    // left off; closing it sends nothing.
    virtual void showFind(const FindRequest &initial, std::function<void(const FindRequest &)> onFind) = 0;
};
