// The rich text reader's paragraphs: their formatting, tabs, and the lists of both kinds.
#include "views/text/RtfReaderParts.h"

#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace rtfread
{

// Builds paragraph formats and lists from the control words. paragraphWord, pnWord and pnText fill
// the group's paragraph state, while listTableWord and listOverrideWord fill the tables that lead
// from an \ls number to a list definition. Nothing reaches the document until endParagraph, which
// calls applyParagraph with the state as it stands at \par. There the list tables are looked up
// and the block joins a list found by its key in m_lists. This function maps a level's number
// format to Qt's styles, with decimal for those it does not name.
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

// The first character is a length, and characters up to 8 after it stand for level numbers. Length
// 3 with "(", placeholder 0 and ")" gives the prefix "(" and the suffix ")". Text between two
// placeholders is in neither part. No placeholder means a bullet, and nothing is returned.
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
    // A list from the list table goes before one from \pn when a paragraph has both.
    if (p.listOverride > 0) {
        const int id = m_overrideToList.value(p.listOverride, -1);
        const auto def = m_listDefinitions.constFind(id);
        // An override or level that the tables do not define is shown as a bullet.
        int nfc = 23;
        if (def != m_listDefinitions.constEnd() && p.listLevel < def->levelFormats.size())
            nfc = def->levelFormats[p.listLevel];
        list.setStyle(styleForLevelFormat(nfc));
        list.setIndent(std::clamp(p.listLevel, 0, 8) + 1);
        // Only numbered levels get affixes. Without a usable level text the number is followed by
        // a full stop.
        if (nfc != 23 && nfc != 255) {
            std::optional<std::pair<QString, QString>> affixes;
            if (def != m_listDefinitions.constEnd() && p.listLevel < def->levelAffixes.size())
                affixes = def->levelAffixes[p.listLevel];
            list.setNumberPrefix(affixes ? affixes->first : QString());
            list.setNumberSuffix(affixes ? affixes->second : QStringLiteral("."));
        }
        // The key names list and level, so override 3 at level 1 gives "ls3/1". Later paragraphs
        // with the same key join the same list and go on with its numbers.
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
    // This replaces the whole block format, list membership included, so the block must join its
    // list afterwards.
    c.setBlockFormat(format);
    if (key.isEmpty()) {
        // A paragraph outside any list breaks a \pn list: the next item finds no matching last key
        // and starts a new one.
        m_lastListKey.clear();
        return;
    }
    // Bullets of the rich edit kind (\pn) number on only while the list goes on unbroken.
    if (key.startsWith(QLatin1String("pn")) && m_lastListKey != key)
        m_lists.remove(key);
    // An item of a list table's list starts the numbers of its deeper levels anew, as word
    // processors number them.
    if (p.listOverride > 0) {
        // Only the lookup entry is removed; the list and its items stay in the document, and the
        // next deeper item creates a new list.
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

// Formatting is applied at the end because the words for it may come anywhere before \par. Pending
// text must go in first, or it would land in the next paragraph.
void Parser::endParagraph()
{
    flushText();
    placeCursor(inTable(state().para)); // an empty paragraph has its place too
    applyParagraph(m_cursor.block());
    // The new block gets empty formats, as it would otherwise inherit the list and the indents of
    // the one just finished.
    m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    m_paragraphHasContent = false;
    // A paragraph end counts as shown, so a group that contains one is not kept as bytes as well.
    ++m_shown;
}

bool Parser::paragraphWord(QByteArrayView word, int param)
{
    ParaState &p = state().para;
    if (word == "par") {
        endParagraph();
    } else if (word == "deftab") {
        if (param > 0)
            m_document.setIndentWidth(twipsToPixels(std::min(param, 20000)));
    } else if (word == "pard") {
        // Clears tabs and list settings too, since they are part of the same state.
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
        // The type words come before the position they apply to: "\tqr\tx2880" sets a right tab at
        // 2880 twips, which is two inches.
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
        // Set back even when the stop was dropped for the limit, so that a type does not pass to a
        // later stop.
        p.nextTabType = QTextOption::LeftTab;
    } else if (word == "ls") {
        // Zero means no list, and negative numbers are treated as that.
        p.listOverride = std::max(param, 0);
    } else if (word == "ilvl") {
        p.listLevel = std::clamp(param, 0, 8);
    } else {
        return false;
    }
    return true;
}

// Collects one list in m_currentList; popGroup stores it under its id when the group marked here
// closes.
void Parser::listTableWord(QByteArrayView word, int param)
{
    if (word == "list") {
        state().listGroup = true;
        m_currentList = {};
        m_currentListId = 0;
    } else if (word == "listlevel") {
        if (m_currentList.levelFormats.size() < 9) {
            // Both lists grow together, so one level number indexes either. The format starts as
            // 0, decimal, until \levelnfc replaces it, and the affixes come when the level text's
            // group closes.
            m_currentList.levelFormats.append(0);
            m_currentList.levelAffixes.append(std::nullopt);
        }
    } else if ((word == "levelnfc" || word == "levelnfcn") && !m_currentList.levelFormats.isEmpty()) {
        m_currentList.levelFormats.back() = param;
    } else if (word == "listid") {
        m_currentListId = param;
    }
}

// The list id is remembered until \ls follows: "\listid12" and then "\ls1" map override 1 to list
// 12, which applyParagraph looks up.
void Parser::listOverrideWord(QByteArrayView word, int param)
{
    if (word == "listid")
        m_overrideListId = param;
    else if (word == "ls")
        m_overrideToList.insert(param, m_overrideListId);
}

void Parser::levelTextWord(QByteArrayView word, bool hasParam, int param)
{
    if (word == "u" && hasParam)
        unicodeCharacter(param);
}

// Works on the state of the \pn group itself; popGroup passes the result to the paragraph outside.
void Parser::pnWord(QByteArrayView word, int param)
{
    PnState &pn = state().para.pn;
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
}

// Number prefix and suffix of a \pn list: kept short, read as text of the pn group.
void Parser::pnText(QByteArrayView word)
{
    // Set before anything else, so that what is left of this group does not become document text.
    state().dest = Dest::Skip;
    if (m_states.size() < 2 || parentState().dest != Dest::Pn)
        return;
    // The text follows in this group; read it here as bytes.
    const char *d = m_data.data();
    QString text;
    // Reads ahead and moves m_pos past what it takes. It stops before a brace or backslash, which
    // the parser must still see to keep its groups matched, and after 8 characters.
    while (m_pos < m_data.size() && d[m_pos] != '}' && d[m_pos] != '{' && text.size() < 8) {
        if (d[m_pos] == '\\')
            break;
        text.append(QChar::fromLatin1(d[m_pos]));
        ++m_pos;
    }
    // Stored in the parent because this group's own state is dropped at its closing brace. For
    // "{\pntxta .}" the suffix becomes ".".
    if (word == "pntxtb")
        parentState().para.pn.prefix = text;
    else
        parentState().para.pn.suffix = text;
}

} // namespace rtfread
