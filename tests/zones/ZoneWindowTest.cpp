/*
 * Drives the viewer window with simulated pointer moves and clicks, and checks how the zones of a
 * picture's map react: what a move over them shows and what a release on them starts. A test
 * describes its zones as Zone values, which are written out as a map file beside the picture and
 * loaded with it through ShowFile(). A move then looks up the zone under the pointer and leaves
 * its command in f->st.zone_cmd, and the following release acts on that, so the order load, move,
 * click matters throughout. Results are read back from the window's controls, from the shared
 * state f->st, and from what platform and dialogs recorded. Behaviour with many variants is held
 * in parameter tables, one fixture class per table.
 */
#include "../shell/WindowTestBase.h"

#include "browser/FileListModel.h"
#include "maps/ZoneController.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it sits in the global namespace
// beside QString and not in the unnamed one below. With it a failed comparison prints readable
// text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// One zone as a test describes it; the defaults give an ordinary zone with a hint, so most tests
// set only the rectangle and command. The tests use kind "b0" for ordinary zones and "t1" for text
// zones.
struct Zone {
    QRect rect; // picture pixels
    QString command;
    QString text = QStringLiteral("hint");
    QString kind = QStringLiteral("b0");
};

// Builds the 19 lines that one zone takes up in a map file. Fields are known by position only: x,
// y, width and height come first, the command is at index 4, the text at 6 and the kind at 7.
// Adding or dropping a line here shifts every later zone and breaks the 9 + 19 * n sizes and the
// zone_off values the tests expect.
QStringList zoneRecord(const Zone &z)
{
    return {QString::number(z.rect.x()),
            QString::number(z.rect.y()),
            QString::number(z.rect.width()),
            QString::number(z.rect.height()),
            z.command,
            "",
            z.text,
            z.kind,
            "",
            "",
            "MS Sans Serif",
            "8",
            "n",
            "0",
            "255",
            "0",
            "0",
            "0",
            "0"};
}

// The real window showing 200 x 100 pictures from a temporary folder; a map puts
// the surface at 10,20 at the picture's natural size.
struct ZoneWindowTest : WindowTest {
    // Ends in a slash because file names are appended to it directly, here and in the expected
    // paths.
    QString folder = tmp.path() + QStringLiteral("/maps/");
    // The fixture owns the window. As a member of the derived struct it is destroyed before the
    // WindowTest base, so what the base holds outlives it.
    std::unique_ptr<TForm1> f;
    // Goes into the map header, and it is why an expected frame in the display area is the zone's
    // rectangle shifted by 10,20.
    static constexpr QPoint surfaceAt{10, 20};

    void SetUp() override
    {
        QDir().mkpath(folder);
        // The settings are stored before open() creates the window, giving each test the same
        // starting size and place.
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0})");
        f = open();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        f->st.cur_path = folder;
        writePicture(folder + QStringLiteral("a.bmp"));
    }

    void TearDown() override
    {
        // Right clicks in the click table leave this pop-up open, so it is closed before the next
        // test starts.
        f->mapEditor->HIMGmenu->hide();
        // An error announced with expectError() that never appeared makes the test fail here.
        EXPECT_TRUE(dialogs.allAnswered());
    }

    static void writePicture(const QString &path)
    {
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        // ASSERT_TRUE needs a function returning void and leaves only that function, so a caller
        // goes on after a failed save.
        ASSERT_TRUE(img.save(path, "BMP"));
    }

    static void writeMap(const QString &path, const QList<Zone> &zones)
    {
        QStringList lines{
            "1", QString::number(surfaceAt.x()), QString::number(surfaceAt.y()), "200", "100", "0", "", "",
            ""};
        for (const Zone &z : zones)
            lines += zoneRecord(z);
        QByteArray bytes;
        // Empty fields must still produce a line of their own, since the reader counts lines. A
        // null QString command becomes an empty byte array and so a blank line.
        for (const QString &l : lines)
            bytes += l.toUtf8() + "\r\n";
        writeFileBytes(path, bytes);
    }

    // The map shares the picture's base name, a.him for a.bmp, and has to be on disk before
    // ShowFile() runs. The size check proves that the map was really loaded: two zones give 9 + 38
    // = 47 lines.
    void showMap(const QList<Zone> &zones)
    {
        writeMap(folder + QStringLiteral("a.him"), zones);
        show(QStringLiteral("a.bmp"));
        ASSERT_EQ(f->st.him_list.size(), 9 + 19 * zones.size());
    }

    // Sets the file name only; the folder comes from cur_path, so a test that has moved to another
    // folder must set that back first.
    void show(const QString &name)
    {
        f->st.cur_file = name;
        f->ShowFile();
    }

    // The window system drops a move to where the pointer already is, and the
    // pointer's last place outlives a test: the first move of a test, or one to
    // the same point again, comes from a corner of the bare display area.
    void hover(QPoint p)
    {
        if (!lastHover || *lastHover == p)
            QTest::mouseMove(f->Panel_main, QPoint(2, 2));
        QTest::mouseMove(f->Image1, p);
        lastHover = p;
    }
    // Knows only about moves made through hover(). Direct QTest::mouseClick calls do not update
    // it.
    std::optional<QPoint> lastHover;

    // Moves first, because a release acts on the zone found by the last move and finds nothing by
    // itself. Tests that need a release without a fresh move call QTest::mouseClick directly.
    void click(Qt::MouseButton button, QPoint p)
    {
        hover(p);
        QTest::mouseClick(f->Image1, button, Qt::NoModifier, p);
    }

    // The tests take the hand cursor as the sign that a zone was hit while the editor is off.
    Qt::CursorShape cursor() const { return f->Image1->cursor().shape(); }

    // The map editor's switch, as the editor shows it while it is on.
    void switchEditorOn()
    {
        f->mapEditor->but_work->setText(QStringLiteral("edit"));
    }

    // Screen position expected for the zone menu when it opens at surface point p. geometry()
    // leaves out the window frame, and the two pos() values are each relative to their parent, so
    // the offsets simply add up.
    QPoint menuPosFor(QPoint p) const
    {
        return f->geometry().topLeft() + f->Panel_main->pos() + f->Image1->pos() + p;
    }
};

