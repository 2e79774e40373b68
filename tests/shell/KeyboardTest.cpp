// Every command from the keyboard: the file list's keys, the window's shortcuts,
// the zoom keys of a focused picture, the strips walked with Tab, and the text
// surface and the file-name line keeping their own keys.
#include "WindowTestBase.h"

#include "browser/FileKinds.h"
#include "core/Extension.h"
#include "picture/ZoomController.h"
#include "picture/surface/PictureSurface.h"
#include "shell/KeyList.h"
#include "shell/KeyboardController.h"
#include "shell/StripFocus.h"
#include "shell/controls/Controls.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <ostream>

// QString lives in the global namespace, and GoogleTest looks for PrintTo beside the type, so this
// cannot move into the unnamed namespace below. Without it a failure would list a QString
// character by character.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// Each test starts with an active window, the files' folder listed and the focus in the list. Keys
// go to whatever has the focus at that moment, so a test chooses the receiver by moving the focus,
// and questions are scripted before the key that raises them.
struct KeyboardTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/files/");
    std::unique_ptr<TForm1> f;

    // The ASSERT_ macros return from the function, which a constructor does not allow, so the work
    // is done here. A fatal failure in SetUp() also keeps the test body from running on a
    // half-made window.
    void SetUp() override
    {
        QDir().mkpath(folder + QStringLiteral("sub"));
        writeFileBytes(folder + QStringLiteral("sub/inner.txt"), "inner\n");
        for (const char *name : {"a.bmp", "b.bmp", "c.bmp"}) {
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(Qt::darkCyan);
            ASSERT_TRUE(img.save(folder + QString::fromLatin1(name), "BMP"));
        }
        writeFileBytes(folder + QStringLiteral("m.txt"), "text\n");
        writeFileBytes(folder + QStringLiteral("z.txt"), "zed\n");
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0})");
        f = open();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->st.cur_path = folder;
        f->FillFileList();
        // Set after filling, because the list hides itself while it is relisted and a hidden
        // widget loses the focus.
        list()->setFocus();
    }

    void TearDown() override
    {
        // A test that an ASSERT_ ends early can leave the context menu open.
        f->fileList->PopupMenu2->hide();
        // Checked here for every test, so a test that scripts a question needs no check of its own
        // that the question was asked.
        EXPECT_TRUE(dialogs.allAnswered());
    }

    QListView *list() const { return f->fileList->ListView1; }
    int rowOf(const QString &caption) const { return captions(*f).indexOf(caption); }
    void select(const QString &caption) { f->fileList->selectRow(rowOf(caption)); }
    // With nothing selected the row is negative, which at() does not accept, so that case gives an
    // empty string.
    QString selected() const
    {
        const int row = f->fileList->selectedRow();
        return row < 0 ? QString() : captions(*f).at(row);
    }
    // Takes the key as an int so that the case tables can hold plain numbers. The call returns
    // after press and release are handled, including any question asked on the way.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
    }
    // Shows a file without going through the list. Tests that need it in the history call
    // AddToHistory() themselves.
    void show(const QString &name)
    {
        f->st.cur_file = name;
        f->ShowFile();
    }
    // Reads shown_path and not cur_file: show() writes cur_file itself, so that would prove
    // nothing about what is on the surface.
    QString shown() const { return namePart(f->st.shown_path); }
    // A modified text on show whose save question comes next.
    void modifiedText()
    {
        show(QStringLiteral("m.txt"));
        f->RichEdit1->insertPlainText(QStringLiteral("more"));
        ASSERT_TRUE(f->textModified());
    }
};

