// Copy, move, delete and rename from the file list's menu, in the real window on
// real folders, with the dialogs answered from a script.
#include "WindowTestBase.h"

#include "browser/FileListModel.h"
#include "browser/FileOpsController.h"
#include "browser/TRenform.h"
#include "picture/surface/PictureSurface.h"

#include <QAction>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <functional>

namespace
{

// A map without zones that shows the picture at 10,10.
const char *const kMap = "1\r\n10\r\n10\r\n8\r\n8\r\n0\r\n\r\n\r\n\r\n";

using Tree = QMap<QString, QByteArray>;
using Kind = ScriptedDialogs::Kind;
using Answer = Dialogs::Answer;

// Cases share one pattern: rebuild the folders, open the menu on an entry, queue the answers, run
// the command, then compare the whole of tree() with kStart or a changed copy of it. The window is
// declared last and so is destroyed first, before the paths and the base's temporary folder.
struct FileOpsWindowTest : WindowTest {
    // one and two are built from root, and members are initialised in the order of declaration, so
    // root has to stay in front of them.
    QString root = tmp.path() + QStringLiteral("/root/");
    QString one = root + QStringLiteral("one/");
    QString two = root + QStringLiteral("two/");
    std::unique_ptr<TForm1> f;

    void SetUp() override
    {
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0})");
        f = open();
        // Comes after open(), because rebuild() ends by filling the window's file list.
        rebuild();
    }

    // The same folders for every case: one/ with a picture and its map, a text and
    // a sub-folder; two/ with a text of the same name as one's.
    void rebuild()
    {
        // Clears what an earlier case copied, renamed or left behind; tree() lists every entry, so
        // a leftover would fail the next comparison.
        QDir(root).removeRecursively();
        // mkpath also creates the missing parents, so root and one/ come into being here.
        QDir().mkpath(one + QStringLiteral("sub"));
        QDir().mkpath(two);
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        ASSERT_TRUE(img.save(one + QStringLiteral("a.bmp")));
        writeFileBytes(one + QStringLiteral("a.him"), kMap);
        // Lists the map's file name, one name to a line. Copying, moving or renaming the picture
        // adds the map's name in the target folder, while the old line in the source folder stays.
        writeFileBytes(one + QStringLiteral(".hidden"), "a.him\n");
        writeFileBytes(one + QStringLiteral("b.txt"), "one's b");
        writeFileBytes(one + QStringLiteral("sub/inner.txt"), "inner");
        // Same name, different bytes: the contents show afterwards whether a copy replaced this
        // file or left it alone.
        writeFileBytes(two + QStringLiteral("b.txt"), "two's b");
        list(one);
    }

    void list(const QString &folder)
    {
        // FillFileList reads the folder from cur_path, so the path is set first.
        f->st.cur_path = folder;
        f->FillFileList();
    }

    // Every file and folder under root with the bytes of the files (pictures by size).
    Tree tree() const
    {
        Tree out;
        // Hidden is needed to see .hidden, and Subdirectories to reach sub/inner.txt. The order of
        // the iterator does not matter, since the map sorts by path.
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Folders get a marker as their value, so an empty folder that appears or disappears
            // still shows up as a difference.
            const QByteArray bytes = it.fileInfo().isDir() ? QByteArray("<folder>") : readFileBytes(path);
            // root ends in a slash, so cutting its length leaves a relative key such as
            // "one/b.txt". Comparing pictures by size keeps their encoded bytes out of the
            // expected tables.
            out[path.mid(root.size())] =
                path.endsWith(QLatin1String(".bmp")) ? "bmp " + QByteArray::number(bytes.size()) : bytes;
        }
        return out;
    }

    // Returned in row order, so a position in this list can be used as a row number.
    QStringList captions() const
    {
        QStringList out;
        for (const ListEntry &e : f->fileList->fileListModel->entries())
            out << e.caption;
        return out;
    }

    // Opens the context menu on the entry, as the right button in the icon column does.
    void menuOn(const QString &caption)
    {
        // A missing caption gives -1. The assertion then leaves this helper before anything is
        // selected, but the calling test goes on.
        const int row = int(captions().indexOf(caption));
        ASSERT_GE(row, 0) << caption.toStdString();
        f->fileList->selectRow(row);
        // The press makes the window remember the entry the commands will act on. Selecting the
        // row is not enough, and closing the menu afterwards does not forget the entry.
        f->fileList->ListView1MouseDown(Qt::RightButton, QPoint(10, 5));
        f->fileList->PopupMenu2->close();
    }

    // The list was rebuilt since the menu opened: FillFileList leaves nothing selected.
    bool listRebuilt() const { return f->fileList->currentRow() < 0; }
    void folderAnswer(const QString &folder)
    {
        dialogs.expectValue(Kind::Folder, "Select destination folder", folder);
    }
    // An empty QVariant stands for a cancelled folder dialog, as opposed to a folder with an empty
    // name.
    void folderCancel() { dialogs.expectValue(Kind::Folder, "Select destination folder", QVariant()); }
};

