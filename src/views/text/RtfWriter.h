#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a QTextDocument as RTF that word processors and rich edit controls open with the same
// formatting: fonts, sizes, bold, italic, underline, strike-out, colours, alignment, indents,
// tabs, bullets and numbered lists, Unicode text and pictures (as PNG).
class RtfWriter
{
public:
    QByteArray write(const QTextDocument &document) const;
};
