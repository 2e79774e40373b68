/*
 * Checks reading and writing of .him map files, from finding the path beside a picture to
 * splitting lines, choosing the encoding, saving and hiding the file. A map is a plain list of
 * lines, nine for the header and then nineteen for each record, so the tests build maps as bytes
 * and compare bytes after a save. The central promise is that loading and saving an unedited map
 * changes nothing but the header. The remaining tests cover damaged, oversized and unwritable
 * files, where nothing may be lost and the message must name the file. Files are real ones in a
 * temporary folder made anew for each test.
 */
#include "maps/HimFile.h"
#include "core/GlimError.h"
#include "maps/MapsTestUtil.h"
#include "platform/fs/HiddenFiles.h"
#include "platform/fs/LinuxFolders.h"
#include "support/FakeFolders.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HimFormat;

namespace
{

struct PathCase {
    const char *picture;
    const char *him;
};

// Lets GoogleTest show the picture's path in its output instead of the bytes of the struct.
void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.picture;
}

class HimPath : public ::testing::TestWithParam<PathCase>
{
};

// Only a dot in the name itself starts an extension: /my.maps/desk gets .him added and the dot in
// the folder is left alone. Of several extensions only the last is replaced, a.tar.gz giving
// a.tar.him, and the rest of the name keeps its case.
TEST_P(HimPath, replacesTheNamesExtension)
{
    EXPECT_EQ(himPathFor(QString::fromUtf8(GetParam().picture)), QString::fromUtf8(GetParam().him));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HimPath,
    ::testing::Values(PathCase{"/maps/desk.jpg", "/maps/desk.him"},
                      PathCase{"/maps/desk.bmp", "/maps/desk.him"}, // shares desk.jpg's map
                      PathCase{"/maps/desk", "/maps/desk.him"}, PathCase{"/maps/a.tar.gz", "/maps/a.tar.him"},
                      PathCase{"/my.maps/desk", "/my.maps/desk.him"},
                      PathCase{"/my.maps/desk.png", "/my.maps/desk.him"},
                      PathCase{"/maps/DESK.JPG", "/maps/DESK.him"}, PathCase{"/maps/desk.", "/maps/desk.him"},
                      PathCase{"/maps/.jpg", "/maps/.him"}, PathCase{"/maps/desk.him", "/maps/desk.him"},
                      PathCase{"desk.jpg", "desk.him"}, PathCase{"/maps/Стол.gif", "/maps/Стол.him"}));

struct LinesCase {
    const char *name;
    QByteArray bytes;
    QStringList lines;
};

void PrintTo(const LinesCase &c, std::ostream *os)
{
    *os << c.name;
}

class DecodeLines : public ::testing::TestWithParam<LinesCase>
{
};

