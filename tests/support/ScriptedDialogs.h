#pragma once

#include "shell/Dialogs.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// Answers the program's dialogs from a script. Every dialog must be expected, in
// order; an unexpected dialog, a wrong text or a dialog left unanswered at the end
// fails the test. Nothing ever blocks.
class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Error, Message, Question, Colour, Font, OpenFile, SaveFile, Folder, Printer, Input, Find };

    ~ScriptedDialogs() override;

    // textPart must occur in the dialog's text (for the common dialogs: the title,
    // or the prompt of an input box).
    void expect(Kind kind, const QString &textPart, Answer answer = Answer::Ok);
    void expectError(const QString &textPart) { expect(Kind::Error, textPart); }
    void expectMessage(const QString &textPart) { expect(Kind::Message, textPart); }
    // The colour dialog answers with colour, or Cancel when colour is invalid.
    void expectColour(const QColor &colour) { expectValue(Kind::Colour, QString(), colour); }
    // The other common dialogs answer with `value` (a FontChoice, FileChoice or
    // QString as the dialog gives), or Cancel when it is null. A printer dialog
    // answers OK with a non-null value; a QString value makes it a PDF printer
    // writing that file. The find dialog is shown; a FindRequest value is the
    // user's first "Find Next" in it.
    void expectValue(Kind kind, const QString &textPart, const QVariant &value);
    // "Find Next" in the open find dialog: false (and a failure) when no find
    // dialog was shown.
    bool findNext(const FindRequest &request);
    bool findShown() const { return bool(m_onFind); }
    // What the find dialog was last shown with.
    const FindRequest &lastFindInitial() const { return m_findInitial; }
    // The font dialog's start, last shown.
    const FontChoice &lastFontInitial() const { return m_fontInitial; }
    bool allAnswered() const { return m_script.isEmpty(); }
    // Texts of every dialog shown so far.
    const QStringList &shown() const { return m_shown; }
    // Icons of the message boxes and questions shown so far.
    const QList<Icon> &icons() const { return m_icons; }
    // What the last common dialog was asked with.
    const FileRequest &lastFileRequest() const { return m_lastFile; }
    // Runs while each dialog is open, as the events a real modal dialog's own
    // loop delivers would (a timer firing behind an error box).
    std::function<void()> whileOpen;
    // What the last colour, font or input dialog was preset with (a QColor, a
    // FontChoice or the input box's default).
    const QVariant &lastInitial() const { return m_lastInitial; }

    void showError(const QString &message) override;
    void showMessage(const QString &message, Icon icon) override;
    Answer ask(const QString &message, const QString &title, Buttons buttons, Icon icon) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;
    std::optional<FileChoice> openFile(const FileRequest &request) override;
    std::optional<FileChoice> saveFile(const FileRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &start) override;
    bool choosePrinter(QPrinter &printer) override;
    std::optional<QString> inputText(const QString &title, const QString &prompt, const QString &initial) override;
    void showFind(const FindRequest &initial, std::function<void(const FindRequest &)> onFind) override;

private:
    struct Step {
        Kind kind;
        QString textPart;
        Answer answer;
        QVariant value;
    };
    Step take(Kind kind, const QString &text);
    template <class T>
    std::optional<T> takeValue(Kind kind, const QString &text);

    QList<Step> m_script;
    QStringList m_shown;
    QList<Icon> m_icons;
    FileRequest m_lastFile;
    FindRequest m_findInitial;
    FontChoice m_fontInitial;
    std::function<void(const FindRequest &)> m_onFind;
    QVariant m_lastInitial;
};

Q_DECLARE_METATYPE(Dialogs::FontChoice)
Q_DECLARE_METATYPE(Dialogs::FileChoice)
Q_DECLARE_METATYPE(Dialogs::FindRequest)
