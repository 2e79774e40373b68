#include "views/text/RtfReader.h"
#include "views/text/RtfWriter.h"
#include "views/text/TextFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <ostream>

namespace
{

QString dataPath(const char *name)
{
    return QStringLiteral(GLIMMER_VIEWS_DATA "/") + QString::fromLatin1(name);
}

QList<QTextTable *> tablesOf(const QTextDocument &doc)
{
    QList<QTextTable *> tables;
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables << table;
    return tables;
}

QString cellText(QTextTable *table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// Rows of cells as "text@row,column+rows x columns", so spans show with the text.
QStringList cellsOf(QTextTable *table)
{
    QStringList cells;
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                cells << QStringLiteral("%1@%2,%3+%4x%5")
                             .arg(cellText(table, r, c))
                             .arg(r)
                             .arg(c)
                             .arg(cell.rowSpan())
                             .arg(cell.columnSpan());
        }
    return cells;
}

QByteArray pngHex()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toHex();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// LibreOffice's HTML export of an RTF file; nothing when it is not installed or fails.
std::optional<QString> libreOfficeHtml(const QByteArray &rtf)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("in.rtf")));
    if (!in.open(QIODevice::WriteOnly) || in.write(rtf) != rtf.size())
        return std::nullopt;
    in.close();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    process.setProcessEnvironment(env);
    process.start(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("html"),
                           QStringLiteral("--outdir"), dir.path(), in.fileName()});
    if (!process.waitForFinished(120000))
        return std::nullopt;
    QFile out(dir.filePath(QStringLiteral("in.html")));
    if (!out.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(out.readAll());
}

// The cells of the HTML tables as "text" or "text[colspan,rowspan]", row by row with "|"
// between rows.
QString htmlCells(const QString &html)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression cell(QStringLiteral("<t[dh]([^>]*)>(.*?)</t[dh]>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression span(QStringLiteral("(col|row)span=\"?(\\d+)"));
    QStringList rows;
    for (const QString &row : html.split(QStringLiteral("<tr"), Qt::SkipEmptyParts).mid(1)) {
        QStringList cells;
        for (auto it = cell.globalMatch(row); it.hasNext();) {
            const auto m = it.next();
            QString text = m.captured(2);
            text.remove(tags);
            text = text.simplified();
            int cols = 1, rowsSpanned = 1;
            for (auto s = span.globalMatch(m.captured(1)); s.hasNext();) {
                const auto sm = s.next();
                (sm.captured(1) == QLatin1String("col") ? cols : rowsSpanned) = sm.captured(2).toInt();
            }
            cells << (cols == 1 && rowsSpanned == 1 ? text : QStringLiteral("%1[%2,%3]").arg(text).arg(cols).arg(rowsSpanned));
        }
        rows << cells.join(u',');
    }
    return rows.join(u'|');
}

