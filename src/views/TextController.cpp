/*
 * Runs the text surface: it loads, edits, searches, prints and saves one document and builds the
 * tool strip and pop-up menu for it. loadText fills the document and remembers its file format,
 * which SaveText uses to write plain text back. The document's modified mark links the steps:
 * loading clears it, editing sets it, and mayLeaveText reads it after SaveText to learn whether
 * the text may be replaced. Editor font, colours, file name and code-page mode live in the shared
 * program state, so they outlast a single text.
 */
#include "views/TextController.h"

#include "core/AtomicWrite.h"
#include "core/Extension.h"
#include "core/GlimError.h"
#include "core/WinColor.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Artwork.h"
#include "shell/Dialogs.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"
#include "views/TextEditing.h"
#include "views/print/TextPrinting.h"
#include "views/text/CodePageConverter.h"
#include "views/text/TextFile.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

namespace {

void setColors(QTextEdit *edit, const QColor &text, const QColor &base)
{
    // Changes two roles of a copy and sets it back, which leaves the rest of the surface's palette
    // as it was.
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, base);
    edit->setPalette(pal);
}

QColor textColour(const QTextEdit *edit)
{
    return edit->palette().color(QPalette::Text);
}

// The font and colour of the selection's first character, or of the insertion point.
Dialogs::FontChoice selectionFont(const QTextEdit *edit)
{
    const QTextCursor selection = edit->textCursor();
    QTextCharFormat format = edit->currentCharFormat();
    if (selection.hasSelection()) {
        QTextCursor first(edit->document());
        // charFormat describes the character before the cursor. For a selection from 4 to 9 the
        // cursor goes to 5, which gives the format of the character at 4.
        first.setPosition(selection.selectionStart() + 1);
        format = first.charFormat();
    }
    // A format holds just the properties set on the text; the document's default font supplies the
    // others.
    const QFont font = format.font().resolve(edit->document()->defaultFont());
    const bool coloured =
        format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush;
    // Text without a colour of its own is shown in the surface's colour, so that is what the
    // dialog starts with.
    return {font, coloured ? format.foreground().color() : textColour(edit)};
}

// The font with every property its own, so that nothing of the surface's
// earlier font (its bold, by design) shows through where the choice says nothing.
QFont complete(const QFont &chosen)
{
    QFont font(chosen.family());
    // pointSizeF is -1 for a font that was sized in pixels, and then the pixel size is carried
    // over.
    if (chosen.pointSizeF() > 0)
        font.setPointSizeF(chosen.pointSizeF());
    else
        font.setPixelSize(chosen.pixelSize());
    font.setWeight(chosen.weight());
    font.setItalic(chosen.italic());
    font.setUnderline(chosen.underline());
    font.setStrikeOut(chosen.strikeOut());
    return font;
}

} // namespace

