#include "views/text/RtfWriter.h"

#include "core/Rounding.h"
#include "views/text/RtfReader.h"
#include "views/text/TextCodePage.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace
{

// The document lays out in pixels of 1/96 inch; RTF measures in twips (1/1440 inch).
int pixelsToTwips(double pixels)
{
    return static_cast<int>(roundEven(pixels * 15.0));
}

// The width a table of no fixed widths is given: the text width of a page with inch margins.
constexpr int kTextWidthTwips = 9360;

int levelFormat(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

bool isBullet(QTextListFormat::Style style)
{
    return levelFormat(style) == 23;
}

// The font charset that tells readers which code page the \'hh bytes of a font are in.
int charsetForCodePage(int codePage)
{
    switch (codePage) {
    case 932:
        return 128;
    case 936:
        return 134;
    case 949:
        return 129;
    case 950:
        return 136;
    case 874:
        return 222;
    case 1250:
        return 238;
    case 1251:
        return 204;
    case 1253:
        return 161;
    case 1254:
        return 162;
    case 1255:
        return 177;
    case 1256:
        return 178;
    case 1257:
        return 186;
    case 1258:
        return 163;
    case 10000:
        return 77;
    default:
        // Western, and the DOS pages, which have no charset of their own: \ansicpg tells.
        return 0;
    }
}

class Writer
{
public:
    Writer(const QTextDocument &document, TextCodePage page) : m_document(document), m_ansi(std::move(page)) {}
    QByteArray run();

private:
    int fontIndex(const QString &family);
    int colorIndex(const QColor &color);
    void collect();
    void writeText(QStringView text, QByteArray &out) const;
    // A paragraph, ended by ending (\par or, for the last paragraph of a cell, \cell).
    void writeBlock(const QTextBlock &block, QByteArray &out, bool inTable = false,
                    const char *ending = "\\par\n");
    void writeTable(const QTextTable &table, QByteArray &out);
    void writeFrame(const QTextFrame &frame, QByteArray &out);
    void writeFragment(const QTextFragment &fragment, QByteArray &out);
    void writeImage(const QTextImageFormat &format, QByteArray &out);
    QString defaultFamily() const;

    const QTextDocument &m_document;
    TextCodePage m_ansi;
    struct Font {
        int number;
        QString name;
        int charset;
        int codePage; // \cpg, 0 for none
        bool forText; // its bytes are in the page the text is written in
    };
    void seedTables();
    QList<QByteArray> rootGroups(int property) const;
    QList<Font> m_fonts;
    int m_defaultFont = 0;
    // Entry 0 is what \cf0 means, "auto" (an invalid colour) unless the file said otherwise.
    QList<QColor> m_colors{QColor()};
    QList<QTextList *> m_lists;
};

QString Writer::defaultFamily() const
{
    const QString family = m_document.defaultFont().family();
    return family.isEmpty() ? QStringLiteral("Sans Serif") : family;
}

int Writer::fontIndex(const QString &family)
{
    const QString name = family.isEmpty() ? defaultFamily() : family;
    for (const Font &font : std::as_const(m_fonts))
        if (font.forText && font.name == name)
            return font.number;
    // After the file's own numbers; when the file took the highest there is, the first free one.
    int number = 0;
    if (!m_fonts.isEmpty() && m_fonts.back().number < std::numeric_limits<int>::max())
        number = m_fonts.back().number + 1;
    else
        while (std::any_of(m_fonts.cbegin(), m_fonts.cend(), [number](const Font &f) { return f.number == number; }))
            ++number;
    m_fonts.append({number, name, charsetForCodePage(m_ansi.number()), 0, true});
    return number;
}

int Writer::colorIndex(const QColor &color)
{
    const QColor rgb = color.toRgb();
    for (qsizetype i = 1; i < m_colors.size(); ++i)
        if (m_colors[i].isValid() && m_colors[i].rgb() == rgb.rgb())
            return int(i);
    m_colors.append(rgb);
    return int(m_colors.size() - 1);
}

QString familyOf(const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

// The groups kept from the file refer to its fonts and colours by number: a document that keeps
// groups keeps those numbers, and the text's own fonts and colours come after them.
void Writer::seedTables()
{
    const QTextFrameFormat root = m_document.rootFrame()->frameFormat();
    if (!root.hasProperty(RtfReader::kFontTable))
        return;
    const int charset = charsetForCodePage(m_ansi.number());
    int last = -1;
    for (const QVariant &entry : root.property(RtfReader::kFontTable).toList()) {
        const QVariantList f = entry.toList();
        if (f.size() != 4 || f[0].toInt() <= last)
            continue;
        last = f[0].toInt();
        const int codePage = f[2].toInt();
        m_fonts.append({last, f[3].toString(), f[1].toInt(), codePage,
                        f[1].toInt() == charset && (codePage == 0 || codePage == m_ansi.number())});
    }
    m_defaultFont = root.property(RtfReader::kDefaultFont).toInt();
    const QVariantList colors = root.property(RtfReader::kColorTable).toList();
    if (!colors.isEmpty()) {
        m_colors.clear();
        for (const QVariant &c : colors)
            m_colors.append(c.value<QColor>());
    }
}

QList<QByteArray> Writer::rootGroups(int property) const
{
    QList<QByteArray> groups;
    for (const QVariant &group : m_document.rootFrame()->frameFormat().property(property).toList())
        groups.append(group.toByteArray());
    return groups;
}

void Writer::collect()
{
    seedTables();
    if (m_fonts.isEmpty())
        fontIndex(QString());
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        if (QTextList *list = block.textList(); list && !m_lists.contains(list))
            m_lists.append(list);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            fontIndex(familyOf(format));
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                colorIndex(format.foreground().color());
            if (format.hasProperty(QTextFormat::BackgroundBrush))
                colorIndex(format.background().color());
        }
    }
}

// Escapes text: ASCII as is, characters of the code page as \'hh bytes, anything else as \uN
// with the closest character of the page for readers that do not know Unicode.
void Writer::writeText(QStringView text, QByteArray &out) const
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const char16_t c = ch.unicode();
        switch (c) {
        case '\\':
            out += "\\\\";
            continue;
        case '{':
            out += "\\{";
            continue;
        case '}':
            out += "\\}";
            continue;
        case '\t':
            out += "\\tab ";
            continue;
        case 0x2028:
        case '\n':
            out += "\\line ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x00AD:
            out += "\\-";
            continue;
        case 0x2011:
            out += "\\_";
            continue;
        case 0xFFFC:
        case 0x2029:
        case '\r':
            continue;
        default:
            break;
        }
        if (c >= 0x20 && c < 0x80) {
            out += char(c);
            continue;
        }
        // Never the bytes of the C1 controls and private-use characters that stand for bytes a
        // single-byte page leaves undefined: other readers would show something else.
        const bool placeholder = (c >= 0x80 && c < 0xA0) || (c >= 0xF700 && c < 0xF800);
        const QByteArray bytes = placeholder || ch.isSurrogate() ? QByteArray() : m_ansi.bytesOf(text.sliced(i, 1));
        if (!bytes.isEmpty() && static_cast<uchar>(bytes[0]) >= 0x80) {
            for (const char b : bytes) {
                out += "\\'";
                out += QByteArray::number(static_cast<uchar>(b), 16).rightJustified(2, '0');
            }
            continue;
        }
        out += "\\u";
        out += QByteArray::number(static_cast<short>(c));
        const uchar fallback = ch.isSurrogate() ? uchar('?') : m_ansi.fallbackByte(c);
        if (fallback >= 0x80) {
            out += "\\'";
            out += QByteArray::number(fallback, 16).rightJustified(2, '0');
        } else if (fallback < 0x20 || fallback == '\\' || fallback == '{' || fallback == '}') {
            out += '?';
        } else {
            // A digit would lengthen the number, and a blank would end the control word
            // instead of standing for the character: a blank ends the word first.
            if ((fallback >= '0' && fallback <= '9') || fallback == ' ')
                out += ' ';
            out += char(fallback);
        }
    }
}

