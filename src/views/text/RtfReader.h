#pragma once

#include <QByteArrayView>
#include <QStringList>

class QTextDocument;

// Reads rich text (RTF 1.x, as word processors and rich edit controls write it) into a
// QTextDocument: fonts, colours, character and paragraph formatting, bullets and numbered lists,
// tabs, line breaks, Unicode and code-page characters, tables (as text tables, with their column
// widths and merged cells), PNG/JPEG pictures and WMF/EMF pictures (kept as their bytes). Everything else is skipped and named in the result. Damaged input gives a best-effort document; nesting, sizes and work are bounded by the
// input's own size.
class RtfReader
{
public:
    // Properties of a picture's image format that keep a metafile picture as it was in the file
    // (it is shown drawn into an image): its bytes, its \pict kind such as "wmetafile8", and its
    // \picw and \pich.
    static constexpr int kOriginalPictureBytes = 0x100000 + 1; // QTextFormat::UserProperty + 1
    static constexpr int kOriginalPictureKind = 0x100000 + 2;
    static constexpr int kOriginalPictureWidth = 0x100000 + 3;
    static constexpr int kOriginalPictureHeight = 0x100000 + 4;
    // Property of the empty paragraph a document keeps before a table at its start or after one
    // at its end: the file has no such paragraph, so it is not written back.
    static constexpr int kTableEdgeParagraph = 0x100000 + 5;

    // What the document cannot show is kept as the file's own RTF groups and written back where
    // it was. An invisible character (U+FFFC of object type kKeptGroupObject, drawn as nothing)
    // stands where a group such as a footnote, a bookmark or an embedded object was, and carries
    // the group's bytes in kKeptGroup.
    static constexpr int kKeptGroupObject = 0x1000 + 1; // QTextFormat::UserObject + 1
    static constexpr int kKeptGroup = 0x100000 + 6;
    // Set on such a character when the group stood in hidden text (\v), which its bytes assume.
    static constexpr int kKeptGroupHidden = 0x100000 + 14;
    // The text of a field's result carries the field's \fldinst group (hyperlinks excepted,
    // which are anchors of the document).
    static constexpr int kFieldInstruction = 0x100000 + 7;
    // Properties of the root frame's format (gone with the document's content when it is
    // cleared): the document's own groups, each a QVariantList of QByteArray — the stylesheet,
    // written before the list table; the document's properties and variables, after it; the
    // headers and footers, at the start of the text — and, when any group is kept, the file's
    // font table (a QVariantList of {number, charset, code page, name}), its \deff and its colour
    // table (a QVariantList of QColor, invalid for "auto"), which the groups refer to by number.
    static constexpr int kStylesheetGroups = 0x100000 + 8;
    static constexpr int kDocumentGroups = 0x100000 + 9;
    static constexpr int kSectionGroups = 0x100000 + 10;
    static constexpr int kFontTable = 0x100000 + 11;
    static constexpr int kDefaultFont = 0x100000 + 12;
    static constexpr int kColorTable = 0x100000 + 13;

    // The code page of \'hh bytes when the file names none (its \ansicpg or its fonts' charsets).
    explicit RtfReader(int defaultCodePage = 1252) : m_defaultCodePage(defaultCodePage) {}

    // True when the data starts like an RTF file ("{\rtf", after blanks).
    static bool looksLikeRtf(QByteArrayView data);

    struct Result {
        int codePage = 1252; // the file's code page of \'hh bytes: its \ansicpg, else the default
        // What the file holds that the document cannot (such as "embedded objects"), in the
        // order first met, for the question before a save that would lose it.
        QStringList losses;
    };

    // Replaces the document's content. Throws GlimError when the data is not RTF at all.
    Result read(QByteArrayView data, QTextDocument &document) const;

private:
    int m_defaultCodePage;
};
