/*
 * Builds picture maps as plain lists of strings and checks what ZoneHitTest finds in them for a
 * point and a zoom. The two helpers make a header and single records, the tests join them with +,
 * and a zone is then named by the index of its first line in the joined list: 9, 28, 47 and so on.
 * Table-driven suites cover edges and rounding, the hint flag and the sorting of commands into
 * actions. ZoneTable is held against the plain hitAt function as its reference, both over a grid
 * of points and after changes to the list.
 */
#include "maps/ZoneHitTest.h"
#include "maps/HimFormat.h"

#include <gtest/gtest.h>
#include <ostream>

namespace
{

// Nine strings, so the first record starts at index 9. The offsets written as numbers in the tests
// rest on this length.
QStringList header()
{
    return {"1", "0", "0", "200", "100", "0", "", "", ""};
}

// A record with the given rectangle, kind and command; the other fields as the
// editor writes them.
QStringList record(const QString &left, const QString &top, const QString &width, const QString &height,
                   const QString &kind = QStringLiteral("b0"), const QString &command = QString())
{
    // Left and Top are overwritten just below, so the point given here does not decide where the
    // zone lies. Positions and sizes stay strings all the way, which lets a case pass "ten" or
    // "\t10" unchanged.
    QStringList r = HimFormat::newZoneRecord(QPoint(0, 0));
    r[HimFormat::Left] = left;
    r[HimFormat::Top] = top;
    r[HimFormat::Width] = width;
    r[HimFormat::Height] = height;
    r[HimFormat::Kind] = kind;
    r[HimFormat::Command] = command;
    return r;
}

// The zone is in map units and the point in zoomed pixels: at zoom 2 a 10 wide zone is probed at x
// = 20.
struct HitCase {
    const char *name;
    QStringList zone; // left, top, width, height
    double zoom;
    QPoint at;
    bool hit;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of HitCase.
// Failures then show the case by name.
void PrintTo(const HitCase &c, std::ostream *os)
{
    *os << c.name;
}

class ZoneHitCases : public ::testing::TestWithParam<HitCase>
{
};

TEST_P(ZoneHitCases, EdgesAreInsideAndValuesRoundToEven)
{
    const HitCase &c = GetParam();
    // One record only, so each hit has to report index 9.
    const QStringList lines = header() + record(c.zone[0], c.zone[1], c.zone[2], c.zone[3]);
    const std::optional<ZoneHitTest::Hit> hit = ZoneHitTest::hitAt(lines, c.zoom, c.at);
    EXPECT_EQ(hit.has_value(), c.hit) << c.name;
    // EXPECT_EQ above does not end the test, so the optional is checked again before it is read;
    // the miss cases come through here empty.
    if (hit) {
        EXPECT_EQ(hit->off, 9);
    }
}

// Left and width are rounded each on its own and then added. With 5 and 5 at zoom 0.5 the far edge
// is 2 + 2 = 4, while rounding the sum would give 5, the very point that has to miss. The huge
// cases pass the 32-bit range: 2147483647 x 4 is 8589934588, and -8589934592 + 8589934588 puts the
// far edge at -4, still left of the point 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ZoneHitCases,
    ::testing::Values(
        HitCase{"origin corner", {"0", "0", "10", "10"}, 1.0, {0, 0}, true},
        HitCase{"far corner at zoom 1", {"0", "0", "10", "10"}, 1.0, {10, 10}, true},
        HitCase{"one past the right edge", {"0", "0", "10", "10"}, 1.0, {11, 10}, false},
        HitCase{"one past the bottom edge", {"0", "0", "10", "10"}, 1.0, {10, 11}, false},
        HitCase{"one before the left edge", {"5", "5", "10", "10"}, 1.0, {4, 5}, false},
        HitCase{"far corner at zoom 2", {"0", "0", "10", "10"}, 2.0, {20, 20}, true},
        HitCase{"past the far corner at zoom 2", {"0", "0", "10", "10"}, 2.0, {21, 20}, false},
        // 5 x 0.5 = 2.5 goes to 2, so the zone covers 2 to 4.
        HitCase{"half down to even: left edge", {"5", "5", "5", "5"}, 0.5, {2, 2}, true},
        HitCase{"half down to even: far edge", {"5", "5", "5", "5"}, 0.5, {4, 4}, true},
        HitCase{"half down to even: past", {"5", "5", "5", "5"}, 0.5, {5, 4}, false},
        // 7 x 0.5 = 3.5 goes to 4, so the zone covers 4 to 8.
        HitCase{"half up to even: before", {"7", "7", "7", "7"}, 0.5, {3, 4}, false},
        HitCase{"half up to even: far edge", {"7", "7", "7", "7"}, 0.5, {8, 8}, true},
        HitCase{"negative width is never hit", {"10", "10", "-5", "5"}, 1.0, {8, 12}, false},
        HitCase{"zero size is hit on its point", {"10", "10", "0", "0"}, 1.0, {10, 10}, true},
        HitCase{"blanks around numbers", {" 0", "0 ", "\t10", "10"}, 1.0, {10, 10}, true},
        HitCase{"a non-number is no zone", {"0", "0", "ten", "10"}, 1.0, {5, 5}, false},
        HitCase{"huge values do not wrap", {"2147483647", "0", "2147483647", "10"}, 4.0, {0, 0}, false},
        HitCase{"huge negative values do not wrap",
                {"-2147483648", "0", "2147483647", "10"},
                4.0,
                {0, 0},
                false}));

TEST(ZoneHitTest, ShownRectScalesEveryValueWithTheOneRatio)
{
    // The four values differ so that a mix-up of fields would show. At 1.5 two of them round down
    // and two round up, which plain rounding of halves in one direction could not produce.
    const QStringList lines = header() + record("3", "5", "7", "9");
    EXPECT_EQ(ZoneHitTest::shownRect(lines, 9, 1.5), QRect(4, 8, 10, 14)); // 4.5, 7.5, 10.5, 13.5 to even
    EXPECT_EQ(ZoneHitTest::shownRect(lines, 9, 1.0), QRect(3, 5, 7, 9));
    // 28 is 9 + 19, the index just behind the only record.
    EXPECT_FALSE(ZoneHitTest::shownRect(lines, 28, 1.0)) << "no record there";
}

TEST(ZoneHitTest, LatestRecordWinsWhereZonesOverlap)
{
    // The records start at 9, 28 and 47. The first two share the square from 20 to 50; the third
    // lies apart, so the last record in the list is not simply taken as the answer.
    const QStringList lines = header() + record("0", "0", "50", "50", "b0", "first") +
                              record("20", "20", "50", "50", "b1", "second") + record("100", "0", "10", "10");
    const std::optional<ZoneHitTest::Hit> overlap = ZoneHitTest::hitAt(lines, 1.0, {30, 30});
    ASSERT_TRUE(overlap);
    EXPECT_EQ(overlap->off, 28);
    EXPECT_EQ(overlap->shown, QRect(20, 20, 50, 50));
    // 10,10 lies before the second zone's corner at 20,20, so the earlier record must come
    // through.
    const std::optional<ZoneHitTest::Hit> firstOnly = ZoneHitTest::hitAt(lines, 1.0, {10, 10});
    ASSERT_TRUE(firstOnly);
    EXPECT_EQ(firstOnly->off, 9);
    // The second zone ends at 70 and the third starts at 100 and is only 10 high, so 90,90 is in
    // none of them.
    EXPECT_FALSE(ZoneHitTest::hitAt(lines, 1.0, {90, 90}));
}

// Expected hint flag for a stack of zones that all cover the same square.
struct HintCase {
    const char *name;
    QStringList kinds; // of overlapping zones, in file order
    bool hint;
};

void PrintTo(const HintCase &c, std::ostream *os)
{
    *os << c.name;
}

class ZoneHintCases : public ::testing::TestWithParam<HintCase>
{
};

TEST_P(ZoneHintCases, HintPopsUpWhenAnyZoneHitIsNoTextZone)
{
    const HintCase &c = GetParam();
    QStringList lines = header();
    // Equal rectangles put 5,5 inside each record, so only the kinds and their order differ
    // between cases.
    for (const QString &kind : c.kinds)
        lines += record("0", "0", "10", "10", kind);
    const std::optional<ZoneHitTest::Hit> hit = ZoneHitTest::hitAt(lines, 1.0, {5, 5});
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->hint, c.hint) << c.name;
    // The offset is that of the topmost record: two kinds give 9 + 19 x 1 = 28. The hint flag
    // looks at the zones underneath as well, so the two results can come from different records.
    EXPECT_EQ(hit->off, 9 + 19 * (int(c.kinds.size()) - 1)) << c.name;
}

