/*
 * Drives the main window on files in a temporary folder and checks which view opens, what st
 * records about it, and what is asked and written when a text is saved. A test writes its files,
 * names one in st.cur_file and calls ShowFile, which shows a picture or a text, or hands a program
 * or web address to platform, where the test reads it back. Saving goes through mayLeaveText,
 * SaveText or the save button, with the target name taken from Edit1. Dialog answers form a queue,
 * so they are entered before the call that asks, in the order of the questions.
 */
#include "WindowTestBase.h"

#include "browser/FileListModel.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {

// gtest builds a new fixture for each test, so files, window and queued answers are not shared
// between tests. Base members are constructed before these and destroyed after them: tmp is ready
// when folder is computed and still exists while the window closes.
struct DispatchTest : WindowTest {
    // The trailing slash matters: tests append bare names to this string, and the window title is
    // compared with it as it stands.
    QString folder = tmp.path() + QStringLiteral("/files/");
    std::unique_ptr<TForm1> f;

    void SetUp() override
    {
        QDir().mkpath(folder);
        // Stored before open() so that the window starts with this geometry. The picture test's
        // centre point of 322, 300 depends on the 800 by 600 size.
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0, "toolbar": 1})");
        f = open();
        // ShowFile looks for cur_file under this path, unless the history view is on.
        f->st.cur_path = folder;
    }

    void picture(const QString &name, QSize size, QColor color = Qt::red)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(color);
        // The format is given outright, so the extension in name does not choose it. ASSERT_TRUE
        // in a helper returns from the helper alone; the calling test runs on after a failed save.
        ASSERT_TRUE(img.save(folder + name, "BMP"));
    }

    void show(const QString &name)
    {
        // ShowFile() without an argument works from st.cur_file, so the name goes in first. Tests
        // that expect an error take these two steps themselves, to wrap the call in guarded().
        f->st.cur_file = name;
        f->ShowFile();
    }
};

} // namespace

TEST_F(DispatchTest, PictureIsShownCentredAtNaturalSizeWithItsStrip)
{
    // An odd width makes its half 50.5, which brings the rounding rule into play; the even height
    // halves to exactly 25.
    picture(QStringLiteral("shot.bmp"), QSize(101, 50));
    show(QStringLiteral("shot.bmp"));
    EXPECT_FALSE(f->Image1->isHidden());
    EXPECT_TRUE(f->RichEdit1->isHidden());
    EXPECT_TRUE(f->html1->isHidden());
    EXPECT_TRUE(f->Panel2->isHidden());
    EXPECT_EQ(f->Image1->size(), QSize(101, 50));
    EXPECT_EQ(f->Image_buf->picture().size(), QSize(101, 50));
    // Each half rounded on its own: width 644 -> 322 - round(50.5) = 322 - 50.
    EXPECT_EQ(f->Panel_main->width(), 644);
    // The half goes to the even neighbour, so 50.5 becomes 50 and x is 272. With qRound, which
    // gives 51, the picture would sit at 271. Vertically 600 / 2 - 50 / 2 gives 275.
    EXPECT_EQ(f->Image1->pos(), QPoint(322 - 50, 300 - 25));
    EXPECT_EQ(f->st.view_kind, ViewKind::Picture);
    EXPECT_EQ(f->st.shown_path, folder + QStringLiteral("shot.bmp"));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("shot.bmp"));
    EXPECT_EQ(f->Edit1->toolTip(), folder + QStringLiteral("shot.bmp"));
    EXPECT_EQ(f->windowTitle(), folder);
    EXPECT_FALSE(f->panelpicture->isHidden());
    EXPECT_TRUE(f->paneltext->isHidden());
}

