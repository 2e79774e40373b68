#include "WindowTestBase.h"

#include "core/WinColor.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Artwork.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

struct ChromeTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/pics/");
    std::unique_ptr<TForm1> f;

    void SetUp() override
    {
        QDir().mkpath(folder);
        QImage img(120, 80, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        ASSERT_TRUE(img.save(folder + QStringLiteral("p.bmp")));
        ASSERT_TRUE(img.save(folder + QStringLiteral("q.bmp")));
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0})");
        f = open();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        f->st.cur_path = folder;
    }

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
        f->Edit1->show();
        QTest::mouseMove(row.spot, QPoint(2, 2));
        EXPECT_EQ(f->Label_state->text(), QString::fromLatin1(row.text)) << row.text;
        EXPECT_TRUE(f->Edit1->isHidden()) << row.text;
        EXPECT_EQ(row.spot->cursor().shape(), Qt::PointingHandCursor) << row.text;
    }
    QTest::mouseMove(f->chrome->Labelback, QPoint(3, 3));
    EXPECT_FALSE(f->chrome->Imageback->isHidden());
    EXPECT_TRUE(f->chrome->Imageforward->isHidden());
    QTest::mouseMove(f->chrome->Label_time, QPoint(2, 2));
    EXPECT_EQ(f->Label_state->text(), QStringLiteral("Time: ") + f->chrome->Label_time->text());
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
    QTest::mouseMove(f->RichEdit1->isHidden() ? static_cast<QWidget *>(f->Panel_main) : f->RichEdit1, QPoint(5, 5));
    EXPECT_EQ(f->Panel1->width(), 7);
    EXPECT_EQ(f->Panel_main->width(), f->width() - 7);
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
    show(QStringLiteral("q.bmp"));
    EXPECT_TRUE(f->panelpicture->isHidden());

    f->chrome->Bottom1->trigger();
    EXPECT_FALSE(f->toolStripsTop());
    f->chrome->Labeltool->clicked();
    EXPECT_EQ(f->panelpicture->geometry().bottom(), f->Panel_main->height() - 1);
    f->chrome->Top1->trigger();
    EXPECT_EQ(f->panelpicture->y(), 0);
    f->chrome->Hide1->trigger();
    EXPECT_TRUE(f->panelpicture->isHidden());

    f->chrome->Label_side->clicked();
    EXPECT_FALSE(f->sideBarRight());
    EXPECT_EQ(f->Panel1->x(), 0);
}

TEST_F(ChromeTest, MaximizeRestoreAndTheAboutToggle)
{
    f->chrome->Label_3->clicked();
    EXPECT_TRUE(f->isMaximized());
    f->chrome->Image4->doubleClicked();
    EXPECT_FALSE(f->isMaximized());

    show(QStringLiteral("p.bmp"));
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
    EXPECT_TRUE(f->about->Image2->pixmap().isNull()) << "nothing drawn for a hidden panel";
    f->st.toolbar_on = true;
    f->chrome->Label6->clicked();
    ASSERT_TRUE(f->Panel2->isVisible());
    const QPixmap &stroke = f->about->Image2->pixmap();
    ASSERT_FALSE(stroke.isNull());
    EXPECT_DOUBLE_EQ(stroke.devicePixelRatio(), f->about->Image2->devicePixelRatioF());
    EXPECT_EQ(stroke.toImage(), Artwork::aboutStroke(f->about->Image2->devicePixelRatioF()).toImage());
    EXPECT_EQ(f->about->Image2->geometry(), QRect(186, 4, 54, 265));
}

TEST_F(ChromeTest, ExitAsksAboutTheTextThenTheMapAndCancelKeepsTheWindow)
{
    writeFileBytes(folder + QStringLiteral("t.txt"), "text");
    show(QStringLiteral("t.txt"));
    f->RichEdit1->document()->setModified(true);
    f->st.map_changed = true;
    const QByteArray before = readFileBytes(settingsPath);
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::Cancel);
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save the HIM-file"), Dialogs::Answer::No);
    f->chrome->Label5->clicked();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(readFileBytes(settingsPath), before) << "not closed, so nothing saved";
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::No);
    f->chrome->Label5->clicked();
    EXPECT_FALSE(f->isVisible());
    EXPECT_NE(readFileBytes(settingsPath), before);
}

TEST_F(ChromeTest, LogoSetAtItsPlaceAndBroughtBack)
{
    show(QStringLiteral("p.bmp"));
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

    show(QStringLiteral("q.bmp"));
    f->chrome->Label14->clicked();
    EXPECT_EQ(f->st.shown_path, folder + QStringLiteral("p.bmp"));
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
    show(QStringLiteral("q.bmp"));
    EXPECT_EQ(f->Panel_main->color(), QColor(0, 0, 128));

    // Cancel takes what the area shows, here a map's green.
    writeFileBytes(folder + QStringLiteral("p.him"), "1\r\n0\r\n0\r\n120\r\n80\r\n65280\r\n\r\n\r\n\r\n");
    show(QStringLiteral("p.bmp"));
    dialogs.expectColour(QColor());
    f->background->b_colorClick();
    EXPECT_EQ(f->Panel_main->color(), QColor(0, 255, 0));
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
    EXPECT_EQ(platform.opened.value(0), QStringLiteral(GLIMMER_HOMEPAGE));
}

namespace {

// The lightest pixel of a button as drawn, 0 to 255.
int lightest(QAbstractButton *b)
{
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
            if (b->text().isEmpty() || b->inherits("QCheckBox"))
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            const bool wasEnabled = b->isEnabled();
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
    for (const QString &name : web)
        EXPECT_NE(f->Panelhtml->findChild<QAbstractButton *>(name), nullptr) << name.toStdString();
    EXPECT_GE(checked, 8);
}
