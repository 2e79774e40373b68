/*
 * Checks the export of picture maps to HTML pages, from single links and coordinates up to chains
 * of linked maps and the command line. The larger tests write pictures and maps to a temporary
 * folder, run exportChain, and read the pages back as parsed elements instead of comparing raw
 * HTML. The starting map is handed over as lines, whereas a linked map must already lie beside its
 * picture as a file. Other tests cover the files the export must leave alone, the errors it
 * raises, and the way back through the import.
 */
#include "HtmlTestUtil.h"
#include "MapsTestUtil.h"

#include "core/GlimError.h"
#include "maps/HimFile.h"
#include "maps/HimFormat.h"
#include "maps/HtmlExport.h"
#include "maps/HtmlImport.h"
#include "support/FakeIcons.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace HtmlExport;
using HtmlTest::Element;

namespace
{

// Starts from a complete record and replaces only size, command and text, so the other lines keep
// valid values. The picture path has to be set by the caller where a test needs one.
QStringList zone(int left, int top, int width, int height, const QString &command, const QString &text,
                 const QString &kind = QStringLiteral("b0"))
{
    QStringList r = MapsTest::record(kind, left, top);
    r[HimFormat::Width] = QString::number(width);
    r[HimFormat::Height] = QString::number(height);
    r[HimFormat::Command] = command;
    r[HimFormat::Text] = text;
    return r;
}

// Records are appended in the given order, which the tests rely on: the areas of a page are
// expected in the reverse of it.
QStringList mapOf(const QStringList &header, const QList<QStringList> &records)
{
    QStringList lines = header;
    for (const QStringList &r : records)
        lines += r;
    return lines;
}

// Needed only for maps that are reached through a link or the command line, since exportChain gets
// the lines of its first map directly.
void writeHim(const QString &picture, const QStringList &lines)
{
    HimFile::write(himPathFor(picture), lines, HimEncoding{});
}

// A failed ASSERT leaves only this helper. The test is marked as failed but its body runs on, so
// later failures may merely follow from this one.
void savePicture(const QString &path, int w, int h, QRgb colour)
{
    ASSERT_TRUE(MapsTest::filled(w, h, colour).save(path, "BMP")) << path.toStdString();
}

// Each test gets its own instance and so its own empty folder, which is deleted with it. The
// member order matters: dir is built from tmp and must be declared after it.
struct ExportTest : ::testing::Test {
    QTemporaryDir tmp;
    QString dir = tmp.path() + u'/';
    FakeIcons icons;