// A word processor's table becomes a text table with the widths of its \cellx edges; typed into
// and saved, it is still a table for us and for LibreOffice.
TEST(RtfTables, aWordProcessorsTableSurvivesAnEditAndASave)
{
    QTextDocument doc;
    TextFile::loadRich(dataPath("TableWmf_libreoffice.rtf"), doc, 1252);
    EXPECT_FALSE(TextFile::plainText(doc).isEmpty());
    QList<QTextTable *> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(cellsOf(tables[0]), QStringList({"A1@0,0+1x1", "B1@0,1+1x1", "A2@1,0+1x1", "B2@1,1+1x1"}));
    // \cellx451 and \cellx932: 451 and 481 twips.
    const QList<QTextLength> widths = tables[0]->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_NEAR(widths[0].rawValue(), 451 / 15.0, 0.01);
    EXPECT_NEAR(widths[1].rawValue(), 481 / 15.0, 0.01);
    // The text around the table stays outside it, as plain text shows rows as lines.
    EXPECT_TRUE(TextFile::plainText(doc).contains(QStringLiteral("Table and picture\nA1\tB1\nA2\tB2\n")))
        << TextFile::plainText(doc).toStdString();
    EXPECT_FALSE(TextFile::richLosses(doc).join(u',').contains(QStringLiteral("table")));

    QTextCursor(tables[0]->cellAt(1, 1).lastCursorPosition()).insertText(QStringLiteral(" typed"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.rtf"));
    TextFile::saveRich(path, doc);
    const QByteArray saved = fileBytes(path);

    QTextDocument back;
    TextFile::loadRich(path, back, 1252);
    tables = tablesOf(back);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(cellsOf(tables[0]), QStringList({"A1@0,0+1x1", "B1@0,1+1x1", "A2@1,0+1x1", "B2 typed@1,1+1x1"}));
    EXPECT_EQ(TextFile::plainText(back), TextFile::plainText(doc));
    EXPECT_EQ(back.blockCount(), doc.blockCount());
    ASSERT_EQ(tables[0]->format().columnWidthConstraints().size(), 2);
    EXPECT_NEAR(tables[0]->format().columnWidthConstraints()[1].rawValue(), 481 / 15.0, 0.1);

    const std::optional<QString> html = libreOfficeHtml(saved);
    if (!html)
        GTEST_SKIP() << "LibreOffice is not installed (Debian package libreoffice-writer-nogui)";
    EXPECT_EQ(htmlCells(*html), QStringLiteral("A1,B1|A2,B2 typed")) << html->toStdString();
}

struct TableCase {
    const char *name;
    QByteArray rtf;
    QStringList cells;    // as cellsOf gives them
    const char16_t *text; // the plain text
};

void PrintTo(const TableCase &c, std::ostream *os)
{
    *os << c.name;
}

class RtfTableCases : public ::testing::TestWithParam<TableCase>
{
};

// Cells, spans and the text around them, as read and as read again after writing.
TEST_P(RtfTableCases, readAndWrittenBack)
{
    const TableCase &t = GetParam();
    QTextDocument doc;
    RtfReader().read(t.rtf, doc);
    QList<QTextTable *> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(cellsOf(tables[0]), t.cells);
    EXPECT_EQ(TextFile::plainText(doc), QString::fromUtf16(t.text));

    const QByteArray written = RtfWriter().write(doc);
    QTextDocument back;
    RtfReader().read(written, back);
    tables = tablesOf(back);
    ASSERT_EQ(tables.size(), 1) << written.toStdString();
    EXPECT_EQ(cellsOf(tables[0]), t.cells) << written.toStdString();
    EXPECT_EQ(TextFile::plainText(back), QString::fromUtf16(t.text));
    EXPECT_EQ(back.blockCount(), doc.blockCount()) << written.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfTableCases,
    ::testing::Values(
        TableCase{"two_rows",
                  "{\\rtf1\\ansi before\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
                  "\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell d\\cell\\row\\pard after\\par}",
                  {"a@0,0+1x1", "b@0,1+1x1", "c@1,0+1x1", "d@1,1+1x1"},
                  u"before\na\tb\nc\td\nafter"},
        TableCase{"table_first_and_last",
                  "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row}",
                  {"a@0,0+1x1", "b@0,1+1x1"},
                  u"a\tb"},
        TableCase{"paragraphs_in_a_cell",
                  "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\intbl one\\par two\\cell {\\b b}\\cell\\row"
                  "\\pard x\\par}",
                  {"one\u2029two@0,0+1x1", "b@0,1+1x1"},
                  u"one\ntwo\tb\nx"},
        // A row whose cell ends at the second column's edge spans both columns.
        TableCase{"wide_cell_spans_columns",
                  "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row"
                  "\\trowd\\cellx2000\\cellx3000\\intbl wide\\cell e\\cell\\row\\pard x\\par}",
                  {"a@0,0+1x1", "b@0,1+1x1", "c@0,2+1x1", "wide@1,0+1x2", "e@1,2+1x1"},
                  u"a\tb\tc\nwide\te\nx"},
        TableCase{"horizontal_merge_flags",
                  "{\\rtf1\\ansi\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\intbl ab\\cell\\cell "
                  "c\\cell\\row\\pard x\\par}",
                  {"ab@0,0+1x2", "c@0,2+1x1"},
                  u"ab\tc\nx"},
        TableCase{"vertical_merge",
                  "{\\rtf1\\ansi\\trowd\\clvmgf\\cellx1000\\cellx2000\\intbl tall\\cell b\\cell\\row"
                  "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl\\cell d\\cell\\row\\pard x\\par}",
                  {"tall@0,0+2x1", "b@0,1+1x1", "d@1,1+1x1"},
                  u"tall\tb\nd\nx"},
        // Rows with more cells than defined, and a row defined by nothing but its \cell words.
        TableCase{"cells_beyond_the_definition",
                  "{\\rtf1\\ansi\\trowd\\cellx1000\\intbl a\\cell b\\cell\\row\\pard x\\par}",
                  {"a@0,0+1x1", "b@0,1+1x1"},
                  u"a\tb\nx"},
        TableCase{"picture_in_a_cell",
                  "{\\rtf1\\ansi\\trowd\\cellx1000\\intbl a{\\pict\\pngblip\\picw2\\pich2 " + pngHex() +
                      "}\\cell\\row\\pard x\\par}",
                  {"a\uFFFC@0,0+1x1"},
                  u"a\nx"}),
    [](const auto &info) { return std::string(info.param.name); });

// What LibreOffice makes of our merged cells: the same spans.
TEST(RtfTables, libreOfficeReadsTheWrittenSpans)
{
    QTextDocument doc;
    RtfReader().read("{\\rtf1\\ansi\\trowd\\clvmgf\\cellx1000\\cellx2000\\cellx3000\\intbl tall\\cell b\\cell "
                     "c\\cell\\row\\trowd\\clvmrg\\cellx1000\\cellx3000\\intbl\\cell wide\\cell\\row\\pard x\\par}",
                     doc);
    ASSERT_EQ(tablesOf(doc).size(), 1);
    ASSERT_EQ(cellsOf(tablesOf(doc)[0]),
              QStringList({"tall@0,0+2x1", "b@0,1+1x1", "c@0,2+1x1", "wide@1,1+1x2"}));
    const std::optional<QString> html = libreOfficeHtml(RtfWriter().write(doc));
    if (!html)
        GTEST_SKIP() << "LibreOffice is not installed (Debian package libreoffice-writer-nogui)";
    EXPECT_EQ(htmlCells(*html), QStringLiteral("tall[1,2],b,c|wide[2,1]")) << html->toStdString();
}

struct KeptCase {
    const char *name;
    QByteArray rtf;
    QByteArray group;     // bytes of the file that the written file holds as they were
    const char16_t *text; // the plain text, which the kept groups are no part of
};

void PrintTo(const KeptCase &c, std::ostream *os)
{
    *os << c.name;
}

class RtfKeptGroups : public ::testing::TestWithParam<KeptCase>
{
};

// What the surface cannot show survives an edit and a save as the file's own bytes, and the
// save asks nothing about it.
TEST_P(RtfKeptGroups, surviveAnEditAndASave)
{
    const KeptCase &k = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.rtf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(k.rtf);
    }
    QTextDocument doc;
    TextFile::loadRich(path, doc, 1252);
    EXPECT_EQ(TextFile::plainText(doc), QString::fromUtf16(k.text));
    QTextCursor(&doc).insertText(QStringLiteral("Typed "));
    EXPECT_EQ(TextFile::richLosses(doc), QStringList());
    TextFile::saveRich(path, doc);
    const QByteArray saved = fileBytes(path);
    EXPECT_TRUE(saved.contains(k.group)) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Typed ")) << saved.toStdString();

    // Read again and saved after another edit: still there, once.
    QTextDocument back;
    TextFile::loadRich(path, back, 1252);
    EXPECT_EQ(TextFile::plainText(back), TextFile::plainText(doc));
    EXPECT_TRUE(TextFile::plainText(back).startsWith(QStringLiteral("Typed "))) << TextFile::plainText(back).toStdString();
    QTextCursor(&back).insertText(QStringLiteral("Again "));
    TextFile::saveRich(path, back);
    const QByteArray again = fileBytes(path);
    EXPECT_EQ(again.count(k.group), saved.count(k.group)) << again.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfKeptGroups,
    ::testing::Values(
        KeptCase{"footnote",
                 "{\\rtf1\\ansi a{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note text.}b\\par}",
                 "{\\footnote\\pard\\plain{\\super\\chftn} Note text.}", u"ab"},
        KeptCase{"bookmarks", "{\\rtf1\\ansi {\\*\\bkmkstart here}marked{\\*\\bkmkend here} text\\par}",
                 "{\\*\\bkmkstart here}}{\\f0\\fs24 marked}{\\f0\\fs24 {\\*\\bkmkend here}", u"marked text"},
        KeptCase{"embedded_object",
                 "{\\rtf1\\ansi x{\\object\\objemb\\objw100\\objh100{\\*\\objclass Package}{\\*\\objdata "
                 "0105000002000000}{\\result shown}}y\\par}",
                 "{\\object\\objemb\\objw100\\objh100{\\*\\objclass Package}{\\*\\objdata "
                 "0105000002000000}{\\result shown}}",
                 u"xy"},
        KeptCase{"field_with_result", "{\\rtf1\\ansi Page {\\field{\\*\\fldinst { PAGE }}{\\fldrslt 3}}\\par}",
                 "{\\field{\\*\\fldinst { PAGE }}{\\fldrslt {\\f0\\fs24 3}}}", u"Page 3"},
        KeptCase{"field_without_result", "{\\rtf1\\ansi Date: {\\field{\\*\\fldinst DATE}{\\fldrslt }}\\par}",
                 "{\\field{\\*\\fldinst DATE}{\\fldrslt }}", u"Date: "},
        KeptCase{"stylesheet_and_properties",
                 "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f1\\fcharset204 Arial Cyr;}}{\\colortbl;\\red255\\green0\\blue0;}"
                 "{\\stylesheet{\\s0 Normal;}{\\s1\\f1\\cf1 Heading Kept;}}{\\info{\\title Kept title}}"
                 "\\pard\\s1 Body\\par}",
                 "{\\stylesheet{\\s0 Normal;}{\\s1\\f1\\cf1 Heading Kept;}}", u"Body"},
        KeptCase{"header_and_footer",
                 "{\\rtf1\\ansi{\\header\\pard\\plain Head text\\par}{\\footer\\pard\\plain Foot text\\par}Body\\par}",
                 "{\\header\\pard\\plain Head text\\par}", u"Body"},
        KeptCase{"footnote_in_a_table_cell",
                 "{\\rtf1\\ansi\\trowd\\cellx1000\\intbl cell{\\footnote In the cell.}\\cell\\row\\pard x\\par}",
                 "\\intbl\\ql{\\f0\\fs24 cell}{\\f0\\fs24 {\\footnote In the cell.}}\\cell", u"cell\nx"}),
    [](const auto &info) { return std::string(info.param.name); });

// The kept stylesheet names its fonts and colours by the file's numbers, and the written file
// keeps those numbers; text in a font of another code page gets a font of its own.
TEST(RtfKeptGroups, fontAndColourNumbersStayWhatTheGroupsReferTo)
{
    QTextDocument doc;
    RtfReader().read("{\\rtf1\\ansi\\deff3{\\fonttbl{\\f3 Times;}{\\f7\\fcharset204 Arial Cyr;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                     "{\\stylesheet{\\s1\\f7\\cf2 Kept;}}\\f7\\cf1 \\'cf\\f3 x\\par}",
                     doc);
    EXPECT_EQ(TextFile::plainText(doc), QStringLiteral("Пx"));
    const QByteArray written = RtfWriter().write(doc);
    EXPECT_TRUE(written.contains("\\deff3")) << written.toStdString();
    EXPECT_TRUE(written.contains("{\\f3\\fnil\\fcharset0 Times;}{\\f7\\fnil\\fcharset204 Arial Cyr;}"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;")) << written.toStdString();
    QTextDocument back;
    RtfReader().read(written, back);
    EXPECT_EQ(TextFile::plainText(back), QStringLiteral("Пx"));
    QTextCursor at(&back);
    at.setPosition(1);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(at.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial Cyr"));
}

// A kept font table that uses the highest font number there is: the text's own font takes a
// free number instead of one past it.
TEST(RtfKeptGroups, aFontTableEndingAtTheHighestNumberLeavesRoomForTheTextsFont)
{
    QTextDocument doc;
    RtfReader().read("{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f2147483647 Last;}}{\\stylesheet{\\s1\\f2147483647 Kept;}}"
                     "\\f0 x\\par}",
                     doc);
    QTextCursor at(&doc);
    at.movePosition(QTextCursor::End);
    QTextCharFormat other;
    other.setFontFamilies({QStringLiteral("Other Face")});
    at.insertText(QStringLiteral("y"), other);
    const QByteArray written = RtfWriter().write(doc);
    EXPECT_TRUE(written.contains("{\\f2147483647\\fnil\\fcharset0 Last;}")) << written.toStdString();
    EXPECT_TRUE(written.contains("\\fcharset0 Other Face;}")) << written.toStdString();
    EXPECT_FALSE(written.contains("\\f-")) << written.toStdString();
    QTextDocument back;
    RtfReader().read(written, back);
    EXPECT_EQ(TextFile::plainText(back), QStringLiteral("xy"));
    QTextCursor y(&back);
    y.setPosition(2);
    EXPECT_EQ(y.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Other Face"));
}

// LibreOffice finds the kept header, footnote, document title and table in our saved file.
TEST(RtfKeptGroups, libreOfficeReadsWhatWasKept)
{
    QTextDocument doc;
    RtfReader().read("{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\stylesheet{\\s0 Normal;}}{\\info{\\title Kept title}}"
                     "{\\header\\pard\\plain Head text\\par}Body{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn}"
                     " Note text.}\\par\\trowd\\cellx1000\\intbl cell\\cell\\row\\pard End\\par}",
                     doc);
    QTextCursor(&doc).insertText(QStringLiteral("Typed "));
    const std::optional<QString> html = libreOfficeHtml(RtfWriter().write(doc));
    if (!html)
        GTEST_SKIP() << "LibreOffice is not installed (Debian package libreoffice-writer-nogui)";
    for (const char *shown : {"Typed Body", "Head text", "Note text.", "<title>Kept title</title>", "sdfootnote1"})
        EXPECT_TRUE(html->simplified().contains(QString::fromLatin1(shown))) << shown << "\n" << html->toStdString();
    EXPECT_EQ(htmlCells(*html), QStringLiteral("cell"));
}

// The character that stands for a kept group takes no room in the text.
TEST(RtfKeptGroups, keptGroupsTakeNoRoom)
{
    QTextDocument kept;
    RtfReader().read("{\\rtf1\\ansi ab{\\*\\bkmkstart x}{\\footnote n}{\\*\\bkmkend x}cd\\par}", kept);
    QTextDocument plain;
    RtfReader().read("{\\rtf1\\ansi abcd\\par}", plain);
    EXPECT_EQ(TextFile::plainText(kept), TextFile::plainText(plain));
    EXPECT_EQ(kept.characterCount(), plain.characterCount() + 3);
    kept.idealWidth(); // lays the document out
    const QTextLine line = kept.begin().layout()->lineAt(0);
    ASSERT_TRUE(line.isValid());
    // Between "ab" and "cd": positions 2 to 5 are the three kept groups.
    EXPECT_NEAR(line.cursorToX(2), line.cursorToX(5), 0.01);
    EXPECT_GT(line.cursorToX(6), line.cursorToX(5));
}

QList<QTextImageFormat> picturesOf(const QTextDocument &doc)
{
    QList<QTextImageFormat> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found << it.fragment().charFormat().toImageFormat();
    return found;
}

// Device-independent bitmaps (ImageMagick's BMP files without their 14-byte file header) are
// shown and written back as their own bytes.
TEST(RtfPictures, bitmapsAreShownAndKeepTheirBytes)
{
    for (const char *file : {"Dib24_imagemagick.bmp", "Dib1_imagemagick.bmp"}) {
        SCOPED_TRACE(file);
        const QByteArray dib = fileBytes(dataPath(file)).mid(14);
        ASSERT_GT(dib.size(), 40);
        const QByteArray rtf = "{\\rtf1\\ansi a{\\pict\\dibitmap0\\picw5\\pich3\\picwgoal1500\\pichgoal900 " +
                               dib.toHex() + "}b\\par}";
        QTextDocument doc;
        const RtfReader::Result result = RtfReader().read(rtf, doc);
        EXPECT_EQ(result.losses, QStringList());
        const QList<QTextImageFormat> shown = picturesOf(doc);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].width(), 100.0);
        const QImage image = qvariant_cast<QImage>(doc.resource(QTextDocument::ImageResource, QUrl(shown[0].name())));
        ASSERT_EQ(image.size(), QSize(5, 3));
        EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 255));
        EXPECT_EQ(image.pixelColor(4, 2), QColor(255, 0, 0));

        const QByteArray written = RtfWriter().write(doc);
        EXPECT_TRUE(written.contains("{\\pict\\dibitmap0\\picw5\\pich3")) << written.toStdString();
        QTextDocument back;
        RtfReader().read(written, back);
        ASSERT_EQ(picturesOf(back).size(), 1);
        EXPECT_EQ(picturesOf(back)[0].property(RtfReader::kOriginalPictureBytes).toByteArray(), dib);
    }
}

// Pictures the document cannot draw (PICT, made by ImageMagick without its 512-byte file header;
// a damaged PNG) are kept as the file's \pict groups: nothing is named as lost.
TEST(RtfPictures, picturesThatCannotBeShownAreKept)
{
    const QByteArray pict = "{\\pict\\macpict\\picw5\\pich3 " + fileBytes(dataPath("Pict_imagemagick.pict")).mid(512).toHex() + "}";
    const QByteArray damaged = "{\\pict\\pngblip\\picw2\\pich2 89504e470d0a1a0a0000}";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.rtf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi a" + pict + "b" + damaged + "c\\par}");
    }
    QTextDocument doc;
    TextFile::loadRich(path, doc, 1252);
    EXPECT_EQ(TextFile::plainText(doc), QStringLiteral("abc"));
    QTextCursor(&doc).insertText(QStringLiteral("Typed "));
    EXPECT_EQ(TextFile::richLosses(doc), QStringList());
    TextFile::saveRich(path, doc);
    const QByteArray saved = fileBytes(path);
    EXPECT_TRUE(saved.contains(pict)) << saved.toStdString();
    EXPECT_TRUE(saved.contains(damaged)) << saved.toStdString();
}