// What rebuild() leaves on disk, as tree() reports it. The picture's 246 bytes are 54 bytes of BMP
// headers plus 8 rows of 8 pixels at 3 bytes each, 192 in all.
const Tree kStart = {{"one", "<folder>"},      {"one/sub", "<folder>"}, {"one/sub/inner.txt", "inner"},
                     {"one/a.bmp", "bmp 246"}, {"one/a.him", kMap},     {"one/.hidden", "a.him\n"},
                     {"one/b.txt", "one's b"}, {"two", "<folder>"},     {"two/b.txt", "two's b"}};

// Works on its own copy of the tree, so kStart stays as it is for the next row of a table.
Tree changed(Tree t, std::initializer_list<std::pair<const char *, const char *>> set,
             std::initializer_list<const char *> drop = {})
{
    // Removal comes before setting, so a key named in both lists ends up present. Removing a key
    // that does not exist does nothing, so a misspelt one shows up later, in the comparison of the
    // trees.
    for (const char *d : drop)
        t.remove(QString::fromLatin1(d));
    for (const auto &[k, v] : set)
        t[QString::fromLatin1(k)] = QByteArray(v);
    return t;
}

TEST_F(FileOpsWindowTest, MenuCommandsAreEnabled)
{
    for (QAction *a : {f->fileList->Copy2, f->fileList->Move1, f->fileList->Delete1, f->fileList->Rename1})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

// The documented edge cases and our own rules, one row each: the entry the menu is
// opened on, the dialogs as answered, the folders afterwards, and whether the list
// was rebuilt.
TEST_F(FileOpsWindowTest, CommandsAskAnswerAndLeaveTheFoldersAsDocumented)
{
    // Each row's expected result is stated as a difference from kStart, so the table means nothing
    // if the starting folders are not exactly these.
    ASSERT_EQ(tree(), kStart);
    const QString replace = FileOpsController::replaceQuestion(QStringLiteral("b.txt"));
    const struct {
        const char *what;
        const char *entry;
        // A pointer to the member that holds the action, so the table can name a command without a
        // window; the loop applies it to the window's file list.
        QAction *FileListController::*command;
        // Queues the answers and sets up the platform, but does not run the command; the loop
        // triggers that afterwards.
        std::function<void(FileOpsWindowTest &)> script;
        Tree after;
        bool rebuilt;
    } cases[] = {
        {"copy, folder dialog cancelled: nothing", "b.txt", &FileListController::Copy2,
         [](auto &t) { t.folderCancel(); }, kStart, false},
        {"copy onto a same-named file, No: both untouched", "b.txt", &FileListController::Copy2,
         [&](auto &t) {
             // The folder dialog comes first, since the name clash is not known until the
             // destination is chosen.
             t.folderAnswer(t.two);
             t.dialogs.expect(Kind::Question, replace, Answer::No);
         },
         kStart, false},
        {"copy onto a same-named file, Yes: replaced, list not rebuilt", "b.txt", &FileListController::Copy2,
         [&](auto &t) {
             t.folderAnswer(t.two);
             t.dialogs.expect(Kind::Question, replace, Answer::Yes);
         },
         changed(kStart, {{"two/b.txt", "one's b"}}), false},
        {"copy into its own folder, Yes: refused before anything is written", "b.txt",
         &FileListController::Copy2,
         [&](auto &t) {
             // b.txt exists in its own folder too, so the replace question comes up before the
             // refusal. Opening the target for writing at that point would empty the source, hence
             // the unchanged tree.
             t.folderAnswer(t.one);
             t.dialogs.expect(Kind::Question, replace, Answer::Yes);
             t.dialogs.expectError("onto itself");
         },
         kStart, false},
        {"copy of a picture takes its map along", "a.bmp", &FileListController::Copy2,
         [](auto &t) { t.folderAnswer(t.two.chopped(1)); }, // without its trailing slash
         changed(kStart, {{"two/a.bmp", "bmp 246"}, {"two/a.him", kMap}, {"two/.hidden", "a.him\n"}}), false},
        {"move onto an existing name: message, nothing moved, list rebuilt", "b.txt",
         &FileListController::Move1,
         [](auto &t) {
             // Unlike copy, a move offers no replacement: there is a message and no question, and
             // both files keep their contents.
             t.folderAnswer(t.two);
             t.dialogs.expectMessage("This folder already contains a file named b.txt!");
         },
         kStart, true},
        {"move, folder dialog cancelled: list rebuilt", "b.txt", &FileListController::Move1,
         [](auto &t) { t.folderCancel(); }, kStart, true},
        {"move of a picture with its map", "a.bmp", &FileListController::Move1,
         [](auto &t) { t.folderAnswer(t.two); },
         changed(kStart, {{"two/a.bmp", "bmp 246"}, {"two/a.him", kMap}, {"two/.hidden", "a.him\n"}},
                 {"one/a.bmp", "one/a.him"}),
         true},
        {"move into a folder that is gone: the error names the file and the reason", "b.txt",
         &FileListController::Move1,
         [](auto &t) {
             // The folder does not exist, and the move must not create it: a new "gone" entry
             // would break the comparison with kStart.
             t.folderAnswer(t.root + "gone/");
             t.dialogs.expectError("Cannot move " + t.one + "b.txt to " + t.root +
                                   "gone/b.txt: No such file");
         },
         kStart, true},
        {"delete answered No: nothing", "b.txt", &FileListController::Delete1,
         [](auto &t) {
             // Turning down a delete leaves the list and its selection alone, whereas a cancelled
             // move above refills the list.
             t.dialogs.expect(Kind::Question, "Are you sure you want to delete file: b.txt", Answer::No);
         },
         kStart, false},
        {"delete of a picture: it and its map go to the trash", "a.bmp", &FileListController::Delete1,
         [](auto &t) {
             t.dialogs.expect(Kind::Question, "Are you sure you want to delete file: a.bmp", Answer::Yes);
         },
         changed(kStart, {}, {"one/a.bmp", "one/a.him"}), true},
        {"delete of a folder removes nothing and says so", "sub", &FileListController::Delete1,
         [](auto &t) {
             // The question is the same as for a file; the refusal follows the Yes, and the list
             // is refilled although nothing changed.
             t.dialogs.expect(Kind::Question, "Are you sure you want to delete file: sub", Answer::Yes);
             t.dialogs.expectMessage("Folder not deleted: sub");
         },
         kStart, true},
        {"delete where no trash exists, not for good: kept", "b.txt", &FileListController::Delete1,
         [](auto &t) {
             // Tells the platform that one/ has no trash. The entry outlasts this row, which is
             // why the loop clears the set at the start of each pass.
             t.platform.trashless.insert(t.one);
             t.dialogs.expect(Kind::Question, "Are you sure you want to delete file: b.txt", Answer::Yes);
             // A second question, asked because Yes to the first meant the trash and not deletion
             // for good. No here keeps the file.
             t.dialogs.expect(Kind::Question, "There is no trash for the volume of file: b.txt", Answer::No);
         },
         kStart, true},
        {"delete where no trash exists, for good", "b.txt", &FileListController::Delete1,
         [](auto &t) {
             t.platform.trashless.insert(t.one);
             t.dialogs.expect(Kind::Question, "Are you sure you want to delete file: b.txt", Answer::Yes);
             t.dialogs.expect(Kind::Question, "There is no trash for the volume of file: b.txt", Answer::Yes);
         },
         changed(kStart, {}, {"one/b.txt"}), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rebuild();
        platform.trashless.clear();
        // Has to follow rebuild(), because refilling the list drops the selection. It also gives
        // listRebuilt() a selected row to start from.
        menuOn(QString::fromLatin1(c.entry));
        c.script(*this);
        (f->fileList->*c.command)->trigger(); // through the guard, as the menu does
        // An answer left in the queue means that a dialog did not appear, and it would be in the
        // way of the next row.
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(tree(), c.after);
        EXPECT_EQ(listRebuilt(), c.rebuilt);
    }
    // Gathered over all rows together, so this shows that both icons were used, not which dialog
    // had which.
    const QList<Dialogs::Icon> icons = dialogs.icons();
    EXPECT_TRUE(icons.contains(Dialogs::Icon::Question));
    EXPECT_TRUE(icons.contains(Dialogs::Icon::Warning));
}

TEST_F(FileOpsWindowTest, TheTextsAreTheDocumentedOnes)
{
    // Compared character for character, including the \n\r break. The dialog scripts elsewhere
    // match parts of a message and would miss such differences.
    EXPECT_EQ(
        FileOpsController::replaceQuestion("x.jpg"),
        "This folder already contains a file named x.jpg.\n\rWould you like to replace the existing file?");
    EXPECT_EQ(FileOpsController::alreadyThereMessage("x.jpg"),
              "This folder already contains a file named x.jpg!");
    EXPECT_EQ(FileOpsController::deleteQuestion("x.jpg"), "Are you sure you want to delete file: x.jpg");
    EXPECT_EQ(FileOpsController::renameError, "Error renaming file!");
}

TEST_F(FileOpsWindowTest, RenameDialogIsTheDesignedToolWindowAndDoesNotBlock)
{
    TRenform *r = f->fileOps->renform;
    EXPECT_TRUE(r->isHidden());
    EXPECT_EQ(r->windowTitle(), "Rename file");
    // Qt::Tool is made of several bits and testFlag wants all of them, so a window with plain
    // dialog flags would not pass.
    EXPECT_TRUE(r->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(r->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(r->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_EQ(r->size(), QSize(241, 103));
    EXPECT_EQ(r->pos(), QPoint(461, 107));
    EXPECT_EQ(r->font().pixelSize(), 11);
    EXPECT_EQ(r->Label1->text(), "Enter new name for:");
    EXPECT_EQ(r->Label1->pos(), QPoint(18, 10));
    EXPECT_EQ(r->Edit1->geometry(), QRect(18, 30, 209, 21));
    EXPECT_EQ(r->Button1->geometry(), QRect(46, 62, 75, 25));
    EXPECT_EQ(r->Button1->text(), "OK");
    EXPECT_EQ(r->Button2->geometry(), QRect(126, 62, 75, 25));
    EXPECT_EQ(r->Button2->text(), "Cancel");
    // With Cancel as the default button, Return in the name field discards the new name; the next
    // test presses the key.
    EXPECT_TRUE(r->Button2->isDefault());

    menuOn("b.txt");
    f->fileOps->Rename1Click(); // returns at once: the dialog is not modal
    EXPECT_FALSE(r->isHidden());
    EXPECT_FALSE(r->isModal());
    EXPECT_EQ(r->Edit1->text(), "b.txt");
    // The dialog keeps the full path, not just the name shown, so it still knows its file when the
    // list has moved to another folder.
    EXPECT_EQ(r->entryPath(), one + "b.txt");
}

TEST_F(FileOpsWindowTest, EnterInTheRenameDialogPressesCancel)
{
    menuOn("b.txt");
    f->fileOps->Rename1Click();
    TRenform *r = f->fileOps->renform;
    r->Edit1->setFocus();
    r->Edit1->setText("c.txt");
    // The key goes from the line edit to the dialog's default button, Button2. The typed name
    // differs from the old one, so a rename by mistake would show in the tree.
    QTest::keyClick(r->Edit1, Qt::Key_Return);
    EXPECT_TRUE(r->isHidden());
    EXPECT_EQ(tree(), kStart);
}

TEST_F(FileOpsWindowTest, OkRenamesTheRememberedEntryWhateverTheListShowsNow)
{
    // After FolderUp the list shows root, where this file has the same name. A rename that joined
    // the name to the current folder would hit this file instead of one/b.txt.
    writeFileBytes(root + "b.txt", "root's b"); // same name, another folder
    TRenform *r = f->fileOps->renform;
    menuOn("b.txt");
    f->fileOps->Rename1Click();
    // The selection moves and the list goes up a folder meanwhile.
    f->fileList->selectRow(int(captions().indexOf("a.bmp")));
    f->FolderUp();
    r->Edit1->setText("renamed.txt");
    QTest::mouseClick(r->Button1, Qt::LeftButton);
    EXPECT_TRUE(r->isHidden());
    EXPECT_EQ(tree(),
              changed(kStart, {{"one/renamed.txt", "one's b"}, {"b.txt", "root's b"}}, {"one/b.txt"}));
    EXPECT_TRUE(listRebuilt());
}

TEST_F(FileOpsWindowTest, RenameShownAgainIsFilledForTheNewEntry)
{
    TRenform *r = f->fileOps->renform;
    menuOn("b.txt");
    f->fileOps->Rename1Click();
    // The dialog is still open for b.txt. Calling it up again has to replace both the text and the
    // remembered path, or OK would rename b.txt to "album".
    menuOn("sub");
    f->fileOps->Rename1Click();
    EXPECT_EQ(r->Edit1->text(), "sub");
    r->Edit1->setText("album");
    r->Button1Click();
    // The contents move along with the folder, so the keys of the folder and of the file in it
    // both change.
    EXPECT_EQ(tree(), changed(kStart, {{"one/album", "<folder>"}, {"one/album/inner.txt", "inner"}},
                              {"one/sub", "one/sub/inner.txt"}));
}

TEST_F(FileOpsWindowTest, RenameRefusalsAndTheUnchangedName)
{
    TRenform *r = f->fileOps->renform;
    const struct {
        const char *name;
        bool error;
        // Three states: empty for the row without an error, null where the message is the bare
        // line, and a text where the system's reason follows it.
        const char *reason; // in the message after the documented line, for refusals of the system
    } cases[] = {
        {"b.txt", false, ""}, {"", true, nullptr},    {".", true, nullptr},           {"..", true, nullptr},
        {"/", true, nullptr}, {"x/y", true, nullptr}, {"a.bmp", true, "File exists"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        menuOn("b.txt");
        f->fileOps->Rename1Click();
        r->Edit1->setText(QString::fromLatin1(c.name));
        // The unchanged name queues nothing, so it has to close the dialog quietly. For a.bmp the
        // full message is the bare line, then both names and the reason.
        if (c.error)
            dialogs.expectMessage(c.reason ? QStringLiteral("Error renaming file!\nCannot rename ") + one +
                                                 "b.txt to a.bmp: " + c.reason
                                           : QStringLiteral("Error renaming file!"));
        r->Button1Click();
        EXPECT_TRUE(dialogs.allAnswered());
        // A match on part of the text would also accept a message with something added, so the
        // bare line is compared whole here.
        if (c.error && !c.reason) {
            EXPECT_EQ(dialogs.shown().constLast(), "Error renaming file!");
        }
        // A refused name closes the dialog too; another try starts from the menu again.
        EXPECT_TRUE(r->isHidden());
        EXPECT_EQ(tree(), kStart);
    }
}

TEST_F(FileOpsWindowTest, RenamedPictureKeepsItsMap)
{
    TRenform *r = f->fileOps->renform;
    menuOn("a.bmp");
    f->fileOps->Rename1Click();
    r->Edit1->setText("view.bmp");
    r->Button1Click();
    // The map follows the picture's new base name, and .hidden gains a line for view.him behind
    // the one for a.him.
    EXPECT_EQ(
        tree(),
        changed(kStart,
                {{"one/view.bmp", "bmp 246"}, {"one/view.him", kMap}, {"one/.hidden", "a.him\nview.him\n"}},
                {"one/a.bmp", "one/a.him"}));
    // The sub-folder comes before the files, and neither the map nor .hidden appears in the list.
    EXPECT_EQ(captions(), (QStringList{"sub", "b.txt", "view.bmp"}));
}

TEST_F(FileOpsWindowTest, TheFileOnShowStaysOnShow)
{
    f->fileList->selectRow(int(captions().indexOf("a.bmp")));
    f->fileList->ListView1Click();
    ASSERT_EQ(f->st.shown_path, one + "a.bmp");
    // A copy taken before the move, so the comparison below shows whether the move added or
    // rewrote a history line.
    const QStringList history = f->st.hist_list;
    menuOn("a.bmp");
    folderAnswer(two);
    f->fileOps->Move1Click();
    EXPECT_TRUE(QFileInfo::exists(two + "a.bmp"));
    EXPECT_EQ(f->st.cur_file, "a.bmp");
    // The old path stays although the file now lies in two/: moving a file does not touch what is
    // on show, and the picture remains visible.
    EXPECT_EQ(f->st.shown_path, one + "a.bmp");
    EXPECT_EQ(f->st.hist_list, history);
    EXPECT_FALSE(f->Image1->isHidden());
}

TEST_F(FileOpsWindowTest, FromTheHistoryViewTheCommandsActOnTheHistoryLine)
{
    f->fileList->selectRow(int(captions().indexOf("b.txt")));
    // Showing one/b.txt puts it into the history, so the history has a line for it once the list
    // has moved on to two/.
    f->fileList->ListView1Click();
    list(two);
    f->ShowHistory();
    ASSERT_TRUE(f->st.hist_view);
    const QString folder = f->st.cur_path;
    // cur_path is not one/ here, and two/ has a b.txt of its own. The command must take the folder
    // from the history line; using cur_path would delete the wrong file.
    menuOn("b.txt");
    dialogs.expect(Kind::Question, "Are you sure you want to delete file: b.txt", Answer::Yes);
    f->fileOps->Delete1Click();
    EXPECT_EQ(tree(), changed(kStart, {}, {"one/b.txt"}));
    // The list shows the folder cur_path names, not the history.
    EXPECT_FALSE(f->st.hist_view);
    EXPECT_EQ(f->st.cur_path, folder);
}

TEST_F(FileOpsWindowTest, WithoutAMenuEntryTheCommandsDoNothing)
{
    // menuOn() has not run, so no entry is remembered and each command has to return before it
    // opens a dialog; no answers are queued for them.
    f->fileOps->Copy2Click();
    f->fileOps->Move1Click();
    f->fileOps->Delete1Click();
    f->fileOps->Rename1Click();
    EXPECT_TRUE(f->fileOps->renform->isHidden());
    EXPECT_EQ(tree(), kStart);
}

} // namespace
