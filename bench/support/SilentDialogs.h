#pragma once

#include "shell/Dialogs.h"

// Dialogs for benchmarks: nothing is shown, every question is answered No.
class SilentDialogs final : public Dialogs {
public:
    void showError(const QString &) override {}
    void showMessage(const QString &) override {}
    Answer ask(const QString &, const QString &, Buttons) override { return Answer::No; }
    std::optional<QColor> chooseColor(const QColor &) override { return std::nullopt; }
};