// A line ends at LF, and one CR directly before it belongs to the line end. That is why "a\r\r\n"
// gives "a\r" and a CR elsewhere stays in its line. Text after the last line end still counts as a
// line, but a final line end does not open another empty one.
TEST_P(DecodeLines, splitsAtLineEnds)
{
    const HimText text = HimFile::decode(GetParam().bytes, 1252);
    EXPECT_EQ(text.lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeLines,
                         ::testing::Values(LinesCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
                                           LinesCase{"lfOnly", "a\nb\n", {"a", "b"}},
                                           LinesCase{"noFinalLineEnd", "a\r\nb", {"a", "b"}},
                                           LinesCase{"mixed", "a\r\nb\nc\r\n", {"a", "b", "c"}},
                                           LinesCase{"emptyLines", "\r\n\r\nx\r\n", {"", "", "x"}},
                                           LinesCase{"loneCrStaysInItsLine", "a\rb\r\n", {"a\rb"}},
                                           LinesCase{"crBeforeCrLf", "a\r\r\n", {"a\r"}},
                                           LinesCase{"nothing", "", {}},
                                           LinesCase{"blanksKept", " 12 \r\n\t\r\n", {" 12 ", "\t"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// The last line gets its line end as well, so pieces built with this can be joined without two
// lines running together.
QByteArray withEnds(const QList<QByteArray> &lines, const QByteArray &lineEnd)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + lineEnd;
    return out;
}

// A text record and a picture record with the given captions.
QByteArray recordBytes(const QByteArray &caption1, const QByteArray &caption2,
                       const QByteArray &lineEnd = "\r\n")
{
    // Each record must have exactly nineteen lines, because a line has no label and only its
    // position tells what it is. The caption is the seventh line and the kind, such as t1 or b1,
    // the eighth.
    return withEnds({"0", "0", "60", "14", "", "", caption1, "t1", "", "", "Arial", "10", "b", "255", "65535",
                     "5", "-3", "0", "0"},
                    lineEnd) +
           withEnds({"40", "50", "32", "32", "/bin/ls", "/bin", caption2, "b1", "/p/icon.bmp", "",
                     "MS Sans Serif", "8", "n", "0", "255", "0", "0", "0", "0"},
                    lineEnd) +
           // a kind the program does not know: kept, never drawn
           withEnds({"1", "2", "3", "4", "", "", "", "x7", "", "", "", "0", "", "0", "0", "0", "0", "", ""},
                    lineEnd);
}

// A map whose captions are given as bytes, with "center" and text in the reserved lines.
QByteArray mapBytes(const QByteArray &caption1, const QByteArray &caption2,
                    const QByteArray &lineEnd = "\r\n")
{
    // The nine header lines: the second to fifth are the surface rectangle and the sixth is the
    // colour, which loadAndSave passes again when it saves.
    return withEnds({"1", "10", "20", "300", "200", "8421504", "reserved six", "", "center"}, lineEnd) +
           recordBytes(caption1, caption2, lineEnd);
}

// Drops the given number of lines from the front and returns the rest. Adding 2 steps over the CR
// and LF, so the bytes must have CRLF line ends and at least that many lines.
QByteArray linesFrom(const QByteArray &bytes, int first)
{
    qsizetype at = 0;
    for (int i = 0; i < first; ++i)
        at = bytes.indexOf("\r\n", at) + 2;
    return bytes.mid(at);
}

class MapFile : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Loads, applies a save's header and saves, as AskSaveHim does for an unedited map.
    QByteArray loadAndSave(const QByteArray &bytes, int ansi, const QRect &surface,
                           HimEncoding *read = nullptr)
    {
        const QString him = path("desk.him");
        writeFileBytes(him, bytes);
        const std::optional<HimText> text = HimFile::load(him, ansi);
        EXPECT_TRUE(text.has_value());
        // The reason is read only when the check fails, and then damage does hold a value, so the
        // dereference in the message is never reached without one.
        EXPECT_FALSE(text->damage.has_value()) << text->damage->reason.toStdString();
        if (read)
            *read = text->encoding;
        // The colour is the one mapBytes writes, and the encoding is the one just read. With the
        // same rectangle as well, the saved bytes can equal the loaded ones.
        HimFile::save(him, withSaveHeader(text->lines, surface, 8421504), text->encoding, disk);
        return readFileBytes(him);
    }

    // The hider that works on the real disk: a save through it adds the map's name to the .hidden
    // file of the temporary folder.
    LinuxFolders disk;
    QTemporaryDir dir;
};

// The expected encoding is a code page, with 0 for UTF-8, and a flag that tells whether the file
// began with a byte-order mark.
struct EncodingCase {
    const char *name;
    QByteArray caption1;
    QByteArray caption2;
    HimEncoding encoding;
};

void PrintTo(const EncodingCase &c, std::ostream *os)
{
    *os << c.name;
}

class RoundTrip : public MapFile, public ::testing::WithParamInterface<EncodingCase>
{
};

// Saves the same map twice, once with the rectangle it already has and once with another. The
// first result must equal the input completely, the second from the seventh line on. The code page
// 1251 is only the fallback for bytes that are not UTF-8, so the UTF-8 rows must still report 0.
TEST_P(RoundTrip, unEditedSaveKeepsEveryLineButTheHeaderByteForByte)
{
    const EncodingCase c = GetParam();
    const QByteArray bytes = mapBytes(c.caption1, c.caption2);
    HimEncoding read;
    const QByteArray unmoved = loadAndSave(bytes, 1251, QRect(10, 20, 300, 200), &read);
    EXPECT_EQ(read, c.encoding);
    EXPECT_EQ(unmoved, bytes);

    const QByteArray moved = loadAndSave(bytes, 1251, QRect(-7, 3, 600, 400));
    EXPECT_TRUE(moved.startsWith("1\r\n-7\r\n3\r\n600\r\n400\r\n8421504\r\n"));
    // Six lines are skipped because a save rewrites the first line, the four numbers of the
    // rectangle and the colour. The reserved lines and the records follow and must be the same.
    EXPECT_EQ(linesFrom(moved, 6), linesFrom(bytes, 6));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundTrip,
    ::testing::Values(EncodingCase{"ascii", "Welcome", "Start", {0, false}},
                      EncodingCase{"utf8", "Привет", "Запуск", {0, false}},
                      // a byte-order mark inside the file is a character of its line
                      EncodingCase{"utf8MarkInAValue", "\xEF\xBB\xBF", "\xEF\xBB\xBFStart", {0, false}},
                      // "Привет" and "Запуск" in CP1251: not UTF-8, so read in the user's Windows page
                      EncodingCase{
                          "cp1251", "\xcf\xf0\xe8\xe2\xe5\xf2", "\xc7\xe0\xef\xf3\xf1\xea", {1251, false}},
                      // every byte from 0x80 up, 0x98 included, which CP1251 leaves undefined
                      EncodingCase{"cp1251AllHighBytes",
                                   [] {
                                       // Starts with 0x80, which cannot begin a UTF-8 character,
                                       // so the file as a whole is not UTF-8 and is read in the
                                       // code page.
                                       QByteArray b;
                                       for (int i = 0x80; i < 0x100; ++i)
                                           b += char(i);
                                       return b;
                                   }(),
                                   "\x98",
                                   {1251, false}}),
    [](const auto &info) { return std::string(info.param.name); });

// A mark at the very start of the file is not part of the first line. It is remembered in the
// encoding and written again on saving, whereas a mark further inside stays a character of its
// line.
TEST_F(MapFile, utf8ByteOrderMarkIsKept)
{
    const QByteArray bytes = "\xEF\xBB\xBF" + mapBytes("Привет", "x");
    HimEncoding read;
    EXPECT_EQ(loadAndSave(bytes, 1252, QRect(10, 20, 300, 200), &read), bytes);
    EXPECT_EQ(read, (HimEncoding{0, true}));
}

TEST_F(MapFile, cp1251FixtureTextRoundTrips)
{
    GLIMMER_REQUIRE_FIXTURES();
    const QByteArray fixture = readFileBytes(GLIMMER_FIXTURE("dedication-9.0.ru_cp1251.txt"));
    // Every line of the fixture becomes a caption; its own line ends are the map's.
    QByteArray bytes = mapBytes("a", "b");
    // Splitting at LF leaves the CR at the end of each piece. It has to go, or the caption would
    // end in a CR of its own before the map's line end.
    for (QByteArray line : fixture.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        bytes += recordBytes(line, line);
    }
    HimEncoding read;
    EXPECT_EQ(loadAndSave(bytes, 1251, QRect(10, 20, 300, 200), &read), bytes);
    EXPECT_EQ(read.codePage, 1251);
    const HimText text = HimFile::decode(bytes, 1251);
    EXPECT_TRUE(text.lines.contains(QStringLiteral("Посвящается памяти Иэна Мёрдока")));
}

// The kind of line end is not remembered: a file with bare LF gives the same lines as one with
// CRLF, and saving it writes CRLF throughout.
TEST_F(MapFile, lfOnlyFileIsReadTheSameAndSavedWithCrLf)
{
    const QByteArray crlf = mapBytes("Привет", "x");
    const QByteArray lf = mapBytes("Привет", "x", "\n");
    EXPECT_EQ(HimFile::decode(lf, 1252).lines, HimFile::decode(crlf, 1252).lines);
    EXPECT_EQ(loadAndSave(lf, 1252, QRect(10, 20, 300, 200)), crlf);
}

TEST_F(MapFile, characterTheCodePageLacksMakesTheFileUtf8)
{
    HimText text = HimFile::decode(mapBytes("\xcf\xf0\xe8\xe2\xe5\xf2", "x"), 1251);
    ASSERT_EQ(text.encoding.codePage, 1251);
    // The two Japanese characters do not exist in CP1251. The map cannot be written in its old
    // encoding without losing them, so the whole file changes to UTF-8.
    text.lines[firstRecord + Text] = QStringLiteral("日本 Привет");
    HimEncoding written;
    const QByteArray bytes = HimFile::encode(text.lines, text.encoding, &written);
    // The caller learns of the change through this value. It must match what decode finds in the
    // new bytes, which the last check confirms.
    EXPECT_EQ(written, (HimEncoding{0, false}));
    const HimText back = HimFile::decode(bytes, 1251);
    EXPECT_EQ(back.lines, text.lines);
    EXPECT_EQ(back.encoding, written);
}

// A missing file gives no value at all, which is different from a damaged map. A folder counts as
// missing even when its name ends in .him.
TEST_F(MapFile, noFileIsNoMap)
{
    EXPECT_FALSE(HimFile::load(path("none.him"), 1252).has_value());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.him")));
    EXPECT_FALSE(HimFile::exists(path("folder.him")));
    EXPECT_FALSE(HimFile::load(path("folder.him"), 1252).has_value());
}

TEST_F(MapFile, damagedFileComesBackWithItsFaultAndLines)
{
    QByteArray bytes = mapBytes("a", "b");
    bytes.replace("\r\n300\r\n", "\r\nwide\r\n");
    writeFileBytes(path("desk.him"), bytes);
    const std::optional<HimText> text = HimFile::load(path("desk.him"), 1252);
    ASSERT_TRUE(text.has_value());
    ASSERT_TRUE(text->damage.has_value());
    EXPECT_EQ(text->damage->line, 4);
    // All 9 + 3 * 19 = 66 lines are returned in spite of the fault, so the contents of a damaged
    // map are still at hand.
    EXPECT_EQ(text->lines.size(), 9 + 3 * 19);

    const QString message = HimFile::damageMessage(path("desk.him"), *text->damage);
    EXPECT_TRUE(message.contains(path("desk.him")));
    EXPECT_TRUE(message.contains(QStringLiteral("line 4")));
    EXPECT_TRUE(message.contains(QStringLiteral("wide")));
}

TEST_F(MapFile, hugeFilesAreNotReadIntoMemory)
{
    // Too many bytes: refused without reading.
    writeFileBytes(path("big.him"), QByteArray(HimFile::maxBytes + 1, '1'));
    const std::optional<HimText> big = HimFile::load(path("big.him"), 1252);
    ASSERT_TRUE(big.has_value() && big->damage.has_value());
    EXPECT_EQ(big->damage->line, 0);
    EXPECT_TRUE(big->lines.isEmpty());
    EXPECT_TRUE(HimFile::damageMessage(path("big.him"), *big->damage).contains(path("big.him")));

    // Few bytes but more lines than a map can have: no list of a million empty strings.
    const HimText many = HimFile::decode(QByteArray(HimFile::maxLines + 1, '\n'), 1252);
    // Each LF is an empty line, so this is one line more than allowed although the file is small.
    // The limit on bytes alone would let it through.
    ASSERT_TRUE(many.damage.has_value());
    EXPECT_TRUE(many.lines.isEmpty());
}

TEST_F(MapFile, savingTwiceReplacesTheFileAndHidesItOnce)
{
    const QString him = path("desk.him");
    // An entry that was there before must survive both saves, so the map's name has to be added to
    // the list and not replace it.
    writeFileBytes(dir.filePath(QStringLiteral(".hidden")), "other.txt\n");
    writeFileBytes(him, "old contents that are longer than the map\r\n");
    // Group read access is set on purpose: a file that takes the place of the old one has to take
    // over its permissions too.
    ASSERT_TRUE(QFile::setPermissions(him, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup));
    const QStringList lines = editorStartHeader(QRect(1, 2, 3, 4), 255);

    // The second round checks that saving a map that is already hidden does not add its name to
    // .hidden again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(HimFile::save(him, lines, HimEncoding{}, disk), HimEncoding{});
        EXPECT_EQ(readFileBytes(him), QByteArray("1\r\n1\r\n2\r\n3\r\n4\r\n255\r\n\r\n\r\n\r\n"));
        EXPECT_TRUE(HiddenFiles::isHidden(dir.path(), QStringLiteral("desk.him")));
        EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral(".hidden"))),
                  QByteArray("other.txt\ndesk.him\n"));
        // Qt reports the rights of the current user beside those of the owner, so ReadUser and
        // WriteUser appear here although they were not set above.
        EXPECT_EQ(QFile::permissions(him), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser |
                                               QFileDevice::ReadGroup)
            << "the file's other attributes stay";
    }
}