void Writer::writeImage(const QTextImageFormat &format, QByteArray &out)
{
    const QByteArray original = format.property(RtfReader::kOriginalPictureBytes).toByteArray();
    const QByteArray kind = format.property(RtfReader::kOriginalPictureKind).toString().toLatin1();
    if (!original.isEmpty() && (kind.startsWith("wmetafile") || kind == "emfblip" || kind.startsWith("dibitmap"))) {
        // A metafile or a device-independent bitmap goes back as the bytes it came with.
        out += "{\\pict\\" + kind + "\\picw" +
               QByteArray::number(format.property(RtfReader::kOriginalPictureWidth).toInt()) + "\\pich" +
               QByteArray::number(format.property(RtfReader::kOriginalPictureHeight).toInt()) + "\\picwgoal" +
               QByteArray::number(pixelsToTwips(format.width())) + "\\pichgoal" +
               QByteArray::number(pixelsToTwips(format.height())) + "\n";
        const QByteArray hex = original.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            out += hex.mid(i, 128);
            out += '\n';
        }
        out += "}";
        return;
    }
    const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image = qvariant_cast<QImage>(resource);
    if (image.isNull())
        image = QImage(format.name());
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return;
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
           QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(pixelsToTwips(width)) +
           "\\pichgoal" + QByteArray::number(pixelsToTwips(height)) + "\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out += hex.mid(i, 128);
        out += '\n';
    }
    out += "}";
}

