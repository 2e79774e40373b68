#include "views/text/RtfReader.h"

#include "core/GlimError.h"
#include "picture/PictureBuffer.h"
#include "picture/metafile/Metafile.h"
#include "views/text/TextCodePage.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QAbstractTextDocumentLayout>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QVariant>
#include <QUrl>
#include <optional>
#include <vector>

namespace
{

// Lays out and draws the characters that stand for kept groups: as nothing.
class KeptGroupHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override { return {0, 0}; }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};

// Deeper groups share their parent's state: no real document nests this far, and the bound keeps
// a file of a million '{' from costing a million state copies.
constexpr int kMaxDepth = 512;
constexpr int kMaxTabs = 64;
constexpr int kMaxNameLength = 256;
constexpr qint64 kMaxPicturePixels = 40'000'000;
// Word processors allow 63 columns; the cell bounds keep a file of a million "\\cell\\row" from
// costing a million table cells (a text table's work for a new row grows with its cells).
// Past them, cells are read as tab-separated text.
constexpr int kMaxColumns = 64;
constexpr qint64 kMaxTableCells = 200'000; // in all tables of the document
constexpr qint64 kMaxCellsOfATable = 20'000;
// The width of a column whose row names none: an inch.
constexpr int kDefaultColumnTwips = 1440;

// RTF measures in twips (1/1440 inch); the document lays out in pixels of 1/96 inch.
double twipsToPixels(int twips)
{
    return twips / 15.0;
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

QTextListFormat::Style styleForLevelFormat(int nfc)
{
    switch (nfc) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
    case 255:
        return QTextListFormat::ListDisc;
    default:
        return QTextListFormat::ListDecimal;
    }
}

// A level text is its length, then the text with the numbers of the levels as bytes 0 to 8:
// what stands before the first number and after the last one frames this level's number.
std::optional<std::pair<QString, QString>> levelAffixes(const QString &levelText)
{
    if (levelText.isEmpty())
        return std::nullopt;
    const QString text = levelText.mid(1, levelText.at(0).unicode());
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() <= 8) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return std::nullopt; // a bullet
    return std::make_pair(text.left(first), text.mid(last + 1));
}

// Whether a group's first thing is its control word ("{\\word" or "{\\*\\word"): only then is
// the group, written back as it is, read as the same group.
bool opensWithWord(QByteArrayView group)
{
    if (group.size() < 3)
        return false;
    qsizetype i = 1;
    auto blanks = [&] {
        while (i < group.size() && (group[i] == '\r' || group[i] == '\n'))
            ++i;
    };
    blanks();
    if (group.sliced(i).startsWith("\\*")) {
        i += 2;
        blanks();
    }
    return i + 1 < group.size() && group[i] == '\\' && QChar::isLetter(uchar(group[i + 1])) && uchar(group[i + 1]) < 0x80;
}

int codePageForCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
    case 255:
        return 437;
    default:
        // ANSI, default and symbol fonts, and the pages we carry no table for.
        return documentCodePage;
    }
}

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
    void pushGroup();
    void popGroup();
    void controlWord(QByteArrayView word, bool hasParam, int param);
    void controlSymbol(char symbol);
    void destinationWord(QByteArrayView word);
    void noteSkipped(QByteArrayView word);
    // A skipped destination of the text is kept as its bytes when it opens its group; else it
    // is named among the losses.
    void keepOrLose(QByteArrayView word);
    void textByte(uchar byte);
    void hexByte(uchar byte);
    void character(char16_t c);
    void flushText();
    void endParagraph();
    void finishPicture(bool closed = false);
    void insertKept(const QByteArray &bytes, const GroupState &parent);
    void insertOriginal(const QImage &image, const QByteArray &data);
    void insertOriginal(const QImage &image, const QByteArray &data, double width, double height);
    std::pair<double, double> shownSize(QSize natural) const;
    void unshownPicture(const QString &loss);
    void keepGroup(const GroupState &closing, const GroupState &parent);
    QTextCharFormat charFormat(const CharState &c) const;
    void storeKept();
    void insertPicture(const QTextImageFormat &format);
    void insertMetafile(const QByteArray &data);
    void applyParagraph(QTextBlock block);
    // Tables: the cursor goes into the cell being read, or out of the table, as the text's
    // paragraph is in a table or not.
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
    int currentCodePage() const;
    // The character of a byte of text; nothing while a double-byte character waits for its trail.
    std::optional<char16_t> decodeByte(uchar byte);
    void skipBinary(int length);
    bool consumeSkip();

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
    QHash<QString, QTextList *> m_lists;
    QString m_lastListKey;
};

void Parser::run()
{
    m_document.clear();
    m_cursor = QTextCursor(&m_document);
    m_states.emplace_back();
    const char *d = m_data.data();
    const qsizetype n = m_data.size();
    while (m_pos < n) {
        const char c = d[m_pos];
        if (c == '{') {
            ++m_pos;
            m_pendingSkip = 0;
            pushGroup();
        } else if (c == '}') {
            ++m_pos;
            m_pendingSkip = 0;
            popGroup();
        } else if (c == '\\') {
            ++m_pos;
            if (m_pos >= n)
                break;
            const char next = d[m_pos];
            if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
                const qsizetype start = m_pos;
                while (m_pos < n &&
                       ((d[m_pos] >= 'a' && d[m_pos] <= 'z') || (d[m_pos] >= 'A' && d[m_pos] <= 'Z')))
                    ++m_pos;
                const QByteArrayView word = m_data.sliced(start, std::min<qsizetype>(m_pos - start, 32));
                bool hasParam = false;
                bool negative = false;
                qint64 value = 0;
                if (m_pos < n && d[m_pos] == '-' && m_pos + 1 < n && d[m_pos + 1] >= '0' &&
                    d[m_pos + 1] <= '9') {
                    negative = true;
                    ++m_pos;
                }
                while (m_pos < n && d[m_pos] >= '0' && d[m_pos] <= '9') {
                    hasParam = true;
                    if (value < 100'000'000'000LL)
                        value = value * 10 + (d[m_pos] - '0');
                    ++m_pos;
                }
                if (m_pos < n && d[m_pos] == ' ')
                    ++m_pos;
                value = std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX);
                controlWord(word, hasParam, static_cast<int>(value));
            } else if (next == '\'') {
                ++m_pos;
                int v = 0;
                int digits = 0;
                while (digits < 2 && m_pos < n) {
                    const int h = QChar::fromLatin1(d[m_pos]).isDigit()  ? d[m_pos] - '0'
                                  : (d[m_pos] >= 'a' && d[m_pos] <= 'f') ? d[m_pos] - 'a' + 10
                                  : (d[m_pos] >= 'A' && d[m_pos] <= 'F') ? d[m_pos] - 'A' + 10
                                                                         : -1;
                    if (h < 0)
                        break;
                    v = v * 16 + h;
                    ++digits;
                    ++m_pos;
                }
                if (!consumeSkip())
                    hexByte(static_cast<uchar>(v));
            } else {
                ++m_pos;
                controlSymbol(next);
            }
        } else if (c == '\r' || c == '\n') {
            ++m_pos;
        } else {
            ++m_pos;
            if (!consumeSkip())
                textByte(static_cast<uchar>(c));
        }
    }
    // Unclosed groups (a cut file) end here; what was read so far is kept.
    if (state().pictureGroup)
        finishPicture();
    flushText();
    if (m_table)
        leaveTable();
    storeKept();
    if (m_paragraphHasContent || !m_cursor.block().text().isEmpty()) {
        applyParagraph(m_cursor.block());
    } else if (m_document.blockCount() > 1 && rightAfterTable(m_cursor.block())) {
        markTableEdge(m_cursor.block());
    } else if (m_document.blockCount() > 1) {
        // The \par that closes the last paragraph opens no new one.
        m_cursor.deletePreviousChar();
    }
}

