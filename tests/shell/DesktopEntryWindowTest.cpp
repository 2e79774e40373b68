// Desktop entries in the window: whichever way one is asked to start, an entry the
// platform does not trust is never started, is shown as text where a file would be, and
// the status line says why. The "Control Panel" entry says when no settings program exists.
#include "WindowTestBase.h"

#include "browser/FileListModel.h"
#include "maps/ZoneController.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTextEdit>

#include <functional>

namespace {

// Both entries carry the same text, so any difference in treatment comes from the trust set for
// their paths. The Exec line also serves as the mark by which the text surface is recognised.
const QByteArray kEntry = "[Desktop Entry]\nType=Application\nName=Read me\nExec=touch /tmp/never\n";

// Opens a window on a folder with a picture, a text and two desktop entries. The tests set trust
// in `platform.entryTrust` by full path and read starts from `platform.started`; a path with no
// trust set counts as trusted. Visibility is checked with `isHidden()`, which does not need the
// window on screen.
struct DesktopEntryWindowTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/files/");
    QString readme = folder + QStringLiteral("readme.desktop");
    QString tool = folder + QStringLiteral("tool.desktop");
    std::unique_ptr<TForm1> f;

    void SetUp() override
    {
        QDir().mkpath(folder);
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::blue);
        ASSERT_TRUE(img.save(folder + QStringLiteral("a.bmp"), "BMP"));
        writeFileBytes(folder + QStringLiteral("b.txt"), "plain");
        writeFileBytes(readme, kEntry);
        writeFileBytes(tool, kEntry);
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0, "toolbar": 1})");
        f = open();
        f->st.cur_path = folder;
        // The list is filled after the files are written and `cur_path` is set, because the rows
        // are looked up in its model.
        f->FillFileList();
    }

    // Compares the whole caption, extension included, and gives -1 when no entry has it.
    int rowOf(const QString &caption) const
    {
        const QList<ListEntry> &entries = f->fileList->fileListModel->entries();
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).caption == caption)
                return i;
        }
        return -1;
    }

    // A failed assertion leaves only this helper: the test is marked as failed, but the caller
    // goes on with the old selection.
    void select(const QString &caption)
    {
        const int row = rowOf(caption);
        ASSERT_GE(row, 0) << caption.toStdString();
        f->fileList->selectRow(row);
    }

    // Shows the picture, as the state every route below starts from.
    void showPicture()
    {
        f->st.cur_path = folder;
        f->st.cur_file = QStringLiteral("a.bmp");
        f->ShowFile();
        ASSERT_FALSE(f->Image1->isHidden());
        // A known text is put in the status line, so that a reason left over from the previous
        // route cannot pass for a new one.
        f->Label_state->setText(QStringLiteral("Glimmerdeck"));
    }
};

// One way of asking for an entry to be started. `name` labels the failure messages and `run` gets
// the bare file name. Where `showsText` is false, a refused entry leaves the picture in place and
// only the status line changes.
struct Route {
    const char *name;
    std::function<void(DesktopEntryWindowTest &, const QString &name)> run;
    bool showsText; // the entry ends up on the text surface
};

const Route kRoutes[] = {
    {"click",
     [](DesktopEntryWindowTest &t, const QString &name) {
         t.select(name);
         t.f->fileList->ListView1Click();
     },
     true},
    {"Down arrow onto it",
     [](DesktopEntryWindowTest &t, const QString &name) {
         // b.txt sorts right before readme.desktop, readme.desktop before tool.desktop.
         t.select(name == QLatin1String("readme.desktop") ? QStringLiteral("b.txt") : QStringLiteral("readme.desktop"));
         // The key handler moves on from the selected row, so the selection is put one row above
         // the wanted entry. The result must be true, as the key was dealt with.
         EXPECT_TRUE(t.f->fileList->ListView1KeyDown(Qt::Key_Down));
     },
     true},
    {"double click \"Open\"",
     [](DesktopEntryWindowTest &t, const QString &name) {
         t.select(name);
         t.f->fileList->ListView1DblClick();
     },
     false},
    {"zone command",
     [](DesktopEntryWindowTest &t, const QString &name) { t.f->zones->runCommand(t.folder + name); }, true},
    {"zone command handed to the dispatcher",
     [](DesktopEntryWindowTest &t, const QString &name) { t.f->ShowFile(t.folder + name); }, false},
};

} // namespace