TEST_F(MapFile, savingHidesTheMapThroughTheHiderItIsGiven)
{
    FakeFolders hider;
    hider.readDisk = false;
    const QString him = path("desk.him");
    HimFile::save(him, editorStartHeader(QRect(1, 2, 3, 4), 255), HimEncoding{}, hider);
    EXPECT_EQ(readFileBytes(him), QByteArray("1\r\n1\r\n2\r\n3\r\n4\r\n255\r\n\r\n\r\n\r\n"));
    // Hiding is asked for once, with the folder, ending in a slash, and the name given separately.
    ASSERT_EQ(hider.hides.size(), 1);
    EXPECT_EQ(hider.hides[0].first, dir.path() + QStringLiteral("/"));
    EXPECT_EQ(hider.hides[0].second, QStringLiteral("desk.him"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral(".hidden"))));
}

TEST_F(MapFile, failedWriteNamesTheFileAndChangesNothing)
{
    // A folder that does not exist (a file stands where it should be).
    writeFileBytes(path("notafolder"), "x");
    const QString unreachable = path("notafolder/desk.him");
    try {
        HimFile::save(unreachable, editorStartHeader(QRect(), 0), HimEncoding{}, disk);
        FAIL() << "no error";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains(unreachable)) << e.message().toStdString();
    }
    EXPECT_EQ(readFileBytes(path("notafolder")), QByteArray("x"));

    // A value holding a line break could not be read back as one line: nothing is written.
    const QString him = path("desk.him");
    writeFileBytes(him, "before\r\n");
    QStringList lines = editorStartHeader(QRect(), 0);
    // On reading, this value would become two lines and move every line after it down by one, so
    // all later fields would be read from the wrong place.
    lines[Reserved6] = QStringLiteral("two\nlines");
    EXPECT_THROW(HimFile::save(him, lines, HimEncoding{}, disk), GlimError);
    // The old contents and the absent .hidden file show that the lines are checked before anything
    // on disk is touched.
    EXPECT_EQ(readFileBytes(him), QByteArray("before\r\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral(".hidden"))));
}

} // namespace
