/*
 * Drives a real main window through its caption labels, side bar, tool strips, about panel and
 * file list, and checks what changes on screen and in the stored settings. The fixture opens a
 * window on a temporary folder holding two pictures, and the tests then act on it with simulated
 * mouse events or by calling the controls' handlers directly. Results are read from widget state,
 * from the shared state in `f->st`, from the settings file, or from grabbed pixels where only the
 * painting shows the answer. Answers to dialogs have to be queued before the action that asks for
 * them.
 */
#include "WindowTestBase.h"

#include "core/WinColor.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Artwork.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

struct ChromeTest : WindowTest {
    // Ends in a slash because file names are appended to it directly, here and in the tests.
    QString folder = tmp.path() + QStringLiteral("/pics/");
    std::unique_ptr<TForm1> f;

    void SetUp() override
    {
        QDir().mkpath(folder);
        QImage img(120, 80, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        ASSERT_TRUE(img.save(folder + QStringLiteral("p.bmp")));
        ASSERT_TRUE(img.save(folder + QStringLiteral("q.bmp")));
        // The settings have to be stored before the window is opened, so that it starts at a known
        // place and size.
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0})");
        f = open();
        f->show();
        // Simulated mouse moves and geometry checks need a window that is laid out and on screen,
        // so the set-up waits for that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        f->st.cur_path = folder;
    }

    // Takes a bare file name: the folder comes from `cur_path`, which SetUp fills in last.
    // `ShowFile()` without an argument works from these two state fields.
    void show(const QString &name)
    {
        f->st.cur_file = name;
        f->ShowFile();
    }
};

} // namespace

TEST_F(ChromeTest, HotSpotsNameThemselvesInTheStatusLine)
{
    const struct { ClickLabel *spot; const char *text; } table[] = {
        {f->chrome->Label6, "About"}, {f->chrome->Label_3, "Maximize/Restore"}, {f->chrome->Label11, "Minimize"}, {f->chrome->Label5, "Exit"},
        {f->chrome->Labeltool, "Toolbar ON/OFF"}, {f->chrome->Label_side, "Left/right bar"}, {f->chrome->Label7, "Autohide ON/OFF"},
        {f->chrome->Label14, "Glimmerdeck Logo file"}, {f->chrome->Label_new, "Create new textfile"}, {f->chrome->Label_save, "Save..."},
        {f->chrome->Label10, "Top level"}, {f->chrome->Labelback, "Back"}, {f->chrome->Labelforward, "Forward"},
    };
    for (const auto &row : table) {
        // The name box is brought back for each row, so that finding it hidden below proves this
        // row's move hid it and not an earlier one.
        f->Edit1->show();
        QTest::mouseMove(row.spot, QPoint(2, 2));
        EXPECT_EQ(f->Label_state->text(), QString::fromLatin1(row.text)) << row.text;
        EXPECT_TRUE(f->Edit1->isHidden()) << row.text;
        EXPECT_EQ(row.spot->cursor().shape(), Qt::PointingHandCursor) << row.text;
    }
    // Back and Forward have highlight images of their own: pointing at one must show its image and
    // leave the other's hidden.
    QTest::mouseMove(f->chrome->Labelback, QPoint(3, 3));
    EXPECT_FALSE(f->chrome->Imageback->isHidden());
    EXPECT_TRUE(f->chrome->Imageforward->isHidden());
    QTest::mouseMove(f->chrome->Label_time, QPoint(2, 2));
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("Time: ") + f->chrome->Label_time->text());
    // The move goes to the viewport, since that child widget receives a list view's mouse events.
    // Leaving the labels must undo both hover effects, the hidden name box and the highlight
    // image.
    QTest::mouseMove(f->fileList->ListView1->viewport(), QPoint(30, 30)); // back onto the list
    EXPECT_FALSE(f->Edit1->isHidden());
    EXPECT_TRUE(f->chrome->Imageback->isHidden());
}

