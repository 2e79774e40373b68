/*
 * Checks the Zoom geometry functions on plain QRect and QSize values, without opening a window.
 * Single steps of 11/10 and 10/11 are compared with hand-worked rectangles and, over ranges of
 * sizes and positions, with nearestEven, which does the same rounding in pure integers. Fitting,
 * natural-size centring and placing again for a new area run from tables that carry the expected
 * rectangle and, where it applies, the expected scale. What ties the groups together is the
 * rounding rule: halves go to the even neighbour, below zero too.
 */
#include "picture/Zoom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace,
// where QRect lives. Inside the unnamed namespace below it would not be found, and a failure would
// print raw bytes.
static void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace
{

// Nearest integer to num / den (den > 0), halves to the even neighbour, in
// integer arithmetic only: the reference the geometry is checked against.
std::int64_t nearestEven(std::int64_t num, std::int64_t den)
{
    // Division truncates toward zero, so a negative num can leave a negative remainder. -3 / 2
    // starts as q = -1, r = -1, and the correction turns that into q = -2, r = 1: the floor, with
    // a remainder in 0..den-1.
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) {
        q -= 1;
        r += den;
    }
    // -3 / 2 is a tie and q = -2 is even, so it stays; 11 / 2 has q = 5, which is odd and becomes
    // 6. The comparison is with 0 and not with 1 because an odd negative q gives -1.
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        q += 1;
    return q;
}

// Builds a test name. GoogleTest accepts only letters, digits and underscores there, so a minus
// sign becomes m: QRect(-300, -20, 0, 1) gives Atm300_m20_Size0x1. Names must also be unique, so
// two rows with the same surface would clash.
std::string rectName(const QRect &r)
{
    auto n = [](int v) { return (v < 0 ? "m" : "") + std::to_string(v < 0 ? -v : v); };
    return "At" + n(r.x()) + "_" + n(r.y()) + "_Size" + n(r.width()) + "x" + n(r.height());
}

// Both results start from surface; out is not a step back from in.
struct StepCase {
    QRect surface;
    QRect in;
    QRect out;
};

void PrintTo(const StepCase &c, std::ostream *os)
{
    // Reaches the global QRect overload through argument-dependent lookup, since the PrintTo
    // overloads of this namespace hide it from ordinary lookup.
    PrintTo(c.surface, os);
}

class ZoomStep : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(ZoomStep, GrowsAndShrinksAroundTheCentre)
{
    const StepCase &c = GetParam();
    EXPECT_EQ(Zoom::stepIn(c.surface), c.in);
    EXPECT_EQ(Zoom::stepOut(c.surface), c.out);
}

// In the first row 100 / 1.1 = 90.9 gives 91, and the corner moves by half of the 9 lost pixels:
// 50 + 4.5 = 54.5, which goes to 54. The last row has sizes 0 and 1, which neither step changes,
// so its position has to stay as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomStep,
    ::testing::Values(
        // 110 -> 100 and 111 -> 101, both around the same centre
        StepCase{QRect(50, 50, 100, 100), QRect(45, 45, 110, 110), QRect(54, 54, 91, 91)},
        StepCase{QRect(50, 50, 101, 101), QRect(45, 45, 111, 111), QRect(54, 54, 92, 92)},
        // 16.5 -> 16, 27.5 -> 28; a shift of a half is rounded together
        // with the top: 49.5 -> 50, 50.5 -> 50, -1.5 -> -2
        StepCase{QRect(0, 50, 25, 15), QRect(-2, 50, 28, 16), QRect(1, 50, 23, 14)},
        StepCase{QRect(0, 51, 25, 15), QRect(-2, 50, 28, 16), QRect(1, 52, 23, 14)},
        // 5 -> 6 (5.5), 4 stays (4.4); out: 6 -> 5, 5 stays
        StepCase{QRect(10, 10, 5, 4), QRect(10, 10, 6, 4), QRect(10, 10, 5, 4)},
        StepCase{QRect(10, 10, 6, 11), QRect(10, 10, 7, 12), QRect(10, 10, 5, 10)},
        StepCase{QRect(-300, -20, 0, 1), QRect(-300, -20, 0, 1), QRect(-300, -20, 0, 1)}),
    [](const auto &info) { return rectName(info.param.surface); });

