#pragma once

#include "views/text/TextCodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextListFormat>
#include <QTextOption>
#include <QTextTable>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class QTextDocument;
class QTextList;

// What the rich text reader's parts share: the parser, its group state and its bounds. Each part
// (tokens, groups, characters, paragraphs and lists, tables, pictures) has a file of its own.
namespace rtfread
{

// Deeper groups share their parent's state: no real document nests this far, and the bound keeps
// a file of a million '{' from costing a million state copies.
inline constexpr int kMaxDepth = 512;
inline constexpr int kMaxTabs = 64;
inline constexpr int kMaxNameLength = 256;
// A field instruction longer than this is no instruction a writer makes; the rest is dropped.
inline constexpr int kMaxFieldInstruction = 4096;
inline constexpr qint64 kMaxPicturePixels = 40'000'000;
// Word processors allow 63 columns; the cell bounds keep a file of a million "\\cell\\row" from
// costing a million table cells (a text table's work for a new row grows with its cells).
// Past them, cells are read as tab-separated text.
inline constexpr int kMaxColumns = 64;
inline constexpr qint64 kMaxTableCells = 200'000; // in all tables of the document
inline constexpr qint64 kMaxCellsOfATable = 20'000;
// The width of a column whose row names none: an inch.
inline constexpr int kDefaultColumnTwips = 1440;

// RTF measures in twips (1/1440 inch); the document lays out in pixels of 1/96 inch.
inline double twipsToPixels(int twips)
{
    return twips / 15.0;
}

// The value of a hexadecimal digit, -1 for any other byte.
inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class Dest {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    FieldInstruction,
    ListTable,
    ListOverrideTable,
    LevelText,
    Pn,
};

struct CharState {
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // colour table index; 0 is "auto"
    int background = 0;
    int vertical = 0; // 1 superscript, -1 subscript
    bool hidden = false;
    QString href;
    QByteArray fieldInstruction; // the raw \fldinst group of the field whose result this is
    friend bool operator==(const CharState &, const CharState &) = default;
};

struct PnState {
    bool active = false;
    bool bullet = false;
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
    int level = 0;
    QString prefix;
    QString suffix;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    int listOverride = 0; // \ls, 0 = none
    int listLevel = 0;
    PnState pn;
    bool inTable = false; // \intbl: the paragraph is in a table cell
};

// A cell of a row definition (\trowd ... \cellx): its right edge and how it is merged.
struct RowDefCell {
    int right = 0; // twips
    bool mergedLeft = false; // \clmrg: part of the cell before it
    bool mergedUp = false;   // \clvmrg: part of the cell above
};

// Where a cell of the row being read lies in the table's columns.
struct RowCell {
    int column = 0;
    int span = 1;
    bool mergedLeft = false;
    bool mergedUp = false;
};

struct GroupState {
    Dest dest = Dest::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;
    bool pictureGroup = false; // this group holds a \pict whose data ends with it
    bool listGroup = false;    // this group is one \list of the list table
    bool pnGroup = false;      // this group is a {\*\pn ...}: its settings go to the paragraph
    bool levelTextGroup = false; // this group is the \leveltext of a list level
    bool picturePart = false; // the \pict of this group opened it, so the group is the picture
    // Where the group starts in the data ('{'), and what of it is kept as its bytes.
    qsizetype start = 0;
    qint64 shownAtStart = 0; // what the document had shown when the group began
    enum class Keep { None, Inline, Stylesheet, Document, Section, FieldInstruction } keep = Keep::None;
    bool fieldGroup = false; // this group is a \field
    int words = 0;           // control words of this group so far
    bool hadText = false;    // text of this group so far
};

struct FontEntry {
    QString name;
    int charset = 0;
    int codePage = 0; // \cpg, 0 when the font names none
};

struct ListDefinition {
    QList<int> levelFormats; // \levelnfc per level
    // The text around a level's number, from its \leveltext; nothing when the level has none.
    QList<std::optional<std::pair<QString, QString>>> levelAffixes;
};

QTextListFormat::Style styleForLevelFormat(int nfc);
// A level text is its length, then the text with the numbers of the levels as bytes 0 to 8:
// what stands before the first number and after the last one frames this level's number.
std::optional<std::pair<QString, QString>> levelAffixes(const QString &levelText);
// Whether a group's first thing is its control word ("{\\word" or "{\\*\\word"): only then is
// the group, written back as it is, read as the same group.
bool opensWithWord(QByteArrayView group);
int codePageForCharset(int charset, int documentCodePage);
// A device-independent bitmap is a BMP file without its 14-byte file header, which tells where
// the pixels start: after the info header, the colour masks and the palette.
QImage dibImage(const QByteArray &dib);
// Whether a field's instruction makes a hyperlink (an anchor of the document, not a kept field).
bool isHyperlink(const QString &instruction);

class Parser
{
public:
    Parser(QByteArrayView data, QTextDocument &document, int defaultCodePage)
        : m_data(data), m_document(document), m_cursor(&document), m_documentCodePage(defaultCodePage)
    {
    }

