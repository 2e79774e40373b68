/*
 * Drives the main window's picture tools as a user would: buttons are clicked, dialogs are
 * answered from a script, and the result is read from the surfaces, the file list and the files on
 * disk. The fixture shows a small synthetic picture, transforms change what Image1 holds while
 * Image_buf keeps the decoded one, and saving writes what Image1 shows. A dialog's answer is
 * queued before the action that opens it. JPEG names add a step, as the file is written when the
 * quality dialog is confirmed.
 */
#include "../shell/WindowTestBase.h"

#include "browser/FileListModel.h"
#include "picture/BmpReader.h"
#include "picture/JpegCodec.h"
#include "picture/PictureSaveController.h"
#include "picture/TForm4.h"
#include "picture/TransformController.h"
#include "picture/ZoomController.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace
{

// Holds one open window and two folders: the one whose files are listed, and another for checking
// that saving elsewhere leaves the list alone.
struct PictureToolsTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/pics/");
    QString other = tmp.path() + QStringLiteral("/other/");
    std::unique_ptr<TForm1> f;

    void SetUp() override
    {
        // The folders must exist before a test saves into them.
        QDir().mkpath(folder);
        QDir().mkpath(other);
        // The window's size and place are stored before it is opened, so the tests start from the
        // same geometry.
        store(R"({"width": 704, "height": 545, "top": 0, "left": 0})");
        f = open();
    }

    // 40 x 20: the left half red, the right half blue, a green top row on the left.
    static QImage halves()
    {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                img.setPixel(x, y, y < 4 ? qRgb(0, 255, 0) : qRgb(255, 0, 0));
        // No two quarters of the picture mirror each other, so a flip along either axis can be
        // told from the original.
        return img;
    }

    // Writes the image as a BMP into the listed folder and shows it the way the window does:
    // folder, list, current file, then display. The name should end in .bmp, since the bytes are
    // BMP whatever it says.
    void showPicture(const QImage &img, const QString &name = QStringLiteral("pic.bmp"))
    {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(img.save(folder + name, "BMP"));
        f->st.cur_path = folder;
        f->FillFileList();
        f->st.cur_file = name;
        f->ShowFile();
        ASSERT_FALSE(f->Image1->isHidden());
    }

    // What the user sees at natural size, converted to one format so that comparisons do not
    // depend on the stored layout.
    QImage shown() const { return f->Image1->picture().image().convertToFormat(QImage::Format_RGB32); }

    void click(QToolButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Queues the answer to the next save dialog: the path and the index of the selected filter, 0
    // for bitmap and 1 for JPEG. Call it before the save is started.
    void answerSave(const QString &path, int filter = 0)
    {
        dialogs.expectValue(ScriptedDialogs::Kind::SaveFile, QStringLiteral("Save picture"),
                            QVariant::fromValue(Dialogs::FileChoice{path, filter}));
    }

    QStringList listed() const
    {
        // Captions in the order of the model, read afresh so that a rebuilt list is noticed.
        QStringList out;
        for (const ListEntry &e : f->fileList->fileListModel->entries())
            out << e.caption;
        return out;
    }

    TForm4 *form4() const { return f->pictureSave->Form4; }

    // Colours of a decoded JPEG compared with tolerance: blocks of one colour
    // come back within a few steps at any quality of 50 and more.
    static bool near(QRgb a, QRgb b, int tolerance = 40)
    {
        // Red, green and blue are each held to the tolerance on their own, so one channel that is
        // far off is enough to fail.
        return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
               std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    }
};

TEST_F(PictureToolsTest, TransformButtonsStandBesideTheZoomColumn)
{
    const struct {
        QToolButton *button;
        const char *name, *caption, *hint;
    } table[] = {
        {f->transforms->but_inv, "but_inv", "Invert", "Invert image"},
        {f->transforms->but_rb, "but_rb", "R/B", "Red to Blue"},
        {f->transforms->but_bg, "but_bg", "B/G", "Blue to Green"},
        {f->transforms->but_gr, "but_gr", "G/R", "Green to Red"},
        {f->transforms->but_hor, "but_hor", "Flip horiz", "Flip image horizontal"},
        {f->transforms->but_vert, "but_vert", "Flip vert", "Flip image vertical"},
    };
    // The rectangle spanning from the fit button to the zoom-out button stands for the whole
    // column.
    const QRect zoomColumn = f->zoom->b_zoomfit->geometry().united(f->zoom->b_zoomout->geometry());
    for (const auto &row : table) {
        ASSERT_NE(row.button, nullptr) << row.name;
        // The lookup by object name must lead to the same widget as the member, which ties the
        // name to the button.
        EXPECT_EQ(f->findChild<QToolButton *>(QString::fromLatin1(row.name)), row.button);
        EXPECT_EQ(row.button->parentWidget(), f->Panel_zoom) << row.name;
        EXPECT_EQ(row.button->text(), QString::fromLatin1(row.caption)) << row.name;
        EXPECT_EQ(row.button->toolTip(), QString::fromLatin1(row.hint)) << row.name;
        EXPECT_TRUE(f->Panel_zoom->rect().contains(row.button->geometry())) << row.name;
        EXPECT_FALSE(row.button->geometry().intersects(zoomColumn)) << row.name;
        // Not overlapping would also allow a place to the left or below; this pins the buttons to
        // the right of the column.
        EXPECT_GT(row.button->x(), zoomColumn.right()) << row.name;
    }
}

TEST_F(PictureToolsTest, EachButtonRunsItsOneOperation)
{
    // One 2x2 picture: a click changes it exactly as its operation does.
    QImage img(2, 2, QImage::Format_RGB32);
    // Three pure colours and one mixed one, so an exchange of channels and a move of pixels give
    // different results.
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    img.setPixel(0, 1, qRgb(0, 0, 255));
    img.setPixel(1, 1, qRgb(10, 20, 30));
    // Expected corners after one click. Blue to Green leaves red alone and exchanges the other
    // two, and a horizontal flip brings the mixed pixel to the bottom left.
    const struct {
        QToolButton *button;
        QRgb topLeft, topRight, bottomLeft;
    } table[] = {
        {f->transforms->but_inv, qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 0)},
        {f->transforms->but_rb, qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0)},
        {f->transforms->but_bg, qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)},
        {f->transforms->but_gr, qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {f->transforms->but_hor, qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(10, 20, 30)},
        {f->transforms->but_vert, qRgb(0, 0, 255), qRgb(10, 20, 30), qRgb(255, 0, 0)},
    };
    showPicture(img);
    for (const auto &row : table) {
        f->ShowFile(); // a new render discards the previous transform
        // Confirms that the previous row's transform is gone; otherwise the operations would add
        // up.
        ASSERT_EQ(shown(), img);
        click(row.button);
        const QImage now = shown();
        EXPECT_EQ(now.pixel(0, 0), row.topLeft) << row.button->objectName().toStdString();
        EXPECT_EQ(now.pixel(1, 0), row.topRight) << row.button->objectName().toStdString();
        EXPECT_EQ(now.pixel(0, 1), row.bottomLeft) << row.button->objectName().toStdString();
    }
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(PictureToolsTest, ATransformKeepsTheZoomAndLeavesTheBufferAndTheMapAlone)
{
    showPicture(halves());
    // Taken before the click, to prove afterwards that the buffer was left as decoded.
    const QImage decoded = f->Image_buf->picture().image().convertToFormat(QImage::Format_RGB32);
    f->zoom->ZoomIn();
    f->zoom->ZoomIn();
    const QRect zoomed = f->Image1->geometry();
    // Without a real zoom the geometry check further down would prove nothing.
    ASSERT_NE(zoomed.size(), QSize(40, 20));
    // Cleared first, so that a transform marking the map as changed would show.
    f->st.map_changed = false;
    click(f->transforms->but_hor);
    EXPECT_EQ(f->Image1->geometry(), zoomed);
    EXPECT_EQ(f->Image1->picture().size(), QSize(40, 20));
    // After the flip the blue half is on the left, and the green strip reaches the top right
    // corner.
    EXPECT_EQ(QColor(shown().pixel(0, 10)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shown().pixel(39, 0)), QColor(0, 255, 0));
    EXPECT_EQ(f->Image_buf->picture().image().convertToFormat(QImage::Format_RGB32), decoded);
    EXPECT_FALSE(f->st.map_changed);
    click(f->transforms->but_hor);
    EXPECT_EQ(shown(), halves()) << "twice gives the picture back";
}

