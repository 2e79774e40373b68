/*
 * Drives the zoom commands through the real form: the buttons, clicks on the picture and the
 * pop-up that opens on hover. The fixture opens a window of known size, showPicture writes a
 * bitmap and loads it through ShowFile, and the tests compare the geometry of Image1 and the scale
 * in st.zoom_k with worked numbers. Tests that move the pointer must call showWindow first, since
 * moveOver sends its events through the native window. Two button names run against their hints:
 * b_zoomin shrinks and b_zoomout enlarges.
 */
#include "../shell/WindowTestBase.h"

#include "picture/ZoomController.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QWindow>

static void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace
{

// The window at its designed size: the display area is 548 by 545.
struct ZoomWindowTest : WindowTest {
    // Ends in a slash because showPicture joins it directly with the file name. tmp comes from the
    // base class, so it exists before this initialiser runs.
    QString folder = tmp.path() + QStringLiteral("/pics/");
    std::unique_ptr<TForm1> f;

    void SetUp() override
    {
        QDir().mkpath(folder);
        // Stored before open so that the form starts at this size: with a side bar of 156, 704 -
        // 156 = 548 remains for the display area, the width the expected rectangles rest on.
        store(R"({"width": 704, "height": 545, "top": 0, "left": 0})");
        f = open();
        ASSERT_EQ(f->Panel_main->size(), QSize(548, 545));
    }

    // Leaves the surface at the picture's natural size, which the last assertion pins. A fatal
    // assertion in here returns only from this helper; the calling test still goes on.
    void showPicture(QSize size)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        const QString name = QStringLiteral("p%1x%2.bmp").arg(size.width()).arg(size.height());
        ASSERT_TRUE(img.save(folder + name, "BMP"));
        f->st.cur_path = folder;
        f->st.cur_file = name;
        f->ShowFile();
        ASSERT_FALSE(f->Image1->isHidden());
        ASSERT_EQ(f->Image1->size(), size);
    }

    QToolButton *button(const char *name) const
    {
        return f->findChild<QToolButton *>(QString::fromLatin1(name));
    }

    // A real pointer move, delivered by the window system to whatever lies under it.
    void moveOver(QWidget *w, QPoint at = QPoint(-1, -1))
    {
        // The default point is a marker for the centre of w, so a real target of -1,-1 cannot be
        // asked for.
        if (at == QPoint(-1, -1))
            at = w->rect().center();
        // The event goes to the window and not to w, so a widget lying over w at that point
        // receives it instead. mapTo needs w to be a descendant of the form.
        QTest::mouseMove(f->windowHandle(), w->mapTo(f.get(), at));
    }

    // windowHandle() is null until the native window exists, so this has to run before moveOver.
    void showWindow()
    {
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    }
};

TEST_F(ZoomWindowTest, PopupHoldsTheZoomColumnInItsDocumentedOrder)
{
    struct Expected {
        const char *name;
        const char *hint;
    };
    const Expected column[] = {{"b_zoomfit", "Zoom to Fit"},       {"b_zoomwidth", "Zoom to Width"},
                               {"b_zoomheight", "Zoom to Height"}, {"b_zoom11", "Zoom to Actual Size"},
                               {"b_zoomin", "Zoom Out"},           {"b_zoomout", "Zoom In"}};
    EXPECT_EQ(f->Panel_zoom->geometry(), QRect(233, 0, 92, 148));
    EXPECT_TRUE(f->Panel_zoom->isHidden());
    int previousBottom = 0;
    for (const Expected &e : column) {
        QToolButton *b = button(e.name);
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(b->parentWidget(), f->Panel_zoom) << e.name;
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(e.hint)) << e.name;
        EXPECT_EQ(b->size(), QSize(32, 24)) << e.name;
        EXPECT_EQ(b->x(), button("b_zoomfit")->x()) << e.name;
        EXPECT_GE(b->y(), previousBottom) << e.name << " lies below the one before";
        EXPECT_TRUE(f->Panel_zoom->rect().contains(b->geometry())) << e.name;
        EXPECT_LE(b->geometry().right(), 40) << e.name << " leaves the right part free";
        // QRect::bottom() is y + height - 1. Adding one gives the first free row, so neighbouring
        // buttons may touch but not overlap.
        previousBottom = b->geometry().bottom() + 1;
    }
    QToolButton *z = button("but_zoom");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->parentWidget(), f->panelpicture);
    EXPECT_EQ(z->toolTip(), QStringLiteral("Zoom"));
    EXPECT_EQ(z->geometry(), QRect(233, 2, 24, 24));
}

