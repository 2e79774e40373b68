// The web page view on the real engine, offscreen: pages are rendered, links are
// followed with real clicks, and the engine is loaded only for the first page.
#include "support/Fixtures.h"
#include "support/ScriptedDialogs.h"
#include "views/web/WebModule.h"
#include "views/web/WebPageView.h"
#include "views/web/WebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <unistd.h>

// For sanitizer builds (without them these are never called): the engine's own
// code deletes objects through a base of another size and leaves allocations at
// exit. Neither is ours to fix, and each would fail every run of this test.
extern "C" const char *__asan_default_options()
{
    // The sanitizer runtime calls this function by name at startup and reads its options from the
    // string, so the name and the C linkage must stay as they are.
    return "new_delete_type_mismatch=0";
}
extern "C" const char *__lsan_default_suppressions()
{
    // One pattern a line; a leak whose stack passes through a library named here is not reported.
    return "leak:libQt6WebEngineCore.so\nleak:libudev.so\nleak:libfontconfig.so\n";
}

namespace {

// The sandbox switch as it was before anything of the engine ran.
const bool sandboxSwitchPreset = !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX");

// Asks the kernel rather than the program: /proc/self/maps lists the files mapped into this
// process, including shared libraries loaded at run time. If it cannot be opened, the answer is
// false.
bool engineLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6WebEngineCore");
}

// Checks the condition every 20 ms, and qWait runs the event loop in between, without which the
// engine's results would not arrive. The limit counts the pauses alone, 1000 of them by default,
// so slow conditions such as taking a picture of the page make the real time longer. One last
// check follows the final pause.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 20000)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (condition())
            return true;
        QTest::qWait(20);
    }
    return condition();
}

// Returns void because the ASSERT macros need it. The folder must exist already; an existing file
// is replaced, which the refresh test relies on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// With no margins and full height, the colour fills the whole view, so a pixel outside the body's
// own blocks has exactly this value. The body is inserted as it is, without escaping.
QByteArray colouredPage(const char *colour, const QByteArray &body = {})
{
    return "<!DOCTYPE html><html><head><style>html,body{margin:0;height:100%;background:" +
           QByteArray(colour) + "}</style></head><body>" + body + "</body></html>";
}

// Builds a small window around the page view for each test: a button bar, the page area under it
// and a hidden text panel. The hooks record their calls instead of acting, and the dialogs are
// scripted. Tests write pages into the temporary directory, show them and then wait, since the
// engine loads and paints asynchronously; what is on show is judged by pixel colours.
class WebEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        window.resize(400, 300);
        html1 = new QWidget(&window);
        // The bar takes the top 28 pixels, leaving 400 by 272 for the page. Points in the tests
        // are relative to the page, so x must stay below 400 and y below 272.
        html1->setGeometry(0, 28, 400, 272);
        Panelhtml = new QWidget(&window);
        Panelhtml->setGeometry(0, 0, 400, 28);
        paneltext = new QWidget(&window);
        paneltext->hide();
        WebPageHooks hooks;
        hooks.setHtmlSource = [this](bool on) { sourceCalls << on; };
        hooks.showFile = [this] { ++showFiles; };
        web = new WebPageView(html1, Panelhtml, paneltext, dialogs, hooks);
        window.show();
    }
    void TearDown() override { EXPECT_TRUE(dialogs.allAnswered()); }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Empty until there is a view, so it can be polled from the start; shot() has no such check
    // and needs the view to exist.
    QString location() const { return web->view() ? web->view()->locationUrl() : QString(); }
    QImage shot() const { return web->view()->widget()->grab().toImage(); }
    // Compares the exact colour, with no tolerance. A view that does not exist yet or a point
    // outside the picture counts as not showing it, which lets waitFor() poll this from the moment
    // a page is asked for.
    bool showsColour(QPoint at, QColor colour) const
    {
        if (!web->view())
            return false;
        const QImage img = shot();
        return img.rect().contains(at) && img.pixelColor(at) == colour;
    }
    void click(QPoint at)
    {
        // The engine takes its input through an inner widget, which the outer one names as its
        // focus proxy. A click sent to the outer widget would not reach the page.
        QWidget *proxy = web->view()->widget()->focusProxy();
        ASSERT_NE(proxy, nullptr);
        QTest::mouseClick(proxy, Qt::LeftButton, {}, at);
    }

    QTemporaryDir dir;
    QWidget window;
    QWidget *html1 = nullptr;
    QWidget *Panelhtml = nullptr;
    QWidget *paneltext = nullptr;
    ScriptedDialogs dialogs;
    WebPageView *web = nullptr;
    QList<bool> sourceCalls;
    int showFiles = 0;
};

