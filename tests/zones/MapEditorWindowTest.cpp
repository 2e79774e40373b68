/*
 * Drives the map editor of a real window from the first mouse press to the saved file, and checks
 * the zone list, the frame, the cursor and the dialogs on the way. The helpers moveTo, press and
 * release take points in the display area and deliver them to the window or to the widget lying
 * there, so the hover, drag and drop code runs as in use. The state under test is f->st.him_list:
 * nine header lines, then 19 per zone, which puts two zones at offsets 9 and 28. A dialog's answer
 * must be queued before the action that opens it.
 */
#include "../shell/WindowTestBase.h"

#include "maps/DragManager.h"
#include "maps/HimFormat.h"
#include "maps/TForm3.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace
{

// The real window editing the map of a bare 200 x 100 picture with real mouse
// events through the window's own drag.
struct MapEditorTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/maps/");
    std::unique_ptr<TForm1> f;
    MapEditorController *ed = nullptr;

    void SetUp() override
    {
        QDir().mkpath(folder);
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0})");
        f = open();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        ed = f->mapEditor;
        f->st.cur_path = folder;
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        // The right quarter is blue, so a colour picked there can be told from the white rest and
        // from a green icon laid over it.
        for (int x = 150; x < 200; ++x)
            for (int y = 0; y < 100; ++y)
                img.setPixel(x, y, qRgb(0, 128, 255));
        ASSERT_TRUE(img.save(folder + QStringLiteral("a.bmp"), "BMP"));
        f->st.cur_file = QStringLiteral("a.bmp");
        f->ShowFile();
        QTest::mouseMove(f->Panel_main, QPoint(2, 2));
    }

    void TearDown() override
    {
        // A failed assertion leaves a test early; hiding both here keeps an open menu or a modal
        // dialog from reaching into what follows.
        ed->HIMGmenu->hide();
        ed->Form3->hide();
        EXPECT_TRUE(dialogs.allAnswered());
    }

    // Where the picture lies in the display area, read anew on each call, so at zoom 1 surf() + p
    // names the same picture point even after the picture was dragged.
    QPoint surf() const { return f->Image1->pos(); }
    // Moves, presses and releases in display-area pixels, delivered by the window
    // to whatever lies under the pointer.
    void moveTo(QPoint p) { QTest::mouseMove(f.get(), f->Panel_main->mapTo(f.get(), p)); }
    // Presses and releases go to the control under the pointer, as the window
    // system would deliver them.
    void button(QEvent::Type type, QPoint p, Qt::MouseButton b)
    {
        const QPoint inWindow = f->Panel_main->mapTo(f.get(), p);
        // Looked up for each event, because the frame Shape1 may lie over the picture by now and
        // would then be the one to get it. The position is converted to that widget's own pixels.
        QWidget *under = f->childAt(inWindow);
        ASSERT_NE(under, nullptr);
        const QPoint local = under->mapFrom(f.get(), inWindow);
        if (type == QEvent::MouseButtonPress)
            QTest::mousePress(under, b, Qt::NoModifier, local);
        else
            QTest::mouseRelease(under, b, Qt::NoModifier, local);
    }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        // The move comes first so that the window has found the zone under the pointer before the
        // button goes down.
        moveTo(p);
        button(QEvent::MouseButtonPress, p, b);
    }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        // No move is made here; a test that wants the drag to end at p has to bring the pointer
        // there with moveTo first.
        button(QEvent::MouseButtonRelease, p, b);
        QCoreApplication::processEvents(); // drops and questions run once the release has returned
    }
    // One zone is 19 lines, counted from its offset; an offset at or past the end of the list
    // gives an empty list, not an error.
    QStringList record(int off) const { return f->st.him_list.mid(off, 19); }
    QStringList geometry(int off) const { return f->st.him_list.mid(off, 4); }

    void editorOn()
    {
        QTest::mouseClick(ed->but_work, Qt::LeftButton);
        ASSERT_EQ(ed->but_work->text(), QStringLiteral("edit"));
    }

    // A hot zone made with the tool: press at `from`, drag to `to` (picture at zoom 1).
    void makeZone(QPoint from, QPoint to, const QString &file)
    {
        QTest::mouseClick(ed->but_newzone, Qt::LeftButton);
        ASSERT_EQ(f->Image1->cursor().shape(), Qt::UpArrowCursor);
        press(surf() + from);
        // The halfway stop gives the drag more than one move event, as a real hand would.
        moveTo(surf() + (from + to) / 2);
        moveTo(surf() + to);
        // Queued before the release, since the drop asks for the command from inside release(). An
        // empty file name stands for a cancelled dialog and leaves the zone without a command.
        dialogs.expectValue(ScriptedDialogs::Kind::OpenFile, QString(),
                            file.isEmpty() ? QVariant() : QVariant::fromValue(Dialogs::FileChoice{file, 0}));
        release(surf() + to);
    }
};