TEST_F(ZoneWindowTest, HoverNamesTheZoneAndLeavingItDisarmsTheCommand)
{
    showMap({{QRect(0, 0, 10, 10), QStringLiteral("/opt/run.exe"), QStringLiteral("Corner zone")}});
    f->st.bar_autohide = true;
    // Open pop-ups, away from the zone.
    f->Panel_SS->move(300, 300);
    f->Panel_SS->show();
    f->Panel_zoom->move(300, 400);
    f->Panel_zoom->show();
    f->chrome->Label_new->setText(QStringLiteral("new"));
    f->chrome->Label14->setText(QStringLiteral("14"));

    // Edges are inclusive at both ends: a zone at 0 with width 10 covers 0 to 10, which is eleven
    // positions, and 11 is the first miss. This differs from QRect::contains(), for which 9 would
    // be the last hit.
    hover({10, 10}); // the far corner is inside
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("Corner zone"));
    EXPECT_TRUE(f->Edit1->isHidden());
    EXPECT_EQ(f->Shape1->geometry(), QRect(10, 20, 10, 10));
    EXPECT_TRUE(f->Shape1->isHidden()) << "the frame is the editor's";
    // zone_off is the line at which the hit zone's record begins; the first record follows the
    // nine header lines.
    EXPECT_EQ(f->st.zone_off, 9);
    EXPECT_EQ(f->st.zone_kind, QStringLiteral("b0"));
    EXPECT_EQ(f->st.zone_cmd, QStringLiteral("/opt/run.exe"));
    EXPECT_EQ(f->Image1->toolTip(), QStringLiteral("Corner zone"));
    // The stored pointer position is in the display area, not on the surface: 10 + 10 across and
    // 10 + 20 down.
    EXPECT_EQ(f->st.mouse_x, 20);
    EXPECT_EQ(f->st.mouse_y, 30);
    EXPECT_TRUE(f->Panel_SS->isHidden());
    EXPECT_TRUE(f->Panel_zoom->isHidden());
    EXPECT_TRUE(f->chrome->Label_new->text().isEmpty());
    EXPECT_TRUE(f->chrome->Label14->text().isEmpty());
    EXPECT_EQ(f->Panel1->width(), 7);

    hover({11, 10});
    EXPECT_EQ(cursor(), Qt::ArrowCursor);
    EXPECT_TRUE(f->st.zone_cmd.isEmpty());
    EXPECT_TRUE(f->st.zone_kind.isEmpty());
    EXPECT_TRUE(f->Image1->toolTip().isEmpty());
    EXPECT_EQ(f->st.zone_off, 9) << "kept until the next hit";
    EXPECT_TRUE(f->Edit1->isHidden()) << "the hand of the previous move keeps the box hidden once more";
    // The box's visibility lags one move behind, as it depends on the cursor left by the previous
    // one. The move to 11,10 began with the hand; this one begins with the arrow, so the box comes
    // back.
    hover({12, 10});
    EXPECT_FALSE(f->Edit1->isHidden());

    // A release away from the zone runs nothing.
    QTest::mouseClick(f->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(12, 10));
    EXPECT_TRUE(platform.started.isEmpty());
}

// One surface size with a point that must hit the 10 x 10 zone and points just past its edges that
// must not. The hit and the misses are surface coordinates, while the frame also includes the
// offset of the surface.
struct ZoomHitCase {
    const char *name;
    QSize surface;
    QPoint hit;
    QRect frame; // in the display area
    QList<QPoint> misses;
};

void PrintTo(const ZoomHitCase &c, std::ostream *os)
{
    *os << c.name;
}

