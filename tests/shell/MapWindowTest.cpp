/*
 * Shows pictures that have a HIM map beside them and checks how the map is read, painted, saved,
 * hidden and deleted. The fixture opens a window of known size and writes two white pictures; a
 * test then writes a map from mapLines(), sets the file name and has the window show it. The
 * window keeps the map's lines in st.him_list, the file in st.him_file and unsaved changes in
 * st.map_changed, and the tests set the last two by hand to force a case. Questions and errors
 * must be queued in dialogs before the step that raises them.
 */
#include "WindowTestBase.h"

#include "maps/HimFormat.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>

namespace {

// The folder is built from the base fixture's temporary directory, which exists by then because
// base classes are constructed first. For the same reason the window is destroyed before the base
// fixture's members.
struct MapWindowTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/maps/");
    std::unique_ptr<TForm1> f;

    // The fixed size makes the centre predictable: the display area is 800 - 156 = 644 wide and
    // 600 high, so its middle is 322,300. The pictures are white so that anything painted on them
    // stands out.
    void SetUp() override
    {
        QDir().mkpath(folder);
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0})");
        f = open();
        f->st.cur_path = folder;
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        ASSERT_TRUE(img.save(folder + QStringLiteral("desk.bmp"), "BMP"));
        ASSERT_TRUE(img.save(folder + QStringLiteral("other.bmp"), "BMP"));
    }

    // Every line, the last one too, ends in CR LF. Saved files are compared with this byte for
    // byte.
    static QByteArray him(const QStringList &lines)
    {
        QByteArray out;
        for (const QString &l : lines)
            out += l.toUtf8() + "\r\n";
        return out;
    }

    // A header placing the surface at 10,20 at 400x200 on colour 255 (red),
    // then one text zone in blue at 5,5 and one plain zone.
    QStringList mapLines() const
    {
        // The header has 9 lines, with indexes 0 to 8, and each zone adds 19. Field n of the first
        // zone is thus at index 9 + n. The keep6 and keep7 entries are there to show that saving
        // carries them over.
        return {"1", "10", "20", "400", "200", "255", "keep6", "keep7", "",
                // text zone
                "5", "5", "60", "14", "", "", "Hello", "t1", "", "", "DejaVu Sans", "20", "b", "16711680", "0",
                "0", "0", "0", "0",
                // plain zone
                "100", "50", "20", "20", "/bin/true", "", "hint", "zz", "", "", "MS Sans Serif", "8", "n", "0",
                "255", "0", "0", "0", "0"};
    }

    // ShowFile() takes no name; it works from cur_path and cur_file, so the name has to be set
    // first.
    void show(const QString &name)
    {
        f->st.cur_file = name;
        f->ShowFile();
    }
};

} // namespace

TEST_F(MapWindowTest, MapPlacesTheSurfaceColoursTheAreaAndPaintsItsZones)
{
    writeFileBytes(folder + QStringLiteral("desk.him"), him(mapLines()));
    show(QStringLiteral("desk.bmp"));
    EXPECT_EQ(f->st.him_file, folder + QStringLiteral("desk.him"));
    // Header and two zones: 9 + 38 = 47 lines.
    EXPECT_EQ(f->st.him_list.size(), 9 + 2 * 19);
    EXPECT_EQ(f->Image1->geometry(), QRect(10, 20, 400, 200));
    EXPECT_EQ(f->Panel_main->color(), QColor(255, 0, 0));
    const QImage shown = f->Image1->picture().image();
    // The map sets the size of the control to 400x200, while the picture in it keeps its own
    // 200x100 pixels.
    ASSERT_EQ(shown.size(), QSize(200, 100));
    // Counts strongly blue pixels around the text instead of comparing exact ones, since the shape
    // of the letters depends on the fonts installed.
    int blue = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            blue += qBlue(shown.pixel(x, y)) > 200 && qRed(shown.pixel(x, y)) < 80;
    EXPECT_GT(blue, 20) << "the text zone is painted into the picture";
    // Zones are painted only into the copy on show; Image_buf keeps the picture as loaded, so
    // zones can be painted anew from a blank one.
    EXPECT_EQ(f->Image_buf->picture().image().pixel(10, 10), qRgb(255, 255, 255)) << "the loaded picture is untouched";

    // Both pictures of one name share the map; "other" has none and is centred on imgcolor.
    show(QStringLiteral("other.bmp"));
    EXPECT_TRUE(f->st.him_list.isEmpty());
    // Half the picture's size is taken off the centre, which puts the corner at 222,250.
    EXPECT_EQ(f->Image1->geometry(), QRect(322 - 100, 300 - 50, 200, 100));
    EXPECT_EQ(f->Panel_main->color(), QColor(Qt::black));
}