    QList<Element> page(const QString &path) { return HtmlTest::elements(readFileBytes(path)); }
};

TEST(HtmlLinkTest, EachCommandKindBecomesItsLink)
{
    // Stands in for the lookup of maps, so the cases need no files. Only B.bmp counts as having a
    // map, which is what separates it from C.bmp below.
    const auto hasMap = [](const QString &p) { return p == u"/maps/B.bmp"; };
    // The target is the full path for documents and maps, the address itself for web links, and
    // empty for the kinds that lead nowhere.
    const struct {
        const char *command;
        LinkKind kind;
        const char *target;
    } cases[] = {
        {"", LinkKind::None, ""},
        {"about", LinkKind::Inert, ""},
        {"minimize", LinkKind::Inert, ""},
        {"quit", LinkKind::Inert, ""},
        {"shutdown", LinkKind::Inert, ""},
        {"restart", LinkKind::Inert, ""},
        {"Quit", LinkKind::Document, "/maps/Quit"}, // not a built-in word: a document, as a click takes it
        {"/usr/bin/tool.exe", LinkKind::Inert, ""},
        {"launch.desktop", LinkKind::Inert, ""},
        {"http://example.org/a b", LinkKind::Inert, ""}, // no valid address
        {"http://example.org/a?b=1&c=2", LinkKind::Web, "http://example.org/a?b=1&c=2"},
        {"https://example.org/", LinkKind::Web, "https://example.org/"},
        {"note.txt", LinkKind::Document, "/maps/note.txt"},
        {"sub/note.txt", LinkKind::Document, "/maps/sub/note.txt"},
        {"/docs/x.pdf", LinkKind::Document, "/docs/x.pdf"},
        {"B.bmp", LinkKind::Map, "/maps/B.bmp"},
        {"/maps/C.bmp", LinkKind::Document, "/maps/C.bmp"}, // a picture without a map
    };
    for (const auto &c : cases) {
        const Link link = linkFor(QString::fromUtf8(c.command), QStringLiteral("/maps/"), hasMap);
        // The kind and the target are checked separately, so that a command of the wrong kind also
        // shows what was made of its path.
        EXPECT_EQ(link.kind, c.kind) << c.command;
        EXPECT_EQ(link.target, QString::fromUtf8(c.target)) << c.command;
    }
}

TEST(HtmlLinkTest, RelativeLinksArePercentEncoded)
{
    // Each row gives the folder of the page, the file it leads to and the expected link. The
    // accented letter is spelled as its two UTF-8 bytes, and each byte gets its own escape.
    const struct {
        const char *from, *to, *url;
    } cases[] = {
        {"/a/", "/a/b.txt", "b.txt"},
        {"/a/", "/a/my file#1?.txt", "my%20file%231%3F.txt"},
        {"/a/b/", "/a/c/d.txt", "../c/d.txt"},
        {"/a/", "/a/x:y.txt", "x%3Ay.txt"}, // never read as a scheme
        {"/a/", "/a/caf\xc3\xa9.txt", "caf%C3%A9.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(relativeUrl(QString::fromUtf8(c.from), QString::fromUtf8(c.to)), QString::fromUtf8(c.url)) << c.to;
}

// A picture's link is percent-encoded, and an escape such as %2B or %3D must reach the
// page as written, never be taken for a placeholder of the page's text.
TEST(HtmlLinkTest, PictureLinkReachesThePageAsEncoded)
{
    // Each name holds a character that either needs an escape or could be mistaken for one, such
    // as the bare percent sign in the last.
    for (const char *name : {"a+b.png", "1,2.png", "x;y.png", "k=v.png", "star*.png", "why?.png", "100%.png"}) {
        Page page;
        page.title = QString::fromUtf8(name);
        // Folder and file share /a/, so the link is just the encoded file name.
        page.pictureSrc = relativeUrl(QStringLiteral("/a/"), QStringLiteral("/a/") + QString::fromUtf8(name));
        page.pictureAlt = page.title;
        page.width = 20;
        page.height = 10;
        const QList<Element> img = HtmlTest::named(HtmlTest::elements(render(page)), "img", "picture");
        ASSERT_EQ(img.size(), 1) << name;
        // The parsed attribute is compared with the value that was passed in, so a second round of
        // encoding or a replaced piece would both be noticed.
        EXPECT_EQ(img[0].attr("src"), page.pictureSrc) << name;
        EXPECT_EQ(img[0].attr("width"), "20") << name;
        EXPECT_EQ(img[0].attr("height"), "10") << name;
        EXPECT_EQ(img[0].attr("alt"), page.title) << name;
    }
}

TEST(HtmlLinkTest, AreaCoordinatesAreScaledRoundedAndUpright)
{
    // A zone is left, top, width and height, while the result is two corners. With the scale {2,
    // 0.5} the second row gives x from 10 * 2 = 20 to (10 + 30) * 2 = 80, and y from 20 / 2 = 10
    // to (20 + 40) / 2 = 30.
    const struct {
        ZoneRect zone;
        Scale scale;
        int x1, y1, x2, y2;
    } cases[] = {
        {{10, 20, 30, 40}, {1, 1}, 10, 20, 40, 60},
        {{10, 20, 30, 40}, {2, 0.5}, 20, 10, 80, 30},
        {{5, 5, 5, 5}, {0.5, 0.5}, 2, 2, 5, 5},      // 2.5 -> 2, 5 -> 5 (ties to even)
        {{50, 50, -20, -10}, {1, 1}, 30, 40, 50, 50}, // turned the right way round
        {{2147483000, 0, 2147483000, 1}, {1000, 1}, 100000000, 0, 100000000, 1}, // kept within the page's range
        {{-2147483647, -2147483647, -2147483647, 5}, {1, 1}, -100000000, -100000000, -100000000, -100000000},
    };
    for (const auto &c : cases) {
        // In the last row left plus width is -4294967294, which does not fit an int. The sum has
        // to be formed in a wider type before it is limited, or it would wrap to a small number.
        const AreaItem a = areaCoords(c.zone, c.scale);
        EXPECT_EQ(QList<int>({a.x1, a.y1, a.x2, a.y2}), QList<int>({c.x1, c.y1, c.x2, c.y2}));
    }
}

// Every zone kind and every command kind on one map shown at twice the picture's size:
// the page is read back and each part checked where the map puts it.
TEST_F(ExportTest, EveryZoneAndCommandKindReadBack)
{
    savePicture(dir + "A.bmp", 200, 100, qRgb(200, 40, 40));
    savePicture(dir + "B.bmp", 200, 100, qRgb(40, 160, 60));
    // The sprite is smaller than the map and mostly blue, so the one corner pixel shows whether
    // the transparent colour was applied to the picture.
    QImage sprite = MapsTest::filled(10, 8, qRgb(0, 0, 255));
    sprite.setPixel(0, 0, qRgb(255, 0, 0)); // the transparent colour (255 is pure red)
    ASSERT_TRUE(sprite.save(dir + "sprite.bmp", "BMP"));
    // The file only has to exist. Its icon comes from the FakeIcons object, whose colour is
    // checked further down.
    writeFileBytes(dir + "tool.exe", "MZ");
    // B needs its map on disk, because the export finds it by following the link from A. Its one
    // zone leads back to A, so the chain is a circle and must still end.
    writeHim(dir + "B.bmp", mapOf(MapsTest::header(0, 0, 200, 100), {zone(0, 0, 10, 10, "A.bmp", "back")}));

    QStringList text = MapsTest::textRecord(QStringLiteral("Caf\u00e9 <b>&\"'"), 20, 10, 2, 3, 12, "b", 0x00FF00);
    // The size is set explicitly so that the area does not depend on the measured text.
    text[HimFormat::Width] = "60";
    text[HimFormat::Height] = "14";
    QStringList picture = zone(100, 50, 10, 8, "quit", "bye", "b1");
    picture[HimFormat::PicturePath] = dir + "sprite.bmp";
    QStringList icon = zone(150, 50, 32, 32, dir + "tool.exe", "a tool", "b1");
    icon[HimFormat::PicturePath] = dir + "tool.exe";
    // The surface of 400 x 200 over a picture of 200 x 100 gives the factor two in both
    // directions. The eight records cover text, picture, icon and plain zones.
    const QStringList lines = mapOf(MapsTest::header(5, 6, 400, 200),
                                    {text, picture, icon, zone(0, 0, 20, 20, "", ""),
                                     zone(30, 0, 20, 20, "https://example.org/?a=1&b=2", "web"),
                                     zone(60, 0, 20, 20, "sub dir/note.txt", "note"),
                                     zone(90, 0, 20, 20, dir + "B.bmp", "to B"), zone(120, 0, 20, 20, "about", "")});

    const Outcome done = exportChain(dir + "A.bmp", lines, dir + "A.html", icons, 1252);
    // The page of the starting map comes first. Each map appears once, although A and B lead to
    // each other.
    ASSERT_EQ(done.pages, (QStringList{dir + "A.html", dir + "B.html"}));
    EXPECT_TRUE(done.notes.isEmpty()) << done.notes.join(u'\n').toStdString();
    const QList<Element> all = page(dir + "A.html");

    const QList<Element> map = HtmlTest::named(all, "map");
    ASSERT_EQ(map.size(), 1);
    const QList<Element> pic = HtmlTest::named(all, "img", "picture");
    ASSERT_EQ(pic.size(), 1);
    EXPECT_EQ(pic[0].attr("src"), "A.bmp");
    // The picture refers to the map element by its name with a leading #, so the two have to agree
    // or no area would react.
    EXPECT_EQ(pic[0].attr("usemap"), "#" + map[0].attr("name"));
    EXPECT_EQ(pic[0].attr("width"), "400");
    EXPECT_EQ(pic[0].attr("height"), "200");
    // The first div carries the position from the map header, which is not scaled.
    const Element box = HtmlTest::named(all, "div").value(0);
    EXPECT_EQ(HtmlTest::styleValue(box, "left"), "5px");
    EXPECT_EQ(HtmlTest::styleValue(box, "top"), "6px");

    // Areas: one per record, the last record first, scaled by two.
    const QList<Element> areas = HtmlTest::named(all, "area");
    ASSERT_EQ(areas.size(), 8);
    // Where areas overlap, a browser takes the first one on the page, so the reversed order lets
    // the later record win. The text zone at 20, 10 with size 60 x 14 gives 40, 20 to (20 + 60) *
    // 2 = 160 and (10 + 14) * 2 = 48; its text offset is not part of the area.
    const struct {
        const char *coords;
        std::optional<const char *> href;
        const char *title;
    } want[] = {
        {"240,0,280,40", std::nullopt, ""},
        {"180,0,220,40", "B.html", "to B"},
        {"120,0,160,40", "sub%20dir/note.txt", "note"},
        {"60,0,100,40", "https://example.org/?a=1&b=2", "web"},
        {"0,0,40,40", std::nullopt, ""},
        {"300,100,364,164", std::nullopt, "a tool"},
        {"200,100,220,116", std::nullopt, "bye"},
        {"40,20,160,48", std::nullopt, "Caf\u00e9 <b>&\"'"},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(areas[i].attr("shape"), "rect");
        EXPECT_EQ(areas[i].attr("coords"), QString::fromLatin1(want[i].coords));
        // An inert zone must lack the attribute altogether, since an empty href would still be a
        // link to the page itself.
        EXPECT_EQ(areas[i].has("href"), want[i].href.has_value());
        if (want[i].href) {
            EXPECT_EQ(areas[i].attr("href"), QString::fromUtf8(*want[i].href));
        }
        EXPECT_EQ(areas[i].attr("title"), QString::fromUtf8(want[i].title));
        if (*want[i].title) {
            EXPECT_EQ(areas[i].attr("alt"), QString::fromUtf8(want[i].title));
        }
        // A zone without text has an empty title but still needs some alternative text, so this
        // holds for the untitled rows as well.
        EXPECT_FALSE(areas[i].attr("alt").isEmpty()) << "every area has a text";
    }

    // The text zone over the picture, in its font, size, style and colour.
    const QList<Element> spans = HtmlTest::named(all, "span", "zone");
    // Only the text zone becomes a span. Comparing its text after parsing shows that the markup
    // characters were escaped and came back as plain text.
    ASSERT_EQ(spans.size(), 1);
    EXPECT_EQ(spans[0].text, QStringLiteral("Caf\u00e9 <b>&\"'"));
    EXPECT_EQ(HtmlTest::styleValue(spans[0], "left"), "44px"); // (20 + 2) x 2
    EXPECT_EQ(HtmlTest::styleValue(spans[0], "top"), "26px");  // (10 + 3) x 2
    EXPECT_EQ(HtmlTest::styleValue(spans[0], "font-size"), "32px"); // 12 pt = 16 px, x 2
    EXPECT_EQ(HtmlTest::styleValue(spans[0], "font-weight"), "bold");
    EXPECT_EQ(HtmlTest::styleValue(spans[0], "font-style"), "normal");
    EXPECT_EQ(HtmlTest::styleValue(spans[0], "color"), "#00ff00");
    EXPECT_TRUE(HtmlTest::styleValue(spans[0], "font-family").startsWith("'DejaVu Sans'"));

    // Picture and icon zones as pictures beside the page, the transparent colour left out.
    const QList<Element> zones = HtmlTest::named(all, "img", "zone");
    // Unlike the areas, the zone pictures follow the order of the records: the sprite first, then
    // the icon.
    ASSERT_EQ(zones.size(), 2);
    EXPECT_EQ(zones[0].attr("alt"), "bye");
    EXPECT_EQ(HtmlTest::styleValue(zones[0], "left"), "200px");
    EXPECT_EQ(HtmlTest::styleValue(zones[0], "top"), "100px");
    EXPECT_EQ(HtmlTest::styleValue(zones[0], "width"), "20px");
    EXPECT_EQ(HtmlTest::styleValue(zones[0], "height"), "16px");
    const QImage spritePng(dir + zones[0].attr("src"));
    // The written file keeps the 10 x 8 pixels of the sprite, and the doubling is left to the
    // style of the element.
    ASSERT_EQ(spritePng.size(), QSize(10, 8));
    // Only the alpha of the corner matters, because a fully transparent pixel may carry any
    // colour. The blue pixel after it shows that the rest stays opaque.
    EXPECT_EQ(qAlpha(spritePng.pixel(0, 0)), 0);
    EXPECT_EQ(spritePng.pixel(5, 5), qRgb(0, 0, 255));
    const QImage iconPng(dir + zones[1].attr("src"));
    ASSERT_EQ(iconPng.size(), QSize(32, 32));
    EXPECT_EQ(iconPng.pixel(3, 3), FakeIcons::colour);
    // The icon is 32 pixels wide in the file and is shown at 32 * 2 = 64.
    EXPECT_EQ(HtmlTest::styleValue(zones[1], "width"), "64px");

    // The map it leads to has its own page, which leads back.
    const QList<Element> back = HtmlTest::named(page(dir + "B.html"), "area");
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].attr("href"), "A.html");
}

TEST_F(ExportTest, PassesTheValidator)
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    // A missing tool fails the test instead of skipping it, so the page check cannot drop out
    // unnoticed.
    ASSERT_FALSE(tidy.isEmpty()) << "tidy is missing (scripts/deps.sh --test installs it)";
    savePicture(dir + "p q.bmp", 50, 40, qRgb(1, 2, 3));
    // The text holds a script element and a control character. The first must arrive as text, and
    // the second is expected back as the replacement character U+FFFD.
    QStringList text = MapsTest::textRecord(QStringLiteral("<script>alert(1)</script> & \u0001"), 1, 1, 0, 0, 8, "z", 0);
    // The font name contains both quotes and a closing style tag, so it would break out of the
    // attribute or the style sheet if it were copied as it is.
    text[HimFormat::FontName] = QStringLiteral("Odd'\"</style> Face");
    QStringList lines = mapOf(MapsTest::header(0, 0, 50, 40, "center"),
                                    {text, zone(0, 0, 5, 5, "quit", "q\"uit"), zone(5, 5, 5, 5, "a&b.txt", "<a&b>"),
                                     zone(9, 9, 5, 5, "http://example.org/x?y=1&z=<2>", "")});
    // Values at the ends of the number range stay numbers on the page.
    QStringList far = MapsTest::textRecord(QStringLiteral("far"), 2147483647, -2147483647 - 1, 2147483647, -5, 8, "n", 0);
    far[HimFormat::Width] = "2147483647";
    far[HimFormat::Height] = "-2147483648";
    // The record is appended last, so its area is the first one on the page.
    lines += far;
    const Outcome done = exportChain(dir + "p q.bmp", lines, dir + "p q.html", icons, 1252);
    ASSERT_EQ(done.pages.size(), 1);
    QProcess p;
    p.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), dir + "p q.html"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString report = QString::fromUtf8(p.readAllStandardError());
    // tidy ends with 1 for warnings and 2 for errors. Warnings are let through here and then
    // examined one by one.
    EXPECT_LT(p.exitCode(), 2) << report.toStdString();
    for (const QString &line : report.split(u'\n', Qt::SkipEmptyParts))
        // HTML5 lets an area without href stand for no link; tidy still mentions it.
        EXPECT_TRUE(line.contains(QLatin1String("lacks \"href\" attribute"))) << line.toStdString();
    const QList<Element> all = page(dir + "p q.html");
    // No element of this name may exist, neither from the zone text nor from the page itself.
    EXPECT_TRUE(HtmlTest::named(all, "script").isEmpty());
    const QList<Element> spans = HtmlTest::named(all, "span", "zone");
    // Spans follow the record order, so the hostile text is the first and the distant one the
    // second.
    ASSERT_EQ(spans.size(), 2);
    EXPECT_EQ(spans[0].text, QStringLiteral("<script>alert(1)</script> & \ufffd"));
    const QList<Element> areas = HtmlTest::named(all, "area");
    ASSERT_EQ(areas.size(), 5);
    // Both corners lie beyond the same limit in each direction, so the area shrinks to a single
    // point at 100000000, -100000000.
    EXPECT_EQ(areas[0].attr("coords"), "100000000,-100000000,100000000,-100000000");
    // With five records in reverse order, index 2 is the document zone, 3 the quit zone and 1 the
    // web zone.
    EXPECT_EQ(areas[2].attr("href"), "a%26b.txt");
    EXPECT_EQ(areas[2].attr("title"), "<a&b>");
    EXPECT_EQ(areas[3].attr("title"), "q\"uit");
    EXPECT_FALSE(areas[1].has("href")) << "an address that is no valid URL stays inert";
    // A centred map is centred by the page itself.
    EXPECT_EQ(HtmlTest::styleValue(HtmlTest::named(all, "div").value(0), "left"), "50%");
}

