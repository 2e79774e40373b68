// East Asian and other code pages of rich text: reading \'hh bytes of double-byte pages and
// writing the text back in the file's own page, with \u escapes for what the page lacks.
#include "views/text/RtfReader.h"
#include "views/text/RtfWriter.h"
#include "views/text/TextCodePage.h"
#include "views/text/TextFile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <ostream>

namespace
{

QString dataPath(const char *name)
{
    return QStringLiteral(GLIMMER_VIEWS_DATA "/") + QString::fromUtf8(name);
}

QString textOf(const QByteArray &rtf, int defaultCodePage = 1252)
{
    QTextDocument doc;
    RtfReader(defaultCodePage).read(rtf, doc);
    return TextFile::plainText(doc);
}

// The text LibreOffice makes of a rich text, or nothing when it is not installed.
std::optional<QString> libreOfficeText(const QByteArray &rtf)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rtf"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return std::nullopt;
    file.close();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path()); // its own profile, never the user's
    process.setProcessEnvironment(env);
    process.start(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(), in});
    if (!process.waitForFinished(120000))
        return std::nullopt;
    QFile out(dir.filePath(QStringLiteral("in.txt")));
    if (!out.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(out.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

struct PageCase {
    const char *name;
    const char *rtf;
    const char16_t *text;
};

void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.name;
}

// Shaped the way the rich edit control writes these pages: \ansicpgN with a font of the
// matching charset, every byte of a character as \'hh (or, for trail bytes that are
// printable, as the character itself).
const PageCase kPages[] = {
    {"cp936_ansicpg",
     "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
     "\\pard\\f0 \\'d6\\'d0\\'ce\\'c4 abc \\'80\\par}",
     u"中文 abc €"},
    {"cp932_trail_bytes_as_text",
     "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}}\\f0 "
     "\\'93\\'fa\\'96\\'7b\\'8c\\'ea \\'83A \\'b1\\par}",
     u"日本語 ア ｱ"},
    // A trail byte 0x5C or 0x7B written as the escaped symbol.
    {"cp932_trail_bytes_as_escaped_symbols", "{\\rtf1\\ansi\\ansicpg932 \\'95\\\\ \\'96\\{\\par}", u"表 本"},
    {"cp949_ansicpg", "{\\rtf1\\ansi\\ansicpg949\\deff0\\f0 \\'c7\\'d1\\'b1\\'b9\\'be\\'ee\\par}", u"한국어"},
    {"cp950_ansicpg", "{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4\\'a4\\'e5\\par}", u"中文"},
    {"charsets_in_a_western_file",
     "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset128 A;}{\\f2\\fcharset129 B;}"
     "{\\f3\\fcharset134 C;}{\\f4\\fcharset136 D;}}\\f0 \\'e9 {\\f1 \\'93\\'fa}{\\f2 \\'c7\\'d1}"
     "{\\f3 \\'d6\\'d0}{\\f4 \\'a4\\'a4} \\'e9\\par}",
     u"é 日한中中 é"},
    {"unicode_with_double_byte_fallback",
     "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0\\uc2\\u20013\\'d6\\'d0\\u25991\\'ce\\'c4"
     "\\uc1\\u8364\\'80\\par}",
     u"中文€"},
    {"lead_byte_cut_by_a_group", "{\\rtf1\\ansi\\ansicpg936 a\\'d6{}b\\par}", u"ab"},
};

class EastAsianRtf : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(EastAsianRtf, readsTheDoubleBytePages)
{
    EXPECT_EQ(textOf(GetParam().rtf), QString::fromUtf16(GetParam().text));
}

// LibreOffice, an independent reader, sees the same text in these files.
TEST_P(EastAsianRtf, libreOfficeReadsTheSameText)
{
    const QString name = QString::fromLatin1(GetParam().name);
    if (name == QLatin1String("lead_byte_cut_by_a_group"))
        GTEST_SKIP() << "a damaged file: readers differ in what they make of a lone lead byte";
    if (name == QLatin1String("cp932_trail_bytes_as_escaped_symbols"))
        GTEST_SKIP() << "LibreOffice 7.4 reads an escaped symbol as a character of its own and shows "
                        "the lead byte as U+FFFD; the pair is read as one character here";
    const std::optional<QString> office = libreOfficeText(GetParam().rtf);
    if (!office)
        GTEST_SKIP() << "LibreOffice (Debian package libreoffice-writer-nogui) is not installed";
    EXPECT_EQ(*office, textOf(GetParam().rtf));
}

INSTANTIATE_TEST_SUITE_P(Rtf, EastAsianRtf, ::testing::ValuesIn(kPages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EastAsianRtf, fontNamesInTheFontsPage)
{
    QTextDocument doc;
    RtfReader().read("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
                     "{\\f1\\fnil\\fcharset129 Batang{\\*\\falt \\'b9\\'d9\\'c5\\'c1};}}\\f0 x\\par}",
                     doc);
    QTextCursor at(&doc);
    at.setPosition(1);
    EXPECT_EQ(at.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("宋体"));
}

// A file of the rich edit control's successor: a Chinese line in a SimSun font of charset 134
// amid Western, Cyrillic and Central European lines.
TEST(EastAsianRtf, fixtureShowsItsChineseLine)
{
    QTextDocument doc;
    TextFile::loadRich(dataPath("testUnicode.rtf"), doc, 1252);
    const QString text = TextFile::plainText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("\n中国\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Česká republika"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Johann Strauß"))) << text.toStdString();
}

TEST(EastAsianRtf, editedTextIsWrittenInTheFilesPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zh.rtf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0 "
                "\\'d6\\'d0\\'ce\\'c4\\par}");
    }
    QTextDocument doc;
    TextFile::loadRich(path, doc, 1252);
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    // "ع" and the emoji are not in code page 936; "Ж" is.
    cursor.insertText(QStringLiteral(" Ж ع \U0001F600"));
    TextFile::saveRich(path, doc, 1252);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.contains("\\ansicpg936")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\fcharset134")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\'d6\\'d0\\'ce\\'c4 \\'a7\\'a8 \\u1593?")) << rtf.constData();
    EXPECT_EQ(textOf(rtf), QStringLiteral("中文 Ж ع \U0001F600"));
    if (const std::optional<QString> office = libreOfficeText(rtf)) {
        EXPECT_EQ(*office, QStringLiteral("中文 Ж ع \U0001F600"));
    }
}

