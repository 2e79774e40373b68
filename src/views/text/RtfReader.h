#pragma once

#include <QByteArrayView>

class QTextDocument;

// Reads rich text (RTF 1.x, as word processors and rich edit controls write it) into a
// QTextDocument: fonts, colours, character and paragraph formatting, bullets and numbered lists,
// tabs, line breaks, Unicode and code-page characters, and PNG/JPEG pictures. Everything else is
// skipped. Damaged input gives a best-effort document; nesting, sizes and work are bounded by the
// input's own size.
class RtfReader
{
public:
    // The code page of \'hh bytes when the file names none (its \ansicpg or its fonts' charsets).
    explicit RtfReader(int defaultCodePage = 1252) : m_defaultCodePage(defaultCodePage) {}

    // True when the data starts like an RTF file ("{\rtf", after blanks).
    static bool looksLikeRtf(QByteArrayView data);

    // Replaces the document's content. Throws GlimError when the data is not RTF at all.
    void read(QByteArrayView data, QTextDocument &document) const;

private:
    int m_defaultCodePage;
};