TextController::TextController(const FormContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    using ControlFactory::stripButton;
    Panel *strip = m_ctx.ui.paneltext;
    QTextEdit *edit = m_ctx.ui.RichEdit1;
    Dialogs &d = m_ctx.dialogs;
    // Glyph buttons from the left, then the captioned search and code-page buttons,
    // ending 2 pixels before the web button at 160 that shows for web pages.
    const auto glyphAt = [](int i) { return QRect(2 + 19 * i, 2, 19, 24); };
    // A row holds the address of the button member, because the button itself is made in the loop
    // below, which stores it through that address.
    struct Glyph {
        QToolButton **button;
        const char *name;
        const char *hint;
        QIcon icon;
        void (TextController::*handler)();
    };
    const Glyph glyphs[] = {
        {&but_new, "but_new", "New textfile", Artwork::newTextIcon(), &TextController::but_newClick},
        {&BitBtn4, "BitBtn4", "Save file", Artwork::saveTextIcon(), &TextController::BitBtn4Click},
        {&but_print, "but_print", "Print file", Artwork::printTextIcon(), &TextController::but_printClick},
        {&but_font, "but_font", "Font", Artwork::fontIcon(), &TextController::but_fontClick},
        {&but_color, "but_color", "background color", Artwork::textColourIcon(), &TextController::but_colorClick},
    };
    for (int i = 0; i < int(std::size(glyphs)); ++i) {
        const Glyph &g = glyphs[i];
        *g.button = stripButton(strip, g.name, glyphAt(i), QString(), QString::fromLatin1(g.hint));
        (*g.button)->setIcon(g.icon);
        (*g.button)->setIconSize(QSize(16, 16));
        connectGuarded(*g.button, &QToolButton::clicked, this, d, g.handler);
    }
    // The fifth glyph starts at 2 + 19 * 4 = 78 and ends at 97, where this button begins. It ends
    // at 128, where the next one begins, and that one ends at 158.
    b_find = stripButton(strip, "b_find", QRect(97, 2, 31, 24), QStringLiteral("Find"),
                         QStringLiteral("Find in the text (Ctrl+F, F3 for the next)"));
    connectGuarded(b_find, &QToolButton::clicked, this, d, &TextController::b_findClick);
    BitBtn3 = stripButton(strip, "BitBtn3", QRect(128, 2, 30, 24), QStringLiteral("WIN"),
                          QStringLiteral("WIN/DOS converting"));
    connectGuarded(BitBtn3, &QToolButton::clicked, this, d, &TextController::Button1Click);

    // The menu is a child of the surface's window, which deletes it.
    PopupMenu1 = ControlFactory::named(new QMenu(edit->window()), "PopupMenu1");
    const auto item = [this, &d](QMenu *menu, const char *name, const QString &caption, auto handler) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connectGuarded(a, &QAction::triggered, this, d, handler);
        return a;
    };
    Undo1 = item(PopupMenu1, "Undo1", QStringLiteral("Undo"), &TextController::Undo1Click);
    PopupMenu1->addSeparator();
    Copy1 = item(PopupMenu1, "Copy1", QStringLiteral("Copy"), &TextController::Copy1Click);
    Cut1 = item(PopupMenu1, "Cut1", QStringLiteral("Cut"), &TextController::Cut1Click);
    Paste1 = item(PopupMenu1, "Paste1", QStringLiteral("Paste"), &TextController::Paste1Click);
    PopupMenu1->addSeparator();
    // The action does not exist yet when its handler is built. The handler therefore keeps the
    // address of the member and reads the action at the click; a copy of the pointer taken here
    // would be stale.
    const auto paragraph = [this](QAction *const *a) { return [this, a] { but_pleftClick(*a); }; };
    Bulletstyle1 = item(PopupMenu1, "Bulletstyle1", QStringLiteral("Bullet style"), paragraph(&Bulletstyle1));
    Alignment1 = ControlFactory::named(PopupMenu1->addMenu(QStringLiteral("Alignment")), "Alignment1");
    Left1 = item(Alignment1, "Left1", QStringLiteral("Left"), paragraph(&Left1));
    Right1 = item(Alignment1, "Right1", QStringLiteral("Right"), paragraph(&Right1));
    Center1 = item(Alignment1, "Center1", QStringLiteral("Center"), paragraph(&Center1));
    Font1 = item(PopupMenu1, "Font1", QStringLiteral("Font ..."), &TextController::Font1Click);
    Wordwrap1 = PopupMenu1->addAction(QStringLiteral("WordWrap"));
    Wordwrap1->setObjectName(QStringLiteral("Wordwrap1"));
    Wordwrap1->setCheckable(true);
    // The mark is set before the signal is connected, so this does not reach applyWordWrap. The
    // call further down brings the surface into line with it.
    Wordwrap1->setChecked(true);
    // The menu toggles the check mark itself; the surface follows the mark.
    connectGuarded(Wordwrap1, &QAction::toggled, this, d, &TextController::applyWordWrap);
    // Wrapped or not, the surface scrolls only vertically.
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyWordWrap();

    // The menu replaces the surface's own.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as QTextEdit the position arrives in viewport coordinates, so it is
    // the viewport that maps it to the screen.
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit, &d](QPoint at) {
        guarded(d, [&] { PopupMenu1->popup(edit->viewport()->mapToGlobal(at)); });
    });
    auto *findKey = new QShortcut(QKeySequence::Find, edit);
    // The key works while the surface or a child of it has the focus, which leaves it free for the
    // other parts of the window.
    findKey->setContext(Qt::WidgetWithChildrenShortcut);
    connectGuarded(findKey, &QShortcut::activated, this, d, &TextController::b_findClick);
    auto *nextKey = new QShortcut(QKeySequence(Qt::Key_F3), edit);
    nextKey->setContext(Qt::WidgetWithChildrenShortcut);
    connectGuarded(nextKey, &QShortcut::activated, this, d, &TextController::findNext);
}