TEST_F(DispatchTest, ProgramsAreStartedAndLeaveTheShownFileAlone)
{
    picture(QStringLiteral("a.bmp"), QSize(10, 10));
    show(QStringLiteral("a.bmp"));
    // None of these three files is created, so the choice to start them rests on the name alone,
    // and the mixed case shows that the extension is compared without regard to case.
    for (const char *name : {"Setup.EXE", "tool.desktop", "Link.LNK"}) {
        show(QString::fromLatin1(name));
        EXPECT_EQ(platform.started.last(), folder + QString::fromLatin1(name));
        // shown_path and the name line describe what is on show, not what was asked for last:
        // cur_file already holds the program's name here.
        EXPECT_EQ(f->st.shown_path, folder + QStringLiteral("a.bmp")) << name;
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("a.bmp")) << name;
        EXPECT_FALSE(f->Image1->isHidden()) << name;
        EXPECT_EQ(f->st.view_kind, ViewKind::Picture);
    }
    // A zone command hands over what is started: a program path or a web address.
    f->st.cur_file = QStringLiteral("a.bmp");
    // An argument takes the place of cur_path and cur_file. The spaces and the semicolon have to
    // arrive in one unsplit string, since the path is compared whole.
    f->ShowFile(QStringLiteral("/opt/my tools/run; rm -rf.exe"));
    EXPECT_EQ(platform.started.last(), QStringLiteral("/opt/my tools/run; rm -rf.exe"));
    // Addresses are recorded in opened, programs in started, so a web address taken for a program
    // would fail here.
    f->ShowFile(QStringLiteral("http://example.org/x"));
    EXPECT_EQ(platform.opened.last(), QStringLiteral("http://example.org/x"));
    // A secure address goes to the browser the same way, and the picture stays.
    f->ShowFile(QStringLiteral("https://example.org/x"));
    EXPECT_EQ(platform.opened.last(), QStringLiteral("https://example.org/x"));
    EXPECT_EQ(f->st.shown_path, folder + QStringLiteral("a.bmp"));
    EXPECT_FALSE(f->Image1->isHidden());
}