class ZoneZoomTest : public ZoneWindowTest, public ::testing::WithParamInterface<ZoomHitCase>
{
};

// Resizes the surface after loading, so the ratio has to come from its present width over the
// picture's 200 pixels. At width 400 the ratio is 2 and the zone's edge moves from 10 to 20,
// making 20 a hit and 21 a miss. The frame's origin stays at 10,20, because only the zone is
// scaled and not the surface's place.
TEST_P(ZoneZoomTest, ZonesScaleWithTheSurfaceByTheHorizontalRatio)
{
    const ZoomHitCase &c = GetParam();
    showMap({{QRect(0, 0, 10, 10), QStringLiteral("/opt/run.exe")}});
    f->Image1->resize(c.surface);
    hover(c.hit);
    EXPECT_EQ(cursor(), Qt::PointingHandCursor) << c.name;
    EXPECT_EQ(f->Shape1->geometry(), c.frame) << c.name;
    EXPECT_DOUBLE_EQ(f->st.zoom_k, c.surface.width() / 200.0);
    // The misses come after the hit on purpose: the first of them also shows that leaving the zone
    // clears a command that was armed.
    for (const QPoint &p : c.misses) {
        hover(p);
        EXPECT_EQ(cursor(), Qt::ArrowCursor) << c.name << " at " << p.x() << "," << p.y();
        EXPECT_TRUE(f->st.zone_cmd.isEmpty());
    }
}

// The hit points lie exactly on the scaled far corner and the misses one pixel beyond, so a
// rounding change or an exclusive edge shows up at once. In the uneven case 20,21 tests the bottom
// edge and 21,5 the right edge, both at twice the zone's size.
INSTANTIATE_TEST_SUITE_P(
    Table, ZoneZoomTest,
    ::testing::Values(ZoomHitCase{"zoom 1", {200, 100}, {10, 10}, {10, 20, 10, 10}, {{11, 10}, {10, 11}}},
                      ZoomHitCase{"zoom 2", {400, 200}, {20, 20}, {10, 20, 20, 20}, {{21, 20}, {20, 21}}},
                      // Stretched twice as wide only: the vertical range follows the horizontal
                      // ratio, though the zone is drawn ten pixels high.
                      ZoomHitCase{
                          "uneven stretch", {400, 100}, {20, 20}, {10, 20, 20, 20}, {{20, 21}, {21, 5}}},
                      ZoomHitCase{"zoom 0.5", {100, 50}, {5, 5}, {10, 20, 5, 5}, {{6, 5}, {5, 6}}}));

// The zones cover 0 to 50 and 20 to 70 on both axes, so 30,30 lies in both and 10,10 only in the
// first. The later record must win for everything alike: label, frame, offset (9 + 19 = 28) and
// the command that runs.
TEST_F(ZoneWindowTest, OverlappingZonesTheLaterInTheFileWins)
{
    showMap({{QRect(0, 0, 50, 50), QStringLiteral("/opt/first.exe"), QStringLiteral("first")},
             {QRect(20, 20, 50, 50), QStringLiteral("/opt/second.exe"), QStringLiteral("second")}});
    hover({30, 30});
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("second"));
    EXPECT_EQ(f->st.zone_off, 28);
    EXPECT_EQ(f->Shape1->geometry(), QRect(30, 40, 50, 50));
    hover({10, 10});
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("first"));
    EXPECT_EQ(f->st.zone_off, 9);
    click(Qt::LeftButton, {30, 30});
    EXPECT_EQ(platform.started, QStringList{QStringLiteral("/opt/second.exe")});
}

TEST_F(ZoneWindowTest, TextZoneNamesItselfWithoutAHintUnlessAnotherZoneIsHit)
{
    showMap({{QRect(0, 0, 50, 50), QString(), QStringLiteral("plain")},
             {QRect(100, 0, 50, 50), QString(), QStringLiteral("caption"), QStringLiteral("t1")},
             {QRect(20, 0, 10, 10), QString(), QStringLiteral("caption over plain"), QStringLiteral("t1")}});
    hover({120, 10});
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("caption"));
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    EXPECT_TRUE(f->Image1->toolTip().isEmpty());
    // This point is in the first and the third zone. The text zone wins as the later one, and
    // because an ordinary zone is hit as well, a hint is allowed, but it carries the winner's
    // text.
    hover({25, 5});
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("caption over plain"));
    EXPECT_EQ(f->Image1->toolTip(), QStringLiteral("caption over plain"));
    EXPECT_EQ(f->st.zone_kind, QStringLiteral("t1"));
}

