// The text surface's editing operations on documents, without a window.
#include "views/TextEditing.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace {

// Anchors at `from` and leaves the cursor at `to`; equal values give a bare caret. Positions count
// characters, with one for each paragraph break, so in "one\ntwo" the second paragraph starts at
// 4.
QTextCursor select(QTextDocument &doc, int from, int to)
{
    QTextCursor c(&doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return c;
}

// Blocks are counted from 0. A number past the end gives an invalid block, whose textList() is
// null.
QTextBlock blockAt(const QTextDocument &doc, int n)
{
    return doc.findBlockByNumber(n);
}

} // namespace

TEST(TextEditing, FindGoesOnFromTheLastMatchAndStopsAtTheEnds)
{
    QTextDocument doc;
    // Positions used below: Cat 0, catalog 4, cat 12, the paragraph break 15, scat 16 and CAT 21,
    // with the text ending at 24.
    doc.setPlainText(QStringLiteral("Cat catalog cat\nscat CAT"));
    struct Case {
        const char *name;
        int selFrom, selTo; // the selection searched from
        // As the cases use them, the fields after the text are match case, whole word and search
        // downwards.
        Dialogs::FindRequest request;
        int found; // start of the match, -1 for none
    };
    // A downward search starts at the end of the selection and an upward one at its beginning, so
    // the current match is not found again. From 12 to 15, down with whole words passes the "cat"
    // at 17 inside scat and stops at 21, while up reaches catalog at 4. Searching does not wrap
    // round: from 21 to 24 there is nothing further down.
    const Case cases[] = {
        {"down from the start, any case", 0, 0, {QStringLiteral("cat"), false, false, true}, 0},
        {"down after a match", 0, 3, {QStringLiteral("cat"), false, false, true}, 4},
        {"match case skips Cat", 0, 0, {QStringLiteral("cat"), true, false, true}, 4},
        {"whole word skips catalog", 0, 3, {QStringLiteral("cat"), false, true, true}, 12},
        {"whole word skips scat", 12, 15, {QStringLiteral("cat"), false, true, true}, 21},
        {"up before a match", 12, 15, {QStringLiteral("cat"), false, false, false}, 4},
        {"up with case from the end", 24, 24, {QStringLiteral("CAT"), true, false, false}, 21},
        {"none after the last", 21, 24, {QStringLiteral("cat"), false, false, true}, -1},
        {"none before the first", 0, 3, {QStringLiteral("cat"), false, false, false}, -1},
        {"empty text finds nothing", 0, 0, {QString(), false, false, true}, -1},
    };
    for (const Case &c : cases) {
        const QTextCursor found = TextEditing::find(doc, select(doc, c.selFrom, c.selTo), c.request);
        // A null cursor is the answer for no match, and for an empty search text too.
        if (c.found < 0) {
            EXPECT_TRUE(found.isNull()) << c.name;
        } else {
            ASSERT_FALSE(found.isNull()) << c.name;
            EXPECT_EQ(found.selectionStart(), c.found) << c.name;
            // Together with the start, the length shows that the match itself is selected, so the
            // result can serve as the selection for the next search.
            EXPECT_EQ(found.selectedText().size(), c.request.text.size()) << c.name;
        }
    }
}

TEST(TextEditing, BulletsFollowTheFirstParagraphAndGoWithTheirIndent)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("one\ntwo\nthree\nfour"));
    // Mixed: the second paragraph has bullets already, the first has none: all get them.
    TextEditing::toggleBullets(select(doc, 4, 4));
    ASSERT_NE(blockAt(doc, 1).textList(), nullptr);
    // Position 10 is inside "three", which starts at 8, so that paragraph is only partly selected
    // and still takes part. "four" starts at 14 and must be left alone.
    TextEditing::toggleBullets(select(doc, 0, 10));
    QTextList *list = blockAt(doc, 0).textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
    // The same pointer is expected, not just some list: the paragraphs must share one list,
    // including the second, which had a list of its own before.
    EXPECT_EQ(blockAt(doc, 1).textList(), list);
    EXPECT_EQ(blockAt(doc, 2).textList(), list) << "the paragraph the selection ends in";
    EXPECT_EQ(blockAt(doc, 3).textList(), nullptr);

    // The first has bullets now: all lose theirs, and stand at the left margin again.
    QTextBlockFormat indented = blockAt(doc, 1).blockFormat();
    // Starting from the block's present format matters because setBlockFormat replaces the whole
    // format. Only the margin and the indent are to differ here, so that removing the bullets has
    // something to reset.
    indented.setLeftMargin(30);
    indented.setIndent(2);
    QTextCursor(blockAt(doc, 1)).setBlockFormat(indented);
    TextEditing::toggleBullets(select(doc, 0, 10));
    for (int i = 0; i < 3; ++i) {
        const QTextBlock b = blockAt(doc, i);
        EXPECT_EQ(b.textList(), nullptr) << i;
        EXPECT_EQ(b.blockFormat().indent(), 0) << i;
        EXPECT_EQ(b.blockFormat().leftMargin(), 0) << i;
    }
    // Each press is one undo step.
    doc.undo();
    // A single undo must bring the bullets back even in the last of the three paragraphs. Bullets
    // belong to the block formats, so the plain text is the same throughout.
    EXPECT_NE(blockAt(doc, 2).textList(), nullptr);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("one\ntwo\nthree\nfour"));
}

