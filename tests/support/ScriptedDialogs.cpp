/*
 * Plays the user's part in dialogs from a queue of steps that tests fill through expect() and
 * expectValue(). Each dialog method records what it was asked with, then goes through take(),
 * which removes the front step and checks its kind and text. Mismatches are reported as test
 * failures without throwing, so the program carries on with an answer. The find dialog also keeps
 * its callback, which findNext() can call later.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QPrinter>

namespace {
const char *kindName(ScriptedDialogs::Kind k)
{
    switch (k) {
    case ScriptedDialogs::Kind::Error: return "error box";
    case ScriptedDialogs::Kind::Message: return "message box";
    case ScriptedDialogs::Kind::Question: return "question";
    case ScriptedDialogs::Kind::Colour: return "colour dialog";
    case ScriptedDialogs::Kind::Font: return "font dialog";
    case ScriptedDialogs::Kind::OpenFile: return "open dialog";
    case ScriptedDialogs::Kind::SaveFile: return "save dialog";
    case ScriptedDialogs::Kind::Folder: return "folder dialog";
    case ScriptedDialogs::Kind::Printer: return "print dialog";
    case ScriptedDialogs::Kind::Input: return "input box";
    case ScriptedDialogs::Kind::Find: return "find dialog";
    }
    return "?";
}
} // namespace

ScriptedDialogs::~ScriptedDialogs()
{
    for (const Step &s : m_script)
        ADD_FAILURE() << "expected " << kindName(s.kind) << " \"" << s.textPart.toStdString() << "\" was never shown";
}

void ScriptedDialogs::expect(Kind kind, const QString &textPart, Answer answer)
{
    // The value stays null, which the value-returning dialogs treat as Cancel even though the
    // default answer is Ok.
    m_script.append({kind, textPart, answer, {}});
}

void ScriptedDialogs::expectValue(Kind kind, const QString &textPart, const QVariant &value)
{
    m_script.append({kind, textPart, Answer::Ok, value});
}

ScriptedDialogs::Step ScriptedDialogs::take(Kind kind, const QString &text)
{
    m_shown.append(text);
    // Runs before this dialog's step is removed, so a dialog raised from here takes the front step
    // first. If an error box raises a question this way, the script must list the question, then
    // the error, while shown() lists them the other way round.
    if (whileOpen)
        whileOpen();
    if (m_script.isEmpty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": " << text.toStdString();
        return {kind, QString(), Answer::Cancel, {}};
    }
    // The step is used up even when the checks below fail, so later dialogs still meet their own
    // steps.
    const Step step = m_script.takeFirst();
    // One side is a std::string so that the texts are compared, not the pointers.
    EXPECT_EQ(kindName(step.kind), std::string(kindName(kind))) << text.toStdString();
    EXPECT_TRUE(text.contains(step.textPart))
        << "dialog text \"" << text.toStdString() << "\" lacks \"" << step.textPart.toStdString() << "\"";
    return step;
}

template <class T>
std::optional<T> ScriptedDialogs::takeValue(Kind kind, const QString &text)
{
    const Step step = take(kind, text);
    // A value of a type that cannot convert to T also ends as Cancel, with no failure reported.
    if (step.value.isNull() || !step.value.canConvert<T>())
        return std::nullopt;
    return step.value.value<T>();
}

void ScriptedDialogs::showError(const QString &message)
{
    take(Kind::Error, message);
}

void ScriptedDialogs::showMessage(const QString &message, Icon icon)
{
    m_icons.append(icon);
    take(Kind::Message, message);
}

Dialogs::Answer ScriptedDialogs::ask(const QString &message, const QString &, Buttons, Icon icon)
{
    m_icons.append(icon);
    return take(Kind::Question, message).answer;
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor &initial)
{
    m_lastInitial = initial;
    // The text passed is empty, so a step with a non-empty textPart would fail the check in
    // take().
    const std::optional<QColor> c = takeValue<QColor>(Kind::Colour, QString());
    // An invalid QColor can sit in a non-null QVariant, so it needs its own test to count as
    // Cancel.
    return c && c->isValid() ? c : std::nullopt;
}

std::optional<Dialogs::FontChoice> ScriptedDialogs::chooseFont(const FontChoice &initial)
{
    m_fontInitial = initial;
    m_lastInitial = QVariant::fromValue(initial);
    return takeValue<FontChoice>(Kind::Font, QString());
}

std::optional<Dialogs::FileChoice> ScriptedDialogs::openFile(const FileRequest &request)
{
    m_lastFile = request;
    return takeValue<FileChoice>(Kind::OpenFile, request.title);
}

std::optional<Dialogs::FileChoice> ScriptedDialogs::saveFile(const FileRequest &request)
{
    m_lastFile = request;
    return takeValue<FileChoice>(Kind::SaveFile, request.title);
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString &title, const QString &)
{
    return takeValue<QString>(Kind::Folder, title);
}

bool ScriptedDialogs::choosePrinter(QPrinter &printer)
{
    const Step step = take(Kind::Printer, QString());
    if (step.value.isNull())
        return false;
    // Any other non-null value accepts the dialog and leaves the printer as the caller set it up.
    if (step.value.typeId() == QMetaType::QString) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(step.value.toString());
    }
    return true;
}

std::optional<QString> ScriptedDialogs::inputText(const QString &title, const QString &prompt, const QString &initial)
{
    m_lastInitial = initial;
    // Title and prompt are joined so that a step may match text from either one.
    return takeValue<QString>(Kind::Input, title + u'\n' + prompt);
}

void ScriptedDialogs::showFind(const FindRequest &initial, std::function<void(const FindRequest &)> onFind)
{
    m_findInitial = initial;
    // Stored before take(), because both whileOpen and the scripted first search may call
    // findNext(), which needs it.
    m_onFind = std::move(onFind);
    const Step step = take(Kind::Find, QString());
    if (step.value.canConvert<FindRequest>() && !step.value.isNull())
        findNext(step.value.value<FindRequest>());
}

bool ScriptedDialogs::findNext(const FindRequest &request)
{
    if (!m_onFind) {
        ADD_FAILURE() << "\"Find Next\" without a find dialog";
        return false;
    }
    // Calls a copy, since the callback may lead to showFind() again, which replaces m_onFind while
    // it would still be running.
    const auto onFind = m_onFind;
    onFind(request);
    return true;
}
