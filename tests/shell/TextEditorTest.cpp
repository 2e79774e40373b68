// The text editor in the real window: the text strip, the surface's menu, fonts,
// colours, printing and the search, driven through the scripted dialogs.
#include "WindowTestBase.h"

#include "core/WinColor.h"
#include "views/print/TextPrinting.h"
#include "views/web/WebPageView.h"
#include "shell/controls/Controls.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

namespace {

// Every test gets its own window and a folder below tmp. Setting cur_path directly lets show()
// work with bare file names.
struct TextEditorTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/files/");
    std::unique_ptr<TForm1> f;

    void SetUp() override
    {
        QDir().mkpath(folder);
        // Stored before open(), because the window takes its settings from there. The code-page
        // pair is what the WIN/DOS button converts between.
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0, "toolbar": 1, "codepages": "866/1251"})");
        f = open();
        f->st.cur_path = folder;
    }

    // Writes the file, replacing one of the same name, and loads it the way the window does. A
    // test that has changed the text saves it or clears the modified flag before showing another
    // file, so that the load starts with nothing unsaved.
    void show(const QString &name, const QByteArray &bytes)
    {
        writeFileBytes(folder + name, bytes);
        f->st.cur_file = name;
        f->ShowFile();
    }

    // Positions count characters of the document, and a paragraph break counts as one: in "one",
    // "two" the second word starts at 4. Equal positions place the cursor without selecting
    // anything. The returned cursor has the same selection and can be used to change formats
    // directly.
    QTextCursor select(int from, int to) const
    {
        QTextCursor c(f->RichEdit1->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        f->RichEdit1->setTextCursor(c);
        return c;
    }

    // Qt reports the format of the character before the position, except at the start of a
    // paragraph, where it is the one after. formatAt(8) therefore describes character 7, so a
    // position just inside a selection's start would still show the format before it only at the
    // boundary itself.
    QTextCharFormat formatAt(int pos) const
    {
        QTextCursor c(f->RichEdit1->document());
        c.setPosition(pos);
        return c.charFormat();
    }

    // Returns what the program wrote to its standard output. A program that cannot be started, or
    // is still running after two minutes, gives an empty string. Failures are recorded with
    // ADD_FAILURE because the ASSERT macros cannot be used in a function that returns a value.
    static QString run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(120000)) {
            ADD_FAILURE() << program.toStdString() << " did not finish: " << p.errorString().toStdString();
            return QString();
        }
        // A tool that fails says why, so that a failure here is never only an empty output.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            ADD_FAILURE() << program.toStdString() << " exited with " << p.exitCode() << ": "
                          << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// Separators become "-", so comparing the list checks the grouping of the items as well as their
// order.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

TEST_F(TextEditorTest, StripHoldsEveryCommandLeftOfTheWebButton)
{
    struct Row {
        QToolButton *button;
        const char *name;
        const char *hint;
        const char *caption; // nullptr: a glyph
    };
    TextController *t = f->text;
    const Row rows[] = {
        {t->but_new, "but_new", "New textfile", nullptr},
        {t->BitBtn4, "BitBtn4", "Save file", nullptr},
        {t->but_print, "but_print", "Print file", nullptr},
        {t->but_font, "but_font", "Font", nullptr},
        {t->but_color, "but_color", "background color", nullptr},
        {t->b_find, "b_find", "Find", "Find"},
        {t->BitBtn3, "BitBtn3", "WIN/DOS converting", "WIN"},
    };
    // Rectangles of the buttons already visited. Testing each new one against them covers every
    // pair once, 21 pairs for the 7 rows.
    QList<QRect> taken;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(r.button, nullptr);
        EXPECT_EQ(r.button->parentWidget(), f->paneltext);
        EXPECT_EQ(r.button->objectName(), QString::fromLatin1(r.name));
        EXPECT_TRUE(r.button->toolTip().startsWith(QString::fromLatin1(r.hint)));
        if (r.caption) {
            EXPECT_EQ(r.button->text(), QString::fromLatin1(r.caption));
            // Either caption of the code-page button fits.
            for (const char *text : {r.caption, "DOS"})
                EXPECT_LE(r.button->fontMetrics().horizontalAdvance(QString::fromLatin1(text)),
                          r.button->width() - 2);
        } else {
            EXPECT_FALSE(r.button->icon().isNull());
        }
        // Geometry is relative to the parent, which was checked above to be the same panel for
        // each row, so the rectangles can be compared with one another.
        const QRect g = r.button->geometry();
        EXPECT_GE(g.left(), 0);
        EXPECT_LT(g.right(), f->web->but_web->geometry().left()) << "left of the web button";
        for (const QRect &other : taken)
            EXPECT_FALSE(g.intersects(other));
        taken << g;
    }
}