// One bad field drops the whole map, the sound second zone and the header's placing included. The
// picture itself still appears, centred.
TEST_F(MapWindowTest, DamagedMapIsShownWithoutZonesAndReportedOnce)
{
    QStringList lines = mapLines();
    lines[9 + 1] = QStringLiteral("five"); // the text zone's top is not a number
    writeFileBytes(folder + QStringLiteral("desk.him"), him(lines));
    dialogs.expectMessage(QStringLiteral("line 11"));
    show(QStringLiteral("desk.bmp"));
    EXPECT_TRUE(f->st.him_list.isEmpty());
    EXPECT_EQ(f->Image1->picture().image().pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(f->Image1->geometry(), QRect(322 - 100, 300 - 50, 200, 100));
    // The file is still damaged, but no message is queued for this second showing.
    show(QStringLiteral("desk.bmp")); // no second message
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("desk.him")), him(lines)) << "the damaged file is left alone";
}

// Only the four header lines for position and size may change; colour, the unused lines and all
// zones must come back as they were.
TEST_F(MapWindowTest, SavingKeepsEveryLineButTheHeaderAndHidesTheFile)
{
    const QByteArray before = him(mapLines());
    writeFileBytes(folder + QStringLiteral("desk.him"), before);
    show(QStringLiteral("desk.bmp"));
    f->Image1->setGeometry(1, 2, 300, 150);
    f->mapEditor->SaveHIMfile1->trigger();
    QStringList expected = mapLines();
    expected[1] = QStringLiteral("1");
    expected[2] = QStringLiteral("2");
    expected[3] = QStringLiteral("300");
    expected[4] = QStringLiteral("150");
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("desk.him")), him(expected));
    // The map is hidden by putting its name into the folder's .hidden file.
    EXPECT_TRUE(readFileBytes(folder + QStringLiteral(".hidden")).contains("desk.him"));
    f->mapEditor->SaveHIMfile1->trigger(); // twice in a row
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("desk.him")), him(expected));
    // Saving again must not add the name a second time.
    EXPECT_EQ(readFileBytes(folder + QStringLiteral(".hidden")).count("desk.him"), 1);
}

TEST_F(MapWindowTest, IconZonesAndHidingTheSavedMapGoThroughThePlatform)
{
    const QString tool = folder + QStringLiteral("tool.exe");
    // The content is no picture, so the icon can only come from the platform.
    writeFileBytes(tool, "MZ");
    QStringList lines = mapLines();
    QStringList icon = HimFormat::newIconRecord(QPoint(30, 40));
    icon[HimFormat::PicturePath] = tool;
    HimFormat::appendRecord(lines, icon);
    writeFileBytes(folder + QStringLiteral("desk.him"), him(lines));
    show(QStringLiteral("desk.bmp"));

    ASSERT_FALSE(platform.icons.asked.isEmpty());
    // The same file may be asked for more than once, but no other: the count for this file must
    // equal the number of all requests.
    EXPECT_EQ(platform.icons.asked.count(tool), platform.icons.asked.size()) << "only the icon zone's file";
    const QImage shown = f->Image1->picture().image();
    EXPECT_EQ(shown.pixel(30, 40), FakeIcons::colour);
    // The icon is 32 pixels square with its corner at 30,40, so 61,71 is the last pixel inside and
    // 62,72 the first outside.
    EXPECT_EQ(shown.pixel(61, 71), FakeIcons::colour);
    EXPECT_EQ(shown.pixel(62, 72), qRgb(255, 255, 255));

    f->mapEditor->SaveHIMfile1->trigger();
    using Hide = std::pair<QString, QString>;
    EXPECT_EQ(platform.folders.hides, (QList<Hide>{{folder, QStringLiteral("desk.him")}}));
}