// The mixed pairs appear in both orders because the flag must not depend on which zone is on top.
// One kind other than "t1" in the stack is enough to set it.
INSTANTIATE_TEST_SUITE_P(Table, ZoneHintCases,
                         ::testing::Values(HintCase{"text zone", {"t1"}, false},
                                           HintCase{"plain zone", {"b0"}, true},
                                           HintCase{"picture zone", {"b1"}, true},
                                           HintCase{"unknown kind", {"zz"}, true},
                                           HintCase{"kind compared exactly", {"T1"}, true},
                                           HintCase{"text zone over a plain one", {"b0", "t1"}, true},
                                           HintCase{"plain zone over a text one", {"t1", "b0"}, true},
                                           HintCase{"two text zones", {"t1", "t1"}, false}));

TEST(ZoneHitTest, DamagedListsNeverHitOutsideTheirWholeRecords)
{
    // An empty list is shorter than the header itself, and a bare header has no record behind it;
    // both must end in a miss and not in a read past the end.
    EXPECT_FALSE(ZoneHitTest::hitAt({}, 1.0, {0, 0}));
    EXPECT_FALSE(ZoneHitTest::hitAt(header(), 1.0, {0, 0}));
    // A cut-off record after a whole one: the whole one is still found, the partial
    // one (its height is missing) is not a zone.
    QStringList lines = header() + record("0", "0", "10", "10") + QStringList{"0", "0", "100"};
    const std::optional<ZoneHitTest::Hit> hit = ZoneHitTest::hitAt(lines, 1.0, {5, 5});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->off, 9);
    // 50,50 is outside the whole zone, which ends at 10, but within the 100 width that the cut-off
    // record still carries.
    EXPECT_FALSE(ZoneHitTest::hitAt(lines, 1.0, {50, 50}));
}

