/*
 * Runs the import of HTML image maps on small pages written to a temporary folder and compares the
 * records that come back with the expected zones. The fixture's import writes the page and calls
 * importFile with a picture path and size; zonesOf turns the string records into comparable
 * values. Other tests call the helpers for coordinates, shown sizes and link commands directly.
 * Input past a limit has to end in a result marked as truncated or in a GlimError.
 */
#include "MapsTestUtil.h"

#include "core/GlimError.h"
#include "maps/HimFormat.h"
#include "maps/HtmlImport.h"
#include "maps/HtmlPageParser.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <string>

#include <sys/resource.h>

using namespace HtmlImport;

namespace
{

// What one imported zone holds: rectangle, command and text.
struct Zone {
    int left, top, width, height;
    QString command;
    QString text;
    friend bool operator==(const Zone &, const Zone &) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Zone; a
// failed comparison then prints readable values.
void PrintTo(const Zone &z, std::ostream *os)
{
    *os << "{" << z.left << "," << z.top << "," << z.width << "," << z.height << ", \"" << z.command.toStdString()
        << "\", \"" << z.text.toStdString() << "\"}";
}

// Keeps the order of the records. The checks are EXPECT_ because ASSERT_ can only be used in a
// function that returns void.
QList<Zone> zonesOf(const Result &r)
{
    QList<Zone> out;
    for (const QStringList &rec : r.records) {
        EXPECT_EQ(rec.size(), HimFormat::recordLines);
        EXPECT_EQ(rec[HimFormat::Kind], "b0");
        out.append({rec[HimFormat::Left].toInt(), rec[HimFormat::Top].toInt(), rec[HimFormat::Width].toInt(),
                    rec[HimFormat::Height].toInt(), rec[HimFormat::Command], rec[HimFormat::Text]});
    }
    return out;
}

// Pages lie one level down, in site, so a link with ../ still points inside the temporary folder.
struct ImportTest : ::testing::Test {
    QTemporaryDir tmp;
    // Built from tmp, so it must be declared after it. The slash at the end lets file names be
    // appended directly.
    QString dir = tmp.path() + QStringLiteral("/site/");
    // The tests create no picture file, so the import has to work from this size and the picture's
    // path alone.
    QSize picture{400, 300};

    ImportTest() { QDir().mkpath(dir); }