struct WriteCase {
    const char *name;
    int codePage;
    const char16_t *text;
    const char *escaped; // how the text appears in the file
    const char *header = nullptr; // the start of the file, when not \ansicpg<codePage>
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class RtfWriterPage : public ::testing::TestWithParam<WriteCase>
{
};

// Characters of the page as its bytes, the others as \u with the closest byte of the page.
TEST_P(RtfWriterPage, escapesWhatThePageLacks)
{
    const WriteCase &c = GetParam();
    QTextDocument doc;
    QTextCursor(&doc).insertText(QString::fromUtf16(c.text));
    const QByteArray rtf = RtfWriter(c.codePage).write(doc);
    EXPECT_TRUE(rtf.contains(c.escaped)) << rtf.constData();
    EXPECT_TRUE(rtf.startsWith(c.header ? QByteArray(c.header)
                                        : "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(c.codePage)));
    EXPECT_EQ(textOf(rtf), QString::fromUtf16(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfWriterPage,
    ::testing::Values(WriteCase{"western", 1252, u"é€Жő", "\\'e9\\'80\\u1046?\\u337o"},
                      WriteCase{"cyrillic", 1251, u"Жé", "\\'c6\\u233e"},
                      WriteCase{"japanese", 932, u"日本ｱé", "\\'93\\'fa\\'96\\'7b\\'b1\\u233?"},
                      WriteCase{"korean", 949, u"한€", "\\'c7\\'d1\\'a2\\'e6"},
                      WriteCase{"traditional_chinese", 950, u"中文", "\\'a4\\'a4\\'a4\\'e5"},
                      WriteCase{"unsupported_page_is_western", 12345, u"é", "\\'e9", "{\\rtf1\\ansi\\ansicpg1252\\"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextCodePage, doubleBytePagesComeFromTheConverters)
{
    for (const int page : {932, 936, 949, 950}) {
        const std::optional<TextCodePage> cp = TextCodePage::byNumber(page);
        ASSERT_TRUE(cp.has_value()) << page;
        EXPECT_TRUE(cp->isDoubleByte());
        EXPECT_TRUE(cp->isLeadByte(0x81));
        EXPECT_FALSE(cp->isLeadByte(0x41));
    }
    EXPECT_FALSE(TextCodePage::byNumber(932)->isLeadByte(0xA1)); // half-width katakana
    EXPECT_FALSE(TextCodePage::byNumber(1252)->isDoubleByte());
    EXPECT_FALSE(TextCodePage::byNumber(54321).has_value());
}

} // namespace