bool TextController::textModified() const
{
    return m_ctx.ui.RichEdit1->document()->isModified();
}

void TextController::setTextModified(bool modified)
{
    m_ctx.ui.RichEdit1->document()->setModified(modified);
}

void TextController::loadText(const QString &path)
{
    ProgramState &st = m_ctx.st;
    QTextEdit *edit = m_ctx.ui.RichEdit1;
    QTextDocument *doc = edit->document();
    // The kind comes from the current file name in the state, not from the path, so the caller
    // must set that name before loading.
    const bool rich = fileExtension(st.cur_file) == QLatin1String(".rtf");
    edit->setAcceptRichText(rich);
    if (rich) {
        // This colours the text that has no colour of its own. Plain text uses the user's editor
        // colours instead.
        setColors(edit, Qt::black, Qt::white);
    } else {
        edit->clear();
        // The font is set on both surface and document before the load, so the incoming text takes
        // it up.
        edit->setFont(st.editor_font);
        doc->setDefaultFont(st.editor_font);
        setColors(edit, WinColor::toQColor(st.editor_fontcolor), WinColor::toQColor(st.editor_bgcolor));
    }
    const TextFile::Loaded loaded = TextFile::load(path, *doc, m_ctx.routines.codePages().ansi);
    // SaveText checks the text against this format and writes in it, which keeps a plain file in
    // its own encoding.
    m_textFormat = loaded.format;
    // Filling the document leaves the edit's cursor behind the inserted text,
    // which would show the end; a text opens at its start.
    edit->moveCursor(QTextCursor::Start);
    edit->verticalScrollBar()->setValue(0);
    edit->horizontalScrollBar()->setValue(0);
    edit->update();
    // Filling the document counts as a change. Without this step, placed after the load,
    // mayLeaveText would ask to save a text nobody had touched.
    doc->setModified(false);
    // State and caption go back together, so the first click on the button converts from the DOS
    // code page.
    st.cp_mode = QStringLiteral("win");
    BitBtn3->setText(QStringLiteral("WIN"));
}

