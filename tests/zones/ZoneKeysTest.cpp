// The keyboard on a picture map: Tab through the zones in reading order, Enter or
// Space as a click, Esc, the map menu, and the editor's arrow keys.
#include "../shell/WindowTestBase.h"

#include "maps/HimFormat.h"
#include "maps/MapEdits.h"
#include "maps/ZoneFocus.h"
#include "maps/ZoneOrder.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <ostream>

// Stands outside the unnamed namespace because argument-dependent lookup for QString searches the
// global one.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// Gives the 19 lines of one record, so the records in a map start at 9, 28, 47 and 66. The command
// comes before the text and the kind after it; swapping them would still build a list of the right
// length.
QStringList record(const QRect &r, const QString &command, const QString &text, const QString &kind = "b0")
{
    return {QString::number(r.x()), QString::number(r.y()), QString::number(r.width()), QString::number(r.height()),
            command, "", text, kind, "", "", "MS Sans Serif", "8", "n", "0", "255", "0", "0", "0", "0"};
}

// Nine lines. The picture's place 10,20 and size 200 x 100 are in it, so a zone at 5,5 is shown at
// 15,25 when the picture has its natural size.
QStringList header()
{
    return {"1", "10", "20", "200", "100", "0", "", "", ""};
}

TEST(ZoneOrder, ReadingOrderIsTopThenLeftThenFileOrder)
{
    // In the last case the top decides first: -3 comes before 0, then -20 before 0 within the same
    // row, which gives 2, 1, 0.
    const struct {
        const char *name;
        QList<QPoint> places; // top-left of each record, in file order
        std::vector<int> order; // record indexes in reading order
    } cases[] = {
        {"file order already", {{0, 0}, {50, 0}, {0, 40}}, {0, 1, 2}},
        {"lower first in the file", {{0, 40}, {0, 0}}, {1, 0}},
        {"right before left on one row", {{90, 10}, {10, 10}}, {1, 0}},
        {"the same place keeps file order", {{5, 5}, {5, 5}, {5, 5}}, {0, 1, 2}},
        {"negative places come first", {{0, 0}, {-20, 0}, {0, -3}}, {2, 1, 0}},
    };
    for (const auto &c : cases) {
        QStringList lines = header();
        for (QPoint p : c.places)
            lines += record(QRect(p, QSize(10, 10)), "cmd", "t");
        std::vector<int> expected;
        // Turns a record index into the line offset that readingOrder returns, for example 2 into
        // 9 + 19 x 2 = 47.
        for (int i : c.order)
            expected.push_back(HimFormat::firstRecord + HimFormat::recordLines * i);
        EXPECT_EQ(ZoneOrder::readingOrder(lines), expected) << c.name;
    }
    // A record whose place is not a number cannot be walked to.
    QStringList damaged = header() + record(QRect(0, 0, 5, 5), "a", "a") + record(QRect(0, 0, 5, 5), "b", "b");
    // Only the first record loses its Top, so the second one must still be found at its own offset
    // and not move up.
    damaged[HimFormat::firstRecord + HimFormat::Top] = QStringLiteral("x");
    EXPECT_EQ(ZoneOrder::readingOrder(damaged), std::vector<int>{HimFormat::firstRecord + HimFormat::recordLines});
    EXPECT_TRUE(ZoneOrder::readingOrder(header()).empty());
}

TEST(ZoneOrder, StepsStopAtBothEnds)
{
    // Deliberately not in ascending order: a step goes by position in the list, not to the next
    // larger offset.
    const std::vector<int> order{28, 9, 47};
    EXPECT_EQ(ZoneOrder::step(order, std::nullopt, true), 28);
    EXPECT_EQ(ZoneOrder::step(order, std::nullopt, false), 47);
    EXPECT_EQ(ZoneOrder::step(order, 28, true), 9);
    EXPECT_EQ(ZoneOrder::step(order, 9, false), 28);
    // No wrap to the other end. The empty result is what tells a caller that the walk is over, so
    // that Tab can leave the picture.
    EXPECT_EQ(ZoneOrder::step(order, 47, true), std::nullopt);
    EXPECT_EQ(ZoneOrder::step(order, 28, false), std::nullopt);
    EXPECT_EQ(ZoneOrder::step(order, 66, true), 28) << "a zone that is gone starts again";
    EXPECT_EQ(ZoneOrder::step({}, std::nullopt, true), std::nullopt);
}

// The real window with a 200 x 100 picture a.bmp whose map puts it at 10,20.
struct ZoneKeysTest : WindowTest {
    // Ends in a slash, so file names are appended directly.
    QString folder = tmp.path() + QStringLiteral("/maps/");
    std::unique_ptr<TForm1> f;