TEST_F(PictureToolsTest, SaveAsBmpWritesTheTransformedPictureAtNaturalSize)
{
    showPicture(halves());
    // The zoom changes the widget's size but not the picture's, and the picture is what gets
    // saved.
    f->zoom->ZoomIn(); // saved at natural size all the same
    click(f->transforms->but_vert);
    click(f->transforms->but_inv);
    // Captured after both transforms, so the file is compared with what is on the screen and not
    // with the file it came from.
    const QImage expected = shown();
    // The upper-case extension must still select the bitmap writer.
    answerSave(folder + QStringLiteral("out.BMP"));
    click(f->pictureSave->b_isave);
    EXPECT_TRUE(dialogs.allAnswered());
    const Dialogs::FileRequest &asked = dialogs.lastFileRequest();
    EXPECT_EQ(asked.filters, (QStringList{QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("JPEG (*.jpg)")}));
    // The file dialog is asked to offer a preview of pictures.
    EXPECT_TRUE(asked.picturePreview);
    const QImage saved = BmpReader::fromFile(folder + QStringLiteral("out.BMP"));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), expected);
    // A bitmap has no quality to choose, so that dialog must stay closed.
    EXPECT_TRUE(form4()->isHidden());
    EXPECT_FALSE(listed().contains(QStringLiteral("out.BMP"))) << "a BMP save does not rebuild the list";
}