TEST_F(MapEditorTest, SwitchShowsTheToolsAndStartsAMapWithoutChangingIt)
{
    for (QToolButton *b : {ed->but_newzone, ed->but_text, ed->but_newicon, ed->but_delzone, ed->but_savezone})
        EXPECT_TRUE(b->isHidden());
    EXPECT_FALSE(ed->but_work->isHidden());
    EXPECT_EQ(ed->but_work->text(), QStringLiteral("work"));
    EXPECT_EQ(ed->but_work->toolTip(), QStringLiteral("Edit HIM-file"));
    const struct { QToolButton *b; const char *hint; } hints[] = {
        {ed->but_newzone, "New zone"},       {ed->but_text, "New text"},        {ed->but_newicon, "New icon"},
        {ed->but_delzone, "Delete HIM-file"}, {ed->but_savezone, "Save HIM-file"},
    };
    for (const auto &h : hints)
        EXPECT_EQ(h.b->toolTip(), QString::fromLatin1(h.hint));
    EXPECT_EQ(ed->but_delzone->text(), QStringLiteral("X"));
    EXPECT_FALSE(ed->but_savezone->icon().isNull()) << "the check mark is drawn";

    editorOn();
    for (QToolButton *b : {ed->but_newzone, ed->but_text, ed->but_newicon, ed->but_delzone, ed->but_savezone})
        EXPECT_FALSE(b->isHidden());
    const QRect s = f->Image1->geometry();
    // The header carries the surface's position and the picture's size; starting a map adds these
    // nine lines but is not counted as a change.
    EXPECT_EQ(f->st.him_list, (QStringList{"1", QString::number(s.x()), QString::number(s.y()), "200", "100", "0",
                                            "", "", ""}));
    EXPECT_FALSE(f->st.map_changed);

    // Off and on again: the header is not appended twice.
    QTest::mouseClick(ed->but_work, Qt::LeftButton);
    EXPECT_EQ(ed->but_work->text(), QStringLiteral("work"));
    EXPECT_TRUE(ed->but_newzone->isHidden());
    editorOn();
    EXPECT_EQ(f->st.him_list.size(), 9);

    // Tools toggle; showing a file switches everything off.
    QTest::mouseClick(ed->but_text, Qt::LeftButton);
    EXPECT_EQ(f->Image1->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseClick(ed->but_text, Qt::LeftButton);
    EXPECT_EQ(f->Image1->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(ed->but_newicon, Qt::LeftButton);
    EXPECT_EQ(f->Image1->cursor().shape(), Qt::CrossCursor);
    f->ShowFile();
    EXPECT_EQ(ed->but_work->text(), QStringLiteral("work"));
    EXPECT_TRUE(ed->but_newicon->isHidden());
    EXPECT_EQ(f->Image1->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MapEditorTest, MainPathZoneCommandTextFontMoveResizeSave)
{
    editorOn();
    makeZone({20, 30}, {60, 70}, QStringLiteral("/opt/tools/run.exe"));
    ASSERT_EQ(f->st.him_list.size(), 9 + 19);
    // From 20,30 to 60,70 is a size of 40 x 40. The chosen file fills three fields: the command,
    // its folder with the closing slash, and the text, which starts out as the full path.
    EXPECT_EQ(record(9), (QStringList{"20", "30", "40", "40", "/opt/tools/run.exe", "/opt/tools/",
                                      "/opt/tools/run.exe", "b0", "", "", "MS Sans Serif", "8", "n", "0", "255",
                                      "0", "0", "0", "0"}));
    EXPECT_TRUE(f->st.map_changed);
    EXPECT_EQ(f->Image1->cursor().shape(), Qt::ArrowCursor) << "the drop on the surface ends the tool";
    EXPECT_FALSE(ed->newZonePending().has_value());
    EXPECT_EQ(dialogs.lastFileRequest().filters.size(), 4);
    EXPECT_TRUE(dialogs.lastFileRequest().picturePreview);

    // The command dialog: filled with the command, OK writes the field.
    moveTo(surf() + QPoint(30, 40));
    ASSERT_FALSE(f->Shape1->isHidden()) << "the editor shows the frame over the zone";
    ed->Filename1->trigger();
    ASSERT_TRUE(ed->Form3->isVisible());
    EXPECT_EQ(ed->Form3->windowTitle(), QStringLiteral("Command"));
    EXPECT_EQ(ed->Form3->windowModality(), Qt::WindowModal);
    EXPECT_EQ(ed->Form3->Edit_fn->text(), QStringLiteral("/opt/tools/run.exe"));
    EXPECT_EQ(ed->Form3->SpeedButton1->toolTip(), QStringLiteral("Select filename..."));
    // Cleared by hand so that a true afterwards comes from the dialog and not from making the
    // zone.
    f->st.map_changed = false;
    ed->Form3->Edit_fn->setText(QStringLiteral("quit"));
    QTest::mouseClick(ed->Form3->Button_ok, Qt::LeftButton);
    EXPECT_FALSE(ed->Form3->isVisible());
    EXPECT_EQ(f->st.him_list[9 + 4], QStringLiteral("quit"));
    EXPECT_EQ(f->st.him_list[9 + 5], QStringLiteral("/opt/tools/")) << "the folder is not touched";
    EXPECT_TRUE(f->st.map_changed);

    // A new text: the input box after the press; the tool ends.
    QTest::mouseClick(ed->but_text, Qt::LeftButton);
    dialogs.expectValue(ScriptedDialogs::Kind::Input, QStringLiteral("Enter yuor text"), QStringLiteral("Hello"));
    press(surf() + QPoint(100, 10));
    release(surf() + QPoint(100, 10));
    ASSERT_EQ(f->st.him_list.size(), 9 + 2 * 19);
    EXPECT_EQ(dialogs.lastInitial().toString(), QStringLiteral("text"));
    // A text takes no drag: the press sets its corner and the size is 60 x 14. It follows the
    // first zone, at 9 + 19 = 28.
    EXPECT_EQ(record(28).mid(0, 8), (QStringList{"100", "10", "60", "14", "", "", "Hello", "t1"}));
    // Colours are stored as red + 256 * green + 65536 * blue: 255 is the red the font dialog is
    // preset with below, and pure blue is written as 255 * 65536 = 16711680.
    EXPECT_EQ(record(28).mid(10, 5), (QStringList{"MS Sans Serif", "10", "b", "255", "65535"}));
    EXPECT_EQ(f->Image1->cursor().shape(), Qt::ArrowCursor);

    // Font...: a size change alone keeps the stored face; underline keeps the letter.
    moveTo(surf() + QPoint(110, 15));
    ASSERT_EQ(f->st.zone_off, 28);
    ASSERT_EQ(f->st.zone_kind, QStringLiteral("t1"));
    ed->HIMGmenuPopup();
    EXPECT_TRUE(ed->Font2->isVisible());
    EXPECT_FALSE(ed->Changeicon1->isVisible());
    {
        Dialogs::FontChoice same;
        same.font = QFont(QStringLiteral("MS Sans Serif"));
        same.font.setPointSize(12);
        same.font.setBold(true);
        same.colour = QColor(255, 0, 0);
        dialogs.expectValue(ScriptedDialogs::Kind::Font, QString(), QVariant::fromValue(same));
        ed->Font2Click();
        // The preset comes from the record as it was before the answer, hence size 10 although 12
        // was chosen.
        const auto preset = dialogs.lastInitial().value<Dialogs::FontChoice>();
        EXPECT_EQ(preset.font.pointSize(), 10);
        EXPECT_TRUE(preset.font.bold());
        EXPECT_EQ(preset.colour, QColor(255, 0, 0));
        EXPECT_EQ(record(28).mid(10, 4), (QStringList{"MS Sans Serif", "12", "b", "255"}));
        Dialogs::FontChoice other;
        other.font = QFont(QStringLiteral("DejaVu Serif"));
        other.font.setPointSize(14);
        other.font.setItalic(true);
        other.font.setUnderline(true);
        other.colour = QColor(0, 0, 255);
        dialogs.expectValue(ScriptedDialogs::Kind::Font, QString(), QVariant::fromValue(other));
        ed->Font2Click();
        EXPECT_EQ(record(28).mid(10, 4), (QStringList{"DejaVu Serif", "14", "b", "16711680"}));
    }

    // Move the hot zone: press on the frame, drag, drop on the frame.
    moveTo(surf() + QPoint(30, 40));
    ASSERT_FALSE(f->Shape1->isHidden());
    ASSERT_EQ(f->st.zone_off, 9);
    press(surf() + QPoint(30, 40));
    // In edit mode a press on the frame starts the drag at once, without waiting for Timer2.
    ASSERT_TRUE(ed->drag->active());
    moveTo(surf() + QPoint(35, 45));
    moveTo(surf() + QPoint(40, 46));
    // The press at 30,40 took hold 10 pixels right of and below the zone's corner 20,30; with the
    // pointer at 40,46 the corner is 30,36 and the size is unchanged.
    EXPECT_EQ(geometry(9), (QStringList{"30", "36", "40", "40"})) << "rewritten on every move";
    release(surf() + QPoint(40, 46));
    EXPECT_FALSE(ed->drag->active());
    EXPECT_EQ(f->Shape1->geometry(), QRect(surf() + QPoint(30, 36), QSize(40, 40)));

    // Resize by the handle, stopping at 8 x 8.
    const QPoint corner = f->Shape1->geometry().bottomRight(); // last pixel: on the handle
    moveTo(corner - QPoint(2, 2));
    moveTo(corner);
    EXPECT_EQ(f->Shape1->cursor().shape(), Qt::SizeFDiagCursor);
    press(corner);
    moveTo(surf() + QPoint(90, 60));
    // The corner stays at 30,36, so the pointer at 90,60 gives 60 x 24.
    EXPECT_EQ(geometry(9), (QStringList{"30", "36", "60", "24"}));
    moveTo(surf() + QPoint(20, 20));
    EXPECT_EQ(geometry(9), (QStringList{"30", "36", "8", "8"}));
    // After the stop at 8 x 8 the size follows the pointer again, 80 - 30 and 86 - 36, so it is
    // worked out from the fixed corner and not summed from steps.
    moveTo(surf() + QPoint(80, 86));
    release(surf() + QPoint(80, 86));
    EXPECT_EQ(geometry(9), (QStringList{"30", "36", "50", "50"}));

    // Save: on disk as in memory, with the surface's place in the header.
    QTest::mouseClick(ed->but_savezone, Qt::LeftButton);
    EXPECT_FALSE(f->st.map_changed);
    const QByteArray bytes = readFileBytes(folder + QStringLiteral("a.him"));
    // A line break ends every line, the last one too, so the split yields one empty piece at the
    // end, which is taken off before comparing.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines, f->st.him_list);
    EXPECT_EQ(lines.size(), 9 + 2 * 19);
    EXPECT_EQ(lines.mid(9, 5), (QStringList{"30", "36", "50", "50", "quit"}));
}

TEST_F(MapEditorTest, QuickClickRunsTheZoneAHeldPressMovesIt)
{
    editorOn();
    makeZone({20, 20}, {60, 60}, QStringLiteral("/opt/run.exe"));
    QTest::mouseClick(ed->but_work, Qt::LeftButton); // editor off
    moveTo(surf() + QPoint(30, 30));
    ASSERT_EQ(f->Image1->cursor().shape(), Qt::PointingHandCursor);

    // Released before the hold time: a click.
    press(surf() + QPoint(30, 30));
    EXPECT_TRUE(ed->Timer2->isActive());
    // The new zone is an unsaved change, so running it asks about the map first; No lets the
    // program start all the same.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save the HIM-file"), Dialogs::Answer::No);
    release(surf() + QPoint(30, 30));
    EXPECT_EQ(platform.started, QStringList{QStringLiteral("/opt/run.exe")});

    // Held past it (the timer fires with the button down): the zone moves, nothing runs.
    platform.started.clear();
    // Moving to where the pointer already is might send no move event, so it steps away and back
    // to have the zone found again.
    moveTo(surf() + QPoint(31, 31));
    moveTo(surf() + QPoint(30, 30));
    press(surf() + QPoint(30, 30));
    // Called directly to stand for the hold time running out, so the test need not wait. It starts
    // the drag only if the button is still down, as the end of this test shows.
    ed->Timer2Timer();
    ASSERT_TRUE(ed->drag->active()) << "the button is still down";
    EXPECT_FALSE(f->Shape1->isHidden());
    moveTo(surf() + QPoint(50, 40));
    release(surf() + QPoint(50, 40));
    EXPECT_TRUE(platform.started.isEmpty());
    // The pointer went 20 right and 10 down, and so did the zone from 20,20.
    EXPECT_EQ(geometry(9), (QStringList{"40", "30", "40", "40"}));
    EXPECT_EQ(ed->dragState(), QStringLiteral("shdrag")) << "not reset after the drag";

    // The hold timer after a release the surface never saw: no drag.
    press(surf() + QPoint(100, 80));
    release(surf() + QPoint(100, 80));
    ed->Timer2Timer();
    EXPECT_FALSE(ed->drag->active());
}

TEST_F(MapEditorTest, PictureDragKeepsTheGrabbedPointUnderThePointerAndSomeOfTheSurfaceInside)
{
    editorOn();
    const QPoint start = surf();
    press(start + QPoint(100, 50));
    // No zone lies under 100,50, so holding there takes the picture itself, even in edit mode.
    ed->Timer2Timer();
    ASSERT_TRUE(ed->drag->active());
    moveTo(start + QPoint(130, 70));
    EXPECT_EQ(surf(), start + QPoint(30, 20));
    release(start + QPoint(130, 70));
    EXPECT_EQ(surf(), start + QPoint(30, 20));
    EXPECT_FALSE(f->st.map_changed) << "moving the picture is not a map change";

    // Far past the display area's corner: a strip of the surface stays inside.
    press(surf() + QPoint(190, 90));
    ed->Timer2Timer();
    moveTo(QPoint(3, 3));
    EXPECT_GT(f->Image1->geometry().right(), 8);
    EXPECT_GT(f->Image1->geometry().bottom(), 8);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(ed->drag->active()) << "Esc cancels";
}

TEST_F(MapEditorTest, NewZoneDroppedOverTheSideBarKeepsItsQuestionForItsOwnRecord)
{
    editorOn();
    makeZone({10, 10}, {30, 30}, QStringLiteral("/first"));
    QTest::mouseClick(ed->but_newzone, Qt::LeftButton);
    press(surf() + QPoint(100, 20));
    moveTo(surf() + QPoint(120, 40));
    // The side bar point is turned into display-area pixels, the unit moveTo and release work in,
    // although it lies outside that area.
    const QPoint sideBar = f->Panel_main->mapFrom(f.get(), f->Panel1->mapTo(f.get(), QPoint(70, 300)));
    moveTo(sideBar);
    release(sideBar); // no drop there: no question
    EXPECT_FALSE(ed->drag->active());
    ASSERT_EQ(ed->newZonePending(), 28);
    // The size stays at the last spot over the surface, 120 - 100 by 40 - 20; the way over to the
    // side bar does not stretch it.
    EXPECT_EQ(geometry(28), (QStringList{"100", "20", "20", "20"}));
    EXPECT_EQ(f->Image1->cursor().shape(), Qt::UpArrowCursor) << "the tool lasts until a drop on the surface";

    // The earlier zone is deleted: the pending record moves up with the rest.
    moveTo(surf() + QPoint(15, 15));
    ASSERT_EQ(f->st.zone_off, 9);
    ed->HIMGmenuPopup();
    EXPECT_TRUE(ed->Delete2->isVisible());
    ed->Delete2Click();
    EXPECT_TRUE(f->Shape1->isHidden());
    EXPECT_EQ(f->st.him_list.size(), 9 + 19);
    // 19 lines were removed before it, so the offset 28 becomes 9; kept at 28 it would point past
    // the end.
    EXPECT_EQ(ed->newZonePending(), 9);

    // The next drop on the surface asks, and fills the record it belongs to.
    QTest::mouseClick(ed->but_newzone, Qt::LeftButton); // off
    moveTo(surf() + QPoint(190, 90));
    press(surf() + QPoint(180, 80));
    ed->Timer2Timer();
    moveTo(surf() + QPoint(170, 70));
    dialogs.expectValue(ScriptedDialogs::Kind::OpenFile, QString(),
                        QVariant::fromValue(Dialogs::FileChoice{QStringLiteral("/second"), 0}));
    f->Image1->setCursor(Qt::ArrowCursor);
    // A picture drag does not drop on the frame; the drop on the surface asks.
    release(surf() + QPoint(180, 80));
    // Filled in although the drop was far from the zone: the pending offset decides, not the
    // place. The folder of /second is the root slash.
    EXPECT_EQ(record(9).mid(4, 3), (QStringList{"/second", "/", "/second"}));
    EXPECT_FALSE(ed->newZonePending().has_value());

    // Delete... on a stale frame (the record is gone) touches nothing.
    f->st.zone_off = 28;
    const QStringList before = f->st.him_list;
    ed->Delete2Click();
    ed->Filename1Click();
    EXPECT_EQ(f->st.him_list, before);
    EXPECT_FALSE(ed->Form3->isVisible());
}

TEST_F(MapEditorTest, IconTextColourAndMenuItems)
{
    editorOn();
    // The map menu over bare picture: New, separator and the two file items.
    moveTo(surf() + QPoint(180, 90));
    ed->HIMGmenuPopup();
    // Over bare picture these have no zone to act on. Hidden actions stay in the menu, which is
    // why the order below lists them too.
    for (QAction *a : {ed->Filename1, ed->Hint1, ed->Font2, ed->Changeicon1, ed->color1, ed->Delete2, ed->N9, ed->N10})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    for (QAction *a : {ed->New1, ed->N11, ed->SaveHIMfile1, ed->DeleteHIMfile1})
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    QStringList order;
    for (QAction *a : ed->HIMGmenu->actions())
        order << a->objectName();
    EXPECT_EQ(order, (QStringList{"New1", "N11", "Filename1", "Hint1", "Font2", "Changeicon1", "color1", "N9",
                                  "Delete2", "N10", "SaveHIMfile1", "DeleteHIMfile1", "N12", "ExportHTML1",
                                  "ImportHTML1"}));

    // A new icon whose dialog is cancelled: an empty 32 x 32 "b1" with the text "hint".
    QImage icon(24, 16, QImage::Format_RGB32);
    icon.fill(Qt::green);
    ASSERT_TRUE(icon.save(folder + QStringLiteral("pic.bmp"), "BMP"));
    ed->Icon1->trigger();
    EXPECT_EQ(f->Image1->cursor().shape(), Qt::CrossCursor);
    dialogs.expectValue(ScriptedDialogs::Kind::OpenFile, QString(), QVariant());
    press(surf() + QPoint(161, 41), Qt::RightButton); // any button creates
    release(surf() + QPoint(161, 41), Qt::RightButton);
    EXPECT_EQ(record(9).mid(0, 9), (QStringList{"161", "41", "32", "32", "", "", "hint", "b1", ""}));
    EXPECT_EQ(f->Image1->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(ed->HIMGmenu->isVisible());

    // Change picture ...: only the picture and its size.
    moveTo(surf() + QPoint(170, 50));
    ASSERT_EQ(f->st.zone_kind, QStringLiteral("b1"));
    ed->HIMGmenuPopup();
    EXPECT_TRUE(ed->Changeicon1->isVisible());
    EXPECT_TRUE(ed->color1->isVisible());
    EXPECT_FALSE(ed->Font2->isVisible());
    dialogs.expectValue(ScriptedDialogs::Kind::OpenFile, QString(),
                        QVariant::fromValue(Dialogs::FileChoice{folder + QStringLiteral("pic.bmp"), 0}));
    ed->Changeicon1Click();
    // The size is taken from the 24 x 16 file; position, command and text stay.
    EXPECT_EQ(record(9).mid(0, 9), (QStringList{"161", "41", "24", "16", "", "", "hint", "b1", folder + "pic.bmp"}));

    // Transparent color...: preset from the rendered pixel under the pointer.
    dialogs.expectColour(QColor(0, 255, 0));
    ed->color1Click();
    // The pointer at 170,50 is over the blue part of the picture, and the icon covers 161 to 184
    // by 41 to 56 there, so green proves that the drawn icon was read.
    EXPECT_EQ(dialogs.lastInitial().value<QColor>(), QColor(0, 255, 0)) << "the icon drawn at the pointer";
    // 65280 is 255 * 256, full green.
    EXPECT_EQ(record(9)[14], QStringLiteral("65280"));
    // 500 pixels is past the 200 wide picture, so there is no pixel to read and the stored 65280
    // is offered. The invalid QColor below is a cancelled dialog.
    f->st.mouse_x = surf().x() + 500; // outside the picture: the zone's own colour
    dialogs.expectColour(QColor());
    ed->color1Click();
    EXPECT_EQ(dialogs.lastInitial().value<QColor>(), QColor(0, 255, 0));

    // Text...: a cancelled box writes the old text back and marks the map.
    f->st.map_changed = false;
    dialogs.expectValue(ScriptedDialogs::Kind::Input, QStringLiteral("Change Hint"), QVariant());
    ed->Hint1Click();
    EXPECT_TRUE(f->st.map_changed);
    EXPECT_EQ(record(9)[6], QStringLiteral("hint"));
    dialogs.expectValue(ScriptedDialogs::Kind::Input, QStringLiteral("Change Hint"), QStringLiteral("two\nlines"));
    ed->Hint1Click();
    // The map keeps one field per line, so a break inside a text would shift the fields after it
    // and spoil the count of 19.
    EXPECT_EQ(record(9)[6], QStringLiteral("twolines")) << "a line break never goes into the map";
    EXPECT_EQ(f->st.him_list.size(), 9 + 19);

    // A chosen file with a line break is refused, naming it.
    dialogs.expectValue(ScriptedDialogs::Kind::OpenFile, QString(),
                        QVariant::fromValue(Dialogs::FileChoice{QStringLiteral("/tmp/a\nb.bmp"), 0}));
    dialogs.expectError(QStringLiteral("/tmp/a\nb.bmp"));
    ed->Changeicon1Click();
    EXPECT_EQ(record(9)[8], folder + QStringLiteral("pic.bmp"));
}

TEST_F(MapEditorTest, CommandDialogCancelAndItsFileButton)
{
    editorOn();
    makeZone({20, 20}, {60, 60}, QStringLiteral("/opt/a/run.exe"));
    moveTo(surf() + QPoint(30, 30));
    ed->Filename1->trigger();
    f->st.map_changed = false;
    dialogs.expectValue(ScriptedDialogs::Kind::OpenFile, QString(),
                        QVariant::fromValue(Dialogs::FileChoice{QStringLiteral("/usr/bin/other"), 0}));
    QTest::mouseClick(ed->Form3->SpeedButton1, Qt::LeftButton);
    // The dialog opens at the present command, /opt/a/run.exe split into its folder and name.
    EXPECT_EQ(dialogs.lastFileRequest().fileName, QStringLiteral("run.exe"));
    EXPECT_EQ(dialogs.lastFileRequest().folder, QStringLiteral("/opt/a/"));
    EXPECT_TRUE(dialogs.lastFileRequest().filters.isEmpty());
    EXPECT_EQ(ed->Form3->Edit_fn->text(), QStringLiteral("/usr/bin/other"));
    EXPECT_TRUE(f->st.map_changed) << "a chosen file marks the map even if cancelled";
    EXPECT_EQ(f->st.him_list[9 + 4], QStringLiteral("/opt/a/run.exe")) << "nothing written yet";
    QTest::keyClick(ed->Form3, Qt::Key_Escape);
    EXPECT_FALSE(ed->Form3->isVisible());
    EXPECT_EQ(f->st.him_list[9 + 4], QStringLiteral("/opt/a/run.exe"));
    EXPECT_TRUE(f->isEnabled());
}

TEST_F(MapEditorTest, ZoneMovedAtZoomTwoKeepsItsSize)
{
    editorOn();
    makeZone({20, 20}, {40, 40}, QString());
    EXPECT_EQ(record(9)[6], QStringLiteral("hint")) << "a cancelled question leaves the zone without command";
    // The zoom follows from Image1's size against the picture's 200 x 100, so this resize alone
    // makes it 2.
    f->Image1->resize(400, 200); // zoom 2
    moveTo(surf() + QPoint(45, 45));
    ASSERT_FALSE(f->Shape1->isHidden());
    EXPECT_EQ(f->Shape1->geometry(), QRect(surf() + QPoint(40, 40), QSize(40, 40)));
    press(surf() + QPoint(45, 45));
    moveTo(surf() + QPoint(55, 51));
    moveTo(surf() + QPoint(65, 57));
    release(surf() + QPoint(65, 57));
    // The pointer went 20 right and 12 down on screen, which is 10 and 6 in picture pixels: 20,20
    // becomes 30,26. The size stays 20 x 20; written in screen pixels it would have doubled.
    EXPECT_EQ(geometry(9), (QStringList{"30", "26", "20", "20"}));
}

} // namespace