// Asks, then writes the text under the name in the edit field. The outcome shows in the modified
// mark alone: a finished save or a No clears it, while Cancel and the early returns leave it as it
// was. The mark is cleared after the write, so an exception on the way also leaves the text marked
// as modified.
void TextController::SaveText()
{
    const ProgramState &st = m_ctx.st;
    QTextEdit *edit = m_ctx.ui.RichEdit1;
    if (st.cur_file.isEmpty())
        return;
    // A text opened from the history view is saved in the folder of the shown file. The name is
    // appended directly, so the folder must end in a separator.
    const QString folder = st.hist_view ? folderPart(st.shown_path) : st.cur_path;
    const QString name = m_ctx.ui.Edit1->text();
    const Dialogs::Answer answer =
        m_ctx.dialogs.ask(QStringLiteral("Save file :  ") + name + QStringLiteral("\nin catalogue: ") + folder +
                              QStringLiteral(" ?"),
                          QStringLiteral("Save"), Dialogs::Buttons::YesNoCancel);
    if (answer == Dialogs::Answer::Yes) {
        // A Yes with no visible text or no name writes nothing and leaves the mark set.
        if (edit->isHidden() || name.isEmpty())
            return;
        const QString path = folder + name;
        QTextDocument &doc = *edit->document();
        // The typed name decides the kind, not the file that was loaded: a text loaded as
        // notes.txt and renamed notes.rtf is saved as rich text.
        if (TextFile::kindForName(name) == TextFile::Kind::Rich) {
            // What the surface could not take from the file is said before it is lost.
            const QStringList losses = TextFile::richLosses(doc);
            if (!losses.isEmpty() &&
                m_ctx.dialogs.ask(QStringLiteral("The editor cannot keep everything of this rich text. Saving "
                                                 "it loses: %1.\nSave anyway?")
                                      .arg(losses.join(QStringLiteral(", "))),
                                  QStringLiteral("Save"), Dialogs::Buttons::YesNo,
                                  Dialogs::Icon::Warning) != Dialogs::Answer::Yes)
                return;
            // The surface follows the kind just saved. but_fontClick reads this flag to decide
            // whether a new font counts as a change to the file.
            edit->setAcceptRichText(true);
            TextFile::saveRich(path, doc, m_ctx.routines.codePages().ansi);
        } else {
            PlainTextCodec::Missing missing = PlainTextCodec::Missing::WriteUtf8;
            const QString text = TextFile::plainText(doc);
            // Yields the first character that the file's format cannot hold, or nothing, and then
            // no question is asked. The message shows its code in at least four hex digits, so an
            // e with acute accent would read U+00E9. toUcs4 joins a surrogate pair into one code.
            if (const std::optional<QString> lacking = PlainTextCodec::firstMissing(text, m_textFormat)) {
                // A program that reads the file in its code page would see UTF-8 as garbage.
                const Dialogs::Answer utf8 = m_ctx.dialogs.ask(
                    QStringLiteral("The text has characters (the first is \"%1\", U+%2) that cannot be written "
                                   "in code page %3. Save as UTF-8?")
                        .arg(*lacking)
                        .arg(QString::number(lacking->toUcs4().value(0), 16).toUpper().rightJustified(4, u'0'))
                        .arg(m_textFormat.codePage),
                    QStringLiteral("Save"), Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Warning);
                // Cancel stops before the write, with file, format and modified mark unchanged.
                if (utf8 == Dialogs::Answer::Cancel)
                    return;
                // No keeps the code page and gives up the characters it lacks, while Yes goes on
                // with UTF-8.
                if (utf8 == Dialogs::Answer::No)
                    missing = PlainTextCodec::Missing::Replace;
            }
            // The list is gathered before the write and shown after it, so the message appears for
            // a completed save. It is handed the surface's own font and colour because those
            // belong to the editor, not to the text.
            const QStringList dropped = TextEditing::formattingLostAsPlain(doc, edit->font(), textColour(edit));
            edit->setAcceptRichText(false);
            // The format returned by the save becomes the current one, so the next save checks the
            // text against it.
            m_textFormat = TextFile::savePlain(path, doc, m_textFormat, missing);
            setTextModified(false);
            m_ctx.routines.FillFileList();
            // Other programs rely on such names being plain text; the user learns what stayed behind.
            if (!dropped.isEmpty())
                m_ctx.routines.setStatus(QStringLiteral("Saved as plain text without %1 (a name ending in .rtf keeps them)")
                                             .arg(dropped.join(QStringLiteral(", "))));
            return;
        }
        setTextModified(false);
        m_ctx.routines.FillFileList();
    } else if (answer == Dialogs::Answer::No) {
        // No keeps the text on the surface but clears its mark, which lets mayLeaveText go ahead.
        if (!edit->isHidden())
            setTextModified(false);
    }
}

// Tells whether the text on the surface may be replaced, offering to save it first if it was
// changed. Callers must stop on false.
bool TextController::mayLeaveText()
{
    if (textModified())
        SaveText();
    // SaveText returns no result, so the mark is read again: still set after a Cancel, cleared
    // after a save or a No.
    return !textModified();
}

// One button serves both the text and the picture: the visible surface decides what is saved, and
// nothing is while Panel2 is shown.
void TextController::BitBtn4Click()
{
    const FormSurfaces &ui = m_ctx.ui;
    if (!ui.Panel2->isHidden())
        return;
    if (!ui.RichEdit1->isHidden())
        SaveText();
    if (!ui.Image1->isHidden())
        m_ctx.routines.SavePicture();
}

// Switches between the two code pages and converts the document in place. The mode names the state
// after the click: from "win" the text is read as OEM and turned into ANSI, and the next click
// converts the other way.
void TextController::Button1Click()
{
    ProgramState &st = m_ctx.st;
    const CodePageConverter converter(m_ctx.routines.codePages());
    CodePageConverter::Direction direction;
    if (st.cp_mode == QLatin1String("win")) {
        st.cp_mode = QStringLiteral("dos");
        BitBtn3->setText(QStringLiteral("DOS"));
        direction = CodePageConverter::Direction::OemToAnsi;
    } else {
        st.cp_mode = QStringLiteral("win");
        BitBtn3->setText(QStringLiteral("WIN"));
        direction = CodePageConverter::Direction::AnsiToOem;
    }
    converter.convertDocument(*m_ctx.ui.RichEdit1->document(), direction);
}