TEST_F(ExportTest, ChainOfMapsNeverReplacesAForeignPage)
{
    savePicture(dir + "A.bmp", 40, 30, qRgb(9, 9, 9));
    savePicture(dir + "B.bmp", 40, 30, qRgb(9, 9, 9));
    // This page lies exactly where the page of B would go, and it was not written by the export.
    writeFileBytes(dir + "B.html", "<p>the user's own page</p>");
    writeHim(dir + "B.bmp", mapOf(MapsTest::header(0, 0, 40, 30), {zone(0, 0, 4, 4, "A.bmp", "A")}));
    const Outcome done = exportChain(dir + "A.bmp", mapOf(MapsTest::header(0, 0, 40, 30), {zone(0, 0, 4, 4, "B.bmp", "B")}),
                                     dir + "A.html", icons, 1252);
    // B moves to the next name instead, and the link in A has to follow it, or it would open the
    // user's page.
    EXPECT_EQ(done.pages, (QStringList{dir + "A.html", dir + "B-2.html"}));
    EXPECT_EQ(readFileBytes(dir + "B.html"), QByteArray("<p>the user's own page</p>"));
    EXPECT_EQ(HtmlTest::named(page(dir + "A.html"), "area").value(0).attr("href"), "B-2.html");
    // A second export replaces its own pages, under the same names.
    const Outcome again = exportChain(dir + "A.bmp", mapOf(MapsTest::header(0, 0, 40, 30), {zone(0, 0, 4, 4, "B.bmp", "B")}),
                                      dir + "A.html", icons, 1252);
    // This needs the export to recognise B-2.html as its own. If it were taken for a foreign page,
    // the second run would have to choose another name.
    EXPECT_EQ(again.pages, done.pages);
}

