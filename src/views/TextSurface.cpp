/*
 * Puts pasted or dropped content at the cursor: bare characters when rich text is not accepted or
 * the source offers neither HTML nor Markdown, otherwise a scratch document passed to
 * TextEditing::insertWritable. A read-only text or a null source changes nothing.
 */
#include "views/TextSurface.h"

#include "views/TextEditing.h"

#include <QMimeData>
#include <QTextDocument>

TextSurface::TextSurface(QWidget *parent) : QTextEdit(parent) {}

void TextSurface::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source)
        return;
    if (!acceptRichText() || !(source->hasHtml() || source->hasFormat(QStringLiteral("text/markdown")))) {
        // Only the characters: formatting and pictures stay behind.
        QTextCursor at = textCursor();
        if (source->hasText())
            at.insertText(source->text());
        setTextCursor(at);
        ensureCursorVisible();
        return;
    }
    QTextDocument pasted;
    pasted.setDefaultFont(document()->defaultFont());
    // HTML wins when the source offers both formats; the Markdown bytes are read as UTF-8.
    if (source->hasHtml())
        pasted.setHtml(source->html());
    else
        pasted.setMarkdown(QString::fromUtf8(source->data(QStringLiteral("text/markdown"))));
    QTextCursor at = textCursor();
    TextEditing::insertWritable(at, pasted);
    setTextCursor(at);
    ensureCursorVisible();
}
