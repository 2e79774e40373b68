// Settings the window reads at start and keeps at close: values of the wrong form,
// restored places off the screen, and the logo choice under a file argument.
#include "WindowTestBase.h"

#include "browser/FileListModel.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"
#include "shell/WindowPlacement.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QJsonValue>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

namespace {

// The screen without task bars and the like. It is asked for at run time, so the expected places
// fit whatever screen the tests run on.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// The folder and its file are made in the constructor, so they exist before a test stores settings
// that point to them.
struct SettingsWindowTest : WindowTest {
    QString last = tmp.path() + QStringLiteral("/last/");

    SettingsWindowTest()
    {
        QDir().mkpath(last);
        touch(last + QStringLiteral("kept.txt"));
    }

    // A settings file with good values around the one under test.
    QByteArray settingsWith(const QString &name, const QString &json) const
    {
        // The value under test comes last. When its name repeats an earlier key, such as "top",
        // Qt's parser keeps the later one, so the bad value replaces the good. All three texts are
        // filled in by one arg call, so a percent sign inside them is not taken for a place
        // marker.
        return QStringLiteral(R"({"bar side": 0, "path": "%1", "width": 500, "height": 400, "top": 10,
                                 "left": 20, "%2": %3})")
            .arg(last, name, json)
            .toUtf8();
    }
};

TEST_F(SettingsWindowTest, WrongFormIsReportedThenReadAsMissingAndKeptAtClose)
{
    // Besides plainly wrong types there are numbers of the wrong form: 1.5 is not whole, and -1e12
    // does not fit into 32 bits.
    const struct { const char *name; const char *json; } cases[] = {
        {"fontsize", R"("big")"},    {"top", R"("ten")"},       {"width", R"("wide")"},
        {"fontname", "12"},          {"uselogo", R"("yes")"},   {"toolbar", "[1]"},
        {"windcolor", R"("red")"},   {"imgcolor", "1.5"},       {"fontstyle", R"({"b": 1})"},
        {"toolside", "true"},        {"fontcolor", "-1e12"},    {"path", "7"},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        store(settingsWith(name, QString::fromLatin1(c.json)));
        // Taken from the stored file and not from the literal, so the comparison after closing is
        // between two values parsed the same way.
        const QJsonValue bad = stored().value(name);
        dialogs.expectError(QStringLiteral("Invalid data type for '%1'").arg(name));
        {
            auto f = open();
            // The message has to come during open(), before the test touches the window.
            EXPECT_TRUE(dialogs.allAnswered());
            // Start-up went on past the bad value: the side bar, the last folder, the place.
            EXPECT_FALSE(f->sideBarRight());
            if (name == QLatin1String("path")) {
                EXPECT_EQ(f->st.cur_path, programDir);
            } else {
                EXPECT_EQ(f->st.cur_path, last);
                EXPECT_EQ(captions(*f), QStringList{QStringLiteral("kept.txt")});
            }
            // Only the bad setting falls back to its default: the full available width, or 0 for
            // the top. The others keep their stored 500 and 10.
            EXPECT_EQ(f->width(), name == QLatin1String("width") ? available().width() : 500);
            EXPECT_EQ(f->y(), name == QLatin1String("top") ? 0 : 10);
            f->close();
        }
        // The bad value is the user's to mend: closing leaves it, and every other value, as stored.
        const QJsonObject after = stored();
        EXPECT_EQ(after.value(name), bad);
        EXPECT_EQ(after.value(QStringLiteral("bar side")).toInt(), 0);
        // The default width is the screen's, which moves the window to its left edge.
        EXPECT_EQ(after.value(QStringLiteral("left")).toInt(), name == QLatin1String("width") ? 0 : 20);
        // For "path" the stored value is the bad 7, which was already compared above.
        if (name != QLatin1String("path")) {
            EXPECT_EQ(after.value(QStringLiteral("path")).toString(), last);
        }
    }
}

