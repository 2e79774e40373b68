/*
 * Checks the conversion between RTF bytes and QTextDocument in both directions. The reader tests
 * feed short RTF strings or fixture files to the reader, then look up a paragraph or a run of text
 * by a word in it and compare its format. Parameterized suites do the same for tables of
 * plain-text cases, damaged input and fixtures. The writer tests build or load a document, write
 * it, read the result into a second document and compare the two character by character; one hands
 * the file to pandoc instead. Documents are local to each test, so the tests can run in any order.
 */
#include "core/GlimError.h"
#include "support/Fixtures.h"
#include "views/QtPrinters.h"
#include "views/text/RtfReader.h"
#include "views/text/RtfWriter.h"
#include "views/text/TextFile.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <gtest/gtest.h>
#include <ostream>

namespace
{

QString fixturePath(const char *name)
{
    return fixturesDir() + QLatin1Char('/') + QString::fromUtf8(name);
}

// Makes a new reader for each call, so no state passes from one input to the next. The code page
// is only a starting value: the case hex_in_ansicpg1251 is read with 1252 here and still gives
// Cyrillic, because the file names its own.
void readRtf(const QByteArray &rtf, QTextDocument &doc, int codePage = 1252)
{
    RtfReader(codePage).read(rtf, doc);
}

// Expected strings follow the form plainText() gives: paragraphs joined by a newline with none
// after the last, and a line break inside a paragraph kept as U+2028.
QString textOf(const QByteArray &rtf)
{
    QTextDocument doc;
    readRtf(rtf, doc);
    return TextFile::plainText(doc);
}

// The format of the fragment that holds text (the first one).
QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    // The match is by substring, so a probe word must not occur in an earlier run: "under" works
    // because its run comes before "nounder". It also has to lie within one fragment; a word split
    // by a format change is not found.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    // ADD_FAILURE records the failure and lets the function return a value, which an ASSERT would
    // not allow. The caller goes on with an empty format.
    ADD_FAILURE() << "no fragment with " << text.toStdString();
    return {};
}

QTextBlock blockWith(const QTextDocument &doc, const QString &text)
{
    // The first block that contains the text wins, so "Bullet" finds the paragraph "Bullet" and
    // not "Bullet 2" below it.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text))
            return b;
    ADD_FAILURE() << "no block with " << text.toStdString();
    return {};
}

QString family(const QTextCharFormat &f)
{
    // Only the first family counts; fallback families after it are ignored, and a format without
    // any gives an empty string.
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

// Returns a picture of a single colour, 6 by 4 pixels, as the hex digits that a \pict group holds.
// The sides differ so that swapped width and height would show.
QByteArray pictureHex(const char *format, QColor color)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data.toHex();
}