struct ButtonCase {
    const char *name;
    QSize picture;
    QRect surface;
    double zoomK; // 0: the button leaves zoom_k as it was
};

void PrintTo(const ButtonCase &c, std::ostream *os)
{
    *os << c.name << ' ' << c.picture.width() << 'x' << c.picture.height();
}

class ZoomButtons : public ZoomWindowTest, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(ZoomButtons, ClickPlacesTheSurface)
{
    const ButtonCase &c = GetParam();
    showPicture(c.picture);
    // No row expects 7.0, so a scale that was written can be told from one left alone.
    f->st.zoom_k = 7.0;
    f->Shape1->show();
    QTest::mouseClick(button(c.name), Qt::LeftButton);
    EXPECT_EQ(f->Image1->geometry(), c.surface);
    EXPECT_DOUBLE_EQ(f->st.zoom_k, c.zoomK == 0 ? 7.0 : c.zoomK);
    EXPECT_FALSE(f->Shape1->isHidden()) << "only the steps hide the frame";
    EXPECT_TRUE(dialogs.allAnswered());
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomButtons,
                         ::testing::Values(ButtonCase{"b_zoomfit", {1000, 750}, {0, 67, 548, 411}, 0.548},
                                           ButtonCase{"b_zoomfit", {400, 1000}, {165, 0, 218, 545}, 0.545},
                                           ButtonCase{"b_zoomwidth", {400, 1000}, {0, -412, 548, 1370}, 1.37},
                                           ButtonCase{
                                               "b_zoomheight", {1000, 100}, {-2451, 0, 5450, 545}, 5.45},
                                           ButtonCase{"b_zoom11", {200, 101}, {174, 222, 200, 101}, 0}),
                         [](const auto &info) {
                             // b_zoomfit occurs twice, so the picture size is needed to keep the
                             // test names unique.
                             return std::string(info.param.name) + "_" +
                                    std::to_string(info.param.picture.width()) + "x" +
                                    std::to_string(info.param.picture.height());
                         });

TEST_F(ZoomWindowTest, ButtonHintedZoomInEnlargesWhateverItsName)
{
    showPicture({100, 100});
    f->Image1->setGeometry(50, 50, 100, 100);
    f->Shape1->show();
    f->st.zoom_k = 1.0;
    QToolButton *zoomIn = nullptr;
    QToolButton *zoomOut = nullptr;
    // Searching by hint ties the test to what the user reads, so exchanging the hints or the
    // handlers alone would fail here.
    for (QToolButton *b : f->Panel_zoom->findChildren<QToolButton *>()) {
        if (b->toolTip() == QLatin1String("Zoom In"))
            zoomIn = b;
        if (b->toolTip() == QLatin1String("Zoom Out"))
            zoomOut = b;
    }
    ASSERT_NE(zoomIn, nullptr);
    ASSERT_NE(zoomOut, nullptr);
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_EQ(f->Image1->geometry(), QRect(45, 45, 110, 110));
    EXPECT_TRUE(f->Shape1->isHidden());
    EXPECT_DOUBLE_EQ(f->st.zoom_k, 1.0) << "the steps leave the scale to be computed again";
    // 110 / 1.1 is exactly 100 and the corner moves back by 5, so nothing is lost on this round
    // trip. Other sizes need not come back.
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    EXPECT_EQ(f->Image1->geometry(), QRect(50, 50, 100, 100));
}