    void run();
    int documentCodePage() const { return m_documentCodePage; }
    const QStringList &losses() const { return m_losses; }
    bool keptInline() const { return m_keptInline; }

private:
    GroupState &state() { return m_states.back(); }
    // The group around the current one (the current one at the outermost level).
    GroupState &parentState() { return m_states.size() >= 2 ? m_states[m_states.size() - 2] : m_states.back(); }

    // Tokens: control words and symbols, destinations and the bytes they skip.
    void controlWord(QByteArrayView word, bool hasParam, int param);
    void controlSymbol(char symbol);
    void destinationWord(QByteArrayView word);
    void skipBinary(int length);
    bool consumeSkip();

    // Groups, and the destinations kept as their own bytes.
    void pushGroup();
    void popGroup();
    void noteSkipped(QByteArrayView word);
    // A skipped destination of the text is kept as its bytes when it opens its group; else it
    // is named among the losses.
    void keepOrLose(QByteArrayView word);
    void keepGroup(const GroupState &closing, const GroupState &parent);
    void insertKept(const QByteArray &bytes, const GroupState &parent);
    void storeKept();
    // The group's bytes from its '{' to where the reader stands.
    QByteArray groupBytes(const GroupState &group) const;
    void fieldWord(GroupState &s);
    void fieldResult(GroupState &s);
    void fieldInstructionWord(QByteArrayView word, bool hasParam, int param);

    // Characters, their formatting, fonts and colours.
    void textByte(uchar byte);
    void hexByte(uchar byte);
    void character(char16_t c);
    void flushText();
    QTextCharFormat charFormat(const CharState &c) const;
    int currentCodePage() const;
    // The character of a byte of text; nothing while a double-byte character waits for its trail.
    std::optional<char16_t> decodeByte(uchar byte);
    // \uN: the character N where the destination takes text, then its fallback bytes skipped.
    void unicodeCharacter(int param);
    void appendFontName(QChar c);
    void appendFieldInstruction(QChar c);
    // The font table's entry read so far becomes the font of its number.
    bool storeFontEntry();
    void fontTableWord(QByteArrayView word, bool hasParam, int param);
    void colorTableWord(QByteArrayView word, int param);
    // Each returns whether it knew the word.
    bool documentWord(QByteArrayView word, bool hasParam, int param);
    bool specialCharacter(QByteArrayView word);
    bool characterWord(QByteArrayView word, bool hasParam, int param, bool on);

    // Paragraphs and lists.
    void endParagraph();
    void applyParagraph(QTextBlock block);
    bool paragraphWord(QByteArrayView word, int param);
    void listTableWord(QByteArrayView word, int param);
    void listOverrideWord(QByteArrayView word, int param);
    void levelTextWord(QByteArrayView word, bool hasParam, int param);
    void pnWord(QByteArrayView word, int param);
    void pnText(QByteArrayView word);

    // Pictures.
    void finishPicture(bool closed = false);
    void pictureWord(QByteArrayView word, bool hasParam, int param);
    void insertOriginal(const QImage &image, const QByteArray &data);
    void insertOriginal(const QImage &image, const QByteArray &data, double width, double height);
    std::pair<double, double> shownSize(QSize natural) const;
    // The image as a resource of the document, in a format that shows it at width x height pixels.
    QTextImageFormat imageFormat(const QImage &image, double width, double height);
    void unshownPicture(const QString &loss);
    void insertPicture(const QTextImageFormat &format);
    void insertMetafile(const QByteArray &data);

