/*
 * Rereads text shown in an ANSI page as if its bytes belonged to the paired OEM page, or the other
 * way round. The pair comes from a setting or a locale, and the constructor makes sure that
 * CodePage supports both numbers. For each character the path is: its ANSI byte, that byte's
 * meaning in the source page, the best-fit byte in the target page, and that byte shown in the
 * ANSI page. convertLine() walks this path per character, while convertDocument() puts the results
 * into a table first. Text keeps its length in both.
 */
#include "views/text/CodePageConverter.h"

#include "views/text/CodePage.h"

#include <QList>
#include <QLocale>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

CodePageConverter::CodePageConverter(CodePagePair pair) : m_pair(pair)
{
    // One unsupported number discards the whole pair: {866, 9999} becomes {437, 1252}. Both
    // conversions rely on this when they dereference byNumber() without a test.
    if (!CodePage::isSupported(m_pair.oem) || !CodePage::isSupported(m_pair.ansi))
        m_pair = CodePagePair{};
}

CodePagePair CodePageConverter::pairForLocale(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Tatar:
    case QLocale::Bashkir:
    case QLocale::Tajik:
    case QLocale::Mongolian:
        return {866, 1251};
    case QLocale::Serbian:
    case QLocale::Bosnian:
    case QLocale::Uzbek:
    case QLocale::Azerbaijani:
        // These languages are written in two scripts, so the locale's script decides: Serbian in
        // Cyrillic gets 866/1251, in Latin 852/1250.
        if (locale.script() == QLocale::CyrillicScript)
            return {866, 1251};
        if (locale.language() == QLocale::Serbian || locale.language() == QLocale::Bosnian)
            return {852, 1250};
        return {850, 1252};
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Albanian:
        return {852, 1250};
    case QLocale::English:
        if (locale.territory() == QLocale::UnitedStates || locale.territory() == QLocale::AnyTerritory)
            return {437, 1252};
        return {850, 1252};
    default:
        return {850, 1252};
    }
}

CodePagePair CodePageConverter::pairFromSetting(const QString &setting, const QLocale &locale)
{
    const QString value = setting.trimmed();
    const qsizetype slash = value.indexOf(QLatin1Char('/'));
    // "866/1251" has its slash at 3, which gives 866 and 1251. Without a slash, or with nothing
    // before it, the value falls through to the locale, as it does when a part is not a number or
    // not a supported page.
    if (slash > 0) {
        bool okOem = false;
        bool okAnsi = false;
        const CodePagePair pair{value.left(slash).toInt(&okOem), value.mid(slash + 1).toInt(&okAnsi)};
        if (okOem && okAnsi && CodePage::isSupported(pair.oem) && CodePage::isSupported(pair.ansi))
            return pair;
    }
    return pairForLocale(locale);
}

QString CodePageConverter::convertLine(QStringView line, Direction direction) const
{
    const CodePage ansi = *CodePage::byNumber(m_pair.ansi);
    const CodePage oem = *CodePage::byNumber(m_pair.oem);
    const CodePage &from = direction == Direction::OemToAnsi ? oem : ansi;
    const CodePage &to = direction == Direction::OemToAnsi ? ansi : oem;
    QString out(line.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (const QChar ch : line) {
        const int shown = ansi.byteOf(ch.unicode());
        // The ANSI page has no byte for this character, so there is nothing to reinterpret and it
        // is kept.
        if (shown < 0) {
            *dst++ = ch;
            continue;
        }
        // With 866/1251 and OemToAnsi, U+0402 has ANSI byte 0x80, which means U+0410 in page 866;
        // its byte in 1251 is 0xC0, so U+0410 is shown. AnsiToOem leads from U+0410 back to
        // U+0402.
        const char16_t meant = from.toUnicode(static_cast<uchar>(shown));
        *dst++ = QChar(ansi.toUnicode(to.bestFitByte(meant)));
    }
    return out;
}

void CodePageConverter::convertDocument(QTextDocument &document, Direction direction) const
{
    struct Run {
        int position;
        QString text;
        QTextCharFormat format;
    };
    // Every character the text can hold comes from one of the ANSI page's 256 bytes:
    // their results, worked out once, make each line a table pass.
    const CodePage ansi = *CodePage::byNumber(m_pair.ansi);
    const CodePage oem = *CodePage::byNumber(m_pair.oem);
    const CodePage &from = direction == Direction::OemToAnsi ? oem : ansi;
    const CodePage &to = direction == Direction::OemToAnsi ? ansi : oem;
    // Starts with every character mapped to itself, so those the ANSI page lacks pass through
    // unchanged, as in convertLine().
    std::vector<char16_t> table(0x10000);
    for (int c = 0; c < 0x10000; ++c)
        table[c] = char16_t(c);
    for (int b = 0; b < 256; ++b) {
        const char16_t shown = ansi.toUnicode(uchar(b));
        // Only the byte that byteOf() picks for a character may fill its entry, which keeps the
        // table in step with convertLine().
        if (ansi.byteOf(shown) == b)
            table[shown] = ansi.toUnicode(to.bestFitByte(from.toUnicode(uchar(b))));
    }
    const auto convert = [&table](const QString &text) {
        QString out(text.size(), Qt::Uninitialized);
        QChar *dst = out.data();
        for (const QChar ch : text)
            *dst++ = QChar(table[ch.unicode()]);
        return out;
    };
    QTextCursor cursor(&document);
    // Groups all replacements into one undo step.
    cursor.beginEditBlock();
    // Line by line; a block's fragments are collected before any is replaced, because a
    // replacement may merge fragments under a live iterator.
    for (int n = 0; n < document.blockCount(); ++n) {
        const QTextBlock block = document.findBlockByNumber(n);
        QList<Run> runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                runs.append({fragment.position(), fragment.text(), fragment.charFormat()});
        }
        for (const Run &run : runs) {
            const QString converted = convert(run.text);
            // An unchanged run is not rewritten, so it adds no edit to the document.
            if (converted == run.text)
                continue;
            // Same length, so the positions of the later runs stay valid.
            cursor.setPosition(run.position);
            // The run is selected first, so insertText() replaces it; passing its own format keeps
            // the formatting of each run apart.
            cursor.setPosition(run.position + int(run.text.size()), QTextCursor::KeepAnchor);
            cursor.insertText(converted, run.format);
        }
    }
    cursor.endEditBlock();
}
