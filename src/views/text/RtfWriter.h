#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a QTextDocument as RTF that word processors and rich edit controls open with the same
// formatting: fonts, sizes, bold, italic, underline, strike-out, colours, alignment, indents,
// tabs, bullets and numbered lists, Unicode text and pictures (as PNG).
class RtfWriter
{
public:
    // Text goes out in codePage (a single- or double-byte page of TextCodePage; 1252 when that
    // is not supported); what the page lacks is written as \u escapes.
    explicit RtfWriter(int codePage = 1252);
    QByteArray write(const QTextDocument &document) const;

private:
    int m_codePage;
};