void TextController::but_newClick()
{
    ProgramState &st = m_ctx.st;
    const FormSurfaces &ui = m_ctx.ui;
    QTextEdit *edit = ui.RichEdit1;
    // This must come before the file name changes, because SaveText works with the state of the
    // old text.
    if (!mayLeaveText())
        return;
    // This is a name on the screen alone; no file is made until the text is saved.
    st.cur_file = QStringLiteral("untitled.txt");
    edit->setAcceptRichText(false);
    edit->clear();
    edit->update();
    // A rich text shown before left black on white behind, so the user's editor colours are put
    // back.
    setColors(edit, WinColor::toQColor(st.editor_fontcolor), WinColor::toQColor(st.editor_bgcolor));
    // Without this a new text would be saved in the format of the file that was open before.
    m_textFormat = TextFileFormat::newText();
    setTextModified(false);
    edit->show();
    if (st.toolbar_on)
        ui.paneltext->show();
    // The casts give the list a single element type, which the loop over a braced list needs.
    for (QWidget *w : {static_cast<QWidget *>(ui.panelpicture), static_cast<QWidget *>(ui.Panelhtml),
                       static_cast<QWidget *>(ui.Image1), static_cast<QWidget *>(ui.Panel2), ui.html1})
        w->hide();
    m_ctx.routines.setCaption(st.cur_path);
    ui.Edit1->setText(st.cur_file);
    edit->window()->unsetCursor();
}

void TextController::but_printClick()
{
    const QTextEdit *edit = m_ctx.ui.RichEdit1;
    TextPrinting &printing = programPrinting();
    // The copy is laid out for the paper, in dark ink where the screen shows light text.
    const std::unique_ptr<QTextDocument> paper(edit->document()->clone());
    // Works on the clone, so neither the shown text nor its modified mark and undo history is
    // touched.
    TextEditing::prepareForPaper(*paper, textColour(edit));
    const TextPrinting::Outcome outcome =
        printing.print(*paper, [this](QPrinter &printer) { return m_ctx.dialogs.choosePrinter(printer); });
    // The two failing outcomes throw, so the code after the switch is reached after a printed or
    // cancelled job.
    switch (outcome.kind) {
    case TextPrinting::Outcome::Cancelled:
    case TextPrinting::Outcome::Printed:
        break;
    case TextPrinting::Outcome::NoFileNamed:
        throw GlimError(QStringLiteral("No file was named to print into."));
    case TextPrinting::Outcome::Failed:
        throw GlimError(outcome.toFile ? QStringLiteral("Cannot write the PDF file \"%1\".").arg(outcome.target)
                                       : QStringLiteral("Cannot print on the printer \"%1\".").arg(outcome.target));
    }
    // A PDF is put in place whole, so a failed print never costs the file that was there.
    if (outcome.kind == TextPrinting::Outcome::Printed && outcome.toFile)
        writeFileAtomically(outcome.target, outcome.pdf);
}

void TextController::but_fontClick()
{
    ProgramState &st = m_ctx.st;
    QTextEdit *edit = m_ctx.ui.RichEdit1;
    // The dialog starts with the surface's font and colour. Unlike Font1Click, which formats the
    // selection, this choice applies to the whole document.
    const std::optional<Dialogs::FontChoice> chosen =
        m_ctx.dialogs.chooseFont(Dialogs::FontChoice{edit->font(), textColour(edit)});
    if (!chosen)
        return;
    QTextDocument *doc = edit->document();
    const QFont font = complete(chosen->font);
    // A plain text's font is the surface's, not the file's: it leaves the text unmodified.
    const bool wasModified = doc->isModified();
    edit->setFont(font);
    QPalette pal = edit->palette();
    // Other methods read the text colour back from the palette, so it has to change along with the
    // characters.
    pal.setColor(QPalette::Text, chosen->colour);
    edit->setPalette(pal);
    TextEditing::applyFontToDocument(*doc, font, chosen->colour);
    // In a rich text the font is part of the file, so the mark set by the formatting stays.
    if (!edit->acceptRichText())
        doc->setModified(wasModified);
    // Kept in the state so that plain texts loaded later open with this font and colour.
    st.editor_font = font;
    st.editor_fontcolor = WinColor::fromQColor(chosen->colour);
}