// Up to 4 a tenth is less than half a pixel, so stepping in changes nothing: 4 gives 4.4 and
// returns to 4. Stepping out stalls one size later, since 5 / 1.1 = 4.55 rounds back to 5. A side
// that has come down to 5 therefore shrinks no further.
TEST(ZoomStepSize, SmallSizesAreSwallowedByTheRounding)
{
    for (int s = 0; s <= 4; ++s)
        EXPECT_EQ(Zoom::stepInSize(s), s) << s;
    for (int s = 0; s <= 5; ++s)
        EXPECT_EQ(Zoom::stepOutSize(s), s) << s;
    EXPECT_EQ(Zoom::stepInSize(5), 6);
    EXPECT_EQ(Zoom::stepOutSize(6), 5);
    EXPECT_EQ(Zoom::stepOutSize(11), 10);
}

TEST(ZoomStepSize, EachStepRoundsFromTheCurrentSize)
{
    // 17 -> 15 (15.45) -> 16 (16.5 goes to 16): the way back does not restore the size.
    EXPECT_EQ(Zoom::stepInSize(Zoom::stepOutSize(17)), 16);
    // 27 shrinks to 24.5 (24.545), rounded to 25, and 27.5 then goes to 28. This round trip ends
    // larger than it began, the one above smaller.
    EXPECT_EQ(Zoom::stepInSize(Zoom::stepOutSize(27)), 28);
}

// 11 * s / 10 ends in exactly one half when s ends in 5, while 10 * s / 11 never does because 11
// is odd. That is why only stepping in gets the extra check for an even result.
TEST(ZoomStepSize, HalvesGoToTheEvenNeighbour)
{
    int halves = 0;
    for (int s = 0; s <= 50000; ++s) {
        const std::int64_t up = 11LL * s;
        ASSERT_EQ(Zoom::stepInSize(s), nearestEven(up, 10)) << s;
        ASSERT_EQ(Zoom::stepOutSize(s), nearestEven(10LL * s, 11)) << s;
        if (up % 10 == 5) {
            ++halves;
            EXPECT_EQ(Zoom::stepInSize(s) % 2, 0) << s;
        }
    }
    // One size in ten ends in 5, which makes 5000 of them in 0..50000. The count shows that the
    // check for even results really ran.
    EXPECT_EQ(halves, 5000);
}

TEST(ZoomStepPosition, ShiftOfAHalfGoesToTheEvenNeighbour)
{
    for (int top = -40; top <= 40; ++top) {
        for (int h = 0; h <= 200; ++h) {
            const int grown = Zoom::stepInSize(h);
            // Doubling top keeps the half in integers: top 51 and height 15 grow to 16, so (102 -
            // 1) / 2 = 50.5 goes to 50. Rounding the shift of 0.5 on its own would give 0 and
            // leave the top at 51.
            const QRect r = Zoom::stepIn(QRect(0, top, 10, h));
            // top - (grown - h) / 2 as one quotient
            ASSERT_EQ(r.y(), nearestEven(2LL * top - (grown - h), 2)) << top << ' ' << h;
            // shrunk - h is zero or negative, so the same formula moves the top down: top 51 and
            // height 15 give (102 + 1) / 2 = 51.5, hence 52.
            const int shrunk = Zoom::stepOutSize(h);
            ASSERT_EQ(Zoom::stepOut(QRect(0, top, 10, h)).y(), nearestEven(2LL * top - (shrunk - h), 2))
                << top << ' ' << h;
        }
    }
}

TEST(ZoomStepSize, StopsAtTheLargestWidgetSize)
{
    EXPECT_EQ(Zoom::stepInSize(Zoom::maxExtent), Zoom::maxExtent);
    // A tenth more would pass the limit, so the result is cut to maxExtent; the step is not
    // refused.
    EXPECT_EQ(Zoom::stepInSize(Zoom::maxExtent - 1), Zoom::maxExtent);
    // The shift has to come from the width after the cut. Taken from 1.1 * maxExtent, x would turn
    // negative although the width stays the same.
    const QRect r = Zoom::stepIn(QRect(0, 0, Zoom::maxExtent, 10));
    EXPECT_EQ(r.width(), Zoom::maxExtent);
    EXPECT_EQ(r.x(), 0) << "a surface that cannot grow does not move";
}

