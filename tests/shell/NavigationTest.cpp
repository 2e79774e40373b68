#include "WindowTestBase.h"

#include "browser/FileListModel.h"
#include "core/Extension.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// root is built from the base's tmp, which exists by the time this member is initialised. The
// tests treat it as a folder path with its closing slash, and they compare cur_path and shown_path
// with it as plain strings.
struct NavigationTest : WindowTest {
    QString root = tmp.path() + QStringLiteral("/root/");
    std::unique_ptr<TForm1> f;

    // Order matters here: the files, the stored settings and the platform values must be in place
    // before open(), and list() needs the window that open() returns.
    void SetUp() override
    {
        for (const char *d : {"one/sub", "two", "desk"})
            QDir().mkpath(root + QString::fromLatin1(d));
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::gray);
        for (const char *p : {"one/a.jpg", "one/d.bmp", "two/e.bmp"})
            ASSERT_TRUE(img.save(root + QString::fromLatin1(p)));
        for (const char *t : {"one/b.txt", "one/c.htm", "one/run.lnk", "one/setup.exe", "two/f.txt"})
            touch(root + QString::fromLatin1(t));
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0})");
        platform.desktop = root + QStringLiteral("desk/");
        platform.fakeVolumes = {{QStringLiteral("/"), QStringLiteral("/ [system]")},
                                {root + QStringLiteral("two/"), QStringLiteral("two [data]")}};
        f = open();
        list(root + QStringLiteral("one/"));
    }

    // Sets the folder without going through a click, so moving this way adds no history line and
    // asks no question.
    void list(const QString &folder)
    {
        f->st.cur_path = folder;
        f->FillFileList();
    }

    QStringList captions() const
    {
        QStringList out;
        for (const ListEntry &e : f->fileList->fileListModel->entries())
            out << e.caption;
        return out;
    }

    // Gives -1 for a caption that is not in the list; select then gets an invalid index and
    // reports the caption. Rows shift with the folder shown, so look a row up again after each
    // relisting.
    int rowOf(const QString &caption) const { return int(captions().indexOf(caption)); }

    void select(const QString &caption)
    {
        const QModelIndex index = f->fileList->fileListModel->index(rowOf(caption));
        ASSERT_TRUE(index.isValid()) << caption.toStdString();
        f->fileList->ListView1->setCurrentIndex(index);
    }

    // The handler takes no argument and works from the selection, so the row has to be selected
    // first.
    void click(const QString &caption)
    {
        select(caption);
        f->fileList->ListView1Click();
    }

    // The recorded lines carry folders; only the name part is kept, so the expected lists stay
    // short and do not depend on the temporary path.
    QStringList history() const
    {
        QStringList out;
        for (const QString &line : f->st.hist_list)
            out << namePart(line);
        return out;
    }
};

} // namespace

