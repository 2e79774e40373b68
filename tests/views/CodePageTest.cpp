/*
 * Checks the single-byte code page tables and the conversion that turns DOS text read in a Windows
 * page into its real letters. The tests start at the byte tables, go on to choosing an OEM/ANSI
 * pair from a language or a setting, and end with fixture files loaded through TextFile and
 * compared with iconv. A typical conversion test decodes DOS bytes in the ANSI page, which gives
 * what a reader would see, and then converts once or twice with convertLine or convertDocument.
 */
#include "views/text/CodePage.h"
#include "support/Fixtures.h"
#include "views/QtPrinters.h"
#include "views/text/CodePageConverter.h"
#include "views/text/TextFile.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest looks for the printer of a program type in that type's own (here the global) namespace.
static void PrintTo(const CodePagePair &pair, std::ostream *os)
{
    *os << pair.oem << '/' << pair.ansi;
}

namespace
{

QString fixturePath(const char *name)
{
    return fixturesDir() + QLatin1Char('/') + QString::fromUtf8(name);
}

using Direction = CodePageConverter::Direction;

class EveryPage : public ::testing::TestWithParam<int>
{
};

TEST_P(EveryPage, everyByteDecodesToOneCharacterThatEncodesBack)
{
    // The dereference relies on byNumber knowing the page, so only supported numbers may go into
    // the list below.
    const CodePage page = *CodePage::byNumber(GetParam());
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = page.decode(all);
    // Undefined bytes must not be dropped or merged: without a character of their own they could
    // not be written back.
    ASSERT_EQ(text.size(), 256);
    QByteArray back;
    ASSERT_TRUE(page.encode(text, back));
    EXPECT_EQ(back, all);
}

INSTANTIATE_TEST_SUITE_P(CodePages, EveryPage,
                         ::testing::Values(437, 850, 852, 866, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256,
                                           1257, 1258, 10000));

// The round trip above would also pass with two table entries swapped, so fixed points like these
// are what tie a table to its real page.
struct KnownByte {
    int page;
    uchar byte;
    char16_t unicode;
};

void PrintTo(const KnownByte &c, std::ostream *os)
{
    *os << QString::asprintf("cp%d 0x%02X U+%04X", c.page, unsigned(c.byte), unsigned(c.unicode)).toStdString();
}

class KnownBytes : public ::testing::TestWithParam<KnownByte>
{
};

TEST_P(KnownBytes, decodeToThePublishedCharacter)
{
    const KnownByte k = GetParam();
    EXPECT_EQ(CodePage::byNumber(k.page)->toUnicode(k.byte), k.unicode);
}

// The same byte differs between pages: 0xB9 is '№' in 1251 and 'ą' in 1250, and 0x80 is 'А' in 866
// and '€' in 1252.
INSTANTIATE_TEST_SUITE_P(CodePages, KnownBytes,
                         ::testing::Values(KnownByte{866, 0x80, u'А'}, KnownByte{866, 0xE0, u'р'},
                                           KnownByte{866, 0xF0, u'Ё'}, KnownByte{866, 0xFC, u'№'},
                                           KnownByte{1251, 0xC0, u'А'}, KnownByte{1251, 0xB9, u'№'},
                                           KnownByte{1251, 0x88, u'€'}, KnownByte{1252, 0x80, u'€'},
                                           KnownByte{1252, 0xE9, u'é'}, KnownByte{437, 0xC9, u'╔'},
                                           KnownByte{437, 0xE1, u'ß'}, KnownByte{850, 0xD5, u'ı'},
                                           KnownByte{852, 0xA5, u'ą'}, KnownByte{1250, 0xB9, u'ą'},
                                           // undefined bytes: C1 controls below 0xA0, private use above
                                           KnownByte{1252, 0x81, u'\u0081'}, KnownByte{1251, 0x98, u'\u0098'},
                                           KnownByte{1253, 0xAA, u'\uF7AA'}));

// A CodePage gives a byte one character, which does not fit UTF-8 (65001) or the double-byte
// Japanese page 932. encode reports failure when the page lacks a character, as 1252 lacks
// Cyrillic letters, instead of substituting one.
TEST(CodePage, unsupportedPagesAreRefused)
{
    EXPECT_FALSE(CodePage::byNumber(65001));
    EXPECT_FALSE(CodePage::byNumber(932));
    QByteArray out;
    EXPECT_FALSE(CodePage::byNumber(1252)->encode(u"Кот", out));
}

struct Language {
    const char *locale;
    CodePagePair pair;
};

void PrintTo(const Language &c, std::ostream *os)
{
    *os << c.locale;
}

class Languages : public ::testing::TestWithParam<Language>
{
};

TEST_P(Languages, pickTheirCodePagePair)
{
    EXPECT_EQ(CodePageConverter::pairForLocale(QLocale(QString::fromLatin1(GetParam().locale))),
              GetParam().pair);
}

INSTANTIATE_TEST_SUITE_P(CodePages, Languages,
                         ::testing::Values(Language{"ru_RU", {866, 1251}}, Language{"uk_UA", {866, 1251}},
                                           Language{"be_BY", {866, 1251}}, Language{"bg_BG", {866, 1251}},
                                           Language{"sr_RS", {866, 1251}}, Language{"en_US", {437, 1252}},
                                           Language{"en_GB", {850, 1252}}, Language{"de_DE", {850, 1252}},
                                           Language{"fr_FR", {850, 1252}}, Language{"pl_PL", {852, 1250}},
                                           Language{"cs_CZ", {852, 1250}}, Language{"ja_JP", {850, 1252}}));

// A usable setting wins over the locale, and blanks around it are ignored. An empty value, "auto",
// nonsense or a pair with one unsupported half, as in 65001/1252, gives the pair of the language,
// which is 850/1252 for German.
TEST(CodePageConverter, settingOverridesTheLanguage)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(CodePageConverter::pairFromSetting(QStringLiteral("866/1251"), german),
              (CodePagePair{866, 1251}));
    EXPECT_EQ(CodePageConverter::pairFromSetting(QStringLiteral(" 437/1252 "), german),
              (CodePagePair{437, 1252}));
    EXPECT_EQ(CodePageConverter::pairFromSetting(QString(), german), (CodePagePair{850, 1252}));
    EXPECT_EQ(CodePageConverter::pairFromSetting(QStringLiteral("auto"), german), (CodePagePair{850, 1252}));
    EXPECT_EQ(CodePageConverter::pairFromSetting(QStringLiteral("65001/1252"), german),
              (CodePagePair{850, 1252}));
    EXPECT_EQ(CodePageConverter::pairFromSetting(QStringLiteral("garbage"), german),
              (CodePagePair{850, 1252}));
}