// Selects which fit function the shared test body calls for a row.
enum class Fit { Area, Width, Height };

struct FitCase {
    const char *name;
    Fit fit;
    QSize picture;
    QSize area;
    QRect surface;
    // The scale before the size is rounded to pixels: OnePixelTooTallFallsBack expects 545 / 273,
    // about 1.9963, although its width is rounded to 547.
    double zoomK;
};

void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.name;
}

class ZoomFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(ZoomFit, PlacesTheSurfaceAndSetsTheScale)
{
    const FitCase &c = GetParam();
    const std::optional<Zoom::Placement> p = c.fit == Fit::Area    ? Zoom::fitToArea(c.picture, c.area)
                                             : c.fit == Fit::Width ? Zoom::fitToWidth(c.picture, c.area)
                                                                   : Zoom::fitToHeight(c.picture, c.area);
    // Ends the test before p is dereferenced below, which would be undefined behaviour on an empty
    // optional.
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->surface, c.surface);
    EXPECT_DOUBLE_EQ(p->zoomK, c.zoomK);
}

// The area fit keeps the width as long as the scaled height does not exceed the area: 272 * 2 is
// exactly 544 and stays, while 273 * 2 = 546 against 545 falls back to the height. A fit to one
// side lets the other stick out on both ends: 1370 in 545 gives a top of -412.5, so -412. An empty
// area still yields a placement, with scale 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomFit,
    ::testing::Values(
        FitCase{"WideFitsByWidth", Fit::Area, {1000, 750}, {548, 545}, {0, 67, 548, 411}, 0.548},
        FitCase{"TallFallsBackToHeight", Fit::Area, {400, 1000}, {548, 545}, {165, 0, 218, 545}, 0.545},
        FitCase{"ExactFitKeepsWidth", Fit::Area, {274, 272}, {548, 544}, {0, 0, 548, 544}, 2.0},
        FitCase{"OnePixelTooTallFallsBack", Fit::Area, {274, 273}, {548, 545}, {0, 0, 547, 545}, 545.0 / 273},
        // 2.5 goes to 2: the height a half over an even number
        FitCase{"HalfHeightGoesEven", Fit::Area, {2, 1}, {5, 10}, {0, 4, 5, 2}, 2.5},
        FitCase{"WidthOfTallIsTallerThanTheArea",
                Fit::Width,
                {400, 1000},
                {548, 545},
                {0, -412, 548, 1370},
                1.37},
        FitCase{"WidthOfWide", Fit::Width, {1000, 750}, {548, 545}, {0, 67, 548, 411}, 0.548},
        FitCase{"HeightOfWideIsWiderThanTheArea",
                Fit::Height,
                {1000, 100},
                {548, 545},
                {-2451, 0, 5450, 545},
                5.45},
        FitCase{"HeightOfTall", Fit::Height, {400, 1000}, {548, 545}, {165, 0, 218, 545}, 0.545},
        FitCase{"EmptyAreaGivesAnEmptySurface", Fit::Area, {300, 200}, {0, 0}, {0, 0, 0, 0}, 0.0}),
    [](const auto &info) { return std::string(info.param.name); });

// One picture side of zero or less is enough to get an empty optional, unlike the empty area in
// the table above, which gets a placement.
TEST(ZoomFit, PictureWithoutWidthOrHeightIsLeftAlone)
{
    for (const QSize picture : {QSize(0, 10), QSize(10, 0), QSize(0, 0), QSize(-1, 5)}) {
        EXPECT_FALSE(Zoom::fitToArea(picture, {548, 545}).has_value());
        EXPECT_FALSE(Zoom::fitToWidth(picture, {548, 545}).has_value());
        EXPECT_FALSE(Zoom::fitToHeight(picture, {548, 545}).has_value());
    }
}