// The right zone begins at 41 because the left one still includes 40; the two touch without
// overlapping.
TEST_F(ZoneWindowTest, ToolTipFollowsTheZoneUnderThePointer)
{
    showMap({{QRect(0, 0, 40, 40), QString(), QStringLiteral("left zone")},
             {QRect(41, 0, 40, 40), QString(), QStringLiteral("right zone")},
             {QRect(120, 0, 40, 40), QString(), QStringLiteral("caption"), QStringLiteral("t1")}});
    // Sends the help event directly instead of waiting for Qt's hover delay. sendEvent() delivers
    // it before returning, so an event on the stack is enough.
    const auto askForTip = [this](QPoint p) {
        QHelpEvent help(QEvent::ToolTip, p, f->Image1->mapToGlobal(p));
        QApplication::sendEvent(f->Image1, &help);
    };
    // Qt may keep a tip on screen for a moment after it is told to hide, so this polls every 20 ms
    // for up to two seconds and returns as soon as the tip is gone.
    const auto tipGone = [] {
        for (int waited = 0; waited < 2000 && QToolTip::isVisible(); waited += 20)
            QTest::qWait(20);
        return !QToolTip::isVisible();
    };

    hover({20, 20});
    askForTip({20, 20});
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("left zone"));
    // Straight into the neighbour: its own text at once.
    hover({60, 20});
    // No second help event is sent here: the move alone has to replace the text of the open tip.
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("right zone"));
    // Off every zone: the tip goes, well before its display time would end.
    hover({100, 80});
    EXPECT_TRUE(tipGone());
    // Where no hint pops up (a text zone on its own), none is shown.
    hover({130, 20});
    askForTip({130, 20});
    EXPECT_TRUE(tipGone());
    // Into a text zone straight from one with a hint: the old text does not stay.
    hover({20, 20});
    askForTip({20, 20});
    ASSERT_TRUE(QToolTip::isVisible());
    hover({130, 20});
    EXPECT_TRUE(tipGone());
}

// What a click may lead to. Each row names one effect, and the test also checks that the others
// did not happen.
enum class Effect { Run, Menu, ZoomIn, ZoomOut, Nothing };

// A row of the click table. The last three fields describe the state before the click: the map
// editor's switch, the cursor already set on the surface, and whether the surface has just been
// dragged.
struct ClickCase {
    const char *name;
    bool map;
    QPoint at; // zone with a command at 0,0 40x40; zone without one at 100,0 40x40
    Qt::MouseButton button;
    Effect effect;
    bool editor = false;
    Qt::CursorShape tool = Qt::ArrowCursor;
    bool dragged = false;
};

void PrintTo(const ClickCase &c, std::ostream *os)
{
    *os << c.name;
}

class ZoneClickTest : public ZoneWindowTest, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(ZoneClickTest, ClickTable)
{
    const ClickCase &c = GetParam();
    if (c.map)
        showMap({{QRect(0, 0, 40, 40), QStringLiteral("/opt/run.exe")}, {QRect(100, 0, 40, 40), QString()}});
    else
        show(QStringLiteral("a.bmp"));
    if (c.editor)
        switchEditorOn();
    // The starting state is set after the picture is loaded and before the click, so that loading
    // cannot overwrite it.
    f->zones->setSurfaceDragged(c.dragged);
    f->Image1->setCursor(c.tool);
    const QRect before = f->Image1->geometry();
    // The timer is started so that finding it stopped means something; every row expects the click
    // to stop it, even one with no other effect.
    f->mapEditor->Timer2->start();

    click(c.button, c.at);

    EXPECT_FALSE(f->mapEditor->Timer2->isActive()) << c.name;
    EXPECT_EQ(platform.started,
              c.effect == Effect::Run ? QStringList{QStringLiteral("/opt/run.exe")} : QStringList())
        << c.name;
    EXPECT_EQ(f->mapEditor->HIMGmenu->isVisible(), c.effect == Effect::Menu) << c.name;
    if (c.effect == Effect::Menu) {
        EXPECT_EQ(f->mapEditor->HIMGmenu->pos(), menuPosFor(c.at)) << c.name;
    }
    // Zooming in turns 200 x 100 into 220 x 110, a factor of 1.1. Zooming out gives 182 x 91,
    // which agrees with dividing by 1.1 and rounding 181.8 and 90.9. Other effects must leave both
    // size and position alone.
    const QRect after = f->Image1->geometry();
    if (c.effect == Effect::ZoomIn)
        EXPECT_EQ(after.size(), QSize(220, 110)) << c.name;
    else if (c.effect == Effect::ZoomOut)
        EXPECT_EQ(after.size(), QSize(182, 91)) << c.name;
    else
        EXPECT_EQ(after, before) << c.name;
}

// These three points match the zones that ClickTable writes: the first covers 0 to 40 across, the
// second 100 to 140, and 180,80 is outside both.
constexpr QPoint onCommand{20, 20};
constexpr QPoint onEmptyZone{120, 20};
constexpr QPoint offZones{180, 80};

