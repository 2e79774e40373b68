/*
 * Converts single characters between UTF-16 and the bytes of a code page, either through a
 * single-byte table or through a pair of Qt converters. A page comes from byNumber, which sets
 * exactly one of the two, and the other methods branch on which is there. A reader asks isLeadByte
 * first, to choose between the one-byte and two-byte decode. Copies of a double-byte page share
 * one pair of converters.
 */
#include "views/text/TextCodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace
{

// The converter names of the double-byte pages, as ICU knows them.
const char *converterName(int number)
{
    switch (number) {
    case 932:
        return "windows-932";
    case 936:
        return "windows-936";
    case 949:
        return "windows-949";
    case 950:
        return "windows-950";
    default:
        return nullptr;
    }
}

} // namespace

struct TextCodePage::Converters {
    // Stateless: every call converts one whole character, so nothing carries over.
    QStringDecoder decoder;
    QStringEncoder encoder;
    explicit Converters(const char *name)
        : decoder(name, QStringConverter::Flag::Stateless), encoder(name, QStringConverter::Flag::Stateless)
    {
    }
};

TextCodePage::TextCodePage(CodePage single) : m_number(single.number()), m_single(single) {}

TextCodePage::TextCodePage(int number, std::shared_ptr<Converters> converters)
    : m_number(number), m_converters(std::move(converters))
{
}

std::optional<TextCodePage> TextCodePage::byNumber(int number)
{
    if (const std::optional<CodePage> single = CodePage::byNumber(number))
        return TextCodePage(*single);
    const char *name = converterName(number);
    if (!name)
        return std::nullopt;
    auto converters = std::make_shared<Converters>(name);
    if (!converters->decoder.isValid() || !converters->encoder.isValid())
        return std::nullopt; // a Qt built without ICU has no such tables
    return TextCodePage(number, std::move(converters));
}

bool TextCodePage::isSupported(int number)
{
    // For a double-byte page this builds the converters and drops them again, so the answer also
    // depends on the tables Qt can open.
    return CodePage::isSupported(number) || byNumber(number).has_value();
}

bool TextCodePage::isLeadByte(uchar byte) const
{
    if (!isDoubleByte())
        return false;
    // Page 932 has a gap between its lead ranges: 0xA1 to 0xDF are half-width katakana of one
    // byte, so 0xB1 stands alone while 0x82 takes a trail byte.
    if (m_number == 932)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    return byte >= 0x81 && byte <= 0xFE;
}

char16_t TextCodePage::decode(uchar byte) const
{
    if (byte < 0x80)
        return byte;
    if (m_single)
        return m_single->toUnicode(byte);
    const char bytes[] = {static_cast<char>(byte)};
    const QString text = m_converters->decoder.decode(QByteArrayView(bytes, 1));
    return text.size() == 1 ? text.at(0).unicode() : char16_t(0xFFFD);
}

char16_t TextCodePage::decode(uchar lead, uchar trail) const
{
    // The trail byte is ignored here, so a caller must not count it as consumed in a single-byte
    // page.
    if (m_single)
        return decode(lead);
    const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
    const QString text = m_converters->decoder.decode(QByteArrayView(bytes, 2));
    // The result holds one UTF-16 unit, so an empty result or a surrogate pair also becomes
    // U+FFFD.
    return text.size() == 1 ? text.at(0).unicode() : char16_t(0xFFFD);
}

QByteArray TextCodePage::bytesOf(QStringView character) const
{
    if (character.isEmpty())
        return {};
    if (character.size() == 1 && character[0].unicode() < 0x80)
        return QByteArray(1, static_cast<char>(character[0].unicode()));
    if (m_single) {
        // A surrogate pair has two units and no single-byte page can hold it.
        if (character.size() != 1)
            return {};
        const int b = m_single->byteOf(character[0].unicode());
        return b < 0 ? QByteArray() : QByteArray(1, static_cast<char>(b));
    }
    // The converter writes a substitute for what the page lacks and its error flag stays set once
    // raised, so a character counts as written only when its bytes read back as itself.
    const QByteArray bytes = m_converters->encoder.encode(character);
    const QString back = m_converters->decoder.decode(bytes);
    if (bytes.isEmpty() || back != character)
        return {};
    return bytes;
}

uchar TextCodePage::fallbackByte(char16_t c) const
{
    if (m_single)
        return m_single->bestFitByte(c);
    // Double-byte pages have no best fit, so anything beyond ASCII gives '?', even a character
    // that bytesOf could write.
    return c < 0x80 ? static_cast<uchar>(c) : '?';
}