TEST_F(NavigationTest, HistoryRecordsInsertsAfterTheCurrentEntryAndWalksBackAndForth)
{
    click(QStringLiteral("a.jpg"));
    click(QStringLiteral("b.txt"));
    click(QStringLiteral("c.htm"));
    EXPECT_EQ(history(), (QStringList{"a.jpg", "b.txt", "c.htm"}));
    EXPECT_EQ(f->st.hist_pos, 2);
    // hist_pos counts from 0. Going back from 2 shows b.txt at 1, and the next step shows a.jpg at
    // 0, where a further step leaves the position alone.
    f->chrome->Labelback->clicked();
    EXPECT_EQ(f->st.shown_path, root + QStringLiteral("one/b.txt"));
    f->history->speedbutton2Click();
    EXPECT_EQ(f->st.cur_file, QStringLiteral("a.jpg"));
    f->history->speedbutton2Click(); // nothing before the first
    EXPECT_EQ(f->st.hist_pos, 0);
    // With the position at 0, the new line goes in at 1 and pushes b.txt and c.htm to 2 and 3.
    // Nothing after the current entry is dropped, so going forward from d.bmp reaches b.txt.
    click(QStringLiteral("d.bmp"));
    EXPECT_EQ(history(), (QStringList{"a.jpg", "d.bmp", "b.txt", "c.htm"}));
    EXPECT_EQ(f->st.hist_pos, 1);
    f->chrome->Labelforward->clicked();
    EXPECT_EQ(f->st.cur_file, QStringLiteral("b.txt"));
    f->history->SpeedButton3Click();
    EXPECT_EQ(f->st.cur_file, QStringLiteral("c.htm"));
    f->history->SpeedButton3Click(); // nothing after the last
    EXPECT_EQ(f->st.hist_pos, 3);

    // The same file twice gives two lines; a program records nothing, a shortcut does.
    click(QStringLiteral("c.htm"));
    click(QStringLiteral("setup.exe"));
    click(QStringLiteral("run.lnk"));
    EXPECT_EQ(history(), (QStringList{"a.jpg", "d.bmp", "b.txt", "c.htm", "c.htm", "run.lnk"}));
    // Both setup.exe and run.lnk were started, though only the shortcut left a history line: four
    // earlier lines, the second c.htm and run.lnk make six.
    EXPECT_EQ(platform.started.size(), 2);
    EXPECT_EQ(f->st.hist_count, 6);
}

TEST_F(NavigationTest, BackRelistsOnlyWhenTheFolderChanges)
{
    click(QStringLiteral("a.jpg"));
    list(root + QStringLiteral("two/"));
    click(QStringLiteral("e.bmp"));
    click(QStringLiteral("f.txt"));
    // The marker row exists in no folder, so it survives only if the list is left alone. Any
    // refill from disk would replace it.
    f->fileList->fileListModel->setEntries({ListEntry{QStringLiteral("marker"), 1}});
    f->history->speedbutton2Click(); // e.bmp, same folder as f.txt: the list is not rebuilt
    EXPECT_EQ(captions(), QStringList{QStringLiteral("marker")});
    f->history->speedbutton2Click(); // a.jpg in "one": listed first
    EXPECT_EQ(f->st.cur_path, root + QStringLiteral("one/"));
    EXPECT_TRUE(captions().contains(QStringLiteral("a.jpg")));
}

TEST_F(NavigationTest, HistoryViewListsKindsSelectsTheCurrentEntryAndLeadsUpToTheTop)
{
    f->ShowHistory(); // empty: nothing happens
    EXPECT_FALSE(f->st.hist_view);
    for (const char *n : {"a.jpg", "b.txt", "c.htm", "run.lnk"})
        click(QString::fromLatin1(n));
    // Four clicks leave the position at 3, and one step back makes it 2, which is the row the
    // history view has to select.
    f->history->speedbutton2Click();
    f->fileList->History1->trigger();
    EXPECT_TRUE(f->st.hist_view);
    EXPECT_EQ(captions(), (QStringList{"a.jpg", "b.txt", "c.htm", "run.lnk"}));
    QList<int> kinds;
    for (const ListEntry &e : f->fileList->fileListModel->entries())
        kinds << e.kind;
    // The kinds follow the file types in row order: 2 for the picture, 1 for the text, 3 for the
    // page and 1 for the shortcut.
    EXPECT_EQ(kinds, (QList<int>{2, 1, 3, 1}));
    EXPECT_EQ(f->fileList->ListView1->selectionModel()->selectedRows().value(0).row(), 2);
    EXPECT_EQ(f->st.cur_path, QStringLiteral("/"));
    // Viewing from the history records nothing and takes the line's folder.
    click(QStringLiteral("b.txt"));
    // The count stays at the four recorded clicks. Since cur_path is "/" in this view, the folder
    // of the shown file can only come from the history line itself.
    EXPECT_EQ(f->st.hist_count, 4);
    EXPECT_EQ(f->st.shown_path, root + QStringLiteral("one/b.txt"));
    f->FolderUp();
    EXPECT_TRUE(f->fileList->topLevelShown());
}

