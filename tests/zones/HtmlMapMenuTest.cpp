/*
 * Runs the HTML import and export items of the map menu on a real window with scripted file
 * dialogs. SetUp puts one white picture into a temporary folder and shows it; the tests then
 * compare the zone list in f->st.him_list with pages in that folder. Import has to scale a page's
 * areas down to picture pixels, export has to scale zones up to the size on screen, and neither
 * may write the map file. A dialog's answer must be queued before the item is triggered.
 */
#include "../shell/WindowTestBase.h"

#include "maps/HimFile.h"
#include "maps/HimFormat.h"
#include "maps/HtmlImport.h"
#include "picture/surface/PictureSurface.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace
{

// The map menu's page items on the real window, showing a bare 200 x 100 picture.
struct HtmlMapMenuTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/maps/");
    std::unique_ptr<TForm1> f;
    MapEditorController *ed = nullptr;

    void SetUp() override
    {
        QDir().mkpath(folder);
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0})");
        f = open();
        ed = f->mapEditor;
        f->st.cur_path = folder;
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        ASSERT_TRUE(img.save(folder + QStringLiteral("a.bmp"), "BMP"));
        f->st.cur_file = QStringLiteral("a.bmp");
        f->ShowFile();
    }
    void TearDown() override { EXPECT_TRUE(dialogs.allAnswered()); }

    void editorOn()
    {
        // The caption names the mode now on, so the click has to turn "work" into "edit". Call
        // this only with the editor off, as the button toggles.
        QTest::mouseClick(ed->but_work, Qt::LeftButton);
        ASSERT_EQ(ed->but_work->text(), QStringLiteral("edit"));
    }
};

TEST_F(HtmlMapMenuTest, ImportAppendsZonesAndWritesNothing)
{
    EXPECT_EQ(ed->ImportHTML1->text(), QStringLiteral("Import HTML image map\u2026"));
    EXPECT_EQ(ed->ExportHTML1->text(), QStringLiteral("Export as HTML page\u2026"));
    for (const bool on : {false, true}) {
        if (on)
            editorOn();
        ed->HIMGmenuPopup();
        EXPECT_TRUE(ed->ImportHTML1->isVisible()) << on;
        EXPECT_TRUE(ed->ExportHTML1->isVisible()) << on;
    }
    QTest::mouseClick(ed->but_work, Qt::LeftButton); // off again: the import switches it on
    ASSERT_EQ(ed->but_work->text(), QStringLiteral("work"));

    // Shown at twice the picture's size: the zones come back in picture pixels.
    writeFileBytes(folder + "page.html",
                   "<img src=\"a.bmp\" usemap=\"#m\" width=\"400\" height=\"200\"><map name=\"m\">"
                   "<area shape=\"rect\" coords=\"20,20,100,60\" href=\"note.txt\" title=\"Note\">"
                   "<area shape=\"circle\" coords=\"200,100,20\" href=\"https://example.org/\" alt=\"Web\"></map>");
    dialogs.expectValue(ScriptedDialogs::Kind::OpenFile, QStringLiteral("Import HTML image map"),
                        QVariant::fromValue(Dialogs::FileChoice{folder + "page.html", 0}));
    ed->ImportHTML1->trigger();
    EXPECT_EQ(ed->but_work->text(), QStringLiteral("edit"));
    EXPECT_FALSE(ed->but_newzone->isHidden());
    const QStringList &lines = f->st.him_list;
    ASSERT_EQ(HimFormat::recordCount(lines), 2);
    // Nine header lines come first, then records of 19, so the second starts at 28. The areas land
    // in reverse order, the circle first: centre 200,100 and radius 20 give the box 180,80 to
    // 220,120, which halved is 90,40 with size 20 x 20.
    EXPECT_EQ(lines.mid(9, 8), (QStringList{"90", "40", "20", "20", "https://example.org/", "", "Web", "b0"}));
    // The rectangle 20,20 to 100,60 halves to 10,10 and 40 x 20. Its relative link is joined to
    // the page's folder, while the web address above stays as it is and leaves the folder field
    // empty.
    EXPECT_EQ(lines.mid(28, 8), (QStringList{"10", "10", "40", "20", folder + "note.txt", folder, "Note", "b0"}));
    EXPECT_TRUE(f->st.map_changed);
    EXPECT_TRUE(f->Label_state->text().contains(QStringLiteral("bounding rectangle"))) << f->Label_state->text().toStdString();
    EXPECT_FALSE(HimFile::exists(folder + "a.him")) << "nothing is written until the map is saved";

    // A page without a map is an error box; the map stays as it was.
    writeFileBytes(folder + "none.html", "<p>nothing here");
    dialogs.expectValue(ScriptedDialogs::Kind::OpenFile, QString(),
                        QVariant::fromValue(Dialogs::FileChoice{folder + "none.html", 0}));
    dialogs.expectError(QStringLiteral("holds no image map"));
    // lines is a reference to the live list, so a copy is needed to notice a change.
    const QStringList before = lines;
    ed->ImportHTML1->trigger();
    EXPECT_EQ(f->st.him_list, before);
}

TEST_F(HtmlMapMenuTest, ExportWritesThePageOfTheMapAsShown)
{
    editorOn();
    QStringList record = HimFormat::newZoneRecord(QPoint(10, 10));
    record[HimFormat::Width] = "30";
    record[HimFormat::Height] = "20";
    record[HimFormat::Command] = "quit";
    record[HimFormat::Text] = "Quit";
    HimFormat::appendRecord(f->st.him_list, record);
    // Cancelled: nothing is written.
    dialogs.expectValue(ScriptedDialogs::Kind::SaveFile, QStringLiteral("Export as HTML page"), QVariant());
    ed->ExportHTML1->trigger();
    EXPECT_FALSE(QFileInfo::exists(folder + "a.html"));

    f->Image1->setGeometry(f->Image1->x(), f->Image1->y(), 400, 200); // zoomed in, not saved
    dialogs.expectValue(ScriptedDialogs::Kind::SaveFile, QStringLiteral("Export as HTML page"),
                        QVariant::fromValue(Dialogs::FileChoice{folder + "out.html", 0}));
    ed->ExportHTML1->trigger();
    const HtmlImport::Scan page = HtmlImport::scan(readFileBytes(folder + "out.html"));
    ASSERT_EQ(page.maps.size(), 1);
    ASSERT_EQ(page.maps[0].areas.size(), 1);
    // Image1 at 400 x 200 shows the picture at zoom 2, so the zone at 10,10 sized 30 x 20 gets the
    // corners 20,20 and (10 + 30) * 2, (10 + 20) * 2.
    EXPECT_EQ(page.maps[0].areas[0].coords, "20,20,80,60");
    EXPECT_FALSE(page.maps[0].areas[0].href.has_value()) << "a built-in word is inert";
    EXPECT_EQ(page.maps[0].areas[0].title, "Quit");
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("Exported out.html"));
    // The test put the record into the list directly and not through the editor, so a flag set
    // here would come from the export.
    EXPECT_FALSE(f->st.map_changed) << "exporting is no edit";
    EXPECT_FALSE(HimFile::exists(folder + "a.him"));
}

} // namespace