// Two misses count as equal. Since has_value() is compared first, testing a alone is enough before
// both are dereferenced.
bool sameHit(const std::optional<ZoneHitTest::Hit> &a, const std::optional<ZoneHitTest::Hit> &b)
{
    return a.has_value() == b.has_value() &&
           (!a || (a->off == b->off && a->shown == b->shown && a->hint == b->hint));
}

TEST(ZoneTable, FindsWhatEveryRecordReadAgainFinds)
{
    // Overlaps, a text zone, edges on odd coordinates, a damaged record and a
    // cut-off one at the end.
    const QStringList lines = header() + record("0", "0", "50", "50", "b0", "first") +
                              record("20", "20", "50", "50", "t1") + record("35", "5", "9", "31", "b1") +
                              record("60", "x", "10", "10") + record("25", "25", "5", "5", "t1") +
                              QStringList{"0", "0", "100"};
    // One table serves all the zooms, so anything it keeps from the zoom before would show as a
    // difference. The list of zooms returns to 1.0 at the end for the same reason.
    ZoneHitTest::ZoneTable table;
    for (const double zoom : {1.0, 0.5, 1.5, 2.0, 1.0}) {
        // The grid starts before the origin and runs to 149, past the farthest edge of a readable
        // zone: (20 + 50) x 2 = 140.
        for (int y = -2; y < 150; y += 1) {
            for (int x = -2; x < 150; x += 1) {
                const QPoint p(x, y);
                // ASSERT ends the test at the first difference; the loops make 5 x 152 x 152 =
                // 115520 comparisons, and each could otherwise print a failure.
                ASSERT_TRUE(sameHit(table.hitAt(lines, zoom, p), ZoneHitTest::hitAt(lines, zoom, p)))
                    << "zoom " << zoom << " at " << x << "," << y;
            }
        }
    }
}

TEST(ZoneTable, NoticesEveryChangeOfTheList)
{
    QStringList lines = header() + record("0", "0", "10", "10");
    ZoneHitTest::ZoneTable table;
    // This first lookup gives the table a state that the later changes can make stale.
    ASSERT_TRUE(table.hitAt(lines, 1.0, {5, 5}));

    // A zone moved in place, as a drag rewrites its record.
    HimFormat::setField(lines, 9, HimFormat::Left, QStringLiteral("100"));
    // Only one field changed and the list kept its length, so a check of the length alone would
    // miss it.
    EXPECT_FALSE(table.hitAt(lines, 1.0, {5, 5}));
    EXPECT_TRUE(table.hitAt(lines, 1.0, {105, 5}));

    // A record appended, then the whole list replaced by another map's.
    HimFormat::appendRecord(lines, record("0", "0", "10", "10", "t1"));
    // The first zone now lies at 100, which leaves the new text zone alone under 5,5: index 9 + 19
    // = 28 and no hint.
    const std::optional<ZoneHitTest::Hit> appended = table.hitAt(lines, 1.0, {5, 5});
    ASSERT_TRUE(appended);
    EXPECT_EQ(appended->off, 28);
    EXPECT_FALSE(appended->hint);
    lines = header() + record("200", "0", "10", "10");
    EXPECT_FALSE(table.hitAt(lines, 1.0, {5, 5}));
    lines.clear();
    // 205,5 was inside the zone of the list just cleared, so a table that still held it would
    // report a hit.
    EXPECT_FALSE(table.hitAt(lines, 1.0, {205, 5}));
}