// A linked map whose picture cannot be shown gets no page, so the zone that leads to it
// links to the picture itself, never to a page that is not written.
TEST_F(ExportTest, LinkedMapWhosePictureCannotBeShownLinksToThePicture)
{
    savePicture(dir + "A.bmp", 40, 30, qRgb(9, 9, 9));
    // The file exists and has a map beside it, so only the attempt to load it shows that no page
    // can be made.
    writeFileBytes(dir + "B.bmp", "not a picture");
    writeHim(dir + "B.bmp", mapOf(MapsTest::header(0, 0, 40, 30), {zone(0, 0, 4, 4, "A.bmp", "A")}));
    const Outcome done = exportChain(dir + "A.bmp", mapOf(MapsTest::header(0, 0, 40, 30), {zone(0, 0, 4, 4, "B.bmp", "B")}),
                                     dir + "A.html", icons, 1252);
    EXPECT_EQ(done.pages, QStringList{dir + "A.html"});
    // Whether B gets a page has to be settled before A's links are written, otherwise this would
    // be B.html.
    EXPECT_EQ(HtmlTest::named(page(dir + "A.html"), "area").value(0).attr("href"), "B.bmp");
    EXPECT_FALSE(QFileInfo::exists(dir + "B.html"));
    // The problem is reported as a note and not as an exception, since the page that was asked for
    // is still produced.
    ASSERT_EQ(done.notes.size(), 1);
    EXPECT_TRUE(done.notes.first().contains("B.bmp")) << done.notes.first().toStdString();
}

