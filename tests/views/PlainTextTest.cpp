/*
 * Checks that text files survive being opened and saved: how encoding and line ends are detected,
 * that unedited bytes come back unchanged, and what happens when text no longer fits its code page
 * or a write fails. loadPlain fills a QTextDocument and returns a TextFileFormat, which carries
 * the code page, BOM and line end over to savePlain. Some tests call PlainTextCodec directly, to
 * look at decoding and encoding without files. Others provoke file errors and check that the old
 * file is left as it was.
 */
#include "core/GlimError.h"
#include "support/Fixtures.h"
#include "views/QtPrinters.h"
#include "views/text/CodePage.h"
#include "views/text/PlainTextCodec.h"
#include "views/text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <ostream>

namespace
{

QString fixturePath(const char *name)
{
    return fixturesDir() + QLatin1Char('/') + QString::fromUtf8(name);
}

// Expects text with plain LF: a CR LF already there would become CR CR LF, which is why bytes of
// unknown kind go through toLf first.
QByteArray toCrLf(QByteArray lf)
{
    return lf.replace("\n", "\r\n");
}

QByteArray toLf(QByteArray crlf)
{
    return crlf.replace("\r\n", "\n");
}

// Loads bytes through a document as the text surface does, saves them back unedited.
QByteArray loadAndSave(const QByteArray &bytes, int ansiCodePage, TextFileFormat *format = nullptr)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    writeFileBytes(in, bytes);
    QTextDocument doc;
    const TextFileFormat loaded = TextFile::loadPlain(in, doc, ansiCodePage);
    if (format)
        *format = loaded;
    TextFile::savePlain(out, doc, loaded);
    return readFileBytes(out);
}

struct RoundTrip {
    const char *name;
    const char *fixture;
    int ansi;
    bool crlf; // convert the fixture's line ends before the test
    int expectedCodePage;
};

void PrintTo(const RoundTrip &r, std::ostream *os)
{
    *os << r.fixture << (r.crlf ? " with CR LF" : " with LF");
}

class FixtureRoundTrip : public ::testing::TestWithParam<RoundTrip>
{
};