TEST_F(WebEngineTest, EngineIsLoadedOnlyByTheFirstPage)
{
    writeFile(path("index.htm"), colouredPage("#ff0000"));
    // Holds only while no page has been shown in this process, since the engine stays loaded
    // afterwards. The test therefore has to come before the others; googletest runs the tests of a
    // suite in the order they are defined unless told to shuffle.
    EXPECT_FALSE(WebModule::program().isLoaded());
    EXPECT_FALSE(engineLibraryMapped());
    // Pressing the buttons before a page does not load it either.
    QTest::mouseClick(web->html_edit, Qt::LeftButton);
    EXPECT_FALSE(engineLibraryMapped());

    web->ShowWebPage(path("index.htm"));
    EXPECT_TRUE(WebModule::program().isLoaded());
    EXPECT_TRUE(engineLibraryMapped());
    EXPECT_TRUE(waitFor([&] { return showsColour({200, 100}, QColor(255, 0, 0)); }));
    // Chromium does not start as root with its sandbox on, so the switch must be "1" for root and
    // must not be "1" for other users. If it was already set in the environment, its value says
    // nothing about the program, and the check is skipped.
    if (!sandboxSwitchPreset) {
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX") == "1", geteuid() == 0);
    }
}

TEST_F(WebEngineTest, PageIsRenderedOffscreen)
{
    // The yellow block covers x 20 to 119 and y 30 to 79. Of the points checked below, (70, 55) is
    // its middle, (19, 55) lies just left of it and (70, 81) just under it, so a shifted or scaled
    // page is noticed.
    writeFile(path("index.html"),
              colouredPage("#0080ff",
                           "<div style='position:absolute;left:20px;top:30px;width:100px;height:50px;"
                           "background:#ffff00'></div>"));
    web->ShowWebPage(path("index.html"));
    // Under load the engine may show the page's background a frame before its block.
    ASSERT_TRUE(waitFor([&] {
        return showsColour({300, 200}, QColor(0, 0x80, 0xff)) && showsColour({70, 55}, QColor(255, 255, 0));
    }));
    const QImage img = shot();
    EXPECT_EQ(img.size(), html1->size());
    EXPECT_EQ(img.pixelColor(70, 55), QColor(255, 255, 0));
    EXPECT_EQ(img.pixelColor(19, 55), QColor(0, 0x80, 0xff));
    EXPECT_EQ(img.pixelColor(70, 81), QColor(0, 0x80, 0xff));
    EXPECT_EQ(location(), QUrl::fromLocalFile(path("index.html")).toString());
}

