// The picture strip's clipboard, wallpaper and slide-show commands and their entries
// in the file list's menu, in the real window with the platform fake.
#include "../shell/WindowTestBase.h"

#include "browser/FileListModel.h"
#include "picture/LoadPicture.h"
#include "picture/PictureToolsController.h"
#include "picture/ZoomController.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace
{

using Style = Platform::WallpaperStyle;

// A 3x2 picture whose every pixel differs, so a flip, a zoom or a painted map shows.
QImage corners()
{
    QImage img(3, 2, QImage::Format_RGB32);
    const QRgb px[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                       qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
    // Pixels are filled row by row: i = 4 lands at column 1, row 1.
    for (int i = 0; i < 6; ++i)
        img.setPixel(i % 3, i / 3, px[i]);
    return img;
}

// Files, the clipboard and the decoders may hand back different pixel formats, so both sides are
// brought to RGB32 first. The size check comes before that and spares the conversion when it
// fails.
bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// Opens the window on a folder holding a subfolder, two pictures of different size and a text
// file. The different sizes, 3x2 and 5x4, let a test tell from the result alone which picture a
// command took.
struct PictureCommandsTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/pics/");
    std::unique_ptr<TForm1> f;

    void SetUp() override
    {
        QDir().mkpath(folder + QStringLiteral("d"));
        ASSERT_TRUE(corners().save(folder + QStringLiteral("a.bmp"), "BMP"));
        QImage other(5, 4, QImage::Format_RGB32);
        other.fill(qRgb(10, 200, 30));
        ASSERT_TRUE(other.save(folder + QStringLiteral("z.bmp"), "BMP"));
        touch(folder + QStringLiteral("m.txt"));
        store(R"({"width": 704, "height": 545, "top": 0, "left": 0, "toolbar": 1})");
        f = open();
        f->st.cur_path = folder;
        // The list is filled from the folder as it is now, so a test that writes another file has
        // to call FillFileList() again before rowOf() can find it.
        f->FillFileList();
    }

    QStringList captions() const
    {
        QStringList out;
        for (const ListEntry &e : f->fileList->fileListModel->entries())
            out << e.caption;
        return out;
    }
    // Gives -1 for a caption that is not in the list.
    int rowOf(const QString &caption) const { return int(captions().indexOf(caption)); }
    void select(const QString &caption) { f->fileList->selectRow(rowOf(caption)); }
    int selected() const { return f->fileList->selectedRow(); }

    // Sets the selected row and the file on show together. They are separate states: a later
    // select() moves the first and leaves the second, which several tests depend on.
    void show(const QString &caption)
    {
        select(caption);
        f->st.cur_file = caption;
        f->ShowFile();
    }

    // The file list's menu opened on an entry, and closed again.
    void openMenuOn(const QString &caption)
    {
        select(caption);
        f->fileList->ListView1MouseDown(Qt::RightButton, QPoint(10, 5));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_FALSE(f->fileList->PopupMenu2->isHidden());
        f->fileList->PopupMenu2->close();
    }

    QToolButton *button(const char *name) const { return f->findChild<QToolButton *>(QString::fromLatin1(name)); }
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Sends the move to the top-level window in window coordinates, so Qt itself works out which
    // widget is entered and which is left. The window must have been shown first, as
    // windowHandle() is null before the native window exists. The point (-1, -1) stands for the
    // widget's centre.
    void moveOver(QWidget *w, QPoint at = QPoint(-1, -1))
    {
        if (at == QPoint(-1, -1))
            at = w->rect().center();
        QTest::mouseMove(f->windowHandle(), w->mapTo(f.get(), at));
    }
    void showWindow()
    {
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    }

    QImage clipboardImage() const { return QGuiApplication::clipboard()->image(); }
    // Puts a 2x2 image on the clipboard. Neither test picture has that size, so finding it again
    // shows that nothing was copied over it.
    void fillClipboard()
    {
        QImage marker(2, 2, QImage::Format_RGB32);
        marker.fill(Qt::white);
        QGuiApplication::clipboard()->setImage(marker);
    }
};

TEST_F(PictureCommandsTest, StripButtonsHaveTheirHintsAndPlacesOfTheirOwn)
{
    const struct {
        const char *name;
        const char *hint;
    } buttons[] = {{"b_slideshow", "Slide show"},
                   {"b_icopy", "Copy to clipboard"},
                   {"b_wallpcenter", "Center wallpaper"},
                   {"b_wallptile", "Tile wallpaper"}};
    for (const auto &b : buttons) {
        QToolButton *w = button(b.name);
        ASSERT_NE(w, nullptr) << b.name;
        EXPECT_EQ(w->parentWidget(), f->panelpicture) << b.name;
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(b.hint));
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << b.name;
        // QRect's bottom() is y + height - 1, so the button has to fit within rows 0 to 27.
        EXPECT_TRUE(w->y() >= 0 && w->geometry().bottom() < 28) << b.name;
    }
    // Nothing on the strip lies over anything else on it.
    QList<QWidget *> controls;
    // Only direct children are compared, since a nested widget naturally lies over its parent.
    for (QWidget *w : f->panelpicture->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        controls.append(w);
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " and " << controls[j]->objectName().toStdString();
    // The pop-up opens under its button.
    EXPECT_EQ(f->Panel_SS->size(), QSize(161, 37));
    // The pop-up opens at x = 84 and is 161 wide, so the button has to stay within that span.
    // Moving either one means changing these bounds and the positions checked in the pop-up test.
    EXPECT_GE(button("b_slideshow")->x(), 84);
    EXPECT_LE(button("b_slideshow")->geometry().right(), 84 + 161);

    for (QAction *a : {f->fileList->Centerwallpaper1, f->fileList->Tilewallpaper1, f->fileList->Copytoclipboard1,
                       f->fileList->Slideshow1})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(PictureCommandsTest, TheStripCopiesTheFileOnShowAsStoredNotAsShown)
{
    show(QStringLiteral("a.bmp"));
    f->zoom->b_zoomfitClick();
    // Makes sure the view is really scaled. At 3x2 a copy of the view and a copy of the file would
    // look alike.
    ASSERT_NE(f->Image1->size(), QSize(3, 2));
    select(QStringLiteral("z.bmp")); // the selection plays no part
    click("b_icopy");
    EXPECT_TRUE(samePixels(clipboardImage(), corners()));

    // A ".jpe" file gives its decoded picture, the same as the view shows.
    QImage jpeg(40, 30, QImage::Format_RGB32);
    jpeg.fill(qRgb(200, 60, 20));
    ASSERT_TRUE(jpeg.save(folder + QStringLiteral("photo.jpe"), "JPG"));
    f->FillFileList();
    show(QStringLiteral("photo.jpe"));
    click("b_icopy");
    // JPEG is lossy, so the expected pixels come from decoding the saved file, not from the image
    // that was drawn.
    const std::optional<Picture> decoded = LoadPicture(folder + QStringLiteral("photo.jpe"), PictureRoute::View, platform);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(samePixels(clipboardImage(), decoded->image()));
}

TEST_F(PictureCommandsTest, TheMenuActsOnTheEntryItWasOpenedFor)
{
    show(QStringLiteral("a.bmp"));
    openMenuOn(QStringLiteral("z.bmp"));
    // Moves the selection back after the menu has closed. Copying z.bmp from here on shows that
    // the command kept the menu's entry and did not read the selection.
    select(QStringLiteral("a.bmp"));
    f->fileList->Copytoclipboard1->trigger();
    const QImage copied = clipboardImage();
    EXPECT_EQ(copied.size(), QSize(5, 4));
    EXPECT_EQ(copied.pixel(0, 0), qRgb(10, 200, 30));

    f->fileList->Tilewallpaper1->trigger();
    f->fileList->Centerwallpaper1->trigger();
    click("b_wallptile");
    // The first two wallpapers come from the menu and show z.bmp, the third from the strip and
    // shows a.bmp. The count is asserted because at() must not be called past the end.
    ASSERT_EQ(platform.wallpapers.size(), 3);
    const QImage green = QImage::fromData(platform.wallpapers.at(0).bitmapFile, "BMP");
    EXPECT_EQ(green.size(), QSize(5, 4));
    EXPECT_EQ(platform.wallpapers.at(0).style, Style::Tiled);
    EXPECT_EQ(platform.wallpapers.at(1).style, Style::Centred);
    EXPECT_TRUE(samePixels(QImage::fromData(platform.wallpapers.at(2).bitmapFile, "BMP"), corners()))
        << "the strip's button takes the file on show";
    EXPECT_EQ(platform.wallpapers.at(2).style, Style::Tiled);
}

TEST_F(PictureCommandsTest, AJpegWallpaperIsABitmapFile)
{
    QImage jpeg(16, 8, QImage::Format_RGB32);
    jpeg.fill(qRgb(20, 40, 220));
    ASSERT_TRUE(jpeg.save(folder + QStringLiteral("sky.JPG"), "JPG"));
    f->FillFileList();
    show(QStringLiteral("sky.JPG"));
    click("b_wallpcenter");
    ASSERT_EQ(platform.wallpapers.size(), 1);
    const QByteArray &bmp = platform.wallpapers.at(0).bitmapFile;
    // A BMP file starts with the letters BM, so JPEG data passed straight through would fail here.
    EXPECT_TRUE(bmp.startsWith("BM"));
    const QImage wall = QImage::fromData(bmp, "BMP");
    EXPECT_EQ(wall.size(), QSize(16, 8));
    // The colour went through lossy JPEG compression, so blue may be up to 8 away from 220.
    EXPECT_LE(std::abs(qBlue(wall.pixel(8, 4)) - 220), 8);
    EXPECT_EQ(platform.wallpapers.at(0).style, Style::Centred);
}

TEST_F(PictureCommandsTest, AFileThatCannotBeDecodedTouchesNothing)
{
    writeFileBytes(folder + QStringLiteral("broken.gif"), "not a picture at all");
    f->FillFileList();
    fillClipboard();
    openMenuOn(QStringLiteral("broken.gif"));
    // Each command has to raise its own error box, so one is announced before each trigger.
    dialogs.expectError(QStringLiteral("broken.gif"));
    f->fileList->Copytoclipboard1->trigger();
    dialogs.expectError(QStringLiteral("broken.gif"));
    f->fileList->Tilewallpaper1->trigger();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(clipboardImage().size(), QSize(2, 2)) << "the clipboard keeps what it held";
    EXPECT_TRUE(platform.wallpapers.isEmpty());
}

TEST_F(PictureCommandsTest, ADesktopThatRefusesIsReported)
{
    platform.wallpaperRefusal = QStringLiteral("xfconf-query failed: Property cannot be set");
    show(QStringLiteral("a.bmp"));
    // The desktop's own reason has to reach the user, so the expected text is part of the refusal
    // set above.
    dialogs.expectError(QStringLiteral("Property cannot be set"));
    click("b_wallptile");
    EXPECT_TRUE(dialogs.allAnswered());
}

// --- The slide show -------------------------------------------------------------

struct SlideShowTest : PictureCommandsTest {
    QTimer *timer() const { return f->slideShow->TimerSS; }
    QString status() const { return f->slideShow->Label_SS->text(); }
    // The timer firing, through its own signal.
    void step() { ASSERT_TRUE(QMetaObject::invokeMethod(timer(), "timeout", Qt::DirectConnection)); }
    QString shown() const { return QFileInfo(f->st.shown_path).fileName(); }
};

TEST_F(SlideShowTest, PanelHoldsTitleStatusAndInterval)
{
    QWidget *panel = f->Panel_SS;
    auto *title = panel->findChild<QLabel *>(QStringLiteral("Label13"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("SlideShow"));
    EXPECT_EQ(title->pos(), QPoint(4, 4));
    // The text of a fresh panel has a space before "sec". The texts written on a toggle or a
    // slider move do not, as in "3sec   STARTED".
    EXPECT_EQ(status(), QStringLiteral("3 sec   STOPPED"));
    EXPECT_EQ(f->slideShow->Label_SS->geometry(), QRect(68, 4, 99, 19));
    QSlider *bar = f->slideShow->TrackBar1;
    EXPECT_EQ(bar->geometry(), QRect(4, 16, 151, 17));
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 60);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(SlideShowTest, ToggleAndIntervalWriteTheStatus)
{
    click("b_slideshow");
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 3000) << "the first step comes one interval after the start";
    EXPECT_EQ(status(), QStringLiteral("3sec   STARTED"));
    // The slider counts seconds and the timer milliseconds, so 10 becomes 10000. The new interval
    // applies to the running show without stopping it.
    f->slideShow->TrackBar1->setValue(10);
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 10000);
    EXPECT_EQ(status(), QStringLiteral("10sec   STARTED"));
    // The menu entry toggles the same show as the strip's button, so it stops what the button
    // started.
    f->fileList->Slideshow1->trigger();
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(status(), QStringLiteral("10sec   STOPPED"));
    // With the show stopped, the slider still sets the interval and the text but must not start
    // the timer.
    f->slideShow->TrackBar1->setValue(60);
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(status(), QStringLiteral("60sec   STOPPED"));
    EXPECT_EQ(timer()->interval(), 60000);
}

TEST_F(SlideShowTest, StepsWalkEveryEntryInListOrderAndWrapAround)
{
    ASSERT_EQ(captions(), (QStringList{"d", "a.bmp", "m.txt", "z.bmp"}));
    select(QStringLiteral("a.bmp"));
    // Focus is put outside the list, so a step that moved focus to the list or the picture would
    // be noticed.
    f->chrome->Edit1->setFocus();
    QWidget *focus = f->focusWidget();
    const QStringList history = f->st.hist_list;
    click("b_slideshow");
    const struct {
        const char *shown;
        const char *selected;
    } steps[] = {{"a.bmp", "m.txt"}, {"a.bmp", "z.bmp"}, {"z.bmp", "d"}, {"z.bmp", "a.bmp"}, {"a.bmp", "m.txt"}};
    int n = 0;
    for (const auto &s : steps) {
        step();
        ++n;
        EXPECT_EQ(shown(), QString::fromLatin1(s.shown)) << "step " << n;
        EXPECT_EQ(selected(), rowOf(QString::fromLatin1(s.selected))) << "step " << n;
        // Qt tracks the current row apart from the selection, so both have to move.
        EXPECT_EQ(f->fileList->currentRow(), selected()) << "step " << n;
    }
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(f->st.hist_list, history) << "the show records no history";
    EXPECT_EQ(f->focusWidget(), focus) << "the show takes no focus";
}

TEST_F(SlideShowTest, WithoutASelectionTheShowRunsIdle)
{
    f->fileList->ListView1->clearSelection();
    click("b_slideshow");
    step();
    step();
    EXPECT_TRUE(timer()->isActive());
    // Simply adding one to the missing row, -1, would select row 0. The show has to leave the
    // selection empty and keep running.
    EXPECT_EQ(selected(), -1);
    EXPECT_TRUE(f->st.shown_path.isEmpty());
}

TEST_F(SlideShowTest, AModifiedTextStopsTheShowAndStays)
{
    show(QStringLiteral("m.txt"));
    ASSERT_FALSE(f->RichEdit1->isHidden());
    f->RichEdit1->setPlainText(QStringLiteral("typed, not saved"));
    // setPlainText() clears the document's modified flag, so it has to be set afterwards.
    f->RichEdit1->document()->setModified(true);
    // A picture is selected, so a step that did run would replace the text on show.
    select(QStringLiteral("a.bmp"));
    click("b_slideshow");
    step(); // no question: the scripted dialogs fail on any
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(status(), QStringLiteral("3sec   STOPPED"));
    EXPECT_FALSE(f->RichEdit1->isHidden());
    EXPECT_EQ(f->RichEdit1->toPlainText(), QStringLiteral("typed, not saved"));
    EXPECT_EQ(shown(), QStringLiteral("m.txt"));
}

TEST_F(SlideShowTest, ClickingATextStopsTheShowAndAPictureDoesNot)
{
    click("b_slideshow");
    select(QStringLiteral("z.bmp"));
    f->fileList->ListView1Click();
    EXPECT_TRUE(timer()->isActive());
    step();
    // z.bmp is the last row, so the step after it wraps round to the folder in row 0.
    EXPECT_EQ(selected(), rowOf(QStringLiteral("d"))) << "the show goes on from the clicked picture";
    select(QStringLiteral("m.txt"));
    f->fileList->ListView1Click();
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(status(), QStringLiteral("3sec   STOPPED"));
}

TEST_F(SlideShowTest, ATickBehindAStepsErrorBoxWaitsForIt)
{
    writeFileBytes(folder + QStringLiteral("b.bmp"), "not a bitmap");
    f->FillFileList();
    ASSERT_EQ(captions(), (QStringList{"d", "a.bmp", "b.bmp", "m.txt", "z.bmp"}));
    select(QStringLiteral("b.bmp"));
    click("b_slideshow");
    int ticksInside = 0;
    // Runs while the error box is open, which puts a second tick inside the first step. If that
    // tick were not ignored, it would work on the same broken picture again and raise another box.
    dialogs.whileOpen = [&] {
        ++ticksInside;
        step(); // the timer fires while the error box is open
    };
    dialogs.expectError(QStringLiteral(""));
    step();
    // The callback refers to this test's local counter, so it is removed before the counter goes
    // out of scope.
    dialogs.whileOpen = nullptr;
    EXPECT_TRUE(dialogs.allAnswered()) << "one error box, not one per tick";
    EXPECT_EQ(ticksInside, 1);
    // b.bmp is followed by m.txt. A second advance from the inner tick would have ended on z.bmp.
    EXPECT_EQ(selected(), rowOf(QStringLiteral("m.txt"))) << "one step, and past the picture that failed";
    EXPECT_TRUE(timer()->isActive());
}

TEST_F(SlideShowTest, PopupOpensUnderTheButtonAndTheAreaHidesIt)
{
    show(QStringLiteral("a.bmp"));
    showWindow();
    ASSERT_FALSE(f->panelpicture->isHidden());
    moveOver(button("b_slideshow"));
    ASSERT_FALSE(f->Panel_SS->isHidden());
    EXPECT_EQ(f->Panel_SS->pos(), QPoint(84, f->panelpicture->y() + 24));
    // Moving onto a child widget may count as leaving the button or the panel, so the slider and
    // the label are entered in turn.
    moveOver(f->slideShow->TrackBar1);
    moveOver(f->slideShow->Label_SS);
    moveOver(f->Panel_SS, QPoint(150, 5));
    EXPECT_FALSE(f->Panel_SS->isHidden()) << "its own parts keep it open";
    moveOver(button("b_icopy"));
    EXPECT_TRUE(f->Panel_SS->isHidden()) << "the strip's other buttons hide it";

    moveOver(button("b_slideshow"));
    ASSERT_FALSE(f->Panel_SS->isHidden());
    moveOver(f->Panel_main, QPoint(500, 400));
    EXPECT_TRUE(f->Panel_SS->isHidden());

    f->setToolStripsTop(false);
    moveOver(button("b_slideshow"));
    ASSERT_FALSE(f->Panel_SS->isHidden());
    // With the strips at the bottom the pop-up opens upwards. It is 37 high and starts 35 above
    // the strip, so it overlaps the strip's first two rows and leaves no gap between them.
    EXPECT_EQ(f->Panel_SS->pos(), QPoint(84, f->panelpicture->y() - 35));
    EXPECT_FALSE(timer()->isActive()) << "hovering starts nothing";
}

} // namespace
