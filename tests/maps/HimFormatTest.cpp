/*
 * Checks the line-based map format: how numbers and colours are read and written, what counts as a
 * damaged list, and how records are made, added and removed. A map here is a QStringList with nine
 * header lines followed by records of nineteen lines. Two value tables drive the number and
 * validation tests, and the remaining tests call the functions directly. List indices count from 0
 * while reported damage lines count from 1, so an expected line is the index plus one.
 */
#include "maps/HimFormat.h"
#include "maps/MapsTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace HimFormat;

namespace
{

// An empty value means that the text must be rejected, which keeps a refusal apart from a valid 0.
struct NumberCase {
    const char16_t *text;
    std::optional<int> value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NumberCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << '"' << QString::fromUtf16(c.text).toStdString() << '"';
}

class ParseNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(ParseNumber, acceptsSignedDecimalWithBlanksAround)
{
    const NumberCase c = GetParam();
    EXPECT_EQ(parseNumber(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

// Both ends of the int range are tested from either side: 2147483647 and -2147483648 are read,
// while one step further gives no value instead of wrapping. Blanks and tabs are accepted around
// the number but not inside it or after its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseNumber,
    ::testing::Values(
        NumberCase{u"0", 0}, NumberCase{u"-12", -12}, NumberCase{u"640", 640}, NumberCase{u"+7", 7},
        NumberCase{u"007", 7}, NumberCase{u"  42 ", 42}, NumberCase{u"\t-3\t", -3},
        NumberCase{u"2147483647", 2147483647}, NumberCase{u"-2147483648", std::numeric_limits<int>::min()},
        NumberCase{u"-2147483633", -2147483633}, // a system colour
        NumberCase{u"2147483648", std::nullopt}, NumberCase{u"-2147483649", std::nullopt},
        NumberCase{u"99999999999999999999", std::nullopt}, NumberCase{u"", std::nullopt},
        NumberCase{u"  ", std::nullopt}, NumberCase{u"-", std::nullopt}, NumberCase{u"+-1", std::nullopt},
        NumberCase{u"12a", std::nullopt}, NumberCase{u"1 2", std::nullopt}, NumberCase{u"- 1", std::nullopt},
        NumberCase{u"0x10", std::nullopt}, NumberCase{u"$10", std::nullopt}, NumberCase{u"1.5", std::nullopt},
        NumberCase{u"1e3", std::nullopt}, NumberCase{u"\u0663", std::nullopt}, // a digit, but not 0-9
        NumberCase{u"\u00a012", std::nullopt}));

TEST(ColourText, systemColoursAreNegativeAndComeBack)
{
    EXPECT_EQ(colourText(255), QStringLiteral("255"));
    EXPECT_EQ(colourText(65535), QStringLiteral("65535"));
    // A colour with the top bit set is written as the signed 32-bit number with the same bits:
    // 0x8000000F is 2147483663, and 2147483663 - 4294967296 = -2147483633.
    EXPECT_EQ(colourText(0x8000000Fu), QStringLiteral("-2147483633"));
    // The way back has to restore the same bits, so the negative number must become unsigned again
    // without being clamped.
    EXPECT_EQ(colourValue(*parseNumber(colourText(0x8000000Fu))), 0x8000000Fu);
    EXPECT_EQ(colourValue(*parseNumber(u"15195390")), 15195390u);

    QStringList lines = MapsTest::header();
    lines[BackgroundColour] = QStringLiteral("-2147483633");
    EXPECT_EQ(backgroundColour(lines), 0x8000000Fu);
    lines[BackgroundColour] = QStringLiteral("grey");
    EXPECT_EQ(backgroundColour(lines), std::nullopt);
    // The first five lines end at index 4, so the colour at index 5 is absent. A short list gives
    // no value, just as unreadable text does.
    EXPECT_EQ(backgroundColour(lines.mid(0, 5)), std::nullopt);
}

// One row of the validation table. The lines come from a function, so a list is built when its
// test runs and not while the table is being registered.
struct DamageCase {
    const char *name;
    std::function<QStringList()> lines;
    int line; // 1-based line of the fault; -1: well-formed
};

void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

class Validate : public ::testing::TestWithParam<DamageCase>
{
};

// Each record gets its number as both left and top, so records in one list differ. Cutting the
// result with mid(9, n) gives the first n lines of a record without the header.
QStringList withRecords(int n)
{
    QStringList lines = MapsTest::header();
    for (int i = 0; i < n; ++i)
        lines << MapsTest::record(QStringLiteral("b0"), i, i);
    return lines;
}

// The list is taken by value, so the change stays in the returned copy. The index must already
// exist, because the line is overwritten and not inserted.
QStringList replaced(QStringList lines, int index, const QString &value)
{
    lines[index] = value;
    return lines;
}

TEST_P(Validate, namesTheFirstDamagedLine)
{
    const DamageCase c = GetParam();
    const std::optional<Damage> damage = validate(c.lines());
    if (c.line < 0) {
        // The streamed text is evaluated only when the expectation fails, and then damage holds a
        // value, so reading it here is valid.
        EXPECT_FALSE(damage.has_value()) << damage->line << " " << damage->reason.toStdString();
    } else {
        // An ASSERT is needed here because it leaves the test before the lines below read an empty
        // optional.
        ASSERT_TRUE(damage.has_value());
        EXPECT_EQ(damage->line, c.line) << damage->reason.toStdString();
        EXPECT_FALSE(damage->reason.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Validate,
    ::testing::Values(
        DamageCase{"headerOnly", [] { return withRecords(0); }, -1},
        DamageCase{"twoRecords", [] { return withRecords(2); }, -1},
        DamageCase{"editorStart", [] { return editorStartHeader(QRect(1, 2, 3, 4), 0); }, -1},
        DamageCase{"centerAndReservedText",
                   [] {
                       // These lines hold free text as far as validation goes, so even an unusual
                       // format mark or font style must not count as damage.
                       QStringList l = replaced(withRecords(1), Placement, QStringLiteral("center"));
                       l[FormatMark] = QStringLiteral("v2");
                       l[Reserved6] = QStringLiteral("anything");
                       l[firstRecord + Command] = QStringLiteral("http://x");
                       l[firstRecord + FontStyle] = QStringLiteral("q");
                       l[firstRecord + Reserved17] = QStringLiteral("not read");
                       return l;
                   },
                   -1},
        DamageCase{"empty", [] { return QStringList(); }, 1},
        DamageCase{"eightLines", [] { return withRecords(0).mid(0, 8); }, 9},
        DamageCase{"partialRecord", [] { return withRecords(0) + withRecords(1).mid(9, 5); }, 10},
        DamageCase{"partialSecondRecord", [] { return withRecords(1) + withRecords(1).mid(9, 18); }, 29},
        DamageCase{"headerWidth",
                   [] { return replaced(withRecords(1), SurfaceWidth, QStringLiteral("wide")); }, 4},
        DamageCase{"headerColour", [] { return replaced(withRecords(0), BackgroundColour, QString()); }, 6},
        DamageCase{"recordLeft",
                   [] { return replaced(withRecords(1), firstRecord + Left, QStringLiteral("x")); }, 10},
        DamageCase{"secondRecordFontSize",
                   [] {
                       return replaced(withRecords(2), firstRecord + recordLines + FontSize,
                                       QStringLiteral("ten"));
                   },
                   9 + 19 + 11 + 1},
        DamageCase{"textOffsetY",
                   [] { return replaced(withRecords(1), firstRecord + TextOffsetY, QStringLiteral("1.0")); },
                   26},
        DamageCase{
            "transparentColour",
            [] { return replaced(withRecords(1), firstRecord + TransparentColour, QStringLiteral("red")); },
            24},
        // A fault in a whole record comes before the cut-off record after it.
        DamageCase{"numberBeforePartial",
                   [] {
                       return replaced(withRecords(1), firstRecord + Height, QStringLiteral("h")) +
                              QStringList{QStringLiteral("1")};
                   },
                   13}),
    [](const auto &info) { return std::string(info.param.name); });

// The templates are compared whole, because a change in any of the nineteen positions would shift
// or alter what is stored in a map.
TEST(RecordTemplates, areTheEditorsRecords)
{
    const QPoint at(12, -3);
    const QStringList zone = {"12", "-3", "8", "8",   "",  "",  "hint", "b0", "", "", "MS Sans Serif",
                              "8",  "n",  "0", "255", "0", "0", "0",    "0"};
    const QStringList text = {"12", "-3", "60",  "14",    "",  "",  "Welcome", "t1", "", "", "MS Sans Serif",
                              "10", "b",  "255", "65535", "0", "0", "0",       "0"};
    const QStringList icon = {"12", "-3", "32", "32",  "",  "",  "hint", "b1", "", "", "MS Sans Serif",
                              "8",  "n",  "0",  "255", "0", "0", "0",    "0"};
    EXPECT_EQ(newZoneRecord(at), zone);
    EXPECT_EQ(newTextRecord(at, QStringLiteral("Welcome")), text);
    EXPECT_EQ(newIconRecord(at), icon);
}

TEST(EditorStartHeader, isNineLinesWithThreeEmpty)
{
    // The colour follows the signed rule: 0x80000005 is 2147483653, and less 4294967296 that is
    // -2147483643.
    const QStringList expected = {"1", "-4", "7", "640", "480", "-2147483643", "", "", ""};
    const QStringList header = editorStartHeader(QRect(-4, 7, 640, 480), 0x80000005u);
    EXPECT_EQ(header, expected);
    EXPECT_FALSE(validate(header).has_value());
    EXPECT_EQ(recordCount(header), 0);
}

// Distinct values are put in the lines that must survive, so that overwriting or moving one of
// them shows up.
TEST(SaveHeader, rewritesLinesZeroToFiveOnly)
{
    QStringList lines = withRecords(2);
    lines[FormatMark] = QStringLiteral("7");
    lines[Reserved6] = QStringLiteral("kept six");
    lines[Reserved7] = QStringLiteral("kept seven");
    lines[Placement] = QStringLiteral("center");
    lines[firstRecord + Text] = QStringLiteral("caption");

    QStringList saved = lines;
    // Saving repeatedly must give the same result as saving once; a header that was inserted
    // instead of replaced would grow the list on each pass.
    for (int i = 0; i < 3; ++i)
        saved = withSaveHeader(saved, QRect(5, 6, 70, 80), 65535);

    // The format mark was set to 7 above and is written back as 1, so it is not carried over from
    // the list.
    EXPECT_EQ(saved.mid(0, 6), (QStringList{"1", "5", "6", "70", "80", "65535"}));
    EXPECT_EQ(saved.mid(6), lines.mid(6)) << "lines 6-8 and the records are saved as they are";
}

TEST(SaveHeader, completesAShortList)
{
    // Two lines go in and nine come out: the first six are filled in and the last three are added
    // empty, so records can follow at index 9.
    const QStringList saved =
        withSaveHeader({QStringLiteral("1"), QStringLiteral("2")}, QRect(0, 0, 9, 9), 0);
    EXPECT_EQ(saved, (QStringList{"1", "0", "0", "9", "9", "0", "", "", ""}));
}

// Plain rounding of halves away from zero would turn 2.5 into 3, so the even result is what tells
// the two rules apart.
TEST(PicturePosition, dividesByZoomRoundingTiesToEven)
{
    EXPECT_EQ(picturePosition(QPoint(5, 3), 2.0), QPoint(2, 2)); // 2.5 -> 2, 1.5 -> 2
    EXPECT_EQ(picturePosition(QPoint(7, 1), 2.0), QPoint(4, 0)); // 3.5 -> 4, 0.5 -> 0
    EXPECT_EQ(picturePosition(QPoint(3, 4), 0.5), QPoint(6, 8));
    EXPECT_EQ(picturePosition(QPoint(-5, 10), 4.0), QPoint(-1, 2)); // -1.25, 2.5
}

// A record is identified by the index of its first line, which gives 9, then 9 + 19 = 28, then 28
// + 19 = 47.
TEST(Records, appendGivesTheIdentityAndRemoveTakesTheWholeRecord)
{
    QStringList lines = MapsTest::header();
    const int a = appendRecord(lines, newZoneRecord(QPoint(1, 1)));
    const int b = appendRecord(lines, newTextRecord(QPoint(2, 2), QStringLiteral("two")));
    const int c = appendRecord(lines, newIconRecord(QPoint(3, 3)));
    EXPECT_EQ(a, 9);
    EXPECT_EQ(b, 28);
    EXPECT_EQ(c, 47);
    EXPECT_EQ(field(lines, b, Text), QStringLiteral("two"));
    EXPECT_EQ(numberField(lines, c, Left), 3);

    // Removing a record shifts those after it by nineteen lines, so an index kept from before,
    // such as c, no longer names its record.
    removeRecord(lines, b);
    EXPECT_EQ(recordCount(lines), 2);
    EXPECT_FALSE(validate(lines).has_value());
    EXPECT_EQ(field(lines, 28, Kind), QStringLiteral("b1")) << "the later record moves up";

    setField(lines, 28, Width, QStringLiteral("64"));
    EXPECT_EQ(numberField(lines, 28, Width), 64);
    // Past the end of the list, as only a damaged list would be read.
    EXPECT_EQ(field(lines, 28, recordLines), QString());
    // The list now has 9 + 2 * 19 = 47 lines, so index 47 is just past the end and has to give no
    // value instead of an invalid access.
    EXPECT_EQ(numberField(lines, 47, Left), std::nullopt);
}

} // namespace
