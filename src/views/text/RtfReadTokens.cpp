// The rich text reader's tokens: control words, symbols, \'hh bytes and text, and the
// destinations the control words open.
#include "views/text/RtfReaderParts.h"

#include <algorithm>
#include <climits>

namespace rtfread
{

// Walks the input once, byte by byte, and hands each token on: braces open and close group states,
// a backslash starts a control word, a \'hh byte or a symbol, and other bytes are text. The top
// state's destination decides what a token means, and controlWord changes it. Characters owed to a
// skip are dropped through consumeSkip before they reach the text. After the last byte, whatever
// is still open is closed in order: picture, text, table, last paragraph.
void Parser::run()
{
    m_document.clear();
    m_cursor = QTextCursor(&m_document);
    // A base state under all groups, so that state() works before the first brace. This is why
    // code using parentState() asks for at least two.
    m_states.emplace_back();
    const char *d = m_data.data();
    const qsizetype n = m_data.size();
    while (m_pos < n) {
        const char c = d[m_pos];
        if (c == '{') {
            ++m_pos;
            // A skip never reaches across a brace; what is still owed is dropped at the group's
            // edge.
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
                // All the letters are passed over, but only the first 32 are compared, so an
                // overlong word does not spill its tail into the text.
                const QByteArrayView word = m_data.sliced(start, std::min<qsizetype>(m_pos - start, 32));
                bool hasParam = false;
                bool negative = false;
                qint64 value = 0;
                // A minus belongs to the word only when a digit follows. In \b-x the word is b,
                // and -x is text.
                if (m_pos < n && d[m_pos] == '-' && m_pos + 1 < n && d[m_pos + 1] >= '0' &&
                    d[m_pos + 1] <= '9') {
                    negative = true;
                    ++m_pos;
                }
                while (m_pos < n && d[m_pos] >= '0' && d[m_pos] <= '9') {
                    hasParam = true;
                    // Further digits are read but no longer counted, so the value stays below
                    // 10^12 and cannot overflow. The clamp below then brings it into the range of
                    // an int.
                    if (value < 100'000'000'000LL)
                        value = value * 10 + (d[m_pos] - '0');
                    ++m_pos;
                }
                // One space ends the word and is part of it; a second one is text.
                if (m_pos < n && d[m_pos] == ' ')
                    ++m_pos;
                value = std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX);
                controlWord(word, hasParam, static_cast<int>(value));
            } else if (next == '\'') {
                ++m_pos;
                int v = 0;
                int digits = 0;
                // Stops at the first byte that is no hex digit and leaves it for the main loop:
                // \'e9 gives 14 * 16 + 9 = 233, while \'4x gives 4 and then the text x.
                while (digits < 2 && m_pos < n) {
                    const int h = hexDigit(d[m_pos]);
                    if (h < 0)
                        break;
                    v = v * 16 + h;
                    ++digits;
                    ++m_pos;
                }
                // The whole \'hh counts as one character of a skip.
                if (!consumeSkip())
                    hexByte(static_cast<uchar>(v));
            } else {
                ++m_pos;
                controlSymbol(next);
            }
        } else if (c == '\r' || c == '\n') {
            // Line breaks in the source are layout, not text, and use up no skip.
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
    // Pending text must go in before leaveTable moves the cursor past the table.
    flushText();
    if (m_table)
        leaveTable();
    storeKept();
    // The last block is a real paragraph if anything was put in it. If not, it is marked when it
    // stands after a table, where Qt needs a block, and removed elsewhere. A document's only block
    // always stays.
    if (m_paragraphHasContent || !m_cursor.block().text().isEmpty()) {
        applyParagraph(m_cursor.block());
    } else if (m_document.blockCount() > 1 && rightAfterTable(m_cursor.block())) {
        markTableEdge(m_cursor.block());
    } else if (m_document.blockCount() > 1) {
        // The \par that closes the last paragraph opens no new one.
        m_cursor.deletePreviousChar();
    }
}

// Uses up one character of the pending skip. True tells the caller to drop what it has just read:
// with 1 pending, the next character is dropped and the one after it is read.
bool Parser::consumeSkip()
{
    if (m_pendingSkip <= 0)
        return false;
    --m_pendingSkip;
    return true;
}

// Passes over the raw bytes after \bin, which may contain braces and backslashes that must not be
// read as tokens. A negative length counts as 0, and one too long ends with the data. run() has
// already taken the space after the word.
void Parser::skipBinary(int length)
{
    const qsizetype count = std::clamp<qsizetype>(length, 0, m_data.size() - m_pos);
    // Bytes are kept only in a picture's own group, and the picture never grows larger than the
    // whole input.
    if (state().dest == Dest::Picture && state().pictureGroup && m_picture.size() + count <= m_data.size())
        m_picture.append(m_data.sliced(m_pos, count).toByteArray());
    m_pos += count;
}

void Parser::controlSymbol(char symbol)
{
    // Only sets a flag for the next control word to take. It comes before the skip test, so \*
    // does not count as a skipped character.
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
        // Font names can hold these characters as well as text can; a field's instruction collects
        // them separately, and other destinations drop them.
        if (state().dest == Dest::Text || state().dest == Dest::FontTable)
            character(char16_t(symbol));
        else if (state().dest == Dest::FieldInstruction)
            appendFieldInstruction(QLatin1Char(symbol));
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
        // A backslash before a line break means the same as \par, but only text has a paragraph to
        // end.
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

// Turns the current group into the destination the word names and clears what an earlier one of
// its kind left behind. controlWord calls it after counting the word, which the tests for a count
// of 1 rely on.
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
        // A count of 1 means \pict is the first word of its group. Only then can finishPicture
        // keep the group as a picture and nothing else.
        s.picturePart = s.words == 1 && !s.hadText;
        m_picture.clear();
        m_pictureType.clear();
        m_pictureKind.clear();
        m_hexHigh = -1;
        // Sizes and scales start afresh, so a picture that omits them does not take those of the
        // one before.
        m_picWidth = m_picHeight = m_picGoalWidth = m_picGoalHeight = 0;
        m_picScaleX = m_picScaleY = 100;
    } else if (word == "fldinst") {
        s.dest = Dest::FieldInstruction;
        m_fieldInstruction.clear();
        m_fieldInstructionGroup.clear();
        // The same test as for \pict: the group is marked to be kept only when the instruction is
        // all it opened with.
        if (s.words == 1 && !s.hadText)
            s.keep = GroupState::Keep::FieldInstruction;
    } else if (word == "listtable") {
        s.dest = Dest::ListTable;
    } else if (word == "listoverridetable") {
        s.dest = Dest::ListOverrideTable;
    } else if (word == "pn") {
        s.dest = Dest::Pn;
        s.pnGroup = true;
        // A new state, so no setting of an earlier \pn carries over.
        s.para.pn = PnState{};
        s.para.pn.active = true;
    } else {
        s.dest = Dest::Skip;
    }
}

// Sends a word to whoever reads it, and the order of the tests is the rule: raw bytes and skips
// first, then words that change the destination, then the current destination's own reader. Only
// words in plain text reach the document, character, paragraph and table readers at the end.
void Parser::controlWord(QByteArrayView word, bool hasParam, int param)
{
    GroupState &s = state();
    // Taken before any return, so a \* applies to this word alone.
    const bool star = std::exchange(m_pendingStar, false);
    m_leadByte = -1; // a lead byte cut off by a control word stands for nothing
    // \bin comes before every other test because its bytes must be passed over even in a skipped
    // destination. The word and its data together count as one skipped character.
    if (word == "bin") {
        skipBinary(hasParam ? param : 0);
        consumeSkip();
        return;
    }
    if (consumeSkip())
        return;
    // Words dropped by a skip, and \bin itself, are not counted.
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

    // Nothing below is reached once a group is skipped, so no later word in it can open another
    // destination.
    if (s.dest == Dest::Skip)
        return;
    // A level's text is read only when there is a level to take it. Otherwise the word falls
    // through to the skipped list, where it also stands.
    if (s.dest == Dest::ListTable && word == "leveltext" && !m_currentList.levelAffixes.isEmpty()) {
        s.dest = Dest::LevelText;
        s.levelTextGroup = true;
        m_levelText.clear();
        return;
    }
    if (s.dest == Dest::LevelText) {
        levelTextWord(word, hasParam, param);
        return;
    }
    // Known destinations are matched before the star is looked at, so \*\fldinst is read like
    // \fldinst.
    for (const QByteArrayView d : kDestinations) {
        if (word == d) {
            destinationWord(word);
            return;
        }
    }
    // These two also stand in the skipped list, so this test has to come first.
    if (word == "pntxtb" || word == "pntxta") {
        pnText(word);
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
        // This holds with \* as well. For \*\shppict it matters to the picture inside, because
        // finishPicture shows one only when the group around it is text.
        s.dest = Dest::Text;
        if (word == "fldrslt")
            fieldResult(s);
        return;
    }
    if (star) {
        s.dest = Dest::Skip; // an optional destination we do not know
        return;
    }

    // The destination has not changed, so the word is a setting inside it and goes to that
    // destination's reader.
    switch (s.dest) {
    case Dest::FontTable:
        fontTableWord(word, hasParam, param);
        return;
    case Dest::ColorTable:
        colorTableWord(word, param);
        return;
    case Dest::Picture:
        pictureWord(word, hasParam, param);
        return;
    case Dest::ListTable:
        listTableWord(word, param);
        return;
    case Dest::ListOverrideTable:
        listOverrideWord(word, param);
        return;
    case Dest::Pn:
        pnWord(word, param);
        return;
    case Dest::FieldInstruction:
        fieldInstructionWord(word, hasParam, param);
        return;
    case Dest::Skip:
    case Dest::LevelText:
        return; // read above
    case Dest::Text:
        break;
    }

    // Document, character, paragraph and table control words of the text. Every other control
    // word (page, section and document settings) changes nothing we show and is ignored.
    if (word == "field") {
        fieldWord(s);
        return;
    }
    // A bare \b or \b1 switches on, and \b0 switches off.
    const bool on = !hasParam || param != 0;
    // The first reader that knows the word ends the search. tableWord comes last, and a word it
    // does not know either is ignored.
    if (documentWord(word, hasParam, param) || specialCharacter(word) ||
        characterWord(word, hasParam, param, on) || paragraphWord(word, param))
        return;
    tableWord(word, param, on);
}

} // namespace rtfread
