// The web strip and its notifications, on a page view that records what it is asked.
#include "views/web/WebPageView.h"
#include "core/GlimError.h"
#include "support/ScriptedDialogs.h"
#include "views/web/WebModule.h"
#include "views/web/WebView.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Navigation calls only leave a mark here, and the answers come from plain fields that a test sets
// beforehand. m_widget is a child of the parent handed in, so Qt deletes it with that parent and
// this class needs no destructor for it.
class FakeWebView final : public WebView
{
public:
    explicit FakeWebView(QWidget *parent) : m_widget(new QWidget(parent)) {}

    QWidget *widget() override { return m_widget; }
    void navigate(const QString &path) override { navigated << path; }
    void goBack() override { ++backs; }
    void goForward() override { ++forwards; }
    void refresh() override { ++refreshes; }
    bool canGoBack() const override { return back; }
    bool canGoForward() const override { return forward; }
    QString locationUrl() const override { return location; }
    // Kept so that a test can play the engine: fake->handler(2, false) delivers a notification
    // just as a live page would.
    void setCommandStateHandler(CommandStateHandler h) override { handler = std::move(h); }

    QStringList navigated;
    int backs = 0, forwards = 0, refreshes = 0;
    bool back = false, forward = false;
    QString location;
    CommandStateHandler handler;

private:
    QWidget *m_widget;
};

class WebStripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The strip takes the top 28 pixels and html1 the remaining 372 of 400. Panelhtml and
        // paneltext share one rectangle, so tests reach the buttons through their pointers and not
        // by a position in the window.
        window.resize(500, 400);
        html1 = new QWidget(&window);
        html1->setGeometry(0, 28, 500, 372);
        Panelhtml = new QWidget(&window);
        Panelhtml->setGeometry(0, 0, 500, 28);
        paneltext = new QWidget(&window);
        paneltext->setGeometry(0, 0, 500, 28);
        WebPageHooks hooks;
        hooks.setHtmlSource = [this](bool on) { sourceCalls << on; };
        hooks.showFile = [this] { ++showFiles; };
        hooks.mouseMoved = [this] { ++mouseMoves; };
        // The factory keeps the fake in fakeOwner and hands out a bare pointer, so the page view
        // must not delete it. A second call would replace fakeOwner and destroy the view in use;
        // created counts the calls so that a test can rule this out.
        web = new WebPageView(html1, Panelhtml, paneltext, dialogs, hooks, [this](QWidget *parent) {
            ++created;
            fakeOwner = std::make_unique<FakeWebView>(parent);
            fake = fakeOwner.get();
            return fake;
        });
        window.show();
    }
    void TearDown() override { EXPECT_TRUE(dialogs.allAnswered()); }

    // Outlives the window: the page view is told to stop notifying when html1 goes.
    std::unique_ptr<FakeWebView> fakeOwner;
    // Members go in reverse order of declaration, so window deletes html1 and the fake's widget
    // while fakeOwner still holds the fake. Declaring it above fakeOwner would turn that round.
    QWidget window;
    QWidget *html1 = nullptr;
    QWidget *Panelhtml = nullptr;
    QWidget *paneltext = nullptr;
    ScriptedDialogs dialogs;
    WebPageView *web = nullptr;
    FakeWebView *fake = nullptr;
    int created = 0;
    int showFiles = 0;
    int mouseMoves = 0;
    QList<bool> sourceCalls;
};

TEST_F(WebStripTest, ButtonsHaveTheirDesignedPlacesCaptionsAndHints)
{
    struct Row {
        QAbstractButton *button;
        QWidget *strip;
        const char *name;
        QRect geometry;
        const char *caption;
    };
    // The first four buttons are 49 wide and stand 52 apart, which leaves gaps of 3. html_back has
    // its top at 3 and the other three at 4, so no common row top can be assumed.
    const Row rows[] = {
        {web->html_back, Panelhtml, "html_back", QRect(4, 3, 49, 21), "back"},
        {web->html_fwd, Panelhtml, "html_fwd", QRect(56, 4, 49, 21), "fwd"},
        {web->html_rfr, Panelhtml, "html_rfr", QRect(108, 4, 49, 21), "refresh"},
        {web->html_edit, Panelhtml, "html_edit", QRect(160, 4, 49, 21), "edit"},
        {web->but_web, paneltext, "but_web", QRect(160, 2, 57, 24), "browser"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.strip->findChild<QAbstractButton *>(QString::fromLatin1(r.name)), r.button);
        EXPECT_EQ(r.button->geometry(), r.geometry);
        EXPECT_EQ(r.button->text(), QString::fromLatin1(r.caption));
        EXPECT_FALSE(r.button->toolTip().isEmpty());
        EXPECT_TRUE(r.button->isEnabled());
    }
    for (QToolButton *b : {web->html_back, web->html_fwd, web->html_rfr, web->html_edit}) {
        EXPECT_TRUE(b->autoRaise());
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(b->font().bold());
        EXPECT_EQ(b->font().pixelSize(), 11);
        EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(Qt::white));
    }
    EXPECT_TRUE(web->but_web->isHidden());
}