TEST(TextEditing, DocumentFontReachesFormattedCharactersAsOneUndoStep)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    // A run with its own family, size and colour: a change to the document's default font alone
    // would not reach it, since explicit character properties win over the default.
    QTextCharFormat own;
    own.setFontFamilies(QStringList{QStringLiteral("DejaVu Serif")});
    own.setFontPointSize(20);
    own.setForeground(Qt::red);
    c.insertText(QStringLiteral("plain "));
    c.insertText(QStringLiteral("formatted"), own);
    // Leaves an empty second paragraph, which has no characters and can carry the font only in its
    // block character format.
    c.insertBlock();
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(11);
    font.setItalic(true);
    TextEditing::applyFontToDocument(doc, font, Qt::blue);
    // A cursor reports the format of the character before it. Position 1 reads the "p" of "plain
    // ", and position 8 reads the character at 7, inside "formatted", which starts at 6.
    for (const int pos : {1, 8}) {
        QTextCursor at(&doc);
        at.setPosition(pos);
        const QTextCharFormat f = at.charFormat();
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Sans Mono")) << pos;
        EXPECT_EQ(f.fontPointSize(), 11) << pos;
        EXPECT_TRUE(f.fontItalic()) << pos;
        EXPECT_EQ(f.foreground().color(), QColor(Qt::blue)) << pos;
    }
    EXPECT_EQ(blockAt(doc, 1).charFormat().fontPointSize(), 11) << "an empty paragraph types in it too";
    doc.undo();
    QTextCursor at(&doc);
    at.setPosition(8);
    EXPECT_EQ(at.charFormat().fontPointSize(), 20) << "one undo brings all of it back";
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(Qt::red));
}

TEST(TextEditing, PaperTakesDarkInkForTheSurfaceColourOnly)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat white, red, none;
    white.setForeground(Qt::white);
    red.setForeground(Qt::red);
    c.insertText(QStringLiteral("aaa"), white);
    c.insertText(QStringLiteral("bbb"), red);
    // The empty format is passed explicitly; without it the text would go on in the red of the run
    // before.
    c.insertText(QStringLiteral("ccc"), none);
    TextEditing::prepareForPaper(doc, Qt::white);
    // An absent foreground is returned as an invalid colour. Asking foreground() alone would not
    // do, because the default brush has a valid black colour and could not be told from text
    // explicitly set to black.
    const auto colourAt = [&doc](int pos) {
        QTextCursor at(&doc);
        at.setPosition(pos);
        return at.charFormat().hasProperty(QTextFormat::ForegroundBrush) ? at.charFormat().foreground().color()
                                                                          : QColor();
    };
    // Position 2 falls in "aaa", 5 in "bbb" and 8 in "ccc". The white run must lose its foreground
    // property altogether rather than be given a dark colour.
    EXPECT_FALSE(colourAt(2).isValid()) << "the surface's white prints in the paper's ink";
    EXPECT_EQ(colourAt(5), QColor(Qt::red));
    EXPECT_FALSE(colourAt(8).isValid());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("aaabbbccc"));
}

