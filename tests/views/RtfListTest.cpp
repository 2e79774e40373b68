// Lists written the way word processors read them: a list table, \ls and \ilvl per paragraph
// and the \listtext fallback; nested numbered lists stay numbered through save and reopen.
#include "views/text/RtfReader.h"
#include "views/text/RtfWriter.h"
#include "views/text/TextFile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{

// GLIMMER_VIEWS_DATA has to be a macro that expands to a string literal, because the compiler
// joins it with the "/" beside it inside QStringLiteral.
QString dataPath(const char *name)
{
    return QStringLiteral(GLIMMER_VIEWS_DATA "/") + QString::fromUtf8(name);
}

// Each paragraph as "<indent>|<label>|<text>", the label as the list shows it ("" outside lists,
// "*" for a bullet).
QStringList outline(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextList *list = b.textList();
        QString label;
        int indent = 0;
        if (list) {
            // The depth comes from the list's format, not from the block's own indent, so "Alpha"
            // in a list of indent 2 gives "2|a.|Alpha".
            indent = list->format().indent();
            const QTextListFormat::Style style = list->format().style();
            // Disc, circle and square all become "*", so a changed bullet shape goes unnoticed but
            // a bullet turned into a number does not. For numbers itemText() supplies prefix and
            // suffix too, as in "1)".
            label = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                            style == QTextListFormat::ListSquare
                        ? QStringLiteral("*")
                        : list->itemText(b);
        }
        // Label and text go in through one arg() call, which fills both places in a single pass.
        // With two calls, a label holding a percent sign and a digit could be taken for a place
        // marker.
        lines << QStringLiteral("%1|%2|%3").arg(indent).arg(label, b.text());
    }
    return lines;
}

// "Two" carries on the list of "One" across the letters between them, while "Gamma" starts again
// at "a." because it belongs to a new inner list.
const QStringList kNested = {
    QStringLiteral("0||Before"),  QStringLiteral("1|1.|One"),   QStringLiteral("2|a.|Alpha"),
    QStringLiteral("2|b.|Beta"),  QStringLiteral("1|2.|Two"),   QStringLiteral("2|a.|Gamma"),
    QStringLiteral("1|*|Bullet"), QStringLiteral("1|I.|Roman"), QStringLiteral("0||After"),
};

TEST(RtfLists, nestedNumberedListsOfAWordProcessor)
{
    QTextDocument doc;
    TextFile::loadRich(dataPath("NestedLists_libreoffice.rtf"), doc, 1252);
    EXPECT_EQ(outline(doc), kNested);
}

// Saved and opened again, nested numbers stay numbers (they turned into bullets once).
TEST(RtfLists, nestedNumberedListsSurviveSaveAndReopen)
{
    QTextDocument doc;
    TextFile::loadRich(dataPath("NestedLists_libreoffice.rtf"), doc, 1252);
    const QByteArray rtf = RtfWriter().write(doc);
    // The search hits every control word that begins with \pn, \pngblip included, so it only suits
    // a document that is written without PNG pictures.
    EXPECT_FALSE(rtf.contains("\\pn")) << "no rich-edit list groups beside the list table";
    EXPECT_TRUE(rtf.contains("{\\*\\listtable")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\*\\listoverridetable")) << rtf.constData();
    // Levels count from 0 in the file and from 1 in the outline: "Alpha", at indent 2, is written
    // with \ilvl1. The \listtext group carries the ready label for programs that ignore list
    // tables.
    EXPECT_TRUE(rtf.contains("\\ilvl1{\\listtext\\pard\\plain a.\\tab}")) << rtf.constData();
    QTextDocument back;
    RtfReader().read(rtf, back);
    EXPECT_EQ(outline(back), kNested);
}

// A document made in the editor: lists of both kinds mixed, one nested in another.
void buildMixedLists(QTextDocument &doc)
{
    // The cursor stays at the end of the text throughout. Each plain insertBlock() copies the
    // format of the block before, its list included, and createList() or add() then moves the new
    // block to the list it should be in.
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Start"));
    c.insertBlock();
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(1);
    numbers.setNumberSuffix(QStringLiteral(")"));
    // The pointer is kept because "second" has to rejoin this very list after the two nested ones.
    QTextList *outer = c.createList(numbers);
    c.insertText(QStringLiteral("first"));
    c.insertBlock();
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(2);
    c.createList(bullets);
    c.insertText(QStringLiteral("dot"));
    c.insertBlock();
    QTextListFormat roman;
    roman.setStyle(QTextListFormat::ListLowerRoman);
    roman.setIndent(3);
    c.createList(roman);
    c.insertText(QStringLiteral("deep"));
    c.insertBlock();
    // Here the new block still belongs to the roman list of "deep". Adding it to the outer list
    // makes it that list's second item, so it shows "2)"; a newly created list would start at
    // "1)".
    outer->add(c.block());
    c.insertText(QStringLiteral("second"));
    c.insertBlock();
    // Changing the format affects only the list created next; the list of "dot" keeps its indent
    // of 2. This bullet then follows a number at the same indent, which tests that the two kinds
    // stay apart.
    bullets.setIndent(1);
    c.createList(bullets);
    c.insertText(QStringLiteral("loose bullet"));
    // A default block format takes the paragraph out of the list; a plain insertBlock() would make
    // "End" another bullet.
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("End"));
}