// Zooming belongs to pictures without a map. With a map, the right button opens the menu on and
// off the zones, and left and middle act only on a zone with a command. With the editor on, a
// click off the zones does nothing. The I-beam and cross cursors hold back zooming, but the up
// arrow does not, and the release that ends a drag must not zoom either.
INSTANTIATE_TEST_SUITE_P(
    Table, ZoneClickTest,
    ::testing::Values(
        ClickCase{"zone with command, left", true, onCommand, Qt::LeftButton, Effect::Run},
        ClickCase{"zone with command, middle", true, onCommand, Qt::MiddleButton, Effect::Run},
        ClickCase{"zone with command, right", true, onCommand, Qt::RightButton, Effect::Menu},
        ClickCase{"zone without command, left", true, onEmptyZone, Qt::LeftButton, Effect::Nothing},
        ClickCase{"zone without command, middle", true, onEmptyZone, Qt::MiddleButton, Effect::Nothing},
        ClickCase{"zone without command, right", true, onEmptyZone, Qt::RightButton, Effect::Menu},
        ClickCase{"no zone, map, left", true, offZones, Qt::LeftButton, Effect::Nothing},
        ClickCase{"no zone, map, middle", true, offZones, Qt::MiddleButton, Effect::Nothing},
        ClickCase{"no zone, map, right", true, offZones, Qt::RightButton, Effect::Menu},
        ClickCase{"no map, left", false, offZones, Qt::LeftButton, Effect::ZoomIn},
        ClickCase{"no map, middle", false, offZones, Qt::MiddleButton, Effect::Nothing},
        ClickCase{"no map, right", false, offZones, Qt::RightButton, Effect::ZoomOut},
        ClickCase{"editor on, no zone, left", true, offZones, Qt::LeftButton, Effect::Nothing, true},
        ClickCase{"editor on, no zone, right", true, offZones, Qt::RightButton, Effect::Nothing, true},
        ClickCase{"text tool, no map, left", false, offZones, Qt::LeftButton, Effect::Nothing, false,
                  Qt::IBeamCursor},
        ClickCase{"icon tool, no map, right", false, offZones, Qt::RightButton, Effect::Nothing, false,
                  Qt::CrossCursor},
        ClickCase{"zone tool, no map, left", false, offZones, Qt::LeftButton, Effect::ZoomIn, false,
                  Qt::UpArrowCursor},
        ClickCase{"end of a surface drag, no map, left", false, offZones, Qt::LeftButton, Effect::Nothing,
                  false, Qt::ArrowCursor, true}));

// With the editor on, the move still finds the zone and fills in its command and label; only the
// feedback changes, from the hand cursor to the frame.
TEST_F(ZoneWindowTest, EditorOnShowsTheFrameInsteadOfTheHand)
{
    showMap({{QRect(0, 0, 40, 40), QStringLiteral("/opt/run.exe"), QStringLiteral("zone")}});
    switchEditorOn();
    hover({20, 20});
    EXPECT_FALSE(f->Shape1->isHidden());
    EXPECT_EQ(f->Shape1->geometry(), QRect(10, 20, 40, 40));
    EXPECT_EQ(cursor(), Qt::ArrowCursor);
    EXPECT_EQ(f->st.zone_cmd, QStringLiteral("/opt/run.exe"));
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("zone"));
}