TEST_F(WebStripTest, PageViewIsCreatedOnceByTheFirstPageAndFillsHtml1)
{
    EXPECT_EQ(created, 0);
    EXPECT_EQ(web->view(), nullptr);
    web->ShowWebPage(QStringLiteral("/pages/index.htm"));
    web->ShowWebPage(QStringLiteral("/pages/other page.asp"));
    EXPECT_EQ(created, 1);
    ASSERT_EQ(web->view(), fake);
    EXPECT_EQ(fake->navigated,
              QStringList({QStringLiteral("/pages/index.htm"), QStringLiteral("/pages/other page.asp")}));
    EXPECT_EQ(fake->widget()->parentWidget(), html1);
    // Layouts are normally applied when the event loop gets to them; activate() does it now, or
    // the widget could still have its initial geometry below.
    html1->layout()->activate();
    EXPECT_EQ(fake->widget()->geometry(), html1->rect());
}

TEST_F(WebStripTest, ViewThatCannotBeMadeIsAnError)
{
    // A second page view on the same panels, with no hooks set. The factory's error has to pass
    // through ShowWebPage to the caller and leave view() null.
    WebPageView broken(html1, Panelhtml, paneltext, dialogs, {}, [](QWidget *) -> WebView * {
        throw GlimError(QStringLiteral("Web pages cannot be shown: no engine"));
    });
    EXPECT_THROW(broken.ShowWebPage(QStringLiteral("/a.htm")), GlimError);
    EXPECT_EQ(broken.view(), nullptr);
}

// One notification and the buttons' state after it. The text in what also becomes the name of the
// test instance, so it may hold only letters, digits and underscores and must differ from case to
// case.
struct CommandCase {
    const char *what;
    int command;
    bool enable;
    const char *location;
    bool back, fwd, rfr; // expected enabled states; all start enabled
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase; without it a failure would print the struct as raw bytes.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.what;
}

class CommandStateTest : public WebStripTest, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(CommandStateTest, NotificationEnablesTheMatchingButton)
{
    const CommandCase &c = GetParam();
    web->ShowWebPage(QStringLiteral("/pages/index.htm"));
    // Set before the notification, because command -1 makes the page view look at the location at
    // that moment: an empty one turns refresh off even with enable true.
    fake->location = QString::fromLatin1(c.location);
    ASSERT_TRUE(fake->handler);
    fake->handler(c.command, c.enable);
    EXPECT_EQ(web->html_back->isEnabled(), c.back);
    EXPECT_EQ(web->html_fwd->isEnabled(), c.fwd);
    EXPECT_EQ(web->html_rfr->isEnabled(), c.rfr);
    EXPECT_TRUE(web->html_edit->isEnabled());
}

