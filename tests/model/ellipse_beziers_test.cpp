/*
 * Checks the four cubic Bezier curves that approximate an axis-aligned ellipse, and the shapes
 * built from them. ellipseQuarterCurves supplies the geometry, which makeEllipseBeziers copies
 * into Bezier shapes together with the line type.
 */
#include "model/ellipse_beziers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/hw_path.h"

namespace hw {
namespace {

// With centre (50, 40), rx 15 and ry 5, the quarters run from the left end (35, 40) to (50, 35),
// above the centre on screen where y grows downwards. They go on through the right and bottom ends
// and back to the start, which is why ends holds five points.
TEST(EllipseBeziers, QuartersRunFromTheLeftEndClockwiseAndStayOnTheEllipse)
{
    const TPointF c(50, 40);
    const float rx = 15, ry = 5;
    const auto quarters = ellipseQuarterCurves(c, rx, ry);
    const TPointF ends[] = {{35, 40}, {50, 35}, {65, 40}, {50, 45}, {35, 40}};
    for (size_t i = 0; i < 4; ++i) {
        const CubicBezier& q = quarters[i];
        EXPECT_EQ(q.p0, ends[i]) << i;
        EXPECT_EQ(q.p3, ends[i + 1]) << i;
        // Tangents at the ends are those of the ellipse: the first control point moves along
        // the tangent at p0, so exactly one coordinate differs.
        EXPECT_TRUE((q.p1.x == q.p0.x) != (q.p1.y == q.p0.y)) << i;
        EXPECT_TRUE((q.p2.x == q.p3.x) != (q.p2.y == q.p3.y)) << i;
        // Each quarter is sampled at nine points, t = 0 to 1 in steps of 0.125. Each point's
        // distance from the centre, normalised by the radii, must be within 3e-4 of 1.
        for (double t = 0; t <= 1.0; t += 0.125) {
            const TPointF p = bezierPointAt(q, t);
            const double dx = (p.x - c.x) / rx;
            const double dy = (p.y - c.y) / ry;
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 1.0, 3e-4) << "quarter " << i << " at t = " << t;
        }
    }
}

TEST(EllipseBeziers, ShapesCarryTheLineTypeAndNoId)
{
    // The arguments after the radii are the palette index, colour, thickness and dash, and every
    // shape must carry all four.
    const auto shapes = makeEllipseBeziers({0, 0}, 20, 10, 6, 0xFF00FF00, 0.8f, TStrokeDash::Dot);
    ASSERT_EQ(shapes.size(), 4u);
    const auto quarters = ellipseQuarterCurves({0, 0}, 20, 10);
    for (size_t i = 0; i < 4; ++i) {
        const THW_Path& s = *shapes[i];
        EXPECT_EQ(s.FShapeType, TShapeKind::Bezier);
        // Each shape is left with FID -1.
        EXPECT_EQ(s.FID, -1);
        EXPECT_EQ(s.FPaletteIndex, 6);
        EXPECT_EQ(s.FColor, 0xFF00FF00u);
        EXPECT_EQ(s.FThickness, 0.8f);
        EXPECT_EQ(s.FDash, TStrokeDash::Dot);
        EXPECT_EQ(s.FBezierCp1, quarters[i].p1);
        EXPECT_EQ(s.FBezierCp2, quarters[i].p2);
        EXPECT_FALSE(s.FData.isEmpty());
    }
}

}  // namespace
}  // namespace hw