// The text was read in the ANSI page; a DOS letter shows as the ANSI character of its byte.
QString shownAsAnsi(int ansi, QByteArrayView bytes)
{
    return CodePage::byNumber(ansi)->decode(bytes);
}

TEST(CodePageConverter, oemPressShowsDosLettersAndSecondPressGivesTheTextBack)
{
    // For the first letter: byte 0x8F is 'П' in CP866 and 'Џ' in CP1251. OemToAnsi turns the shown
    // 'Џ' into 'П', and AnsiToOem turns 'П' back into 'Џ'.
    const CodePageConverter cyrillic({866, 1251});
    // "Привет" in CP866, as a CP1251 reader shows it.
    const QString loaded = shownAsAnsi(1251, "\x8F\xE0\xA8\xA2\xA5\xE2");
    const QString converted = cyrillic.convertLine(loaded, Direction::OemToAnsi);
    EXPECT_EQ(converted, QStringLiteral("Привет"));
    EXPECT_EQ(cyrillic.convertLine(converted, Direction::AnsiToOem), loaded);
}

class PairProperty : public ::testing::TestWithParam<CodePagePair>
{
};

// Over all 256 bytes: two presses give the first text back wherever the DOS character of the
// byte exists in the Windows page; elsewhere the first press gives the best-fit substitute.
TEST_P(PairProperty, twoPressesRestoreEveryOneToOneByte)
{
    const CodePagePair pair = GetParam();
    const CodePageConverter converter(pair);
    const CodePage oem = *CodePage::byNumber(pair.oem);
    const CodePage ansi = *CodePage::byNumber(pair.ansi);
    int oneToOne = 0;
    for (int b = 0; b < 256; ++b) {
        // The one-character line is what an ANSI reader shows for byte b. With 437/1252 and b =
        // 0xE1 that is 'á'; the first press gives 'ß' and the second 'á' again.
        const QString loaded(QChar(ansi.toUnicode(uchar(b))));
        const QString first = converter.convertLine(loaded, Direction::OemToAnsi);
        ASSERT_EQ(first.size(), 1) << b;
        const QString second = converter.convertLine(first, Direction::AnsiToOem);
        const char16_t dos = oem.toUnicode(uchar(b));
        // byteOf is negative when the page has no byte for the character. Byte 0xC9 of 437 is '╔',
        // which 1252 lacks, so the first press gives the best fit '+'. The original is lost at
        // that point, so the second press is not checked in the else branch.
        if (ansi.byteOf(dos) >= 0) {
            ++oneToOne;
            EXPECT_EQ(first.at(0).unicode(), dos) << "byte " << b;
            EXPECT_EQ(second, loaded) << "byte " << b;
        } else {
            EXPECT_EQ(first.at(0).unicode(), ansi.toUnicode(ansi.bestFitByte(dos))) << "byte " << b;
        }
    }
    // ASCII and at least the national letters of the pair map one to one.
    EXPECT_GE(oneToOne, 128 + 30);
}

