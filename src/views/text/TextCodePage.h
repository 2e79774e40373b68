#pragma once

#include "views/text/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

// A code page of rich text: one of the single-byte pages of CodePage, or one of the East Asian
// double-byte pages 932 (Japanese), 936 (Simplified Chinese), 949 (Korean) and 950 (Traditional
// Chinese), which are converted through Qt's converters (ICU's tables of those pages).
class TextCodePage
{
public:
    static std::optional<TextCodePage> byNumber(int number);
    static bool isSupported(int number);

    int number() const { return m_number; }
    bool isDoubleByte() const { return m_single == std::nullopt; }
    // True for a byte that starts a two-byte character (never in a single-byte page).
    bool isLeadByte(uchar byte) const;
    // The character of one byte, or of a lead byte and its trail byte; U+FFFD for a sequence the
    // page does not define.
    char16_t decode(uchar byte) const;
    char16_t decode(uchar lead, uchar trail) const;
    // The bytes of one character (a surrogate pair counts as one), empty when the page lacks it.
    QByteArray bytesOf(QStringView character) const;
    // The byte written for readers that skip a \u escape of a character the page lacks: the
    // closest single-byte replacement, else '?'.
    uchar fallbackByte(char16_t c) const;

private:
    struct Converters;
    explicit TextCodePage(CodePage single);
    TextCodePage(int number, std::shared_ptr<Converters> converters);

    int m_number = 0;
    std::optional<CodePage> m_single;
    std::shared_ptr<Converters> m_converters;
};