    Result import(const QByteArray &html, const QString &pictureName = QStringLiteral("pic.png"))
    {
        writeFileBytes(dir + "page.html", html);
        return importFile(dir + "page.html", dir + pictureName, picture);
    }
};

// The forms other tools write, each read into the zones a map can hold. Zones come
// last area first, so the area a browser takes first is the record a map takes last.
TEST_F(ImportTest, FormsOtherToolsWrite)
{
    // A circle becomes the square around it: centre 200,150 and radius 30 give 170,120 and sides
    // of 60. A polygon takes its smallest and largest corners, so 300,10,390,40,350,90 gives
    // 300,10 and 90 by 80. On the page that shows the picture at half size, coordinates are
    // doubled: 5,5,50,25 becomes 10,10 and 90 by 40.
    const struct {
        const char *name;
        const char *html;
        // Reversed corners are put in order, a polygon's odd last number is dropped, and an area
        // with too few numbers or an unknown shape yields no zone. The corner 10.6,10.4 becomes
        // 11,10, and both edges at 20.5 end at 20. An empty title still wins over alt.
        QList<Zone> zones;
        // Counts the circles and polygons that became zones; rectangles and the default area do
        // not count.
        int approximated;
    } cases[] = {
        {"image-map plug-in output (a fragment, XHTML style, comments)",
         "<img src=\"pic.png\" width=\"400\" height=\"300\" border=\"0\" usemap=\"#map\" />\n\n"
         "<map name=\"map\">\n<!-- #$-:Image map file created by GIMP Image Map plug-in -->\n"
         "<!-- #$VERSION:2.3 -->\n"
         "<area shape=\"rect\" coords=\"10,20,110,70\" alt=\"Home\" href=\"http://example.org/\" />\n"
         "<area shape=\"circle\" coords=\"200,150,30\" alt=\"Ball\" href=\"ball.html\" />\n"
         "<area shape=\"poly\" coords=\"300,10,390,40,350,90\" href=\"tri.html\" />\n"
         "<area shape=\"default\" nohref=\"nohref\" />\n</map>\n",
         {{0, 0, 400, 300, "", ""},
          {300, 10, 90, 80, "SITE/tri.html", ""},
          {170, 120, 60, 60, "SITE/ball.html", "Ball"},
          {10, 20, 100, 50, "http://example.org/", "Home"}},
         2},
        {"page saved by a browser: pictures in a folder of their own, shown at half size",
         "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><base target=\"_blank\">"
         "<title>Saved</title><link rel=\"stylesheet\" href=\"page_files/a.css\"></head><body>"
         "<div class=\"wrap\"><img alt=\"x\" src=\"page_files/other.png\" usemap=\"#other\" width=\"10\" height=\"10\">"
         "<img alt=\"\" src=\"page_files/pic.png\" usemap=\"#nav\" width=\"200\" height=\"150\"></div>"
         "<map name=\"other\"><area shape=\"rect\" coords=\"0,0,5,5\" href=\"https://wrong.example/\"></map>"
         "<map name=\"nav\" id=\"nav\"><area shape=\"rect\" coords=\"5,5,50,25\" href=\"https://example.org/a?b=1&amp;c=2\" "
         "title=\"First\"><area shape=\"rect\" coords=\"100,100,150,140\" href=\"page_files/doc.pdf\" title=\"Doc\"></map>"
         "<script>var s = '<map name=\"nav\"><area coords=\"1,1,2,2\">';</script></body></html>",
         {{200, 200, 100, 80, "SITE/page_files/doc.pdf", "Doc"},
          {10, 10, 90, 40, "https://example.org/a?b=1&c=2", "First"}},
         0},
        {"hand-written: upper case, unquoted values, unclosed elements, reversed corners",
         "<HTML><BODY><P>Map<IMG SRC=pic.png USEMAP=#M><MAP NAME=M>"
         "<AREA SHAPE=RECT COORDS=\"110, 70 ,10,20\" HREF=\"../up.txt\" ALT=Up>"
         "<AREA SHAPE=circ COORDS=\"50;50;10\" HREF=/abs/file.txt TITLE=\"\" ALT=\"ignored\">"
         "<AREA SHAPE=polygon COORDS=\"1,1 9,1 9,9 1\" HREF=\"file:///abs/other%20name.txt\">"
         "<area coords=\"0,0,1\" href=x.txt><area shape=star coords=\"1,2,3,4\">",
         {{1, 1, 8, 8, "/abs/other name.txt", ""},
          {40, 40, 20, 20, "/abs/file.txt", ""},
          {10, 20, 100, 50, "TOP/up.txt", "Up"}},
         2},
        {"entities and links that lead nowhere a map can go",
         "<img src=\"pic.png\" usemap=\"#e\"><map name=\"e\">"
         "<area coords=\"0,0,10,10\" href=\"caf%C3%A9%20menu.txt#top\" title=\"Caf&eacute; &amp; &#x263A; &lt;b&gt;\">"
         "<area coords=\"0,0,10,10\" href=\"mailto:me@example.org\" alt=\"mail\">"
         "<area coords=\"0,0,10,10\" href=\"javascript:alert(1)\" alt=\"js\">"
         "<area coords=\"0,0,10,10\" href=\"#section\" alt=\"frag\">"
         "<area coords=\"0,0,10,10\" href=\"HTTPS://Example.ORG/X\" alt=\"loud\">"
         "<area coords=\"10.6,10.4,20.5,20.5px\" href=\"a.txt?x=1\" title=\"line&#10;break\">"
         "</map>",
         {{11, 10, 9, 10, "SITE/a.txt", "line break"},
          {0, 0, 10, 10, "https://Example.ORG/X", "loud"},
          {0, 0, 10, 10, "", "frag"},
          {0, 0, 10, 10, "", "js"},
          {0, 0, 10, 10, "", "mail"},
          {0, 0, 10, 10, "SITE/caf\u00e9 menu.txt", "Caf\u00e9 & \u263a <b>"}},
         0},
        {"broken markup: stray end tags, an area outside any map, an unclosed quote, nested maps",
         "</map><area coords=\"0,0,5,5\" href=\"outside.txt\"><img src=\"pic.png\" usemap=\"#b\">"
         "<map name=\"b\"><div><area coords=\"1,2,3,4\" href=\"one.txt\"></div></p>"
         "<map name=\"inner\"><area coords=\"9,9,10,10\"></map>"
         "<area coords=\"5,6,7,8\" href=\"two.txt\" title=\"unclosed></map>",
         // The area whose quote never closes is kept, its text running to the end.
         {{5, 6, 2, 2, "SITE/two.txt", "unclosed></map>"}, {1, 2, 2, 2, "SITE/one.txt", ""}},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary folder is known only at run time, so the table writes SITE/ for the page's
        // folder and TOP/ for the one above it.
        QList<Zone> want = c.zones;
        for (Zone &z : want) {
            z.command.replace("SITE/", dir);
            z.command.replace("TOP/", tmp.path() + u'/');
        }
        Result r;
        try {
            r = import(QByteArray(c.html));
        } catch (const GlimError &e) {
            // An exception fails this case alone; the loop goes on to the remaining pages.
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(zonesOf(r), want);
        EXPECT_EQ(r.approximated, c.approximated);
    }
}

TEST_F(ImportTest, WhichMapBelongsToThePicture)
{
    const QByteArray two = "<img src=\"a.png\" usemap=\"#a\"><img src=\"sub/b.png\" usemap=\"#B\">"
                           "<map name=\"a\"><area coords=\"1,1,2,2\" alt=\"a\"></map>"
                           "<map id=\"B\"><area coords=\"3,3,4,4\" alt=\"b\"></map>";
    // value(0) gives an empty Zone if nothing was imported, so the check fails without reading
    // past the end of the list.
    EXPECT_EQ(zonesOf(import(two, "a.png")).value(0).text, "a");
    EXPECT_EQ(zonesOf(import(two, "sub/b.png")).value(0).text, "b") << "by its path, a map named by id";
    EXPECT_EQ(zonesOf(import(two, "elsewhere/B.PNG")).value(0).text, "b") << "by its name in any case";
    try {
        import(two, "c.png");
        ADD_FAILURE() << "two maps, neither for the picture";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains("c.png")) << e.message().toStdString();
    }
    // The only map of a page is taken for any picture, at the size its image shows.
    picture = QSize(800, 600);
    // Only the width is given, so the height follows in proportion: the page shows 400 by 300 of
    // an 800 by 600 picture, and 10,10,20,20 doubles to 20,20 with sides of 20.
    const Result only = import("<img src=\"x.jpg\" usemap=\"#m\" width=\"400\"><map name=\"m\">"
                               "<area coords=\"10,10,20,20\"></map>");
    EXPECT_EQ(zonesOf(only), (QList<Zone>{{20, 20, 20, 20, "", ""}}));
    try {
        import("<p>no map at all</p>");
        ADD_FAILURE() << "a page without a map";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains("holds no image map")) << e.message().toStdString();
    }
}

TEST(HtmlImportUnitTest, CoordinateListsAndShownSizes)
{
    EXPECT_EQ(coordinates(" 1, 2;3\t4,,5 "), (QList<double>{1, 2, 3, 4, 5}));
    // A unit after a number is cut off. A word without a number still takes its place as 0, so
    // that later values keep their position.
    EXPECT_EQ(coordinates("10px,-2.5,abc,1e2"), (QList<double>{10, -2.5, 0, 100}));
    EXPECT_EQ(coordinates("inf,0x10,nan"), (QList<double>{0, 0, 0})) << "decimal numbers only";
    EXPECT_EQ(coordinates("1e400").value(0), 1e12) << "kept finite";
    // A side that is missing, zero, a percentage or unreadable follows from the other in the
    // picture's proportions: 200 wide gives 300 * 200 / 400 = 150 high, 600 high gives 800 wide.
    // If neither side is usable, the picture's own size counts.
    const struct {
        const char *w, *h;
        QSize shown;
        QSize picture = QSize(400, 300);
    } sizes[] = {
        {"", "", QSize(400, 300)},      {"200", "100", QSize(200, 100)}, {"200", "", QSize(200, 150)},
        {"", "600", QSize(800, 600)},   {"50%", "", QSize(400, 300)},    {"0", "0", QSize(400, 300)},
        {"120.7px", "x", QSize(120, 90)},
        // The side scaled in a thin picture's proportions is held within range too.
        {"1000000", "", QSize(maxCoordinate, maxCoordinate), QSize(1, 100000)},
        {"", "1000000", QSize(maxCoordinate, maxCoordinate), QSize(100000, 1)},
    };
    for (const auto &s : sizes) {
        Image img;
        img.width = QString::fromLatin1(s.w);
        img.height = QString::fromLatin1(s.h);
        EXPECT_EQ(shownSize(&img, s.picture), s.shown) << s.w << " x " << s.h;
    }
}

// The application object takes the user's locale, whose decimal point may be a comma;
// a page's numbers are read the same everywhere.
TEST(HtmlImportUnitTest, CoordinatesReadTheSameInAnyLocale)
{
    QTemporaryDir dir;
    writeFileBytes(dir.path() + "/comma.src",
                   "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    // Only the numbers are defined (-c writes the locale without the other categories).
    QProcess localedef;
    // An output name with a slash makes localedef write to that folder instead of the system's
    // locale archive. The exit code is not looked at; the file checked below shows whether it
    // worked.
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-c"), QStringLiteral("-i"), dir.path() + "/comma.src",
                                                  QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                  dir.path() + "/xx_XX.UTF-8"});
    localedef.waitForFinished(20000);
    ASSERT_TRUE(QFile::exists(dir.path() + "/xx_XX.UTF-8/LC_NUMERIC"))
        << "localedef (libc-bin) and its character maps (locales) are needed";
    const QByteArray locPath = qgetenv("LOCPATH");
    // Copied into a string, since the next setlocale call may overwrite the buffer that is
    // returned.
    const std::string before = setlocale(LC_NUMERIC, nullptr);
    // glibc looks for locales in the folder LOCPATH names, so it has to be set before the
    // setlocale call.
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    const bool set = setlocale(LC_NUMERIC, "xx_XX.UTF-8") != nullptr;
    // A reader that followed the locale would stop at the point and give 2 for 2.5.
    const QList<double> read = coordinates("2.5,-0.75,1.5e2,10.5px");
    // Locale and environment are put back before the assertions, as a failing ASSERT_ leaves the
    // test at once.
    setlocale(LC_NUMERIC, before.c_str());
    if (locPath.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", locPath);
    ASSERT_TRUE(set);
    EXPECT_EQ(read, (QList<double>{2.5, -0.75, 150, 10.5}));
}

// A file on another computer is no local path: its link gives no command, as a mail
// link does, rather than the file of that path on this one.
TEST(HtmlImportUnitTest, FileLinksOfAnotherHostGiveNoCommand)
{
    // Links are resolved against the page's folder, so ../x.txt from /site/page/ is /site/x.txt.
    // After two leading slashes comes a host name, here server; an empty host or localhost means
    // this computer.
    const struct {
        const char *href, *command;
    } cases[] = {
        {"file://server/share/x.txt", ""},
        {"//server/share/x.txt", ""},
        {"file://localhost/tmp/x.txt", "/tmp/x.txt"},
        {"file:///tmp/x.txt", "/tmp/x.txt"},
        {"../x.txt", "/site/x.txt"},
    };
    for (const auto &c : cases) {
        Area area;
        area.href = QString::fromLatin1(c.href);
        EXPECT_EQ(commandOf(area, QStringLiteral("/site/page/")), QString::fromLatin1(c.command)) << c.href;
    }
}

// The page is read by the import module, loaded by the first import and not before.
// (Each test runs in a process of its own.)
TEST_F(ImportTest, TheFirstImportLoadsTheParserModule)
{
    EXPECT_FALSE(pageParserModuleLoaded());
    const Result r = import("<img src=\"pic.png\" usemap=\"#m\"><map name=\"m\">"
                            "<area shape=\"rect\" coords=\"10,20,110,70\" href=\"a.txt\" title=\"A\"></map>");
    EXPECT_TRUE(pageParserModuleLoaded());
    EXPECT_EQ(zonesOf(r), (QList<Zone>{{10, 20, 100, 50, dir + "a.txt", QStringLiteral("A")}}));
}

TEST_F(ImportTest, HostileInputIsBounded)
{
    // Huge coordinates are kept within range.
    const Result huge = import("<img src=\"pic.png\" usemap=\"#h\"><map name=\"h\">"
                               "<area coords=\"-99999999999999999999,0,99999999999999999999,5\">"
                               "<area shape=\"circle\" coords=\"0,0,1e300\"></map>");
    for (const Zone &z : zonesOf(huge)) {
        EXPECT_GE(z.left, -maxCoordinate);
        EXPECT_LE(z.left + z.width, maxCoordinate + 1);
    }
    // Values out of range are pulled in and do not cost the area its zone.
    EXPECT_EQ(huge.records.size(), 2);

    // Thousands of areas are all read, up to the limit, then no more.
    QByteArray many = "<img src=\"pic.png\" usemap=\"#m\"><map name=\"m\">";
    // The left edge runs from 0 to 399 and the right one stays at 400, so no rectangle is empty
    // and only the limit can keep an area out.
    for (int i = 0; i < maxAreas + 500; ++i)
        many += "<area coords=\"" + QByteArray::number(i % 400) + ",0,400,10\" href=\"a.txt\">";
    many += "</map>";
    const Result lots = import(many);
    EXPECT_EQ(lots.records.size(), maxAreas);
    EXPECT_TRUE(lots.truncated);
    EXPECT_TRUE(statusMessage(lots, "page.html").contains("only in part"));

    // Deep nesting stops the reading; what came before it is kept.
    QByteArray deep = "<img src=\"pic.png\" usemap=\"#d\"><map name=\"d\"><area coords=\"1,1,2,2\">";
    for (int i = 0; i < 200000; ++i)
        deep += "<div>";
    deep += "<area coords=\"3,3,4,4\">";
    const Result nested = import(deep);
    EXPECT_TRUE(nested.truncated);
    // Records come last area first, so if the second area had been read, it would stand here with
    // left 3.
    EXPECT_EQ(zonesOf(nested).value(0).left, 1);
}

// The two areas stand at the two ends of the page, so finding both shows that the reading reached
// the end.
TEST_F(ImportTest, FiftyMegabytePageInBoundedMemory)
{
    const QString path = dir + "big.html";
    {
        // Leaving this block closes the file, which writes out what is still buffered before
        // importFile opens it by name.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<img src=\"pic.png\" usemap=\"#m\"><map name=\"m\"><area coords=\"1,2,3,4\" title=\"first\">");
        const QByteArray filler = QByteArray("<p>filler text &amp; more <b>bold</b></p>\n").repeated(1000);
        while (f.size() < 50 * 1024 * 1024)
            f.write(filler);
        f.write("<area coords=\"5,6,7,8\" title=\"last\"></map>");
    }
    // ru_maxrss is the highest memory use of the process so far and never falls, so the difference
    // is how far the import raised it. Linux counts it in kB, which makes the bound below 40 MB.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const Result r = importFile(path, dir + "pic.png", picture);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(zonesOf(r).size(), 2);
    EXPECT_EQ(zonesOf(r).value(0).text, "last");
    // Read in pieces: the peak grows by far less than the file's size. AddressSanitizer
    // keeps freed memory in quarantine (256 MB by default), so only a plain build measures.
#if !defined(__SANITIZE_ADDRESS__) && !(defined(__has_feature) && __has_feature(address_sanitizer))
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 40 * 1024) << "kB";
#endif