TEST(RtfReader, characterFormatting)
{
    QTextDocument doc;
    // Font sizes are in half points, so \fs20 is 10 and \fs32 is 16. Colour 0 is the empty entry
    // before the first semicolon, which makes \cf1 red and both \highlight2 and \cb2 blue. Every
    // probe but the first sits in its own group, so its format must end at the closing brace and
    // not leak into the next one.
    readRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
            "\\f0\\fs20 plain {\\b bold}{\\i italic}{\\ul under}{\\ulnone nounder}{\\strike struck}"
            "{\\cf1 red}{\\highlight2 marked}{\\cb2 shaded}{\\f1\\fs32 big}{\\b\\i\\b0 onlyitalic}"
            "{\\super sup}{\\sub sub}{\\b\\plain reset}\\par}",
            doc);
    const QTextCharFormat plain = formatOf(doc, QStringLiteral("plain"));
    EXPECT_EQ(family(plain), QStringLiteral("Arial"));
    EXPECT_EQ(plain.fontPointSize(), 10.0);
    EXPECT_EQ(plain.fontWeight(), QFont::Normal);
    EXPECT_FALSE(plain.fontItalic());
    EXPECT_EQ(formatOf(doc, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("italic")).fontItalic());
    EXPECT_TRUE(formatOf(doc, QStringLiteral("under")).fontUnderline());
    EXPECT_FALSE(formatOf(doc, QStringLiteral("nounder")).fontUnderline());
    EXPECT_TRUE(formatOf(doc, QStringLiteral("struck")).fontStrikeOut());
    EXPECT_EQ(formatOf(doc, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(doc, QStringLiteral("marked")).background().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatOf(doc, QStringLiteral("shaded")).background().color(), QColor(0, 0, 255));
    const QTextCharFormat big = formatOf(doc, QStringLiteral("big"));
    EXPECT_EQ(family(big), QStringLiteral("Courier New"));
    EXPECT_EQ(big.fontPointSize(), 16.0);
    // \b0 has to switch off bold alone and leave the italic that was set between the two.
    const QTextCharFormat onlyItalic = formatOf(doc, QStringLiteral("onlyitalic"));
    EXPECT_TRUE(onlyItalic.fontItalic());
    EXPECT_EQ(onlyItalic.fontWeight(), QFont::Normal);
    EXPECT_EQ(formatOf(doc, QStringLiteral("sup")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatOf(doc, QStringLiteral("sub")).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatOf(doc, QStringLiteral("reset")).fontWeight(), QFont::Normal);
    // \plain goes back to RTF's own default of 24 half points, not to the \fs20 in force around
    // the group.
    EXPECT_EQ(formatOf(doc, QStringLiteral("reset")).fontPointSize(), 12.0);
}

TEST(RtfReader, paragraphFormatting)
{
    QTextDocument doc;
    // Distances are in twips and come out in pixels at 96 to the inch: 1440 twips are an inch, so
    // the divisor is 15. That gives 1440 / 15 = 96 for \li, 720 / 15 = 48 for \ri, -360 / 15 = -24
    // for \fi, and 8 and 16 for the space before and after.
    readRtf("{\\rtf1\\ansi \\pard\\qc centred\\par \\pard\\qr right\\par \\pard\\qj justified\\par"
            "\\pard\\li1440\\ri720\\fi-360\\sb120\\sa240 indented\\par"
            "\\pard\\tx1440\\tqr\\tx4320\\tqc\\tx5760 a\\tab b\\tab c\\par \\pard left}",
            doc);
    // The mask leaves only the horizontal part, since the alignment flags may carry a vertical
    // part as well.
    EXPECT_EQ(blockWith(doc, QStringLiteral("centred")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(blockWith(doc, QStringLiteral("right")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(blockWith(doc, QStringLiteral("justified")).blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignJustify);
    EXPECT_EQ(blockWith(doc, QStringLiteral("left")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    const QTextBlockFormat indented = blockWith(doc, QStringLiteral("indented")).blockFormat();
    EXPECT_EQ(indented.leftMargin(), 96.0);
    EXPECT_EQ(indented.rightMargin(), 48.0);
    EXPECT_EQ(indented.textIndent(), -24.0);
    EXPECT_EQ(indented.topMargin(), 8.0);
    EXPECT_EQ(indented.bottomMargin(), 16.0);
    const QTextBlock tabs = blockWith(doc, QStringLiteral("a\tb\tc"));
    const QList<QTextOption::Tab> stops = tabs.blockFormat().tabPositions();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[0].position, 96.0);
    EXPECT_EQ(stops[0].type, QTextOption::LeftTab);
    // An alignment word such as \tqr applies to the next \tx only. The stop at 1440 has none and
    // is a left tab, 4320 / 15 = 288 is a right tab, and the third takes \tqc.
    EXPECT_EQ(stops[1].position, 288.0);
    EXPECT_EQ(stops[1].type, QTextOption::RightTab);
    EXPECT_EQ(stops[2].type, QTextOption::CenterTab);
    // Five \par marks separate six paragraphs; a seventh block would mean that one of them opened
    // an empty paragraph.
    EXPECT_EQ(doc.blockCount(), 6);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique within the suite.
struct TextCase {
    const char *name;
    const char *rtf;
    const char16_t *text;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReaderText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ReaderText, givesTheExpectedText)
{
    // The RTF arrives as a C string and ends at its first zero byte, so a case cannot contain one.
    EXPECT_EQ(textOf(GetParam().rtf), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, ReaderText,
    ::testing::Values(
        TextCase{"unicode_skip1", "{\\rtf1\\ansi\\uc1\\u1055?\\u1088?\\u1080?}", u"При"},
        TextCase{"unicode_skip0", "{\\rtf1\\ansi\\uc0\\u1055\\u1088 x}", u"Прx"},
        TextCase{"unicode_skip2_hex", "{\\rtf1\\ansi\\uc2\\u1055\\'3f\\'3fa}", u"Пa"},
        TextCase{"unicode_skip_stops_at_group", "{\\rtf1\\ansi\\uc3{\\u1055}ab}", u"Пab"},
        TextCase{"unicode_negative_surrogates", "{\\rtf1\\ansi\\u-10179?\\u-8704?}", u"\U0001F600"},
        TextCase{"hex_in_ansicpg1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", u"При"},
        TextCase{"hex_in_font_charset",
                 "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial "
                 "Cyr;}}\\f0\\'e9\\f1\\'e9}",
                 u"éй"},
        TextCase{"hex_mac", "{\\rtf1\\mac \\'8e}", u"é"},
        TextCase{
            "specials",
            "{\\rtf1\\ansi a\\~b\\-c\\_d\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\tab "
            "e\\line f}",
            u"a\u00A0b\u00ADc\u2011d\u2014\u2013\u2022\u2018\u2019\u201C\u201D\te\u2028f"},
        TextCase{"escapes", "{\\rtf1\\ansi \\{x\\}\\\\}", u"{x}\\"},
        TextCase{"unknown_star_destination", "{\\rtf1\\ansi a{\\*\\unknowndest hidden {nested} text}b}",
                 u"ab"},
        TextCase{"unknown_control_words", "{\\rtf1\\ansi a\\madeupword123 b\\paperw12240 c}", u"abc"},
        TextCase{
            "known_destinations_skipped",
            "{\\rtf1\\ansi{\\info{\\title T}}{\\stylesheet{\\s1 Heading;}}{\\header H}{\\footnote F}text}",
            u"text"},
        TextCase{"hidden_text", "{\\rtf1\\ansi shown{\\v hidden}\\v gone\\v0 back}", u"shownback"},
        TextCase{"field_result",
                 "{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \"http://x/\"}{\\fldrslt link}}}", u"link"},
        TextCase{"bin_is_skipped", "{\\rtf1\\ansi a{\\*\\blob\\bin4 }}}}}b}", u"ab"},
        TextCase{"final_par_opens_no_paragraph", "{\\rtf1\\ansi one\\par two\\par}", u"one\ntwo"},
        TextCase{"empty_last_paragraph_kept", "{\\rtf1\\ansi one\\par\\par}", u"one\n"},
        TextCase{"table_cells",
                 "{\\rtf1\\ansi\\trowd\\cellx100\\cellx200 \\intbl a\\cell b\\cell\\row after}",
                 u"a\tb\nafter"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RtfReader, hyperlinkFieldsKeepTheirTarget)
{
    QTextDocument doc;
    // The instruction sits in one more group inside \fldinst, and the shown text in a group with
    // its own format. The target must reach the link text through both and end with the field.
    readRtf("{\\rtf1\\ansi {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/a\"}}{\\fldrslt{\\ul "
            "link}}} after}",
            doc);
    const QTextCharFormat link = formatOf(doc, QStringLiteral("link"));
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("https://example.org/a"));
    EXPECT_FALSE(formatOf(doc, QStringLiteral("after")).isAnchor());
}

// An instruction is read up to 4,096 characters whatever it is written with, the closing quote
// included: a link target that ends inside that is kept whole, one that ends past it is no link.
TEST(RtfReader, fieldInstructionsHaveOneBoundForEveryKindOfText)
{
    // Each row pairs the RTF spelling of one character with the character it is read as, so
    // repeating the spelling n times must give n characters.
    const struct {
        const char *kind;
        QByteArray written;
        QChar read;
    } kinds[] = {
        {"plain", "a", u'a'},
        {"hex", "\\'e9", QChar(0xE9)},
        {"backslash", "\\\\", u'\\'},
        {"open brace", "\\{", u'{'},
        {"close brace", "\\}", u'}'},
        {"unicode", "\\u1046?", QChar(0x416)},
    };
    // The same closing quote in three spellings, as 34 is 0x22. In the last one the blank ends the
    // control word and the question mark is the fallback to skip.
    const QByteArray closings[] = {"\"", "\\'22", "\\u34 ?"};
    // The instruction passed in has to bring its own closing quote, since only the opening one is
    // added here. An empty result means that the text did not become a link.
    const auto targetOf = [](const QByteArray &instruction) {
        QTextDocument doc;
        readRtf("{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \"" + instruction + "}{\\fldrslt link}}}", doc);
        return formatOf(doc, QStringLiteral("link")).anchorHref();
    };
    // sizeof counts the terminating zero, hence the first minus one: HYPERLINK, a blank and a
    // quote are 11 characters, which leaves 4096 - 11 - 1 = 4084 for the target.
    const int fits = 4096 - int(sizeof("HYPERLINK \"") - 1) - 1; // less the opening and the closing quote
    for (const auto &k : kinds)
        for (const QByteArray &closing : closings) {
            SCOPED_TRACE(std::string(k.kind) + " closed by " + closing.toStdString());
            // 11 + 4084 + 1 is exactly 4096, and one character more must already lose the link
            // instead of cutting it short. The bound counts characters read, not bytes: in hex
            // spelling the 4084 characters take 16,336 bytes of the file.
            EXPECT_EQ(targetOf(k.written.repeated(fits) + closing), QString(fits, k.read));
            EXPECT_EQ(targetOf(k.written.repeated(fits + 1) + closing).size(), 0);
            EXPECT_EQ(targetOf(k.written.repeated(50'000) + closing).size(), 0);
        }
}

// A font-table entry whose name is blank, however its spaces are written, names no font as an
// entry with no name does: it leaves nothing behind for a following entry written without a
// number of its own, which takes the blank one's number.
TEST(RtfReader, blankFontNamesAreNoNames)
{
    const struct {
        const char *what;
        QByteArray name;
    } blanks[] = {
        {"no name", ""},
        {"a space", " "},
        {"spaces past the name bound", QByteArray(300, ' ')},
        {"hex spaces", QByteArray("\\'20").repeated(300)},
        {"unicode spaces", QByteArray("\\u32 ?").repeated(300)},
    };
    for (const auto &b : blanks) {
        SCOPED_TRACE(b.what);
        QTextDocument doc;
        // The third entry has no \f of its own and must come to stand for number 1. The default
        // font is Arial, so falling back to it could not be mistaken for the expected Courier New.
        readRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 " + b.name + "}{Courier New;}}\\f1 text}", doc);
        EXPECT_EQ(family(formatOf(doc, QStringLiteral("text"))), QStringLiteral("Courier New"));
    }
}

TEST(RtfReader, richEditBulletsAndNumbers)
{
    GLIMMER_REQUIRE_FIXTURES();
    QTextDocument doc;
    TextFile::loadRich(GLIMMER_FIXTURE("List_riched20.rtf"), doc, 1252);
    EXPECT_EQ(TextFile::plainText(doc),
              QStringLiteral("Paragraph\nBullet\nBullet 2\nParagraph 2\nList 1\nList 2"));
    EXPECT_EQ(blockWith(doc, QStringLiteral("Paragraph")).textList(), nullptr);
    QTextList *bullets = blockWith(doc, QStringLiteral("Bullet 2")).textList();
    ASSERT_NE(bullets, nullptr);
    // Comparing pointers shows that both paragraphs are items of one list; two lists of one item
    // each would look the same for bullets.
    EXPECT_EQ(blockWith(doc, QStringLiteral("Bullet")).textList(), bullets);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockWith(doc, QStringLiteral("Paragraph 2")).textList(), nullptr);
    QTextList *numbers = blockWith(doc, QStringLiteral("List 2")).textList();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    // The label is "2." only if both numbered paragraphs share a list; in a list of its own this
    // one would show "1."
    EXPECT_EQ(numbers->itemText(blockWith(doc, QStringLiteral("List 2"))), QStringLiteral("2."));
    EXPECT_EQ(formatOf(doc, QStringLiteral("Bullet")).fontPointSize(), 11.0);
    EXPECT_EQ(family(formatOf(doc, QStringLiteral("Bullet"))), QStringLiteral("Calibri"));
}

TEST(RtfReader, wordListTables)
{
    QTextDocument doc;
    // A paragraph finds its list in two steps: \ls1 selects the override, whose \listid7 selects
    // the list, and \ilvl the level in it, counted from 0. The level's \levelnfc decides the
    // style: 23 gives a bullet, 4 small letters and 0 decimal numbers. The two list numbers differ
    // from the two \ls numbers, so a reader that mixed them up would fail.
    readRtf("{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'"
            "01\\u-3913 ?;}}"
            "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01.;}}\\listid7}"
            "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid9}}"
            "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
            "{\\listoverride\\listid9\\listoverridecount0\\ls2}}\n"
            "\\pard\\ls1{\\listtext\\'b7\\tab}first\\par{\\listtext\\'b7\\tab}second\\par"
            "\\pard\\ls1\\ilvl1{\\listtext a.\\tab}sub\\par"
            "\\pard\\ls2{\\listtext 1.\\tab}one\\par{\\listtext 2.\\tab}two\\par\\pard plain\\par}",
            doc);
    // The \listtext groups are a fallback for readers without list tables. Here the labels come
    // from the lists, so none of that text may turn up in the paragraphs.
    EXPECT_EQ(TextFile::plainText(doc), QStringLiteral("first\nsecond\nsub\none\ntwo\nplain"));
    QTextList *bullets = blockWith(doc, QStringLiteral("first")).textList();
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockWith(doc, QStringLiteral("second")).textList(), bullets);
    QTextList *sub = blockWith(doc, QStringLiteral("sub")).textList();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->format().style(), QTextListFormat::ListLowerAlpha);
    // Level 1 of the file is the second level, and Qt counts indents from 1.
    EXPECT_EQ(sub->format().indent(), 2);
    QTextList *numbers = blockWith(doc, QStringLiteral("two")).textList();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(numbers->itemText(blockWith(doc, QStringLiteral("two"))), QStringLiteral("2."));
    // \pard clears the list along with the other paragraph settings, so no \ls remains in force.
    EXPECT_EQ(blockWith(doc, QStringLiteral("plain")).textList(), nullptr);
}

TEST(RtfReader, pngAndJpegPicturesAreShownOthersSkipped)
{
    // \shppict holds the picture for newer readers and \nonshppict a substitute for older ones, so
    // showing both would double it. The last picture is only the start of a metafile. Of the four
    // pictures two remain, and the letters around them show that no text was swallowed.
    const QByteArray rtf = "{\\rtf1\\ansi a{\\pict\\pngblip\\picw6\\pich4\\picwgoal1800\\pichgoal1200 " +
                           pictureHex("PNG", Qt::red) + "}b{\\*\\shppict{\\pict\\jpegblip " +
                           pictureHex("JPEG", Qt::blue) + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}c" +
                           "{\\pict\\wmetafile8\\picw10\\pich10 010009000003}d}";
    QTextDocument doc;
    readRtf(rtf, doc);
    QList<QTextImageFormat> images;
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            images.append(it.fragment().charFormat().toImageFormat());
    ASSERT_EQ(images.size(), 2);
    // The goal size decides, not the picture's own 6 by 4 pixels: 1800 / 15 = 120 and 1200 / 15 =
    // 80.
    EXPECT_EQ(images[0].width(), 120.0); // 1800 twips
    EXPECT_EQ(images[0].height(), 80.0);
    const QImage png =
        qvariant_cast<QImage>(doc.resource(QTextDocument::ImageResource, QUrl(images[0].name())));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.pixelColor(2, 2), QColor(Qt::red));
    const QImage jpeg =
        qvariant_cast<QImage>(doc.resource(QTextDocument::ImageResource, QUrl(images[1].name())));
    ASSERT_EQ(jpeg.size(), QSize(6, 4));
    // JPEG is lossy, so blue is tested against a threshold where the PNG pixel above must match
    // exactly.
    EXPECT_GT(jpeg.pixelColor(2, 2).blue(), 200);
    // A picture takes up one character in the document, but plainText() must not show it.
    EXPECT_EQ(TextFile::plainText(doc), QStringLiteral("abcd"));
}

TEST(RtfReader, notRtfIsAnError)
{
    QTextDocument doc;
    // Input that does not start as RTF is refused with an exception. Damage after a valid start is
    // treated differently: DamagedRtf expects a document there.
    EXPECT_THROW(readRtf("just text", doc), GlimError);
    EXPECT_THROW(readRtf("", doc), GlimError);
}

// The data is a QByteArray and not a literal because many cases are assembled by repeating a piece
// up to 200,000 times.
struct Damaged {
    const char *name;
    QByteArray data;
};

void PrintTo(const Damaged &c, std::ostream *os)
{
    *os << c.name;
}

class DamagedRtf : public ::testing::TestWithParam<Damaged>
{
};

// The main demand is that reading returns: an exception, a crash or a reader that never ends fails
// the case. What text comes out is left open.
TEST_P(DamagedRtf, givesABestEffortDocument)
{
    QTextDocument doc;
    readRtf(GetParam().data, doc);
    EXPECT_GE(doc.blockCount(), 1);
}

// Each case aims at a limit. Handling groups by recursion would run out of stack on 200,000 open
// braces. The length given with \bin is the largest 32-bit number while only a few bytes follow,
// so it cannot be taken at its word. The cell flood has 70 cells in each of 400 rows, 28,000 in
// all, and then 2,000 small tables, so the bound is passed both within one table and across many.
// The cut cases end inside a word, a hex pair, a picture and nested groups.
INSTANTIATE_TEST_SUITE_P(
    Rtf, DamagedRtf,
    ::testing::Values(
        Damaged{"deep_nesting", "{\\rtf1 " + QByteArray(200000, '{') + "x"},
        Damaged{"deep_nesting_closed", "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}')},
        Damaged{"stray_closing", "{\\rtf1 a}}}}}b\\par}}"},
        Damaged{"cut_in_control_word", "{\\rtf1 abc\\u12"}, Damaged{"cut_in_hex", "{\\rtf1 abc\\'"},
        Damaged{"cut_in_picture", "{\\rtf1 {\\pict\\pngblip 89504e470d0a1a0a0000"},
        Damaged{"huge_bin", "{\\rtf1 {\\pict\\pngblip\\bin2147483647 abc}}"},
        Damaged{"huge_parameters",
                "{\\rtf1 \\fs99999999999999\\uc2147483647\\u-99999999999 \\li-2147483648 x}"},
        Damaged{"many_tabs", "{\\rtf1 " + QByteArray("\\tx100").repeated(100000) + "x\\par}"},
        Damaged{"picture_claims_huge_size",
                "{\\rtf1 {\\pict\\pngblip 89504e470d0a1a0a0000000d4948445200007fff00007fff0806000000}}"},
        Damaged{"long_control_word", "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}"},
        Damaged{"listtable_garbage",
                "{\\rtf1{\\*\\listtable{\\list{\\list{\\listlevel}}}}\\ls99\\ilvl99 x\\par}"},
        // Past a bound on table cells, rows are read as tab-separated text.
        Damaged{"table_cell_flood",
                "{\\rtf1\\trowd" + QByteArray("\\cellx1").repeated(100) + "\\intbl " +
                    (QByteArray("x\\cell ").repeated(70) + "\\row ").repeated(400) + "\\pard" +
                    QByteArray("\\trowd\\cellx9\\intbl y\\cell\\row\\pard\\par ").repeated(2000)},
        Damaged{"cells_without_rows", "{\\rtf1 " + QByteArray("\\cell ").repeated(100000) + "}"},
        Damaged{"merges_without_cells", "{\\rtf1\\trowd\\clvmrg\\clmrg\\cellx5\\clmrg\\clvmrg\\cellx1\\intbl\\cell\\row"
                                        "\\trowd\\clvmrg\\cellx-5\\intbl\\cell\\cell\\row x}"},
        Damaged{"kept_groups_cut", "{\\rtf1 a{\\footnote{\\*\\bkmkstart b}{\\field{\\*\\fldinst PAGE"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RtfReader, damagedFixturesKeepWhatWasRead)
{
    GLIMMER_REQUIRE_FIXTURES();
    QTextDocument doc;
    TextFile::loadRich(GLIMMER_FIXTURE("RtfParserTest_fail_3.rtf"), doc, 1252);
    // Text and fonts read before the damage are compared exactly here, while the cut file below
    // only has to give some text.
    EXPECT_EQ(TextFile::plainText(doc), QStringLiteral("Hello world in {RTF}…"));
    EXPECT_EQ(formatOf(doc, QStringLiteral("RTF")).fontWeight(), QFont::Bold);
    EXPECT_EQ(family(formatOf(doc, QStringLiteral("RTF"))), QStringLiteral("Courier New"));
    EXPECT_EQ(formatOf(doc, QStringLiteral("Hello")).fontPointSize(), 16.0);

    TextFile::loadRich(GLIMMER_FIXTURE("Headings_cut.rtf"), doc, 1252);
    EXPECT_FALSE(TextFile::plainText(doc).trimmed().isEmpty());
}

int cyrillicCount(const QString &text)
{
    int n = 0;
    // Each comparison adds 0 or 1. The range is the Unicode block Cyrillic, U+0400 to U+04FF.
    for (const QChar ch : text)
        n += ch.unicode() >= 0x400 && ch.unicode() <= 0x4FF;
    return n;
}

struct RtfFixture {
    const char *file;
    const char16_t *phrase; // text the file shows
    // A count of 0 is a real expectation, namely no Cyrillic at all; only a negative value turns
    // the check off.
    int cyrillic;           // Cyrillic letters an independent reader (LibreOffice) finds, or -1
};

void PrintTo(const RtfFixture &f, std::ostream *os)
{
    *os << f.file;
}

class RtfFixtures : public ::testing::TestWithParam<RtfFixture>
{
};

TEST_P(RtfFixtures, loadWithTheirText)
{
    GLIMMER_REQUIRE_FIXTURES();
    const RtfFixture f = GetParam();
    QTextDocument doc;
    TextFile::loadRich(fixturePath(f.file), doc, 1252);
    const QString text = TextFile::plainText(doc);
    // The message shows the first 400 characters only, as some fixtures are long.
    EXPECT_TRUE(text.contains(QString::fromUtf16(f.phrase))) << text.left(400).toStdString();
    if (f.cyrillic >= 0) {
        // An exact count catches lost text as well as a wrong code page: Cyrillic bytes read as
        // 1252 become Latin letters and signs, and the number drops.
        EXPECT_EQ(cyrillicCount(text), f.cyrillic);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RtfFixtures,
                         ::testing::Values(RtfFixture{"Issue34_cp1251.rtf", u"У Х В А Л А", 36},
                                           RtfFixture{"releases.ru_libreoffice.rtf", u"Debian", 5981},
                                           RtfFixture{"intro.ru_pandoc.rtf", u"Глава 1. Введение", 1722},
                                           RtfFixture{"testUnicode.rtf", u"Johann Strauß", -1},
                                           RtfFixture{"test437Encoding.rtf", u"", -1},
                                           RtfFixture{"RtfParserTest_1.rtf", u"", -1},
                                           RtfFixture{"RtfInterpreterTest_22.rtf", u"", -1},
                                           RtfFixture{"Issue39_jpegblip.rtf", u"", -1},
                                           RtfFixture{"List_riched20.rtf", u"Bullet 2", 0}),
                         [](const ::testing::TestParamInfo<RtfFixture> &info) {
                             // File names contain dots, which GoogleTest does not accept in a
                             // parameter name, so the name has to be converted.
                             return fixtureTestName(info.param.file);
                         });

// Text and formatting of two documents, block by block and character by character.
void expectSameDocument(const QTextDocument &a, const QTextDocument &b)
{
    // Both asserts come before the loop because it steps through the two documents together and
    // tests only the first for its end. A failed assert leaves this helper, not the calling test.
    ASSERT_EQ(TextFile::plainText(a), TextFile::plainText(b));
    ASSERT_EQ(a.blockCount(), b.blockCount());
    for (QTextBlock x = a.begin(), y = b.begin(); x.isValid(); x = x.next(), y = y.next()) {
        const QTextBlockFormat fx = x.blockFormat();
        const QTextBlockFormat fy = y.blockFormat();
        EXPECT_EQ(fx.alignment() & Qt::AlignHorizontal_Mask, fy.alignment() & Qt::AlignHorizontal_Mask)
            << x.text().toStdString();
        // The lists belong to different documents, so their pointers cannot be compared; only
        // whether each paragraph is in a list is.
        EXPECT_EQ(bool(x.textList()), bool(y.textList())) << x.text().toStdString();
        // For two list items the style and the label must agree. The label depends on the position
        // in the list, so a list that was split or joined shows as a wrong number. Margins are
        // compared only outside lists.
        if (x.textList() && y.textList()) {
            EXPECT_EQ(x.textList()->format().style(), y.textList()->format().style());
            EXPECT_EQ(x.textList()->itemText(x), y.textList()->itemText(y));
        } else {
            // The tolerance allows for rounding to whole twips, where half a twip is about 0.03
            // pixels.
            EXPECT_NEAR(fx.leftMargin(), fy.leftMargin(), 0.1);
            EXPECT_NEAR(fx.textIndent(), fy.textIndent(), 0.1);
        }
        EXPECT_EQ(fx.tabPositions().size(), fy.tabPositions().size());
        // length() includes the paragraph separator, which is left out here.
        for (int i = 0; i < x.length() - 1; ++i) {
            // A cursor made from a block works on a const document, whereas one made from the
            // document needs a non-const pointer. charFormat() reports the character before the
            // cursor, so it is set to i + 1 to look at character i.
            QTextCursor cx(a.findBlock(x.position() + i));
            cx.setPosition(x.position() + i + 1);
            QTextCursor cy(b.findBlock(y.position() + i));
            cy.setPosition(y.position() + i + 1);
            const QTextCharFormat ca = cx.charFormat();
            const QTextCharFormat cb = cy.charFormat();
            const std::string where = x.text().toStdString() + " @" + std::to_string(i);
            EXPECT_EQ(family(ca), family(cb)) << where;
            EXPECT_EQ(ca.fontPointSize(), cb.fontPointSize()) << where;
            // \b knows only on and off, so weights are compared as bold or not bold; a medium
            // weight may come back as normal.
            EXPECT_EQ(ca.fontWeight() >= QFont::DemiBold, cb.fontWeight() >= QFont::DemiBold) << where;
            EXPECT_EQ(ca.fontItalic(), cb.fontItalic()) << where;
            EXPECT_EQ(ca.fontUnderline(), cb.fontUnderline()) << where;
            EXPECT_EQ(ca.fontStrikeOut(), cb.fontStrikeOut()) << where;
            EXPECT_EQ(ca.foreground().color().rgb(), cb.foreground().color().rgb()) << where;
            // Whether a background is set is compared first, because an unset brush also has a
            // colour, black, and would pass for a black background.
            EXPECT_EQ(ca.hasProperty(QTextFormat::BackgroundBrush),
                      cb.hasProperty(QTextFormat::BackgroundBrush))
                << where;
            if (ca.hasProperty(QTextFormat::BackgroundBrush)) {
                EXPECT_EQ(ca.background().color().rgb(), cb.background().color().rgb()) << where;
            }
            EXPECT_EQ(ca.isImageFormat(), cb.isImageFormat()) << where;
            // The first difference ends the comparison; otherwise one wrong format could report a
            // failure for every character that follows. HasFailure() looks at the whole test, so
            // an earlier failure stops it after one character too.
            if (!::testing::Test::HasFailure())
                continue;
            return;
        }
    }
}

// Most runs change a single property of the base format, so a property lost on the way shows up at
// one known word. The assignments of base to f between them keep the changes from piling up.
void buildRichDocument(QTextDocument &doc)
{
    QTextCursor c(&doc);
    QTextCharFormat base;
    base.setFontFamilies(QStringList{QStringLiteral("DejaVu Sans")});
    base.setFontPointSize(11);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // A new document already has one empty block. Formatting it, instead of inserting another,
    // keeps an empty paragraph from standing before the title.
    c.setBlockFormat(centred);
    QTextCharFormat title = base;
    title.setFontPointSize(20);
    title.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Заголовок"), title);
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    // 48 and 24 pixels are 720 and 360 twips, whole numbers that survive the conversion unrounded.
    justified.setLeftMargin(48);
    justified.setTextIndent(24);
    c.insertBlock(justified);
    c.insertText(QStringLiteral("plain "), base);
    QTextCharFormat f = base;
    f.setFontItalic(true);
    c.insertText(QStringLiteral("italic "), f);
    f = base;
    f.setFontUnderline(true);
    c.insertText(QStringLiteral("under "), f);
    f = base;
    f.setFontStrikeOut(true);
    c.insertText(QStringLiteral("struck "), f);
    f = base;
    f.setForeground(QColor(200, 10, 20));
    c.insertText(QStringLiteral("red "), f);
    f = base;
    f.setBackground(QColor(255, 255, 0));
    c.insertText(QStringLiteral("marked "), f);
    f = base;
    f.setFontFamilies(QStringList{QStringLiteral("DejaVu Serif")});
    f.setFontPointSize(14);
    // Puts the hard characters into one run: letters outside code page 1252, one beyond U+FFFF
    // that takes a surrogate pair, the braces and backslash that are RTF syntax, and a no-break
    // space, tab and line separator that have control words of their own.
    c.insertText(QStringLiteral("serif € ü ж 中 \U0001F600 {}\\ a\u00A0b\tc\u2028d"), f);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setTabPositions({QTextOption::Tab(96, QTextOption::RightTab)});
    c.insertBlock(right);
    c.insertText(QStringLiteral("right\taligned"), base);
    // A default format drops the right alignment and the tab stop, which a plain insertBlock()
    // would carry into the list.
    c.insertBlock(QTextBlockFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    // insertList() starts a new block for the first item, so the block inserted just before stays
    // empty. An empty paragraph therefore stands before each list and has to come back as well.
    c.insertList(bullets);
    c.insertText(QStringLiteral("first bullet"), base);
    c.insertBlock();
    c.insertText(QStringLiteral("second bullet"), base);
    // The default format also ends the bullet list; without it the next paragraph would remain an
    // item.
    c.insertBlock(QTextBlockFormat());
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setNumberSuffix(QStringLiteral("."));
    c.insertList(numbers);
    c.insertText(QStringLiteral("one"), base);
    c.insertBlock();
    c.insertText(QStringLiteral("two"), base);
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("after the list"), base);
}

TEST(RtfWriter, readingWhatWasWrittenKeepsTextAndFormatting)
{
    QTextDocument doc;
    buildRichDocument(doc);
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    // The document refers to a picture by name only, so the image has to be registered under that
    // name for the writer to find it.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png")), image);
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("pic.png"));
    // Shown at 50 by 30 but stored as 5 by 3 pixels, so display size and pixel size can be told
    // apart after the round trip.
    picture.setWidth(50);
    picture.setHeight(30);
    c.insertImage(picture);

    const QByteArray rtf = RtfWriter().write(doc);
    QTextDocument back;
    readRtf(rtf, back);
    expectSameDocument(doc, back);
    // The picture is the last character, and at the end of the document charFormat() describes the
    // character before the cursor, which is the picture.
    QTextCursor at(&back);
    at.movePosition(QTextCursor::End);
    const QTextImageFormat image2 = at.charFormat().toImageFormat();
    EXPECT_EQ(image2.width(), 50.0);
    // The lookup uses the name found in the new document, as the reader need not keep "pic.png".
    const QImage restored =
        qvariant_cast<QImage>(back.resource(QTextDocument::ImageResource, QUrl(image2.name())));
    ASSERT_EQ(restored.size(), QSize(5, 3));
    EXPECT_EQ(restored.pixelColor(1, 1), QColor(Qt::green));
}

class FixtureRewrite : public ::testing::TestWithParam<const char *>
{
};

// What a file looked like comes back the same after writing it: write(read(file)), read again.
TEST_P(FixtureRewrite, writingAFixtureKeepsWhatItShows)
{
    GLIMMER_REQUIRE_FIXTURES();
    QTextDocument first;
    TextFile::loadRich(fixturePath(GetParam()), first, 1252);
    QTextDocument second;
    // Two readings are compared, not bytes, so the written file may be laid out quite differently
    // from the fixture.
    readRtf(RtfWriter().write(first), second);
    expectSameDocument(first, second);
}

// No name function is given, so these tests are numbered; the file name appears as the parameter's
// value.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRewrite,
                         ::testing::Values("Issue34_cp1251.rtf", "List_riched20.rtf", "testUnicode.rtf",
                                           "test437Encoding.rtf", "RtfParserTest_1.rtf",
                                           "RtfInterpreterTest_22.rtf", "Issue39_jpegblip.rtf",
                                           "intro.ru_pandoc.rtf", "releases.ru_libreoffice.rtf"));

// An independent reader (pandoc, Debian package "pandoc") sees the writer's text and formatting.
TEST(RtfWriter, anIndependentReaderSeesTheFormatting)
{
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    // A missing pandoc fails this test, so it has to be installed wherever the suite runs.
    ASSERT_FALSE(pandoc.isEmpty()) << "pandoc is not installed (scripts/deps.sh --test installs it)";
    QTextDocument doc;
    buildRichDocument(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.rtf"));
    TextFile::saveRich(path, doc);
    QProcess process;
    // Without --wrap=none pandoc could break a line inside one of the phrases searched for below.
    process.start(pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                           QStringLiteral("markdown"), QStringLiteral("--wrap=none"), path});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString md = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(md.contains(QStringLiteral("**Заголовок**"))) << md.toStdString();
    // The blank stands inside the marks because it was inserted as part of the italic run; the
    // underlined and struck words below follow the same pattern.
    EXPECT_TRUE(md.contains(QStringLiteral("*italic *"))) << md.toStdString();
    EXPECT_TRUE(md.contains(QStringLiteral("[under ]{.underline}"))) << md.toStdString();
    EXPECT_TRUE(md.contains(QStringLiteral("~~struck ~~"))) << md.toStdString();
    // pandoc 2.17 drops the blank after a \uN character and does not join surrogate pairs, so
    // only the characters themselves are checked.
    EXPECT_TRUE(md.contains(QStringLiteral("€ ü ж"))) << md.toStdString();
    EXPECT_TRUE(md.contains(QStringLiteral("中"))) << md.toStdString();
    // Markdown escapes a backslash with another one, so the single backslash of the document is
    // expected twice.
    EXPECT_TRUE(md.contains(QStringLiteral("{}\\\\ a\u00A0b"))) << md.toStdString();
    EXPECT_TRUE(md.contains(QStringLiteral("-   first bullet"))) << md.toStdString();
    // The number shows that pandoc sees "one" and "two" as items of one list.
    EXPECT_TRUE(md.contains(QStringLiteral("2.  two"))) << md.toStdString();
}

} // namespace
