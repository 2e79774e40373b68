/*
 * Searches, edits, inspects and inserts text through Qt cursors, walking documents block by block
 * and fragment by fragment. No state is kept between calls: the surface's font and text colour are
 * passed in where needed. Toggling bullets, changing the font and inserting text each wrap their
 * edits in one edit block, so they form a single undo step; preparing for paper works on a copy
 * and uses none. Paper preparation and the plain-text loss check share one test for text in the
 * surface's own colour, so both agree on what counts as coloured. Insertion builds fresh formats
 * from lists of permitted properties instead of copying the source's.
 */
#include "views/TextEditing.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace TextEditing
{

QTextCursor find(const QTextDocument &document, const QTextCursor &from, const Dialogs::FindRequest &request)
{
    // An empty search text gives the same null cursor as a search without a match.
    if (request.text.isEmpty())
        return {};
    QTextDocument::FindFlags flags;
    if (request.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (request.wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (!request.down)
        flags |= QTextDocument::FindBackward;
    // QTextCursor takes a non-const document, hence the cast; the cursor is only moved here, so
    // the document stays unchanged. With a null `from` it stays at position 0.
    QTextCursor start(const_cast<QTextDocument *>(&document));
    if (!from.isNull())
        start.setPosition(request.down ? from.selectionEnd() : from.selectionStart());
    const QTextCursor found = document.find(request.text, start, flags);
    // Going up, a match that reaches into the one found last is no next match.
    if (!found.isNull() && !request.down && !from.isNull() && from.hasSelection() &&
        found.selectionEnd() > from.selectionStart()) {
        // Example: in "aaa" with 1 to 3 selected, searching up for "aa" finds 0 to 2, which ends
        // past 1 and is rejected. The retry starts at 0, where nothing lies above, and returns a
        // null cursor.
        QTextCursor before = found;
        before.setPosition(found.selectionStart());
        return find(document, before, request);
    }
    return found;
}

namespace
{

// Clears what positions a paragraph from the left; alignment, right margin and spacing stay as
// they were.
void flushLeft(QTextBlockFormat &format)
{
    format.setIndent(0);
    format.setLeftMargin(0);
    format.setTextIndent(0);
}

} // namespace

// The end position counts as touched even at the very start of a paragraph. In "hello" followed by
// "world", a selection from 0 to 6 ends on the first position of "world", so both paragraphs
// change. The cursor is taken by value, so the caller's own selection object is not moved.
void toggleBullets(QTextCursor selection)
{
    QTextDocument *doc = selection.document();
    const QTextBlock first = doc->findBlock(selection.selectionStart());
    const QTextBlock last = doc->findBlock(selection.selectionEnd());
    const bool remove = first.textList() != nullptr;
    selection.beginEditBlock();
    QTextList *list = nullptr;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (QTextList *old = block.textList())
            old->remove(block);
        // Read the format only after leaving the old list. Removal adds the list's indent to the
        // block, which flushLeft then clears, and a format read earlier would still refer to the
        // old list and put the block back into it.
        QTextBlockFormat format = block.blockFormat();
        flushLeft(format);
        QTextCursor at(block);
        at.setBlockFormat(format);
        if (!remove) {
            // The first paragraph creates the list and the later ones join it, so the selection
            // ends up as one list even if its paragraphs came from several.
            if (!list) {
                QTextListFormat bullets;
                bullets.setStyle(QTextListFormat::ListDisc);
                bullets.setIndent(1);
                list = at.createList(bullets);
            } else {
                list->add(block);
            }
        }
        // Tested after the work, so the last paragraph is included and a selection within one
        // paragraph still gets one pass.
        if (block == last)
            break;
    }
    selection.endEditBlock();
}

// Merging overwrites just the properties set here, so links, backgrounds and super- or subscript
// survive.
void applyFontToDocument(QTextDocument &document, const QFont &font, const QColor &colour)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{font.family()});
    // A QFont carries either a point or a pixel size and reports -1 for the other. Pixels are
    // converted at 96 per inch, so 16 pixels become 12 points.
    if (font.pointSizeF() > 0)
        format.setFontPointSize(font.pointSizeF());
    else if (font.pixelSize() > 0)
        format.setFontPointSize(font.pixelSize() * 72.0 / 96.0);
    format.setFontWeight(font.weight());
    format.setFontItalic(font.italic());
    format.setFontUnderline(font.underline());
    format.setFontStrikeOut(font.strikeOut());
    format.setForeground(colour);

    QTextCursor all(&document);
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    // Empty paragraphs keep it for what is typed into them.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        QTextCursor(block).mergeBlockCharFormat(format);
    all.endEditBlock();
    document.setDefaultFont(font);
}