TEST_F(SettingsWindowTest, UnreadableValueTheUserChangedIsWritten)
{
    store(settingsWith(QStringLiteral("fontsize"), QStringLiteral(R"("big")")));
    dialogs.expectError(QStringLiteral("Invalid data type for 'fontsize'"));
    {
        auto f = open();
        // The font is changed on the text control itself, as a user's choice would do. This is
        // what lets closing replace the bad value, which the test before shows being left alone.
        QFont font = f->RichEdit1->font();
        font.setPointSize(17);
        f->RichEdit1->setFont(font);
        f->close();
    }
    EXPECT_EQ(stored().value(QStringLiteral("fontsize")).toInt(), 17);
    // Now readable: the next start reports nothing.
    auto f = open();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(f->RichEdit1->font().pointSize(), 17);
}

TEST_F(SettingsWindowTest, SeveralBadValuesMakeOneMessageNamingEach)
{
    store(R"({"fontsize": "big", "height": "tall", "fontname": 3})");
    // One string with a line for each value, so the order counts too: fontsize, height, fontname.
    dialogs.expectError(QStringLiteral("Invalid data type for 'fontsize'\nInvalid data type for 'height'\n"
                                       "Invalid data type for 'fontname'"));
    auto f = open();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(f->st.view_kind, ViewKind::StartPanel);
}