void TextController::but_colorClick()
{
    QTextEdit *edit = m_ctx.ui.RichEdit1;
    const std::optional<QColor> chosen = m_ctx.dialogs.chooseColor(edit->palette().color(QPalette::Base));
    if (!chosen)
        return;
    // The background is a setting of the editor, not of the document: it is kept for later plain
    // texts and does not mark this one as modified.
    m_ctx.st.editor_bgcolor = WinColor::fromQColor(*chosen);
    setColors(edit, textColour(edit), *chosen);
}

void TextController::Font1Click()
{
    QTextEdit *edit = m_ctx.ui.RichEdit1;
    const std::optional<Dialogs::FontChoice> chosen = m_ctx.dialogs.chooseFont(selectionFont(edit));
    if (!chosen)
        return;
    const QFont &font = chosen->font;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{font.family()});
    // A font sized in pixels reports no point size, and the text then keeps the size it has.
    if (font.pointSizeF() > 0)
        format.setFontPointSize(font.pointSizeF());
    format.setFontWeight(font.weight());
    format.setFontItalic(font.italic());
    format.setFontUnderline(font.underline());
    format.setFontStrikeOut(font.strikeOut());
    format.setForeground(chosen->colour);
    // Merging changes just the properties set above and leaves others, such as a background
    // colour, alone. With nothing selected, the format applies to what is typed next.
    edit->mergeCurrentCharFormat(format);
}

// Serves four menu items, told apart by the action passed in; another sender changes nothing.
void TextController::but_pleftClick(QObject *Sender)
{
    QTextEdit *edit = m_ctx.ui.RichEdit1;
    if (Sender == Bulletstyle1)
        TextEditing::toggleBullets(edit->textCursor());
    else if (Sender == Left1)
        edit->setAlignment(Qt::AlignLeft);
    else if (Sender == Right1)
        edit->setAlignment(Qt::AlignRight);
    else if (Sender == Center1)
        edit->setAlignment(Qt::AlignHCenter);
}

void TextController::Wordwrap1Click()
{
    // Flipping the check mark is enough, since its toggled signal calls applyWordWrap.
    Wordwrap1->toggle();
}

void TextController::applyWordWrap()
{
    m_ctx.ui.RichEdit1->setLineWrapMode(Wordwrap1->isChecked() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TextController::Undo1Click()
{
    m_ctx.ui.RichEdit1->undo();
}

void TextController::Copy1Click()
{
    m_ctx.ui.RichEdit1->copy();
}

void TextController::Cut1Click()
{
    m_ctx.ui.RichEdit1->cut();
}

void TextController::Paste1Click()
{
    m_ctx.ui.RichEdit1->paste();
}

void TextController::b_findClick()
{
    const QTextCursor at = m_ctx.ui.RichEdit1->textCursor();
    // Starts from the last request, so its other choices carry over even when a selection replaces
    // the text.
    Dialogs::FindRequest initial = m_lastFind;
    // A selection within one line is what the user most likely looks for.
    const QString selected = at.selectedText();
    // selectedText marks paragraph and line breaks with Unicode separators, not with newline
    // characters, so these are what show a selection of several lines.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) && !selected.contains(QChar::LineSeparator))
        initial.text = selected;
    Dialogs &d = m_ctx.dialogs;
    // The dialog calls back outside the connections made in the constructor, so the search gets
    // its own guard here.
    d.showFind(initial, [this, &d](const Dialogs::FindRequest &request) { guarded(d, [&] { searchFor(request); }); });
}

void TextController::findNext()
{
    // With no earlier search to repeat, F3 opens the dialog.
    if (m_lastFind.text.isEmpty())
        b_findClick();
    else
        searchFor(m_lastFind);
}

void TextController::searchFor(const Dialogs::FindRequest &request)
{
    // Stored before the search, so F3 repeats the request even if it found nothing this time.
    m_lastFind = request;
    QTextEdit *edit = m_ctx.ui.RichEdit1;
    // The search starts at the cursor, and a match becomes the new cursor. A repeated search
    // therefore goes on from the last match.
    const QTextCursor found = TextEditing::find(*edit->document(), edit->textCursor(), request);
    // A null cursor means no match: the status line says so, and cursor and selection stay where
    // they were.
    if (found.isNull()) {
        m_ctx.routines.setStatus(QStringLiteral("\"%1\" not found").arg(request.text));
        return;
    }
    edit->setTextCursor(found);
    edit->ensureCursorVisible();
}