namespace
{

// True for text without a foreground, with an empty brush, or explicitly given the surface's
// colour; the last case cannot be told from uncoloured text.
bool isPlainForeground(const QTextCharFormat &format, const QColor &surfaceText)
{
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return true;
    const QBrush brush = format.foreground();
    return brush.style() == Qt::NoBrush || brush.color() == surfaceText;
}

} // namespace

void prepareForPaper(QTextDocument &copy, const QColor &surfaceText)
{
    QTextCursor at(&copy);
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // Text with no foreground property also passes as plain but has nothing to clear, so
            // it is skipped first.
            if (!format.hasProperty(QTextFormat::ForegroundBrush) || !isPlainForeground(format, surfaceText))
                continue;
            // Without a colour of its own it prints in the paper palette's text colour.
            format.clearForeground();
            at.setPosition(fragment.position());
            at.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // The format is set, not merged: a merge cannot take a property away, so the old
            // foreground would remain.
            at.setCharFormat(format);
        }
    }
}

// Gathers four flags in one walk and turns them into words at the end, so each kind is named at
// most once and in a fixed order, however often it occurs.
QStringList formattingLostAsPlain(const QTextDocument &document, const QFont &surfaceFont, const QColor &surfaceText)
{
    bool bullets = false;
    bool alignment = false;
    bool indents = false;
    bool characters = false;
    const double surfaceSize =
        surfaceFont.pointSizeF() > 0 ? surfaceFont.pointSizeF() : surfaceFont.pixelSize() * 72.0 / 96.0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        if (block.textList())
            bullets = true;
        // The absolute flag is masked out because it does not change which side is meant. Unset
        // and left alignment count as plain; right, centred and justified text is reported.
        const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
        if (align != 0 && align != Qt::AlignLeft)
            alignment = true;
        // List paragraphs are left out, as the bullets entry already reports them.
        if (!block.textList() && (bf.indent() != 0 || bf.leftMargin() != 0 || bf.textIndent() != 0 ||
                                  bf.rightMargin() != 0))
            indents = true;
        // One differing fragment settles the character flag, so later fragments are skipped while
        // the block checks go on.
        for (auto it = block.begin(); !it.atEnd() && !characters; ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            // A property the fragment does not set comes from the surface and is no loss. Weight
            // is compared as bold or not: on a regular surface font, 500 passes and 600 is
            // reported. The size tolerance absorbs rounding from the pixel conversion.
            if ((!families.isEmpty() && families.first() != surfaceFont.family()) ||
                (f.hasProperty(QTextFormat::FontPointSize) && std::abs(f.fontPointSize() - surfaceSize) > 0.01) ||
                (f.hasProperty(QTextFormat::FontWeight) && (f.fontWeight() >= QFont::DemiBold) != surfaceFont.bold()) ||
                (f.hasProperty(QTextFormat::FontItalic) && f.fontItalic() != surfaceFont.italic()) ||
                (f.hasProperty(QTextFormat::TextUnderlineStyle) && f.fontUnderline() != surfaceFont.underline()) ||
                (f.hasProperty(QTextFormat::FontStrikeOut) && f.fontStrikeOut() != surfaceFont.strikeOut()) ||
                !isPlainForeground(f, surfaceText) ||
                (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) ||
                f.verticalAlignment() == QTextCharFormat::AlignSuperScript ||
                f.verticalAlignment() == QTextCharFormat::AlignSubScript || f.isAnchor() || f.isImageFormat())
                characters = true;
        }
    }
    QStringList lost;
    if (characters)
        lost << QStringLiteral("character formats");
    if (alignment)
        lost << QStringLiteral("alignment");
    if (bullets)
        lost << QStringLiteral("bullets");
    if (indents)
        lost << QStringLiteral("indents");
    return lost;
}