TEST_F(TextEditorTest, ContextMenuIsPopupMenu1InItsOrder)
{
    const TextController *t = f->text;
    EXPECT_EQ(captions(t->PopupMenu1),
              (QStringList{"Undo", "-", "Copy", "Cut", "Paste", "-", "Bullet style", "Alignment", "Font ...", "WordWrap"}));
    EXPECT_EQ(captions(t->Alignment1), (QStringList{"Left", "Right", "Center"}));
    EXPECT_TRUE(t->Wordwrap1->isCheckable());
    EXPECT_TRUE(t->Wordwrap1->isChecked());

    show(QStringLiteral("a.txt"), "text");
    f->show();
    QWidget *viewport = f->RichEdit1->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    // sendEvent returns only after the event is handled, so the menu must be opened without
    // waiting for a choice; otherwise the test would stop here.
    QApplication::sendEvent(viewport, &event);
    EXPECT_TRUE(t->PopupMenu1->isVisible()) << "the menu replaces the surface's own";
    // The text surface's built-in menu would be a separate top-level QMenu, so any other visible
    // one means that both were opened.
    QMenu *other = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != t->PopupMenu1 && w != t->Alignment1 && qobject_cast<QMenu *>(w) && w->isVisible())
            other = qobject_cast<QMenu *>(w);
    EXPECT_EQ(other, nullptr);
    t->PopupMenu1->hide();
}