bool Parser::consumeSkip()
{
    if (m_pendingSkip <= 0)
        return false;
    --m_pendingSkip;
    return true;
}

void Parser::pushGroup()
{
    m_pendingStar = false;
    m_leadByte = -1;
    if (int(m_states.size()) >= kMaxDepth) {
        ++m_extraDepth;
        return;
    }
    GroupState copy = state();
    copy.pictureGroup = false;
    copy.listGroup = false;
    copy.pnGroup = false;
    copy.levelTextGroup = false;
    copy.picturePart = false;
    copy.start = m_pos - 1;
    copy.shownAtStart = m_shown;
    copy.keep = GroupState::Keep::None;
    copy.fieldGroup = false;
    copy.words = 0;
    copy.hadText = false;
    m_states.push_back(std::move(copy));
}

void Parser::popGroup()
{
    m_pendingStar = false;
    m_leadByte = -1;
    if (m_extraDepth > 0) {
        --m_extraDepth;
        return;
    }
    if (m_states.size() <= 1)
        return; // a stray '}' past the end of the document
    GroupState &closing = state();
    if (closing.pictureGroup)
        finishPicture(true);
    if (closing.dest == Dest::FontTable && m_tableFont >= 0 && !m_tableEntry.name.trimmed().isEmpty()) {
        m_fonts.insert(m_tableFont, {m_tableEntry.name.trimmed(), m_tableEntry.charset, m_tableEntry.codePage});
        m_tableEntry.name.clear();
    }
    if (closing.levelTextGroup && !m_currentList.levelAffixes.isEmpty())
        m_currentList.levelAffixes.back() = levelAffixes(m_levelText);
    if (closing.listGroup) {
        m_listDefinitions.insert(m_currentListId, m_currentList);
        m_currentList = {};
        m_currentListId = 0;
    }
    if (closing.keep != GroupState::Keep::None || closing.fieldGroup)
        keepGroup(closing, m_states[m_states.size() - 2]);
    const bool pn = closing.pnGroup;
    const PnState pnState = closing.para.pn;
    if (closing.dest != Dest::Text && m_states[m_states.size() - 2].dest == Dest::Text)
        flushText();
    m_states.pop_back();
    if (pn) {
        state().para.pn = pnState;
        state().para.pn.active = true;
    }
}

void Parser::skipBinary(int length)
{
    const qsizetype count = std::clamp<qsizetype>(length, 0, m_data.size() - m_pos);
    if (state().dest == Dest::Picture && state().pictureGroup && m_picture.size() + count <= m_data.size())
        m_picture.append(m_data.sliced(m_pos, count).toByteArray());
    m_pos += count;
}

int Parser::currentCodePage() const
{
    const GroupState &s = m_states.back();
    // A font's name is written in the font's own code page.
    const FontEntry *entry = nullptr;
    if (s.dest == Dest::FontTable) {
        entry = &m_tableEntry;
    } else {
        const int font = s.chars.font >= 0 ? s.chars.font : m_defaultFont;
        const auto it = m_fonts.constFind(font);
        if (it == m_fonts.constEnd())
            return m_documentCodePage;
        entry = &*it;
    }
    if (entry->codePage > 0)
        return entry->codePage;
    return codePageForCharset(entry->charset, m_documentCodePage);
}

std::optional<char16_t> Parser::decodeByte(uchar byte)
{
    if (byte < 0x80 && m_leadByte < 0)
        return byte;
    const int number = currentCodePage();
    if (number != m_cachedPageNumber) {
        m_cachedPage = TextCodePage::byNumber(number);
        m_cachedPageNumber = number;
    }
    if (!m_cachedPage)
        return byte;
    if (m_leadByte >= 0) {
        const uchar lead = static_cast<uchar>(std::exchange(m_leadByte, -1));
        return m_cachedPage->decode(lead, byte);
    }
    if (m_cachedPage->isLeadByte(byte)) {
        m_leadByte = byte;
        return std::nullopt;
    }
    return m_cachedPage->decode(byte);
}

void Parser::textByte(uchar byte)
{
    GroupState &s = state();
    switch (s.dest) {
    case Dest::Text:
        // A trail byte of a double-byte character may be written as a plain character.
        if (byte >= 0x80 || m_leadByte >= 0)
            hexByte(byte);
        else if (byte >= 0x20 || byte == '\t')
            character(byte);
        return;
    case Dest::FontTable:
        if (byte == ';' && m_leadByte < 0) {
            if (m_tableFont >= 0 && !m_tableEntry.name.trimmed().isEmpty())
                m_fonts.insert(m_tableFont, {m_tableEntry.name.trimmed(), m_tableEntry.charset,
                                             m_tableEntry.codePage});
            m_tableEntry.name.clear();
        } else if (m_tableEntry.name.size() < kMaxNameLength) {
            hexByte(byte);
        }
        return;
    case Dest::ColorTable:
        if (byte == ';') {
            m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        return;
    case Dest::Picture:
        if (s.pictureGroup) {
            int h = -1;
            if (byte >= '0' && byte <= '9')
                h = byte - '0';
            else if (byte >= 'a' && byte <= 'f')
                h = byte - 'a' + 10;
            else if (byte >= 'A' && byte <= 'F')
                h = byte - 'A' + 10;
            if (h < 0)
                return;
            if (m_hexHigh < 0) {
                m_hexHigh = h;
            } else {
                m_picture.append(static_cast<char>(m_hexHigh * 16 + h));
                m_hexHigh = -1;
            }
        }
        return;
    case Dest::FieldInstruction:
        if (m_fieldInstruction.size() < 4096)
            m_fieldInstruction.append(QChar::fromLatin1(char(byte)));
        return;
    case Dest::LevelText:
        if (byte != ';' && m_levelText.size() < 64)
            m_levelText.append(QChar(byte));
        return;
    case Dest::Pn:
    case Dest::ListTable:
    case Dest::ListOverrideTable:
    case Dest::Skip:
        return;
    }
}

// A byte of text in the current code page (from \'hh or, against the format, raw 8-bit text).
void Parser::hexByte(uchar byte)
{
    const Dest dest = state().dest;
    if (dest == Dest::LevelText) {
        // The length and the level placeholders are bytes below 0x20, written as \'hh.
        if (m_levelText.size() < 64)
            m_levelText.append(byte < 0x80 ? QChar(byte) : QChar(decodeByte(byte).value_or(u'?')));
        return;
    }
    if (dest != Dest::Text && dest != Dest::FontTable && dest != Dest::FieldInstruction)
        return;
    const std::optional<char16_t> decoded = decodeByte(byte);
    if (!decoded)
        return;
    const char16_t c = *decoded;
    if (dest == Dest::FontTable) {
        if (m_tableEntry.name.size() < kMaxNameLength)
            m_tableEntry.name.append(QChar(c));
    } else if (dest == Dest::FieldInstruction) {
        if (m_fieldInstruction.size() < 4096)
            m_fieldInstruction.append(QChar(c));
    } else {
        character(c);
    }
}

void Parser::character(char16_t c)
{
    GroupState &s = state();
    if (s.dest == Dest::FontTable) {
        if (m_tableEntry.name.size() < kMaxNameLength)
            m_tableEntry.name.append(QChar(c));
        return;
    }
    if (s.dest != Dest::Text || s.chars.hidden)
        return;
    s.hadText = true;
    ++m_shown;
    if (!m_pending.isEmpty() && (!(s.chars == m_pendingChars) || inTable(s.para) != m_pendingInTable))
        flushText();
    if (m_pending.isEmpty()) {
        m_pendingChars = s.chars;
        m_pendingInTable = inTable(s.para);
    }
    m_pending.append(QChar(c));
    m_paragraphHasContent = true;
}

void Parser::flushText()
{
    if (m_pending.isEmpty())
        return;
    placeCursor(m_pendingInTable);
    m_cursor.insertText(m_pending, charFormat(m_pendingChars));
    m_pending.clear();
}

QTextCharFormat Parser::charFormat(const CharState &c) const
{
    QTextCharFormat format;
    const int font = c.font >= 0 ? c.font : m_defaultFont;
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd())
        format.setFontFamilies(QStringList{it->name});
    format.setFontPointSize(c.halfPoints / 2.0);
    format.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(c.italic);
    format.setFontUnderline(c.underline);
    format.setFontStrikeOut(c.strike);
    if (c.foreground > 0 && c.foreground < m_colors.size() && m_colors[c.foreground].isValid())
        format.setForeground(m_colors[c.foreground]);
    if (c.background > 0 && c.background < m_colors.size() && m_colors[c.background].isValid())
        format.setBackground(m_colors[c.background]);
    if (c.vertical != 0)
        format.setVerticalAlignment(c.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                   : QTextCharFormat::AlignSubScript);
    if (!c.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(c.href);
    }
    if (!c.fieldInstruction.isEmpty())
        format.setProperty(RtfReader::kFieldInstruction, c.fieldInstruction);
    return format;
}