TEST_F(DesktopEntryWindowTest, AnUntrustedEntryIsNeverStartedAndShownAsTextWithTheReason)
{
    // The Down arrow route depends on these neighbours: if the sort order changed, it would land
    // on another file, so the test stops here.
    ASSERT_EQ(rowOf(QStringLiteral("b.txt")) + 1, rowOf(QStringLiteral("readme.desktop")));
    ASSERT_EQ(rowOf(QStringLiteral("readme.desktop")) + 1, rowOf(QStringLiteral("tool.desktop")));
    platform.entryTrust[readme] = EntryTrust::NotExecutable;
    for (const Route &route : kRoutes) {
        showPicture();
        // The record of starts is shared by all the routes, so it is emptied before each one.
        platform.started.clear();
        route.run(*this, QStringLiteral("readme.desktop"));
        EXPECT_TRUE(platform.started.isEmpty()) << route.name << ": " << platform.started.join(u' ').toStdString();
        EXPECT_EQ(f->Label_state->text(), QStringLiteral("Not executable")) << route.name;
        if (route.showsText) {
            EXPECT_FALSE(f->RichEdit1->isHidden()) << route.name;
            EXPECT_TRUE(f->Image1->isHidden()) << route.name;
            EXPECT_TRUE(f->RichEdit1->toPlainText().contains(QStringLiteral("Exec=touch /tmp/never"))) << route.name;
            EXPECT_EQ(f->Edit1->text(), QStringLiteral("readme.desktop")) << route.name;
            EXPECT_EQ(f->st.shown_path, readme) << route.name;
            EXPECT_EQ(f->st.view_kind, ViewKind::Text) << route.name;
        } else {
            EXPECT_FALSE(f->Image1->isHidden()) << route.name << ": the picture stays";
            EXPECT_EQ(f->Edit1->text(), QStringLiteral("a.bmp")) << route.name;
        }
    }
}

TEST_F(DesktopEntryWindowTest, ATrustedEntryIsStartedByEveryRoute)
{
    // The other entry is refused on purpose. Trust must be looked up for the path asked for, and
    // the Down arrow route passes from this entry to tool.desktop without starting it.
    platform.entryTrust[readme] = EntryTrust::NotYours;
    for (const Route &route : kRoutes) {
        showPicture();
        platform.started.clear();
        route.run(*this, QStringLiteral("tool.desktop"));
        // Comparing the whole list also catches an entry started twice by one route.
        EXPECT_EQ(platform.started, QStringList{tool}) << route.name;
        EXPECT_EQ(f->Label_state->text(), QStringLiteral("Glimmerdeck")) << route.name;
        EXPECT_FALSE(f->Image1->isHidden()) << route.name << ": the picture stays";
    }
}

TEST_F(DesktopEntryWindowTest, AZoneAddressEndingLikeAnEntryIsStillAnAddress)
{
    const QString address = QStringLiteral("http://example.org/menu.desktop");
    // Were the address taken for a desktop entry because of its ending, this verdict would refuse
    // it and nothing would be opened.
    platform.entryTrust[address] = EntryTrust::Unreadable;
    showPicture();
    f->zones->runCommand(address);
    EXPECT_EQ(platform.opened, QStringList{address});
    EXPECT_EQ(f->st.cur_path, folder);
    EXPECT_FALSE(f->Image1->isHidden());
}

TEST_F(DesktopEntryWindowTest, EachReasonHasItsOwnStatusText)
{
    QStringList seen;
    for (EntryTrust trust : {EntryTrust::Unreadable, EntryTrust::WritableByAll, EntryTrust::NotYours,
                             EntryTrust::NotExecutable}) {
        // The verdict for the same path is replaced each round, so the window has to ask again on
        // each click and not keep an earlier answer.
        platform.entryTrust[readme] = trust;
        showPicture();
        select(QStringLiteral("readme.desktop"));
        f->fileList->ListView1Click();
        const QString status = f->Label_state->text();
        EXPECT_FALSE(status.isEmpty() || status == QLatin1String("Glimmerdeck"));
        // Two reasons sharing one text would leave the user unable to tell them apart, so each new
        // text is compared with those already seen.
        EXPECT_FALSE(seen.contains(status)) << status.toStdString();
        // Read whole in the status line at the window's font.
        EXPECT_LE(f->Label_state->fontMetrics().horizontalAdvance(status), f->Label_state->width()) << status.toStdString();
        seen.append(status);
    }
    EXPECT_TRUE(platform.started.isEmpty());
}

TEST_F(DesktopEntryWindowTest, ControlPanelSaysSoWhenNoSettingsProgramIsFound)
{
    // The "Control Panel" entry is looked for in the top level list, so the list is switched there
    // before the loop.
    f->fileList->Label10Click();
    ASSERT_TRUE(f->fileList->topLevelShown());
    for (bool found : {true, false}) {
        platform.controlPanelFound = found;
        // Reset each round: when a program is found the click must leave this text alone, and when
        // none is found it must replace it.
        f->Label_state->setText(QStringLiteral("Glimmerdeck"));
        select(QStringLiteral("Control Panel"));
        f->fileList->ListView1Click();
        EXPECT_EQ(f->Label_state->text(),
                  found ? QStringLiteral("Glimmerdeck") : QStringLiteral("No settings app"));
        EXPECT_LE(f->Label_state->fontMetrics().horizontalAdvance(f->Label_state->text()), f->Label_state->width());
    }
    // Opening is attempted in both rounds, so the message comes from the failed attempt and not
    // from skipping it.
    EXPECT_EQ(platform.controlPanelOpened, 2);
}
