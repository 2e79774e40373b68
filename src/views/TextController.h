#pragma once

#include "shell/Dialogs.h"
#include "shell/FormContext.h"
#include "views/text/PlainTextCodec.h"

#include <QObject>

class QAction;
class QMenu;
class QToolButton;

// The text surface RichEdit1 with its strip paneltext and context menu: loading a
// text for the dispatcher, SaveText and the leaving rule, new text, save,
// printing, fonts, colours, paragraphs, word wrap, the code-page conversion and
// the search.
class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(const FormContext &ctx, QObject *parent = nullptr);

    // The strip, left to right.
    QToolButton *but_new = nullptr;
    QToolButton *BitBtn4 = nullptr; // save
    QToolButton *but_print = nullptr;
    QToolButton *but_font = nullptr;
    QToolButton *but_color = nullptr;
    QToolButton *b_find = nullptr;
    QToolButton *BitBtn3 = nullptr; // WIN/DOS code page; its handler is Button1Click

    // The text surface's context menu.
    QMenu *PopupMenu1 = nullptr;
    QAction *Undo1 = nullptr;
    QAction *Copy1 = nullptr;
    QAction *Cut1 = nullptr;
    QAction *Paste1 = nullptr;
    QAction *Bulletstyle1 = nullptr;
    QMenu *Alignment1 = nullptr;
    QAction *Left1 = nullptr;
    QAction *Right1 = nullptr;
    QAction *Center1 = nullptr;
    QAction *Font1 = nullptr;
    QAction *Wordwrap1 = nullptr;

    void loadText(const QString &path);
    void SaveText();
    // The leaving rule: offers to save a modified text; false when it is still
    // modified afterwards (Cancel), and the caller abandons its action.
    bool mayLeaveText();
    void BitBtn4Click();
    void Button1Click();
    void but_newClick();
    void but_printClick();
    void but_fontClick();
    void but_colorClick();
    void Font1Click();
    // "Bullet style", "Left", "Right" and "Center", told apart by the item.
    void but_pleftClick(QObject *Sender);
    void Wordwrap1Click();
    void Undo1Click();
    void Copy1Click();
    void Cut1Click();
    void Paste1Click();
    // The find dialog (also Ctrl+F on the surface), and F3 for the next match.
    void b_findClick();
    void findNext();
    // One search request of the find dialog: selects the match or says in the
    // status line that there is none.
    void searchFor(const Dialogs::FindRequest &request);

    bool textModified() const;
    void setTextModified(bool modified);

private:
    void applyWordWrap();

    FormContext m_ctx;
    TextFileFormat m_textFormat = TextFileFormat::newText();
    Dialogs::FindRequest m_lastFind;
};