TEST_F(WebEngineTest, LinkFollowedByClickThenBackAndForward)
{
    // The link is a green block of 150 by 100 in the top left corner: (60, 70) is on it, while
    // (200, 100) shows the page's background.
    writeFile(path("first.htm"),
              colouredPage("#ffffff", "<a href='second.htm' style='display:block;width:150px;height:100px;"
                                      "background:#00ff00'>next</a>"));
    writeFile(path("second.htm"), colouredPage("#0000ff"));
    web->ShowWebPage(path("first.htm"));
    ASSERT_TRUE(waitFor([&] { return showsColour({60, 70}, QColor(0, 255, 0)); }));
    // After the first page the engine reports that there is nowhere to go.
    EXPECT_TRUE(waitFor([&] { return !web->html_back->isEnabled(); }));
    EXPECT_FALSE(web->html_fwd->isEnabled());
    EXPECT_TRUE(web->html_rfr->isEnabled());

    // The link has to be painted before it can be clicked, hence the wait for its green above.
    click({60, 70});
    // The address can change before the new page is painted and before the buttons are updated, so
    // these are three separate waits.
    ASSERT_TRUE(waitFor([&] { return location().endsWith(QLatin1String("/second.htm")); }));
    ASSERT_TRUE(waitFor([&] { return showsColour({200, 100}, QColor(0, 0, 255)); }));
    EXPECT_TRUE(waitFor([&] { return web->html_back->isEnabled(); }));
    EXPECT_FALSE(web->html_fwd->isEnabled());

    QTest::mouseClick(web->html_back, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return location().endsWith(QLatin1String("/first.htm")); }));
    // Both buttons are tested in one condition because they need not change at the same moment.
    EXPECT_TRUE(waitFor([&] { return web->html_fwd->isEnabled() && !web->html_back->isEnabled(); }));

    QTest::mouseClick(web->html_fwd, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return location().endsWith(QLatin1String("/second.htm")); }));
    EXPECT_TRUE(waitFor([&] { return web->html_back->isEnabled() && !web->html_fwd->isEnabled(); }));
    // Pages reached inside the view are the view's business: "edit" asks the
    // window to show its own current file, whatever page is on show.
    QTest::mouseClick(web->html_edit, Qt::LeftButton);
    // Exactly one call of each hook is expected, so the back and forward clicks before it must not
    // have reached the window.
    EXPECT_EQ(sourceCalls, QList<bool>({true}));
    EXPECT_EQ(showFiles, 1);
}

TEST_F(WebEngineTest, PageHistoryIsKeptAcrossShownFiles)
{
    writeFile(path("a.htm"), colouredPage("#ff0000"));
    writeFile(path("b.html"), colouredPage("#00ff00"));
    web->ShowWebPage(path("a.htm"));
    ASSERT_TRUE(waitFor([&] { return showsColour({200, 100}, QColor(255, 0, 0)); }));
    // The page area is hidden while the second file is opened and shown again afterwards. The same
    // view has to live through this, or the first page would be gone from its history.
    html1->hide();
    web->ShowWebPage(path("b.html"));
    html1->show();
    ASSERT_TRUE(waitFor([&] { return showsColour({200, 100}, QColor(0, 255, 0)); }));
    ASSERT_TRUE(waitFor([&] { return web->html_back->isEnabled(); }));
    QTest::mouseClick(web->html_back, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return showsColour({200, 100}, QColor(255, 0, 0)); }));
}

TEST_F(WebEngineTest, AspFileIsRenderedAsAPage)
{
    // Server-side script is shown as the page's text, never run.
    writeFile(path("default.asp"), colouredPage("#00ff00", "<% Response.Write(\"x\") %><p>asp</p>"));
    web->ShowWebPage(path("default.asp"));
    // The background alone proves that the file was taken as HTML: shown as plain text, its style
    // would have no effect.
    EXPECT_TRUE(waitFor([&] { return showsColour({300, 200}, QColor(0, 255, 0)); }));
    EXPECT_TRUE(location().endsWith(QLatin1String("/default.asp")));
}

TEST_F(WebEngineTest, AspFileReachedByALinkIsRenderedAsAPage)
{
    writeFile(path("index.htm"),
              colouredPage("#ffffff", "<a href='Order.ASP' style='display:block;width:150px;height:100px;"
                                      "background:#ff00ff'>order</a>"));
    // Reached by a link inside the view instead of through ShowWebPage(), and with its extension
    // in capitals, so the extension must be recognised there too and whatever its case.
    writeFile(path("Order.ASP"), colouredPage("#00ffff"));
    web->ShowWebPage(path("index.htm"));
    ASSERT_TRUE(waitFor([&] { return showsColour({60, 70}, QColor(255, 0, 255)); }));
    click({60, 70});
    EXPECT_TRUE(waitFor([&] { return showsColour({300, 200}, QColor(0, 255, 255)); }));
    EXPECT_TRUE(location().endsWith(QLatin1String("/Order.ASP")));
}