TEST_F(ChromeTest, AutoHideCollapsesTheSideBarOverTheDisplayArea)
{
    show(QStringLiteral("p.bmp"));
    QTest::mouseClick(f->chrome->Label7, Qt::LeftButton);
    EXPECT_TRUE(f->st.bar_autohide);
    EXPECT_EQ(f->Panel1->width(), 156); // switching changes no width
    // With a picture shown the text surface is hidden, so the move has to go to the panel behind
    // it. The cast gives both branches of the conditional one common pointer type.
    QTest::mouseMove(f->RichEdit1->isHidden() ? static_cast<QWidget *>(f->Panel_main) : f->RichEdit1, QPoint(5, 5));
    EXPECT_EQ(f->Panel1->width(), 7);
    // The display area takes over what the bar gives up: a window 800 wide leaves it 800 - 7 =
    // 793.
    EXPECT_EQ(f->Panel_main->width(), f->width() - 7);
    // The point must lie on the 7 pixels that are left of the bar, hence x = 3. Reaching them
    // unfolds it to the full 156.
    QTest::mouseMove(f->Panel1, QPoint(3, 300));
    EXPECT_EQ(f->Panel1->width(), 156);
}

TEST_F(ChromeTest, ToolStripsSwitchAndMoveTogether)
{
    show(QStringLiteral("p.bmp"));
    EXPECT_TRUE(f->panelpicture->isHidden());
    QTest::mouseClick(f->chrome->Labeltool, Qt::LeftButton);
    EXPECT_FALSE(f->panelpicture->isHidden());
    EXPECT_TRUE(f->st.toolbar_on);
    QTest::mouseClick(f->chrome->Labeltool, Qt::LeftButton);
    EXPECT_TRUE(f->panelpicture->isHidden());
    // Opening another picture must not bring back a strip the user has switched off.
    show(QStringLiteral("q.bmp"));
    EXPECT_TRUE(f->panelpicture->isHidden());

    f->chrome->Bottom1->trigger();
    EXPECT_FALSE(f->toolStripsTop());
    f->chrome->Labeltool->clicked();
    // `QRect::bottom()` is the last row inside the rectangle, so a strip flush with the lower edge
    // ends at height - 1: row 599 in a panel 600 high.
    EXPECT_EQ(f->panelpicture->geometry().bottom(), f->Panel_main->height() - 1);
    f->chrome->Top1->trigger();
    EXPECT_EQ(f->panelpicture->y(), 0);
    f->chrome->Hide1->trigger();
    EXPECT_TRUE(f->panelpicture->isHidden());

    f->chrome->Label_side->clicked();
    EXPECT_FALSE(f->sideBarRight());
    EXPECT_EQ(f->Panel1->x(), 0);
}

// The label maximizes and a double click on the image restores, so both controls have to work on
// the same window state.
TEST_F(ChromeTest, MaximizeRestoreAndTheAboutToggle)
{
    f->chrome->Label_3->clicked();
    EXPECT_TRUE(f->isMaximized());
    f->chrome->Image4->doubleClicked();
    EXPECT_FALSE(f->isMaximized());

    show(QStringLiteral("p.bmp"));
    // Set directly in the state, with no strip shown yet. The strip expected at the end can
    // therefore only come from the return to the picture looking at this flag.
    f->st.toolbar_on = true;
    f->chrome->Label6->clicked();
    EXPECT_FALSE(f->Panel2->isHidden());
    EXPECT_TRUE(f->Image1->isHidden());
    f->chrome->Label6->clicked();
    EXPECT_TRUE(f->Panel2->isHidden());
    EXPECT_FALSE(f->Image1->isHidden());
    EXPECT_FALSE(f->panelpicture->isHidden()) << "the picture comes back with its strip";
}

