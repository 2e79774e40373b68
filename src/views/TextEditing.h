#pragma once

#include "shell/Dialogs.h"

#include <QColor>
#include <QFont>
#include <QTextCursor>

class QTextDocument;

// The editing operations of the text surface that work on its document alone,
// so that they are tested without a window.
namespace TextEditing
{

// The next match of `request` from `from` (after its selection going down, before
// it going up); a null cursor when there is none. No wrap-around: the search ends
// at the start or end of the text, where the user is told so.
QTextCursor find(const QTextDocument &document, const QTextCursor &from, const Dialogs::FindRequest &request);

// Bullets on the paragraphs the selection touches (or the one with the insertion
// point). The first paragraph decides: it has bullets, so all lose theirs and
// return to the left margin; it has none, so all become one bulleted list.
void toggleBullets(QTextCursor selection);

// The whole document in `font` and `colour`, as one undo step: characters that
// carry a font or colour of their own take these too.
void applyFontToDocument(QTextDocument &document, const QFont &font, const QColor &colour);

// Makes a copy of the surface's document ready for paper: text in the surface's
// own text colour (light on the dark screen by design) prints dark; colours given
// to characters print as they are.
void prepareForPaper(QTextDocument &copy, const QColor &surfaceText);

// What a plain-text save of the document drops, in the user's words: empty when
// the text has no formatting beyond the surface's font and colour.
QStringList formattingLostAsPlain(const QTextDocument &document, const QFont &surfaceFont,
                                  const QColor &surfaceText);

// Inserts at `at` the text of `source` with only what the rich-text writer writes:
// characters' fonts, sizes, styles, colours, super/subscript and links; paragraphs'
// alignment, indents, spacing, tabs, bullets and numbering. Tables, frames,
// pictures and rules from elsewhere are left behind (table cells become
// paragraphs of their own).
void insertWritable(QTextCursor &at, const QTextDocument &source);

} // namespace TextEditing