    void SetUp() override
    {
        QDir().mkpath(folder);
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0})");
        f = open();
        f->show();
        // Without an active window no widget has the keyboard focus, and key() would have nothing
        // to send to.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->st.cur_path = folder;
        picture(QStringLiteral("a.bmp"), Qt::white);
        picture(QStringLiteral("b.bmp"), Qt::darkGreen);
    }

    void TearDown() override
    {
        // Some tests open a menu with a key; closing the popups here also covers a test that
        // stopped at a failed ASSERT.
        f->mapEditor->HIMGmenu->hide();
        f->fileList->PopupMenu2->hide();
        // An expected dialog that never came up fails the test here, so a test that expects a
        // question also proves that it was asked.
        EXPECT_TRUE(dialogs.allAnswered());
    }

    // 200 x 100 matches the size in header().
    void picture(const QString &name, QColor colour)
    {
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(folder + name, "BMP"));
    }

    // Goes through a real file and ShowFile, so the map is read as in normal use. The picture of
    // that name must exist already; SetUp writes a.bmp and b.bmp.
    void showMap(const QList<QStringList> &records, const QString &name = QStringLiteral("a"))
    {
        QStringList lines = header();
        for (const QStringList &r : records)
            lines += r;
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += l.toUtf8() + "\r\n";
        writeFileBytes(folder + name + QStringLiteral(".him"), bytes);
        f->st.cur_file = name + QStringLiteral(".bmp");
        f->ShowFile();
        // The loaded list must equal the written one line by line, since the tests use offsets
        // into him_list.
        ASSERT_EQ(f->st.him_list, lines);
        // Focus on the picture alone selects no zone; the first Tab after this goes to the first
        // zone in reading order.
        f->Image1->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(f->Image1->hasFocus());
    }

    // Sent to whatever has the focus at that moment, so when a Tab leaves the picture the next key
    // goes to the new control.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods); }

    QWidget *frame() const { return f->zoneFocus->frame(); }
    // The focus frame in display-area pixels, without its margin.
    QRect frameAround() const
    {
        // The frame's geometry is moved from window coordinates to those of Panel_main, the ones
        // in which the expected zones are written.
        const QRect r = frame()->geometry().translated(-f->Panel_main->mapTo(f.get(), QPoint(0, 0)));
        // The margin is 3 pixels before the zone and 4 after it: a 20 x 20 zone at 15,25 has a 27
        // x 27 frame at 12,22.
        return r.adjusted(3, 3, -4, -4);
    }
};