// The about panel's stroke is drawn only once the panel shows, and then at the
// window's ratio, as the picture the artwork gives for it.
TEST_F(ChromeTest, TheAboutStrokeIsDrawnWhenThePanelFirstShows)
{
    // Started with a picture: the panel is never shown on the way.
    f = open(folder + QStringLiteral("p.bmp"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    ASSERT_TRUE(f->Panel2->isHidden());
    // Must be checked before the first click on the label, because showing the panel is what fills
    // the pixmap.
    EXPECT_TRUE(f->about->Image2->pixmap().isNull()) << "nothing drawn for a hidden panel";
    f->st.toolbar_on = true;
    f->chrome->Label6->clicked();
    ASSERT_TRUE(f->Panel2->isVisible());
    const QPixmap &stroke = f->about->Image2->pixmap();
    ASSERT_FALSE(stroke.isNull());
    EXPECT_DOUBLE_EQ(stroke.devicePixelRatio(), f->about->Image2->devicePixelRatioF());
    // Compared as images because `QPixmap` has no comparison of its contents, while `QImage`
    // compares pixel by pixel.
    EXPECT_EQ(stroke.toImage(), Artwork::aboutStroke(f->about->Image2->devicePixelRatioF()).toImage());
    EXPECT_EQ(f->about->Image2->geometry(), QRect(186, 4, 54, 265));
}

TEST_F(ChromeTest, ExitAsksAboutTheTextThenTheMapAndCancelKeepsTheWindow)
{
    writeFileBytes(folder + QStringLiteral("t.txt"), "text");
    show(QStringLiteral("t.txt"));
    // Both questions need something unsaved: the document's modified flag brings up the one about
    // the text, `map_changed` the one about the map.
    f->RichEdit1->document()->setModified(true);
    f->st.map_changed = true;
    const QByteArray before = readFileBytes(settingsPath);
    // Cancel on the text does not skip the question about the map. Both are asked, and the one
    // Cancel is enough to keep the window open.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::Cancel);
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save the HIM-file"), Dialogs::Answer::No);
    f->chrome->Label5->clicked();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(readFileBytes(settingsPath), before) << "not closed, so nothing saved";
    // Only the text is asked about this time: the No given for the map in the first round still
    // holds, though the window stayed open.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::No);
    f->chrome->Label5->clicked();
    EXPECT_FALSE(f->isVisible());
    EXPECT_NE(readFileBytes(settingsPath), before);
}

TEST_F(ChromeTest, LogoSetAtItsPlaceAndBroughtBack)
{
    show(QStringLiteral("p.bmp"));
    // Four different numbers, none of them the picture's own 120 by 80, so that swapped fields or
    // a saved natural size would show up in the stored values.
    f->Image1->setGeometry(11, 22, 240, 160);
    QTest::mouseClick(f->about->but_logo, Qt::LeftButton);
    const QJsonObject s = stored();
    EXPECT_EQ(s.value(QStringLiteral("logo")).toString(), folder + QStringLiteral("p.bmp"));
    EXPECT_EQ(s.value(QStringLiteral("logotop")).toInt(), 22);
    EXPECT_EQ(s.value(QStringLiteral("logoleft")).toInt(), 11);
    EXPECT_EQ(s.value(QStringLiteral("logowidth")).toInt(), 240);
    EXPECT_EQ(s.value(QStringLiteral("logoheight")).toInt(), 160);
    EXPECT_EQ(s.value(QStringLiteral("uselogo")).toInt(), 1);
    EXPECT_TRUE(f->about->CheckBox1->isChecked());

    // Another picture has to be on display first, otherwise the logo's path in `shown_path` would
    // prove nothing about the click.
    show(QStringLiteral("q.bmp"));
    f->chrome->Label14->clicked();
    EXPECT_EQ(f->st.shown_path, folder + QStringLiteral("p.bmp"));
    // The window is closed before the next one opens, so the second start reads what this one has
    // left in the settings.
    f->close();

    // The next start shows the logo stretched to where it was, with "Use logo" ticked.
    auto again = open();
    EXPECT_TRUE(again->about->CheckBox1->isChecked());
    EXPECT_EQ(again->st.shown_path, folder + QStringLiteral("p.bmp"));
    EXPECT_EQ(again->Image1->geometry(), QRect(11, 22, 240, 160));
}

TEST_F(ChromeTest, BackgroundColourOkAndCancel)
{
    show(QStringLiteral("p.bmp"));
    dialogs.expectColour(QColor(0, 0, 128));
    QTest::mouseClick(f->background->b_color, Qt::LeftButton);
    EXPECT_EQ(f->Panel_main->color(), QColor(0, 0, 128));
    EXPECT_EQ(f->st.main_bgcolor, WinColor::fromQColor(QColor(0, 0, 128)));
    // The chosen colour belongs to the window and not to one picture, so it has to outlast the
    // change to q.bmp.
    show(QStringLiteral("q.bmp"));
    EXPECT_EQ(f->Panel_main->color(), QColor(0, 0, 128));

    // Cancel takes what the area shows, here a map's green.
    writeFileBytes(folder + QStringLiteral("p.him"), "1\r\n0\r\n0\r\n120\r\n80\r\n65280\r\n\r\n\r\n\r\n");
    // Showing p.bmp again also picks up p.him, the map of the same base name beside it. The map's
    // sixth line, 65280, is 0xFF00: green at 255 with no red or blue.
    show(QStringLiteral("p.bmp"));
    // An invalid colour stands for Cancel, as it does in Qt's own colour dialog.
    dialogs.expectColour(QColor());
    f->background->b_colorClick();
    EXPECT_EQ(f->Panel_main->color(), QColor(0, 255, 0));
    // The navy chosen earlier is replaced, although the dialog was cancelled: the state now holds
    // the map's number.
    EXPECT_EQ(f->st.main_bgcolor, 65280u);
}

TEST_F(ChromeTest, NewTextAndTheHomePage)
{
    show(QStringLiteral("p.bmp"));
    f->chrome->Label_new->clicked();
    EXPECT_EQ(f->st.cur_file, QStringLiteral("untitled.txt"));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("untitled.txt"));
    EXPECT_FALSE(f->RichEdit1->isHidden());
    EXPECT_TRUE(f->Image1->isHidden());
    EXPECT_TRUE(f->RichEdit1->toPlainText().isEmpty());
    f->about->Label4->clicked();
    // `value(0)` yields an empty string if nothing was opened, so a missing call fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(platform.opened.value(0), QStringLiteral(GLIMMER_HOMEPAGE));
}

namespace {

// The lightest pixel of a button as drawn, 0 to 255.
int lightest(QAbstractButton *b)
{
    // `grab()` paints the widget into a pixmap with its current enabled state, so the caller sets
    // that state first. `qGray` weighs the three channels into one brightness: white gives 255, a
    // grey of 192 gives 192.
    const QImage img = b->grab().toImage();
    int most = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            most = std::max(most, qGray(img.pixel(x, y)));
    return most;
}

} // namespace

TEST_F(ChromeTest, DisabledStripButtonsAreDrawnDimmed)
{
    // Every captioned button of every strip and pop-up panel, the web strip's included.
    int checked = 0;
    for (QWidget *strip : std::initializer_list<QWidget *>{f->panelpicture, f->paneltext, f->Panelhtml,
                                                           f->Panel_zoom, f->Panel_SS, f->Panel_bg}) {
        strip->show();
        for (QAbstractButton *b : strip->findChildren<QAbstractButton *>()) {
            // Without a caption there is no text whose brightness could be measured. Check boxes
            // are abstract buttons too, so `findChildren` returns them and they have to be passed
            // over here.
            if (b->text().isEmpty() || b->inherits("QCheckBox"))
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            const bool wasEnabled = b->isEnabled();
            // `isHidden()` reports the button's own flag whatever its parent does, which makes it
            // the right value to put back afterwards.
            const bool wasHidden = b->isHidden();
            b->show();
            b->setEnabled(true);
            EXPECT_GE(lightest(b), 230) << "a usable button has white text";
            b->setEnabled(false);
            EXPECT_LE(lightest(b), 150) << "an unusable one is dimmed";
            b->setEnabled(wasEnabled);
            b->setHidden(wasHidden);
            ++checked;
        }
        strip->hide();
    }
    const QStringList web{QStringLiteral("html_back"), QStringLiteral("html_fwd"), QStringLiteral("html_rfr")};
    // The loop above would pass silently if the web buttons were missing from their panel, so
    // their presence is checked by name.
    for (const QString &name : web)
        EXPECT_NE(f->Panelhtml->findChild<QAbstractButton *>(name), nullptr) << name.toStdString();
    // Guards against a loop that found few or no buttons and so had nothing to fail on.
    EXPECT_GE(checked, 8);
}

namespace {

// The colour the middle of a widget's left edge shows inside its parent as drawn.
QColor edgeOf(QWidget *w)
{
    // The parent is grabbed, not the widget itself, so that a button without a fill of its own
    // shows the strip behind it.
    const QImage img = w->parentWidget()->grab(w->geometry()).toImage();
    return img.pixelColor(0, img.height() / 2);
}

} // namespace

TEST_F(ChromeTest, StripButtonsAreFlatAndHighlightUnderThePointerAndWhilePressed)
{
    const QColor hover(0x2c, 0x34, 0x40), pressed(0x1c, 0x3f, 0x7a);
    struct Row {
        QWidget *strip;
        const char *button;
        QColor whilePressed; // the zoom pop-up keeps the hover colour while pressed
    };
    const Row table[] = {
        {f->panelpicture, "b_isave", pressed},
        {f->Panelhtml, "html_rfr", pressed},
        {f->paneltext, "but_web", pressed},
        {f->Panel_zoom, nullptr, hover},
    };
    for (const Row &row : table) {
        // A row without a button name takes the first tool button found in the strip.
        row.strip->show();
        auto *b = row.button ? row.strip->findChild<QAbstractButton *>(QString::fromLatin1(row.button))
                             : row.strip->findChild<QToolButton *>();
        ASSERT_NE(b, nullptr) << row.strip->objectName().toStdString();
        SCOPED_TRACE(b->objectName().toStdString());
        b->show();
        b->setEnabled(true);
        // The strip's top left pixel serves as its background colour, against which the button's
        // edge is compared.
        const QColor around = row.strip->grab(QRect(0, 0, 1, 1)).toImage().pixelColor(0, 0);
        EXPECT_EQ(edgeOf(b), around) << "no frame and no fill of its own";
        // No real pointer enters the button, so the attribute that marks it as hovered is set by
        // hand. It stays set through the disabled check below, which would otherwise prove
        // nothing.
        b->setAttribute(Qt::WA_UnderMouse, true);
        QMouseEvent move(QEvent::MouseMove, QPointF(b->rect().center()), QPointF(b->mapToGlobal(b->rect().center())),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &move); // a push button follows the pointer by its moves
        EXPECT_EQ(edgeOf(b), hover);
        // `setDown` changes the look to pressed without emitting `clicked`, so the button's action
        // does not run.
        b->setDown(true);
        EXPECT_EQ(edgeOf(b), row.whilePressed);
        b->setDown(false);
        b->setEnabled(false);
        EXPECT_EQ(edgeOf(b), around) << "an unusable button does not light up";
        b->setEnabled(true);
        b->setAttribute(Qt::WA_UnderMouse, false);
    }
}

TEST_F(ChromeTest, TheLogoBoxIsASmallBoxInTheCaptionsColour)
{
    QCheckBox *box = f->about->CheckBox1;
    f->panelpicture->show();
    box->show();
    const QColor silver(0xc0, 0xc0, 0xc0);
    for (const bool checked : {false, true}) {
        box->setChecked(checked);
        const QImage img = box->grab().toImage();
        // The box is centred vertically: in an image 17 high it starts at row (17 - 11) / 2 = 3,
        // and the checks read its middle row, 8. Columns 0 and 10 are its two sides.
        const int top = (img.height() - 11) / 2;
        SCOPED_TRACE(checked);
        EXPECT_EQ(img.pixelColor(0, top + 5), silver) << "frame";
        EXPECT_EQ(img.pixelColor(10, top + 5), silver) << "frame";
        EXPECT_EQ(img.pixelColor(5, top + 5), checked ? silver : QColor(Qt::black)) << "inside";
        EXPECT_NE(img.pixelColor(11, top + 5), silver) << "the box is 11 pixels wide, frame included";
    }
}

TEST_F(ChromeTest, TheEntryUnderThePointerIsYellowAndTheCurrentOneHasNoFrame)
{
    QListView *list = f->fileList->ListView1;
    f->st.cur_path = folder;
    f->fileList->FillFileList();
    ASSERT_GE(list->model()->rowCount(), 2);
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect second = list->visualRect(list->model()->index(1, 0));
    auto yellowIn = [&](const QRect &r) {
        const QImage img = list->viewport()->grab(r).toImage();
        int yellow = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Counts a pixel when red and green are bright and blue lies well below red. Pure
                // yellow (255, 255, 0) passes; white fails because 255 is not below 195, and
                // silver because 192 is not above 200.
                yellow += c.red() > 200 && c.green() > 200 && c.blue() < c.red() - 60;
            }
        return yellow;
    };
    // `visualRect` gives viewport coordinates, so the move and the grabs go to the viewport as
    // well.
    QTest::mouseMove(list->viewport(), second.center());
    EXPECT_GT(yellowIn(second), 0) << "the name under the pointer";
    EXPECT_EQ(yellowIn(first), 0);
    // The current entry, not selected: its edge is the list's black, no focus frame.
    list->setFocus();
    // `Clear` makes the entry current while emptying the selection, so no selection colour can
    // cover the edge being read. The list has the focus by now, the condition under which a focus
    // frame would be drawn.
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::Clear);
    const QImage row = list->viewport()->grab(first).toImage();
    for (int x = 0; x < row.width(); ++x)
        EXPECT_EQ(row.pixelColor(x, 0), QColor(Qt::black)) << x;
}

TEST_F(ChromeTest, MenusAndDialogsTakeTheFaceOfTheWindowsControls)
{
    // `QFontInfo` tells which font was really matched, while a `QFont` only repeats the family
    // that was asked for.
    const QString controls = QFontInfo(ControlFactory::pixelFont(11, false)).family();
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), controls);
    // A plain widget without a parent stands in for a dialog: it takes its font from the
    // application.
    const QWidget dialog;
    EXPECT_EQ(QFontInfo(dialog.font()).family(), controls);
    EXPECT_EQ(QFontInfo(f->RichEdit1->font()).family(), controls);
}
