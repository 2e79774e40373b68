// The rich text reader's groups, and the destinations and fields kept as the file's own bytes.
#include "views/text/RtfReaderParts.h"
#include "views/text/RtfReader.h"

#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace rtfread
{

// Follows the braces of the file as a stack of states and keeps groups the editor cannot show as
// their own bytes. pushGroup copies the outer state, keepOrLose or fieldWord marks a group worth
// keeping, and popGroup finishes it and hands it to keepGroup. Kept groups go into the text as an
// object character, or into lists that storeKept puts on the root frame at the end. The m_shown
// counter links these steps: a group that showed something is not kept. This check accepts bytes
// that open with a brace, an optional \* and a control word, as in "{\*\bkmkstart a}".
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

// The new group inherits formatting and destination, but not the marks that belong to one group.
// If they were copied, an inner group's end would finish the outer picture, list or level text too
// early.
void Parser::pushGroup()
{
    m_pendingStar = false;
    m_leadByte = -1;
    // Past the depth limit groups are only counted, and popGroup counts them back, so the braces
    // still match. Their words act on the deepest state stored.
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
    // m_pos is already past the opening brace, so the group's bytes start one before it.
    copy.start = m_pos - 1;
    copy.shownAtStart = m_shown;
    copy.keep = GroupState::Keep::None;
    copy.fieldGroup = false;
    copy.words = 0;
    copy.hadText = false;
    m_states.push_back(std::move(copy));
}

// Finishes what the closing group was collecting while its state is still on the stack, then drops
// it. The order matters: keepGroup needs both the group and its parent.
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
    // A blank name goes as an empty one does, rather than stand before the next entry's name.
    if (closing.dest == Dest::FontTable && (storeFontEntry() || m_tableEntry.name.trimmed().isEmpty()))
        m_tableEntry.name.clear();
    // The level's text is complete only now; it belongs to the level that the last \listlevel
    // added.
    if (closing.levelTextGroup && !m_currentList.levelAffixes.isEmpty())
        m_currentList.levelAffixes.back() = levelAffixes(m_levelText);
    // The list is stored at the end of its group because \listid may come after the levels.
    if (closing.listGroup) {
        m_listDefinitions.insert(m_currentListId, m_currentList);
        m_currentList = {};
        m_currentListId = 0;
    }
    if (closing.keep != GroupState::Keep::None || closing.fieldGroup)
        keepGroup(closing, parentState());
    // Copied out first, as pop_back ends the life of the state that closing refers to.
    const bool pn = closing.pnGroup;
    const PnState pnState = closing.para.pn;
    if (closing.dest != Dest::Text && parentState().dest == Dest::Text)
        flushText();
    m_states.pop_back();
    // The numbering words stand in a group of their own but describe the paragraph around it, so
    // the result is handed to the outer group and switched on there.
    if (pn) {
        state().para.pn = pnState;
        state().para.pn.active = true;
    }
}

// Decides at a group's end whether its bytes are kept, and where: the instruction for fieldResult,
// document parts in their lists, the rest as an object in the text.
void Parser::keepGroup(const GroupState &closing, const GroupState &parent)
{
    using Keep = GroupState::Keep;
    // A group that showed something of itself (text of a result inside it) is not kept: it
    // would come twice.
    if (m_shown != closing.shownAtStart)
        return;
    const QByteArray bytes = groupBytes(closing);
    // Bytes that do not open with a control word are not kept. The loss is reported only for
    // marked groups other than a field instruction, for which fieldResult reports it.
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
    case Keep::Document:
    case Keep::Section:
        (closing.keep == Keep::Stylesheet ? m_stylesheetGroups
         : closing.keep == Keep::Document ? m_documentGroups
                                          : m_sectionGroups)
            .append(bytes);
        m_keptAny = true;
        return;
    case Keep::Inline:
    case Keep::None:
        break;
    }
    if (closing.keep == Keep::None) {
        // A field whose result shows nothing (a page number not yet updated) is kept whole.
        const QString inst = m_fieldInstruction.trimmed();
        // Hyperlinks are left out because fieldResult turns them into link formatting. A field
        // with a visible result is left out too; its text carries the instruction instead.
        if (!closing.fieldGroup || m_shown != m_shownAtField || inst.isEmpty() || isHyperlink(inst))
            return;
        if (parent.dest != Dest::Text) {
            lose(QStringLiteral("fields (their results stay as text)"));
            return;
        }
    }
    insertKept(bytes, parent);
}