TEST_F(SettingsWindowTest, RestoredPlaceAndSizeStayOnTheScreen)
{
    const QRect area = available();
    // QRect::right() is one less than x + width, so the edges are added up by hand. A 400 wide
    // window then fits exactly at right - 400.
    const int right = area.x() + area.width(), bottom = area.y() + area.height();
    // The places are 64 bit because 4294967295 has to be stored as it stands. Read as 32 bits it
    // is -1, just off the left and top edges, so the window moves to the corner of the area.
    const struct { const char *what; qint64 left, top, width, height; QRect expected; } cases[] = {
        {"fits", 30, 20, 500, 400, QRect(30, 20, 500, 400)},
        {"huge size", 0, 0, 2147483647, 2147483647, area},
        {"size of a bigger screen", 0, 0, 3840, 2160, area},
        {"far right and low", 9000, 5000, 400, 300, QRect(right - 400, bottom - 300, 400, 300)},
        {"off to the left and top", -5000, -3000, 400, 300, QRect(area.x(), area.y(), 400, 300)},
        {"half off the right edge", right - 100, 40, 400, 300, QRect(right - 400, 40, 400, 300)},
        {"stored unsigned (-1)", 4294967295, 4294967295, 400, 300, QRect(area.x(), area.y(), 400, 300)},
        {"below the minimum", 10, 10, 1, 1, QRect(10, 10, 156, 104)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        store(QStringLiteral(R"({"left": %1, "top": %2, "width": %3, "height": %4})")
                  .arg(c.left)
                  .arg(c.top)
                  .arg(c.width)
                  .arg(c.height)
                  .toUtf8());
        auto f = open();
        EXPECT_EQ(f->geometry(), c.expected);
        f->show();
        // The window frame is only known once the window is on the screen, so the check with
        // frameGeometry has to wait for that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        EXPECT_TRUE(area.contains(f->frameGeometry())) << f->frameGeometry().x() << "," << f->frameGeometry().y();
        // The side bar with the file list is on the screen.
        EXPECT_TRUE(area.contains(QRect(f->Panel1->mapToGlobal(QPoint(0, 0)), f->Panel1->size())));
        f->close();
    }
}

TEST(WindowPlacement, LandsOnTheScreenItOverlapsMostOrTheNearest)
{
    // The second screen lies to the right of the first, and the third to the left with a negative
    // x and its top at 200, so 0 is neither the smallest x nor a valid top everywhere.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1050), QRect(1920, 0, 1280, 1024), QRect(-1024, 200, 1024, 738)};
    const QSize minimum(156, 104);
    // Overlap decides first. From 1800, an 800 wide window has 120 pixels on the first screen and
    // 680 on the second, so it moves to 1920. From 1500 it has 420 and 380, so it stays on the
    // first at 1920 - 800 = 1120. Without overlap the nearest screen wins: a top of 5000 is 3950
    // below the first and 4062 below the left one, which outweighs lying 200 to the left of the
    // first. INT32_MIN plus INT32_MAX ends at -1, so the last case touches no screen.
    const struct { const char *what; int32_t l, t, w, h; QRect expected; } cases[] = {
        {"mostly on the second", 1800, 100, 800, 600, QRect(1920, 100, 800, 600)},
        {"mostly on the first", 1500, 100, 800, 600, QRect(1120, 100, 800, 600)},
        {"too big for the second", 2000, 0, 2560, 1440, QRect(1920, 0, 1280, 1024)},
        {"left screen, above it", -900, 0, 500, 400, QRect(-900, 200, 500, 400)},
        {"beyond the right edge: nearest", 9000, 300, 400, 300, QRect(2800, 300, 400, 300)},
        {"just below the left one: nearest", -900, 1200, 400, 300, QRect(-900, 638, 400, 300)},
        {"far below both: the nearer first", -600, 5000, 400, 300, QRect(0, 750, 400, 300)},
        {"negative size", 100, 100, -20, -5, QRect(100, 100, 156, 104)},
        {"extreme corner", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, QRect(0, 0, 1920, 1050)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(placeOnScreens(c.l, c.t, c.w, c.h, screens, minimum), c.expected) << c.what;
    // Without any screen the size is still bounded to what a window system accepts.
    EXPECT_EQ(placeOnScreens(5, 5, INT32_MAX, 300, {}, minimum), QRect(5, 5, 32767, 300));
}

TEST_F(SettingsWindowTest, FileArgumentShowsNoLogoButKeepsTheChoice)
{
    const QString logo = last + QStringLiteral("logo.bmp");
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(logo));
    const QString argument = last + QStringLiteral("kept.txt");
    // The logo is stored with its own place and size, and these must reach the image at a plain
    // start.
    store(QStringLiteral(R"({"uselogo": 1, "logo": "%1", "logotop": 5, "logoleft": 6, "logoheight": 30,
                             "logowidth": 40, "width": 600, "height": 500})")
              .arg(logo)
              .toUtf8());
    {
        auto f = open(argument);
        EXPECT_EQ(f->st.shown_path, argument);
        // The logo is left out of this run only: the window's state has no logo file, while the
        // stored choice stays ticked.
        EXPECT_TRUE(f->st.logo_file.isEmpty());
        EXPECT_TRUE(f->about->CheckBox1->isChecked()); // the stored choice, not this run's
        f->close();
    }
    // Closing must write the stored choice back, although this run showed no logo.
    const QJsonObject s = stored();
    EXPECT_EQ(s.value(QStringLiteral("uselogo")).toInt(), 1);
    EXPECT_EQ(s.value(QStringLiteral("logo")).toString(), logo);
    {
        // The next plain start has the logo again.
        auto f = open();
        EXPECT_EQ(f->st.shown_path, logo);
        // QRect takes left before top, so logoleft 6 and logotop 5 become (6, 5), followed by
        // width 40 and height 30.
        EXPECT_EQ(f->Image1->geometry(), QRect(6, 5, 40, 30));
        f->close();
    }

    // An unticked box stays unticked, and the user's change under a file argument is kept.
    {
        auto f = open(argument);
        // Unlike the unshown logo of the first run, this is a change by the user, so closing has
        // to write 0.
        f->about->CheckBox1->setChecked(false);
        f->close();
    }
    EXPECT_EQ(stored().value(QStringLiteral("uselogo")).toInt(), 0);
    {
        // A second start with an argument and no change checks that the 0 is read and written
        // back, not reset by the argument.
        auto f = open(argument);
        EXPECT_FALSE(f->about->CheckBox1->isChecked());
        f->close();
    }
    EXPECT_EQ(stored().value(QStringLiteral("uselogo")).toInt(), 0);
    // Unticking switches the logo off but keeps its path, so ticking the box again can find the
    // same picture.
    EXPECT_EQ(stored().value(QStringLiteral("logo")).toString(), logo);
}