void Parser::keepGroup(const GroupState &closing, const GroupState &parent)
{
    using Keep = GroupState::Keep;
    // A group that showed something of itself (text of a result inside it) is not kept: it
    // would come twice.
    if (m_shown != closing.shownAtStart)
        return;
    const QByteArray bytes = m_data.sliced(closing.start, std::max<qsizetype>(m_pos - closing.start, 0)).toByteArray();
    if (!opensWithWord(bytes)) {
        if (closing.keep != Keep::None && closing.keep != Keep::FieldInstruction)
            lose(QStringLiteral("parts it cannot read"));
        return;
    }
    switch (closing.keep) {
    case Keep::FieldInstruction:
        m_fieldInstructionGroup = bytes;
        return;
    case Keep::Stylesheet:
        m_stylesheetGroups.append(bytes);
        m_keptAny = true;
        return;
    case Keep::Document:
        m_documentGroups.append(bytes);
        m_keptAny = true;
        return;
    case Keep::Section:
        m_sectionGroups.append(bytes);
        m_keptAny = true;
        return;
    case Keep::Inline:
    case Keep::None:
        break;
    }
    if (closing.keep == Keep::None) {
        // A field whose result shows nothing (a page number not yet updated) is kept whole.
        const QString inst = m_fieldInstruction.trimmed();
        if (!closing.fieldGroup || m_shown != m_shownAtField || inst.isEmpty() ||
            inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
            return;
        if (parent.dest != Dest::Text) {
            lose(QStringLiteral("fields (their results stay as text)"));
            return;
        }
    }
    insertKept(bytes, parent);
}

void Parser::insertKept(const QByteArray &bytes, const GroupState &parent)
{
    flushText();
    placeCursor(inTable(parent.para));
    QTextCharFormat format = charFormat(parent.chars);
    format.setObjectType(RtfReader::kKeptGroupObject);
    format.setProperty(RtfReader::kKeptGroup, bytes);
    if (parent.chars.hidden)
        format.setProperty(RtfReader::kKeptGroupHidden, true);
    m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    m_paragraphHasContent = true;
    ++m_shown;
    m_keptAny = true;
    m_keptInline = true;
}

// A picture the document cannot show is kept as its \pict group where that group is whole.
void Parser::unshownPicture(const QString &loss)
{
    if (!m_pictureGroup.isEmpty() && m_states.size() >= 2)
        insertKept(m_pictureGroup, m_states[m_states.size() - 2]);
    else
        lose(loss);
}

// A device-independent bitmap is a BMP file without its 14-byte file header, which tells where
// the pixels start: after the info header, the colour masks and the palette.
QImage dibImage(const QByteArray &dib)
{
    auto le = [&dib](qsizetype at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | static_cast<uchar>(dib[at + i]);
        return v;
    };
    if (dib.size() < 16)
        return {};
    const quint32 header = le(0, 4);
    if (header != 12 && (header < 40 || header > 124 || qsizetype(header) > dib.size()))
        return {};
    const quint32 bits = header == 12 ? le(10, 2) : le(14, 2);
    const quint32 compression = header == 12 ? 0 : le(16, 4);
    const quint32 used = header == 12 || dib.size() < 36 ? 0 : le(32, 4);
    if (bits == 0 || bits > 32 || used > 65536)
        return {};
    quint64 palette = bits <= 8 ? quint64(used ? used : 1u << bits) * (header == 12 ? 3 : 4) : quint64(used) * 4;
    if (header == 40 && (compression == 3 || compression == 6))
        palette += compression == 3 ? 12 : 16;
    const quint64 offset = 14 + header + palette;
    if (offset > quint64(dib.size()) + 14)
        return {};
    QByteArray file("BM");
    auto put = [&file](quint32 v) {
        for (int i = 0; i < 4; ++i)
            file.append(char(v >> (8 * i) & 0xFF));
    };
    put(quint32(dib.size() + 14));
    put(0);
    put(quint32(offset));
    file.append(dib);
    QBuffer buffer(&file);
    QImageReader reader(&buffer, "bmp");
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    return reader.read();
}

void Parser::storeKept()
{
    QTextFrameFormat format = m_document.rootFrame()->frameFormat();
    if (!m_stylesheetGroups.isEmpty())
        format.setProperty(RtfReader::kStylesheetGroups, m_stylesheetGroups);
    if (!m_documentGroups.isEmpty())
        format.setProperty(RtfReader::kDocumentGroups, m_documentGroups);
    if (!m_sectionGroups.isEmpty())
        format.setProperty(RtfReader::kSectionGroups, m_sectionGroups);
    if (m_keptAny) {
        QList<int> numbers = m_fonts.keys();
        std::sort(numbers.begin(), numbers.end());
        QVariantList fonts;
        for (const int number : numbers) {
            const FontEntry &f = m_fonts[number];
            fonts.append(QVariant(QVariantList{number, f.charset, f.codePage, f.name}));
        }
        format.setProperty(RtfReader::kFontTable, fonts);
        format.setProperty(RtfReader::kDefaultFont, m_defaultFont);
        QVariantList colors;
        for (const QColor &c : std::as_const(m_colors))
            colors.append(c);
        format.setProperty(RtfReader::kColorTable, colors);
    }
    m_document.rootFrame()->setFrameFormat(format);
}

void Parser::applyParagraph(QTextBlock block)
{
    const ParaState &p = state().para;
    QTextBlockFormat format;
    format.setAlignment(p.alignment);
    format.setTopMargin(twipsToPixels(p.spaceBefore));
    format.setBottomMargin(twipsToPixels(p.spaceAfter));
    format.setRightMargin(twipsToPixels(p.rightIndent));
    if (!p.tabs.isEmpty())
        format.setTabPositions(p.tabs);

    QString key;
    QTextListFormat list;
    if (p.listOverride > 0) {
        const int id = m_overrideToList.value(p.listOverride, -1);
        const auto def = m_listDefinitions.constFind(id);
        int nfc = 23;
        if (def != m_listDefinitions.constEnd() && p.listLevel < def->levelFormats.size())
            nfc = def->levelFormats[p.listLevel];
        list.setStyle(styleForLevelFormat(nfc));
        list.setIndent(std::clamp(p.listLevel, 0, 8) + 1);
        if (nfc != 23 && nfc != 255) {
            std::optional<std::pair<QString, QString>> affixes;
            if (def != m_listDefinitions.constEnd() && p.listLevel < def->levelAffixes.size())
                affixes = def->levelAffixes[p.listLevel];
            list.setNumberPrefix(affixes ? affixes->first : QString());
            list.setNumberSuffix(affixes ? affixes->second : QStringLiteral("."));
        }
        key = QStringLiteral("ls%1/%2").arg(p.listOverride).arg(p.listLevel);
    } else if (p.pn.active) {
        list.setStyle(p.pn.bullet ? QTextListFormat::ListDisc : p.pn.style);
        list.setIndent(std::clamp(p.pn.level, 0, 8) + 1);
        if (!p.pn.bullet) {
            list.setNumberPrefix(p.pn.prefix);
            list.setNumberSuffix(p.pn.suffix);
        }
        key = QStringLiteral("pn%1/%2/%3").arg(p.pn.bullet).arg(int(p.pn.style)).arg(p.pn.level);
    }

    if (key.isEmpty()) {
        // Indents of list items come from the list's own indent instead.
        format.setLeftMargin(twipsToPixels(p.leftIndent));
        format.setTextIndent(twipsToPixels(p.firstIndent));
    }
    QTextCursor c(block);
    c.setBlockFormat(format);
    if (key.isEmpty()) {
        m_lastListKey.clear();
        return;
    }
    // Bullets of the rich edit kind (\pn) number on only while the list goes on unbroken.
    if (key.startsWith(QLatin1String("pn")) && m_lastListKey != key)
        m_lists.remove(key);
    // An item of a list table's list starts the numbers of its deeper levels anew, as word
    // processors number them.
    if (p.listOverride > 0) {
        for (int deeper = p.listLevel + 1; deeper < 9; ++deeper)
            m_lists.remove(QStringLiteral("ls%1/%2").arg(p.listOverride).arg(deeper));
    }
    QTextList *existing = m_lists.value(key);
    if (existing)
        existing->add(block);
    else
        m_lists.insert(key, c.createList(list));
    m_lastListKey = key;
}

void Parser::endParagraph()
{
    flushText();
    placeCursor(inTable(state().para)); // an empty paragraph has its place too
    applyParagraph(m_cursor.block());
    m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    m_paragraphHasContent = false;
    ++m_shown;
}

void Parser::finishPicture(bool closed)
{
    GroupState &s = state();
    s.pictureGroup = false;
    m_pictureGroup = closed && s.picturePart && m_shown == s.shownAtStart
                         ? m_data.sliced(s.start, std::max<qsizetype>(m_pos - s.start, 0)).toByteArray()
                         : QByteArray();
    if (!opensWithWord(m_pictureGroup))
        m_pictureGroup.clear();
    const QByteArray data = std::exchange(m_picture, QByteArray());
    m_hexHigh = -1;
    if (data.isEmpty() || m_states.size() < 2)
        return;
    GroupState &outer = m_states[m_states.size() - 2];
    if (outer.dest != Dest::Text || outer.chars.hidden)
        return;
    if (m_pictureType.isEmpty() && (m_pictureKind.startsWith("wmetafile") || m_pictureKind == "emfblip")) {
        insertMetafile(data);
        return;
    }
    if (m_pictureType.isEmpty() && m_pictureKind.startsWith("dibitmap")) {
        const QImage image = dibImage(data);
        if (image.isNull()) {
            unshownPicture(QStringLiteral("bitmap pictures"));
            return;
        }
        insertOriginal(image, data);
        return;
    }
    if (m_pictureType.isEmpty()) {
        unshownPicture(m_pictureKind == "wmetafile"  ? QStringLiteral("WMF pictures")
                       : m_pictureKind == "emfblip"  ? QStringLiteral("EMF pictures")
                       : m_pictureKind == "macpict"  ? QStringLiteral("PICT pictures")
                                                     : QStringLiteral("bitmap pictures"));
        return;
    }
    QBuffer buffer;
    buffer.setData(m_pictureType == "png" ? boundPngChunks(data) : data);
    QImageReader reader(&buffer, m_pictureType);
    const QSize size = reader.size();
    const QImage image = size.isValid() && qint64(size.width()) * size.height() <= kMaxPicturePixels
                             ? reader.read()
                             : QImage();
    if (image.isNull()) {
        unshownPicture(QStringLiteral("pictures it cannot read"));
        return;
    }
    const auto [width, height] = shownSize(image.size());
    const QString name = QStringLiteral("rtfpicture%1.png").arg(++m_pictureCount);
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    insertPicture(format);
}

// A WMF or EMF picture is shown drawn into an image of its shown size and keeps its own bytes,
// so that it is written back as the metafile it was.
void Parser::insertMetafile(const QByteArray &data)
{
    std::shared_ptr<const Metafile> metafile;
    try {
        metafile = Metafile::fromBytes(data);
    } catch (const GlimError &) {
        unshownPicture(m_pictureKind == "emfblip" ? QStringLiteral("EMF pictures it cannot read")
                                                  : QStringLiteral("WMF pictures it cannot read"));
        return;
    }
    const auto [width, height] = shownSize(metafile->naturalSize());
    const QSize pixels(std::clamp(int(std::lround(width)), 1, 8192), std::clamp(int(std::lround(height)), 1, 8192));
    if (qint64(pixels.width()) * pixels.height() > kMaxPicturePixels) {
        unshownPicture(QStringLiteral("WMF pictures it cannot read"));
        return;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        metafile->draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    insertOriginal(image, data, width, height);
}

// A bitmap shown as it is decoded that keeps its own bytes, to be written back as it was.
void Parser::insertOriginal(const QImage &image, const QByteArray &data)
{
    const auto [width, height] = shownSize(image.size());
    insertOriginal(image, data, width, height);
}

// The size in pixels a picture of this natural size is shown at: its goal size in twips
// when the file gives one, scaled by its percentages.
std::pair<double, double> Parser::shownSize(QSize natural) const
{
    const double width = m_picGoalWidth > 0 ? twipsToPixels(m_picGoalWidth) : natural.width();
    const double height = m_picGoalHeight > 0 ? twipsToPixels(m_picGoalHeight) : natural.height();
    return {width * std::clamp(m_picScaleX, 1, 10000) / 100.0, height * std::clamp(m_picScaleY, 1, 10000) / 100.0};
}

// A drawn picture that keeps its own bytes, shown at width x height pixels.
void Parser::insertOriginal(const QImage &image, const QByteArray &data, double width, double height)
{
    const QString name = QStringLiteral("rtfpicture%1.png").arg(++m_pictureCount);
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    format.setProperty(RtfReader::kOriginalPictureBytes, data);
    format.setProperty(RtfReader::kOriginalPictureKind, QString::fromLatin1(m_pictureKind));
    format.setProperty(RtfReader::kOriginalPictureWidth, m_picWidth);
    format.setProperty(RtfReader::kOriginalPictureHeight, m_picHeight);
    insertPicture(format);
}

// A picture goes where the text around it goes: the group that holds the \pict is in its paragraph.
void Parser::insertPicture(const QTextImageFormat &format)
{
    flushText();
    placeCursor(inTable(m_states[m_states.size() - 2].para));
    m_cursor.insertImage(format);
    m_paragraphHasContent = true;
    ++m_shown;
}

void Parser::placeCursor(bool inTable)
{
    if (!inTable && m_cellsOfTable > kMaxCellsOfATable)
        m_cellsOfTable = 0; // the table read as text has ended
    if (tablesAsText())
        return;
    if (inTable)
        enterCell();
    else if (m_table)
        leaveTable();
}

void Parser::startRow()
{
    if (!m_table) {
        m_grid.clear();
        m_gridLeft = m_rowLeft;
        int edge = m_rowLeft;
        for (const RowDefCell &cell : m_rowDef) {
            edge = std::max(cell.right, edge + 1);
            m_grid.push_back(edge);
        }
        if (m_grid.empty())
            m_grid.push_back(m_rowLeft + kDefaultColumnTwips);
    }
    const int columns = int(m_grid.size());
    m_tableCells += columns;
    m_cellsOfTable += columns;
    if (tablesAsText()) {
        lose(QStringLiteral("tables (their cells stay as text)"));
        if (m_table)
            leaveTable();
        return;
    }
    if (!m_table) {
        // The table follows the paragraph before it: the empty paragraph the last \par opened
        // is where the table stands, not a paragraph of its own.
        const QTextBlock block = m_cursor.block();
        if (block.length() == 1 && block.previous().isValid() && !rightAfterTable(block))
            m_cursor.deletePreviousChar();
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(3);
        if (m_gridLeft > 0)
            format.setLeftMargin(twipsToPixels(m_gridLeft));
        QList<QTextLength> widths;
        int left = m_gridLeft;
        for (const int right : m_grid) {
            widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(right - left)));
            left = right;
        }
        format.setColumnWidthConstraints(widths);
        const bool first = !m_cursor.block().previous().isValid();
        m_table = m_cursor.insertTable(1, columns, format);
        m_lastTable = m_table;
        m_row = 0;
        if (first)
            markTableEdge(m_document.begin());
    } else {
        m_table->appendRows(1);
        ++m_row;
    }
    // Each cell of the row definition covers the table's columns up to the column edge nearest
    // its right edge; a row with wider cells than the first row has merged cells.
    m_rowCells.clear();
    int next = 0;
    for (const RowDefCell &def : m_rowDef) {
        if (next >= columns) {
            // More cells than the table has columns: the rest go into the last cell.
            m_rowCells.push_back({columns - 1, 0, true, false});
            continue;
        }
        int end = next;
        int best = std::abs(m_grid[next] - def.right);
        for (int k = next + 1; k < columns; ++k) {
            const int distance = std::abs(m_grid[k] - def.right);
            if (distance > best)
                break;
            best = distance;
            end = k;
        }
        if (def.mergedLeft && !m_rowCells.empty()) {
            for (auto it = m_rowCells.rbegin(); it != m_rowCells.rend(); ++it) {
                if (!it->mergedLeft) {
                    it->span = end - it->column + 1;
                    m_rowCells.push_back({it->column, 0, true, false});
                    break;
                }
            }
        } else {
            m_rowCells.push_back({next, end - next + 1, false, def.mergedUp});
        }
        next = end + 1;
    }
    for (const RowCell &cell : m_rowCells)
        if (!cell.mergedLeft && cell.span > 1)
            m_table->mergeCells(m_row, cell.column, 1, cell.span);
    m_cellIndex = 0;
    m_inCell = false;
    m_rowOpen = true;
}

