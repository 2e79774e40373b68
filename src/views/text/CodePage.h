#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// A single-byte code page (DOS, Windows or Mac). Decoding never fails: every byte, including
// those the page leaves undefined, becomes one character that encodes back to the same byte.
class CodePage
{
public:
    // Supported: 437, 850, 852, 866, 874, 1250-1258 and 10000 (Mac Roman).
    static std::optional<CodePage> byNumber(int number);
    static bool isSupported(int number);

    int number() const { return m_number; }
    char16_t toUnicode(uchar byte) const;
    QString decode(QByteArrayView bytes) const;

    // The byte of a character, or -1 when the page has none.
    int byteOf(char16_t c) const;
    // Appends the bytes of text to out; returns false, leaving out partly written, when a
    // character has no byte in the page.
    bool encode(QStringView text, QByteArray &out) const;

    // The byte the Windows conversion functions write for a character the page lacks: the
    // published best-fit choice where we carry it, else the letter without its accent or an
    // ASCII look-alike, else '?'.
    uchar bestFitByte(char16_t c) const;

private:
    CodePage(int number, const char16_t *high, const unsigned char *reverse)
        : m_number(number), m_high(high), m_reverse(reverse)
    {
    }

    int m_number;
    const char16_t *m_high;
    const unsigned char *m_reverse; // for U+0080..U+FFFF: the byte (always >= 0x80), or 0 for none
};
