#pragma once

#include "shell/Dialogs.h"

class QWidget;

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent);

    void showError(const QString &message) override;
    void showMessage(const QString &message) override;
    Answer ask(const QString &message, const QString &title, Buttons buttons) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;

private:
    QWidget *m_parent;
    QColor m_lastColour; // the one colour dialog opens with the colour last chosen
};
