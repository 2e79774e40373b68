/*
 * Stands in for the program's dialogs so that a benchmarked window never waits for input: it keeps
 * no state, and each call returns at once without using its arguments.
 */
#pragma once

#include "shell/Dialogs.h"

// Dialogs for benchmarks: nothing is shown, every question is answered No and
// every dialog is cancelled.
class SilentDialogs final : public Dialogs {
public:
    void showError(const QString &) override {}
    void showMessage(const QString &, Icon) override {}
    // The button set is ignored, so No comes back whichever buttons the caller offered.
    Answer ask(const QString &, const QString &, Buttons, Icon) override { return Answer::No; }
    std::optional<QColor> chooseColor(const QColor &) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
    std::optional<FileChoice> openFile(const FileRequest &) override { return std::nullopt; }
    std::optional<FileChoice> saveFile(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    // False comes back with the caller's printer left unchanged.
    bool choosePrinter(QPrinter &) override { return false; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    // The callback is dropped without being called, so no search starts from here.
    void showFind(const FindRequest &, std::function<void(const FindRequest &)>) override {}
};