// A linked map that cannot be read only loses its own page: the export goes on, and the
// zone that leads to it links to the picture.
TEST_F(ExportTest, LinkedMapThatCannotBeReadLinksToThePicture)
{
    // The permission set below does not hold root back, so the map would be read and the test
    // would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    savePicture(dir + "A.bmp", 40, 30, qRgb(9, 9, 9));
    savePicture(dir + "B.bmp", 40, 30, qRgb(9, 9, 9));
    writeHim(dir + "B.bmp", mapOf(MapsTest::header(0, 0, 40, 30), {zone(0, 0, 4, 4, "A.bmp", "A")}));
    // The map stays present but cannot be opened for reading, which differs from a picture without
    // a map.
    ASSERT_TRUE(QFile::setPermissions(dir + "B.him", QFileDevice::WriteOwner));
    const Outcome done = exportChain(dir + "A.bmp", mapOf(MapsTest::header(0, 0, 40, 30), {zone(0, 0, 4, 4, "B.bmp", "B")}),
                                     dir + "A.html", icons, 1252);
    EXPECT_EQ(done.pages, QStringList{dir + "A.html"});
    EXPECT_EQ(HtmlTest::named(page(dir + "A.html"), "area").value(0).attr("href"), "B.bmp");
    ASSERT_EQ(done.notes.size(), 1);
    // The note names the map file and not the picture, because the picture itself is readable.
    EXPECT_TRUE(done.notes.first().contains("B.him")) << done.notes.first().toStdString();
}