void Parser::enterCell()
{
    if (!m_rowOpen) {
        startRow();
        if (!m_table)
            return;
    }
    if (m_inCell)
        return;
    bool appended = false;
    if (m_cellIndex >= int(m_rowCells.size())) {
        // A cell the row definition did not name: the next column, a new one if need be.
        const int column = m_rowCells.empty() ? 0 : m_rowCells.back().column + std::max(m_rowCells.back().span, 1);
        if (column < m_table->columns()) {
            m_rowCells.push_back({column, 1, false, false});
        } else if (m_table->columns() < kMaxColumns) {
            m_table->appendColumns(1);
            m_tableCells += m_table->rows();
            m_cellsOfTable += m_table->rows();
            m_grid.push_back(m_grid.back() + kDefaultColumnTwips);
            QTextTableFormat format = m_table->format();
            QList<QTextLength> widths = format.columnWidthConstraints();
            widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(kDefaultColumnTwips)));
            format.setColumnWidthConstraints(widths);
            m_table->setFormat(format);
            m_rowCells.push_back({column, 1, false, false});
            appended = true;
        } else {
            m_rowCells.push_back({m_table->columns() - 1, 0, true, false});
        }
    }
    const RowCell &cell = m_rowCells[m_cellIndex];
    if (m_cellIndex > 0 && !appended) {
        // The cells of the row follow one another: the next cell starts with the block after
        // the last one of the cell before, and a merged part goes on where that cell ends.
        // (Looking a cell up after each change would cost a pass over the whole table.)
        if (!cell.mergedLeft)
            m_cursor.setPosition(m_cursor.block().next().position());
    } else {
        const QTextTableCell target = m_table->cellAt(m_row, cell.column);
        m_cursor = cell.mergedLeft ? target.lastCursorPosition() : target.firstCursorPosition();
    }
    m_inCell = true;
}