namespace
{

// Starts from an empty format and copies the listed properties that are present, so anything else
// is dropped by default. A new property must be added to the list to survive insertion.
QTextCharFormat writableChars(const QTextCharFormat &from)
{
    static const int kept[] = {QTextFormat::FontFamilies,   QTextFormat::FontPointSize,
                               QTextFormat::FontWeight,     QTextFormat::FontItalic,
                               QTextFormat::TextUnderlineStyle, QTextFormat::FontUnderline,
                               QTextFormat::FontStrikeOut,  QTextFormat::ForegroundBrush,
                               QTextFormat::BackgroundBrush, QTextFormat::TextVerticalAlignment,
                               QTextFormat::IsAnchor,       QTextFormat::AnchorHref};
    QTextCharFormat out;
    for (const int property : kept)
        if (from.hasProperty(property))
            out.setProperty(property, from.property(property));
    // Sizes in pixels (common in web pages) become the points the writer writes.
    if (!from.hasProperty(QTextFormat::FontPointSize) && from.hasProperty(QTextFormat::FontPixelSize))
        out.setFontPointSize(from.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0);
    if (!from.hasProperty(QTextFormat::FontFamilies) && from.hasProperty(QTextFormat::FontFamily))
        out.setFontFamilies(QStringList{from.stringProperty(QTextFormat::FontFamily)});
    return out;
}

// The source's list membership is not among the kept properties, since it refers to an object of
// the other document; insertWritable rebuilds it. Indent steps fold into the margin and are not
// set as well, which would count them twice: margin 10 with 2 steps of 40 gives 90.
QTextBlockFormat writableParagraph(const QTextBlockFormat &from, const QTextDocument &source)
{
    static const int kept[] = {QTextFormat::BlockAlignment, QTextFormat::BlockLeftMargin,
                               QTextFormat::BlockRightMargin, QTextFormat::TextIndent,
                               QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin,
                               QTextFormat::TabPositions};
    QTextBlockFormat out;
    for (const int property : kept)
        if (from.hasProperty(property))
            out.setProperty(property, from.property(property));
    // Indent steps are written as the margin they stand for.
    if (from.indent() > 0)
        out.setLeftMargin(from.leftMargin() + from.indent() * source.indentWidth());
    return out;
}

QTextListFormat writableList(const QTextListFormat &from)
{
    QTextListFormat out;
    out.setStyle(from.style());
    // An indent of 0 is raised to 1, so the list stays at least one step in from the margin.
    out.setIndent(std::max(1, from.indent()));
    if (from.hasProperty(QTextFormat::ListNumberPrefix))
        out.setNumberPrefix(from.numberPrefix());
    if (from.hasProperty(QTextFormat::ListNumberSuffix))
        out.setNumberSuffix(from.numberSuffix());
    return out;
}

} // namespace

// Text after the cursor moves into the last inserted paragraph. Inserting the paragraphs X and Y
// between "ab" and "cd" gives "abX" and "Ycd": the first keeps its own paragraph format, the
// second takes Y's. The cursor is a reference and ends up behind the inserted text.
void insertWritable(QTextCursor &at, const QTextDocument &source)
{
    at.beginEditBlock();
    at.removeSelectedText();
    // Maps each source list to its new counterpart, so items separated by ordinary paragraphs
    // still share one list and its numbering.
    QHash<const QTextList *, QTextList *> lists;
    bool first = true;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat paragraph = writableParagraph(block.blockFormat(), source);
        if (!first)
            at.insertBlock(paragraph, writableChars(block.charFormat()));
        // The first paragraph joins the one pasted into, unless that is empty.
        const bool ownParagraph = !first || at.block().length() == 1;
        // A block length of 1 is just the paragraph separator, meaning an empty paragraph, which
        // therefore takes over the source's format and list.
        if (first && ownParagraph)
            at.setBlockFormat(paragraph);
        if (const QTextList *list = block.textList(); list && ownParagraph) {
            if (QTextList *mapped = lists.value(list))
                mapped->add(at.block());
            else
                lists.insert(list, at.createList(writableList(list->format())));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat())
                continue;
            QString text = fragment.text();
            // This character stands in for embedded objects, which are not carried over, so it
            // would be left as a stray mark.
            text.remove(QChar::ObjectReplacementCharacter);
            if (!text.isEmpty())
                at.insertText(text, writableChars(format));
        }
        first = false;
    }
    at.endEditBlock();
}

} // namespace TextEditing