TEST_F(ZoneWindowTest, CommandIsArmedOnlyByTheMoveThatFoundIt)
{
    showMap({{QRect(0, 0, 40, 40), QStringLiteral("/opt/run.exe")}});
    // A release without a move over the zone first.
    QTest::mouseClick(f->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(platform.started.isEmpty());
    // Found, then disarmed by a move over the text surface.
    hover({20, 20});
    // Moving over the text surface clears the command although the pointer's last place on the
    // picture was inside the zone, so the same release now runs nothing.
    f->chrome->RichEdit1MouseMove();
    QTest::mouseClick(f->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(platform.started.isEmpty());
    // Found again: it runs once, and is disarmed after running.
    click(Qt::LeftButton, {20, 20});
    EXPECT_EQ(platform.started.size(), 1);
    EXPECT_TRUE(f->st.zone_cmd.isEmpty());
    QTest::mouseClick(f->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(platform.started.size(), 1);
}

// A built-in word with the check for its own effect. The check receives the running test, which
// lets it look at both the window and the platform record.
struct WordCase {
    const char *word;
    std::function<void(ZoneWindowTest &)> check;
};

void PrintTo(const WordCase &c, std::ostream *os)
{
    *os << c.word;
}

class ZoneWordTest : public ZoneWindowTest, public ::testing::WithParamInterface<WordCase>
{
};

// The unchanged file and folder show that the word was not taken for a document name. The slide
// show timer is started first so that its still running can be told apart from never having run.
TEST_P(ZoneWordTest, BuiltInWordsActAndNothingElseHappens)
{
    const WordCase &c = GetParam();
    showMap({{QRect(0, 0, 40, 40), QString::fromLatin1(c.word)}});
    f->slideShow->TimerSS->start();
    click(Qt::LeftButton, {20, 20});
    c.check(*this);
    EXPECT_TRUE(platform.started.isEmpty());
    EXPECT_TRUE(platform.opened.isEmpty());
    EXPECT_EQ(f->st.cur_file, QStringLiteral("a.bmp"));
    EXPECT_EQ(f->st.cur_path, folder);
    EXPECT_TRUE(f->slideShow->TimerSS->isActive()) << "a built-in word leaves the slide show running";
}

// The words double as test names, which works because GoogleTest allows only letters, digits and
// underscores there. The other tables have names with spaces or command strings, so they keep the
// default numbering.
INSTANTIATE_TEST_SUITE_P(
    Table, ZoneWordTest,
    ::testing::Values(WordCase{"about", [](ZoneWindowTest &t) { EXPECT_FALSE(t.f->Panel2->isHidden()); }},
                      WordCase{
                          "minimize",
                          [](ZoneWindowTest &t) { EXPECT_TRUE(t.f->windowState() & Qt::WindowMinimized); }},
                      WordCase{"shutdown",
                               [](ZoneWindowTest &t) {
                                   EXPECT_EQ(t.platform.sessionEnds,
                                             QList<Platform::SessionEnd>{Platform::SessionEnd::PowerOff});
                               }},
                      WordCase{"restart",
                               [](ZoneWindowTest &t) {
                                   EXPECT_EQ(t.platform.sessionEnds,
                                             QList<Platform::SessionEnd>{Platform::SessionEnd::Reboot});
                               }}),
    [](const ::testing::TestParamInfo<WordCase> &info) { return std::string(info.param.word); });

TEST_F(ZoneWindowTest, QuitClosesTheWindowAndSavesTheSettings)
{
    showMap({{QRect(0, 0, 40, 40), QStringLiteral("quit")}});
    // Differs from the 0,0 stored in SetUp, so the values read back can only come from the save on
    // closing.
    f->move(30, 40);
    click(Qt::LeftButton, {20, 20});
    EXPECT_TRUE(f->isHidden());
    EXPECT_EQ(stored().value(QStringLiteral("left")).toInt(), 30);
    EXPECT_EQ(stored().value(QStringLiteral("top")).toInt(), 40);
    EXPECT_TRUE(platform.sessionEnds.isEmpty());
}

// The web flag says which platform list must receive the command; the other one has to stay empty.
struct StartCase {
    const char *command;
    bool web;
};

void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.command;
}

class ZoneStartTest : public ZoneWindowTest, public ::testing::WithParamInterface<StartCase>
{
};

// The command must arrive as exactly one list element, unchanged. Unlike a built-in word, starting
// something stops the slide show, while the picture, its map and the current file stay loaded.
TEST_P(ZoneStartTest, ProgramsAndWebAddressesStartAsOneArgumentAndThePictureStays)
{
    const StartCase &c = GetParam();
    const QString command = QString::fromUtf8(c.command);
    showMap({{QRect(0, 0, 40, 40), command}});
    const QString shown = f->st.shown_path;
    f->slideShow->TimerSS->start();
    click(Qt::LeftButton, {20, 20});
    EXPECT_EQ(c.web ? platform.opened : platform.started, QStringList{command});
    EXPECT_TRUE((c.web ? platform.started : platform.opened).isEmpty());
    EXPECT_FALSE(f->slideShow->TimerSS->isActive()) << "the slide show stops";
    EXPECT_TRUE(f->st.zone_cmd.isEmpty());
    EXPECT_EQ(f->st.cur_file, QStringLiteral("a.bmp"));
    EXPECT_EQ(f->st.shown_path, shown);
    EXPECT_FALSE(f->Image1->isHidden());
    EXPECT_EQ(f->st.him_list.size(), 9 + 19);
}

// The spaces, quotes and semicolon would split the first command if it passed through a shell. The
// others cover an upper-case extension, a name that looks like an option, and the characters ? and
// ; in an address.
INSTANTIATE_TEST_SUITE_P(Table, ZoneStartTest,
                         ::testing::Values(StartCase{"/opt/my tools/run \"it\"; rm -rf ~.desktop", false},
                                           StartCase{"/opt/Tools/Prog.EXE", false},
                                           StartCase{"--help.lnk", false},
                                           StartCase{"http://example.org/a b?c;d", true},
                                           StartCase{"https://example.org/secure?x=1", true}));

// Follows a link from one mapped picture to another. The folder, file, map, history and file list
// must all move on together, since the next lookup reads the new map. The new zone covers 50 to
// 70, away from the clicked 20,20, so the cursor has to return to the arrow.
TEST_F(ZoneWindowTest, DocumentInAnotherFolderOpensWithItsOwnMapAndIsRecorded)
{
    const QString other = tmp.path() + QStringLiteral("/chain/");
    QDir().mkpath(other);
    writePicture(other + QStringLiteral("b.bmp"));
    writeMap(other + QStringLiteral("b.him"),
             {{QRect(50, 50, 20, 20), QStringLiteral("quit"), QStringLiteral("b's zone")}});
    showMap({{QRect(0, 0, 40, 40), other + QStringLiteral("b.bmp")}});
    // Puts the first picture into the history beforehand, so the click must add exactly one entry
    // and leave hist_pos on it.
    f->AddToHistory();
    const int count = f->st.hist_count;
    f->slideShow->TimerSS->start();

    click(Qt::LeftButton, {20, 20});

    EXPECT_EQ(f->st.cur_path, other);
    EXPECT_EQ(f->st.cur_file, QStringLiteral("b.bmp"));
    EXPECT_EQ(f->st.shown_path, other + QStringLiteral("b.bmp"));
    EXPECT_EQ(f->st.him_file, other + QStringLiteral("b.him"));
    EXPECT_EQ(f->st.him_list.size(), 9 + 19);
    EXPECT_EQ(f->st.hist_count, count + 1);
    EXPECT_EQ(f->st.hist_list.at(f->st.hist_pos), other + QStringLiteral("b.bmp"));
    bool listed = false;
    for (const ListEntry &e : f->fileList->fileListModel->entries())
        listed = listed || e.caption == QStringLiteral("b.bmp");
    EXPECT_TRUE(listed) << "the file list shows the new folder";
    EXPECT_FALSE(f->slideShow->TimerSS->isActive());
    EXPECT_TRUE(f->st.zone_cmd.isEmpty());
    EXPECT_EQ(cursor(), Qt::ArrowCursor);

    // The next map of the chain takes over.
    hover({60, 60});
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("b's zone"));
    // The second map's command is quit, so the window closing shows that its zones are live and
    // the first map's are not.
    click(Qt::LeftButton, {60, 60});
    EXPECT_TRUE(f->isHidden());
}

struct DocumentCase {
    const char *name;
    QString command; // relative to the test folder's parent when it starts with "/"
    QString folder;  // the current folder afterwards, likewise
    bool listRebuilt;
};

void PrintTo(const DocumentCase &c, std::ostream *os)
{
    *os << c.name;
}

class ZoneDocumentTest : public ZoneWindowTest, public ::testing::WithParamInterface<DocumentCase>
{
};

// c.bmp exists in both folders, so a wrongly resolved command would still open a picture; only the
// resulting paths tell which folder was used.
TEST_P(ZoneDocumentTest, FolderRules)
{
    const DocumentCase &c = GetParam();
    QDir().mkpath(tmp.path() + QStringLiteral("/MAPS"));
    writePicture(tmp.path() + QStringLiteral("/MAPS/c.bmp"));
    writePicture(folder + QStringLiteral("c.bmp"));
    const QString command = c.command.startsWith(u'/') ? tmp.path() + c.command : c.command;
    showMap({{QRect(0, 0, 40, 40), command}});
    // Showing a picture does not fill the file list, so rows found after the click mean that the
    // click rebuilt it.
    ASSERT_EQ(f->fileList->fileListModel->rowCount(), 0);
    click(Qt::LeftButton, {20, 20});
    EXPECT_EQ(f->st.cur_path, tmp.path() + c.folder) << c.name;
    EXPECT_EQ(f->st.cur_file, QStringLiteral("c.bmp")) << c.name;
    EXPECT_EQ(f->st.shown_path, tmp.path() + c.folder + QStringLiteral("c.bmp")) << c.name;
    EXPECT_EQ(f->fileList->fileListModel->rowCount() > 0, c.listRebuilt) << c.name;
    // value() gives an empty string for an index out of range, where at() would stop the program,
    // so a missing history entry shows as a normal failure.
    EXPECT_EQ(f->st.hist_list.value(f->st.hist_pos), tmp.path() + c.folder + QStringLiteral("c.bmp"))
        << c.name;
}

// The list is rebuilt only when the folder changes. Folder names are compared with letter case, so
// MAPS counts as a change from maps, while the current folder written in full does not. Relative
// commands start from the current folder, and the .. is resolved: ../MAPS/c.bmp from maps/ gives
// MAPS/.
INSTANTIATE_TEST_SUITE_P(
    Table, ZoneDocumentTest,
    ::testing::Values(DocumentCase{"no folder part", "c.bmp", "/maps/", false},
                      DocumentCase{"the current folder in full", "/maps/c.bmp", "/maps/", false},
                      DocumentCase{"a folder differing in letter case only", "/MAPS/c.bmp", "/MAPS/", true},
                      DocumentCase{"a folder relative to the current one", "../MAPS/c.bmp", "/MAPS/", true}));

struct FolderZoneCase {
    const char *name;
    QString command; // relative to the test folder's parent when it starts with "/"
};

void PrintTo(const FolderZoneCase &c, std::ostream *os)
{
    *os << c.name;
}

class ZoneFolderTest : public ZoneWindowTest, public ::testing::WithParamInterface<FolderZoneCase>
{
};

// A command naming a folder changes the current folder and the list but leaves the picture on
// show. All four spellings must end in the same cur_path, with its closing slash, because file
// names are appended to it.
TEST_P(ZoneFolderTest, FolderIsListedWithoutAnErrorAndThePictureStays)
{
    const FolderZoneCase &c = GetParam();
    const QString other = tmp.path() + QStringLiteral("/other/");
    QDir().mkpath(other + QStringLiteral("inner"));
    writeFileBytes(other + QStringLiteral("inside.txt"), "x");
    const QString command = c.command.startsWith(u'/') ? tmp.path() + c.command : c.command;
    showMap({{QRect(0, 0, 40, 40), command}});
    f->AddToHistory();
    const QStringList history = f->st.hist_list;
    const QString shown = f->st.shown_path;
    f->slideShow->TimerSS->start();

    click(Qt::LeftButton, {20, 20});

    EXPECT_TRUE(dialogs.shown().isEmpty()) << c.name;
    EXPECT_EQ(f->st.cur_path, other) << c.name;
    QStringList captions;
    for (const ListEntry &e : f->fileList->fileListModel->entries())
        captions << e.caption;
    EXPECT_TRUE(captions.contains(QStringLiteral("inside.txt"))) << c.name;
    EXPECT_TRUE(captions.contains(QStringLiteral("inner"))) << c.name;
    EXPECT_EQ(f->st.shown_path, shown) << c.name;
    EXPECT_FALSE(f->Image1->isHidden()) << c.name;
    EXPECT_EQ(f->st.hist_list, history) << c.name << ": a folder is no viewed file";
    EXPECT_TRUE(f->st.zone_cmd.isEmpty()) << c.name;
    EXPECT_FALSE(f->slideShow->TimerSS->isActive()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ZoneFolderTest,
                         ::testing::Values(FolderZoneCase{"with its slash", "/other/"},
                                           FolderZoneCase{"without its slash", "/other"},
                                           FolderZoneCase{"relative", "../other"},
                                           FolderZoneCase{"relative with its slash", "../other/"}));

TEST_F(ZoneWindowTest, DocumentThatCannotBeOpenedLeavesNoHistoryLine)
{
    const QString other = tmp.path() + QStringLiteral("/other/");
    QDir().mkpath(other);
    showMap({{QRect(0, 0, 40, 40), other + QStringLiteral("gone.txt")}});
    f->AddToHistory();
    const QStringList history = f->st.hist_list;
    const int pos = f->st.hist_pos;
    const int count = f->st.hist_count;
    // Announced before the click, since the error appears while the click is being handled.
    dialogs.expectError(QStringLiteral("Cannot open file ") + other + QStringLiteral("gone.txt"));

    click(Qt::LeftButton, {20, 20});

    EXPECT_EQ(f->st.hist_list, history);
    EXPECT_EQ(f->st.hist_pos, pos);
    EXPECT_EQ(f->st.hist_count, count);
    // A document that opens is still recorded.
    writeFileBytes(other + QStringLiteral("here.txt"), "here\n");
    // Rewrites the map on disk, which takes effect only when show() loads the picture again.
    writeMap(folder + QStringLiteral("a.him"), {{QRect(0, 0, 40, 40), other + QStringLiteral("here.txt")}});
    f->st.cur_path = folder;
    show(QStringLiteral("a.bmp"));
    click(Qt::LeftButton, {20, 20});
    EXPECT_EQ(f->RichEdit1->toPlainText(), QStringLiteral("here\n"));
    EXPECT_EQ(f->st.hist_count, count + 1);
    EXPECT_EQ(f->st.hist_list.at(f->st.hist_pos), other + QStringLiteral("here.txt"));
}

// Built-in words are matched in lower case only, so "Quit" is looked up as a file name and opens
// as text even without an extension.
TEST_F(ZoneWindowTest, CapitalisedWordIsADocumentOfTheCurrentFolder)
{
    writeFileBytes(folder + QStringLiteral("Quit"), "not a word\n");
    showMap({{QRect(0, 0, 40, 40), QStringLiteral("Quit")}});
    click(Qt::LeftButton, {20, 20});
    EXPECT_FALSE(f->isHidden());
    EXPECT_EQ(f->st.cur_file, QStringLiteral("Quit"));
    EXPECT_FALSE(f->RichEdit1->isHidden());
    EXPECT_EQ(f->RichEdit1->toPlainText(), QStringLiteral("not a word\n"));
}

TEST_F(ZoneWindowTest, HistoryViewKeepsTheHistoryAsItIs)
{
    writePicture(folder + QStringLiteral("c.bmp"));
    showMap({{QRect(0, 0, 40, 40), QStringLiteral("c.bmp")}});
    f->AddToHistory();
    const QStringList history = f->st.hist_list;
    // While hist_view is set, opening a document must not add to the history; the same kind of
    // command is recorded in the FolderRules table, where the flag is left alone.
    f->st.hist_view = true;
    click(Qt::LeftButton, {20, 20});
    EXPECT_EQ(f->st.shown_path, folder + QStringLiteral("c.bmp"));
    EXPECT_EQ(f->st.hist_list, history);
}

} // namespace