    // Tables: the cursor goes into the cell being read, or out of the table, as the text's
    // paragraph is in a table or not.
    bool tableWord(QByteArrayView word, int param, bool on);
    void placeCursor(bool inTable);
    void enterCell();
    void startRow();
    void endCell();
    void endRow();
    void leaveTable();
    bool tablesAsText() const { return m_tableCells > kMaxTableCells || m_cellsOfTable > kMaxCellsOfATable; }
    // Whether text of a paragraph goes into a table. After a \row, \intbl holds on until \pard,
    // but only a new row definition, an \intbl or a \cell start another row: text that follows a
    // table without them is the paragraph after it.
    bool inTable(const ParaState &p) const { return p.inTable && !m_afterRow; }
    void markTableEdge(QTextBlock block);
    // (The document's frames are not yet up to date while it is read: the cursor cannot tell.)
    bool rightAfterTable(const QTextBlock &block) const
    {
        return m_lastTable && block.position() == m_lastTable->lastPosition() + 1;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    QTextDocument &m_document;
    QTextCursor m_cursor;
    std::vector<GroupState> m_states;
    int m_extraDepth = 0; // groups beyond kMaxDepth
    int m_documentCodePage;
    int m_cachedPageNumber = 0;
    std::optional<TextCodePage> m_cachedPage;
    int m_leadByte = -1; // first byte of a double-byte character, until its trail byte comes
    int m_defaultFont = 0;
    bool m_pendingStar = false;
    int m_pendingSkip = 0;

    QHash<int, FontEntry> m_fonts;
    int m_tableFont = -1;
    FontEntry m_tableEntry;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    QString m_pending;
    CharState m_pendingChars;
    bool m_pendingInTable = false;

    std::vector<RowDefCell> m_rowDef;
    int m_rowLeft = 0; // \trleft
    bool m_nextMergedLeft = false, m_nextMergedUp = false;
    QTextTable *m_table = nullptr;
    QTextTable *m_lastTable = nullptr;
    std::vector<int> m_grid; // right edges of the table's columns, in twips
    int m_gridLeft = 0;
    int m_row = -1;
    bool m_rowOpen = false;
    std::vector<RowCell> m_rowCells;
    int m_cellIndex = 0;
    bool m_inCell = false; // the cursor is in the cell m_cellIndex
    bool m_afterRow = false;
    qint64 m_tableCells = 0;
    qint64 m_cellsOfTable = 0; // of the table being read; more of the same table are text
    bool m_paragraphHasContent = false;

    QByteArray m_picture;
    QByteArray m_pictureType;
    QByteArray m_pictureKind; // the control word of a kind we do not show
    QByteArray m_pictureGroup; // the whole \pict group, while it is finished
    int m_picWidth = 0, m_picHeight = 0, m_picGoalWidth = 0, m_picGoalHeight = 0;
    int m_picScaleX = 100, m_picScaleY = 100;
    int m_pictureCount = 0;
    int m_hexHigh = -1;

    QString m_fieldInstruction;
    QByteArray m_fieldInstructionGroup;
    // What the document has shown so far (characters, pictures, kept groups, and the ends of
    // paragraphs, cells and rows), and how much of it was there when the last \field began: a
    // group kept whole must have shown nothing, or writing it back would show that part twice.
    qint64 m_shown = 0;
    qint64 m_shownAtField = 0;
    QVariantList m_stylesheetGroups, m_documentGroups, m_sectionGroups;
    bool m_keptAny = false;
    bool m_keptInline = false;
    QString m_levelText;
    QStringList m_losses;
    void lose(const QString &what)
    {
        if (!m_losses.contains(what))
            m_losses.append(what);
    }

    QHash<int, ListDefinition> m_listDefinitions;
    ListDefinition m_currentList;
    int m_currentListId = 0;
    int m_overrideListId = 0;
    QHash<int, int> m_overrideToList;
    // Guarded: the document deletes a list whose last block leaves it (a cell taking the
    // paragraph over), and a later item of the same key then starts a new one.
    QHash<QString, QPointer<QTextList>> m_lists;
    QString m_lastListKey;
};

} // namespace rtfread