    // Past the limit the page is not read at all.
    QFile f(path);
    ASSERT_TRUE(f.resize(maxFileBytes + 1));
    try {
        importFile(path, dir + "pic.png", picture);
        ADD_FAILURE() << "a page past the limit was read";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains("too large")) << e.message().toStdString();
    }
}

TEST_F(ImportTest, TooLargeNamesThePageAsItIsNamed)
{
    // QString::arg would take the %2 in this name for a place marker, so a message that fills in
    // the name first and another value after it would garble the path.
    const QString path = dir + "50%2 off.html";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file gets a length but no content, since the size alone must lead to the error.
    ASSERT_TRUE(f.resize(maxFileBytes + 1));
    f.close();
    try {
        importFile(path, dir + "pic.png", picture);
        ADD_FAILURE() << "a page past the limit was read";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
}

TEST_F(ImportTest, NotARegularFile)
{
    EXPECT_THROW(importFile(dir, dir + "pic.png", picture), GlimError);
    EXPECT_THROW(importFile(dir + "missing.html", dir + "pic.png", picture), GlimError);
}

TEST(HtmlImportUnitTest, StatusSaysWhatBecameRectangles)
{
    Result r;
    // The message needs only the number of records, so empty lists will do. The 2 approximated
    // zones are among these 3, while the skipped area is counted apart.
    r.records = {QStringList(), QStringList(), QStringList()};
    r.approximated = 2;
    r.skipped = 1;
    EXPECT_EQ(statusMessage(r, "p.html"),
              "3 zones imported from p.html; 2 circles and polygons became their bounding rectangles (maps hold "
              "rectangles only); 1 left out (no shape)");
}

} // namespace