TEST_F(MapWindowTest, ZonePictureThatCannotBeDrawnIsNamedInTheStatusLine)
{
    const QString broken = folder + QStringLiteral("broken.bmp");
    const QString good = folder + QStringLiteral("good.bmp");
    writeFileBytes(broken, "BM not a bitmap");
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(good, "BMP"));
    QStringList lines = mapLines();
    // The same broken file is used twice: the status line names one and counts the other as "1
    // more". The good picture must not be counted.
    for (const QString &path : {good, broken, broken}) {
        QStringList zone = HimFormat::newIconRecord(QPoint(30, 40));
        zone[HimFormat::PicturePath] = path;
        HimFormat::appendRecord(lines, zone);
    }
    writeFileBytes(folder + QStringLiteral("desk.him"), him(lines));
    show(QStringLiteral("desk.bmp"));
    const QString status = f->Label_state->text();
    EXPECT_TRUE(status.contains(QStringLiteral("broken.bmp"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("cannot be drawn"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("1 more"))) << status.toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "said, not asked";

    // A map whose pictures all draw says nothing of the kind.
    f->Label_state->clear();
    lines = mapLines();
    QStringList zone = HimFormat::newIconRecord(QPoint(30, 40));
    zone[HimFormat::PicturePath] = good;
    HimFormat::appendRecord(lines, zone);
    writeFileBytes(folder + QStringLiteral("desk.him"), him(lines));
    show(QStringLiteral("desk.bmp"));
    EXPECT_FALSE(f->Label_state->text().contains(QStringLiteral("cannot be drawn")));
}

// A switch to another picture first settles the changed map. Only a "No" or a save that worked
// lets it go on.
TEST_F(MapWindowTest, LeavingAChangedMapAsksAndAFailedSaveKeepsThePictureOnShow)
{
    writeFileBytes(folder + QStringLiteral("desk.him"), him(mapLines()));
    show(QStringLiteral("desk.bmp"));

    // No: nothing written, the flag is cleared and the next picture is shown.
    f->st.map_changed = true;
    f->Image1->setGeometry(0, 0, 50, 50);
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save the HIM-file for this picture?"),
                   Dialogs::Answer::No);
    show(QStringLiteral("other.bmp"));
    EXPECT_FALSE(f->st.map_changed);
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("desk.him")), him(mapLines()));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("other.bmp"));

    // Yes with a map that cannot be written: the error names the file, the switch is
    // abandoned, the flag stays set.
    show(QStringLiteral("desk.bmp"));
    // Redirects the save to a name that is then taken by a folder, so opening it for writing must
    // fail.
    f->st.him_file = folder + QStringLiteral("blocked.him");
    QDir().mkpath(f->st.him_file); // a folder where the file should go
    f->st.map_changed = true;
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save the HIM-file"), Dialogs::Answer::Yes);
    dialogs.expectError(folder + QStringLiteral("blocked.him"));
    f->st.cur_file = QStringLiteral("other.bmp");
    guarded(dialogs, [&] { f->ShowFile(); });
    EXPECT_TRUE(f->st.map_changed);
    // cur_file already says other.bmp, but what is on show is still desk.bmp. With the flag still
    // set, the changes are not given up.
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("desk.bmp"));
    EXPECT_EQ(f->st.shown_path, folder + QStringLiteral("desk.bmp"));
}

// Deleting shows the picture again, and the changed flag is still set at that point, so the
// question about saving follows. Answering Yes writes the map held in memory back to disk.
TEST_F(MapWindowTest, DeletingAChangedMapAsksToDeleteThenToSave)
{
    writeFileBytes(folder + QStringLiteral("desk.him"), him(mapLines()));
    show(QStringLiteral("desk.bmp"));
    f->st.map_changed = true;
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Delete the HIM-file for this picture?"),
                   Dialogs::Answer::Yes);
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save the HIM-file for this picture?"),
                   Dialogs::Answer::Yes);
    f->mapEditor->DeleteHIMfile1->trigger();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("desk.him"))) << "written anew after the deletion";
    EXPECT_EQ(f->st.him_list.size(), 9 + 2 * 19);

    // Without changes: deleted, and the picture comes back centred without zones.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Delete the HIM-file"), Dialogs::Answer::Yes);
    f->mapEditor->DeleteHIMfile1->trigger();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("desk.him")));
    EXPECT_TRUE(f->st.him_list.isEmpty());
    // Nothing is queued in dialogs here, so a question would have no answer waiting.
    f->mapEditor->DeleteHIMfile1->trigger(); // no file: no question
}