// Expected effect by command: -1 touches refresh alone, 1 forward, 2 back, and 0 or 3 nothing. The
// buttons not concerned keep the enabled state they start with.
INSTANTIATE_TEST_SUITE_P(Commands, CommandStateTest,
                         ::testing::Values(
                             // The enable flag of "commands updated" does not matter, the location does.
                             CommandCase{"updated_with_location", -1, false, "file:///pages/index.htm", true,
                                         true, true},
                             CommandCase{"updated_without_location", -1, true, "", true, true, false},
                             CommandCase{"forward_off", 1, false, "", true, false, true},
                             CommandCase{"forward_on", 1, true, "", true, true, true},
                             CommandCase{"back_off", 2, false, "", false, true, true},
                             CommandCase{"other_command_ignored", 3, false, "", true, true, true},
                             CommandCase{"zero_ignored", 0, false, "", true, true, true}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(WebStripTest, BackAndForwardFollowLaterNotifications)
{
    web->ShowWebPage(QStringLiteral("/pages/index.htm"));
    fake->handler(2, false);
    fake->handler(1, false);
    fake->handler(2, true);
    EXPECT_TRUE(web->html_back->isEnabled());
    EXPECT_FALSE(web->html_fwd->isEnabled());
}

TEST_F(WebStripTest, StripButtonsDriveThePageView)
{
    web->ShowWebPage(QStringLiteral("/pages/index.htm"));
    // The click handlers ask canGoBack() and canGoForward() first; with the default false these
    // clicks would end in an error dialog instead.
    fake->back = true;
    fake->forward = true;
    QTest::mouseClick(web->html_back, Qt::LeftButton);
    QTest::mouseClick(web->html_fwd, Qt::LeftButton);
    QTest::mouseClick(web->html_rfr, Qt::LeftButton);
    EXPECT_EQ(fake->backs, 1);
    EXPECT_EQ(fake->forwards, 1);
    EXPECT_EQ(fake->refreshes, 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(WebStripTest, GoingWhereThereIsNoPageIsReportedAndChangesNothing)
{
    web->ShowWebPage(QStringLiteral("/pages/index.htm"));
    // Queued before the clicks, since the message comes up while a click is handled. The buttons
    // are still enabled here, so it is the view's own answer that stops the move.
    dialogs.expectError(QStringLiteral("no page to go back"));
    dialogs.expectError(QStringLiteral("no page to go forward"));
    QTest::mouseClick(web->html_back, Qt::LeftButton);
    QTest::mouseClick(web->html_fwd, Qt::LeftButton);
    EXPECT_EQ(fake->backs, 0);
    EXPECT_EQ(fake->forwards, 0);
    EXPECT_EQ(fake->navigated.size(), 1);
}

TEST_F(WebStripTest, BackBeforeAnyPageIsAnError)
{
    // Called directly, the handlers let the GlimError out to the caller instead of ending in a
    // dialog as the clicks above do. Refresh without a view is tolerated.
    EXPECT_THROW(web->html_backClick(), GlimError);
    EXPECT_THROW(web->html_fwdClick(), GlimError);
    EXPECT_NO_THROW(web->html_rfrClick());
    EXPECT_EQ(created, 0);
}

TEST_F(WebStripTest, EditShowsTheSourceAndBrowserThePage)
{
    QTest::mouseClick(web->html_edit, Qt::LeftButton);
    EXPECT_EQ(sourceCalls, QList<bool>({true}));
    EXPECT_EQ(showFiles, 1);
    web->but_web->show();
    QTest::mouseClick(web->but_web, Qt::LeftButton);
    EXPECT_EQ(sourceCalls, QList<bool>({true, false}));
    EXPECT_EQ(showFiles, 2);
    // Neither needs the engine.
    EXPECT_EQ(created, 0);
}

TEST_F(WebStripTest, EditClickFromAnotherSenderDoesNothing)
{
    web->html_editClick(web->html_back);
    web->html_editClick(nullptr);
    EXPECT_TRUE(sourceCalls.isEmpty());
    EXPECT_EQ(showFiles, 0);
}

TEST_F(WebStripTest, BrowserButtonIsShownForWebPageNamesOnly)
{
    // The name must end in a dot and exactly htm, html or asp, in upper or lower case. So
    // page.htm.txt fails on its last suffix, htm for want of a dot, and page.shtml and page.aspx
    // because the suffix is longer than the one it resembles.
    const struct {
        const char *name;
        bool shown;
    } cases[] = {
        {"index.htm", true},   {"INDEX.HTM", true},     {"page.html", true}, {"default.Asp", true},
        {"notes.txt", false},  {"page.htm.txt", false}, {"htm", false},      {"", false},
        {"page.shtml", false}, {"page.aspx", false},
    };
    for (const auto &c : cases) {
        web->showBrowserButton(QString::fromLatin1(c.name));
        EXPECT_EQ(!web->but_web->isHidden(), c.shown) << c.name;
    }
}

TEST_F(WebStripTest, MouseMovesOverTheButtonsReachTheWindow)
{
    for (QWidget *b : std::initializer_list<QWidget *>{web->html_back, web->html_fwd, web->html_rfr,
                                                       web->html_edit, web->but_web}) {
        // Sent straight to the widget, the event arrives even if mouse tracking is off; no button
        // is down, as in a plain hover. One call of the hook per button makes 5.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &move);
    }
    EXPECT_EQ(mouseMoves, 5);
}

TEST(WebModuleTest, MissingModuleIsAnError)
{
    // The constructor stands outside the try block: naming a missing file is no error by itself,
    // and the failure is expected from engine().
    WebModule module({QStringLiteral("/nonexistent/glimmer_web.so")});
    try {
        module.engine();
        FAIL() << "no error";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("not found"))) << e.message().toStdString();
    }
    EXPECT_FALSE(module.isLoaded());
}

TEST(WebModuleTest, FileThatIsNoModuleIsAnError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("glimmer_web.so"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a shared object\n");
    f.close();
    WebModule module({QStringLiteral("/nonexistent/glimmer_web.so"), path});
    EXPECT_THROW(module.engine(), GlimError);
    EXPECT_FALSE(module.isLoaded());
}

} // namespace