TEST(TextEditing, FormattingAPlainSaveDropsIsNamed)
{
    // The surface is deliberately not plain: bold, 10 points and white text. Formatting is lost
    // only where it differs from this, not where it differs from Qt's defaults.
    QFont surface(QStringLiteral("DejaVu Sans"));
    surface.setPointSize(10);
    surface.setBold(true);
    const QColor text = Qt::white;
    struct Case {
        const char *name;
        std::function<void(QTextDocument &)> edit;
        // Compared as a list, so the order counts as well: "alignment" comes before "bullets".
        QStringList lost;
    };
    const Case cases[] = {
        {"nothing", [](QTextDocument &) {}, {}},
        {"the surface's own font on everything",
         [&](QTextDocument &d) { TextEditing::applyFontToDocument(d, surface, text); }, {}},
        {"a bold word in a bold surface", [](QTextDocument &d) {
             QTextCharFormat f;
             f.setFontWeight(QFont::Bold);
             // Merging sets the one property named in the format and leaves the others as they
             // were. Bold on "one" therefore equals the surface's own weight and is not reported.
             select(d, 0, 3).mergeCharFormat(f);
         }, {}},
        {"an italic word", [](QTextDocument &d) {
             QTextCharFormat f;
             f.setFontItalic(true);
             select(d, 0, 3).mergeCharFormat(f);
         }, {QStringLiteral("character formats")}},
        {"a red word", [](QTextDocument &d) {
             QTextCharFormat f;
             f.setForeground(Qt::red);
             select(d, 0, 3).mergeCharFormat(f);
         }, {QStringLiteral("character formats")}},
        {"another size", [](QTextDocument &d) {
             QTextCharFormat f;
             f.setFontPointSize(14);
             select(d, 0, 3).mergeCharFormat(f);
         }, {QStringLiteral("character formats")}},
        {"centred and bulleted", [](QTextDocument &d) {
             QTextBlockFormat b;
             b.setAlignment(Qt::AlignHCenter);
             select(d, 0, 0).mergeBlockFormat(b);
             TextEditing::toggleBullets(select(d, 4, 4));
         }, {QStringLiteral("alignment"), QStringLiteral("bullets")}},
        {"left aligned is no formatting", [](QTextDocument &d) {
             // Here the alignment property is present but holds the default value, so a test for
             // mere presence of the property would report it wrongly.
             QTextBlockFormat b;
             b.setAlignment(Qt::AlignLeft);
             select(d, 0, 0).mergeBlockFormat(b);
         }, {}},
    };
    for (const Case &c : cases) {
        // A new document for each case keeps one edit from showing up in the next. "one" covers 0
        // to 3 and "two" starts at 4, which is where the bullets go.
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("one\ntwo"));
        c.edit(doc);
        EXPECT_EQ(TextEditing::formattingLostAsPlain(doc, surface, text), c.lost) << c.name;
    }
}

// What is pasted into a rich text is what the writer writes: no tables, no pictures.
TEST(TextEditing, PasteKeepsOnlyWhatTheWriterWrites)
{
    QTextDocument source;
    // Holds both what must survive (bold, colour, size, list, centring) and what must not (a
    // picture and a table). The cells' text is still expected, only without its table around it.
    source.setHtml(QStringLiteral(
        "<p><b>bold</b> <span style='color:#ff0000; font-size:24px'>red</span> <img src='x.png' width=10></p>"
        "<table><tr><td>cell1</td><td>cell2</td></tr></table>"
        "<ul><li>item1</li><li>item2</li></ul>"
        "<p align='center'>middle</p>"));
    QTextDocument doc;
    QTextCursor at(&doc);
    TextEditing::insertWritable(at, source);

    bool hasTable = false;
    // Qt keeps tables as frames, so a table that came through would be found among the root
    // frame's children.
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        hasTable = hasTable || qobject_cast<QTextTable *>(frame);
    EXPECT_FALSE(hasTable);
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("cell1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("cell2")));
    // Qt stores an inline picture as one U+FFFC character in the text, so the absence of that
    // character shows that no picture was inserted.
    EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter)) << "the picture stays behind";

    int lists = 0;
    bool centred = false;
    bool boldKept = false;
    bool redKept = false;
    // Within a block, a fragment is a run of characters in one format. "bold" and "red" are
    // matched as whole fragments, so their flags stay false if the formatting was lost and the
    // word merged with its neighbours. The size follows from CSS, where 96 pixels are 72 points:
    // 24 * 72 / 96 = 18.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        lists += b.textList() != nullptr;
        if (b.text() == QLatin1String("middle"))
            centred = b.blockFormat().alignment() & Qt::AlignHCenter;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (it.fragment().text() == QLatin1String("bold"))
                boldKept = f.fontWeight() >= QFont::Bold;
            if (it.fragment().text() == QLatin1String("red"))
                redKept = f.foreground().color() == QColor(Qt::red) && f.fontPointSize() == 18;
        }
    }
    EXPECT_EQ(lists, 2) << "both items in their list";
    EXPECT_TRUE(centred);
    EXPECT_TRUE(boldKept);
    EXPECT_TRUE(redKept) << "24 pixels are written as 18 points";
    // The document was empty before the paste, so being empty after one undo proves that the text,
    // lists and formats went in as a single edit.
    doc.undo();
    EXPECT_TRUE(doc.isEmpty()) << "one paste, one undo";
}