INSTANTIATE_TEST_SUITE_P(CodePages, PairProperty,
                         ::testing::Values(CodePagePair{866, 1251}, CodePagePair{437, 1252},
                                           CodePagePair{850, 1252}, CodePagePair{852, 1250}));

TEST(CodePageConverter, everyCyrillicLetterOf866SurvivesTwoPresses)
{
    const CodePageConverter converter({866, 1251});
    QString alphabet;
    // The range from U+0410 to U+044F holds 64 letters in one run; 'Ё' (U+0401) and 'ё' (U+0451)
    // lie outside it and are added separately.
    for (char16_t c = u'А'; c <= u'я'; ++c)
        alphabet.append(QChar(c));
    alphabet += QStringLiteral("Ёё");
    const QString dos = converter.convertLine(alphabet, Direction::AnsiToOem);
    EXPECT_NE(dos, alphabet);
    EXPECT_EQ(converter.convertLine(dos, Direction::OemToAnsi), alphabet);
}

TEST(CodePageConverter, boxDrawingBecomesThePublishedBestFit)
{
    // CP866 box corners and lines read as CP1251, then converted: the published Windows choices.
    const CodePageConverter cyrillic({866, 1251});
    EXPECT_EQ(cyrillic.convertLine(shownAsAnsi(1251, "\xC4\xB3\xCD"), Direction::OemToAnsi),
              QStringLiteral("-¦="));
    const CodePageConverter western({437, 1252});
    // The substitute depends on the Windows page as well as the character: '═' (0xCD in both DOS
    // pages) becomes '=' in 1251 above but '-' in 1252 here.
    EXPECT_EQ(western.convertLine(shownAsAnsi(1252, "\xC9\xCD\xBB\xE0\xEC"), Direction::OemToAnsi),
              QStringLiteral("+-+a8"));
    // Windows characters the DOS page lacks: accents dropped, look-alikes, else '?'.
    EXPECT_EQ(western.convertLine(u"Ã€“x”", Direction::AnsiToOem), shownAsAnsi(1252, "AE\"x\""));
}

TEST(CodePageConverter, charactersOutsideTheWindowsPageAreLeftAlone)
{
    const CodePageConverter western({850, 1252});
    // Neither character has a byte in CP1252, so there is no DOS byte to reinterpret, and both
    // must come through unchanged rather than as '?'.
    EXPECT_EQ(western.convertLine(u"Ж中", Direction::OemToAnsi), QStringLiteral("Ж中"));
}

TEST(CodePageConverter, linesOf256CharactersOrMoreAreConvertedWhole)
{
    const CodePageConverter converter({866, 1251});
    const QByteArray dosLine = QByteArray("\xAF\xE0\xA8\xA2\xA5\xE2 ").repeated(300); // 2100 bytes
    const QString converted = converter.convertLine(shownAsAnsi(1251, dosLine), Direction::OemToAnsi);
    EXPECT_EQ(converted, QStringLiteral("привет ").repeated(300));
}