TEST(ZoomFit, ExtremeAspectRatiosStayInsideTheWidgetLimit)
{
    // The height would be 3840 * 1000000 = 3.84e9, more than a 32-bit int holds, so the limit has
    // to act before the value is narrowed. The scale is not cut with it.
    const auto tall = Zoom::fitToWidth({1, 1000000}, {3840, 2000});
    ASSERT_TRUE(tall.has_value());
    EXPECT_EQ(tall->surface.height(), Zoom::maxExtent);
    EXPECT_DOUBLE_EQ(tall->zoomK, 3840.0);
    const auto wide = Zoom::fitToHeight({1000000, 1}, {3840, 2000});
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->surface.width(), Zoom::maxExtent);
    // Centring uses the width after the cut, not the two billion pixels the scale asks for.
    EXPECT_EQ(wide->surface.x(), nearestEven(3840LL - Zoom::maxExtent, 2));
}

struct ActualCase {
    QSize picture;
    QSize area;
    QRect surface;
};

void PrintTo(const ActualCase &c, std::ostream *os)
{
    *os << c.picture.width() << 'x' << c.picture.height() << " in " << c.area.width() << 'x'
        << c.area.height();
}

class ZoomActual : public ::testing::TestWithParam<ActualCase>
{
};

TEST_P(ZoomActual, CentresTheNaturalSizeWithHalvesRoundedApart)
{
    EXPECT_EQ(Zoom::actualSize(GetParam().picture, GetParam().area), GetParam().surface);
}

// For 1000x750 the top is 272 - 375 = -103, so a picture larger than the area sticks out on both
// sides. A picture of no size is not refused as in the fits; it lands on the rounded centre of the
// area.
INSTANTIATE_TEST_SUITE_P(Cases, ZoomActual,
                         ::testing::Values(
                             // 272.5 -> 272 and 50.5 -> 50
                             ActualCase{{200, 101}, {548, 545}, {174, 222, 200, 101}},
                             // 2.5 -> 2 and 1.5 -> 2: one rounded quotient would give 1
                             ActualCase{{3, 3}, {5, 5}, {0, 0, 3, 3}},
                             ActualCase{{1000, 750}, {548, 545}, {-226, -103, 1000, 750}},
                             ActualCase{{0, 0}, {548, 545}, {274, 272, 0, 0}}),
                         [](const auto &info) {
                             return "Picture" + std::to_string(info.param.picture.width()) + "x" +
                                    std::to_string(info.param.picture.height());
                         });

// Placing again for a new display area: each rule from a table, with the area
// the surface was placed in and the one it gets.
struct ReplaceCase {
    const char *name;
    Zoom::Rule rule;
    // Once set, a fit rule no longer fits the new area but keeps the size, as SteppedAfterFit
    // shows. Kept ignores it.
    bool stepped;
    QRect surface; // as placed in `area`
    QSize picture;
    QSize area;
    QSize newArea;
    std::optional<QRect> expected; // empty: nothing changes
    // Empty when placing again gives no new scale, as in the centred, actual-size and stepped
    // rows.
    std::optional<double> zoomK;
};

