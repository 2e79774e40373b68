/*
 * Drives the main window through the WindowTest fixture and checks control layout, settings,
 * folder listing, filters and mouse dragging. A test writes the settings with store() or puts
 * files in place, queues the dialogs it expects, then calls open(), because the window reads
 * settings and folder while it starts. From then on the checks read the window's shared state in
 * st, its child controls and the captions of the list. Closing the window writes the settings, so
 * stored() is read only after close(). Tests that need a second start destroy the first window
 * before opening the next.
 */
#include "WindowTestBase.h"

#include "browser/FileListModel.h"
#include "shell/controls/Controls.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QAction>

namespace {

// The full screen, not the part left free by panels or task bars, since the first-run size is
// reckoned from the full height.
QRect screenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

} // namespace

// Looks controls up by object name, so renaming one fails here even if its place is right.
// Rectangles are relative to the parent widget, which is why several controls can stand at 0,0.
TEST_F(WindowTest, ControlsStandAtTheirDesignedPlaces)
{
    auto f = open();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);

    const struct { const char *name; QRect rect; bool visible; } table[] = {
        {"Panel3", {1, 1, 154, 14}, true},        {"Label6", {2, -1, 15, 11}, true},
        {"Label11", {126, 3, 10, 11}, true},      {"Label_3", {108, 1, 13, 13}, true},
        {"Label5", {140, 1, 8, 13}, true},        {"Image4", {0, 0, 154, 14}, true},
        {"Panel_tool", {1, 15, 154, 74}, true},   {"Image3", {0, 0, 150, 74}, true},
        {"Edit1", {10, 0, 131, 17}, true},        {"Label_state", {12, 2, 129, 13}, true},
        {"Labeltool", {2, 22, 15, 19}, true},     {"Label_side", {136, 20, 13, 13}, true},
        {"Label7", {0, 60, 13, 11}, true},        {"Label14", {21, 37, 33, 21}, true},
        {"Label_new", {60, 36, 14, 18}, true},    {"Label_save", {84, 36, 13, 15}, true},
        {"Label10", {20, 58, 35, 17}, true},      {"Labelback", {86, 58, 25, 15}, true},
        {"Labelforward", {110, 58, 25, 15}, true}, {"Label_time", {100, 34, 37, 15}, true},
        {"Imageback", {88, 60, 22, 14}, false},   {"Imageforward", {112, 60, 22, 14}, false},
        {"Image5", {0, 0, 133, 20}, true},        {"SpeedButton5", {24, 0, 20, 20}, true},
        {"SpeedButton1", {44, 0, 20, 20}, true},  {"SpeedButton2", {64, 0, 20, 20}, true},
        {"SpeedButton3", {84, 0, 20, 20}, true},  {"SpeedButton4", {104, 0, 20, 20}, true},
        {"Panel_rb", {133, 0, 21, 20}, true},     {"Image6", {0, 0, 21, 20}, true},
        {"Image1", {36, 28, 123, 231}, false},    {"Shape1", {4, 132, 65, 65}, false},
        {"Panel_zoom", {233, 0, 92, 148}, false},   {"Panel_SS", {0, 0, 161, 37}, false},
        {"Shape_oval", {10, 0, 417, 541}, true},  {"Image2", {186, 4, 54, 265}, true},
        {"Label4", {68, 312, 309, 13}, true},     {"Shape2", {22, 332, 397, 3}, true},
        {"CheckBox1", {164, 6, 65, 17}, true},
    };
    for (const auto &row : table) {
        // The search goes through all levels below the window. The assertion after it ends the
        // test on a missing name, before the null pointer could be used.
        auto *w = f->findChild<QWidget *>(QString::fromLatin1(row.name));
        ASSERT_NE(w, nullptr) << row.name;
        EXPECT_EQ(w->geometry(), row.rect) << row.name;
        // Asks whether the control would show if its parent did. A control inside a hidden panel
        // can therefore still be expected as visible here.
        EXPECT_EQ(w->isVisibleTo(w->parentWidget()), row.visible) << row.name;
    }
    // These controls exist but carry the hidden flag themselves, so they stay away even when their
    // parents are shown.
    for (const char *hidden : {"Image_buf", "html1", "RichEdit1", "panelpicture", "paneltext", "Panelhtml"}) {
        auto *w = f->findChild<QWidget *>(QString::fromLatin1(hidden));
        ASSERT_NE(w, nullptr) << hidden;
        EXPECT_TRUE(w->isHidden()) << hidden;
    }
    // Searched as QObject because timers, menus and actions are not widgets and a QWidget search
    // would miss them.
    for (const char *other : {"Timer1", "Timer2", "TimerSS", "PopupMenu1", "PopupMenu2", "PopupMenu3", "HIMGmenu",
                              "DriveComboBox1", "All1", "Blue1", "Green1", "Red1", "Executable1", "History1",
                              "Top1", "Bottom1", "Hide1"})
        EXPECT_NE(f->findChild<QObject *>(QString::fromLatin1(other)), nullptr) << other;
    // Intervals are in milliseconds. Of the three timers only Timer1 may run at the start; the
    // other two must wait until something starts them.
    EXPECT_EQ(f->chrome->Timer1->interval(), 10000);
    EXPECT_TRUE(f->chrome->Timer1->isActive());
    EXPECT_EQ(f->mapEditor->Timer2->interval(), 200);
    EXPECT_FALSE(f->mapEditor->Timer2->isActive());
    EXPECT_EQ(f->slideShow->TimerSS->interval(), 3000);
    EXPECT_FALSE(f->slideShow->TimerSS->isActive());

    // The side bar: 156 wide on the right, its children in an inner width of 154.
    EXPECT_EQ(f->Panel1->geometry(), QRect(f->width() - 156, 0, 156, f->height()));
    // One pixel is left free below: in a window 600 high the panel covers 579 to 598.
    EXPECT_EQ(f->Panel4->geometry(), QRect(1, f->height() - 21, 154, 20));
    // The list fills the gap between the tool panel and the bottom panel. It starts at 15 + 74 =
    // 89 and its height gives up 89 above and 21 below: at 600 high it is 490 tall and ends at
    // 579, where Panel4 begins.
    EXPECT_EQ(f->fileList->ListView1->geometry(), QRect(1, 89, 154, f->height() - 110));
    EXPECT_EQ(f->Panel_main->geometry(), QRect(0, 0, f->width() - 156, f->height()));
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("Glimmerdeck"));
    EXPECT_EQ(f->fileList->ImageList1.size(), 6);
}