// A table of endless rows costs a bounded number of table cells; the rows past the bound are
// kept as tab-separated text, and the save names the tables as what it loses.
TEST(RtfTables, rowsPastTheCellBoundStayText)
{
    QByteArray rtf = "{\\rtf1\\trowd" + QByteArray("\\cellx100").repeated(64) + "\\intbl ";
    for (int row = 0; row < 400; ++row)
        rtf += QByteArray("x\\cell ").repeated(63) + "r" + QByteArray::number(row) + "\\cell\\row ";
    QTextDocument doc;
    const RtfReader::Result result = RtfReader().read(rtf + "}", doc);
    const QList<QTextTable *> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0]->columns(), 64);
    EXPECT_LE(qint64(tables[0]->rows()) * tables[0]->columns(), 20'000);
    EXPECT_GT(tables[0]->rows(), 300);
    EXPECT_TRUE(TextFile::plainText(doc).endsWith(QStringLiteral("x\tx\tr399"))) << TextFile::plainText(doc).right(40).toStdString();
    // The next table is a table again.
    rtf += "\\pard between\\par\\trowd\\cellx100\\intbl next\\cell\\row\\pard}";
    QTextDocument more;
    RtfReader().read(rtf, more);
    ASSERT_EQ(tablesOf(more).size(), 2);
    EXPECT_EQ(cellsOf(tablesOf(more)[1]), QStringList({"next@0,0+1x1"}));
    EXPECT_TRUE(result.losses.contains(QStringLiteral("tables (their cells stay as text)"))) << result.losses.join(u',').toStdString();
}