void Parser::endCell()
{
    if (!tablesAsText()) {
        // Text before a \cell is a cell's, whether or not its paragraph said \intbl.
        state().para.inTable = true;
        m_afterRow = false;
        m_pendingInTable = true;
        flushText();
        enterCell();
    }
    if (tablesAsText()) {
        character(u'\t');
        return;
    }
    applyParagraph(m_cursor.block());
    m_inCell = false;
    ++m_cellIndex;
    m_paragraphHasContent = false;
    ++m_shown;
}

void Parser::endRow()
{
    if (m_inCell || !m_pending.isEmpty())
        endCell(); // text after the row's last \cell
    if (!m_table)
        return;
    // A cell merged with the one above joins it when that one spans the same columns.
    for (const RowCell &cell : m_rowCells) {
        if (cell.mergedLeft || !cell.mergedUp || m_row == 0)
            continue;
        const QTextTableCell above = m_table->cellAt(m_row - 1, cell.column);
        if (above.isValid() && above.column() == cell.column && above.columnSpan() == cell.span)
            m_table->mergeCells(above.row(), cell.column, m_row - above.row() + 1, cell.span);
    }
    m_rowOpen = false;
    m_inCell = false;
    m_afterRow = true;
    // Out of the table until the next row's text comes.
    m_cursor.setPosition(m_table->lastPosition() + 1);
    m_paragraphHasContent = false;
    ++m_shown;
}

void Parser::markTableEdge(QTextBlock block)
{
    QTextBlockFormat format = block.blockFormat();
    format.setProperty(RtfReader::kTableEdgeParagraph, true);
    QTextCursor(block).setBlockFormat(format);
}

void Parser::leaveTable()
{
    if (m_rowOpen)
        endRow();
    if (m_table)
        m_cursor.setPosition(m_table->lastPosition() + 1);
    m_table = nullptr;
    if (m_cellsOfTable <= kMaxCellsOfATable)
        m_cellsOfTable = 0;
    m_grid.clear();
    m_rowOpen = false;
    m_inCell = false;
    m_row = -1;
}

