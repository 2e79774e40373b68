#pragma once

#include "shell/Dialogs.h"

class QWidget;

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent);

    void showError(const QString &message) override;
    void showMessage(const QString &message) override;
    Answer ask(const QString &message, const QString &title, Buttons buttons) override;

private:
    QWidget *m_parent;
};