TEST_F(ExportTest, PictureBrowsersCannotShowIsWrittenAsPng)
{
    // An uncompressed true-colour TGA, 2 x 1, top-down.
    QByteArray tga(18, '\0');
    // Byte 2 is the image type, 12 and 14 are the low bytes of width and height, and 16 holds the
    // bits per pixel. The flag in byte 17 puts the top row first; the remaining header bytes stay
    // zero.
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 1;
    tga[16] = 24;
    tga[17] = 0x20;
    // Pixels are stored as blue, green, red, so the first is red and the second green. The length
    // is given because the data begins with a zero byte, which would otherwise end the string.
    tga += QByteArray("\x00\x00\xff\x00\xff\x00", 6);
    writeFileBytes(dir + "t.tga", tga);
    const Outcome done = exportChain(dir + "t.tga", mapOf(MapsTest::header(0, 0, 2, 1), {}), dir + "t.html", icons, 1252);
    ASSERT_EQ(done.pages.size(), 1);
    const Element pic = HtmlTest::named(page(dir + "t.html"), "img", "picture").value(0);
    // The file name is taken from the page, so the test also shows that the link leads to the
    // picture that was written.
    const QImage png(dir + pic.attr("src"));
    ASSERT_EQ(png.size(), QSize(2, 1)) << pic.attr("src").toStdString();
    // Two different colours side by side would reveal swapped colour channels as well as a
    // mirrored row.
    EXPECT_EQ(png.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(png.pixel(1, 0), qRgb(0, 255, 0));
}

TEST_F(ExportTest, ExportThenImportGivesBackTheZones)
{
    savePicture(dir + "r.bmp", 333, 207, qRgb(9, 9, 9));
    // Text and picture zones are included because the page shows them differently, yet their areas
    // have to come back like the others.
    QStringList text = MapsTest::textRecord("caption", 7, 9, 0, 0, 10, "n", 0);
    text[HimFormat::Command] = "about";
    QStringList pic = zone(101, 3, 17, 19, dir + "tool.exe", "tool", "b1");
    const QList<QStringList> records = {zone(0, 0, 1, 1, "", ""),
                                        zone(13, 17, 111, 57, "https://example.org/p?q=1&r=2", "web & more"),
                                        zone(200, 150, 133, 57, "quit", "Quit"), text, pic,
                                        zone(50, 60, 70, 80, dir + "docs/a b#c.txt", "doc"),
                                        zone(2, 190, 9, 9, "restart", "")};
    // Shown at 1.37 x 0.81 of its size: every value is scaled and rounded on the way.
    const QStringList lines = mapOf(MapsTest::header(3, 4, 456, 168), records);
    // The page goes to a subfolder that the test does not create. Links from there must climb one
    // level, for example to ../docs, and the import has to resolve them to the full path again.
    ASSERT_EQ(exportChain(dir + "r.bmp", lines, dir + "out/r.html", icons, 1252).pages.size(), 1);
    // The picture size lets the import undo the scale. For the second record left is 13 * 456 /
    // 333 = 17.8, written as 18, and 18 * 333 / 456 = 13.1 comes back as 13.
    const HtmlImport::Result back = HtmlImport::importFile(dir + "out/r.html", dir + "r.bmp", QSize(333, 207));
    ASSERT_EQ(back.records.size(), records.size());
    // The areas stand on the page in reverse, so equal indices match only if the import restores
    // the record order.
    for (qsizetype i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        // Rounding on the page can shift an edge by half a pixel, which is 0.5 / 0.81 or about 0.6
        // of a picture pixel in height. One unit of difference is therefore allowed.
        for (const int f : {HimFormat::Left, HimFormat::Top, HimFormat::Width, HimFormat::Height})
            EXPECT_LE(std::abs(back.records[i][f].toInt() - records[i][f].toInt()), 1) << f;
        // Commands such as quit and restart have no link on the page, so they have to be carried
        // there in another way for this to hold.
        EXPECT_EQ(back.records[i][HimFormat::Command], records[i][HimFormat::Command]);
        EXPECT_EQ(back.records[i][HimFormat::Text], records[i][HimFormat::Text]);
        // The kind is not kept: text and picture records return as plain zones.
        EXPECT_EQ(back.records[i][HimFormat::Kind], "b0");
    }
    EXPECT_EQ(back.approximated, 0);
}

TEST_F(ExportTest, CommandLine)
{
    savePicture(dir + "c.bmp", 20, 10, qRgb(9, 9, 9));
    const QString prog = QStringLiteral("glimmerdeck");
    const QString opt = QStringLiteral("--export-html");
    // The result is an exit status: 2 for a wrong number of arguments, 1 for an export that failed
    // and 0 for success. After the option come a picture and, if wanted, the page to write.
    EXPECT_EQ(runExportHtml({prog, opt}), 2);
    EXPECT_EQ(runExportHtml({prog, opt, "a", "b", "c"}), 2);
    EXPECT_EQ(runExportHtml({prog, opt, dir + "c.bmp"}), 1) << "no map";
    // A failed run must not leave a page behind, which would also stand in the way of the later
    // steps.
    EXPECT_FALSE(QFileInfo::exists(dir + "c.html"));
    // From here on the map exists, so the next failure can only come from the page that is already
    // there.
    writeHim(dir + "c.bmp", mapOf(MapsTest::header(0, 0, 20, 10), {zone(1, 1, 5, 5, "x.txt", "x")}));
    writeFileBytes(dir + "c.html", "mine");
    EXPECT_EQ(runExportHtml({prog, opt, dir + "c.bmp"}), 1) << "a foreign page beside the picture stays";
    EXPECT_EQ(readFileBytes(dir + "c.html"), QByteArray("mine"));
    // Naming another page avoids the conflict, so the same picture can be exported while c.html
    // stays as it is.
    EXPECT_EQ(runExportHtml({prog, opt, dir + "c.bmp", dir + "elsewhere.html"}), 0);
    EXPECT_EQ(HtmlTest::named(page(dir + "elsewhere.html"), "area").value(0).attr("href"), "x.txt");
    // With the foreign page gone the default name is free. The run that follows creates it, and
    // the last one has to recognise and replace it.
    QFile::remove(dir + "c.html");
    EXPECT_EQ(runExportHtml({prog, opt, dir + "c.bmp"}), 0);
    EXPECT_TRUE(isOurPage(dir + "c.html"));
    EXPECT_EQ(runExportHtml({prog, opt, dir + "c.bmp"}), 0) << "its own page is replaced";
}

TEST_F(ExportTest, DamagedMapOrUnreadablePictureIsAnError)
{
    savePicture(dir + "d.bmp", 20, 10, qRgb(9, 9, 9));
    QStringList lines = mapOf(MapsTest::header(0, 0, 20, 10), {zone(1, 1, 5, 5, "", "")});
    // The first line of the record is its left edge, so the list has the right length but fails
    // the number check.
    lines[HimFormat::firstRecord] = "x";
    EXPECT_THROW(exportChain(dir + "d.bmp", lines, dir + "d.html", icons, 1252), GlimError);
    writeFileBytes(dir + "e.bmp", "not a picture");
    // The header alone is a valid map, so the error can only come from the picture.
    EXPECT_THROW(exportChain(dir + "e.bmp", MapsTest::header(), dir + "e.html", icons, 1252), GlimError);
    // The damage has to be found before anything is written, or a partial page would remain.
    EXPECT_FALSE(QFileInfo::exists(dir + "d.html"));
    // Never over the picture or its map.
    const QByteArray picture = readFileBytes(dir + "d.bmp");
    EXPECT_THROW(exportChain(dir + "d.bmp", MapsTest::header(), dir + "d.bmp", icons, 1252), GlimError);
    // No map file was written for this picture, so the name alone must be enough for the refusal.
    EXPECT_THROW(exportChain(dir + "d.bmp", MapsTest::header(), dir + "d.him", icons, 1252), GlimError);
    // The bytes are compared because an exception raised after the file had been opened for
    // writing would come too late.
    EXPECT_EQ(readFileBytes(dir + "d.bmp"), picture);
    EXPECT_FALSE(QFileInfo::exists(dir + "e.html"));
}

} // namespace