void Parser::controlSymbol(char symbol)
{
    if (symbol == '*') {
        m_pendingStar = true;
        return;
    }
    if (consumeSkip())
        return;
    if (m_leadByte >= 0 && (symbol == '\\' || symbol == '{' || symbol == '}')) {
        hexByte(static_cast<uchar>(symbol)); // the trail byte of a double-byte character
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        if (state().dest == Dest::Text || state().dest == Dest::FontTable)
            character(char16_t(symbol));
        else if (state().dest == Dest::FieldInstruction)
            m_fieldInstruction.append(QLatin1Char(symbol));
        return;
    case '~':
        character(u'\u00A0');
        return;
    case '-':
        character(u'\u00AD');
        return;
    case '_':
        character(u'\u2011');
        return;
    case '\r':
    case '\n':
        if (state().dest == Dest::Text)
            endParagraph();
        return;
    case '\t':
        character(u'\t');
        return;
    default:
        return; // \: \| and others carry nothing we show
    }
}

// What a skipped destination held that a reader of the saved file would miss; the fallbacks,
// the writer's bookkeeping and the tables the writer makes anew are not counted.
void Parser::noteSkipped(QByteArrayView word)
{
    static const struct {
        const char *word;
        const char *loss;
    } kLosses[] = {
        {"stylesheet", "the stylesheet"},       {"info", "the document properties"},
        {"header", "headers and footers"},      {"headerl", "headers and footers"},
        {"headerr", "headers and footers"},     {"headerf", "headers and footers"},
        {"footer", "headers and footers"},      {"footerl", "headers and footers"},
        {"footerr", "headers and footers"},     {"footerf", "headers and footers"},
        {"footnote", "footnotes"},              {"annotation", "comments"},
        {"object", "embedded objects"},         {"shp", "drawing objects"},
        {"bkmkstart", "bookmarks"},             {"xe", "index entries"},
        {"tc", "table of contents entries"},    {"docvar", "document variables"},
        {"userprops", "the document properties"},
    };
    for (const auto &entry : kLosses) {
        if (word == entry.word) {
            lose(QString::fromLatin1(entry.loss));
            return;
        }
    }
}

void Parser::keepOrLose(QByteArrayView word)
{
    using Keep = GroupState::Keep;
    static const struct {
        const char *word;
        Keep keep;
    } kKept[] = {
        {"stylesheet", Keep::Stylesheet}, {"info", Keep::Document},      {"userprops", Keep::Document},
        {"docvar", Keep::Document},       {"header", Keep::Section},     {"headerl", Keep::Section},
        {"headerr", Keep::Section},       {"headerf", Keep::Section},    {"footer", Keep::Section},
        {"footerl", Keep::Section},       {"footerr", Keep::Section},    {"footerf", Keep::Section},
        {"footnote", Keep::Inline},       {"annotation", Keep::Inline},  {"atnid", Keep::Inline},
        {"atnauthor", Keep::Inline},      {"object", Keep::Inline},      {"shp", Keep::Inline},
        {"bkmkstart", Keep::Inline},      {"bkmkend", Keep::Inline},     {"xe", Keep::Inline},
        {"tc", Keep::Inline},             {"txe", Keep::Inline},         {"rxe", Keep::Inline},
    };
    GroupState &s = state();
    const GroupState &parent = m_states.size() >= 2 ? m_states[m_states.size() - 2] : s;
    // Only a group that this word opens can be kept as it is (nothing of it was read as text),
    // and only where it is text of the document or the document's own.
    const bool opens = m_states.size() >= 2 && s.words == 1 && !s.hadText;
    for (const auto &entry : kKept) {
        if (word != entry.word)
            continue;
        const bool inline_ = entry.keep == Keep::Inline;
        if (opens && (inline_ ? parent.dest == Dest::Text : parent.dest == Dest::Text || parent.dest == Dest::Skip)) {
            if (!inline_ && parent.dest == Dest::Skip)
                return; // a part of a group kept or skipped as a whole
            s.keep = entry.keep;
            return;
        }
        break;
    }
    noteSkipped(word);
}

void Parser::destinationWord(QByteArrayView word)
{
    GroupState &s = state();
    if (word == "fonttbl")
        s.dest = Dest::FontTable;
    else if (word == "colortbl")
        s.dest = Dest::ColorTable;
    else if (word == "pict") {
        s.dest = Dest::Picture;
        s.pictureGroup = true;
        s.picturePart = s.words == 1 && !s.hadText;
        m_picture.clear();
        m_pictureType.clear();
        m_pictureKind.clear();
        m_hexHigh = -1;
        m_picWidth = m_picHeight = m_picGoalWidth = m_picGoalHeight = 0;
        m_picScaleX = m_picScaleY = 100;
    } else if (word == "fldinst") {
        s.dest = Dest::FieldInstruction;
        m_fieldInstruction.clear();
        m_fieldInstructionGroup.clear();
        if (s.words == 1 && !s.hadText)
            s.keep = GroupState::Keep::FieldInstruction;
    } else if (word == "listtable") {
        s.dest = Dest::ListTable;
    } else if (word == "listoverridetable") {
        s.dest = Dest::ListOverrideTable;
    } else if (word == "pn") {
        s.dest = Dest::Pn;
        s.pnGroup = true;
        s.para.pn = PnState{};
        s.para.pn.active = true;
    } else {
        s.dest = Dest::Skip;
    }
}