TEST_F(ZoomWindowTest, ClickOnAPictureWithoutAMapStepsInAndRightClickOut)
{
    showPicture({101, 101});
    f->Image1->setGeometry(50, 50, 101, 101);
    ASSERT_TRUE(f->st.him_list.isEmpty());
    QTest::mouseClick(f->Image1, Qt::LeftButton, {}, QPoint(10, 10));
    // 111.1 gives 111, and on the way back 111 / 1.1 = 100.9 gives 101. The clicked point 10,10
    // has no influence: the surface grows around its own centre.
    EXPECT_EQ(f->Image1->geometry(), QRect(45, 45, 111, 111));
    QTest::mouseClick(f->Image1, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(f->Image1->geometry(), QRect(50, 50, 101, 101));
}

TEST_F(ZoomWindowTest, ZoomingNeverTouchesThePicture)
{
    showPicture({3000, 2000});
    // A QImage gets another cacheKey when its pixels are modified or replaced, so an equal key at
    // the end shows that only the surface was resized.
    const qint64 before = f->Image1->picture().image().cacheKey();
    // b_zoom11 comes last because its result does not depend on the clicks before it, which makes
    // the final geometry computable.
    for (const char *name : {"b_zoomout", "b_zoomout", "b_zoomfit", "b_zoomin", "b_zoomwidth", "b_zoom11"})
        QTest::mouseClick(button(name), Qt::LeftButton);
    EXPECT_EQ(f->Image1->picture().image().cacheKey(), before);
    EXPECT_EQ(f->Image1->picture().size(), QSize(3000, 2000));
    EXPECT_EQ(f->Image1->geometry(), QRect(274 - 1500, 272 - 1000, 3000, 2000));
}

TEST_F(ZoomWindowTest, FitWithoutAPictureChangesNothing)
{
    const QRect before = f->Image1->geometry();
    // A marker value: a fit that went ahead without a picture would overwrite it.
    f->st.zoom_k = 3.0;
    for (const char *name : {"b_zoomfit", "b_zoomwidth", "b_zoomheight"})
        QTest::mouseClick(button(name), Qt::LeftButton);
    EXPECT_EQ(f->Image1->geometry(), before);
    EXPECT_DOUBLE_EQ(f->st.zoom_k, 3.0);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(ZoomWindowTest, HoverOverTheZoomButtonShowsThePopupUnderItAndTheAreaHidesIt)
{
    f->st.toolbar_on = true;
    showPicture({300, 200});
    showWindow();
    ASSERT_FALSE(f->panelpicture->isHidden());
    ASSERT_TRUE(f->toolStripsTop());
    moveOver(button("but_zoom"));
    ASSERT_FALSE(f->Panel_zoom->isHidden());
    EXPECT_EQ(f->Panel_zoom->pos(), QPoint(233, f->panelpicture->y() + 1));

    // The pop-up now lies under the pointer; its own buttons keep it open.
    moveOver(button("b_zoomheight"));
    moveOver(button("b_zoomout"));
    EXPECT_FALSE(f->Panel_zoom->isHidden());

    // The picture spans x 124 to 423, so 500,300 meets the bare display area and not the surface.
    moveOver(f->Panel_main, QPoint(500, 300));
    EXPECT_TRUE(f->Panel_zoom->isHidden());

    moveOver(button("but_zoom"));
    ASSERT_FALSE(f->Panel_zoom->isHidden());
    // The button ends at x 256 and the pop-up at 324, so 400 is clear of both.
    moveOver(f->panelpicture, QPoint(400, 14));
    EXPECT_TRUE(f->Panel_zoom->isHidden()) << "the strip beside the button hides it";

    moveOver(button("but_zoom"));
    ASSERT_FALSE(f->Panel_zoom->isHidden());
    moveOver(f->Image1, QPoint(150, 150));
    EXPECT_TRUE(f->Panel_zoom->isHidden()) << "the picture surface hides it";
}

TEST_F(ZoomWindowTest, PopupOpensAboveAStripAtTheBottom)
{
    f->st.toolbar_on = true;
    showPicture({300, 200});
    f->setToolStripsTop(false);
    showWindow();
    ASSERT_EQ(f->panelpicture->y(), 545 - 28);
    moveOver(button("but_zoom"));
    ASSERT_FALSE(f->Panel_zoom->isHidden());
    // The pop-up is 148 high and the strip 28. Starting 120 above the strip, at 397, it ends at
    // 545, flush with the bottom of the area and overlapping the strip.
    EXPECT_EQ(f->Panel_zoom->pos(), QPoint(233, 545 - 28 - 120));
}

TEST_F(ZoomWindowTest, APictureIsPlacedAgainWhenTheDisplayAreaChangesSize)
{
    showPicture({300, 200});
    showWindow();
    ASSERT_EQ(f->Image1->geometry(), QRect(124, 172, 300, 200));
    f->resize(1024, 700); // display area 868x700
    EXPECT_EQ(f->Image1->geometry(), QRect(284, 250, 300, 200)) << "centred again at natural size";

    // The side bar collapsing widens the display area.
    f->st.bar_autohide = true;
    f->setSideBarWidth(7);
    ASSERT_EQ(f->Panel_main->width(), 1017);
    // 1017 / 2 = 508.5 goes to 508, and 508 - 150 = 358.
    EXPECT_EQ(f->Image1->geometry(), QRect(358, 250, 300, 200));
    f->setSideBarWidth(156);

    // A fit fits the new area; its scale follows.
    QTest::mouseClick(button("b_zoomfit"), Qt::LeftButton);
    // 200 * 868 / 300 = 578.7 gives a height of 579, and (700 - 579) / 2 = 60.5 goes to 60.
    EXPECT_EQ(f->Image1->geometry(), QRect(0, 60, 868, 579));
    f->resize(704, 545);
    EXPECT_EQ(f->Image1->geometry(), QRect(0, 90, 548, 365));
    EXPECT_DOUBLE_EQ(f->st.zoom_k, 548.0 / 300);

    // After a step the size is the user's: it stays, and the picture stays centred.
    QTest::mouseClick(button("b_zoomout"), Qt::LeftButton);
    const QSize stepped = f->Image1->size();
    // 548 * 1.1 = 602.8 gives 603, and 365 * 1.1 = 401.5 is a tie that goes to 402.
    ASSERT_EQ(stepped, QSize(603, 402));
    f->resize(1024, 700);
    EXPECT_EQ(f->Image1->size(), stepped);
    // The surface now starts at 132,150. QRect::center() halves left + right in integers, so (132
    // + 734) / 2 = 433 and (150 + 551) / 2 = 350.
    EXPECT_EQ(f->Image1->geometry().center(), QPoint(433, 350));
    f->resize(704, 545);
    EXPECT_EQ(f->Image1->geometry(), QRect(-28, 72, 603, 402)) << "back where it was";
}

TEST_F(ZoomWindowTest, ASurfacePlacedByOthersStaysWhereTheyPutIt)
{
    showPicture({300, 200});
    showWindow();
    // The logo comes back at its stored place and size.
    f->Image1->setGeometry(10, 20, 150, 100);
    f->resize(1024, 700);
    EXPECT_EQ(f->Image1->geometry(), QRect(10, 20, 150, 100));
}

TEST_F(ZoomWindowTest, ThePopupCoversNoOtherButtonOfThePictureStrip)
{
    f->st.toolbar_on = true;
    showPicture({300, 200});
    showWindow();
    for (bool top : {true, false}) {
        f->setToolStripsTop(top);
        moveOver(button("but_zoom"));
        ASSERT_FALSE(f->Panel_zoom->isHidden());
        const QRect popup = f->Panel_zoom->geometry();
        for (QWidget *w : f->panelpicture->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w == button("but_zoom") || w->isHidden())
                continue;
            // The position of w is relative to the strip, so it is mapped to the display area
            // before it is compared with the pop-up. Unmapped, the check would be wrong for a
            // strip at the bottom.
            const QRect on(f->panelpicture->mapTo(f->Panel_main, w->pos()), w->size());
            EXPECT_FALSE(popup.intersects(on)) << w->objectName().toStdString() << (top ? " (top)" : " (bottom)");
        }
        // Leaves the button so that the pop-up can close and the next round opens it anew for the
        // strip's other position.
        moveOver(f->Panel_main, QPoint(500, 300));
    }
    // Hidden widgets are skipped in the loop, so this makes sure that b_color was not passed over
    // for that reason.
    EXPECT_FALSE(button("b_color")->isHidden());
}

} // namespace
