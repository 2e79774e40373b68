#pragma once

#include "shell/Dialogs.h"

#include <QColor>
#include <QList>
#include <QString>

// Answers the program's dialogs from a script. Every dialog must be expected, in
// order; an unexpected dialog, a wrong text or a dialog left unanswered at the end
// fails the test. Nothing ever blocks.
class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Error, Message, Question, Colour };

    ~ScriptedDialogs() override;

    // textPart must occur in the dialog's text.
    void expect(Kind kind, const QString &textPart, Answer answer = Answer::Ok);
    void expectError(const QString &textPart) { expect(Kind::Error, textPart); }
    void expectMessage(const QString &textPart) { expect(Kind::Message, textPart); }
    // The colour dialog answers with colour, or Cancel when colour is invalid.
    void expectColour(const QColor &colour) { m_colours.append(colour); expect(Kind::Colour, QString()); }
    bool allAnswered() const { return m_script.isEmpty(); }
    // Texts of every dialog shown so far.
    const QStringList &shown() const { return m_shown; }

    void showError(const QString &message) override;
    void showMessage(const QString &message) override;
    Answer ask(const QString &message, const QString &title, Buttons buttons) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;

private:
    Answer take(Kind kind, const QString &text);

    struct Step {
        Kind kind;
        QString textPart;
        Answer answer;
    };
    QList<Step> m_script;
    QStringList m_shown;
    QList<QColor> m_colours;
};