TEST_F(KeyboardTest, EnterInTheListDoesWhatAClickDoes)
{
    ASSERT_EQ(captions(*f), (QStringList{"sub", "a.bmp", "b.bmp", "c.bmp", "m.txt", "z.txt"}));
    select(QStringLiteral("b.bmp"));
    key(Qt::Key_Return);
    EXPECT_EQ(shown(), QStringLiteral("b.bmp"));
    EXPECT_EQ(f->st.hist_list.last(), folder + QStringLiteral("b.bmp"));
    EXPECT_TRUE(list()->hasFocus());

    select(QStringLiteral("sub"));
    // Qt reports the keypad's Enter as Key_Enter, a different code from the main Key_Return, so
    // the test uses one of each.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(f->st.cur_path, folder + QStringLiteral("sub/"));
    EXPECT_EQ(captions(*f), QStringList{"inner.txt"});
    EXPECT_TRUE(list()->hasFocus()) << "the keys stay in the list after it was refilled";

    // Backspace goes up a folder, twice up to the parent of the files' folder.
    key(Qt::Key_Backspace);
    EXPECT_EQ(f->st.cur_path, folder);
    // Folders are listed before files, so sub heads the list again once the step from files/sub/
    // to files/ is done.
    EXPECT_EQ(captions(*f).first(), QStringLiteral("sub"));

    // In the top-level view Enter opens the entry, as a click does.
    f->fileList->Label10Click();
    ASSERT_TRUE(f->fileList->topLevelShown());
    // Set after the view is listed and before Enter, so the test expects the path to be looked up
    // when the entry is opened.
    platform.desktop = folder + QStringLiteral("sub/");
    select(QStringLiteral("Desktop"));
    key(Qt::Key_Return);
    EXPECT_EQ(f->st.cur_path, folder + QStringLiteral("sub/"));
}

TEST_F(KeyboardTest, EnterWithAModifiedTextAsksFirstAndCancelStays)
{
    modifiedText();
    // Showing and editing the text may have moved the focus, and the key has to arrive in the
    // list.
    list()->setFocus();
    select(QStringLiteral("a.bmp"));
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::Cancel);
    key(Qt::Key_Return);
    EXPECT_EQ(shown(), QStringLiteral("m.txt"));
    // Cancel left the text modified, so the next key raises the question again and needs its own
    // scripted answer.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::Cancel);
    key(Qt::Key_Backspace);
    EXPECT_EQ(f->st.cur_path, folder) << "any key asks first";
}

