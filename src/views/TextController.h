#pragma once

#include "shell/FormContext.h"
#include "views/text/PlainTextCodec.h"

#include <QObject>

class QMenu;
class QToolButton;

// The text surface RichEdit1 with its strip paneltext: loading a text for the
// dispatcher, SaveText and the leaving rule, the save and code-page buttons and
// the new text.
class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(const FormContext &ctx, QObject *parent = nullptr);

    QMenu *PopupMenu1 = nullptr;    // the text surface's context menu, filled by the text editor
    QToolButton *BitBtn4 = nullptr; // save
    QToolButton *BitBtn3 = nullptr; // WIN/DOS code page; its handler is Button1Click

    void loadText(const QString &path);
    void SaveText();
    // The leaving rule: offers to save a modified text; false when it is still
    // modified afterwards (Cancel), and the caller abandons its action.
    bool mayLeaveText();
    void BitBtn4Click();
    void Button1Click();
    void but_newClick();

    bool textModified() const;
    void setTextModified(bool modified);

private:
    FormContext m_ctx;
    TextFileFormat m_textFormat = TextFileFormat::newText();
};