TEST_P(FixtureRoundTrip, unEditedLoadAndSaveKeepsEveryByte)
{
    GLIMMER_REQUIRE_FIXTURES();
    const RoundTrip r = GetParam();
    QByteArray bytes = readFileBytes(fixturePath(r.fixture));
    // Line ends are brought to LF first, whatever the fixture holds on disk, so both cases start
    // from the same text and the expected lineEnd is certain.
    bytes = r.crlf ? toCrLf(toLf(bytes)) : toLf(bytes);
    TextFileFormat format;
    EXPECT_EQ(loadAndSave(bytes, r.ansi, &format), bytes);
    EXPECT_EQ(format.codePage, r.expectedCodePage);
    EXPECT_EQ(format.lineEnd, r.crlf ? LineEnd::CrLf : LineEnd::Lf);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureRoundTrip,
    ::testing::Values(RoundTrip{"cp1251_crlf", "dedication-9.0.ru_cp1251.txt", 1251, true, 1251},
                      RoundTrip{"cp1251_lf", "dedication-9.0.ru_cp1251.txt", 1251, false, 1251},
                      RoundTrip{"cp1252_crlf", "dedication-5.0.fr_cp1252.txt", 1252, true, 1252},
                      RoundTrip{"cp1252_lf", "dedication-5.0.fr_cp1252.txt", 1252, false, 1252},
                      // DOS files are read in the Windows page of the language, byte for byte
                      RoundTrip{"cp866_lf", "rusfaq_cp866.txt", 1251, false, 1251},
                      RoundTrip{"cp866_crlf", "rusfaq_cp866.txt", 1251, true, 1251},
                      RoundTrip{"cp437_crlf_eof", "dedication-2.2.de_cp437.txt", 1252, true, 1252},
                      RoundTrip{"cp437_lf", "gold_usr_cp437.txt", 1252, false, 1252}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PlainText, utf8FilesKeepTheirBomAndLineEnds)
{
    const QByteArray text = QStringLiteral("Привет, мир\nzweite Zeile ü\n\nend").toUtf8();
    // Five forms of one text: LF, CR LF, each again with a BOM, and lone CR. The page 1251 passed
    // below is only the fallback and must not be picked, since the bytes are valid UTF-8.
    for (const QByteArray &bytes :
         {text, toCrLf(text), QByteArray("\xEF\xBB\xBF") + text, QByteArray("\xEF\xBB\xBF") + toCrLf(text),
          QByteArray(text).replace('\n', '\r')}) {
        TextFileFormat format;
        EXPECT_EQ(loadAndSave(bytes, 1251, &format), bytes);
        EXPECT_TRUE(format.isUtf8());
    }
}

TEST(PlainText, decodeReportsTheFormat)
{
    struct Case {
        QByteArray bytes;
        TextFileFormat format;
        QString text;
    };
    // A format lists code page (0 for UTF-8), BOM, line end and stray marks. In these rows the
    // first line end met sets the kind, and other kinds become visible marks: U+240D for CR,
    // U+240A for LF. A CR LF in an LF text thus shows as U+240D before the break. One BOM is taken
    // off; a second stays as U+FEFF.
    const Case cases[] = {
        {"a\r\nb", {0, false, LineEnd::CrLf}, QStringLiteral("a\nb")},
        {"a\rb\r", {0, false, LineEnd::Cr}, QStringLiteral("a\nb\n")},
        {"a\nb", {0, false, LineEnd::Lf}, QStringLiteral("a\nb")},
        {"no line end", {0, false, LineEnd::Lf}, QStringLiteral("no line end")},
        {"", {0, false, LineEnd::Lf}, QString()},
        {"\xEF\xBB\xBFx", {0, true, LineEnd::Lf}, QStringLiteral("x")},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", {0, true, LineEnd::Lf}, QStringLiteral("\uFEFFx")},
        {"\xCF\xF0\xE8\r\n", {1251, false, LineEnd::CrLf}, QStringLiteral("При\n")},
        // stray line ends of other kinds are marked, and written back as they were
        {"a\r\nb\rc\nd", {0, false, LineEnd::CrLf, true}, QStringLiteral("a\nb\u240Dc\u240Ad")},
        {"a\nb\r\nc", {0, false, LineEnd::Lf, true}, QStringLiteral("a\nb\u240D\nc")},
        {"a\rb\nc", {0, false, LineEnd::Cr, true}, QStringLiteral("a\nb\u240Ac")},
        {"\xC0\n\r", {1251, false, LineEnd::Lf, true}, QStringLiteral("\u0410\n\u240D")},
    };
    for (const Case &c : cases) {
        const DecodedText decoded = PlainTextCodec::decode(c.bytes, 1251);
        EXPECT_EQ(decoded.format, c.format) << c.bytes.toHex().constData();
        EXPECT_EQ(decoded.text, c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(PlainTextCodec::encode(decoded.text, decoded.format), c.bytes)
            << c.bytes.toHex().constData();
    }
}

// Bytes that are not valid UTF-8 are read in the ANSI page instead. "Привет" in CP1251 starts with
// 0xCF, which opens a two-byte sequence, but the next byte 0xF0 is no continuation byte (0x80 to
// 0xBF), so the text is refused as UTF-8.
TEST(PlainText, onlyStrictUtf8IsReadAsUtf8)
{
    struct Case {
        QByteArray bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain ascii", true},
        {"\xD0\x9F", true},                  // П
        {"\xF0\x9F\x98\x80", true},          // U+1F600
        {"\xD0", false},                     // cut short
        {"\xC0\xAF", false},                 // overlong '/'
        {"\xE0\x80\xAF", false},             // overlong
        {"\xED\xA0\x80", false},             // surrogate
        {"\xF4\x90\x80\x80", false},         // past U+10FFFF
        {"\xCF\xF0\xE8\xE2\xE5\xF2", false}, // CP1251 "Привет"
        {"\x80", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlainTextCodec::isValidUtf8(c.bytes), c.valid) << c.bytes.toHex().constData();
}

TEST(PlainText, everyByteSurvivesTheDocument)
{
    // All 256 byte values (not valid UTF-8) through a document and back, for each Windows page.
    QByteArray all;
    // Byte 0x80 follows 0x7F and so has no lead byte, which rules out UTF-8. 0x0A comes before
    // 0x0D, which makes LF the line end and leaves the CR to be kept as a stray mark.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    for (const int page : {1250, 1251, 1252}) {
        TextFileFormat format;
        EXPECT_EQ(loadAndSave(all, page, &format), all) << page;
        EXPECT_EQ(format.codePage, page);
        EXPECT_EQ(format.lineEnd, LineEnd::Lf);
    }
}

TEST(PlainText, newTextsAreUtf8WithLf)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("один\nдва"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("untitled.txt"));
    TextFile::savePlain(path, doc, TextFileFormat::newText());
    EXPECT_EQ(readFileBytes(path), QStringLiteral("один\nдва").toUtf8());
}

TEST(PlainText, editedTextKeepsItsCodePageAndLineEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    writeFileBytes(path, "\xCF\xF0\xE8\r\n\xE2\xE5\r\n");
    QTextDocument doc;
    const TextFileFormat format = TextFile::loadPlain(path, doc, 1251);
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    // The loaded text ends in a line break, so the insertion starts on the empty last line. U+00A0
    // is included because QTextDocument::toPlainText() would turn it into an ordinary space; here
    // it has to reach the file as byte 0xA0.
    cursor.insertText(QStringLiteral("т\nЁ\u00A0"));
    EXPECT_EQ(TextFile::savePlain(path, doc, format), format);
    EXPECT_EQ(readFileBytes(path), QByteArray("\xCF\xF0\xE8\r\n\xE2\xE5\r\n\xF2\r\n\xA8\xA0"));
}

TEST(PlainText, characterTheCodePageLacksSwitchesTheFileToUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    writeFileBytes(path, "caf\xE9\r\n");
    QTextDocument doc;
    const TextFileFormat format = TextFile::loadPlain(path, doc, 1252);
    doc.setPlainText(TextFile::plainText(doc) + QStringLiteral("Ж"));
    // CP1252 has no 'Ж', so the whole file is written as UTF-8, and 'é' grows from the byte 0xE9
    // to two bytes. The returned format tells the caller about the switch, while CR LF is kept.
    const TextFileFormat written = TextFile::savePlain(path, doc, format);
    EXPECT_TRUE(written.isUtf8());
    EXPECT_EQ(written.lineEnd, LineEnd::CrLf);
    EXPECT_EQ(readFileBytes(path), QStringLiteral("café\r\nЖ").toUtf8());
}

struct MissingCase {
    const char *name;
    int codePage;
    const char16_t *text;
    const char16_t *firstMissing; // nullptr: the page holds the whole text
    QByteArray replaced;          // the bytes written when the code page is kept
};

void PrintTo(const MissingCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlainTextMissing : public ::testing::TestWithParam<MissingCase>
{
};

// What the page lacks is found before saving, and keeping the page writes the closest bytes.
TEST_P(PlainTextMissing, isFoundAndReplacedInThePage)
{
    const MissingCase &c = GetParam();
    TextFileFormat format;
    format.codePage = c.codePage;
    const QString text = QString::fromUtf16(c.text);
    // An empty result means the page holds the whole text. Otherwise the character comes back as a
    // string, because one beyond U+FFFF takes two UTF-16 units.
    const std::optional<QString> missing = PlainTextCodec::firstMissing(text, format);
    if (c.firstMissing) {
        ASSERT_TRUE(missing.has_value());
        EXPECT_EQ(*missing, QString::fromUtf16(c.firstMissing));
    } else {
        EXPECT_FALSE(missing.has_value());
    }
    TextFileFormat written;
    EXPECT_EQ(PlainTextCodec::encode(text, format, PlainTextCodec::Missing::Replace, &written), c.replaced);
    EXPECT_EQ(written, format);
}

// In CP1252 'ő' and 'ā' lose their accents and give "oa", and 'Ж', with nothing close, becomes
// '?'. The emoji is a surrogate pair but one character, so it gives one '?' and not two.
INSTANTIATE_TEST_SUITE_P(
    PlainText, PlainTextMissing,
    ::testing::Values(MissingCase{"fits", 1251, u"Жук\n", nullptr, "\xC6\xF3\xEA\n"},
                      MissingCase{"accent_dropped", 1252, u"\u0151\u0101", u"\u0151", "oa"},
                      MissingCase{"box_drawing_best_fit", 1252, u"\u2554\u2550", u"\u2554", "+-"},
                      MissingCase{"no_replacement", 1252, u"a\u0416b", u"\u0416", "a?b"},
                      MissingCase{"pair_is_one_character", 1251, u"x\U0001F600y", u"\U0001F600", "x?y"},
                      MissingCase{"utf8_lacks_nothing", 0, u"\u0416\U0001F600", nullptr,
                                  QByteArray("\xD0\x96\xF0\x9F\x98\x80")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PlainText, lineEndMarksAreNotMissingWhereTheyStandForLineEnds)
{
    TextFileFormat format;
    format.codePage = 1252;
    format.lineEnd = LineEnd::CrLf;
    // U+240A has no byte in CP1252, so as an ordinary character it is missing. Once
    // strayLineEndMarks is set it stands for a lone LF and is written as the byte 0x0A, not as the
    // CR LF of the format.
    const QString text = QStringLiteral("a\u240Ab");
    EXPECT_TRUE(PlainTextCodec::firstMissing(text, format).has_value()) << "typed, it is a character";
    format.strayLineEndMarks = true;
    EXPECT_FALSE(PlainTextCodec::firstMissing(text, format).has_value());
    EXPECT_EQ(PlainTextCodec::encode(text, format, PlainTextCodec::Missing::Replace), QByteArray("a\nb"));
}

TEST(PlainText, missingFileNamesThePath)
{
    QTextDocument doc;
    const QString path = QDir::tempPath() + QStringLiteral("/glimmer-no-such-dir/none.txt");
    try {
        TextFile::loadPlain(path, doc, 1252);
        FAIL() << "no error";
    } catch (const GlimError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot open file ") + path);
    }
}

TEST(PlainText, failedWriteNamesTheFileAndLeavesTheOldOneIntact)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/old.txt");
    writeFileBytes(path, "old content");
    // A folder without write permission: the temporary file of the atomic write cannot be made.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Root can write despite the folder's permissions, and then the save would succeed. The probe
    // finds this out and skips the test.
    QFile probe(folder + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("new content"));
    try {
        TextFile::savePlain(path, doc, TextFileFormat::newText());
        // ADD_FAILURE records the failure and goes on; FAIL would return at once and leave the
        // folder read-only.
        ADD_FAILURE() << "no error";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    // Write permission has to be back before the test ends, or QTemporaryDir could not delete what
    // is in the folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readFileBytes(path), QByteArray("old content"));
}

// A write that runs out of space (here: the file-size limit) raises the error and keeps the old file.
TEST(PlainText, writeThatRunsOutOfSpaceLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    writeFileBytes(path, "old content");
    QTextDocument doc;
    doc.setPlainText(QString(200000, QLatin1Char('x')));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which by default kills the process. With the signal
    // ignored the write fails with an error instead, which savePlain can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so that an unprivileged process may raise it again
    // afterwards. 4096 bytes are far fewer than the 200000 the document needs.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is kept in variables and checked after the limit and signal handler are
    // restored, because the limit holds for the whole process, including any file that test
    // results are written to.
    bool threw = false;
    QString message;
    try {
        TextFile::savePlain(path, doc, TextFileFormat::newText());
    } catch (const GlimError &e) {
        threw = true;
        message = e.message();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(threw);
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_EQ(readFileBytes(path), QByteArray("old content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});
}

TEST(PlainText, writeIntoAMissingFolderFails)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("x"));
    const QString path = QDir::tempPath() + QStringLiteral("/glimmer-no-such-dir/new.txt");
    EXPECT_THROW(TextFile::savePlain(path, doc, TextFileFormat::newText()), GlimError);
}

TEST(PlainText, kindFollowsTheExtension)
{
    // The extension is matched without regard to case and only in the last part of the path, so a
    // folder named a.rtf does not make the file inside it rich.
    EXPECT_EQ(TextFile::kindForName(QStringLiteral("/a/notes.RTF")), TextFile::Kind::Rich);
    EXPECT_EQ(TextFile::kindForName(QStringLiteral("/a/notes.txt")), TextFile::Kind::Plain);
    EXPECT_EQ(TextFile::kindForName(QStringLiteral("/a.rtf/notes")), TextFile::Kind::Plain);
}

} // namespace