// Two names must drop out of the listing: old.jpg, which is also in the second list handed to the
// platform, and .config, whose name starts with a dot.
TEST_F(WindowTest, FileListShowsTheFolderThePlatformReads)
{
    // Nothing of this is on disk: the program folder there is empty.
    platform.folders.served[programDir] = {{{"zeta.jpg", false},
                                            {"Holiday", true},
                                            {"alpha.txt", false},
                                            {"old.jpg", false},
                                            {".config", true},
                                            {"run.exe", false}},
                                           {"old.jpg"}};
    // The served folder must be in place before this call, as the listing is already filled when
    // open() returns.
    auto f = open();
    // Folders come first, then files by name, whatever order the platform returned them in.
    EXPECT_EQ(captions(*f), (QStringList{"Holiday", "alpha.txt", "run.exe", "zeta.jpg"}));
    // This filter keeps pictures only, but folders pass it so that the user can still move on.
    f->fileList->SpeedButton2->click();
    EXPECT_EQ(captions(*f), (QStringList{"Holiday", "zeta.jpg"}));
}

// No settings are stored beforehand, so each value seen here is a default, and the program folder
// serves as the starting folder.
TEST_F(WindowTest, FirstRunOpensFullWidthAndWritesEverySettingButTheLogo)
{
    touch(programDir + QStringLiteral("b.txt"));
    QDir().mkpath(programDir + QStringLiteral("sub"));
    auto f = open();
    const QRect screen = screenRect();
    // The window leaves a strip of 27 pixels free at the bottom of the screen.
    EXPECT_EQ(f->geometry(), QRect(0, 0, screen.width(), screen.height() - 27));
    EXPECT_FALSE(f->st.toolbar_on);
    EXPECT_TRUE(f->sideBarRight());
    EXPECT_TRUE(f->toolStripsTop());
    EXPECT_EQ(f->st.view_kind, ViewKind::StartPanel);
    EXPECT_EQ(f->st.cur_path, programDir);
    EXPECT_EQ(f->windowTitle(), programDir);
    // "sub" stands before "b.txt" although b sorts first, because folders lead the list.
    EXPECT_EQ(captions(*f), (QStringList{QStringLiteral("sub"), QStringLiteral("b.txt")}));
    EXPECT_EQ(f->st.hist_count, 0);
    // An empty history has the position -1; opening the starting folder must not add an entry.
    EXPECT_EQ(f->st.hist_pos, -1);
    EXPECT_FALSE(f->textModified());
    // The start panel is centred in the display area; rounding goes to the even neighbour.
    const int w = screen.width() - 156, h = screen.height() - 27;
    // nearbyint() in its default mode sends halves to the even number. With a screen 1920 wide, w
    // is 1764 and (1764 - 437) / 2 = 663.5 becomes 664; with w = 1762, 662.5 becomes 662, where
    // std::round() would give 663.
    EXPECT_EQ(f->Panel2->pos(), QPoint(int(std::nearbyint((w - 437) / 2.0)), int(std::nearbyint((h - 549) / 2.0))));
    EXPECT_FALSE(f->Panel2->isHidden());
    EXPECT_EQ(f->chrome->Label_time->text().size(), 5);

    // The settings are written at close, so the file is read only after this.
    f->close();
    const QJsonObject s = stored();
    QStringList keys = s.keys();
    keys.sort();
    QStringList expected = {"bar side", "fontcolor", "fontname", "fontsize", "fontstyle", "height", "imgcolor",
                            "left", "path", "toolbar", "toolside", "top", "uselogo", "width", "windcolor"};
    expected.sort();
    // The whole key list is compared, so a setting that is added or dropped fails the test. Both
    // lists are sorted first to make the order irrelevant.
    EXPECT_EQ(keys, expected);
    // toInt() also returns 0 for a missing key, so the zero checks below mean something only
    // together with the key list above.
    EXPECT_EQ(s.value(QStringLiteral("uselogo")).toInt(), 0);
    EXPECT_EQ(s.value(QStringLiteral("bar side")).toInt(), 1);
    EXPECT_EQ(s.value(QStringLiteral("toolside")).toInt(), 1);
    EXPECT_EQ(s.value(QStringLiteral("toolbar")).toInt(), 0);
    EXPECT_EQ(s.value(QStringLiteral("fontsize")).toInt(), 10);
    EXPECT_EQ(s.value(QStringLiteral("fontstyle")).toInt(), 1);
    EXPECT_EQ(s.value(QStringLiteral("fontname")).toString(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(s.value(QStringLiteral("fontcolor")).toInt(), 0xFFFFFF);
    EXPECT_EQ(s.value(QStringLiteral("windcolor")).toInt(), 0);
    EXPECT_EQ(s.value(QStringLiteral("imgcolor")).toInt(), 0);
    EXPECT_EQ(s.value(QStringLiteral("path")).toString(), programDir);
    EXPECT_EQ(s.value(QStringLiteral("width")).toInt(), screen.width());
    EXPECT_EQ(s.value(QStringLiteral("height")).toInt(), screen.height() - 27);
}

// A close may write the file only if a value differs from what is stored. Equal bytes alone would
// not prove that, so the modification time is compared as well.
TEST_F(WindowTest, CloseWithNothingChangedLeavesTheFileAlone)
{
    // This first run creates the file. The temporary window is destroyed at the end of the
    // statement, before the file is read.
    open()->close();
    const QByteArray before = readFileBytes(settingsPath);
    const QDateTime mtime = QFileInfo(settingsPath).lastModified();
    // Gives the clock time to move on, so that a rewrite with the same content would show up as a
    // new time.
    QTest::qWait(20);
    open()->close();
    EXPECT_EQ(readFileBytes(settingsPath), before);
    EXPECT_EQ(QFileInfo(settingsPath).lastModified(), mtime);
}

// Each stored value differs from its default, so a value that was not applied cannot pass
// unnoticed.
TEST_F(WindowTest, StoredValuesAreApplied)
{
    // Lies outside the program folder, which shows that the path came from the settings and not
    // from the first-run default.
    const QString folder = tmp.path() + QStringLiteral("/last/");
    QDir().mkpath(folder);
    touch(folder + QStringLiteral("x.jpg"));
    store(QStringLiteral(R"({"bar side": 0, "toolside": 0, "toolbar": 1, "fontsize": 14, "top": 20, "left": 30,
        "height": 400, "width": 500, "fontname": "DejaVu Serif", "fontcolor": 255, "windcolor": 65280,
        "imgcolor": 16711680, "fontstyle": 2, "path": "%1"})")
              .arg(folder)
              .toUtf8());
    auto f = open();
    EXPECT_FALSE(f->sideBarRight());
    EXPECT_FALSE(f->toolStripsTop());
    EXPECT_TRUE(f->st.toolbar_on);
    // "left" is x and "top" is y: 30 and 20 come out as QRect(30, 20, ...).
    EXPECT_EQ(f->geometry(), QRect(30, 20, 500, 400));
    const QFont font = f->RichEdit1->font();
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Serif"));
    // Style code 2 means italic without bold; the designed font is bold, so the code must also
    // take the bold away.
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(f->st.editor_font, font);
    // Stored colours hold red in the lowest byte: 255 is pure red, 65280 (0x00FF00) green and
    // 16711680 (0xFF0000) blue. Reading them as Qt's usual RGB number would swap red and blue.
    EXPECT_EQ(f->RichEdit1->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(f->RichEdit1->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_EQ(f->st.editor_bgcolor, 0x00FF00u);
    EXPECT_EQ(f->st.main_bgcolor, 0xFF0000u);
    EXPECT_EQ(f->Panel_main->color(), QColor(0, 0, 255));
    EXPECT_EQ(f->st.cur_path, folder);
    EXPECT_EQ(captions(*f), QStringList{QStringLiteral("x.jpg")});
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    EXPECT_EQ(f->Panel1->x(), 0);
    // With the side bar on the left the display area starts to the right of its 156 pixels.
    EXPECT_EQ(f->Panel_main->x(), 156);

    // Unchanged at close: the left side bar and the bottom strips are kept.
    f->close();
    const QJsonObject s = stored();
    EXPECT_EQ(s.value(QStringLiteral("bar side")).toInt(), 0);
    EXPECT_EQ(s.value(QStringLiteral("toolside")).toInt(), 0);
    EXPECT_EQ(s.value(QStringLiteral("fontstyle")).toInt(), 2);
}

// Three codes are pinned down by the tests: 0 regular, 1 bold, 2 italic. A font that fits none of
// them cannot be stored exactly.
TEST_F(WindowTest, FontStyleCodes)
{
    // An unknown code leaves the designed bold style, which is stored as its code at close.
    store(R"({"fontstyle": 5})");
    {
        // The block destroys the window before the next one opens, so each step sees only what
        // went through the file.
        auto f = open();
        EXPECT_TRUE(f->RichEdit1->font().bold());
        EXPECT_FALSE(f->RichEdit1->font().italic());
        f->close();
    }
    EXPECT_EQ(stored().value(QStringLiteral("fontstyle")).toInt(), 1);

    // Bold and underlined is stored as 0 and comes back regular.
    {
        auto f = open();
        // The font is bold here because the previous close stored 1. Underlining makes it a mix
        // that has no code of its own.
        QFont font = f->RichEdit1->font();
        font.setUnderline(true);
        f->RichEdit1->setFont(font);
        f->close();
    }
    EXPECT_EQ(stored().value(QStringLiteral("fontstyle")).toInt(), 0);
    auto f = open();
    EXPECT_FALSE(f->RichEdit1->font().bold());
    EXPECT_FALSE(f->RichEdit1->font().italic());
}

TEST_F(WindowTest, DeletedLastFolderFallsBackToTheRoot)
{
    store(QStringLiteral(R"({"path": "%1/gone/"})").arg(tmp.path()).toUtf8());
    auto f = open();
    // The fallback is the root itself, not the nearest folder that still exists: the parent of
    // "gone" is there but is not chosen.
    EXPECT_EQ(f->st.cur_path, QStringLiteral("/"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("/"));
    EXPECT_FALSE(f->fileList->fileListModel->entries().isEmpty());
}

// One bad value must cost only itself. The values around it are applied, and the user is told
// which key was wrong.
TEST_F(WindowTest, ValueOfTheWrongFormIsReportedAndReadAsMissing)
{
    touch(programDir + QStringLiteral("a.txt"));
    store(R"({"bar side": 0, "top": "ten", "fontname": "DejaVu Serif"})");
    // Queued before open(), since the message comes up during start-up and must find its answer
    // waiting.
    dialogs.expectError(QStringLiteral("Invalid data type for 'top'"));
    auto f = open();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_FALSE(f->sideBarRight());                                        // read before the bad value
    EXPECT_EQ(f->y(), 0);                                                   // the default top
    EXPECT_EQ(f->RichEdit1->font().family(), QStringLiteral("DejaVu Serif")); // read after it
    EXPECT_EQ(captions(*f), QStringList{QStringLiteral("a.txt")});          // start-up went on
    EXPECT_EQ(f->st.view_kind, ViewKind::StartPanel);
}

// The unreadable file must not be lost: it is set aside under a new name, and the close then
// writes a complete new one.
TEST_F(WindowTest, DamagedSettingsFileIsReportedKeptAndTheProgramStarts)
{
    store("{ this is not json");
    dialogs.expectMessage(QStringLiteral("is damaged and was kept as"));
    auto f = open();
    EXPECT_EQ(f->st.view_kind, ViewKind::StartPanel);
    f->close();
    EXPECT_TRUE(stored().contains(QStringLiteral("width")));
    const QStringList aside =
        QDir(QFileInfo(settingsPath).absolutePath()).entryList({QStringLiteral("Glimmerdeck.json.damaged-*")});
    // Exactly one copy is expected, so neither the start nor the close may set the file aside a
    // second time.
    ASSERT_EQ(aside.size(), 1);
}

// The argument is split at its last slash into cur_path and cur_file. Opening a file this way must
// leave the history empty.
TEST_F(WindowTest, FileArgumentListsItsFolderWithoutHistory)
{
    const QString folder = tmp.path() + QStringLiteral("/pics/");
    QDir().mkpath(folder);
    touch(folder + QStringLiteral("one.bmp"));
    touch(folder + QStringLiteral("two.txt"));
    auto f = open(folder + QStringLiteral("two.txt"));
    EXPECT_EQ(f->st.cur_path, folder);
    EXPECT_EQ(f->st.cur_file, QStringLiteral("two.txt"));
    EXPECT_EQ(captions(*f), (QStringList{QStringLiteral("one.bmp"), QStringLiteral("two.txt")}));
    EXPECT_EQ(f->st.hist_count, 0);
    EXPECT_TRUE(f->st.hist_list.isEmpty());
    EXPECT_EQ(f->windowTitle(), folder);

    // A missing file is still split into folder and name; showing it reports the error.
    dialogs.expectError(QStringLiteral("ghost.jpg"));
    // The folder does not exist either, yet it is kept as cur_path with an empty list, unlike a
    // stored path, which falls back to the root.
    auto g = open(tmp.path() + QStringLiteral("/nowhere/ghost.jpg"));
    EXPECT_EQ(g->st.cur_path, tmp.path() + QStringLiteral("/nowhere/"));
    EXPECT_EQ(g->st.cur_file, QStringLiteral("ghost.jpg"));
    EXPECT_TRUE(g->fileList->fileListModel->entries().isEmpty());
}

// Each filter can be reached by a button and by a menu action, and both must lead to the same kind
// and the same list. The folder shows up under every filter.
TEST_F(WindowTest, FilterButtonsAndMenuEntriesSetTheKind)
{
    QDir().mkpath(programDir + QStringLiteral("folder"));
    for (const char *n : {"a.jpg", "b.txt", "c.htm", "d.exe", "e.desktop"})
        touch(programDir + QString::fromLatin1(n));
    auto f = open();
    const struct { QToolButton *button; QAction *action; int kind; QStringList shown; } rows[] = {
        {f->fileList->SpeedButton2, f->fileList->Green1, 2, {"folder", "a.jpg"}},
        {f->fileList->SpeedButton1, f->fileList->Blue1, 1, {"folder", "b.txt"}},
        {f->fileList->SpeedButton3, f->fileList->Red1, 3, {"folder", "c.htm"}},
        {f->fileList->SpeedButton4, f->fileList->Executable1, 5, {"folder", "d.exe", "e.desktop"}},
        {f->fileList->SpeedButton5, f->fileList->All1, 6, {"folder", "a.jpg", "b.txt", "c.htm", "d.exe", "e.desktop"}},
    };
    for (const auto &r : rows) {
        // No row uses -1, so the check below proves that this click set the kind. The same reset
        // before the action keeps it from passing on the button's result.
        f->st.show_kind = -1;
        QTest::mouseClick(r.button, Qt::LeftButton);
        EXPECT_EQ(f->st.show_kind, r.kind);
        EXPECT_EQ(captions(*f), r.shown);
        f->st.show_kind = -1;
        r.action->trigger();
        EXPECT_EQ(f->st.show_kind, r.kind);
        EXPECT_EQ(captions(*f), r.shown);
        EXPECT_FALSE(f->fileList->ListView1->isHidden());
        // A new listing leaves no entry current, so a key press cannot act on a file from the
        // former list.
        EXPECT_FALSE(f->fileList->ListView1->currentIndex().isValid());
    }
}

TEST_F(WindowTest, ResizeKeepsTheMinimumSize)
{
    auto f = open();
    f->resize(100, 50);
    // Called directly because Qt holds back resize events for a window that has not been shown.
    f->FormResize();
    // The smallest width is that of the side bar alone, 156. Both sides are raised: 100 to 156 and
    // 50 to 104.
    EXPECT_EQ(f->size(), QSize(156, 104));
}

TEST_F(WindowTest, CaptionStripMovesAndGripResizesOnlyInTheNormalState)
{
    store(R"({"top": 10, "left": 10, "width": 600, "height": 400})");
    auto f = open();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->FormActivate();
    // Presses at 5,5, a point that lies inside even the 8 by 13 Label5, moves by delta and
    // releases. The release is given in the control's own coordinates; by then the control may
    // have travelled with the window, and the release must not move it once more.
    auto drag = [&](QWidget *w, QPoint delta) {
        const QPoint start(5, 5);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, start);
        // Built by hand so that it states the held left button and a global position, taken before
        // the window starts to move.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + delta), QPointF(w->mapToGlobal(start + delta)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, start + delta);
    };
    const QPoint before = f->pos();
    drag(f->chrome->Image4, QPoint(40, 25));
    EXPECT_EQ(f->pos(), before + QPoint(40, 25));
    drag(f->chrome->Label5, QPoint(-10, 5)); // a hot spot on the strip moves the window too
    // Both drags add up: 40 - 10 = 30 across and 25 + 5 = 30 down.
    EXPECT_EQ(f->pos(), before + QPoint(30, 30));

    const QSize size = f->size();
    drag(f->chrome->Image6, QPoint(30, 20));
    EXPECT_EQ(f->size(), size + QSize(30, 20));

    f->setWindowState(Qt::WindowMaximized);
    // Taken after maximizing, so that the comparison shows the effect of the drag alone.
    const QRect maximized = f->geometry();
    drag(f->chrome->Image4, QPoint(40, 25));
    EXPECT_EQ(f->geometry(), maximized);
}