TEST_F(DispatchTest, TextsOpenInTheTextFontAndColoursAndRichTextOnWhite)
{
    // README has no extension and still has to open as text. Its CR LF pairs become single line
    // breaks in the editor, as the comparison below shows.
    writeFileBytes(folder + QStringLiteral("README"), "line one\r\nline two\r\n");
    writeFileBytes(folder + QStringLiteral("a.log"), "log");
    writeFileBytes(folder + QStringLiteral("b.rtf"), R"({\rtf1\ansi {\b bold} plain\par})");
    // Colours are stored with red in the lowest byte: 0x00102030 is red 0x30, green 0x20, blue
    // 0x10, and 0x000000FF is pure red. Read as RGB, the two would come out with red and blue
    // swapped.
    f->st.editor_bgcolor = 0x00102030;
    f->st.editor_fontcolor = 0x000000FF;
    // Set to something other than the expected result, so that the check for "win" below proves
    // that opening a text resets the mode.
    f->st.cp_mode = QStringLiteral("dos");
    show(QStringLiteral("README"));
    EXPECT_FALSE(f->RichEdit1->isHidden());
    EXPECT_TRUE(f->Image1->isHidden());
    EXPECT_EQ(f->RichEdit1->toPlainText(), QStringLiteral("line one\nline two\n"));
    EXPECT_EQ(f->RichEdit1->palette().color(QPalette::Base), QColor(0x30, 0x20, 0x10));
    EXPECT_EQ(f->RichEdit1->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(f->RichEdit1->font(), f->st.editor_font);
    EXPECT_EQ(f->st.cp_mode, QStringLiteral("win"));
    EXPECT_EQ(f->text->BitBtn3->text(), QStringLiteral("WIN"));
    // Filling the editor must not count as an edit, or leaving an untouched text would bring up
    // the save question.
    EXPECT_FALSE(f->textModified());
    EXPECT_EQ(f->st.view_kind, ViewKind::Text);
    EXPECT_FALSE(f->paneltext->isHidden());
    EXPECT_TRUE(f->panelpicture->isHidden());

    show(QStringLiteral("a.log"));
    EXPECT_EQ(f->RichEdit1->toPlainText(), QStringLiteral("log"));

    show(QStringLiteral("b.rtf"));
    // The same widget showed a plain text a moment ago, so its background has to be replaced, not
    // merely left at a default.
    EXPECT_EQ(f->RichEdit1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(f->RichEdit1->toPlainText().startsWith(QStringLiteral("bold plain")));
}

TEST_F(DispatchTest, WebPageShownAsTextWhileSourceIsOn)
{
    writeFileBytes(folder + QStringLiteral("page.htm"), "<p>hi</p>");
    // Has to be on before the page is shown. The tags must then appear literally: an editor that
    // interpreted the markup would return just "hi".
    f->st.html_source = true;
    show(QStringLiteral("page.htm"));
    EXPECT_FALSE(f->RichEdit1->isHidden());
    EXPECT_EQ(f->RichEdit1->toPlainText(), QStringLiteral("<p>hi</p>"));
    EXPECT_EQ(f->st.view_kind, ViewKind::Text);
}

TEST_F(DispatchTest, FailuresKeepWhatWasShown)
{
    picture(QStringLiteral("good.bmp"), QSize(20, 10));
    show(QStringLiteral("good.bmp"));
    // Starts with the two letters of a BMP signature but has no valid header after them, so the
    // extension and the first bytes fit and the failure comes while decoding.
    writeFileBytes(folder + QStringLiteral("bad.bmp"), "BM this is not a bitmap");
    dialogs.expectError(QStringLiteral(""));
    f->st.cur_file = QStringLiteral("bad.bmp");
    guarded(dialogs, [&] { f->ShowFile(); });
    EXPECT_EQ(f->Image_buf->picture().size(), QSize(20, 10)); // the previous picture stays
    // The state moves to a new file once loading has succeeded. Setting shown_path or the name
    // line earlier would leave them naming a file that is not on screen.
    EXPECT_EQ(f->st.shown_path, folder + QStringLiteral("good.bmp"));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("good.bmp"));

    // A missing text fails on a different route from a broken picture. The view kind must stay
    // Picture, so the switch to the text view cannot come before the file is opened.
    dialogs.expectError(QStringLiteral("Cannot open file ") + folder + QStringLiteral("gone.txt"));
    f->st.cur_file = QStringLiteral("gone.txt");
    guarded(dialogs, [&] { f->ShowFile(); });
    EXPECT_EQ(f->st.shown_path, folder + QStringLiteral("good.bmp"));
    EXPECT_EQ(f->st.view_kind, ViewKind::Picture);
    EXPECT_EQ(f->windowTitle(), folder);
}

TEST_F(DispatchTest, HistoryViewTakesTheFolderOfTheSelectedLine)
{
    const QString other = tmp.path() + QStringLiteral("/other/");
    QDir().mkpath(other);
    // Both folders get an n.txt with different contents, so the text in the editor tells which of
    // the two was opened.
    writeFileBytes(other + QStringLiteral("n.txt"), "from other");
    writeFileBytes(folder + QStringLiteral("n.txt"), "from cur_path");
    f->st.hist_list = {other + QStringLiteral("n.txt")};
    f->st.hist_count = 1;
    f->st.hist_pos = 0;
    // The row carries the bare caption, while the history holds the full path. ShowFile has to go
    // from the selected row to its history line to learn the folder, so a row must be selected
    // before the call.
    f->fileList->fileListModel->setEntries({ListEntry{QStringLiteral("n.txt"), 1}});
    f->fileList->ListView1->setCurrentIndex(f->fileList->fileListModel->index(0));
    f->st.hist_view = true;
    show(QStringLiteral("n.txt"));
    EXPECT_EQ(f->RichEdit1->toPlainText(), QStringLiteral("from other"));
    EXPECT_EQ(f->st.shown_path, other + QStringLiteral("n.txt"));
}

TEST_F(DispatchTest, SaveTextAsksAndWritesInTheFilesOwnEncoding)
{
    // CP1251 bytes with CR LF: not UTF-8, so read in the Windows code page of the language.
    const QByteArray cp1251 = "\xcf\xf0\xe8\xe2\xe5\xf2\r\nline\r\n";
    // 0xCF opens a two-byte UTF-8 sequence, but 0xF0 is no continuation byte, so a strict UTF-8
    // check rejects the file at its first character.
    writeFileBytes(folder + QStringLiteral("ru.txt"), cp1251);
    show(QStringLiteral("ru.txt"));
    // Marks the text as changed without changing it, so the saved file can be compared with the
    // original byte for byte.
    f->RichEdit1->document()->setModified(true);

    const QString question = QStringLiteral("Save file :  ru.txt\nin catalogue: ") + folder + QStringLiteral(" ?");
    dialogs.expect(ScriptedDialogs::Kind::Question, question, Dialogs::Answer::Cancel);
    // Cancel returns false, which tells the caller to stay, and keeps the flag, so the next call
    // asks the same question again.
    EXPECT_FALSE(f->mayLeaveText());
    EXPECT_TRUE(f->textModified());

    dialogs.expect(ScriptedDialogs::Kind::Question, question, Dialogs::Answer::Yes);
    EXPECT_TRUE(f->mayLeaveText());
    // The editor holds single line breaks and Unicode; the save has to bring back both CR LF and
    // the code page to give equal bytes.
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("ru.txt")), cp1251);

    // A new name in the file-name line writes a new file and lists it; the first stays.
    f->RichEdit1->document()->setModified(true);
    f->Edit1->setText(QStringLiteral("copy.RTF"));
    // Part of the question is enough for a match. The name in it comes from Edit1, not from the
    // file that was opened, and the upper-case extension selects rich text for the output.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("copy.RTF"), Dialogs::Answer::Yes);
    f->text->BitBtn4Click();
    EXPECT_TRUE(readFileBytes(folder + QStringLiteral("copy.RTF")).startsWith("{\\rtf"));
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("ru.txt")), cp1251);
    QStringList names;
    for (const ListEntry &e : f->fileList->fileListModel->entries())
        names << e.caption;
    EXPECT_TRUE(names.contains(QStringLiteral("copy.RTF")));

    // No clears the flag and writes nothing.
    f->RichEdit1->document()->setModified(true);
    f->Edit1->setText(QStringLiteral("never.txt"));
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("never.txt"), Dialogs::Answer::No);
    // No means the changes may be dropped, so leaving is allowed; Cancel above refused it.
    EXPECT_TRUE(f->mayLeaveText());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("never.txt")));
}

