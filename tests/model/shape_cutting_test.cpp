/*
 * Checks how shapes are cut at points where other shapes cross them, and how a curve is split in
 * two at a point near it. `cutAwayPieceAt` takes a shape, the clicked point and the crossing
 * points, and returns nothing for kinds it does not cut. Otherwise its `TShapeCut` lists the new
 * pieces left over, plus `keptCurve` when a curve keeps its first stretch in place. The helpers
 * judge geometry by sampling points, not by comparing control points, since a correct piece can be
 * written in more than one way.
 */
#include "model/shape_cutting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::describe;
using test::expectNear;

// The point at `radius` from `centre` in the direction `degrees` (clockwise on screen).
TPointF polar(TPointF centre, float radius, float degrees)
{
    // The centre moved `radius` along the direction `degrees`, so the arcs and circles below are
    // described by angle alone.
    return centre + rotateDirection({1, 0}, degrees) * radius;
}

// How far `p` lies from the curve, by its points every 1/20000 of the way.
float distanceToCurve(const TBezierPoints& c, TPointF p)
{
    // Infinity, so the first sample always wins and later ones only lower it.
    float best = std::numeric_limits<float>::infinity();
    // 20001 samples, both ends included, so the answer can be off by up to half the gap between
    // two neighbouring samples, which must stay well under each tolerance passed to
    // `expectOnCurve`.
    for (int i = 0; i <= 20000; ++i)
        best = std::min(best, distanceBetween(p, bezierPointAt(c[0], c[1], c[2], c[3], i / 20000.0)));
    return best;
}

// Every point of `part` lies on `whole`.
void expectOnCurve(const TBezierPoints& part, const TBezierPoints& whole, float tolerance, const char* what)
{
    // 33 points including both ends, so a piece that stops short or runs past the whole curve
    // fails at its end point.
    for (int i = 0; i <= 32; ++i) {
        const TPointF p = bezierPointAt(part[0], part[1], part[2], part[3], i / 32.0);
        EXPECT_LT(distanceToCurve(whole, p), tolerance) << what << " at " << describe(p);
    }
}

// --- lines ---