void Writer::writeFragment(const QTextFragment &fragment, QByteArray &out)
{
    const QTextCharFormat format = fragment.charFormat();
    const double defaultSize =
        m_document.defaultFont().pointSizeF() > 0 ? m_document.defaultFont().pointSizeF() : 12.0;
    QByteArray group = "{\\f" + QByteArray::number(fontIndex(familyOf(format)));
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : defaultSize;
    group += "\\fs" + QByteArray::number(static_cast<int>(roundEven(size * 2)));
    if (format.fontWeight() >= QFont::DemiBold)
        group += "\\b";
    if (format.fontItalic())
        group += "\\i";
    if (format.fontUnderline())
        group += "\\ul";
    if (format.fontStrikeOut())
        group += "\\strike";
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        group += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        group += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        group += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        group += "\\sub";
    if (format.property(RtfReader::kKeptGroupHidden).toBool())
        group += "\\v";
    group += ' ';
    out += group;
    if (format.hasProperty(RtfReader::kKeptGroup)) {
        // Text typed next to a kept group takes on its format: only the group's own character
        // stands for the group.
        const QByteArray group = format.property(RtfReader::kKeptGroup).toByteArray();
        const QString text = fragment.text();
        qsizetype from = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != QChar::ObjectReplacementCharacter)
                continue;
            writeText(QStringView(text).sliced(from, i - from), out);
            if (i < text.size())
                out += group;
            from = i + 1;
        }
    } else if (format.isImageFormat()) {
        writeImage(format.toImageFormat(), out);
    } else if (format.isAnchor() && !format.anchorHref().isEmpty()) {
        out += "{\\field{\\*\\fldinst HYPERLINK \"";
        writeText(format.anchorHref(), out);
        out += "\"}{\\fldrslt ";
        writeText(fragment.text(), out);
        out += "}}";
    } else {
        writeText(fragment.text(), out);
    }
    out += "}";
}

void Writer::writeBlock(const QTextBlock &block, QByteArray &out, bool inTable, const char *ending)
{
    const QTextBlockFormat format = block.blockFormat();
    out += inTable ? "\\pard\\intbl" : "\\pard";
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignRight)
        out += "\\qr";
    else if (align & Qt::AlignHCenter)
        out += "\\qc";
    else if (align & Qt::AlignJustify)
        out += "\\qj";
    else
        out += "\\ql";
    QTextList *list = block.textList();
    int level = 0;
    if (list) {
        level = std::clamp(list->format().indent() - 1, 0, 8);
        // The rich edit control's own indents for bullets: a hanging 360-twip first line.
        out += "\\fi-360\\li" + QByteArray::number(720 * (level + 1));
    } else {
        if (const int li = pixelsToTwips(format.leftMargin()))
            out += "\\li" + QByteArray::number(li);
        if (const int fi = pixelsToTwips(format.textIndent()))
            out += "\\fi" + QByteArray::number(fi);
    }
    if (const int ri = pixelsToTwips(format.rightMargin()))
        out += "\\ri" + QByteArray::number(ri);
    if (const int sb = pixelsToTwips(format.topMargin()))
        out += "\\sb" + QByteArray::number(sb);
    if (const int sa = pixelsToTwips(format.bottomMargin()))
        out += "\\sa" + QByteArray::number(sa);
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            out += "\\tqdec";
        out += "\\tx" + QByteArray::number(pixelsToTwips(tab.position));
    }
    if (list) {
        const int number = int(m_lists.indexOf(list)) + 1;
        out += "\\ls" + QByteArray::number(number) + "\\ilvl" + QByteArray::number(level);
        // What readers that know no list table show in front of the paragraph.
        out += "{\\listtext\\pard\\plain ";
        if (isBullet(list->format().style()))
            out += "\\u8226?";
        else
            writeText(list->itemText(block), out);
        out += "\\tab}";
    }
    // No blank here: every fragment starts with '{', which also ends the last control word.
    // The fragments of a field's result go into one field, its instruction as the file had it.
    QByteArray field;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QByteArray instruction = it.fragment().charFormat().property(RtfReader::kFieldInstruction).toByteArray();
        if (instruction != field) {
            if (!field.isEmpty())
                out += "}}";
            if (!instruction.isEmpty())
                out += "{\\field" + instruction + "{\\fldrslt ";
            field = instruction;
        }
        writeFragment(it.fragment(), out);
    }
    if (!field.isEmpty())
        out += "}}";
    out += ending;
}

// Column edges from the table's width constraints; every row is defined on them, and a cell
// that spans columns ends at the edge of its last one.
void Writer::writeTable(const QTextTable &table, QByteArray &out)
{
    const QTextTableFormat format = table.format();
    const int columns = table.columns();
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    const int left = pixelsToTwips(format.leftMargin());
    QList<int> edges;
    int edge = left;
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = constraints.value(c);
        int width = kTextWidthTwips / std::max(columns, 1);
        if (length.type() == QTextLength::FixedLength)
            width = pixelsToTwips(length.rawValue());
        else if (length.type() == QTextLength::PercentageLength)
            width = int(kTextWidthTwips * length.rawValue() / 100.0);
        edge += std::max(width, 20);
        edges.append(edge);
    }
    const QByteArray padding = QByteArray::number(pixelsToTwips(format.cellPadding()));
    for (int r = 0; r < table.rows(); ++r) {
        QByteArray row = "\\trowd\\trgaph" + padding + "\\trleft" + QByteArray::number(left);
        // One RTF cell per column, so that every row keeps the table's columns: a merged cell
        // is its first column's cell and the merged parts of the others (\clmrg, \clvmrg).
        QList<QTextTableCell> cells;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (!cell.isValid())
                break;
            if (cell.row() != r)
                row += "\\clvmrg";
            else if (cell.rowSpan() > 1)
                row += "\\clvmgf";
            if (cell.columnSpan() > 1)
                row += cell.column() == c ? "\\clmgf" : "\\clmrg";
            row += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                   "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                   QByteArray::number(edges[c]);
            cells.append(cell.row() == r && cell.column() == c ? cell : QTextTableCell());
        }
        out += row + "\n";
        for (const QTextTableCell &cell : std::as_const(cells)) {
            if (!cell.isValid()) {
                // The merged part of a cell holds nothing of its own.
                out += "\\pard\\intbl\\cell\n";
                continue;
            }
            // A table nested in the cell comes out as its paragraphs.
            QTextBlock block = m_document.findBlock(cell.firstPosition());
            while (block.isValid()) {
                const QTextBlock next = block.next();
                const bool lastOfCell = !next.isValid() || next.position() > cell.lastPosition();
                writeBlock(block, out, true, lastOfCell ? "\\cell\n" : "\\par\n");
                if (lastOfCell)
                    break;
                block = next;
            }
        }
        out += "\\row\n";
    }
}