struct CommandCase {
    const char *command;
    ZoneHitTest::Action action;
};

// The quotes make the trailing blank of "about " visible in the output.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << '"' << c.command << '"';
}

class CommandCases : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(CommandCases, Classified)
{
    const CommandCase &c = GetParam();
    EXPECT_EQ(ZoneHitTest::classify(QString::fromUtf8(c.command)), c.action) << c.command;
}

using A = ZoneHitTest::Action;
// Document is what remains when no word, extension or web text matches. Only the last extension of
// the last path part counts, so an .exe in a folder name or before .txt has no effect. Letter case
// is ignored for extensions but matters for the words and for "http:".
INSTANTIATE_TEST_SUITE_P(
    Table, CommandCases,
    ::testing::Values(
        CommandCase{"about", A::About}, CommandCase{"minimize", A::Minimize}, CommandCase{"quit", A::Quit},
        CommandCase{"shutdown", A::Shutdown}, CommandCase{"restart", A::Restart},
        // The words are exact, case and blanks included.
        CommandCase{"Quit", A::Document}, CommandCase{"about ", A::Document},
        CommandCase{"RESTART", A::Document},
        // Programs by extension, compared in lower case, of the name only.
        CommandCase{"/opt/tools/run.exe", A::Start}, CommandCase{"/opt/tools/RUN.EXE", A::Start},
        CommandCase{"prog.com", A::Start}, CommandCase{"link.lnk", A::Start},
        CommandCase{"old.PIF", A::Start}, CommandCase{"/usr/share/applications/x.desktop", A::Start},
        CommandCase{"/opt/my tools/it's; rm -rf.desktop", A::Start},
        CommandCase{"/data/run.exe/notes.txt", A::Document}, CommandCase{"/data/run.exe.txt", A::Document},
        // The web test is the text "http:" or "https:" anywhere, in lower case.
        CommandCase{"http://example.org/", A::Start}, CommandCase{"see http:here", A::Start},
        CommandCase{"https://example.org/", A::Start}, CommandCase{"see https:here", A::Start},
        CommandCase{"HTTP://example.org/", A::Document}, CommandCase{"HTTPS://example.org/", A::Document},
        CommandCase{"/pictures/next.jpg", A::Document}, CommandCase{"next.jpg", A::Document}));

TEST(ZoneHitTest, DocumentFolderAndName)
{
    using ZoneHitTest::documentOf;
    // The second argument is the folder that relative commands start from; a full path like this
    // one does not use it.
    EXPECT_EQ(documentOf("/maps/B/next.jpg", "/maps/A/").folder, "/maps/B/");
    EXPECT_EQ(documentOf("/maps/B/next.jpg", "/maps/A/").file, "next.jpg");
    EXPECT_EQ(documentOf("next.jpg", "/maps/A/").folder, "") << "no folder part: the current folder";
    EXPECT_EQ(documentOf("next.jpg", "/maps/A/").file, "next.jpg");
    EXPECT_EQ(documentOf("/MAPS/a/x.bmp", "/maps/a/").folder, "/MAPS/a/") << "letter case is kept";
    // A relative path that has a folder part is joined to the base, and ".." in the next check is
    // resolved: /maps/a/../b/ becomes /maps/b/. A bare file name is different and leaves the
    // folder empty.
    EXPECT_EQ(documentOf("sub/x.bmp", "/maps/a/").folder, "/maps/a/sub/");
    EXPECT_EQ(documentOf("../b/x.bmp", "/maps/a/").folder, "/maps/b/");
    EXPECT_EQ(documentOf("/x.bmp", "/maps/a/").folder, "/");
}

} // namespace