TEST_F(TextEditorTest, WordWrapOffShowsLongLinesUnbrokenAcrossLoads)
{
    // 2000 characters without a line break, far more than fits across a window 800 pixels wide.
    const QByteArray longLine = QByteArray("word ").repeated(400);
    show(QStringLiteral("long.txt"), longLine);
    f->show();
    // Counts the screen lines of the first paragraph. The layout is worked out on demand, so the
    // size is asked for first; without that the count could be from before the last change.
    const auto lines = [this] {
        f->RichEdit1->document()->documentLayout()->documentSize(); // lays it out
        return f->RichEdit1->document()->firstBlock().layout()->lineCount();
    };
    EXPECT_GT(lines(), 1);
    f->text->Wordwrap1->trigger(); // as the menu does
    EXPECT_FALSE(f->text->Wordwrap1->isChecked());
    EXPECT_EQ(f->RichEdit1->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(lines(), 1);
    // The scroll bars do not follow the wrap mode: even with long lines unbroken no horizontal bar
    // appears.
    EXPECT_EQ(f->RichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(f->RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(f->textModified());

    show(QStringLiteral("other.txt"), longLine);
    EXPECT_EQ(f->RichEdit1->lineWrapMode(), QTextEdit::NoWrap) << "kept across loads";
    // Here the handler is called directly, without the toggle that trigger() makes on a checkable
    // action first. The check mark and the wrapping must still change together.
    f->text->Wordwrap1Click();
    EXPECT_TRUE(f->text->Wordwrap1->isChecked());
    EXPECT_GT(lines(), 1);
}

TEST_F(TextEditorTest, ParagraphCommandsShareOneHandler)
{
    show(QStringLiteral("p.rtf"), R"({\rtf1\ansi one\par two\par three\par})");
    QTextDocument *doc = f->RichEdit1->document();
    // A bare cursor inside "one": a paragraph command needs no selection and acts on the paragraph
    // the cursor is in.
    select(1, 1);
    f->text->Bulletstyle1->trigger();
    EXPECT_NE(doc->firstBlock().textList(), nullptr);
    EXPECT_TRUE(f->textModified());
    // The handler is told which command it serves by the action passed in, so it can be called
    // without the menu.
    f->text->but_pleftClick(f->text->Bulletstyle1);
    EXPECT_EQ(doc->firstBlock().textList(), nullptr) << "twice leaves it without bullets";

    // "one" takes positions 0 to 2 and "two" 4 to 6, so this ends inside the second paragraph.
    // Paragraph formats apply to whole paragraphs, even where the selection covers only part of
    // one.
    select(0, 6); // the first two paragraphs
    const Qt::Alignment third = doc->findBlockByNumber(2).blockFormat().alignment();
    const std::pair<QAction *, Qt::Alignment> aligns[] = {
        {f->text->Center1, Qt::AlignHCenter}, {f->text->Right1, Qt::AlignRight}, {f->text->Left1, Qt::AlignLeft}};
    for (const auto &[item, align] : aligns) {
        item->trigger();
        EXPECT_EQ(doc->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, align);
        EXPECT_EQ(doc->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, align);
        EXPECT_EQ(doc->findBlockByNumber(2).blockFormat().alignment(), third) << "outside the selection";
    }
    // Left came last in the table above, so an action the handler does not know has to leave that
    // alignment standing.
    f->text->but_pleftClick(f->text->Font1); // no paragraph item: nothing
    EXPECT_EQ(doc->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(TextEditorTest, FontOfTheSelectionStartsFromItsFormat)
{
    show(QStringLiteral("f.rtf"), R"({\rtf1\ansi{\colortbl;\red255\green0\blue0;}plain {\i\cf1 styled} end\par})");
    // RTF control words take no positions: "plain " fills 0 to 5 and "styled" 6 to 11, so this
    // selects exactly the red italic word.
    select(6, 12);
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(18);
    chosen.setUnderline(true);
    // The answer is queued before the command runs, because the dialog is answered while the
    // handler is still waiting for it.
    dialogs.expectValue(ScriptedDialogs::Kind::Font, QString(),
                        QVariant::fromValue(Dialogs::FontChoice{chosen, QColor(Qt::blue)}));
    f->text->Font1->trigger();
    EXPECT_TRUE(dialogs.lastFontInitial().font.italic()) << "starts from the selection";
    EXPECT_EQ(dialogs.lastFontInitial().colour, QColor(Qt::red));
    EXPECT_EQ(formatAt(8).fontPointSize(), 18);
    EXPECT_TRUE(formatAt(8).fontUnderline());
    EXPECT_EQ(formatAt(8).foreground().color(), QColor(Qt::blue));
    EXPECT_FALSE(formatAt(3).fontUnderline()) << "outside the selection nothing changes";

    // Cancel changes nothing.
    const QString before = f->RichEdit1->toHtml();
    // An empty QVariant is the scripted Cancel. Comparing the HTML covers formats as well as text.
    dialogs.expectValue(ScriptedDialogs::Kind::Font, QString(), QVariant());
    f->text->Font1Click();
    EXPECT_EQ(f->RichEdit1->toHtml(), before);
}

TEST_F(TextEditorTest, SurfaceFontReachesARichTextAsOneUndoStepAndLaterPlainTexts)
{
    // RTF gives font sizes in half-points, so 40 is the 20 points expected after the undo. The
    // text is "big bold"; positions 2 and 6 look into its normal and its bold part.
    show(QStringLiteral("r.rtf"), R"({\rtf1\ansi{\fonttbl{\f0 DejaVu Sans;}}\f0\fs40 big {\b bold}\par})");
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPointSize(9);
    dialogs.expectValue(ScriptedDialogs::Kind::Font, QString(),
                        QVariant::fromValue(Dialogs::FontChoice{chosen, QColor(0, 128, 0)}));
    f->text->but_fontClick();
    for (const int pos : {2, 6}) {
        EXPECT_EQ(formatAt(pos).fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Sans Mono")) << pos;
        EXPECT_EQ(formatAt(pos).fontPointSize(), 9) << pos;
    }
    EXPECT_TRUE(f->textModified()) << "a rich text's look is its content";
    EXPECT_EQ(f->st.editor_font.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(f->st.editor_fontcolor, WinColor::fromQColor(QColor(0, 128, 0)));
    // A single undo has to restore both parts; a change recorded part by part would leave one of
    // them at 9 points.
    f->RichEdit1->undo();
    EXPECT_EQ(formatAt(2).fontPointSize(), 20) << "one undo step";
    EXPECT_EQ(formatAt(6).fontPointSize(), 20);
    f->setTextModified(false);

    // The font chosen while a rich text was open is also kept in the editor state, and a plain
    // text loaded later takes its look from there.
    show(QStringLiteral("later.txt"), "plain");
    EXPECT_EQ(f->RichEdit1->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(f->RichEdit1->palette().color(QPalette::Text), QColor(0, 128, 0));

    // On a plain text the font is the surface's, and the text stays unmodified.
    dialogs.expectValue(ScriptedDialogs::Kind::Font, QString(),
                        QVariant::fromValue(Dialogs::FontChoice{QFont(QStringLiteral("DejaVu Serif"), 12), Qt::white}));
    // For a plain text the font is set on the widget and not in the document, so nothing that
    // would be saved has changed.
    f->text->but_fontClick();
    EXPECT_FALSE(f->textModified());
    EXPECT_EQ(f->RichEdit1->font().family(), QStringLiteral("DejaVu Serif"));
}

TEST_F(TextEditorTest, BackgroundColourLeavesTheTextUnmodified)
{
    show(QStringLiteral("c.txt"), "text");
    dialogs.expectColour(QColor(0, 0, 128));
    f->text->but_colorClick();
    EXPECT_EQ(f->RichEdit1->palette().color(QPalette::Base), QColor(0, 0, 128));
    // The stored colour has red in the lowest byte and blue in the third: blue 128 is 0x80, giving
    // 0x00800000.
    EXPECT_EQ(f->st.editor_bgcolor, 0x00800000u);
    EXPECT_FALSE(f->textModified());
    // An invalid QColor is the scripted Cancel.
    dialogs.expectColour(QColor());
    f->text->but_colorClick();
    EXPECT_EQ(f->st.editor_bgcolor, 0x00800000u) << "Cancel changes nothing";
}

TEST_F(TextEditorTest, FontsAndColoursPersistThroughCloseAndReopen)
{
    show(QStringLiteral("n.txt"), "note");
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(14);
    chosen.setItalic(true);
    dialogs.expectValue(ScriptedDialogs::Kind::Font, QString(),
                        QVariant::fromValue(Dialogs::FontChoice{chosen, QColor(0, 128, 0)}));
    f->text->but_fontClick();
    dialogs.expectColour(QColor(0, 0, 128));
    f->text->but_colorClick();
    // Closing writes the settings, so they are read only afterwards. The old window is destroyed
    // too, so what the next one shows must come from the stored values.
    f->close();
    f.reset();

    const QJsonObject s = stored();
    EXPECT_EQ(s.value(QStringLiteral("fontname")).toString(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(s.value(QStringLiteral("fontsize")).toInt(), 14);
    // The chosen font is italic and neither bold nor underlined; the reopened window below must
    // bring back just that.
    EXPECT_EQ(s.value(QStringLiteral("fontstyle")).toInt(), 2);
    EXPECT_EQ(s.value(QStringLiteral("fontcolor")).toInt(), 0x00008000);
    EXPECT_EQ(s.value(QStringLiteral("windcolor")).toInt(), 0x00800000);

    f = open();
    f->st.cur_path = folder;
    f->st.cur_file = QStringLiteral("n.txt");
    f->ShowFile();
    EXPECT_EQ(f->RichEdit1->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(f->RichEdit1->font().pointSize(), 14);
    EXPECT_TRUE(f->RichEdit1->font().italic());
    EXPECT_FALSE(f->RichEdit1->font().bold());
    EXPECT_EQ(f->RichEdit1->palette().color(QPalette::Text), QColor(0, 128, 0));
    EXPECT_EQ(f->RichEdit1->palette().color(QPalette::Base), QColor(0, 0, 128));
}

TEST_F(TextEditorTest, PrintsTheWholeTextOnAPdfPrinterPageAfterPage)
{
    QByteArray lines;
    for (int i = 1; i <= 100; ++i)
        lines += "line " + QByteArray::number(i) + "\n";
    show(QStringLiteral("long.txt"), lines);
    // One word in a colour of its own; the rest in the surface's white.
    QTextCharFormat red;
    red.setForeground(Qt::red);
    select(0, 6).mergeCharFormat(red);
    f->setTextModified(false);

    const QString pdf = tmp.filePath(QStringLiteral("out.pdf"));
    // The scripted printer choice is a file path, so the job ends up in a PDF that the tools below
    // can read.
    dialogs.expectValue(ScriptedDialogs::Kind::Printer, QString(), pdf);
    f->text->but_printClick();
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_FALSE(f->textModified());

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // Spaces and tabs are listed instead of \s, which would also match the line end and find the
    // next line's text after an empty title.
    EXPECT_FALSE(info.contains(QRegularExpression(QStringLiteral("Title:[ \\t]*\\S")))) << "an empty job title";
    // Pages are extracted one at a time, so the checks can tell on which page a line was printed.
    const QString first = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    const QString second = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"),
                                                             QStringLiteral("-l"), QStringLiteral("2"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(first.startsWith(QStringLiteral("line 1\n"))) << first.left(40).toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("line 100")));
    EXPECT_TRUE(second.contains(QStringLiteral("line 100")));
    // Each page's text ends with a form feed.
    QStringList all = QString(first + second).remove(u'\f').split(u'\n', Qt::SkipEmptyParts);
    // Drops whatever else a page may carry, so that the count is of the text's own lines.
    all.removeIf([](const QString &l) { return !l.startsWith(QLatin1String("line")); });
    EXPECT_EQ(all.size(), 100) << "every line once, in order";
    // Index 49 is the 50th line, a spot check of the order across the text.
    EXPECT_EQ(all.value(49), QStringLiteral("line 50"));

    // White on black on screen is dark on white on paper; the red word stays red.
    const QString png = tmp.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                     QStringLiteral("-png"), pdf, png});
    QImage page;
    // The tool appends a page number to the name it is given, so the picture is looked up by
    // pattern.
    for (const QString &name : QDir(tmp.path()).entryList({QStringLiteral("page*.png")}))
        page.load(tmp.filePath(name));
    ASSERT_FALSE(page.isNull());
    int dark = 0, reddish = 0, white = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The limit on red keeps the coloured word out of the dark count; pure red has a
            // lightness of 127 and fails the first test as well. Each condition adds 0 or 1.
            dark += c.lightness() < 90 && c.red() < 90;
            reddish += c.red() > 150 && c.green() < 110 && c.blue() < 110;
            white += c.lightness() > 250;
        }
    EXPECT_GT(white, page.width() * page.height() / 2) << "white paper";
    EXPECT_GT(dark, 50) << "dark ink";
    // The limit is low because six characters at 60 dots per inch cover few pixels, and smoothing
    // makes many of them paler.
    EXPECT_GT(reddish, 3) << "the chosen colour prints as chosen";
}

TEST_F(TextEditorTest, PrintFailureNamesTheFileAndCancelIsNone)
{
    show(QStringLiteral("t.txt"), "text");
    // The folder does not exist, so the output file cannot be created.
    const QString bad = tmp.filePath(QStringLiteral("no/such/folder/out.pdf"));
    dialogs.expectValue(ScriptedDialogs::Kind::Printer, QString(), bad);
    // Queued after the printer choice, in the order the two dialogs come up; the message has to
    // contain the path.
    dialogs.expectError(bad);
    f->text->but_print->click();
    EXPECT_TRUE(dialogs.allAnswered());

    dialogs.expectValue(ScriptedDialogs::Kind::Printer, QString(), QVariant());
    f->text->but_print->click();
    EXPECT_TRUE(dialogs.allAnswered()) << "Cancel shows nothing more";
    EXPECT_EQ(f->RichEdit1->toPlainText(), QStringLiteral("text"));
}

// Showing a text loads nothing of printing; the print button loads its module before the
// dialog opens. (Each test runs in a process of its own.)
TEST_F(TextEditorTest, PrintModuleIsLoadedByThePrintButtonOnly)
{
    show(QStringLiteral("t.txt"), "text");
    EXPECT_FALSE(programPrintingLoaded());
    // Cancelled, so nothing is printed: getting as far as the dialog is enough to load the module.
    dialogs.expectValue(ScriptedDialogs::Kind::Printer, QString(), QVariant());
    f->text->but_print->click();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(programPrintingLoaded());
}

TEST_F(TextEditorTest, FindDialogSearchesOnAndTellsNotFoundInTheStatusLine)
{
    // Match positions used below: "beta" at 6, "Beta" at 17 and "beta" at 22; "gamma" covers 11 to
    // 15.
    show(QStringLiteral("s.txt"), "alpha beta gamma\nBeta beta\n");
    select(0, 0);
    dialogs.expectValue(ScriptedDialogs::Kind::Find, QString(),
                        QVariant::fromValue(Dialogs::FindRequest{QStringLiteral("beta"), true, false, true}));
    f->text->b_find->click();
    EXPECT_EQ(f->RichEdit1->textCursor().selectionStart(), 6);
    ASSERT_TRUE(dialogs.findNext({QStringLiteral("beta"), true, false, true}));
    EXPECT_EQ(f->RichEdit1->textCursor().selectionStart(), 22) << "match case skips Beta";
    // Nothing follows position 22, and the search does not start again from the top: the selection
    // stays and the status line tells it.
    dialogs.findNext({QStringLiteral("beta"), true, false, true});
    EXPECT_EQ(f->RichEdit1->textCursor().selectionStart(), 22) << "the selection stays";
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("\"beta\" not found"));
    dialogs.findNext({QStringLiteral("beta"), false, false, false});
    EXPECT_EQ(f->RichEdit1->textCursor().selectionStart(), 17) << "going up, any case";
    // This becomes the request F3 repeats. It ignores case, which is why the second F3 below stops
    // at 17 where a match-case search would go on to 22.
    dialogs.findNext({QStringLiteral("BETA"), false, true, true});
    EXPECT_EQ(f->RichEdit1->textCursor().selectionStart(), 22);

    // F3 finds the next match with the last request; Ctrl+F opens the dialog with the selection.
    f->show();
    f->activateWindow();
    // Key presses go through the window's focus and shortcuts, so the window has to be active
    // before they are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->RichEdit1->setFocus();
    select(0, 0);
    QTest::keyClick(f->RichEdit1, Qt::Key_F3);
    EXPECT_EQ(f->RichEdit1->textCursor().selectionStart(), 6);
    QTest::keyClick(f->RichEdit1, Qt::Key_F3);
    EXPECT_EQ(f->RichEdit1->textCursor().selectionStart(), 17);
    select(11, 16);
    dialogs.expect(ScriptedDialogs::Kind::Find, QString());
    QTest::keyClick(f->RichEdit1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.lastFindInitial().text, QStringLiteral("gamma"));
    EXPECT_FALSE(f->textModified());
}

TEST_F(TextEditorTest, PasteTakesWhatTheTextCanKeep)
{
    // The clipboard takes ownership of this object. It offers HTML and plain text together, so
    // each kind of document can pick the form it is able to keep.
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>bold</b> <img src='x.png'><table><tr><td>cell</td></tr></table>"));
    mime->setText(QStringLiteral("bold cell"));
    QApplication::clipboard()->setMimeData(mime);

    show(QStringLiteral("plain.txt"), "");
    f->text->Paste1->trigger();
    EXPECT_EQ(f->RichEdit1->toPlainText(), QStringLiteral("bold cell"));
    EXPECT_FALSE(formatAt(2).fontWeight() >= QFont::Bold) << "plain text pastes plain";
    f->setTextModified(false);

    show(QStringLiteral("rich.rtf"), R"({\rtf1\ansi \par})");
    f->text->Paste1Click();
    EXPECT_TRUE(f->RichEdit1->toPlainText().contains(QStringLiteral("bold")));
    EXPECT_TRUE(f->RichEdit1->toPlainText().contains(QStringLiteral("cell")));
    EXPECT_GE(formatAt(2).fontWeight(), QFont::Bold);
    EXPECT_FALSE(f->RichEdit1->toHtml().contains(QStringLiteral("<table"))) << "nothing the writer cannot write";
    EXPECT_FALSE(f->RichEdit1->toHtml().contains(QStringLiteral("<img")));
    // One undo takes back the whole paste, although table and image were left out of it.
    f->text->Undo1->trigger();
    EXPECT_FALSE(f->RichEdit1->toPlainText().contains(QStringLiteral("bold")));
    f->setTextModified(false);
}

TEST_F(TextEditorTest, PlainSaveKeepsPlainTextAndSaysWhatStayedBehind)
{
    show(QStringLiteral("notes.txt"), "one two\n");
    select(0, 3);
    dialogs.expectValue(ScriptedDialogs::Kind::Font, QString(),
                        QVariant::fromValue(Dialogs::FontChoice{QFont(QStringLiteral("DejaVu Serif"), 20), Qt::red}));
    f->text->Font1Click();
    f->text->Center1->trigger();
    // Saving asks first and names the file; the Yes is queued before the button is pressed.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("notes.txt"), Dialogs::Answer::Yes);
    f->text->BitBtn4->click();
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("notes.txt")), QByteArray("one two\n"));
    // The message lists just what this text loses, here the font on "one" and the centred
    // paragraph.
    EXPECT_EQ(f->Label_state->text(),
              QStringLiteral("Saved as plain text without character formats, alignment (a name ending in .rtf keeps them)"));

    // Unformatted, the save says nothing.
    show(QStringLiteral("bare.txt"), "bare\n");
    // Clears the message of the save above, so that an empty status line at the end means this
    // save wrote none.
    f->chrome->setStatus(QString());
    // Marks the text as changed without formatting it, so there is something to save and nothing
    // to lose.
    f->RichEdit1->document()->setModified(true);
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("bare.txt"), Dialogs::Answer::Yes);
    f->text->BitBtn4Click();
    EXPECT_EQ(f->Label_state->text(), QString());
}

TEST_F(TextEditorTest, CodePageButtonTwiceGivesTheTextBack)
{
    // A DOS (866) line longer than the 255 characters of the historical buffer.
    const QByteArray dos = QByteArray("\xAF\xE0\xA8\xA2\xA5\xE2 ").repeated(60) + "\r\nend\r\n";
    // The first line has 60 times 7, so 420 characters. The caption tells the current state: WIN
    // after loading, DOS once the 866 bytes read as Russian. The second click must give back
    // exactly the text first shown.
    show(QStringLiteral("dos.txt"), dos);
    const QString first = f->RichEdit1->toPlainText();
    f->text->BitBtn3->click();
    EXPECT_EQ(f->text->BitBtn3->text(), QStringLiteral("DOS"));
    EXPECT_TRUE(f->RichEdit1->toPlainText().startsWith(QStringLiteral("привет ").repeated(60)));
    f->text->BitBtn3->click();
    EXPECT_EQ(f->text->BitBtn3->text(), QStringLiteral("WIN"));
    EXPECT_EQ(f->RichEdit1->toPlainText(), first);
    f->setTextModified(false);
}

// Formatting done here survives save and reload, and another reader sees it too.
TEST_F(TextEditorTest, RichTextFormattingRoundTrips)
{
    show(QStringLiteral("doc.rtf"), R"({\rtf1\ansi one\par two\par three\par})");
    select(0, 3);
    QFont bold(QStringLiteral("DejaVu Serif"), 16);
    bold.setBold(true);
    dialogs.expectValue(ScriptedDialogs::Kind::Font, QString(),
                        QVariant::fromValue(Dialogs::FontChoice{bold, QColor(Qt::red)}));
    f->text->Font1Click();
    // Positions are "one" 0 to 2, "two" 4 to 6 and "three" 8 to 12, so 5 and 9 put the cursor
    // inside the second and third paragraphs.
    select(5, 5);
    f->text->Center1->trigger();
    select(9, 9);
    f->text->Bulletstyle1->trigger();
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("doc.rtf"), Dialogs::Answer::Yes);
    f->text->BitBtn4Click();
    EXPECT_FALSE(f->textModified());

    // Writes the saved bytes back unchanged and loads them, so the checks below see what the file
    // holds and not the formats still in memory.
    show(QStringLiteral("doc.rtf"), readFileBytes(folder + QStringLiteral("doc.rtf")));
    QTextDocument *doc = f->RichEdit1->document();
    EXPECT_GE(formatAt(2).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(2).fontPointSize(), 16);
    EXPECT_EQ(formatAt(2).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(formatAt(2).fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(doc->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Fatal, because the next line uses the list pointer.
    ASSERT_NE(doc->findBlockByNumber(2).textList(), nullptr);
    EXPECT_EQ(doc->findBlockByNumber(2).textList()->format().style(), QTextListFormat::ListDisc);

    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    ASSERT_FALSE(pandoc.isEmpty()) << "pandoc is not installed (scripts/deps.sh --test installs it)";
    const QString html = run(pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                                      QStringLiteral("html"), folder + QStringLiteral("doc.rtf")});
    EXPECT_TRUE(html.contains(QStringLiteral("<strong>one</strong>"))) << html.toStdString();
    // The pattern allows the item with or without a paragraph tag around it, as the form can
    // differ between converters' settings.
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<ul>\\s*<li>(<p>)?three(</p>)?</li>\\s*</ul>")))) << html.toStdString();

    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    // Skipping comes after the pandoc checks, so those are made even where this second reader is
    // missing.
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice (Debian package libreoffice-writer-nogui) is not installed";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the home folder at the temporary one, so that the profile the program creates does
    // not touch the user's own. run() cannot do this, which is why the process is set up here.
    env.insert(QStringLiteral("HOME"), tmp.path());
    p.setProcessEnvironment(env);
    p.start(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("html"),
                     QStringLiteral("--outdir"), tmp.path(), folder + QStringLiteral("doc.rtf")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString office_html = QString::fromUtf8(readFileBytes(tmp.filePath(QStringLiteral("doc.html"))));
    // Other tags may stand between the bold tag and the word, since the converter also writes font
    // and colour markup.
    EXPECT_TRUE(office_html.contains(QRegularExpression(QStringLiteral("<b>\\s*(<[^>]*>\\s*)*one"))))
        << office_html.toStdString();
    EXPECT_TRUE(office_html.contains(QRegularExpression(QStringLiteral("align=\"center\"[^>]*>\\s*(<[^>]*>\\s*)*two"))))
        << office_html.toStdString();
    EXPECT_TRUE(office_html.contains(QRegularExpression(QStringLiteral("<ul[^>]*>\\s*<li[^>]*>\\s*(<[^>]*>\\s*)*three"))))
        << office_html.toStdString();
}