void PrintTo(const ReplaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class ZoomReplace : public ::testing::TestWithParam<ReplaceCase>
{
};

TEST_P(ZoomReplace, PlacesTheSurfaceAgainAsTheUserLeftIt)
{
    const ReplaceCase &c = GetParam();
    const auto r = Zoom::replaced(
        Zoom::Shown{c.rule, c.stepped, c.surface, c.area, Zoom::centreOffset2(c.surface, c.area)}, c.picture,
        c.newArea);
    // Fatal on purpose: past the early return below, both r and c.expected are then known to hold
    // a value.
    ASSERT_EQ(r.has_value(), c.expected.has_value());
    if (!r)
        return;
    EXPECT_EQ(r->surface, *c.expected);
    EXPECT_EQ(r->zoomK.has_value(), c.zoomK.has_value());
    if (r->zoomK && c.zoomK) {
        EXPECT_DOUBLE_EQ(*r->zoomK, *c.zoomK);
    }
}

// SteppedAfterFit in numbers: the centre 284,280 lies 10 right of and 7.5 below the old area's
// centre 274,272.5. Around the new centre 434,350 that makes a left of 434 + 10 - 300 = 144 and a
// top of 350 + 7.5 - 225 = 132.5, which goes to 132.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomReplace,
    ::testing::Values(
        // 300x200 centred in 548x545, then the window grows to 868x700.
        ReplaceCase{"Centred", Zoom::Rule::Centred, false, {124, 172, 300, 200}, {300, 200}, {548, 545}, {868, 700},
                    QRect(284, 250, 300, 200), std::nullopt},
        ReplaceCase{"MapCentred", Zoom::Rule::MapCentred, false, {124, 172, 300, 200}, {300, 200}, {548, 525},
                    {712, 680}, QRect(206, 240, 300, 200), std::nullopt},
        // A map's own place and size, or a stored logo place: left alone.
        ReplaceCase{"Kept", Zoom::Rule::Kept, false, {10, 20, 300, 200}, {300, 200}, {548, 545}, {868, 700},
                    std::nullopt, std::nullopt},
        ReplaceCase{"KeptAfterSteps", Zoom::Rule::Kept, true, {10, 20, 330, 220}, {300, 200}, {548, 545},
                    {868, 700}, std::nullopt, std::nullopt},
        // The fit commands fit the new area, and their scale follows.
        ReplaceCase{"Fit", Zoom::Rule::Fit, false, {0, 67, 548, 411}, {1000, 750}, {548, 545}, {868, 700},
                    QRect(0, 24, 868, 651), 0.868},
        ReplaceCase{"FitFallsBackToHeight", Zoom::Rule::Fit, false, {0, 67, 548, 411}, {1000, 750}, {548, 545},
                    {1200, 700}, QRect(134, 0, 933, 700), 700.0 / 750},
        ReplaceCase{"Width", Zoom::Rule::Width, false, {0, -412, 548, 1370}, {400, 1000}, {548, 545}, {868, 700},
                    QRect(0, -735, 868, 2170), 2.17},
        ReplaceCase{"Height", Zoom::Rule::Height, false, {-2451, 0, 5450, 545}, {1000, 100}, {548, 545},
                    {868, 700}, QRect(-3066, 0, 7000, 700), 7.0},
        ReplaceCase{"ActualSize", Zoom::Rule::ActualSize, false, {174, 222, 200, 101}, {200, 101}, {548, 545},
                    {868, 700}, QRect(334, 300, 200, 101), std::nullopt},
        // After steps the size stays the user's; the centre keeps its offset
        // from the area's centre (here 10 right and 5 up of it).
        ReplaceCase{"SteppedAfterFit", Zoom::Rule::Fit, true, {-16, 55, 600, 450}, {1000, 750}, {548, 545},
                    {868, 700}, QRect(144, 132, 600, 450), std::nullopt},
        // The same area: nothing to do.
        ReplaceCase{"SameArea", Zoom::Rule::Centred, false, {124, 172, 300, 200}, {300, 200}, {548, 545},
                    {548, 545}, std::nullopt, std::nullopt},
        // Back and forth: the stepped surface comes back exactly where it was.
        ReplaceCase{"SteppedOddArea", Zoom::Rule::Centred, true, {45, 45, 110, 110}, {100, 100}, {201, 201},
                    {200, 200}, QRect(44, 44, 110, 110), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZoomReplaceSteps, AreasComingAndGoingLeaveASteppedSurfaceWhereItWas)
{
    const QRect start(37, -12, 331, 221);
    const QSize home(549, 545);
    Zoom::Shown shown{Zoom::Rule::Centred, true, start, home, Zoom::centreOffset2(start, home)};
    for (QSize area : {QSize(700, 301), QSize(156, 104), QSize(1921, 1080), home}) {
        const auto r = Zoom::replaced(shown, QSize(300, 200), area);
        ASSERT_TRUE(r.has_value());
        // Only surface and area are carried on; the offset stays the one measured at the start. In
        // 700x301 the left edge is 112.5 and becomes 112, and measuring again from there would
        // carry the lost half pixel into the next area.
        shown.surface = r->surface;
        shown.area = area;
    }
    EXPECT_EQ(shown.surface, start) << "the roundings on the way do not add up";
}

} // namespace
