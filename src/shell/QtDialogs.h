#pragma once

#include "shell/Dialogs.h"

#include <QPointer>

class QDialog;
class QWidget;

// The dialogs of the running program: Qt's own, non-native, so that they look and
// behave the same on every desktop and the file dialogs can show a picture preview.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent);
    ~QtDialogs() override;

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
    std::optional<FileChoice> runFileDialog(const FileRequest &request, bool save);

    QWidget *m_parent;
    QColor m_lastColour; // the one colour dialog opens with the colour last chosen
    QPointer<QDialog> m_find; // the modeless find dialog, made when first asked for
    std::function<void(const FindRequest &)> m_onFind;
};
