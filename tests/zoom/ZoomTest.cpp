#include "picture/Zoom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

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
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) {
        q -= 1;
        r += den;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        q += 1;
    return q;
}

std::string rectName(const QRect &r)
{
    auto n = [](int v) { return (v < 0 ? "m" : "") + std::to_string(v < 0 ? -v : v); };
    return "At" + n(r.x()) + "_" + n(r.y()) + "_Size" + n(r.width()) + "x" + n(r.height());
}

struct StepCase {
    QRect surface;
    QRect in;
    QRect out;
};

void PrintTo(const StepCase &c, std::ostream *os)
{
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
    EXPECT_EQ(Zoom::stepInSize(Zoom::stepOutSize(27)), 28);
}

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
    EXPECT_EQ(halves, 5000);
}

TEST(ZoomStepPosition, ShiftOfAHalfGoesToTheEvenNeighbour)
{
    for (int top = -40; top <= 40; ++top) {
        for (int h = 0; h <= 200; ++h) {
            const int grown = Zoom::stepInSize(h);
            const QRect r = Zoom::stepIn(QRect(0, top, 10, h));
            // top - (grown - h) / 2 as one quotient
            ASSERT_EQ(r.y(), nearestEven(2LL * top - (grown - h), 2)) << top << ' ' << h;
            const int shrunk = Zoom::stepOutSize(h);
            ASSERT_EQ(Zoom::stepOut(QRect(0, top, 10, h)).y(), nearestEven(2LL * top - (shrunk - h), 2))
                << top << ' ' << h;
        }
    }
}

TEST(ZoomStepSize, StopsAtTheLargestWidgetSize)
{
    EXPECT_EQ(Zoom::stepInSize(Zoom::maxExtent), Zoom::maxExtent);
    EXPECT_EQ(Zoom::stepInSize(Zoom::maxExtent - 1), Zoom::maxExtent);
    const QRect r = Zoom::stepIn(QRect(0, 0, Zoom::maxExtent, 10));
    EXPECT_EQ(r.width(), Zoom::maxExtent);
    EXPECT_EQ(r.x(), 0) << "a surface that cannot grow does not move";
}

enum class Fit { Area, Width, Height };

struct FitCase {
    const char *name;
    Fit fit;
    QSize picture;
    QSize area;
    QRect surface;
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
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->surface, c.surface);
    EXPECT_DOUBLE_EQ(p->zoomK, c.zoomK);
}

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
    const auto tall = Zoom::fitToWidth({1, 1000000}, {3840, 2000});
    ASSERT_TRUE(tall.has_value());
    EXPECT_EQ(tall->surface.height(), Zoom::maxExtent);
    EXPECT_DOUBLE_EQ(tall->zoomK, 3840.0);
    const auto wide = Zoom::fitToHeight({1000000, 1}, {3840, 2000});
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->surface.width(), Zoom::maxExtent);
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

} // namespace
