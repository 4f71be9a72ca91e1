/*
 * Checks offsetShape, which makes a copy of a shape at a given distance on the side where a mouse
 * point lies. The first test samples the original densely with pointsAlong. It then samples every
 * piece of the copy and uses distanceTo to measure each sample's distance to the nearest original
 * sample, expecting the offset within a per-case tolerance. It also checks that each piece keeps
 * the original's kind, palette, colour and layer. The second test moves arcs, circles and an oval
 * inward until nothing is left.
 */
#include "model/shape_offsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::describe;

// `n` + 1 points evenly along the shape as drawn, both ends included: a line, a circular arc, a
// circle or a curve.
std::vector<TPointF> pointsAlong(const THW_Path& s, int n)
{
    std::vector<TPointF> out;
    for (int i = 0; i <= n; ++i) {
        // t runs from 0 to 1 in n steps, so n must be positive; n = 4 gives t = 0, 0.25, 0.5, 0.75
        // and 1.
        const double t = double(i) / n;
        switch (s.FShapeType) {
        case TShapeKind::Line:
            out.push_back(s.FStartPt + (s.FEndPt - s.FStartPt) * static_cast<float>(t));
            break;
        case TShapeKind::Arc:
            // Turns the start point about the centre by the fraction t of the sweep in degrees, so
            // t = 0.5 on a 120 degree arc lands 60 degrees round.
            out.push_back(rotatePointAround(s.FStartPt, s.FCenter, static_cast<float>(s.FSweepAngle * t)));
            break;
        case TShapeKind::Ellipse:
            // Only FWidth is used, half of it as the radius, so a circle is sampled correctly but
            // an oval with a different height would not be.
            out.push_back(s.FCenter + rotateDirection({1, 0}, static_cast<float>(360 * t)) * (s.FWidth / 2));
            break;
        case TShapeKind::Bezier:
            out.push_back(bezierPointAt(s.FStartPt, s.FBezierCp1, s.FBezierCp2, s.FEndPt, t));
            break;
        default:
            // Any other kind fails the test and hands back only the points gathered so far.
            ADD_FAILURE() << "no points along this kind";
            return out;
        }
    }
    return out;
}

float distanceTo(const std::vector<TPointF>& points, TPointF p)
{
    // Starts at infinity, so an empty list gives infinity. Otherwise the result is the smallest
    // distance to any sample, which comes closer to the distance to the shape as the samples get
    // denser.
    float best = std::numeric_limits<float>::infinity();
    for (const TPointF q : points)
        best = std::min(best, distanceBetween(p, q));
    return best;
}

struct DistanceCase {
    const char* name;
    std::function<std::unique_ptr<THW_Path>()> shape;
    float d;
    TPointF mouse;  // well off the shape, farther than d
    // Largest allowed gap between a copy point's measured distance and d.
    float tolerance;
};

// Lines, arcs and circles are moved exactly; a curve's copy is cubics fitted to its offset, which
// leather cutting needs within a few hundredths of a millimetre.
const DistanceCase kDistanceCases[] = {
    {"slanted line", [] { return test::line({10, 10}, {50, 30}); }, 3, {20, 40}, 0.002f},
    {"short steep line, a long way", [] { return test::line({0, 0}, {1, 20}); }, 7.5f, {-20, 5}, 0.002f},
    {"arc, mouse beyond it", [] { return test::arc({30, 30}, {50, 30}, 120); }, 3, {40, 60}, 0.002f},
    {"arc of more than half a turn anticlockwise, mouse inside",
     [] { return test::arc({0, 0}, {20, 0}, -200); }, 4, {0, -8}, 0.002f},
    {"circle, mouse outside", [] { return test::circle({5, 5}, 30); }, 3, {40, 5}, 0.002f},
    {"circle, mouse inside", [] { return test::circle({5, 5}, 30); }, 3, {6, 6}, 0.002f},
    {"arched curve, mouse inside", [] { return test::bezier({0, 0}, {0, 30}, {40, 30}, {40, 0}); }, 2, {20, 5},
     0.02f},
    {"S-shaped curve", [] { return test::bezier({0, 0}, {30, -20}, {10, 40}, {40, 20}); }, 2, {5, 20}, 0.02f},
    {"curve with its control points on its ends",
     [] { return test::bezier({0, 0}, {0, 0}, {25, 5}, {25, 5}); }, 1.5f, {10, 10}, 0.02f},
    {"curve far from the origin",
     [] { return test::bezier({9000, 9000}, {9030, 9050}, {9080, 8950}, {9100, 9010}); }, 2, {9050, 9040}, 0.03f},
};