TEST_F(WebEngineTest, AspPageShowsThePicturesBesideIt)
{
    GLIMMER_REQUIRE_FIXTURES();
    const QString bmp = GLIMMER_FIXTURE("pal1.bmp");
    // Qt's own decoding of the file is the reference for what the engine paints.
    const QImage expected(bmp);
    ASSERT_FALSE(expected.isNull());
    ASSERT_TRUE(QFile::copy(bmp, path("pal1.bmp")));
    writeFile(path("gallery.asp"),
              colouredPage("#808080", "<img src='pal1.bmp' style='position:absolute;left:0;top:0'>"));
    web->ShowWebPage(path("gallery.asp"));
    ASSERT_TRUE(waitFor([&] { return showsColour({300, 200}, QColor(0x80, 0x80, 0x80)); }));
    // The picture may arrive after the background. It is placed at (0, 0), so the corner stops
    // being grey once it is painted.
    ASSERT_TRUE(waitFor([&] { return !showsColour({0, 0}, QColor(0x80, 0x80, 0x80)); }));
    const QImage img = shot();
    // Counts the differing pixels instead of stopping at the first, so a failure tells how far off
    // the picture is. It is drawn at its natural size, which allows a comparison pixel by pixel.
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x)
            differing += img.pixelColor(x, y) != expected.pixelColor(x, y);
    }
    EXPECT_EQ(differing, 0);
}

// A page whose script tries to read `target` by fetch and by XMLHttpRequest. It turns
// `refused` when both are refused, `read` when either read the marker, blue while waiting.
QByteArray readingPage(const QString &target, const QColor &refused, const QColor &read)
{
    // Encoding turns characters such as spaces into percent escapes before the address is put into
    // the script. A relative target stays relative and is resolved by the page.
    const QByteArray url = QUrl(target).toEncoded();
    // Each attempt ends in true only if the marker was in the text; a rejected promise, an error
    // event or an exception from open() or send() ends in false. The colour is set once both have
    // answered, so blue never stands for a result.
    return colouredPage("#0000ff", "<script>\n"
                                   "const url = '" + url + "';\n"
                                   "const read = t => t.indexOf('MARKER') >= 0;\n"
                                   "const byFetch = () => fetch(url).then(r => r.text()).then(read, () => false);\n"
                                   "const byXhr = () => new Promise(done => {\n"
                                   "  try {\n"
                                   "    const x = new XMLHttpRequest();\n"
                                   "    x.onload = () => done(read(x.responseText));\n"
                                   "    x.onerror = () => done(false);\n"
                                   "    x.open('GET', url);\n"
                                   "    x.send();\n"
                                   "  } catch (e) { done(false); }\n"
                                   "});\n"
                                   "byFetch().catch(() => false).then(f => byXhr().then(x => {\n"
                                   "  document.body.style.background = (f || x) ? '" +
                                       read.name().toLatin1() + "' : '" + refused.name().toLatin1() + "';\n"
                                   "}));\n"
                                   "</script>");
}