void Parser::controlWord(QByteArrayView word, bool hasParam, int param)
{
    GroupState &s = state();
    const bool star = std::exchange(m_pendingStar, false);
    m_leadByte = -1; // a lead byte cut off by a control word stands for nothing
    if (word == "bin") {
        skipBinary(hasParam ? param : 0);
        consumeSkip();
        return;
    }
    if (consumeSkip())
        return;
    ++s.words;

    static const QByteArrayView kDestinations[] = {"fonttbl",   "colortbl",          "pict", "fldinst",
                                                   "listtable", "listoverridetable", "pn"};
    static const QByteArrayView kSkipped[] = {"stylesheet",
                                              "info",
                                              "header",
                                              "footer",
                                              "headerl",
                                              "headerr",
                                              "headerf",
                                              "footerl",
                                              "footerr",
                                              "footerf",
                                              "footnote",
                                              "annotation",
                                              "atnid",
                                              "atnauthor",
                                              "xe",
                                              "tc",
                                              "txe",
                                              "rxe",
                                              "object",
                                              "objdata",
                                              "objclass",
                                              "themedata",
                                              "colorschememapping",
                                              "datastore",
                                              "latentstyles",
                                              "revtbl",
                                              "rsidtbl",
                                              "listpicture",
                                              "pgdsctbl",
                                              "template",
                                              "private",
                                              "bkmkstart",
                                              "bkmkend",
                                              "nonshppict",
                                              "filetbl",
                                              "generator",
                                              "userprops",
                                              "docvar",
                                              "ftnsep",
                                              "ftnsepc",
                                              "aftnsep",
                                              "aftnsepc",
                                              "ftncn",
                                              "listtext",
                                              "pntext",
                                              "leveltext",
                                              "levelnumbers",
                                              "falt",
                                              "panose",
                                              "fname",
                                              "shp",
                                              "shpinst",
                                              "pntxtb",
                                              "pntxta",
                                              "mmathPr",
                                              "xmlnstbl",
                                              "protusertbl",
                                              "wgrffmtfilter",
                                              "blipuid",
                                              "picprop",
                                              "sp",
                                              "sn",
                                              "sv",
                                              "comment",
                                              "nonesttables",
                                              "title",
                                              "author",
                                              "operator",
                                              "keywords",
                                              "subject",
                                              "doccomm",
                                              "company"};

    if (s.dest == Dest::Skip)
        return;
    if (s.dest == Dest::ListTable && word == "leveltext" && !m_currentList.levelAffixes.isEmpty()) {
        s.dest = Dest::LevelText;
        s.levelTextGroup = true;
        m_levelText.clear();
        return;
    }
    if (s.dest == Dest::LevelText) {
        if (word == "u" && hasParam) {
            if (m_levelText.size() < 64)
                m_levelText.append(QChar(char16_t(param & 0xFFFF)));
            m_pendingSkip = s.unicodeSkip;
        }
        return;
    }
    for (const QByteArrayView d : kDestinations) {
        if (word == d) {
            destinationWord(word);
            return;
        }
    }
    if (word == "pntxtb" || word == "pntxta") {
        // Number prefix and suffix of a \pn list: kept short, read as text of the pn group.
        s.dest = Dest::Skip;
        if (m_states.size() >= 2 && m_states[m_states.size() - 2].dest == Dest::Pn) {
            // The text follows in this group; read it below as bytes.
            const char *d = m_data.data();
            QString text;
            while (m_pos < m_data.size() && d[m_pos] != '}' && d[m_pos] != '{' && text.size() < 8) {
                if (d[m_pos] == '\\')
                    break;
                text.append(QChar::fromLatin1(d[m_pos]));
                ++m_pos;
            }
            if (word == "pntxtb")
                m_states[m_states.size() - 2].para.pn.prefix = text;
            else
                m_states[m_states.size() - 2].para.pn.suffix = text;
        }
        return;
    }
    for (const QByteArrayView d : kSkipped) {
        if (word == d) {
            s.dest = Dest::Skip;
            keepOrLose(word);
            return;
        }
    }
    // Destinations whose content is text of the document. Some writers put the cells of nested
    // tables inside \*\nesttableprops, and word processors show them.
    if (word == "shppict" || word == "fldrslt" || word == "result" || word == "nesttableprops") {
        s.dest = Dest::Text;
        if (word == "fldrslt") {
            const QString inst = m_fieldInstruction.trimmed();
            if (!inst.isEmpty() && !inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
                if (m_fieldInstructionGroup.isEmpty())
                    lose(QStringLiteral("fields (their results stay as text)"));
                else
                    s.chars.fieldInstruction = m_fieldInstructionGroup;
            }
            if (inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
                const qsizetype open = inst.indexOf(QLatin1Char('"'));
                const qsizetype close = open >= 0 ? inst.indexOf(QLatin1Char('"'), open + 1) : -1;
                if (close > open)
                    s.chars.href = inst.mid(open + 1, close - open - 1);
            }
        }
        return;
    }
    if (star) {
        s.dest = Dest::Skip; // an optional destination we do not know
        return;
    }

    // Tables of the header.
    if (s.dest == Dest::FontTable) {
        if (word == "f") {
            if (m_tableFont >= 0 && !m_tableEntry.name.trimmed().isEmpty())
                m_fonts.insert(m_tableFont, {m_tableEntry.name.trimmed(), m_tableEntry.charset,
                                             m_tableEntry.codePage});
            m_tableFont = param;
            m_tableEntry = {};
        } else if (word == "fcharset") {
            m_tableEntry.charset = param;
        } else if (word == "cpg") {
            if (TextCodePage::isSupported(param))
                m_tableEntry.codePage = param;
        } else if (word == "u" && hasParam) {
            if (m_tableEntry.name.size() < kMaxNameLength)
                m_tableEntry.name.append(QChar(char16_t(param & 0xFFFF)));
            m_pendingSkip = s.unicodeSkip;
        }
        return;
    }
    if (s.dest == Dest::ColorTable) {
        const int v = std::clamp(param, 0, 255);
        if (word == "red")
            m_red = v, m_colorSet = true;
        else if (word == "green")
            m_green = v, m_colorSet = true;
        else if (word == "blue")
            m_blue = v, m_colorSet = true;
        return;
    }
    if (s.dest == Dest::Picture) {
        if (word == "pngblip")
            m_pictureType = "png";
        else if (word == "jpegblip")
            m_pictureType = "jpeg";
        else if (word == "emfblip" || word == "wmetafile" || word == "dibitmap" || word == "wbitmap" ||
                 word == "macpict" || word == "pmmetafile") {
            m_pictureType.clear();
            m_pictureKind = word.toByteArray();
            if (hasParam)
                m_pictureKind += QByteArray::number(param);
        }
        else if (word == "picw")
            m_picWidth = param;
        else if (word == "pich")
            m_picHeight = param;
        else if (word == "picwgoal")
            m_picGoalWidth = std::clamp(param, 0, 1'000'000);
        else if (word == "pichgoal")
            m_picGoalHeight = std::clamp(param, 0, 1'000'000);
        else if (word == "picscalex")
            m_picScaleX = param;
        else if (word == "picscaley")
            m_picScaleY = param;
        return;
    }
    if (s.dest == Dest::ListTable) {
        if (word == "list") {
            s.listGroup = true;
            m_currentList = {};
            m_currentListId = 0;
        } else if (word == "listlevel") {
            if (m_currentList.levelFormats.size() < 9) {
                m_currentList.levelFormats.append(0);
                m_currentList.levelAffixes.append(std::nullopt);
            }

        } else if ((word == "levelnfc" || word == "levelnfcn") && !m_currentList.levelFormats.isEmpty()) {
            m_currentList.levelFormats.back() = param;
        } else if (word == "listid") {
            m_currentListId = param;
        }
        return;
    }
    if (s.dest == Dest::ListOverrideTable) {
        if (word == "listid")
            m_overrideListId = param;
        else if (word == "ls")
            m_overrideToList.insert(param, m_overrideListId);
        return;
    }
    if (s.dest == Dest::Pn) {
        PnState &pn = s.para.pn;
        if (word == "pnlvlblt")
            pn.bullet = true;
        else if (word == "pnlvlbody" || word == "pnlvlcont")
            pn.bullet = false;
        else if (word == "pnlvl")
            pn.level = std::clamp(param - 1, 0, 8);
        else if (word == "pndec")
            pn.style = QTextListFormat::ListDecimal;
        else if (word == "pnucltr")
            pn.style = QTextListFormat::ListUpperAlpha;
        else if (word == "pnlcltr")
            pn.style = QTextListFormat::ListLowerAlpha;
        else if (word == "pnucrm")
            pn.style = QTextListFormat::ListUpperRoman;
        else if (word == "pnlcrm")
            pn.style = QTextListFormat::ListLowerRoman;
        return;
    }
    if (s.dest == Dest::FieldInstruction) {
        if (word == "u" && hasParam) {
            m_fieldInstruction.append(QChar(char16_t(param & 0xFFFF)));
            m_pendingSkip = s.unicodeSkip;
        }
        return;
    }

    // Document, character and paragraph control words of the text.
    CharState &c = s.chars;
    ParaState &p = s.para;
    const bool on = !hasParam || param != 0;
    if (word == "ansicpg") {
        if (TextCodePage::isSupported(param))
            m_documentCodePage = param;
    } else if (word == "mac") {
        m_documentCodePage = 10000;
    } else if (word == "pc") {
        m_documentCodePage = 437;
    } else if (word == "pca") {
        m_documentCodePage = 850;
    } else if (word == "deff") {
        m_defaultFont = param;
    } else if (word == "deftab") {
        if (param > 0)
            m_document.setIndentWidth(twipsToPixels(std::min(param, 20000)));
    } else if (word == "uc") {
        s.unicodeSkip = std::clamp(param, 0, 255);
    } else if (word == "u") {
        if (hasParam) {
            character(char16_t(param & 0xFFFF));
            m_pendingSkip = s.unicodeSkip;
        }
    } else if (word == "par") {
        endParagraph();
    } else if (word == "intbl") {
        p.inTable = on;
        m_afterRow = false;
    } else if (word == "trowd") {
        m_afterRow = false;
        m_rowDef.clear();
        m_rowLeft = 0;
        m_nextMergedLeft = m_nextMergedUp = false;
    } else if (word == "trleft") {
        m_rowLeft = std::clamp(param, 0, 100000);
    } else if (word == "clmrg") {
        m_nextMergedLeft = true;
    } else if (word == "clvmrg") {
        m_nextMergedUp = true;
    } else if (word == "cellx") {
        if (m_rowDef.size() < size_t(kMaxColumns))
            m_rowDef.push_back({std::clamp(param, 0, 200000), m_nextMergedLeft, m_nextMergedUp});
        m_nextMergedLeft = m_nextMergedUp = false;
    } else if (word == "cell") {
        endCell();
    } else if (word == "row" && m_rowOpen) {
        endRow();
    } else if (word == "sect" || word == "row" || word == "nestrow") {
        if (word != "sect" && m_pending.endsWith(QLatin1Char('\t')))
            m_pending.chop(1); // the tab that ended the row's last cell
        if (m_paragraphHasContent)
            endParagraph();
    } else if (word == "nestcell") {
        lose(QStringLiteral("nested tables (their cells stay as text)"));
        character(u'\t');
    } else if (word == "line") {
        character(QChar::LineSeparator);
    } else if (word == "tab") {
        character(u'\t');
    } else if (word == "emdash") {
        character(u'\u2014');
    } else if (word == "endash") {
        character(u'\u2013');
    } else if (word == "bullet") {
        character(u'\u2022');
    } else if (word == "lquote") {
        character(u'\u2018');
    } else if (word == "rquote") {
        character(u'\u2019');
    } else if (word == "ldblquote") {
        character(u'\u201C');
    } else if (word == "rdblquote") {
        character(u'\u201D');
    } else if (word == "emspace") {
        character(u'\u2003');
    } else if (word == "enspace") {
        character(u'\u2002');
    } else if (word == "qmspace") {
        character(u'\u2005');
    } else if (word == "zwj") {
        character(u'\u200D');
    } else if (word == "zwnj") {
        character(u'\u200C');
    } else if (word == "ltrmark") {
        character(u'\u200E');
    } else if (word == "rtlmark") {
        character(u'\u200F');
    } else if (word == "plain") {
        const QString href = c.href;
        c = CharState{};
        c.href = href;
    } else if (word == "f") {
        c.font = param;
    } else if (word == "fs") {
        c.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
    } else if (word == "b") {
        c.bold = on;
    } else if (word == "i") {
        c.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "uldash" || word == "uldashd" ||
               word == "uldashdd" || word == "ulth" || word == "ulw" || word == "ulwave" ||
               word == "ulhwave" || word == "ululdbwave" || word == "ulthd" || word == "ulthdash" ||
               word == "ulldash" || word == "ulthldash" || word == "ulthdashd" || word == "ulthdashdd") {
        c.underline = on;
    } else if (word == "ulnone") {
        c.underline = false;
    } else if (word == "strike" || word == "striked") {
        c.strike = on;
    } else if (word == "cf") {
        c.foreground = std::max(param, 0);
    } else if (word == "cb" || word == "highlight" || word == "chcbpat") {
        c.background = std::max(param, 0);
    } else if (word == "super" || word == "up") {
        c.vertical = on ? 1 : 0;
    } else if (word == "sub" || word == "dn") {
        c.vertical = on ? -1 : 0;
    } else if (word == "nosupersub") {
        c.vertical = 0;
    } else if (word == "v") {
        c.hidden = on;
    } else if (word == "pard") {
        p = ParaState{};
    } else if (word == "ql") {
        p.alignment = Qt::AlignLeft;
    } else if (word == "qr") {
        p.alignment = Qt::AlignRight;
    } else if (word == "qc") {
        p.alignment = Qt::AlignHCenter;
    } else if (word == "qj" || word == "qd") {
        p.alignment = Qt::AlignJustify;
    } else if (word == "li") {
        p.leftIndent = std::clamp(param, -100000, 100000);
    } else if (word == "ri") {
        p.rightIndent = std::clamp(param, -100000, 100000);
    } else if (word == "fi") {
        p.firstIndent = std::clamp(param, -100000, 100000);
    } else if (word == "sb") {
        p.spaceBefore = std::clamp(param, 0, 100000);
    } else if (word == "sa") {
        p.spaceAfter = std::clamp(param, 0, 100000);
    } else if (word == "tqr") {
        p.nextTabType = QTextOption::RightTab;
    } else if (word == "tqc") {
        p.nextTabType = QTextOption::CenterTab;
    } else if (word == "tqdec") {
        p.nextTabType = QTextOption::DelimiterTab;
    } else if (word == "tx" || word == "tb") {
        if (p.tabs.size() < kMaxTabs) {
            QTextOption::Tab tab(twipsToPixels(std::clamp(param, 0, 100000)), p.nextTabType);
            if (p.nextTabType == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            p.tabs.append(tab);
        }
        p.nextTabType = QTextOption::LeftTab;
    } else if (word == "ls") {
        p.listOverride = std::max(param, 0);
    } else if (word == "ilvl") {
        p.listLevel = std::clamp(param, 0, 8);
    } else if (word == "field") {
        m_fieldInstruction.clear();
        m_fieldInstructionGroup.clear();
        m_shownAtField = m_shown;
        s.fieldGroup = s.words == 1 && !s.hadText;
    }
    // Every other control word (page, section, table and document settings) changes nothing we
    // show and is ignored.
}

} // namespace

bool RtfReader::looksLikeRtf(QByteArrayView data)
{
    qsizetype i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

RtfReader::Result RtfReader::read(QByteArrayView data, QTextDocument &document) const
{
    if (!looksLikeRtf(data))
        throw GlimError(QStringLiteral("The file is not in the rich text format."));
    const int codePage = TextCodePage::isSupported(m_defaultCodePage) ? m_defaultCodePage : 1252;
    // Loading is not an edit: no undo steps, and one change notice at the end
    // instead of one per inserted piece.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor batch(&document);
    batch.beginEditBlock();
    Parser parser(data, document, codePage);
    parser.run();
    batch.endEditBlock();
    // Only a document with kept groups needs their layout now: asking a document for its layout
    // lays the whole document out.
    if (parser.keptInline()) {
        KeptGroupHandler *handler = document.findChild<KeptGroupHandler *>();
        if (!handler)
            handler = new KeptGroupHandler(&document);
        document.documentLayout()->registerHandler(RtfReader::kKeptGroupObject, handler);
    }
    document.setUndoRedoEnabled(undo);
    return {parser.documentCodePage(), parser.losses()};
}

#include "RtfReader.moc"