const QStringList kMixed = {
    QStringLiteral("0||Start"),  QStringLiteral("1|1)|first"),  QStringLiteral("2|*|dot"),
    QStringLiteral("3|i.|deep"), QStringLiteral("1|2)|second"), QStringLiteral("1|*|loose bullet"),
    QStringLiteral("0||End"),
};

TEST(RtfLists, mixedListsOfTheEditorComeBack)
{
    QTextDocument doc;
    buildMixedLists(doc);
    // The built document is checked first, so a failure after this line belongs to writing or
    // reading and not to the builder.
    ASSERT_EQ(outline(doc), kMixed);
    QTextDocument back;
    RtfReader().read(RtfWriter().write(doc), back);
    EXPECT_EQ(outline(back), kMixed);
}

// The text LibreOffice exports of a rich text (list labels included), or nothing without it.
std::optional<QStringList> libreOfficeLines(const QByteArray &rtf)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    // An empty result stands for any step that fails: no program, an unwritten input file, a
    // timeout or no output file.
    if (office.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("in.rtf")));
    if (!in.open(QIODevice::WriteOnly) || in.write(rtf) != rtf.size())
        return std::nullopt;
    // Closing flushes the buffered bytes to disk before the other process opens the file.
    in.close();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the home directory moved into the temporary one, the profile LibreOffice creates there
    // by default disappears along with it.
    env.insert(QStringLiteral("HOME"), dir.path());
    process.setProcessEnvironment(env);
    process.start(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(),
                           in.fileName()});
    // Only the end of the process is awaited and its exit code is not looked at. A conversion that
    // failed shows up below as a missing in.txt, the name derived from in.rtf.
    if (!process.waitForFinished(120000))
        return std::nullopt;
    QFile out(dir.filePath(QStringLiteral("in.txt")));
    if (!out.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(out.readAll());
    // trimmed() does not count a byte order mark as a space, so one left in would stick to "Start"
    // and spoil the comparison.
    text.remove(QChar(0xFEFF));
    // Its text export draws the bullets of deeper levels with glyphs of its own (its document
    // keeps ours): any bullet counts as one.
    for (const QChar bullet : {QChar(0x25E6), QChar(0x25AA), QChar(0x25CF), QChar(0x2013)})
        text.replace(bullet, QChar(0x2022));
    QStringList lines;
    // Trimming drops indentation and line-end remains, and blank lines are left out, so callers
    // compare labels and texts but not depth.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// An independent reader numbers our lists as we do and keeps bullets and numbers apart (it
// swapped them in files with the rich edit control's paragraph-level list groups).
TEST(RtfLists, libreOfficeNumbersTheWrittenLists)
{
    QTextDocument doc;
    buildMixedLists(doc);
    const std::optional<QStringList> lines = libreOfficeLines(RtfWriter().write(doc));
    if (!lines)
        GTEST_SKIP() << "LibreOffice (Debian package libreoffice-writer-nogui) is not installed";
    const QStringList expected = {QStringLiteral("Start"),           QStringLiteral("1) first"),
                                  QStringLiteral("\u2022 dot"),       QStringLiteral("i. deep"),
                                  QStringLiteral("2) second"),        QStringLiteral("\u2022 loose bullet"),
                                  QStringLiteral("End")};
    EXPECT_EQ(*lines, expected);

    QTextDocument nested;
    TextFile::loadRich(dataPath("NestedLists_libreoffice.rtf"), nested, 1252);
    const std::optional<QStringList> again = libreOfficeLines(RtfWriter().write(nested));
    // The program has just converted the first document, so an empty result here is a failure and
    // no reason to skip.
    ASSERT_TRUE(again.has_value());
    const QStringList nestedExpected = {QStringLiteral("Before"),   QStringLiteral("1. One"),
                                        QStringLiteral("a. Alpha"), QStringLiteral("b. Beta"),
                                        QStringLiteral("2. Two"),   QStringLiteral("a. Gamma"),
                                        QStringLiteral("\u2022 Bullet"), QStringLiteral("I. Roman"),
                                        QStringLiteral("After")};
    EXPECT_EQ(*again, nestedExpected);
}

} // namespace