TEST(CutAwayPieceAt, LinesKeepWhatLiesBeyondTheNearestCutOnEitherSide)
{
    struct Case {
        const char* name;
        TPointF start, end;
        TPointF click;
        std::vector<TPointF> cuts;
        // Each piece's start and end, in the order the pieces are returned.
        std::vector<std::pair<TPointF, TPointF>> left;  // start and end of each piece, in order
    };
    // Clicking at 15 between cuts at 10 and 20 removes 10–20 and keeps 0–10 and 40–20; the second
    // piece runs from the line's end back to the cut. A duplicated cut gives no empty piece, a cut
    // on an end leaves nothing on that side, and with no cuts the result is still present but
    // holds no pieces.
    const Case cases[] = {
        {"cuts listed out of order",
         {0, 0},
         {40, 0},
         {15, 0},
         {{30, 0}, {10, 0}, {20, 0}},
         {{{0, 0}, {10, 0}}, {{40, 0}, {20, 0}}}},
        {"a cut listed twice",
         {0, 0},
         {40, 0},
         {20, 0},
         {{10, 0}, {10, 0}, {30, 0}},
         {{{0, 0}, {10, 0}}, {{40, 0}, {30, 0}}}},
        {"slanted, clicked beyond the last cut", {0, 0}, {30, 40}, {24, 32}, {{6, 8}, {12, 16}}, {{{0, 0}, {12, 16}}}},
        {"a cut on the start point leaves nothing before it", {0, 0}, {40, 0}, {10, 0}, {{0, 0}, {20, 0}},
         {{{40, 0}, {20, 0}}}},
        {"no cuts: the whole line goes", {0, 0}, {40, 0}, {10, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto line = test::line(c.start, c.end, {.id = 9, .pallet = 4});
        const std::optional<TShapeCut> cut = cutAwayPieceAt(*line, c.click, c.cuts);
        ASSERT_TRUE(cut);
        // Lines never report a kept curve; everything left comes back as new pieces.
        EXPECT_FALSE(cut->keptCurve);
        ASSERT_EQ(cut->pieces.size(), c.left.size());
        for (size_t i = 0; i < c.left.size(); ++i) {
            const THW_Path& piece = *cut->pieces[i];
            EXPECT_EQ(piece.FShapeType, TShapeKind::Line);
            EXPECT_EQ(piece.FPaletteIndex, 4);
            // Pieces carry id -1 instead of the cut line's 9, while the pallet 4 is carried over.
            EXPECT_EQ(piece.FID, -1);
            expectNear(piece.FStartPt, c.left[i].first);
            expectNear(piece.FEndPt, c.left[i].second);
        }
    }
}

// --- arcs and circles ---

TEST(CutAwayPieceAt, ArcsKeepTheirEndsBeyondTheCutsAroundTheClick)
{
    const TPointF centre{50, 50};
    struct Piece {
        float from, to, sweep;  // degrees
    };
    struct Case {
        const char* name;
        float sweep;
        float click;
        std::vector<TPointF> cuts;
        std::vector<Piece> left;
    };
    // A half turn clicked at 90 degrees with cuts at 60 and 120 keeps 0–60 and 120–180, each
    // sweeping 60. The anticlockwise case mirrors it with negative angles. A cut 0.04 off the
    // radius-20 arc still counts and one 0.2 off does not, so in that case only the piece up to 60
    // is left.
    const Case cases[] = {
        {"half a turn cut twice", 180, 90, {polar(centre, 20, 60), polar(centre, 20, 120)},
         {{0, 60, 60}, {120, 180, 60}}},
        {"anticlockwise", -180, -90, {polar(centre, 20, -120), polar(centre, 20, -60)},
         {{0, -60, -60}, {-120, -180, -60}}},
        {"three quarters, the click between far-apart cuts", 270, 135, {polar(centre, 20, 30), polar(centre, 20, 240)},
         {{0, 30, 30}, {240, 270, 30}}},
        // Crossings come from flattened outlines: a few hundredths off is still a cut, two tenths
        // is another shape's point.
        {"a cut two tenths off the arc is passed over", 180, 90, {polar(centre, 20, 60), polar(centre, 20.2f, 120)},
         {{0, 60, 60}}},
        {"a cut four hundredths off the arc is taken", 180, 90, {polar(centre, 20, 60), polar(centre, 20.04f, 120)},
         {{0, 60, 60}, {120, 180, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every arc starts at angle 0 on radius 20 and turns through the case's sweep.
        const auto arc = test::arc(centre, polar(centre, 20, 0), c.sweep, {.pallet = 5});
        const std::optional<TShapeCut> cut = cutAwayPieceAt(*arc, polar(centre, 20, c.click), c.cuts);
        ASSERT_TRUE(cut);
        ASSERT_EQ(cut->pieces.size(), c.left.size());
        for (size_t i = 0; i < c.left.size(); ++i) {
            const THW_Path& piece = *cut->pieces[i];
            EXPECT_EQ(piece.FShapeType, TShapeKind::Arc);
            EXPECT_EQ(piece.FPaletteIndex, 5);
            expectNear(piece.FCenter, centre);
            // The test expects `FWidth` of an arc piece to hold the radius.
            EXPECT_NEAR(piece.FWidth, 20, 1e-4);
            // Wider tolerances than for lines: the cut points are taken from flattened outlines
            // and need not lie exactly on the arc.
            expectNear(piece.FStartPt, polar(centre, 20, c.left[i].from), 0.05f, "start");
            expectNear(piece.FEndPt, polar(centre, 20, c.left[i].to), 0.05f, "end");
            EXPECT_NEAR(piece.FSweepAngle, c.left[i].sweep, 0.2f);
        }
    }
}

TEST(CutAwayPieceAt, CirclesKeepTheArcAwayFromTheClick)
{
    const TPointF centre{30, 30};
    struct Case {
        const char* name;
        std::vector<TPointF> cuts;
        float click;
        float sweep;                  // of the arc left, either way round
        std::vector<float> kept, cut;  // directions whose points lie on the arc left, and off it
    };
    // Cuts at 0 and 90 with a click at 45 remove that quarter and leave 90–360, a 270-degree arc.
    // Clicking at 200 removes 90–360 and leaves 0–90. In the last case the cut at 180 lies 0.2 off
    // the outline and is ignored, so a click at 135 leaves 0–90, not 180–90.
    const Case cases[] = {
        {"a quarter clicked", {polar(centre, 20, 0), polar(centre, 20, 90)}, 45, 270, {135, 180, 270, 315}, {45}},
        {"three quarters clicked", {polar(centre, 20, 0), polar(centre, 20, 90)}, 200, 90, {30, 45, 60},
         {135, 200, 300}},
        // Taken, the cut at 180 degrees would leave three quarters.
        {"a cut off the outline is passed over",
         {polar(centre, 20, 0), polar(centre, 20, 90), polar(centre, 20.2f, 180)},
         135,
         90,
         {30, 45, 60},
         {135, 200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made with 40, while the checks below expect an arc of radius 20 around the same centre.
        const auto circle = test::circle(centre, 40);
        const std::optional<TShapeCut> cut = cutAwayPieceAt(*circle, polar(centre, 20, c.click), c.cuts);
        ASSERT_TRUE(cut);
        ASSERT_EQ(cut->pieces.size(), 1u);
        const THW_Path& arc = *cut->pieces[0];
        EXPECT_EQ(arc.FShapeType, TShapeKind::Arc);
        expectNear(arc.FCenter, centre);
        EXPECT_NEAR(arc.FWidth, 20, 1e-4);
        // The arc left may turn either way, so only the size of the sweep is compared.
        EXPECT_NEAR(std::fabs(arc.FSweepAngle), c.sweep, 0.2f);
        // Passed by reference to `isOnPath` on each call; its value is never checked.
        int interval = -1;
        for (const float a : c.kept)
            EXPECT_TRUE(arc.isOnPath(polar(centre, 20, a), interval, 0.1f)) << a << " degrees";
        for (const float a : c.cut)
            EXPECT_FALSE(arc.isOnPath(polar(centre, 20, a), interval, 0.1f)) << a << " degrees";
    }
}

TEST(CutAwayPieceAt, OnlyLinesCurvesArcsAndCirclesAreCut)
{
    // One cut point is enough to show the refusal comes from the kind of shape, not from a lack of
    // cuts.
    const std::vector<TPointF> cuts{{0, 0}};
    // Ovals, dots and template outlines all give nothing.
    EXPECT_FALSE(cutAwayPieceAt(*test::ellipse({30, 30}, 40, 20), {50, 30}, cuts)) << "oval";
    EXPECT_FALSE(cutAwayPieceAt(*test::dot({30, 30}, 1), {30, 30}, cuts)) << "dot";
    EXPECT_FALSE(cutAwayPieceAt(*test::outline(TShapeKind::Other, "M0,0 L10,0 L10,10 z"), {5, 0}, cuts))
        << "template";
}

// --- curves ---

TEST(CutAwayPieceAt, CurvesKeepTheirFirstPieceInPlaceAndGiveTheLastAsANewCurve)
{
    const TBezierPoints arch{{{10, 50}, {10, 20}, {50, 20}, {50, 50}}};
    struct Case {
        const char* name;
        double click;              // parameter on the curve
        std::vector<double> cuts;  // parameters of the cuts
        std::optional<double> kept, piece;  // where the kept curve ends and the new one starts
    };
    // With cuts at 0.25 and 0.75 around a click at 0.5, the original keeps 0–0.25 and a new curve
    // covers 0.75–1. With no cut behind the click, nothing is kept in place; with no cut ahead, no
    // new curve is made.
    const Case cases[] = {
        {"cuts on both sides", 0.5, {0.75, 0.25}, 0.25, 0.75},
        {"a cut ahead only", 0.3, {0.6}, std::nullopt, 0.6},
        {"a cut behind only", 0.7, {0.4}, 0.4, std::nullopt},
    };
    const auto at = [&arch](double t) { return bezierPointAt(arch[0], arch[1], arch[2], arch[3], t); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto curve = test::bezier(arch[0], arch[1], arch[2], arch[3], {.pallet = 3});
        std::vector<TPointF> cuts;
        // Cuts and click are points on the arch at the given parameters, so the expected split
        // parameters are known exactly.
        for (const double t : c.cuts)
            cuts.push_back(at(t));
        const std::optional<TShapeCut> cut = cutAwayPieceAt(*curve, at(c.click), cuts);
        ASSERT_TRUE(cut);
        ASSERT_EQ(cut->keptCurve.has_value(), c.kept.has_value());
        if (c.kept) {
            // The kept curve must still start at the original start point.
            expectNear((*cut->keptCurve)[0], arch[0], 1e-4f, "kept start");
            expectNear((*cut->keptCurve)[3], at(*c.kept), 0.01f, "kept end");
            expectOnCurve(*cut->keptCurve, arch, 0.02f, "kept");
        }
        ASSERT_EQ(cut->pieces.size(), c.piece ? 1u : 0u);
        if (c.piece) {
            const THW_Path& piece = *cut->pieces[0];
            EXPECT_EQ(piece.FShapeType, TShapeKind::Bezier);
            EXPECT_EQ(piece.FPaletteIndex, 3);
            expectNear(piece.FStartPt, at(*c.piece), 0.01f, "piece start");
            expectNear(piece.FEndPt, arch[3], 1e-4f, "piece end");
            // The new curve's control points are compared by sampling, since only its ends are
            // fixed.
            expectOnCurve(controlPolygon(piece), arch, 0.02f, "piece");
        }
    }
}

// Curves of different character: an arch, an S, one with its control points on its ends (the
// parameter crawls there) and one far from the origin.
const TBezierPoints kCurves[] = {
    {{{0, 0}, {0, 30}, {40, 30}, {40, 0}}},
    {{{0, 0}, {30, -20}, {10, 40}, {40, 20}}},
    {{{0, 0}, {0, 0}, {25, 5}, {25, 5}}},
    {{{9000, 9000}, {9030, 9050}, {9080, 8950}, {9100, 9010}}},
};

// For each curve, three parameters and two offsets: the point to split at lies on the curve or 2
// mm beside it.
TEST(SplitBezierCurve, HalvesMeetAtThePointAndTogetherTraceTheCurve)
{
    for (const TBezierPoints& curve : kCurves) {
        const CubicBezier whole{curve[0], curve[1], curve[2], curve[3]};
        for (const double t : {0.1, 0.5, 0.83}) {
            for (const float off : {0.0f, 2.0f}) {
                SCOPED_TRACE("curve from " + describe(curve[0]) + " at " + std::to_string(t) + ", " +
                             std::to_string(off) + " mm off");
                // Beside the curve, across it.
                const TPointF on = bezierPointAt(whole, t);
                const auto u = static_cast<float>(t);
                // The derivative of the cubic. For the third curve the first and last terms are
                // zero, because the control points sit on the ends, but the middle term still
                // gives a direction for any u between 0 and 1.
                const TPointF tangent = (curve[1] - curve[0]) * (3 * (1 - u) * (1 - u)) +
                                        (curve[2] - curve[1]) * (6 * (1 - u) * u) + (curve[3] - curve[2]) * (3 * u * u);
                // Unit normal at that point, so the point handed to the split sits `off` across
                // the curve, not along it.
                const TPointF across = perpendicular(unitVector({}, tangent), true);
                const std::optional<TBezierHalves> halves = splitBezierCurve(curve, on + across * off);
                ASSERT_TRUE(halves);
                const TBezierPoints& a = halves->first;
                const TBezierPoints& b = halves->second;
                // Exact equality: the outer ends are copied unchanged and both halves hold the
                // very same split point.
                EXPECT_EQ(a[0], curve[0]);
                EXPECT_EQ(b[3], curve[3]);
                EXPECT_EQ(a[3], b[0]) << "the halves meet";
                // Seen from beside a curve far from the origin, a stretch of it is equally near
                // as far as single precision tells.
                expectNear(a[3], on, off == 0 ? 0.01f : 0.05f, "split point");
                expectOnCurve(a, curve, 0.02f, "first half");
                expectOnCurve(b, curve, 0.02f, "second half");
                // Neither overlapping nor leaving a gap: their lengths add up to the curve's.
                const double length =
                    bezierArcLength({a[0], a[1], a[2], a[3]}) + bezierArcLength({b[0], b[1], b[2], b[3]});
                // A gap or an overlap between the halves would show as a total length that differs
                // from the whole curve's.
                EXPECT_NEAR(length, bezierArcLength(whole), 0.02);
            }
        }
    }
}

TEST(SplitBezierCurve, NothingForAPointTooFarOrAtAnEnd)
{
    const TBezierPoints& arch = kCurves[0];
    // At t = 0.5 the arch's points weigh 1/8, 3/8, 3/8 and 1/8, which gives (20, 22.5), its
    // highest point.
    const TPointF top = bezierPointAt(arch[0], arch[1], arch[2], arch[3], 0.5);
    struct Case {
        const char* name;
        TPointF pt;
        bool split;
    };
    // Points 2.99 and 3.05 above the top bracket a distance limit of 3. A point on either end, or
    // beyond the end, gives no split, since one half would be empty.
    const Case cases[] = {
        {"3 mm off", top + TPointF(0, 2.99f), true},
        {"more than 3 mm off", top + TPointF(0, 3.05f), false},
        {"at the start", arch[0], false},
        {"at the end", arch[3], false},
        {"past the end", arch[3] + TPointF(1, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitBezierCurve(arch, c.pt).has_value(), c.split) << c.name;
}

}  // namespace
}  // namespace hw