TEST_F(NavigationTest, FolderUpAndTheTopLevelView)
{
    list(root + QStringLiteral("one/sub/"));
    f->FolderUp();
    EXPECT_EQ(f->st.cur_path, root + QStringLiteral("one/"));
    // The file system root has no parent folder, so going up from it leads to the top-level view,
    // where cur_path is empty.
    list(QStringLiteral("/"));
    f->FolderUp();
    ASSERT_TRUE(f->fileList->topLevelShown());
    EXPECT_TRUE(f->st.cur_path.isEmpty());
    // The volumes come first, in the order the platform gives them and under their labels,
    // followed by the four fixed entries.
    EXPECT_EQ(captions(), (QStringList{"/ [system]", "two [data]", "History", "Desktop", "Programs", "Control Panel"}));
    f->FolderUp(); // already at the top: nothing changes
    EXPECT_TRUE(f->fileList->topLevelShown());

    click(QStringLiteral("two [data]"));
    EXPECT_EQ(f->st.cur_path, root + QStringLiteral("two/"));
    EXPECT_FALSE(f->fileList->topLevelShown());
    f->fileList->Label10Click();
    click(QStringLiteral("Desktop"));
    EXPECT_EQ(f->st.cur_path, platform.desktop);
    f->fileList->Label10Click();
    click(QStringLiteral("Programs")); // no such folder: the top-level view again
    EXPECT_TRUE(f->fileList->topLevelShown());
    click(QStringLiteral("Control Panel"));
    EXPECT_EQ(platform.controlPanelOpened, 1);
    // A filter button while the top-level view is shown shows it again.
    f->fileList->SpeedButton2->click();
    EXPECT_TRUE(f->fileList->topLevelShown());
}

TEST_F(NavigationTest, RightButtonGoesUpOrOpensTheMenuForTheSelectedEntry)
{
    QWidget *vp = f->fileList->ListView1->viewport();
    list(root + QStringLiteral("one/sub/"));
    // x = 25 lies to the right of the 20 pixel limit, which means going up a folder. Press and
    // release each count: the press leads from one/sub/ to one/, the release from there to root.
    QTest::mousePress(vp, Qt::RightButton, Qt::NoModifier, QPoint(25, 200));
    EXPECT_EQ(f->st.cur_path, root + QStringLiteral("one/"));
    QTest::mouseRelease(vp, Qt::RightButton, Qt::NoModifier, QPoint(25, 200));
    EXPECT_EQ(f->st.cur_path, root);

    list(root + QStringLiteral("one/"));
    select(QStringLiteral("a.jpg"));
    // The limit itself belongs to neither side: 25 goes up, 10 opens the menu and 20 does nothing.
    f->fileList->ListView1MouseDown(Qt::RightButton, QPoint(20, 5)); // exactly 20: nothing
    EXPECT_TRUE(f->fileList->PopupMenu2->isHidden());
    f->fileList->ListView1MouseDown(Qt::RightButton, QPoint(10, 5));
    EXPECT_FALSE(f->fileList->PopupMenu2->isHidden());
    EXPECT_TRUE(f->fileList->Centerwallpaper1->isVisible() && f->fileList->Slideshow1->isVisible() && f->fileList->Copy2->isVisible());
    f->fileList->PopupMenu2->close();
    // A folder can be deleted from the menu, but copying, moving and the wallpaper entry are
    // hidden for it. The entries are set again at each opening, since the picture before had shown
    // them.
    select(QStringLiteral("sub"));
    f->fileList->ListView1MouseDown(Qt::RightButton, QPoint(10, 5));
    EXPECT_FALSE(f->fileList->Copy2->isVisible());
    EXPECT_FALSE(f->fileList->Move1->isVisible());
    EXPECT_TRUE(f->fileList->Delete1->isVisible());
    EXPECT_FALSE(f->fileList->Centerwallpaper1->isVisible());
    f->fileList->PopupMenu2->close();

    // "View" acts on the entry the menu was opened for.
    select(QStringLiteral("b.txt"));
    f->fileList->ListView1MouseDown(Qt::RightButton, QPoint(10, 5));
    f->fileList->PopupMenu2->close();
    // Without a selected row, View1 can only find b.txt if the menu remembered it when it opened.
    f->fileList->ListView1->clearSelection();
    f->fileList->View1->trigger();
    EXPECT_EQ(f->st.shown_path, root + QStringLiteral("one/b.txt"));
}