TEST_F(DispatchTest, FailedSaveNamesTheFileAndKeepsTheTextModified)
{
    writeFileBytes(folder + QStringLiteral("t.txt"), "text");
    show(QStringLiteral("t.txt"));
    f->RichEdit1->document()->setModified(true);
    // The name is appended to the current folder, and the save does not create the missing
    // folders, so the write fails after the user has agreed to it.
    f->Edit1->setText(QStringLiteral("no/such/folder.txt"));
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("folder.txt"), Dialogs::Answer::Yes);
    dialogs.expectError(folder + QStringLiteral("no/such/folder.txt"));
    guarded(dialogs, [&] { f->SaveText(); });
    // Clearing the flag before the write succeeded would let the window drop the unsaved text
    // without asking.
    EXPECT_TRUE(f->textModified());
}

TEST_F(DispatchTest, CharacterOutsideTheCodePageIsAskedAboutBeforeTheFileBecomesUtf8)
{
    // Windows-1252 with CR LF; "Ж" and "ő" are not in that page.
    const QByteArray original = "caf\xe9\r\n";
    // One row per answer to the code page question. Yes writes UTF-8, No writes page 1252 with
    // replacements, and Cancel writes nothing and leaves the text modified.
    struct Case {
        Dialogs::Answer answer;
        QByteArray written; // empty: nothing written
        bool modifiedAfter;
    } cases[] = {
        {Dialogs::Answer::Yes, QStringLiteral("café\r\nЖ ő").toUtf8(), false},
        // The closest replacements: "ő" loses its accent, "Ж" has none in the page.
        {Dialogs::Answer::No, QByteArray("caf\xe9\r\n? o"), false},
        {Dialogs::Answer::Cancel, QByteArray(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Written again in each pass, because the answer before may have turned the file into
        // UTF-8, and then the code page question would not come up.
        writeFileBytes(folder + QStringLiteral("w.txt"), original);
        show(QStringLiteral("w.txt"));
        QTextCursor cursor(f->RichEdit1->document());
        // The final CR LF leaves an empty last paragraph, so the insertion lands on a second line
        // and the output does not end in a line break.
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("Ж ő"));
        ASSERT_TRUE(f->textModified());
        dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file :  w.txt"), Dialogs::Answer::Yes);
        // Comes after the save question has been answered Yes. The message names the first
        // character that does not fit, and "Ж" stands before "ő".
        dialogs.expect(ScriptedDialogs::Kind::Question,
                       QStringLiteral("(the first is \"Ж\", U+0416) that cannot be written in code page 1252. "
                                      "Save as UTF-8?"),
                       c.answer);
        guarded(dialogs, [&] { f->SaveText(); });
        EXPECT_EQ(readFileBytes(folder + QStringLiteral("w.txt")), c.written.isEmpty() ? original : c.written);
        EXPECT_EQ(f->textModified(), c.modifiedAfter);
        EXPECT_TRUE(dialogs.allAnswered());
    }
    // A text the page holds is saved without the question.
    writeFileBytes(folder + QStringLiteral("w.txt"), original);
    // The Cancel pass left the editor modified; this call replaces that text with no question
    // queued, so asking is left to mayLeaveText and the save commands.
    show(QStringLiteral("w.txt"));
    f->RichEdit1->document()->setModified(true);
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file :  w.txt"), Dialogs::Answer::Yes);
    guarded(dialogs, [&] { f->SaveText(); });
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("w.txt")), original);
}

