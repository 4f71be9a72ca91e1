// Mandala geometry: which wedge a point lies in, the guide circles read from their template, the
// guides' snap points and the reflection within a wedge.

#include <gtest/gtest.h>

#include <vector>

#include "canvas/mandala.h"
#include "model/hw_path.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::expectNear;

// With six sections and no rotation each wedge spans 60 degrees. (10, 1) lies just past the
// boundary at 0 degrees, so it is in wedge 0. (10, -1) lies just short of it, so it is in wedge 5.
// (5, 8.660254) sits exactly at 60 degrees and is counted in wedge 0.
TEST(MandalaGeometry, APointLiesInTheWedgeBetweenItsBoundaries)
{
    struct Case {
        const char* name;
        TMandalaFrame frame;
        TPointF p;
        int section;
    };
    const std::vector<Case> cases{
        {"just below the first boundary", {{0, 0}, 6, 0}, {10, 1}, 0},
        {"just above it: the last wedge", {{0, 0}, 6, 0}, {10, -1}, 5},
        {"straight down, y growing downwards", {{0, 0}, 6, 0}, {0, 10}, 1},
        {"on a boundary: the earlier wedge", {{0, 0}, 6, 0}, {5, 8.660254f}, 0},
        {"the rotation turns the wedges", {{0, 0}, 6, 30}, {10, 1}, 5},
        {"about a centre of its own", {{100, 50}, 4, 0}, {90, 60}, 1},
        {"two sections: every point in the first", {{0, 0}, 2, 0}, {0, -10}, 0},
        {"the centre itself", {{3, 3}, 8, 0}, {3, 3}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mandalaSectionOf(c.frame, c.p), c.section) << c.name;
}

TEST(MandalaGeometry, TurningBySectionsGoesClockwiseOnScreen)
{
    const TMandalaFrame f{{10, 10}, 4, 0};
    // With four sections one turn is 90 degrees: the point 10 right of the centre goes below it
    // for +1 and above it for -1, and four turns bring it back.
    expectNear(turnBySections(f, 1, {20, 10}), {10, 20});
    expectNear(turnBySections(f, -1, {20, 10}), {10, 0});
    expectNear(turnBySections(f, 4, {20, 10}), {20, 10});
}

TEST(MandalaGeometry, GuideCirclesComeFromTheTemplateText)
{
    struct Case {
        const char* text;
        bool relative;
        std::vector<float> guides;
    };
    // Commas and runs of spaces both separate values, and a word is skipped. In relative mode each
    // value adds to the previous one (5, 5+10, 15+10), while absolute mode keeps them as written.
    // Zero and negative values are dropped, and "12mm" gives no guide at all.
    const std::vector<Case> cases{
        {"5,10 abc 10", true, {5, 15, 25}},
        {"5,10 abc 10", false, {5, 10, 10}},
        {"5 10 10 15 20 30", true, {5, 15, 25, 40, 60, 90}},
        {"-5 0 7", false, {7}},
        {"5,,10  2.5", false, {5, 10, 2.5f}},
        {"", true, {}},
        {"12mm", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseMandalaCircleGuides(c.text, c.relative), c.guides) << c.text << " relative " << c.relative;
}

TEST(MandalaGeometry, GuidePointsSitOnEveryCircleAtBoundariesAndMiddles)
{
    TMandalaState state;
    state.FMandala_Circle_Guides = {10};
    state.FMandala_Circle_Factor = 2;
    // The one guide of 10 times the factor 2 gives radius 20. Two sections give boundaries at 0
    // and 180 degrees and middles at 90 and 270, so there are four points.
    const std::vector<TPointF> points = mandalaGuidePoints({{100, 100}, 2, 0}, state);
    ASSERT_EQ(points.size(), 4u);
    expectNear(points[0], {120, 100});
    expectNear(points[1], {100, 120});
    expectNear(points[2], {80, 100});
    expectNear(points[3], {100, 80});
}

TEST(MandalaGeometry, MirroringReflectsAcrossTheMiddleOfTheWedge)
{
    const TMandalaFrame f{{0, 0}, 4, 0};
    auto line = test::line({10, 1}, {20, 5});
    // With four wedges, wedge 0's middle runs at 45 degrees, so the reflection swaps x and y: (10,
    // 1) becomes (1, 10).
    ASSERT_TRUE(mirrorInMandalaSection(*line, f, 0));
    expectNear(line->FStartPt, {1, 10});
    expectNear(line->FEndPt, {5, 20});

    // In the second wedge the middle runs at 135 degrees.
    auto arc = test::arcBetween({0, 0}, {0, 10}, {-10, 0}, 90);
    // The reflection reverses direction, so the arc's ends trade places and its sweep changes
    // sign.
    ASSERT_TRUE(mirrorInMandalaSection(*arc, f, 1));
    expectNear(arc->FStartPt, {-10, 0});
    expectNear(arc->FEndPt, {0, 10});
    EXPECT_FLOAT_EQ(arc->FSweepAngle, -90);

    auto dot = test::dot({10, 1}, 1);
    // A dot is not mirrored: the call reports false and its centre stays where it was.
    EXPECT_FALSE(mirrorInMandalaSection(*dot, f, 0));
    expectNear(dot->FCenter, {10, 1});
}

}  // namespace
}  // namespace hw