TEST_F(NavigationTest, ModifiedTextIsOfferedBeforeAnotherFileIsShown)
{
    click(QStringLiteral("b.txt"));
    f->RichEdit1->document()->setModified(true);
    // The answer is queued before the click because the question comes up inside the click
    // handler. Cancel must leave the shown file and the history as they were.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::Cancel);
    click(QStringLiteral("a.jpg"));
    EXPECT_EQ(f->st.shown_path, root + QStringLiteral("one/b.txt"));
    EXPECT_EQ(f->st.hist_count, 1);
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::Cancel);
    // A key that has nothing to do with moving still raises the question, and true is returned
    // after Cancel. The text stays modified, so the next click asks again.
    EXPECT_TRUE(f->fileList->ListView1KeyDown(Qt::Key_A)); // any key asks first
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::No);
    click(QStringLiteral("a.jpg"));
    EXPECT_EQ(f->st.shown_path, root + QStringLiteral("one/a.jpg"));
}

TEST_F(NavigationTest, CursorKeysShowTheNeighbouringFileAsymmetrically)
{
    // one/: sub, a.jpg, b.txt, c.htm, d.bmp, run.lnk, setup.exe
    select(QStringLiteral("a.jpg"));
    // True goes with a neighbouring file having been shown, and the handler has then moved the
    // current row itself, as the row check below confirms.
    EXPECT_TRUE(f->fileList->ListView1KeyDown(Qt::Key_Down));
    EXPECT_EQ(f->st.cur_file, QStringLiteral("b.txt"));
    EXPECT_EQ(f->fileList->ListView1->currentIndex().row(), rowOf(QStringLiteral("b.txt")));
    select(QStringLiteral("a.jpg"));
    // Down from a.jpg shows b.txt, but Up from it meets the folder "sub" and returns false,
    // leaving b.txt as the current file.
    EXPECT_FALSE(f->fileList->ListView1KeyDown(Qt::Key_Up)); // onto the folder: nothing shown
    EXPECT_EQ(f->st.cur_file, QStringLiteral("b.txt"));
    select(QStringLiteral("sub"));
    EXPECT_FALSE(f->fileList->ListView1KeyDown(Qt::Key_Down)); // from a folder: nothing shown
    select(QStringLiteral("setup.exe"));
    EXPECT_FALSE(f->fileList->ListView1KeyDown(Qt::Key_Down)); // the last entry
    select(QStringLiteral("c.htm"));
    EXPECT_TRUE(f->fileList->ListView1KeyDown(Qt::Key_Up));
    EXPECT_EQ(f->st.cur_file, QStringLiteral("b.txt"));
    // Only the two successful moves were recorded, Down from a.jpg and Up from c.htm. Both landed
    // on b.txt, and the repeated name is kept.
    EXPECT_EQ(history(), (QStringList{"b.txt", "b.txt"}));
}

TEST_F(NavigationTest, ClickOnEmptySpaceOnlySwitchesTheSourceViewOff)
{
    f->st.html_source = true;
    // An empty selection is how the click handler sees a click beside the entries.
    f->fileList->ListView1->clearSelection();
    f->fileList->ListView1Click();
    EXPECT_FALSE(f->st.html_source);
    EXPECT_TRUE(f->st.shown_path.isEmpty());
}