TEST_F(DispatchTest, RichTextSavedUneditedKeepsItsBytesAndAnEditAsksBeforeLosingWhatTheEditorCannotShow)
{
    // A word processor's file with a table, a WMF picture and a stylesheet.
    const QByteArray original = readFileBytes(QStringLiteral(GLIMMER_VIEWS_DATA "/TableWmf_libreoffice.rtf"));
    // Works on a copy, so the saves below cannot alter the test data.
    writeFileBytes(folder + QStringLiteral("doc.rtf"), original);
    show(QStringLiteral("doc.rtf"));
    ASSERT_TRUE(f->RichEdit1->toPlainText().contains(QStringLiteral("A1")));

    // The button asks even though the text is unmodified. Writing out the editor's own version
    // would change the bytes, so an unedited document has to be saved from what was read.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file :  doc.rtf"), Dialogs::Answer::Yes);
    f->text->BitBtn4Click();
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("doc.rtf")), original);
    // Under another name too: the same bytes.
    f->Edit1->setText(QStringLiteral("same.rtf"));
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file :  same.rtf"), Dialogs::Answer::Yes);
    f->text->BitBtn4Click();
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("same.rtf")), original);

    // Edited, it keeps its table, picture and stylesheet: nothing is lost, so nothing is asked
    // but the save itself.
    f->Edit1->setText(QStringLiteral("doc.rtf"));
    QTextCursor cursor(f->RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" typed"));
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file :  doc.rtf"), Dialogs::Answer::Yes);
    // With one answer queued, a second question about lost content would find no answer waiting.
    EXPECT_TRUE(f->mayLeaveText());
    const QByteArray edited = readFileBytes(folder + QStringLiteral("doc.rtf"));
    EXPECT_NE(edited, original);
    // Looks for raw RTF control words in the saved bytes, since the editor's plain text could not
    // show whether table, picture or stylesheet survived.
    for (const char *kept : {"typed", "{\\stylesheet", "\\trowd", "\\wmetafile8", "{\\info"})
        EXPECT_TRUE(edited.contains(kept)) << kept;

    // What the editor still cannot keep (a table inside a table cell) is named before it is lost;
    // No writes nothing and keeps the text modified.
    const QByteArray nested = "{\\rtf1\\ansi\\trowd\\cellx3000\\intbl outer\\par\\itap2 a\\nestcell b\\nestcell"
                              "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\cell\\row\\pard after\\par}";
    writeFileBytes(folder + QStringLiteral("nested.rtf"), nested);
    show(QStringLiteral("nested.rtf"));
    ASSERT_TRUE(f->RichEdit1->toPlainText().contains(QStringLiteral("outer")));
    f->Edit1->setText(QStringLiteral("nested.rtf"));
    QTextCursor at(f->RichEdit1->document());
    at.movePosition(QTextCursor::End);
    at.insertText(QStringLiteral(" typed"));
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file :  nested.rtf"), Dialogs::Answer::Yes);
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("nested tables"), Dialogs::Answer::No);
    // No to this second question differs from No to the first: the save is called off and leaving
    // is refused, whereas No to "Save file" gives up the changes and lets the user go.
    EXPECT_FALSE(f->mayLeaveText());
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("nested.rtf")), nested);
    EXPECT_TRUE(f->textModified());

    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file :  nested.rtf"), Dialogs::Answer::Yes);
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save anyway?"), Dialogs::Answer::Yes);
    EXPECT_TRUE(f->mayLeaveText());
    const QByteArray written = readFileBytes(folder + QStringLiteral("nested.rtf"));
    EXPECT_NE(written, nested);
    EXPECT_TRUE(written.contains("typed"));
    // What was lost is gone from this file already: saving it again asks nothing more.
    at.insertText(QStringLiteral(" again"));
    // The cursor made before the save still works, so saving does not replace the document. It
    // stands behind its last insertion, which is why the file then holds "typed again" in one
    // piece.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file :  nested.rtf"), Dialogs::Answer::Yes);
    EXPECT_TRUE(f->mayLeaveText());
    EXPECT_TRUE(readFileBytes(folder + QStringLiteral("nested.rtf")).contains("typed again"));
}
