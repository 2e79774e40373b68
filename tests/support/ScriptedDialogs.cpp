#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {
const char *kindName(ScriptedDialogs::Kind k)
{
    switch (k) {
    case ScriptedDialogs::Kind::Error: return "error box";
    case ScriptedDialogs::Kind::Message: return "message box";
    case ScriptedDialogs::Kind::Question: return "question";
    case ScriptedDialogs::Kind::Colour: return "colour dialog";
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
    m_script.append({kind, textPart, answer});
}

Dialogs::Answer ScriptedDialogs::take(Kind kind, const QString &text)
{
    m_shown.append(text);
    if (m_script.isEmpty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": " << text.toStdString();
        return Answer::Cancel;
    }
    const Step step = m_script.takeFirst();
    EXPECT_EQ(kindName(step.kind), std::string(kindName(kind))) << text.toStdString();
    EXPECT_TRUE(text.contains(step.textPart))
        << "dialog text \"" << text.toStdString() << "\" lacks \"" << step.textPart.toStdString() << "\"";
    return step.answer;
}

void ScriptedDialogs::showError(const QString &message)
{
    take(Kind::Error, message);
}

void ScriptedDialogs::showMessage(const QString &message)
{
    take(Kind::Message, message);
}

Dialogs::Answer ScriptedDialogs::ask(const QString &message, const QString &, Buttons)
{
    return take(Kind::Question, message);
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor &)
{
    take(Kind::Colour, QString());
    if (m_colours.isEmpty())
        return std::nullopt;
    const QColor c = m_colours.takeFirst();
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}