TEST_F(ZoneKeysTest, TabWalksTheZonesInReadingOrderShowingWhatHoverShows)
{
    // File order: bottom, top right, top left.
    showMap({record(QRect(20, 60, 30, 20), folder + "b.bmp", "Bottom"),
             record(QRect(120, 5, 40, 30), "/opt/run.exe", "Top right"),
             record(QRect(5, 5, 20, 20), "about", "Top left")});
    // Showing a map focuses no zone by itself.
    EXPECT_FALSE(f->zoneFocus->focusedZone());
    EXPECT_TRUE(frame()->isHidden());
    const struct {
        int off;
        const char *text;
        // Map position plus the picture's place: 120,5 becomes 130,25 and 20,60 becomes 30,80.
        QRect zone; // display area
    } walk[] = {{47, "Top left", {15, 25, 20, 20}}, {28, "Top right", {130, 25, 40, 30}}, {9, "Bottom", {30, 80, 30, 20}}};
    for (const auto &w : walk) {
        key(Qt::Key_Tab);
        EXPECT_EQ(f->zoneFocus->focusedZone(), w.off) << w.text;
        EXPECT_EQ(f->Label_state->text(), QString::fromLatin1(w.text));
        EXPECT_TRUE(f->Edit1->isHidden()) << "the status line shows, as for hover";
        EXPECT_EQ(f->st.zone_off, w.off);
        // Focus fills the same state as hovering does, so zone_off and zone_cmd have to follow
        // each step.
        EXPECT_EQ(f->st.zone_cmd, HimFormat::field(f->st.him_list, w.off, HimFormat::Command));
        EXPECT_EQ(f->Image1->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(frame()->isHidden()) << w.text;
        EXPECT_EQ(frameAround(), w.zone) << w.text;
        EXPECT_TRUE(f->Image1->hasFocus());
    }
    key(Qt::Key_Backtab);
    EXPECT_EQ(f->zoneFocus->focusedZone(), 28);
    // From 28 one step back reaches 47, the first in reading order, and the second one leaves the
    // zones without leaving the picture.
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    EXPECT_FALSE(f->zoneFocus->focusedZone()) << "before the first zone: the picture itself";
    EXPECT_TRUE(f->Image1->hasFocus());
    EXPECT_FALSE(f->Edit1->isHidden());
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(f->zoneFocus->focusedZone(), 28);
    // Esc clears the zone but keeps the focus on the picture, so the walk can start afresh from
    // there.
    key(Qt::Key_Escape);
    EXPECT_FALSE(f->zoneFocus->focusedZone());
    EXPECT_TRUE(frame()->isHidden());
    EXPECT_TRUE(f->st.zone_cmd.isEmpty()) << "nothing stays armed";
    EXPECT_FALSE(f->Edit1->isHidden());
    EXPECT_TRUE(f->Image1->hasFocus());

    // Past the last zone the keys go on to the next control.
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(f->zoneFocus->focusedZone(), 9);
    key(Qt::Key_Tab);
    EXPECT_FALSE(f->Image1->hasFocus());
    EXPECT_TRUE(frame()->isHidden());
    // And Shift+Tab back lands on the last zone.
    key(Qt::Key_Backtab);
    EXPECT_TRUE(f->Image1->hasFocus());
    EXPECT_EQ(f->zoneFocus->focusedZone(), 9);
    // From the picture itself Shift+Tab goes back to the control before it.
    key(Qt::Key_Escape);
    key(Qt::Key_Backtab);
    EXPECT_FALSE(f->Image1->hasFocus());
}

// A zone placed past any screen (a damaged or hostile map) is shown nowhere: the walk
// steps over it instead of stopping there for good.
TEST_F(ZoneKeysTest, TabStepsOverZonesThatAreShownNowhere)
{
    // Reading order by top is 9, 28, 66, 47. One far zone lies in the middle of the walk and the
    // other at its end, so both stepping over and leaving past a hidden zone are tried.
    showMap({record(QRect(5, 5, 20, 20), "", "First"), record(QRect(2000000000, 10, 20, 20), "", "Far"),
             record(QRect(2000000000, 90, 20, 20), "", "Far last"), record(QRect(5, 60, 20, 20), "", "Near")});
    key(Qt::Key_Tab);
    EXPECT_EQ(f->zoneFocus->focusedZone(), 9);
    key(Qt::Key_Tab);
    EXPECT_EQ(f->zoneFocus->focusedZone(), 66) << "the far zone is stepped over";
    key(Qt::Key_Tab);
    EXPECT_FALSE(f->Image1->hasFocus()) << "past the last zone that shows, on to the next control";
    // Coming back starts from the end of the order, where 47 is not shown, and has to go on to 66.
    key(Qt::Key_Backtab);
    ASSERT_TRUE(f->Image1->hasFocus());
    EXPECT_EQ(f->zoneFocus->focusedZone(), 66) << "Shift+Tab back lands on the last zone that shows";
    key(Qt::Key_Backtab);
    EXPECT_EQ(f->zoneFocus->focusedZone(), 9);
}

TEST_F(ZoneKeysTest, EnterAndSpaceAreAClickOnTheFocusedZone)
{
    const QList<QStringList> zones{record(QRect(5, 5, 20, 20), folder + "b.bmp", "To B"),
                                   record(QRect(100, 5, 20, 20), "/opt/run.exe", "Run"),
                                   record(QRect(150, 5, 20, 20), "", "Nothing")};
    for (int k : {int(Qt::Key_Return), int(Qt::Key_Space)}) {
        // Shown anew for each key, because the click before it has left b.bmp in the viewer.
        showMap(zones);
        key(Qt::Key_Tab);
        key(k);
        EXPECT_EQ(f->st.shown_path, folder + "b.bmp") << "a document opens in the viewer";
        EXPECT_EQ(f->st.hist_list.last(), folder + "b.bmp") << "and is recorded, as after a click";
    }
    showMap(zones);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    // Two Tabs reach the program zone. The count shows that opening b.bmp twice before started
    // nothing.
    ASSERT_EQ(platform.started.size(), 1);
    EXPECT_EQ(platform.started.last(), QStringLiteral("/opt/run.exe"));
    EXPECT_EQ(f->st.shown_path, folder + "a.bmp") << "the picture stays";
    key(Qt::Key_Tab);
    key(Qt::Key_Return); // no command: nothing, as a click
    EXPECT_EQ(platform.started.size(), 1);
    EXPECT_EQ(f->st.shown_path, folder + "a.bmp");

    // A changed map is offered for saving, as a click offers it.
    showMap(zones);
    // Set after showMap so that the question can only come from the key press below. The answer
    // has to be queued before that key, which brings the question up.
    f->st.map_changed = true;
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save the HIM-file"), Dialogs::Answer::No);
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    EXPECT_EQ(f->st.shown_path, folder + "b.bmp");
}

TEST_F(ZoneKeysTest, TheMenuKeyOpensTheMapMenuForTheFocusedZone)
{
    // The second zone is a text zone, so its kind and its extra menu items tell it from the first.
    showMap({record(QRect(5, 5, 20, 20), "", "One"), record(QRect(100, 5, 20, 20), "", "Two", "t1")});
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    // Menu and Shift+F10 must behave alike.
    for (auto [k, mods] : {std::pair{int(Qt::Key_Menu), Qt::KeyboardModifiers()},
                           std::pair{int(Qt::Key_F10), Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        key(k, mods);
        EXPECT_TRUE(f->mapEditor->HIMGmenu->isVisible());
        EXPECT_EQ(f->st.zone_off, 28);
        EXPECT_EQ(f->st.zone_kind, QStringLiteral("t1"));
        EXPECT_TRUE(f->mapEditor->Font2->isVisible()) << "the text zone's items";
        f->mapEditor->HIMGmenu->hide();
        // Gives the focus back after the popup. No Tab follows, so the second round also checks
        // that the zone stayed focused while the menu was open.
        f->Image1->setFocus(Qt::PopupFocusReason);
    }
}

TEST_F(ZoneKeysTest, EditorArrowsMoveAndResizeTheFocusedZoneAsADragWrites)
{
    showMap({record(QRect(10, 10, 20, 20), "", "Zone")});
    // The editor has to be on before the arrow keys change anything.
    f->mapEditor->but_workClick();
    ASSERT_TRUE(f->mapEditor->editorOn());
    // Twice the natural size: one display pixel is half a picture pixel.
    f->Image1->setGeometry(QRect(10, 20, 400, 200));
    f->Image1->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    ASSERT_EQ(f->zoneFocus->focusedZone(), 9);
    EXPECT_FALSE(f->Shape1->isHidden()) << "the editor's frame, as hover shows it";

    // Joins left, top, width and height of the record into one string, so a step can be compared
    // at a glance.
    const auto place = [&] {
        QStringList r;
        for (int i : {HimFormat::Left, HimFormat::Top, HimFormat::Width, HimFormat::Height})
            r << HimFormat::field(f->st.him_list, 9, i);
        return r.join(u' ');
    };
    // The frame at display 30,40 40x40 (surface at 10,20). Expected records follow
    // MapEdits::writeFrame of the moved frame, as a drag writes them.
    const struct {
        // Each row continues from the one before. The first Right puts the frame at 31, and (31 -
        // 10) / 2 = 10.5 is written as 10; the second puts it at 32, which gives 11. Steps taken
        // from the rounded record would stay at 10 for good, so the frame itself must be kept
        // between keys. Shift moves by 10 display pixels, while Shift with Ctrl resizes by 1.
        int key;
        Qt::KeyboardModifiers mods;
        const char *record;
        QRect frame;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, "10 10 20 20", {31, 40, 40, 40}}, // 10.5 rounds to even
        {Qt::Key_Right, Qt::NoModifier, "11 10 20 20", {32, 40, 40, 40}},
        {Qt::Key_Down, Qt::ShiftModifier, "11 15 20 20", {32, 50, 40, 40}},
        {Qt::Key_Left, Qt::ShiftModifier, "6 15 20 20", {22, 50, 40, 40}},
        {Qt::Key_Up, Qt::NoModifier, "6 14 20 20", {22, 49, 40, 40}}, // 14.5 rounds to even
        {Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, "6 14 20 20", {22, 49, 41, 40}},
        {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, "6 14 20 20", {22, 49, 40, 40}},
    };
    for (const auto &s : steps) {
        // Cleared before each key, so each one must mark the map itself, even the first, whose
        // record reads the same as before.
        f->st.map_changed = false;
        key(s.key, s.mods);
        EXPECT_EQ(place(), QString::fromLatin1(s.record)) << s.record;
        EXPECT_EQ(f->Shape1->geometry(), s.frame) << s.record;
        EXPECT_TRUE(f->st.map_changed);
        QStringList byDrag = f->st.him_list;
        // The ratio is 2.0 because the 200 wide picture is shown 400 wide. Writing the frame over
        // a copy must change nothing in the whole list, not just in the four place fields.
        MapEdits::writeFrame(byDrag, 9, s.frame, f->Image1->pos(), 2.0);
        EXPECT_EQ(byDrag, f->st.him_list) << "the same lines as a drag to that frame";
    }
    // Resizing stops at 8 x 8 display pixels.
    for (int i = 0; i < 40; ++i)
        key(Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(f->Shape1->geometry().size(), QSize(40, 8));
    EXPECT_EQ(HimFormat::field(f->st.him_list, 9, HimFormat::Height), QStringLiteral("4"));

    // The editor's menu acts on the focused zone.
    key(Qt::Key_Menu);
    ASSERT_TRUE(f->mapEditor->HIMGmenu->isVisible());
    f->mapEditor->HIMGmenu->hide();
    // Queued first, since Hint1Click asks for the new text while it runs.
    dialogs.expectValue(ScriptedDialogs::Kind::Input, QStringLiteral("Change Hint"), QStringLiteral("Renamed"));
    f->mapEditor->Hint1Click();
    EXPECT_EQ(HimFormat::field(f->st.him_list, 9, HimFormat::Text), QStringLiteral("Renamed"));
}

// The keys keep a display frame between steps; once something else has written the
// record (a delete that moved the next zone up, a drag), they start from the record.
TEST_F(ZoneKeysTest, EditorArrowsStartFromTheRecordAfterAnotherEdit)
{
    showMap({record(QRect(10, 10, 20, 20), "", "A"), record(QRect(100, 50, 20, 20), "", "B")});
    f->mapEditor->but_workClick();
    ASSERT_TRUE(f->mapEditor->editorOn());
    // Natural size, so one key press is exactly one unit in the record.
    f->Image1->setGeometry(QRect(10, 20, 200, 100));
    f->Image1->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    ASSERT_EQ(f->zoneFocus->focusedZone(), 9);
    const auto place = [&] {
        QStringList r;
        for (int i : {HimFormat::Left, HimFormat::Top, HimFormat::Width, HimFormat::Height})
            r << HimFormat::field(f->st.him_list, 9, i);
        return r.join(u' ');
    };
    key(Qt::Key_Right);
    ASSERT_EQ(place(), QStringLiteral("11 10 20 20"));

    // The focused zone is deleted: B moves up into its place.
    f->mapEditor->Delete2Click();
    ASSERT_EQ(HimFormat::field(f->st.him_list, 9, HimFormat::Text), QStringLiteral("B"));
    ASSERT_EQ(f->zoneFocus->focusedZone(), 9) << "the zone in its place has the focus";
    key(Qt::Key_Right);
    EXPECT_EQ(place(), QStringLiteral("101 50 20 20")) << "B moves from where it is";

    // A drag of the zone rewrites its record: the next key starts from there.
    key(Qt::Key_Down);
    // Written straight into the list, past the key handling: 60 - 10 = 50 and 60 - 20 = 40. The
    // Down just before made sure there was a kept frame to go out of date.
    ASSERT_TRUE(MapEdits::writeFrame(f->st.him_list, 9, QRect(60, 60, 20, 20), f->Image1->pos(), 1.0));
    ASSERT_EQ(place(), QStringLiteral("50 40 20 20"));
    key(Qt::Key_Right);
    EXPECT_EQ(place(), QStringLiteral("51 40 20 20"));

    // Zoomed between two keys: the step is taken at the new size, and moving keeps the size.
    key(Qt::Key_Plus);
    ASSERT_GT(f->Image1->width(), 200);
    // Top is left unchecked because it depends on the new zoom. Left and the size must survive the
    // change of scale unaltered.
    key(Qt::Key_Down);
    EXPECT_EQ(HimFormat::field(f->st.him_list, 9, HimFormat::Width), QStringLiteral("20"));
    EXPECT_EQ(HimFormat::field(f->st.him_list, 9, HimFormat::Height), QStringLiteral("20"));
    EXPECT_EQ(HimFormat::field(f->st.him_list, 9, HimFormat::Left), QStringLiteral("51"));
}

TEST_F(ZoneKeysTest, ArrowsDoNothingWithTheEditorOff)
{
    showMap({record(QRect(10, 10, 20, 20), "", "Zone")});
    // A focused zone gives the arrows something they could move, so the unchanged list is down to
    // the editor being off.
    key(Qt::Key_Tab);
    const QStringList before = f->st.him_list;
    key(Qt::Key_Right);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(f->st.him_list, before);
    EXPECT_FALSE(f->st.map_changed);
}

} // namespace