TEST_F(PictureToolsTest, TheButtonAndTheTextStripsSaveCommandBothSave)
{
    showPicture(halves());
    // Two routes to the same save, each given its own file name so that one cannot pass on the
    // other's file.
    const struct {
        const char *how;
        std::function<void()> save;
    } ways[] = {
        {"b_isave", [this] { click(f->pictureSave->b_isave); }},
        {"BitBtn4Click", [this] { f->text->BitBtn4Click(); }},
    };
    for (const auto &way : ways) {
        const QString path = folder + QString::fromLatin1(way.how) + QStringLiteral(".bmp");
        answerSave(path);
        way.save();
        EXPECT_TRUE(dialogs.allAnswered()) << way.how;
        // Reading the file back proves that it was written as a real bitmap and at the right size.
        EXPECT_EQ(BmpReader::fromFile(path).size(), QSize(40, 20)) << way.how;
    }
    // No answer is queued for this call, so a dialog opened here would find the script empty.
    f->Image1->hide();
    f->pictureSave->SavePicture(); // a hidden surface: no dialog at all
}

TEST_F(PictureToolsTest, AJpegNameOpensTheQualityDialogAndOkWritesIt)
{
    showPicture(halves());
    // Flipped first, so the files can be told from the unchanged picture on disk.
    click(f->transforms->but_hor);
    for (const char *name : {"a.jpeg", "b.JPE", "c.jpg"}) {
        const QString path = folder + QString::fromLatin1(name);
        answerSave(path);
        click(f->pictureSave->b_isave);
        ASSERT_TRUE(dialogs.allAnswered()) << name;
        // The quality dialog is open at this point and nothing may have been written yet.
        EXPECT_FALSE(QFile::exists(path)) << "written on Ok only";
        TForm4 *d = form4();
        ASSERT_FALSE(d->isHidden()) << name;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("JPEG compression quality"));
        // Window modal with the main window as parent, so it blocks that window while it is open.
        EXPECT_EQ(d->windowModality(), Qt::WindowModal);
        EXPECT_EQ(d->parentWidget(), f.get());
        QTest::mouseClick(d->Button1, Qt::LeftButton);
        EXPECT_TRUE(d->isHidden()) << name;
        const QImage saved = JpegCodec::decodeFile(path);
        ASSERT_EQ(saved.size(), QSize(40, 20)) << name;
        // The flip moved red to the right half and blue to the left. Row 10 lies below the green
        // strip, and both columns keep clear of the middle, where JPEG blurs the edge.
        EXPECT_TRUE(near(saved.pixel(30, 10), qRgb(255, 0, 0))) << name << " holds the flipped picture";
        EXPECT_TRUE(near(saved.pixel(8, 10), qRgb(0, 0, 255))) << name;
        EXPECT_TRUE(listed().contains(QString::fromLatin1(name))) << "saved into the listed folder: listed at once";
    }
}