TEST_F(WebEngineTest, ScriptsOfLocalPagesCannotReadLocalFiles)
{
    // The page's own folder shows its pictures and follows its links; its scripts read
    // nothing local, neither beside the page nor elsewhere.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("site")));
    // Both files contain the word the script looks for, so a successful read shows wherever it
    // happens. Seen from a page in "site", one file is beside it and the other is in the folder
    // above.
    writeFile(path("secret.txt"), "MARKER outside");
    writeFile(path("site/inside.txt"), "MARKER inside");
    const QString fileUrl = QUrl::fromLocalFile(path("secret.txt")).toString();
    // Tries a file beside the page, one above it and an absolute file address, from an .htm and
    // from an .asp page alike. The last case names the glimmer-page scheme directly; the path
    // begins with a slash, so the address has three slashes and an empty host.
    const struct {
        const char *page;
        QString target;
    } cases[] = {
        {"site/near.htm", QStringLiteral("inside.txt")},
        {"site/far.htm", QStringLiteral("../secret.txt")},
        {"site/abs.htm", fileUrl},
        {"site/near.asp", QStringLiteral("inside.txt")},
        {"site/far.asp", QStringLiteral("../secret.txt")},
        {"site/abs.asp", fileUrl},
        {"site/scheme.htm", QStringLiteral("glimmer-page://") + path("secret.txt")},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        // Colours of their own, so that the page before never answers for this one.
        const QColor refused(0, 255, 16 * n), read(255, 0, 16 * n);
        ++n;
        writeFile(path(c.page), readingPage(c.target, refused, read));
        web->ShowWebPage(path(c.page));
        // Waits for either colour, so that a successful read fails the test at once instead of
        // using up the whole timeout. The line after it decides which of the two it was.
        ASSERT_TRUE(waitFor([&] { return showsColour({200, 100}, refused) || showsColour({200, 100}, read); }));
        EXPECT_TRUE(showsColour({200, 100}, refused));
    }
}

TEST_F(WebEngineTest, LocalPageShowsThePicturesOfItsFolder)
{
    GLIMMER_REQUIRE_FIXTURES();
    const QString bmp = GLIMMER_FIXTURE("pal1.bmp");
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("site/pics")));
    ASSERT_TRUE(QFile::copy(bmp, path("site/pal1.bmp")));
    ASSERT_TRUE(QFile::copy(bmp, path("site/pics/pal1.bmp")));
    // One picture lies beside the page and the other in a folder below it, so both kinds of
    // relative address are tried.
    writeFile(path("site/gallery.htm"),
              colouredPage("#808080", "<img src='pal1.bmp' style='position:absolute;left:0;top:0'>"
                                      "<img src='pics/pal1.bmp' style='position:absolute;left:150px;top:0'>"));
    web->ShowWebPage(path("site/gallery.htm"));
    ASSERT_TRUE(waitFor([&] { return showsColour({300, 200}, QColor(0x80, 0x80, 0x80)); }));
    EXPECT_TRUE(waitFor([&] { return !showsColour({0, 0}, QColor(0x80, 0x80, 0x80)); }));
    EXPECT_TRUE(waitFor([&] { return !showsColour({150, 0}, QColor(0x80, 0x80, 0x80)); }));
}

TEST_F(WebEngineTest, RefreshShowsTheFileAsItIsNow)
{
    writeFile(path("live.asp"), colouredPage("#ff0000"));
    web->ShowWebPage(path("live.asp"));
    ASSERT_TRUE(waitFor([&] { return showsColour({200, 100}, QColor(255, 0, 0)); }));
    // Red has been seen by now, so blue can come only from reading the file again. The address is
    // the same, and a copy kept from the first load would still be red.
    writeFile(path("live.asp"), colouredPage("#0000ff"));
    QTest::mouseClick(web->html_rfr, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return showsColour({200, 100}, QColor(0, 0, 255)); }));
}

TEST_F(WebEngineTest, MissingFileIsReportedInsideTheView)
{
    // Tries both extensions, since a missing file has to be handled for .asp pages as it is for
    // ordinary ones.
    for (const char *name : {"gone.htm", "gone.asp"}) {
        SCOPED_TRACE(name);
        web->ShowWebPage(path(name));
        EXPECT_TRUE(waitFor([&] { return location().endsWith(QLatin1Char('/') + QLatin1String(name)); }));
        // The engine's own error page has text on it: more than one colour.
        EXPECT_TRUE(waitFor([&] {
            // In this format a pixel is one 32-bit value, which is what allows a line to be read
            // as an array of QRgb below. A single pixel unlike the first is enough to show that
            // something is drawn on the page.
            const QImage img = shot().convertToFormat(QImage::Format_RGB32);
            const QRgb first = img.pixel(0, 0);
            for (int y = 0; y < img.height(); ++y) {
                const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
                if (std::any_of(line, line + img.width(), [first](QRgb p) { return p != first; }))
                    return true;
            }
            return false;
        }));
    }
    // The program itself raises nothing.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