TEST_F(KeyboardTest, MenuKeysOpenTheContextMenuAtTheSelectedEntry)
{
    // Both pairs are spelled with the same two types, because a braced list in a range-for has to
    // deduce one element type.
    for (auto [k, mods] : {std::pair{int(Qt::Key_Menu), Qt::KeyboardModifiers()},
                           std::pair{int(Qt::Key_F10), Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        select(QStringLiteral("sub"));
        key(k, mods);
        QMenu *menu = f->fileList->PopupMenu2;
        ASSERT_TRUE(menu->isVisible());
        // For a QAction, isVisible() tells whether the menu offers it, so the two halves of this
        // loop tell a folder's menu from a picture's.
        EXPECT_FALSE(f->fileList->Copy2->isVisible()) << "a folder's menu, as on a right press";
        const QRect entry = list()->visualRect(f->fileList->fileListModel->index(rowOf(QStringLiteral("sub"))));
        // Compares the menu's top edge with the entry's middle, both in screen coordinates. One
        // pixel of slack covers integer rounding: an entry 20 high that starts at y = 100 has its
        // centre at 109.
        EXPECT_LE(std::abs(menu->pos().y() - list()->viewport()->mapToGlobal(entry.center()).y()), 1)
            << "the menu opens at the entry";
        // An open popup takes the keys, so it is closed and the list focused again before the next
        // key is sent.
        menu->hide();
        list()->setFocus();
        select(QStringLiteral("a.bmp"));
        key(k, mods);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_TRUE(f->fileList->Centerwallpaper1->isVisible()) << "a picture's menu";
        EXPECT_EQ(f->fileList->menuEntry().caption, QStringLiteral("a.bmp"));
        menu->hide();
        list()->setFocus();
    }
    EXPECT_EQ(f->st.cur_path, folder) << "no step up, unlike a right press";
}

TEST_F(KeyboardTest, F5RefreshesAndKeepsTheSelectionByName)
{
    select(QStringLiteral("b.bmp"));
    writeFileBytes(folder + QStringLiteral("0new.txt"), "x"); // sorts before every other file
    // The two new files move b.bmp from row 2 to row 4. A refresh that kept the row number would
    // leave a.bmp selected, so the check below can tell the two apart.
    writeFileBytes(folder + QStringLiteral("a0.bmp"), "x");
    key(Qt::Key_F5);
    EXPECT_EQ(captions(*f), (QStringList{"sub", "0new.txt", "a.bmp", "a0.bmp", "b.bmp", "c.bmp", "m.txt", "z.txt"}));
    EXPECT_EQ(selected(), QStringLiteral("b.bmp"));
    QFile::remove(folder + QStringLiteral("b.bmp"));
    key(Qt::Key_F5);
    EXPECT_TRUE(selected().isEmpty()) << "a file that went leaves nothing selected";

    // The history view is listed again as history.
    show(QStringLiteral("a.bmp"));
    f->AddToHistory();
    f->ShowHistory();
    ASSERT_TRUE(f->st.hist_view);
    key(Qt::Key_F5);
    // F5 has to relist the view on show; falling back to the folder would clear this flag.
    EXPECT_TRUE(f->st.hist_view);
    EXPECT_EQ(selected(), QStringLiteral("a.bmp"));
}

TEST_F(KeyboardTest, JumpKeysShowTheFileTheyLandOnAsUpAndDownDo)
{
    // All six entries fit on one page, so Page Down lands on the last entry and Page Up on the
    // first, just like End and Home. Landing on a folder shows nothing, and the picture from
    // before stays.
    const struct {
        const char *from;
        int key;
        const char *lands;
        const char *shows; // nothing for a folder
    } cases[] = {
        {"c.bmp", Qt::Key_End, "z.txt", "z.txt"},
        {"c.bmp", Qt::Key_Home, "sub", nullptr},
        {"b.bmp", Qt::Key_PageDown, "z.txt", "z.txt"},
        {"m.txt", Qt::Key_PageUp, "sub", nullptr},
    };
    for (const auto &c : cases) {
        // Every case begins with a.bmp on show, so a jump that shows nothing can be told from one
        // that does.
        show(QStringLiteral("a.bmp"));
        list()->setFocus();
        select(QString::fromLatin1(c.from));
        // Read afresh for each case, because the jumps that land on a file raise the count by one.
        const int history = f->st.hist_count;
        key(c.key);
        EXPECT_EQ(selected(), QString::fromLatin1(c.lands)) << c.from << " " << c.lands;
        EXPECT_EQ(shown(), QString::fromLatin1(c.shows ? c.shows : "a.bmp")) << c.from << " " << c.lands;
        EXPECT_EQ(f->st.hist_count, history + (c.shows ? 1 : 0));
    }
    // The same modified-text check as the arrows: Cancel shows nothing.
    modifiedText();
    list()->setFocus();
    select(QStringLiteral("a.bmp"));
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::Cancel);
    key(Qt::Key_End);
    EXPECT_EQ(shown(), QStringLiteral("m.txt"));
    // Cancel also takes back the jump itself: the selection stays on a.bmp and does not move to
    // z.txt.
    EXPECT_EQ(selected(), QStringLiteral("a.bmp"));
}

TEST_F(KeyboardTest, WindowShortcutsActFromTheListAndThePicture)
{
    show(QStringLiteral("a.bmp"));
    f->AddToHistory();
    f->st.cur_file = QStringLiteral("b.bmp");
    f->AddToHistory();
    f->ShowFile();
    // Each round steps back to a.bmp and forward to b.bmp, so it ends where it began. The second
    // widget, and the mouse buttons after the loop, meet the same history.
    for (QWidget *from : {static_cast<QWidget *>(list()), static_cast<QWidget *>(f->Image1)}) {
        from->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(shown(), QStringLiteral("a.bmp")) << from->objectName().toStdString();
        key(Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(shown(), QStringLiteral("b.bmp"));

        key(Qt::Key_F1);
        EXPECT_FALSE(f->Panel2->isHidden()) << "the about panel";
        key(Qt::Key_F1);
        EXPECT_TRUE(f->Panel2->isHidden());
        // Closing the about panel has to bring the picture back, not leave the display area empty.
        EXPECT_FALSE(f->Image1->isHidden());
    }
    // The mouse's side buttons walk the history too.
    QTest::mouseClick(f->Panel_main, Qt::BackButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(shown(), QStringLiteral("a.bmp"));
    // The back button was pressed over the display area and this one over the list, so the history
    // has to answer in both places.
    QTest::mouseClick(list()->viewport(), Qt::ForwardButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(shown(), QStringLiteral("b.bmp"));

    // Ctrl+S is the Save hot spot's action: for a picture, its save dialog.
    dialogs.expectValue(ScriptedDialogs::Kind::SaveFile, QStringLiteral("Save picture"), QVariant());
    // No check follows the key, because TearDown() fails if the save dialog was never asked for.
    key(Qt::Key_S, Qt::ControlModifier);
}

TEST_F(KeyboardTest, CtrlQTakesTheExitHotSpotsQuestions)
{
    modifiedText();
    // From the text: in the list any key, Ctrl itself too, brings the save question first.
    f->RichEdit1->setFocus();
    // With the map changed as well, leaving raises two questions, the text's and then the map's.
    // The second is still asked after Cancel to the first, and its No must not undo that Cancel.
    f->st.map_changed = true;
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::Cancel);
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save the HIM-file"), Dialogs::Answer::No);
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(f->isVisible()) << "Cancel keeps the program open";
    // With both flags cleared there is nothing to ask about, so the same key closes the window at
    // once.
    f->setTextModified(false);
    f->st.map_changed = false;
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(KeyboardTest, FullScreenPictureAndEscape)
{
    // Set before the picture is shown so that the picture strip is visible. Otherwise finding it
    // hidden in full screen would prove nothing.
    f->st.toolbar_on = true;
    show(QStringLiteral("a.bmp"));
    ASSERT_FALSE(f->panelpicture->isHidden());
    const QRect placed = f->Image1->geometry();
    key(Qt::Key_F11);
    EXPECT_TRUE(f->keys->fullScreen());
    EXPECT_TRUE(f->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(f->Panel1->isHidden());
    EXPECT_TRUE(f->panelpicture->isHidden());
    // A child's geometry is given in its parent's coordinates, so covering the window means
    // equality with rect() and not with the window's own geometry.
    EXPECT_EQ(f->Panel_main->geometry(), f->rect()) << "the display area takes the whole window";
    EXPECT_TRUE(f->Image1->hasFocus());
    key(Qt::Key_Escape);
    EXPECT_FALSE(f->keys->fullScreen());
    EXPECT_FALSE(f->windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(f->Panel1->isHidden());
    EXPECT_FALSE(f->panelpicture->isHidden());
    EXPECT_EQ(f->Image1->geometry(), placed) << "the picture comes back as it was";
    key(Qt::Key_F11);
    key(Qt::Key_F11);
    EXPECT_FALSE(f->keys->fullScreen()) << "F11 toggles";

    // No picture on show: F11 does nothing.
    show(QStringLiteral("m.txt"));
    // Puts the key where a text's user would press it, so the check covers the window's shortcut
    // while the text has the focus.
    f->RichEdit1->setFocus();
    key(Qt::Key_F11);
    EXPECT_FALSE(f->keys->fullScreen());

    // Esc ends the slide show.
    list()->setFocus();
    select(QStringLiteral("a.bmp"));
    f->slideShow->b_slideshowClick();
    ASSERT_TRUE(f->slideShow->TimerSS->isActive());
    // The window is not in full screen at this point, so Escape falls to its other job and stops
    // the timer.
    key(Qt::Key_Escape);
    EXPECT_FALSE(f->slideShow->TimerSS->isActive());
    EXPECT_TRUE(f->slideShow->Label_SS->text().endsWith(QStringLiteral("STOPPED")));
}

// Quitting from full screen keeps the window's own place for the next start, not the screen's.
TEST_F(KeyboardTest, ClosingInFullScreenStoresTheWindowsOwnPlace)
{
    show(QStringLiteral("a.bmp"));
    // Differs from the 800x600 stored in SetUp(), so the values read at the end cannot be left
    // over from the start. The window system may apply a geometry late, which is why the test
    // waits for it.
    f->setGeometry(QRect(40, 50, 400, 300));
    QTRY_COMPARE(f->geometry(), QRect(40, 50, 400, 300));
    key(Qt::Key_F11);
    ASSERT_TRUE(f->keys->fullScreen());
    // Waits until full screen has really changed the geometry. Closing sooner could store 400x300
    // simply because nothing had happened yet, and the test would pass for the wrong reason.
    QTRY_VERIFY(f->geometry() != QRect(40, 50, 400, 300));
    f->close();
    // Read after close(), as it is the closing that has to write the place.
    const QJsonObject s = stored();
    EXPECT_EQ(QRect(s.value("left").toInt(), s.value("top").toInt(), s.value("width").toInt(), s.value("height").toInt()),
              QRect(40, 50, 400, 300));
}

TEST_F(KeyboardTest, ZoomKeysActWhileThePictureHasTheFocus)
{
    show(QStringLiteral("a.bmp"));
    f->Image1->setFocus(Qt::TabFocusReason);
    const QSize natural(40, 30);
    // Starts from the natural size, 40x30, so there is room to zoom both ways.
    f->zoom->b_zoom11Click();
    ASSERT_EQ(f->Image1->size(), natural);
    // The same command is tried from the main keys, with Ctrl and from the keypad, as each arrives
    // with other modifiers. Ctrl with the equals key counts as plus, which suits layouts where
    // plus needs Shift.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int sign; // +1 larger, -1 smaller than before
    } steps[] = {{Qt::Key_Plus, Qt::ShiftModifier, 1}, {Qt::Key_Minus, Qt::NoModifier, -1},
                 {Qt::Key_Plus, Qt::ControlModifier, 1}, {Qt::Key_Equal, Qt::ControlModifier, 1},
                 {Qt::Key_Minus, Qt::ControlModifier, -1}, {Qt::Key_Plus, Qt::KeypadModifier, 1},
                 {Qt::Key_Minus, Qt::KeypadModifier, -1}};
    for (const auto &s : steps) {
        const int before = f->Image1->width();
        key(s.key, s.mods);
        // Turns the change in width into +1, -1 or 0. A key that was ignored gives 0, which
        // matches neither sign, so it fails.
        EXPECT_EQ(f->Image1->width() > before ? 1 : f->Image1->width() < before ? -1 : 0, s.sign) << s.key;
    }
    key(Qt::Key_Asterisk);
    EXPECT_EQ(f->st.shown_placement.rule, Zoom::Rule::Fit);
    // The picture is far smaller than the display area, so fitting it has to enlarge it.
    EXPECT_GT(f->Image1->width(), natural.width());
    key(Qt::Key_Slash);
    EXPECT_EQ(f->Image1->size(), natural);
    // The slash has already restored the natural size, so the picture is fitted again to give
    // Ctrl+0 something to undo.
    key(Qt::Key_Asterisk);
    key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(f->Image1->size(), natural);

    // From the list the same keys zoom nothing.
    list()->setFocus();
    key(Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(f->Image1->size(), natural);
}

TEST_F(KeyboardTest, TheTextSurfaceAndTheFileNameLineKeepTheirKeys)
{
    show(QStringLiteral("a.bmp"));
    const QRect picture = f->Image1->geometry();
    QLineEdit *edit = f->Edit1;
    // A hidden widget cannot take the focus, so the line is shown first.
    edit->show();
    edit->setFocus();
    edit->setText(QStringLiteral("ab"));
    edit->setCursorPosition(2);
    key(Qt::Key_Plus, Qt::ShiftModifier);
    key(Qt::Key_Minus);
    key(Qt::Key_Asterisk, Qt::ShiftModifier);
    key(Qt::Key_Slash);
    // These four characters are zoom keys when the picture has the focus; here they have to arrive
    // as typed text.
    EXPECT_EQ(edit->text(), QStringLiteral("ab+-*/"));
    key(Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("ab+-*"));
    key(Qt::Key_Home);
    EXPECT_EQ(edit->cursorPosition(), 0);
    key(Qt::Key_Right, Qt::ShiftModifier); // selects; no history step
    EXPECT_EQ(edit->selectedText(), QStringLiteral("a"));
    EXPECT_EQ(f->st.cur_path, folder) << "Backspace went to the line, not up a folder";
    EXPECT_EQ(f->Image1->geometry(), picture) << "no zoom key reached the picture";

    show(QStringLiteral("m.txt"));
    QTextEdit *text = f->RichEdit1;
    text->setFocus();
    // Typing starts behind the line break of "text\n". The plus is typed and the first Backspace
    // removes it, the second removes the line break, and Return, Space and Tab then leave "text\n
    // \t".
    text->moveCursor(QTextCursor::End);
    key(Qt::Key_Plus, Qt::ShiftModifier);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    key(Qt::Key_Tab);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("text\n \t")) << "the text's own editing keys";
    key(Qt::Key_Home);
    EXPECT_EQ(text->textCursor().positionInBlock(), 0);
    EXPECT_TRUE(text->hasFocus());
    EXPECT_EQ(f->st.cur_path, folder);
    // A key the text has no use for still reaches the window: Ctrl+S saves the text.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file :  m.txt"), Dialogs::Answer::Cancel);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(text->hasFocus());
    // Cancel left the text modified. Clearing the flag keeps anything that follows from raising a
    // save question with no scripted answer.
    f->setTextModified(false);
}

TEST_F(KeyboardTest, TabWalksFromTheListToThePictureAndThroughTheStripInOrder)
{
    // The strip has to be visible before Tab can reach it.
    f->st.toolbar_on = true;
    show(QStringLiteral("a.bmp"));
    list()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Image1) << "Tab from the file list reaches the picture";
    key(Qt::Key_Tab); // no map: straight on to the picture strip
    ASSERT_EQ(QApplication::focusWidget(), f->panelpicture);
    StripFocus *strip = nullptr;
    for (StripFocus *s : f->keys->strips())
        if (s->strip() == f->panelpicture)
            strip = s;
    ASSERT_NE(strip, nullptr);
    // A copy of the items as they are now, kept to compare with the longer list once the editor is
    // on.
    const QList<QWidget *> items = strip->items();
    ASSERT_GE(items.size(), 8);
    // Strictly rising x positions mean that the walk follows the strip from left to right, with no
    // two items at the same place.
    for (int i = 1; i < items.size(); ++i)
        EXPECT_LT(items.at(i - 1)->x(), items.at(i)->x()) << "strip order";
    EXPECT_EQ(strip->current(), items.first());
    EXPECT_EQ(items.first(), f->mapEditor->but_work);
    for (QWidget *w : items)
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << "a click on a button still takes no focus";
    QWidget *ring = f->findChild<QWidget *>(QStringLiteral("StripFocusRing"));
    (void)ring;
    // The keyboard focus stays on the strip while current() moves from item to item. The items
    // take no focus of their own, so the strip has to handle Tab itself.
    for (int i = 1; i < items.size(); ++i) {
        key(Qt::Key_Tab);
        EXPECT_EQ(strip->current(), items.at(i));
        EXPECT_EQ(QApplication::focusWidget(), f->panelpicture);
    }
    key(Qt::Key_Backtab);
    // The loop ended on the last item, so one step back is the last but one.
    EXPECT_EQ(strip->current(), items.at(items.size() - 2));
    key(Qt::Key_Right);
    EXPECT_EQ(strip->current(), items.last());

    // Enter presses the item: the editor's switch turns the editor on and shows its tools.
    while (strip->current() != f->mapEditor->but_work)
        key(Qt::Key_Left);
    key(Qt::Key_Return);
    // The walk to the left ended on the editor's switch, so Return presses that one.
    EXPECT_TRUE(f->mapEditor->editorOn());
    EXPECT_GT(strip->items().size(), items.size()) << "the tools join the walk";
    // Space presses as Enter does. It also shows that the switch is still the current item after
    // the tools have joined the strip.
    key(Qt::Key_Space);
    EXPECT_FALSE(f->mapEditor->editorOn());
}

TEST_F(KeyboardTest, HotSpotsAreWalkedWithTheirStatusTexts)
{
    f->Panel_tool->setFocus(Qt::TabFocusReason);
    StripFocus *strip = nullptr;
    for (StripFocus *s : f->keys->strips())
        if (s->strip() == f->Panel_tool)
            strip = s;
    ASSERT_NE(strip, nullptr);
    QStringList names, texts;
    // Records name and status text at each stop, so both lists share their indices. No Tab is sent
    // from the last item, since that would move the focus out of the strip.
    for (int i = 0; i < strip->items().size(); ++i) {
        names << strip->current()->objectName();
        texts << f->Label_state->text();
        if (i + 1 < strip->items().size())
            key(Qt::Key_Tab);
    }
    EXPECT_EQ(names, (QStringList{"Labeltool", "Label_side", "Label14", "Label_new", "Label_save", "Label7",
                                  "Label10", "Labelback", "Labelforward"}))
        << "rows top to bottom, each left to right";
    // Looks the text up through the position of the name, so these two checks hold even if the
    // order above changes.
    EXPECT_EQ(texts.at(names.indexOf("Label10")), QStringLiteral("Top level"));
    EXPECT_EQ(texts.at(names.indexOf("Labelback")), QStringLiteral("Back"));
    // Enter on "Top level" shows the top-level view, as its click does.
    while (strip->current()->objectName() != QLatin1String("Label10"))
        key(Qt::Key_Left);
    // Pressing works on the current item, so the loop above has to reach Label10 first.
    key(Qt::Key_Return);
    EXPECT_TRUE(f->fileList->topLevelShown());
}

// Walking the window backwards enters a strip at its end, so Shift+Tab reaches every item.
TEST_F(KeyboardTest, ShiftTabEntersAStripAtItsLastItem)
{
    StripFocus *strip = nullptr;
    for (StripFocus *s : f->keys->strips())
        if (s->strip() == f->Panel_tool)
            strip = s;
    ASSERT_NE(strip, nullptr);
    const QList<QWidget *> items = strip->items();
    // The last check reads the item at size() - 2, which exists only with two items or more.
    ASSERT_GE(items.size(), 2);
    // The focus reason stands in for a real Shift+Tab from the next widget; it is what tells the
    // strip to start at its end.
    f->Panel_tool->setFocus(Qt::BacktabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), f->Panel_tool);
    EXPECT_EQ(strip->current(), items.last());
    key(Qt::Key_Backtab);
    EXPECT_EQ(strip->current(), items.at(items.size() - 2));
}

TEST_F(KeyboardTest, TheAboutPanelListsEveryKey)
{
    const QList<KeyList::Binding> all = KeyList::bindings();
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(all.isEmpty());
    const QString shownText = f->about->Label_keys->text();
    const QString plain = KeyList::plainText();
    for (const char *must : {"F1", "F11", "Esc", "Alt+Left", "Ctrl+S", "Ctrl+Q", "F5", "Shift+F10", "Ctrl+0", "Backspace"})
        EXPECT_TRUE(plain.contains(QLatin1String(must))) << must;
    // The panel's text is HTML, so keys and actions are looked up in their escaped form. In the
    // plain text two spaces follow the keys.
    for (const KeyList::Binding &b : all) {
        EXPECT_TRUE(shownText.contains(b.keys.toHtmlEscaped())) << b.keys.toStdString();
        EXPECT_TRUE(shownText.contains(b.action.toHtmlEscaped())) << b.action.toStdString();
        EXPECT_TRUE(plain.contains(b.keys + QStringLiteral("  "))) << b.keys.toStdString();
    }
    // One line break for each binding, the last one included: ten bindings give ten, not nine.
    EXPECT_EQ(plain.count(u'\n'), all.size());
    // It fits inside the panel's oval, under the separator.
    QLabel *keys = f->about->Label_keys;
    EXPECT_GE(keys->y(), f->about->Shape2->geometry().bottom());
    // A label cuts off text that is larger than itself. Each new binding makes the text higher, so
    // this is where a list grown too long for the panel shows up.
    EXPECT_LE(keys->sizeHint().height(), keys->height());
    EXPECT_LE(keys->sizeHint().width(), keys->width());
}

} // namespace