TEST_F(PictureToolsTest, QualityDialogShowsTheQualityAndKeepsItForTheRun)
{
    showPicture(halves());
    TForm4 *d = form4();
    EXPECT_EQ(d->size(), QSize(404, 135));
    // Fixed positions inside the dialog; a layout or a font that moved them would show here.
    const struct {
        QWidget *w;
        QRect rect;
    } places[] = {{d->Label_proc, QRect(178, 6, 49, 15)},
                  {d->TrackBar1, QRect(8, 30, 389, 33)},
                  {d->Button1, QRect(126, 92, 75, 25)},
                  {d->Button2, QRect(210, 92, 75, 25)}};
    for (const auto &p : places)
        EXPECT_EQ(p.w->geometry(), p.rect) << p.w->objectName().toStdString();
    EXPECT_EQ(d->Label2->text(), QStringLiteral("MIN"));
    EXPECT_EQ(d->Label1->text(), QStringLiteral("MAX"));
    EXPECT_EQ(d->Label2->pos(), QPoint(12, 68));
    EXPECT_EQ(d->Label1->pos(), QPoint(374, 68));
    EXPECT_EQ(d->Button1->text(), QStringLiteral("Ok"));
    EXPECT_EQ(d->Button2->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(d->TrackBar1->minimum(), 0);
    // Twenty steps over 100 percent, so one step is 5: position 10 reads 50% and position 20 reads
    // 100%.
    EXPECT_EQ(d->TrackBar1->maximum(), 20);

    // Quality 100 at first, then 0 (libjpeg's lowest), then 0 offered again.
    answerSave(other + QStringLiteral("q100.jpg"));
    // Saved without touching the slider, so this also shows that the dialog starts at 100.
    f->SavePicture();
    EXPECT_EQ(d->Label_proc->text(), QStringLiteral("100%"));
    QTest::mouseClick(d->Button1, Qt::LeftButton);
    answerSave(other + QStringLiteral("q0.jpg"));
    f->SavePicture();
    // The slider is moved after the dialog has opened, and the label has to follow it before Ok is
    // pressed.
    d->TrackBar1->setValue(0);
    EXPECT_EQ(d->Label_proc->text(), QStringLiteral("0%"));
    QTest::mouseClick(d->Button1, Qt::LeftButton);
    answerSave(other + QStringLiteral("again.jpg"));
    f->SavePicture();
    EXPECT_EQ(d->Label_proc->text(), QStringLiteral("0%")) << "the last quality is offered again";
    // Moved again but then cancelled, so the label changes while no file appears.
    d->TrackBar1->setValue(10);
    EXPECT_EQ(d->Label_proc->text(), QStringLiteral("50%"));
    QTest::mouseClick(d->Button2, Qt::LeftButton);
    EXPECT_TRUE(d->isHidden());
    EXPECT_FALSE(QFile::exists(other + QStringLiteral("again.jpg"))) << "Cancel writes nothing";

    // The picture on display has not changed since the saves, so encoding it again must give the
    // same bytes.
    const QByteArray best = readFileBytes(other + QStringLiteral("q100.jpg"));
    const QByteArray worst = readFileBytes(other + QStringLiteral("q0.jpg"));
    EXPECT_EQ(JpegCodec::decode(worst).size(), QSize(40, 20));
    // Compared byte for byte with an encoding at 1, the value that 0 is turned into.
    EXPECT_EQ(worst, JpegCodec::encode(shown(), 1)) << "quality 0 is libjpeg's 1";
    EXPECT_EQ(best, JpegCodec::encode(shown(), 100));
    EXPECT_FALSE(listed().contains(QStringLiteral("q100.jpg"))) << "another folder: the list stays";
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(PictureToolsTest, AFailedJpegWriteKeepsTheDialogOpen)
{
    showPicture(halves());
    // None of these folders exist, so opening the file for writing has to fail.
    const QString path = tmp.path() + QStringLiteral("/no/such/folder/pic.jpg");
    answerSave(path);
    f->SavePicture();
    // Queued only now, because choosing the name succeeds; the error comes when Ok tries to write.
    dialogs.expectError(QStringLiteral("pic.jpg"));
    QTest::mouseClick(form4()->Button1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_FALSE(form4()->isHidden()) << "the user may still cancel";
    QTest::mouseClick(form4()->Button2, Qt::LeftButton);
    EXPECT_TRUE(form4()->isHidden());

    // A bitmap is written as soon as the name is chosen, so here the error comes straight from the
    // click, with no quality dialog between.
    answerSave(tmp.path() + QStringLiteral("/no/such/folder/pic.bmp"));
    dialogs.expectError(QStringLiteral("pic.bmp"));
    click(f->pictureSave->b_isave);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(PictureToolsTest, UnknownExtensionsAndMissingOnesAndExistingFiles)
{
    showPicture(halves());
    // An unknown extension is said, not silently dropped.
    answerSave(other + QStringLiteral("pic.png"));
    // The fragment runs past the closing quote, so the message must name the file with its
    // extension.
    dialogs.expectMessage(QStringLiteral("pic.png\" was not saved"));
    f->SavePicture();
    EXPECT_FALSE(QFile::exists(other + QStringLiteral("pic.png")));

    // No extension: the selected filter's.
    answerSave(other + QStringLiteral("plain"), 0);
    // The name "plain" becomes plain.bmp with filter 0; the same name with filter 1 becomes
    // plain.jpg and goes through the quality dialog.
    f->SavePicture();
    EXPECT_EQ(BmpReader::fromFile(other + QStringLiteral("plain.bmp")).size(), QSize(40, 20));
    answerSave(other + QStringLiteral("plain"), 1);
    f->SavePicture();
    ASSERT_FALSE(form4()->isHidden());
    QTest::mouseClick(form4()->Button1, Qt::LeftButton);
    // The content is checked and not just the name, so a bitmap under a .jpg name would fail.
    EXPECT_TRUE(JpegCodec::looksLikeJpeg(readFileBytes(other + QStringLiteral("plain.jpg"))));

    // An existing file is replaced only when the user says so; No goes back to the dialog.
    writeFileBytes(other + QStringLiteral("keep.bmp"), "mine");
    // Three answers in a row: the name, No to replacing the file, and an empty value that cancels
    // the dialog when it comes back.
    answerSave(other + QStringLiteral("keep.bmp"));
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("keep.bmp already exists"),
                   Dialogs::Answer::No);
    dialogs.expectValue(ScriptedDialogs::Kind::SaveFile, QStringLiteral("Save picture"), QVariant());
    f->SavePicture();
    // The second dialog has to offer the name just refused, so the user can change it and need not
    // type it again.
    EXPECT_EQ(dialogs.lastFileRequest().fileName, QStringLiteral("keep.bmp"));
    // After No and Cancel the old content must be untouched.
    EXPECT_EQ(readFileBytes(other + QStringLiteral("keep.bmp")), QByteArray("mine"));
    answerSave(other + QStringLiteral("keep.bmp"));
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("keep.bmp already exists"),
                   Dialogs::Answer::Yes);
    f->SavePicture();
    // The four bytes from before would not decode to 40 x 20, so this shows the file was replaced.
    EXPECT_EQ(BmpReader::fromFile(other + QStringLiteral("keep.bmp")).size(), QSize(40, 20));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(PictureToolsTest, ThePictureSavedIsTheOneShownWhenSaveWasChosen)
{
    showPicture(halves());
    // Its size differs from the first picture's, which is enough to tell later which of the two
    // was saved.
    QImage second(8, 8, QImage::Format_RGB32);
    second.fill(Qt::yellow);
    ASSERT_TRUE(second.save(folder + QStringLiteral("next.bmp"), "BMP"));
    answerSave(other + QStringLiteral("first.jpg"));
    f->SavePicture();
    // A slide show step while the quality dialog is open.
    f->st.cur_file = QStringLiteral("next.bmp");
    // Changes the displayed picture while the save still waits for Ok.
    f->ShowFile();
    ASSERT_EQ(f->Image1->picture().size(), QSize(8, 8));
    QTest::mouseClick(form4()->Button1, Qt::LeftButton);
    // 40 x 20 is the first picture: the save holds on to the image from the moment it was started.
    EXPECT_EQ(JpegCodec::decodeFile(other + QStringLiteral("first.jpg")).size(), QSize(40, 20));
}

// The map renderer paints a text zone into Image1's picture; the save carries it,
// and a new render drops a transform again.
TEST_F(PictureToolsTest, MapTextsAreBurntInAndARenderDiscardsATransform)
{
    QImage white(200, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    // The content of a map file with one text zone: 5, 5, 60, 14 match the rectangle in which the
    // test looks for the text "Hello".
    const QStringList lines = {"1", "10", "20", "400", "200", "255", "keep6", "keep7", "",
                               "5", "5", "60", "14", "", "", "Hello", "t1", "", "", "DejaVu Sans", "20", "b",
                               "16711680", "0", "0", "0", "0", "0"};
    QByteArray him;
    for (const QString &l : lines)
        him += l.toUtf8() + "\r\n";
    // Has to be in place under the picture's base name before the picture is shown, because
    // showing it reads the map and paints the texts.
    writeFileBytes(folder + QStringLiteral("pic.him"), him);
    showPicture(white);
    // An empty list would mean that the map was not read, and the pixel counts below would then
    // mislead.
    ASSERT_FALSE(f->st.him_list.isEmpty());
    const QImage painted = shown();
    // Counts pixels with strong blue and weak red. The white ground has full red and is left out,
    // while the softened edges of letters may still count.
    auto bluePixels = [](const QImage &img, QRect in) {
        int n = 0;
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x)
                n += qBlue(img.pixel(x, y)) > 150 && qRed(img.pixel(x, y)) < 100;
        return n;
    };
    ASSERT_GT(bluePixels(painted, QRect(5, 5, 60, 14)), 10) << "the text is painted";

    answerSave(other + QStringLiteral("map.bmp"));
    f->SavePicture();
    const QImage saved = BmpReader::fromFile(other + QStringLiteral("map.bmp")).convertToFormat(QImage::Format_RGB32);
    // Pixel for pixel equal, so the saved bitmap carries the painted text as well.
    EXPECT_EQ(saved, painted);

    click(f->transforms->but_hor);
    EXPECT_EQ(bluePixels(shown(), QRect(5, 5, 60, 14)), 0) << "the zone's text is flipped with the picture";
    // In a picture 200 wide, a zone 60 wide at x = 5 is mirrored to 200 - 5 - 60 = 135.
    EXPECT_GT(bluePixels(shown(), QRect(135, 5, 60, 14)), 10);
    f->RedrawMap();
    // The flip is gone and the text is back in its first place, exactly as first painted.
    EXPECT_EQ(shown(), painted) << "a repaint of the map renders from Image_buf again";
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace
