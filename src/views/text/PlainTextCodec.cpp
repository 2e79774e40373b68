/*
 * Turns the bytes of a text file into a string with '\n' line ends and a TextFileFormat, and turns
 * such a string back into bytes. decode() reads valid UTF-8 as UTF-8 and other input in a
 * single-byte page, then splitLines() unifies the line ends. encode() works the other way: line
 * ends first, then the bytes. The format has to travel with the text, as it holds the line end,
 * the byte-order mark, the page and whether stray line ends were marked.
 */
#include "views/text/PlainTextCodec.h"

#include "views/text/CodePage.h"

#include <QStringDecoder>

namespace
{

constexpr char kBom[] = "\xEF\xBB\xBF";

// The first line end found decides for the whole file, and bytes without one count as Lf. A '\r'
// as the very last byte counts as Cr.
LineEnd firstLineEnd(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return LineEnd::Lf;
        if (bytes[i] == '\r')
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
    }
    return LineEnd::Lf;
}

// Visible characters that stand in the text for a stray CR or LF until encode() turns them back.
constexpr char16_t kCrMark = 0x240D;
constexpr char16_t kLfMark = 0x240A;

// Turns the file's line ends into '\n' and marks the stray ones.
void splitLines(DecodedText &result)
{
    QString &text = result.text;
    const LineEnd end = result.format.lineEnd;
    // If the text already holds one of the mark characters, no marks are set: encode() could not
    // tell them from the real ones and would write those as line ends. Stray ends then become
    // plain '\n'.
    const bool canMark = !text.contains(QChar(kCrMark)) && !text.contains(QChar(kLfMark));
    QString out;
    out.reserve(text.size());
    bool marked = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\r')) {
            // In a CrLf file, a CR LF b LF c CR d becomes four parts: '\n' after a, the LF mark
            // after b and the CR mark after c.
            if (end == LineEnd::CrLf && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                out.append(QLatin1Char('\n'));
                ++i;
            } else if (end == LineEnd::Cr || !canMark) {
                out.append(QLatin1Char('\n'));
            } else {
                out.append(QChar(kCrMark));
                marked = true;
            }
        } else if (ch == QLatin1Char('\n') && end != LineEnd::Lf && canMark) {
            // In a Cr file this also marks the LF of a CR LF pair, whose CR has already become
            // '\n'.
            out.append(QChar(kLfMark));
            marked = true;
        } else {
            out.append(ch);
        }
    }
    text = std::move(out);
    result.format.strayLineEndMarks = marked;
}

} // namespace

// Strict check on which decode() bases its choice of encoding. Empty input and pure ASCII pass.
bool PlainTextCodec::isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t min;
        char32_t cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            // Holds the number of continuation bytes, the smallest value allowed for that length
            // and the bits of the lead byte. E2 82 AC starts with 2, grows to 0x82 and then to
            // 0x20AC, which is above 0x800 and so accepted.
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            // A continuation byte without a lead byte, or a byte from 0xF8 up.
            return false;
        }
        // The sequence is cut off by the end of the input; the test also keeps the loop below
        // inside the buffer.
        if (n - i <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

DecodedText PlainTextCodec::decode(QByteArrayView bytes, int ansiCodePage)
{
    DecodedText result;
    result.format.lineEnd = firstLineEnd(bytes);
    // UTF-8 has to be tried first, because a single-byte page accepts any bytes and would never
    // fail.
    if (isValidUtf8(bytes)) {
        if (bytes.startsWith(kBom)) {
            result.format.bom = true;
            bytes = bytes.sliced(3);
        }
        // A second byte-order mark is a character of the text.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        result.text = utf8(bytes);
    } else {
        const std::optional<CodePage> page = CodePage::byNumber(ansiCodePage);
        // An unsupported page number falls back to 1252, and the format records the page really
        // used, so saving goes to that same page.
        const CodePage used = page ? *page : *CodePage::byNumber(1252);
        result.format.codePage = used.number();
        result.text = used.decode(bytes);
    }
    splitLines(result);
    return result;
}

QByteArray PlainTextCodec::encode(QStringView text, const TextFileFormat &format, TextFileFormat *written)
{
    return encode(text, format, Missing::WriteUtf8, written);
}

// Finds the first character that the format's page cannot hold. No value means that all of them
// fit, that the format is UTF-8, or that the page is unsupported, in which case encode() writes
// UTF-8.
std::optional<QString> PlainTextCodec::firstMissing(QStringView text, const TextFileFormat &format)
{
    if (format.isUtf8())
        return std::nullopt;
    const std::optional<CodePage> page = CodePage::byNumber(format.codePage);
    if (!page)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // The line-end marks are written as CR and LF, which every page holds.
        const bool mark = ch.unicode() == kCrMark || ch.unicode() == kLfMark;
        // The mark characters are exempt only when the format says marks were set; otherwise they
        // are ordinary text and need a byte like the rest.
        if ((mark && format.strayLineEndMarks) || page->byteOf(ch.unicode()) >= 0)
            continue;
        // Returns a surrogate pair whole, since half of it would not be a readable character.
        const bool pair = ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.sliced(i, pair ? 2 : 1).toString();
    }
    return std::nullopt;
}

QByteArray PlainTextCodec::encode(QStringView text, const TextFileFormat &format, Missing missing,
                                  TextFileFormat *written)
{
    QString withEnds;
    QStringView lines = text;
    if (format.lineEnd != LineEnd::Lf || format.strayLineEndMarks) {
        withEnds = text.toString();
        if (format.lineEnd != LineEnd::Lf)
            withEnds.replace(QLatin1Char('\n'),
                             format.lineEnd == LineEnd::CrLf ? QLatin1String("\r\n") : QLatin1String("\r"));
        // Must come after the '\n' replacement: in a CrLf file the LF mark becomes a lone LF here,
        // while the other order would turn it into CR LF.
        if (format.strayLineEndMarks) {
            withEnds.replace(QChar(kCrMark), QLatin1Char('\r'));
            withEnds.replace(QChar(kLfMark), QLatin1Char('\n'));
        }
        lines = withEnds;
    }
    TextFileFormat used = format;
    QByteArray out;
    if (!format.isUtf8()) {
        const std::optional<CodePage> page = CodePage::byNumber(format.codePage);
        if (page && page->encode(lines, out)) {
            if (written)
                *written = used;
            return out;
        }
        if (page && missing == Missing::Replace) {
            // The failed attempt above may have left the first bytes in out.
            out.clear();
            out.reserve(lines.size());
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QChar ch = lines[i];
                // A character beyond the first plane is one character, so one replacement.
                if (ch.isHighSurrogate() && i + 1 < lines.size() && lines[i + 1].isLowSurrogate()) {
                    out.append('?');
                    ++i;
                    continue;
                }
                out.append(static_cast<char>(page->bestFitByte(ch.unicode())));
            }
            if (written)
                *written = used;
            return out;
        }
        // Reached when the page is unsupported, or lacks a character and replacing was not asked
        // for. The whole text then goes out as UTF-8 without a byte-order mark, and the caller
        // learns of the change through written.
        used.codePage = 0;
        used.bom = false;
        out.clear();
    }
    if (used.bom)
        out = kBom;
    out += lines.toUtf8();
    if (written)
        *written = used;
    return out;
}