// A group that showed text of its own (a field whose result is not in a \fldrslt, a picture
// with a result inside) is not also kept as its bytes: the text would come twice. A group kept
// from hidden text is written back hidden.
TEST(RtfKeptGroups, aFieldThatShowedTextIsNotKeptWhole)
{
    QTextDocument doc;
    for (const char *rtf : {"{\\rtf1\\ansi x{\\field{\\*\\fldinst PAGE}{\\fldrsl 1}}y\\par}",
                            "{\\rtf1\\ansi x{\\pict2ed\\fldrslt 1}y\\par}",
                            "{\\rtf1 {\\fonttbl{*\\fldinst E}\\fldrslt x1y}}",
                            "{\\rtf1 x1{\\v{\\field{\\fldinst?}pa}}y}",
                            "{\\rtf1 x{\\fldinst c\\fldrslt 1}\\fldrslt y}"}) {
        RtfReader().read(QByteArray(rtf), doc);
        EXPECT_EQ(TextFile::plainText(doc), QStringLiteral("x1y")) << rtf;
        QTextDocument back;
        RtfReader().read(RtfWriter().write(doc), back);
        EXPECT_EQ(back.toPlainText(), doc.toPlainText()) << rtf;
    }
}

// Ending a paragraph, a cell or a row shows something too: a group that did so is not kept as
// its bytes, or writing them back would end that paragraph, cell or row a second time.
TEST(RtfKeptGroups, aFieldThatEndedACellOrParagraphIsNotKeptWhole)
{
    for (const char *rtf : {"{\\rtf1 {\\field{\\fldinst X}\\cell}}",
                            "{\\rtf1 x{\\field{\\fldinst PAGE}\\par}y}",
                            "{\\rtf1 \\trowd\\cellx900 a\\cell{\\field{\\fldinst X}\\row}z}"}) {
        QTextDocument doc;
        RtfReader().read(QByteArray(rtf), doc);
        QTextDocument back;
        RtfReader().read(RtfWriter().write(doc), back);
        EXPECT_EQ(back.toPlainText(), doc.toPlainText()) << rtf;
    }
}

// A character whose stand-in for older readers is a digit (∞ is "8" in code page 1252) keeps
// the \u number apart from it.
TEST(RtfWriter, aDigitFallbackDoesNotLengthenTheNumber)
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("\u221E1 x"));
    QTextDocument back;
    RtfReader().read(RtfWriter().write(doc), back);
    EXPECT_EQ(TextFile::plainText(back), QStringLiteral("\u221E1 x"));
}

} // namespace
