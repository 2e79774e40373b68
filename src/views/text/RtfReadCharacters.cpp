// The rich text reader's characters: code pages, text, character formatting, fonts and colours.
#include "views/text/RtfReaderParts.h"
#include "views/text/RtfReader.h"

#include <algorithm>

namespace rtfread
{

// Turns the bytes and control words of a rich text file into characters and formatted runs of a
// QTextDocument. Raw and hex bytes pass through decodeByte, which picks a code page from the
// current font, then the font table, then the document. The resulting characters go to
// character(), which gathers them in m_pending while the formatting stays the same, and flushText
// inserts the run. The word handlers change the current group's state or the font and colour
// tables, and charFormat looks those tables up when a run is inserted.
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

// The page is looked up in steps: the font's own code page if it has one, else the page of its
// charset, else the document's. A negative font number means none was chosen, so the default font
// stands in; a number missing from the table gives the document's page.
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

// Returns nothing when the byte is only the first half of a double-byte character; the caller then
// waits for the next byte. The half is held in m_leadByte, which pushGroup and popGroup clear, so
// a character cannot span a brace.
std::optional<char16_t> Parser::decodeByte(uchar byte)
{
    // Below 0x80 a byte stands for itself, but only when no lead byte waits: the second half of a
    // double-byte character may lie in that range too.
    if (byte < 0x80 && m_leadByte < 0)
        return byte;
    const int number = currentCodePage();
    // The page is looked up again only when the number changes, since this runs for each byte. An
    // unknown page is cached as well, and its bytes then pass through unchanged.
    if (number != m_cachedPageNumber) {
        m_cachedPage = TextCodePage::byNumber(number);
        m_cachedPageNumber = number;
    }
    if (!m_cachedPage)
        return byte;
    // With code page 932, byte 0x82 is a lead byte and gives nothing; the following 0xA0 arrives
    // here and the pair decodes to U+3042. The exchange clears the lead byte at the same time, so
    // the next byte starts a new character.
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

// Sends one plain byte of the file to whatever the current group is collecting. In document text,
// control bytes other than the tab are dropped, so line breaks in the file itself do not become
// text.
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
        // A semicolon ends a font's entry unless it is the second half of a double-byte character.
        // Clearing the name keeps popGroup and the next \f from storing the same entry again.
        if (byte == ';' && m_leadByte < 0) {
            storeFontEntry();
            m_tableEntry.name.clear();
        } else if (m_tableEntry.name.size() < kMaxNameLength) {
            hexByte(byte);
        }
        return;
    case Dest::ColorTable:
        // Each semicolon closes one colour, so positions match the numbers used by \cf and \cb. An
        // entry without components becomes an invalid QColor, which charFormat leaves out:
        // ";\red255;" gives an invalid colour 0 and red as colour 1.
        if (byte == ';') {
            m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        return;
    case Dest::Picture:
        if (s.pictureGroup) {
            const int h = hexDigit(char(byte));
            if (h < 0)
                return;
            // Two hex digits make one byte: '4' waits in m_hexHigh, then 'D' gives 4 * 16 + 13 =
            // 77. Other characters were skipped above, so line breaks between digits do no harm.
            if (m_hexHigh < 0) {
                m_hexHigh = h;
            } else {
                m_picture.append(static_cast<char>(m_hexHigh * 16 + h));
                m_hexHigh = -1;
            }
        }
        return;
    case Dest::FieldInstruction:
        appendFieldInstruction(QChar::fromLatin1(char(byte)));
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
    // Only these destinations take decoded text; in the others the byte is dropped before it can
    // touch the lead byte state.
    if (dest != Dest::Text && dest != Dest::FontTable && dest != Dest::FieldInstruction)
        return;
    const std::optional<char16_t> decoded = decodeByte(byte);
    if (!decoded)
        return;
    const char16_t c = *decoded;
    if (dest == Dest::FontTable)
        appendFontName(QChar(c));
    else if (dest == Dest::FieldInstruction)
        appendFieldInstruction(QChar(c));
    else
        character(c);
}

// Adds one UTF-16 unit to the pending run. Hidden text is dropped here and does not count as
// shown. The m_shown counter is what keepGroup later compares to tell whether a group put
// something into the document.
void Parser::character(char16_t c)
{
    GroupState &s = state();
    if (s.dest == Dest::FontTable) {
        appendFontName(QChar(c));
        return;
    }
    if (s.dest != Dest::Text || s.chars.hidden)
        return;
    s.hadText = true;
    ++m_shown;
    // A run has one format and one place, so a change of either inserts what was gathered before
    // the new character is added.
    if (!m_pending.isEmpty() && (!(s.chars == m_pendingChars) || inTable(s.para) != m_pendingInTable))
        flushText();
    if (m_pending.isEmpty()) {
        m_pendingChars = s.chars;
        m_pendingInTable = inTable(s.para);
    }
    m_pending.append(QChar(c));
    m_paragraphHasContent = true;
}

// Uses the formatting and table state saved with the run, not the current ones, which may have
// changed since. Code that inserts into the document directly must call this first to keep the
// order of the text.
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
    // Sizes are in half points: 24 gives 12 points and 21 gives 10.5.
    format.setFontPointSize(c.halfPoints / 2.0);
    format.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(c.italic);
    format.setFontUnderline(c.underline);
    format.setFontStrikeOut(c.strike);
    // Index 0 means no colour of its own, and an index past the table or an invalid entry is
    // treated the same way.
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

void Parser::unicodeCharacter(int param)
{
    // The parameter is a signed 16-bit number, so characters from U+8000 up may come as negatives:
    // -3913 & 0xFFFF is 61623, which is U+F0B7. A character beyond 16 bits comes as two such
    // words, whose halves are added one after the other.
    const char16_t c = char16_t(param & 0xFFFF);
    switch (state().dest) {
    case Dest::Text:
    case Dest::FontTable:
        character(c);
        break;
    case Dest::FieldInstruction:
        appendFieldInstruction(QChar(c));
        break;
    case Dest::LevelText:
        if (m_levelText.size() < 64)
            m_levelText.append(QChar(c));
        break;
    default:
        return; // no text here, and no fallback to skip
    }
    // The file follows the character with a fallback for older readers; this many of its
    // characters are to be skipped, or the text would come twice.
    m_pendingSkip = state().unicodeSkip;
}

void Parser::appendFontName(QChar c)
{
    if (m_tableEntry.name.size() < kMaxNameLength)
        m_tableEntry.name.append(c);
}

// Every character of an instruction comes through here, so no kind of text passes the bound.
void Parser::appendFieldInstruction(QChar c)
{
    if (m_fieldInstruction.size() < kMaxFieldInstruction)
        m_fieldInstruction.append(c);
}

// Puts the gathered entry into the table under m_tableFont, replacing an earlier one of the same
// number. False means there was no font number or the name was blank, and the table is unchanged.
bool Parser::storeFontEntry()
{
    if (m_tableFont < 0 || m_tableEntry.name.trimmed().isEmpty())
        return false;
    m_fonts.insert(m_tableFont, {m_tableEntry.name.trimmed(), m_tableEntry.charset, m_tableEntry.codePage});
    return true;
}

void Parser::fontTableWord(QByteArrayView word, bool hasParam, int param)
{
    if (word == "f") {
        // An entry may end without a semicolon, so the previous one is stored before its number
        // and fields are replaced.
        storeFontEntry();
        m_tableFont = param;
        m_tableEntry = {};
    } else if (word == "fcharset") {
        m_tableEntry.charset = param;
    } else if (word == "cpg") {
        // An unsupported page is ignored, which leaves the choice to the font's charset in
        // currentCodePage.
        if (TextCodePage::isSupported(param))
            m_tableEntry.codePage = param;
    } else if (word == "u" && hasParam) {
        unicodeCharacter(param);
    }
}

// Any component word marks the colour as set, even with the value 0; that is how an explicit black
// differs from an empty entry.
void Parser::colorTableWord(QByteArrayView word, int param)
{
    const int v = std::clamp(param, 0, 255);
    if (word == "red")
        m_red = v, m_colorSet = true;
    else if (word == "green")
        m_green = v, m_colorSet = true;
    else if (word == "blue")
        m_blue = v, m_colorSet = true;
}

// The document's code page and default font, and Unicode characters.
bool Parser::documentWord(QByteArrayView word, bool hasParam, int param)
{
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
    } else if (word == "uc") {
        // The count lives in the group's state, so it falls back to the outer value when the group
        // closes.
        state().unicodeSkip = std::clamp(param, 0, 255);
    } else if (word == "u") {
        if (hasParam)
            unicodeCharacter(param);
    } else {
        return false;
    }
    return true;
}

// Returns true for a known word even where character() drops the result, so that the caller does
// not take the word for an unknown one.
bool Parser::specialCharacter(QByteArrayView word)
{
    static const struct {
        QByteArrayView word;
        char16_t c;
    } kCharacters[] = {
        {"line", QChar::LineSeparator}, {"tab", u'\t'},         {"emdash", u'\u2014'},
        {"endash", u'\u2013'},          {"bullet", u'\u2022'},  {"lquote", u'\u2018'},
        {"rquote", u'\u2019'},          {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'},
        {"emspace", u'\u2003'},         {"enspace", u'\u2002'}, {"qmspace", u'\u2005'},
        {"zwj", u'\u200D'},             {"zwnj", u'\u200C'},    {"ltrmark", u'\u200E'},
        {"rtlmark", u'\u200F'},
    };
    for (const auto &entry : kCharacters) {
        if (word == entry.word) {
            character(entry.c);
            return true;
        }
    }
    return false;
}

bool Parser::characterWord(QByteArrayView word, bool hasParam, int param, bool on)
{
    CharState &c = state().chars;
    if (word == "plain") {
        // The link comes from fieldResult and not from a formatting word, so a reset of the
        // formatting inside a link must not end it.
        const QString href = c.href;
        c = CharState{};
        c.href = href;
    } else if (word == "f") {
        c.font = param;
    } else if (word == "fs") {
        // Without a number the size is 24 half points, or 12 points; the limits allow 1 to 1638
        // points.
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
    } else {
        return false;
    }
    return true;
}

} // namespace rtfread