void Writer::writeFrame(const QTextFrame &frame, QByteArray &out)
{
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                writeTable(*table, out);
            else
                writeFrame(*child, out);
        } else if (const QTextBlock block = it.currentBlock();
                   block.length() > 1 || !block.blockFormat().hasProperty(RtfReader::kTableEdgeParagraph)) {
            writeBlock(block, out);
        }
    }
}

QByteArray Writer::run()
{
    collect();
    QByteArray body;
    writeFrame(*m_document.rootFrame(), body);

    QByteArray out = "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(m_ansi.number()) + "\\deff" +
                     QByteArray::number(m_defaultFont) + "\\uc1\n{\\fonttbl";
    for (const Font &font : std::as_const(m_fonts)) {
        out += "{\\f" + QByteArray::number(font.number) + "\\fnil\\fcharset" + QByteArray::number(font.charset);
        if (font.codePage > 0)
            out += "\\cpg" + QByteArray::number(font.codePage);
        out += " ";
        writeText(font.name, out);
        out += ";}";
    }
    out += "}\n{\\colortbl";
    for (const QColor &c : std::as_const(m_colors)) {
        if (c.isValid())
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                   "\\blue" + QByteArray::number(c.blue());
        out += ";";
    }
    out += "}\n";
    for (const QByteArray &group : rootGroups(RtfReader::kStylesheetGroups))
        out += group + "\n";
    if (!m_lists.isEmpty()) {
        // One list definition per list of the document, so that each numbers on by itself as
        // it does here. A nested list is a list of its own at a deeper level: all nine levels
        // are defined alike, and the paragraphs name theirs with \ilvl.
        out += "{\\*\\listtable";
        for (qsizetype i = 0; i < m_lists.size(); ++i) {
            const QTextListFormat lf = m_lists[i]->format();
            const int nfc = levelFormat(lf.style());
            out += "\n{\\list\\listtemplateid" + QByteArray::number(i + 1);
            for (int level = 0; level < 9; ++level) {
                out += "{\\listlevel\\levelnfc" + QByteArray::number(nfc) + "\\levelnfcn" +
                       QByteArray::number(nfc) + "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
                if (nfc == 23) {
                    out += "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}";
                } else {
                    // The number of this level alone, between the list's prefix and suffix.
                    // A list that never set its suffix shows ".".
                    const QString numberSuffix = lf.hasProperty(QTextFormat::ListNumberSuffix)
                                                     ? lf.numberSuffix()
                                                     : QStringLiteral(".");
                    QByteArray prefix;
                    writeText(lf.numberPrefix(), prefix);
                    QByteArray suffix;
                    writeText(numberSuffix, suffix);
                    const int length = int(lf.numberPrefix().size() + 1 + numberSuffix.size());
                    const int at = int(lf.numberPrefix().size()) + 1;
                    auto hex = [](int v) { return QByteArray::number(std::clamp(v, 0, 255), 16).rightJustified(2, '0'); };
                    out += "{\\leveltext\\'" + hex(length) + prefix + "\\'" + hex(level) + suffix +
                           ";}{\\levelnumbers\\'" + hex(at) + ";}";
                }
                out += "\\fi-360\\li" + QByteArray::number(720 * (level + 1)) + "}";
            }
            out += "\\listid" + QByteArray::number(i + 1) + "}";
        }
        out += "}\n{\\*\\listoverridetable";
        for (qsizetype i = 0; i < m_lists.size(); ++i)
            out += "{\\listoverride\\listid" + QByteArray::number(i + 1) + "\\listoverridecount0\\ls" +
                   QByteArray::number(i + 1) + "}";
        out += "}\n";
    }
    for (const QByteArray &group : rootGroups(RtfReader::kDocumentGroups))
        out += group + "\n";
    out += "\\viewkind4\n";
    for (const QByteArray &group : rootGroups(RtfReader::kSectionGroups))
        out += group + "\n";
    out += body;
    out += "}\n";
    return out;
}

} // namespace

RtfWriter::RtfWriter(int codePage) : m_codePage(TextCodePage::isSupported(codePage) ? codePage : 1252) {}

QByteArray RtfWriter::write(const QTextDocument &document) const
{
    return Writer(document, *TextCodePage::byNumber(m_codePage)).run();
}