TEST(OffsetShape, EveryPointOfTheCopyLiesAtTheDistanceOnTheSideOfTheMouse)
{
    for (const DistanceCase& c : kDistanceCases) {
        SCOPED_TRACE(c.name);
        auto original = c.shape();
        // A layer the copy must carry over, checked on every piece below.
        original->FLayerID = 4;
        const auto copy = offsetShape(*original, c.d, c.mouse);
        ASSERT_FALSE(copy.empty());
        // With 20000 samples the slanted line, about 44.7 long, gets a sample every 0.0022. A copy
        // point 3 away from a spot midway between two samples then measures about 3.0000002, far
        // inside the 0.002 tolerance.
        const std::vector<TPointF> exact = pointsAlong(*original, 20000);
        float nearestToMouse = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < copy.size(); ++i) {
            const THW_Path& piece = *copy[i];
            EXPECT_EQ(piece.FShapeType, original->FShapeType);
            // Every piece of a copy is expected to carry -1 as its FID.
            EXPECT_EQ(piece.FID, -1);
            EXPECT_EQ(piece.FPaletteIndex, original->FPaletteIndex);
            EXPECT_EQ(piece.FColor, original->FColor);
            EXPECT_EQ(piece.FLayerID, 4);
            // A curve's copy in several pieces runs on without a gap.
            if (i > 0) {
                EXPECT_EQ(piece.FStartPt, copy[i - 1]->FEndPt) << "piece " << i;
            }
            for (const TPointF p : pointsAlong(piece, 64)) {
                EXPECT_NEAR(distanceTo(exact, p), c.d, c.tolerance) << "copy point " << describe(p);
                nearestToMouse = std::min(nearestToMouse, distanceBetween(p, c.mouse));
            }
        }
        // Each mouse point sits farther than d from the shape, so a copy on its side is expected
        // to come nearer to it than the original does.
        EXPECT_LT(nearestToMouse, distanceTo(exact, c.mouse)) << "the copy lies on the other side";
    }
}

// A copy on the inside as far as the radius or beyond would pass through the centre; just short of
// it there is still a copy, however small.
TEST(OffsetShape, ArcsAndEllipsesShrunkToNothingGiveNothing)
{
    struct Case {
        const char* name;
        std::unique_ptr<THW_Path> shape;
        float d;
        TPointF mouse;
        std::optional<TPointF> size;  // the copy's width and height; none: no copy
    };
    // test::circle takes a diameter here: 6 gives radius 3, so moving in by 2.99 leaves a width of
    // 6 - 2 x 2.99 = 0.02. The arc's width is its radius, so 3 - 2.99 = 0.01. The 30 by 16 oval
    // moved in by 7.99 keeps 30 - 15.98 = 14.02 by 16 - 15.98 = 0.02.
    Case cases[] = {
        {"circle, inward by its radius", test::circle({30, 30}, 6), 3, {31, 30}, std::nullopt},
        {"circle, inward just short of its radius", test::circle({30, 30}, 6), 2.99f, {31, 30}, TPointF{0.02f, 0.02f}},
        {"arc, inward by its radius", test::arc({0, 0}, {3, 0}, 90), 3, {0.5f, 0.5f}, std::nullopt},
        {"arc, inward just short of its radius", test::arc({0, 0}, {3, 0}, 90), 2.99f, {0.5f, 0.5f},
         TPointF{0.01f, 0.01f}},
        {"oval, inward by half its height", test::ellipse({30, 30}, 30, 16), 8, {32, 30}, std::nullopt},
        {"oval, inward just short of half its height", test::ellipse({30, 30}, 30, 16), 7.99f, {32, 30},
         TPointF{14.02f, 0.02f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto copy = offsetShape(*c.shape, c.d, c.mouse);
        // Expects exactly one shape when a size is listed and none otherwise.
        ASSERT_EQ(copy.size(), c.size ? 1u : 0u);
        if (copy.empty())
            continue;
        EXPECT_NEAR(copy[0]->FWidth, c.size->x, 1e-4);
        EXPECT_NEAR(copy[0]->FHeight, c.size->y, 1e-4);
        // The shrunken copy stays centred where the original was.
        test::expectNear(copy[0]->FCenter, c.shape->FCenter);
    }
}

}  // namespace
}  // namespace hw