TEST(CodePageConverter, documentConversionKeepsFormatsAndLines)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The word is split into two fragments with different formats, so the conversion has to
    // replace text without spreading one format over the whole block.
    cursor.insertText(shownAsAnsi(1251, "\x8F\xE0\xA8"), bold);
    cursor.insertText(shownAsAnsi(1251, "\xA2\xA5\xE2"), QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(shownAsAnsi(1251, QByteArray("\xAC\xA8\xE0", 3).repeated(100)));
    const CodePageConverter converter({866, 1251});
    converter.convertDocument(doc, Direction::OemToAnsi);
    ASSERT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.begin().text(), QStringLiteral("Привет"));
    EXPECT_EQ(doc.begin().next().text(), QStringLiteral("мир").repeated(100));
    QTextCursor at(&doc);
    // charFormat describes the character before the cursor, so position 2 looks at the second
    // letter, in the bold half, and position 5 at the fifth, in the plain half.
    at.setPosition(2);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    at.setPosition(5);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
    converter.convertDocument(doc, Direction::AnsiToOem);
    EXPECT_EQ(doc.begin().text(), shownAsAnsi(1251, "\x8F\xE0\xA8\xA2\xA5\xE2"));
}

// The phrase has to be made of characters the Windows page also holds; others would come out as
// best-fit substitutes and not be found.
struct DosFixture {
    const char *file;
    const char *iconvName;
    CodePagePair pair;
    const char *phrase; // UTF-8
};

void PrintTo(const DosFixture &f, std::ostream *os)
{
    *os << f.file;
}

class DosFixtures : public ::testing::TestWithParam<DosFixture>
{
};

// A DOS file loads in the Windows page (unreadable), and one press shows its text.
TEST_P(DosFixtures, convertToTheExpectedUnicodeText)
{
    GLIMMER_REQUIRE_FIXTURES();
    const DosFixture f = GetParam();
    const QString path = fixturePath(f.file);
    QTextDocument doc;
    TextFile::loadPlain(path, doc, f.pair.ansi);
    const QString phrase = QString::fromUtf8(f.phrase);
    // The phrase must be absent before the press, otherwise finding it afterwards would say
    // nothing about the conversion.
    EXPECT_FALSE(TextFile::plainText(doc).contains(phrase));
    CodePageConverter(f.pair).convertDocument(doc, Direction::OemToAnsi);
    const QString converted = TextFile::plainText(doc);
    EXPECT_TRUE(converted.contains(phrase)) << f.file;

    // Where the DOS character exists in the Windows page, the text is exactly what an
    // independent decoder gives.
    const QString iconv = QStandardPaths::findExecutable(QStringLiteral("iconv"));
    // iconv is optional: without it the test ends here, with the phrase check alone.
    if (iconv.isEmpty())
        return;
    QProcess process;
    process.start(iconv, {QStringLiteral("-f"), QString::fromLatin1(f.iconvName), QStringLiteral("-t"),
                          QStringLiteral("UTF-8"), path});
    ASSERT_TRUE(process.waitForFinished(30000));
    // The document text has a bare LF between lines, so iconv's output is reduced to match.
    // Otherwise the sizes would differ and one index would point at different characters.
    const QString expected = QString::fromUtf8(process.readAllStandardOutput())
                                 .replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ASSERT_EQ(expected.size(), converted.size());
    const CodePage ansi = *CodePage::byNumber(f.pair.ansi);
    int compared = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Characters without a byte in the Windows page were replaced by best fits and rightly
        // differ from iconv's text.
        if (ansi.byteOf(expected[i].unicode()) < 0)
            continue;
        ++compared;
        ASSERT_EQ(converted[i], expected[i]) << "at " << i;
    }
    EXPECT_GT(compared, expected.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DosFixtures,
    ::testing::Values(
        DosFixture{"rusfaq_cp866.txt", "CP866", {866, 1251}, "F.A.Q. по использованию GoldED+ в картинках"},
        DosFixture{"dedication-2.2.de_cp437.txt", "CP437", {437, 1252}, "großen Teil seines Lebens"},
        DosFixture{"gold_usr_cp437.txt", "CP437", {437, 1252}, "convert the characters Æ¥Åæ¢å (the most"}),
    [](const ::testing::TestParamInfo<DosFixture> &info) { return fixtureTestName(info.param.file); });

} // namespace