// Stands for the group with one object character whose format holds the bytes. Pending text is
// inserted first, so that the object comes after it.
void Parser::insertKept(const QByteArray &bytes, const GroupState &parent)
{
    flushText();
    placeCursor(inTable(parent.para));
    QTextCharFormat format = charFormat(parent.chars);
    format.setObjectType(RtfReader::kKeptGroupObject);
    format.setProperty(RtfReader::kKeptGroup, bytes);
    // charFormat does not carry the hidden state, so it is recorded separately.
    if (parent.chars.hidden)
        format.setProperty(RtfReader::kKeptGroupHidden, true);
    m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    m_paragraphHasContent = true;
    // Counting the object as shown stops an enclosing group from being kept as well, which would
    // bring these bytes twice.
    ++m_shown;
    m_keptAny = true;
    m_keptInline = true;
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
    // Kept bytes refer to fonts and colours by number, so the tables they were written against are
    // stored with them. Without kept groups the numbers are not needed.
    if (m_keptAny) {
        QList<int> numbers = m_fonts.keys();
        // Sorted, so that the stored table does not depend on the order in which the container
        // gives its keys.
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

// Marks the current group for keeping when its opening word is in the table and its place allows
// it; otherwise the word goes to noteSkipped. The bytes are taken later, at the closing brace.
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
    const GroupState &parent = parentState();
    // Only a group that this word opens can be kept as it is (nothing of it was read as text),
    // and only where it is text of the document or the document's own.
    const bool opens = m_states.size() >= 2 && s.words == 1 && !s.hadText;
    for (const auto &entry : kKept) {
        if (word != entry.word)
            continue;
        const bool inline_ = entry.keep == Keep::Inline;
        // Inline groups need a parent that is document text, where their object can stand.
        // Document parts may also lie inside a skipped group, whose own handling covers them, so
        // no loss is noted.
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

// Meant for the moment after the closing brace was read, when m_pos is just past it and the slice
// holds the whole group. The result is a copy.
QByteArray Parser::groupBytes(const GroupState &group) const
{
    return m_data.sliced(group.start, std::max<qsizetype>(m_pos - group.start, 0)).toByteArray();
}

bool isHyperlink(const QString &instruction)
{
    return instruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive);
}

// All fields share one instruction buffer, so it is emptied when a field starts. The shown count
// is noted so that keepGroup can tell whether the result put anything into the document.
void Parser::fieldWord(GroupState &s)
{
    m_fieldInstruction.clear();
    m_fieldInstructionGroup.clear();
    m_shownAtField = m_shown;
    s.fieldGroup = s.words == 1 && !s.hadText;
}

// The text of a field's result carries its kept instruction, or its link.
void Parser::fieldResult(GroupState &s)
{
    const QString inst = m_fieldInstruction.trimmed();
    if (!inst.isEmpty() && !isHyperlink(inst)) {
        if (m_fieldInstructionGroup.isEmpty())
            lose(QStringLiteral("fields (their results stay as text)"));
        else
            s.chars.fieldInstruction = m_fieldInstructionGroup;
    }
    if (isHyperlink(inst)) {
        // The address is what stands between the first two quotes: in HYPERLINK "a.htm" they are
        // at 10 and 16, so 5 characters are taken from 11. Without a closing quote there is no
        // link.
        const qsizetype open = inst.indexOf(QLatin1Char('"'));
        const qsizetype close = open >= 0 ? inst.indexOf(QLatin1Char('"'), open + 1) : -1;
        if (close > open)
            s.chars.href = inst.mid(open + 1, close - open - 1);
    }
}

// Instruction text arrives as bytes; of the control words inside it only Unicode characters add to
// it.
void Parser::fieldInstructionWord(QByteArrayView word, bool hasParam, int param)
{
    if (word == "u" && hasParam)
        unicodeCharacter(param);
}

} // namespace rtfread