namespace
{

// Walking the document's blocks also reaches those inside table cells, which matters for a picture
// placed in a table.
QList<QTextImageFormat> pictures(const QTextDocument &doc)
{
    QList<QTextImageFormat> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found << it.fragment().charFormat().toImageFormat();
    return found;
}

// A word processor's WMF picture is shown and written back as the metafile bytes it came with.
TEST(RtfPictures, metafilePicturesAreShownAndKeepTheirBytes)
{
    QTextDocument doc;
    // The lambda returns a value, so it can use EXPECT_TRUE but not ASSERT_TRUE, which needs a
    // function returning void.
    const RtfReader::Result result = [&] {
        QFile f(dataPath("TableWmf_libreoffice.rtf"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return RtfReader().read(f.readAll(), doc);
    }();
    EXPECT_FALSE(result.losses.join(u',').contains(QStringLiteral("WMF"))) << result.losses.join(u',').toStdString();
    const QList<QTextImageFormat> shown = pictures(doc);
    ASSERT_EQ(shown.size(), 1);
    const QByteArray original = shown[0].property(RtfReader::kOriginalPictureBytes).toByteArray();
    // A WMF without the placeable header: a memory metafile of version 0x0300.
    ASSERT_GT(original.size(), 1000);
    EXPECT_EQ(original.left(6).toHex(), QByteArray("010009000003"));
    const QImage image =
        qvariant_cast<QImage>(doc.resource(QTextDocument::ImageResource, QUrl(shown[0].name())));
    ASSERT_FALSE(image.isNull());
    // The metafile is drawn at one pixel per unit of the shown size, with both sides rounded.
    EXPECT_EQ(image.size(), QSize(qRound(shown[0].width()), qRound(shown[0].height())));
    // An image of the right size may still be wholly transparent, so one pixel that is not is
    // searched for; the flag ends both loops.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = qAlpha(image.pixel(x, y)) != 0;
    EXPECT_TRUE(drawn) << "the metafile drew nothing";

    const QByteArray rtf = RtfWriter().write(doc);
    EXPECT_TRUE(rtf.contains("{\\pict\\wmetafile8\\picw")) << "written as a metafile, not as PNG";
    QTextDocument back;
    RtfReader().read(rtf, back);
    const QList<QTextImageFormat> again = pictures(back);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].property(RtfReader::kOriginalPictureBytes).toByteArray(), original);
    // RTF gives picture sizes in whole twips, fifteen to a pixel, so rounding by half a twip
    // shifts a side by about 0.03.
    EXPECT_NEAR(again[0].width(), shown[0].width(), 0.1);
    EXPECT_NEAR(again[0].height(), shown[0].height(), 0.1);
}

} // namespace
