// The trim tool and its notch mode driven by editor scripts (positions in millimetres), checked
// on the project saved: which pieces of a line, curve, arc or circle a click leaves, the shortest
// pieces kept, the shapes it refuses, the V of a notch and where its arms stop, and the split of a
// selected curve by Alt+click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "canvas/editor.h"
#include "canvas/hw_options.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using Shapes = test::ScriptSession::Shapes;

// Tolerance for cut points that fall on straight lines or that are set exactly.
constexpr float kNear = 0.01f;
// Cut points come from flattened outlines: a few hundredths off the exact curve.
constexpr float kOnCurve = 0.05f;
// The message printed for any shape kind that trimming refuses, such as the template and the dot
// below.
constexpr const char* kNotSupported =
    "message: Trimming is only available for lines, Bezier curves, arcs or circles in this version.";

// Checks each coordinate on its own and puts the whole point in the failure message.
void expectNear(TPointF actual, TPointF expected, float tolerance = kNear)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of (" << actual.x << ", " << actual.y << ")";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of (" << actual.x << ", " << actual.y << ")";
}

// Returns nullptr for a missing id, so checks can assert that a trimmed shape is gone.
const THW_Path* findId(const Shapes& shapes, int id)
{
    for (const auto& s : shapes)
        if (s->FID == id)
            return s.get();
    return nullptr;
}

// The shapes other than those with the given ids.
std::vector<const THW_Path*> othersThan(const Shapes& shapes, std::vector<int> ids)
{
    // Keeps document order, which the piece comparisons depend on.
    std::vector<const THW_Path*> out;
    for (const auto& s : shapes)
        if (std::find(ids.begin(), ids.end(), s->FID) == ids.end())
            out.push_back(s.get());
    return out;
}

// The lines left, as (start, end) in document order, ids aside.
std::vector<std::pair<TPointF, TPointF>> lineEnds(const std::vector<const THW_Path*>& shapes)
{
    std::vector<std::pair<TPointF, TPointF>> out;
    for (const THW_Path* s : shapes) {
        // This check is non-fatal: a piece of the wrong kind is reported, but its ends are still
        // collected.
        EXPECT_EQ(s->FShapeType, TShapeKind::Line);
        out.emplace_back(s->FStartPt, s->FEndPt);
    }
    return out;
}

void expectLines(const std::vector<const THW_Path*>& shapes, const std::vector<std::pair<TPointF, TPointF>>& expected)
{
    const auto actual = lineEnds(shapes);
    // An ASSERT inside this void helper stops only the helper when the piece count is wrong.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        expectNear(actual[i].first, expected[i].first);
        expectNear(actual[i].second, expected[i].second);
    }
}

// Fixture whose trimmed() opens doc, picks the sbTrimming tool, runs the clicks and returns the
// shapes saved afterwards.
struct TrimScript : test::ScriptTest {
    Shapes trimmed(const std::string& clicks)
    {
        // Opening happens here, after the case has drawn, so the shapes just added to doc are in
        // the editor.
        open();
        return script->saved("tool sbTrimming\n" + clicks);
    }
};

// --- trimming: one case for each way a clicked line, curve, arc or circle can be crossed ---

struct TrimCase {
    const char* name;
    // Adds the case's shapes to a cleared doc.
    std::function<void(TShapeList&)> draw;
    std::string clicks;
    // Receives the saved shapes and the lines the session printed, which the refusal cases check.
    std::function<void(const Shapes&, const std::vector<std::string>& printed)> check;
};

// A template: one free-form outline through the points.
std::unique_ptr<THW_Path> templateShape(const std::vector<TPointF>& points)
{
    // Builds a shape with id 1, kind Other and a free-form outline of its own, so the trim tool
    // meets a kind it does not handle.
    auto s = test::newShape({.id = 1});
    s->FShapeType = TShapeKind::Other;
    s->FData.MoveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        s->FData.LineTo(points[i]);
    // The ends are set to the outline's first and last points.
    s->FStartPt = points.front();
    s->FEndPt = points.back();
    return s;
}

// The point at `radius` from `centre` in the direction `degrees` (clockwise on screen).
TPointF polar(TPointF centre, float radius, float degrees)
{
    // For example, polar((50, 50), 20, 90) gives (50, 70), the end of the 90 degree arcs below.
    return centre + rotateDirection({1, 0}, degrees) * radius;
}

std::string clickAt(TPointF p)
{
    // std::to_string writes six decimals, so fractional points keep their precision in the script.
    return "click " + std::to_string(p.x) + " " + std::to_string(p.y);
}

void crossingLine(TShapeList& doc, TPointF a, TPointF b, int id)
{
    // Cutting lines get their own ids, which the checks exclude when looking at what is left.
    test::add(doc, test::line(a, b, {.id = id}));
}

const std::vector<TrimCase>& trimCases()
{
    // Built once on first use; each case draws into a cleared doc. In the radius 20 arc cases, a
    // point at angle a is polar((50, 50), 20, a). For example, the click (69.32, 55.18) is the
    // point at 15 degrees.
    static const std::vector<TrimCase> cases{
        {"a line crossed at (4,0) clicked at (2,0) keeps (10,0) to (4,0)",
         [](TShapeList& d) {
             test::add(d, test::line({0, 0}, {10, 0}, {.id = 1, .pallet = 4}));
             crossingLine(d, {4, -5}, {4, 5}, 2);
         },
         "click 2 0",
         [](const Shapes& s, const auto&) {
             // The trimmed line's id does not survive; the piece left is a new shape.
             EXPECT_EQ(findId(s, 1), nullptr);
             const auto left = othersThan(s, {2});
             // The piece runs from the untouched end (10, 0) to the cut at (4, 0).
             expectLines(left, {{{10, 0}, {4, 0}}});
             ASSERT_EQ(left.size(), 1u);
             EXPECT_EQ(left[0]->FPaletteIndex, 4) << "a piece keeps the line type of the line it came from";
         }},
        {"a line crossed twice loses the middle piece",
         [](TShapeList& d) {
             test::add(d, test::line({10, 10}, {40, 10}, {.id = 1}));
             crossingLine(d, {20, 0}, {20, 20}, 2);
             crossingLine(d, {30, 0}, {30, 20}, 3);
         },
         "click 25 10", [](const Shapes& s, const auto&) {
             // The piece before the cuts runs from the line's start to the first cut. The piece
             // after runs from the line's end back to the second cut. The clicked middle, from 20
             // to 30, goes.
             expectLines(othersThan(s, {2, 3}), {{{10, 10}, {20, 10}}, {{40, 10}, {30, 10}}});
         }},
        {"a line without intersections disappears", [](TShapeList& d) { test::add(d, test::line({10, 10}, {30, 10})); },
         "click 20 10", [](const Shapes& s, const auto&) { EXPECT_TRUE(s.empty()); }},
        {"a curve without intersections disappears",
         [](TShapeList& d) { test::add(d, test::bezier({10, 30}, {20, 30}, {30, 30}, {40, 30})); }, "click 25 30",
         [](const Shapes& s, const auto&) { EXPECT_TRUE(s.empty()); }},
        {"an arc without intersections disappears",
         [](TShapeList& d) { test::add(d, test::arc({50, 50}, {70, 50}, 90)); }, "click 64.14 64.14",
         [](const Shapes& s, const auto&) { EXPECT_TRUE(s.empty()); }},
        {"a circle without intersections disappears", [](TShapeList& d) { test::add(d, test::circle({30, 30}, 20)); },
         "click 30 40", [](const Shapes& s, const auto&) { EXPECT_TRUE(s.empty()); }},
        {"a circle met at one point only disappears",
         [](TShapeList& d) {
             // A circle of width 20 about (30, 30) has radius 10, its top at (30, 20) and its
             // bottom at (30, 40), where the click lands.
             test::add(d, test::circle({30, 30}, 20, {.id = 1}));
             // From the centre out through the top.
             crossingLine(d, {30, 30}, {30, 10}, 2);
         },
         "click 30 40", [](const Shapes& s, const auto&) {
             // A single crossing at the top cannot bound a piece, so the whole circle goes and
             // nothing new is added.
             EXPECT_EQ(findId(s, 1), nullptr);
             EXPECT_TRUE(othersThan(s, {2}).empty());
         }},
        {"a circle crossed twice keeps the arc away from the click",
         [](TShapeList& d) {
             // The horizontal line through the centre crosses at (20, 30) and (40, 30). The click
             // at the bottom removes the lower half.
             test::add(d, test::circle({30, 30}, 20, {.id = 1, .pallet = 6}));
             crossingLine(d, {10, 30}, {50, 30}, 2);
         },
         "click 30 40", [](const Shapes& s, const auto&) {
             const auto left = othersThan(s, {2});
             ASSERT_EQ(left.size(), 1u);
             const THW_Path& arc = *left[0];
             EXPECT_EQ(arc.FShapeType, TShapeKind::Arc);
             EXPECT_EQ(arc.FPaletteIndex, 6);
             expectNear(arc.FCenter, {30, 30});
             // The arc left keeps the circle's radius 10 in FWidth, its palette 6 and a half-turn
             // sweep in either direction.
             EXPECT_NEAR(arc.FWidth, 10, kNear);
             EXPECT_NEAR(std::fabs(arc.FSweepAngle), 180, 0.5f);
             // The upper half stays: it reaches the top of the circle and not below the centre.
             const TRectF b = arc.FData.GetBounds();
             EXPECT_NEAR(b.Top, 20, kOnCurve);
             EXPECT_NEAR(b.Bottom, 30, kOnCurve);
         }},
        {"an arc crossed once keeps the piece on the other side of the crossing",
         [](TShapeList& d) {
             // The arc has radius 20 and sweeps 90 degrees from (70, 50) to (50, 70). The crossing
             // at 45 degrees is at (64.14, 64.14).
             test::add(d, test::arc({50, 50}, {70, 50}, 90, {.id = 1}));
             // Radial, through the arc's middle at 45 degrees.
             crossingLine(d, {50 + 15 * std::numbers::sqrt2_v<float> / 2, 50 + 15 * std::numbers::sqrt2_v<float> / 2},
                          {50 + 25 * std::numbers::sqrt2_v<float> / 2, 50 + 25 * std::numbers::sqrt2_v<float> / 2}, 2);
         },
         "click 69.32 55.18", [](const Shapes& s, const auto&) {
             // The click at 15 degrees is on the first half, so the half from the crossing to the
             // end stays, sweeping 45 degrees.
             const auto left = othersThan(s, {2});
             ASSERT_EQ(left.size(), 1u);
             const THW_Path& arc = *left[0];
             EXPECT_EQ(arc.FShapeType, TShapeKind::Arc);
             expectNear(arc.FStartPt, {64.14f, 64.14f}, kOnCurve);
             expectNear(arc.FEndPt, {50, 70}, kNear);
             EXPECT_NEAR(arc.FSweepAngle, 45, 0.5f);
         }},
        {"an arc piece longer than half the circle runs the long way round",
         [](TShapeList& d) {
             // This arc sweeps 270 degrees from (70, 50) and is crossed at 250 degrees. The click
             // at 260 degrees lies beyond the crossing.
             test::add(d, test::arc({50, 50}, {70, 50}, 270, {.id = 1}));
             crossingLine(d, polar({50, 50}, 15, 250), polar({50, 50}, 25, 250), 2);
         },
         clickAt(polar({50, 50}, 20, 260)), [](const Shapes& s, const auto&) {
             const auto left = othersThan(s, {2});
             ASSERT_EQ(left.size(), 1u);
             // The kept piece, from the start to the crossing, sweeps 250 degrees, more than half
             // a circle.
             expectNear(left[0]->FStartPt, {70, 50});
             expectNear(left[0]->FEndPt, polar({50, 50}, 20, 250), kOnCurve);
             EXPECT_NEAR(left[0]->FSweepAngle, 250, 0.5f);
         }},
        {"an arc turning the other way keeps its direction",
         [](TShapeList& d) {
             // A sweep of -90 runs the other way round, from (70, 50) to (50, 30).
             test::add(d, test::arc({50, 50}, {70, 50}, -90, {.id = 1}));
             crossingLine(d, polar({50, 50}, 15, -45), polar({50, 50}, 25, -45), 2);
         },
         clickAt(polar({50, 50}, 20, -15)), [](const Shapes& s, const auto&) {
             // The click at -15 degrees lies between the start and the crossing at -45 degrees.
             // The piece from -45 degrees to the end therefore stays, and its sweep stays
             // negative.
             const auto left = othersThan(s, {2});
             ASSERT_EQ(left.size(), 1u);
             expectNear(left[0]->FStartPt, polar({50, 50}, 20, -45), kOnCurve);
             expectNear(left[0]->FEndPt, {50, 30});
             EXPECT_NEAR(left[0]->FSweepAngle, -45, 0.5f);
         }},
        {"a circle crossed four times loses only the quarter clicked",
         [](TShapeList& d) {
             // Two diameters cut the circle of radius 10 at 0, 90, 180 and 270 degrees. The click
             // at 45 degrees picks the quarter between 0 and 90.
             test::add(d, test::circle({30, 30}, 20, {.id = 1}));
             crossingLine(d, {10, 30}, {50, 30}, 2);
             crossingLine(d, {30, 10}, {30, 50}, 3);
         },
         clickAt(polar({30, 30}, 10, 45)), [](const Shapes& s, const auto&) {
             const auto left = othersThan(s, {2, 3});
             ASSERT_EQ(left.size(), 1u);
             EXPECT_NEAR(std::fabs(left[0]->FSweepAngle), 270, 0.5f);
             int interval = -1;
             // The middle of the removed quarter is off the arc, while the middles of the other
             // three quarters are on it.
             EXPECT_FALSE(left[0]->isOnPath(polar({30, 30}, 10, 45), interval, 0.1f));
             for (const float angle : {135.0f, 225.0f, 315.0f})
                 EXPECT_TRUE(left[0]->isOnPath(polar({30, 30}, 10, angle), interval, 0.1f)) << angle;
         }},
        {"two crossings close together on a large circle: only the piece between them goes",
         [](TShapeList& d) {
             // This circle has radius 50 about (100, 100), and the lines at x 103 and x 107 cross
             // its lower edge. The click at 90 - asin(0.1) degrees lands at x = 100 + 50 × 0.1 =
             // 105, between the two crossings.
             test::add(d, test::circle({100, 100}, 100, {.id = 1}));
             crossingLine(d, {103, 140}, {103, 160}, 2);
             crossingLine(d, {107, 140}, {107, 160}, 3);
         },
         clickAt(polar({100, 100}, 50, 90 - std::asin(0.1f) * 180 / std::numbers::pi_v<float>)),
         [](const Shapes& s, const auto&) {
             const auto left = othersThan(s, {2, 3});
             ASSERT_EQ(left.size(), 1u);
             int interval = -1;
             // (105, 100 + √2475) is the circle's lower point at x 105, since 50² - 5² = 2475.
             // That point is gone, the top (100, 50) remains, and the arc spans more than 350
             // degrees.
             EXPECT_FALSE(left[0]->isOnPath({105, 100 + std::sqrt(2475.0f)}, interval, 0.1f));
             EXPECT_TRUE(left[0]->isOnPath({100, 50}, interval, 0.1f));
             EXPECT_GT(std::fabs(left[0]->FSweepAngle), 350);
         }},
        {"a line piece of 0.1 mm is not kept",
         [](TShapeList& d) {
             // The crossing at 10.1 leaves a piece 0.1 long before it. The click between 10.1 and
             // 20 removes the middle, and only the piece from the end (30) back to 20 is kept.
             test::add(d, test::line({10, 10}, {30, 10}, {.id = 1}));
             crossingLine(d, {10.1f, 0}, {10.1f, 20}, 2);
             crossingLine(d, {20, 0}, {20, 20}, 3);
         },
         "click 15 10",
         [](const Shapes& s, const auto&) { expectLines(othersThan(s, {2, 3}), {{{30, 10}, {20, 10}}}); }},
        {"a line piece of 0.12 mm is kept",
         [](TShapeList& d) {
             // The same layout with the first crossing at 10.12. The 0.12 piece survives and is
             // listed first, because it comes from the line's start.
             test::add(d, test::line({10, 10}, {30, 10}, {.id = 1}));
             crossingLine(d, {10.12f, 0}, {10.12f, 20}, 2);
             crossingLine(d, {20, 0}, {20, 20}, 3);
         },
         "click 15 10", [](const Shapes& s, const auto&) {
             expectLines(othersThan(s, {2, 3}), {{{10, 10}, {10.12f, 10}}, {{30, 10}, {20, 10}}});
         }},
        {"a template is refused and stays",
         [](TShapeList& d) { test::add(d, templateShape({{20, 30}, {40, 30}, {40, 40}})); }, "click 30 30",
         [](const Shapes& s, const std::vector<std::string>& printed) {
             // The template stays as it was, kind unchanged, and the refusal is the last printed
             // line.
             ASSERT_EQ(s.size(), 1u);
             EXPECT_EQ(s[0]->FShapeType, TShapeKind::Other);
             ASSERT_FALSE(printed.empty());
             EXPECT_EQ(printed.back(), kNotSupported);
         }},
        {"a circle a hundredth out of round is refused with its own message",
         [](TShapeList& d) { test::add(d, test::ellipse({30, 30}, 20, 20.005f, {.id = 1})); }, "click 30 40",
         [](const Shapes& s, const std::vector<std::string>& printed) {
             // Sizes of 20 and 20.005 already count as an oval, which gets its own refusal.
             ASSERT_EQ(s.size(), 1u);
             EXPECT_EQ(s[0]->FShapeType, TShapeKind::Ellipse);
             ASSERT_FALSE(printed.empty());
             EXPECT_EQ(printed.back(),
                       "message: Trimming is only available for a circle whose width and height are equal; this one is "
                       "an oval.");
         }},
        {"a dot is refused and stays", [](TShapeList& d) { test::add(d, test::dot({30, 30}, 0.5f, {.id = 1})); },
         "click 30 30", [](const Shapes& s, const std::vector<std::string>& printed) {
             ASSERT_EQ(s.size(), 1u);
             ASSERT_FALSE(printed.empty());
             EXPECT_EQ(printed.back(), kNotSupported);
         }},
        {"a click on empty canvas changes nothing and says nothing",
         [](TShapeList& d) { test::add(d, test::line({10, 10}, {30, 10}, {.id = 1})); }, "click 20 40",
         [](const Shapes& s, const std::vector<std::string>& printed) {
             // A click that hits no shape neither changes the drawing nor prints anything.
             ASSERT_EQ(s.size(), 1u);
             EXPECT_TRUE(printed.empty());
         }},
        {"one undo takes a cut back",
         [](TShapeList& d) {
             test::add(d, test::line({0, 0}, {10, 0}, {.id = 1}));
             crossingLine(d, {4, -5}, {4, 5}, 2);
         },
         "click 2 0\naction actUndo", [](const Shapes& s, const auto&) {
             ASSERT_EQ(s.size(), 2u);
             ASSERT_NE(findId(s, 1), nullptr);
             expectNear(findId(s, 1)->FEndPt, {10, 0});
         }},
    };
    return cases;
}

TEST_F(TrimScript, EachShapeKindLeavesThePiecesAwayFromTheClick)
{
    for (const TrimCase& c : trimCases()) {
        SCOPED_TRACE(c.name);
        // The doc is cleared before each case so the previous case's pieces are gone. trimmed()
        // then opens the new drawing.
        doc.clearAll();
        c.draw(doc);
        const Shapes s = trimmed(c.clicks);
        c.check(s, printed);
    }
}

// Twenty crossings: each click takes out the one piece it lands on, the rest of the line stays.
TEST_F(TrimScript, ALineCrossedByTwentyOthersLosesExactlyTheClickedPiece)
{
    struct Case {
        // The x of the click on the line at y 50.
        float clickX;
        // The pieces expected to remain, not counting the crossing lines.
        std::vector<std::pair<TPointF, TPointF>> left;
    };
    // The crossings sit at x 10, 20, … 200 on a line from 0 to 210. A click at 55 removes 50 to
    // 60, at 5 the piece before the first crossing, at 205 the piece after the last, and at 104
    // the piece from 100 to 110.
    const std::vector<Case> cases{
        {55, {{{0, 50}, {50, 50}}, {{210, 50}, {60, 50}}}},
        {5, {{{210, 50}, {10, 50}}}},
        {205, {{{0, 50}, {200, 50}}}},
        {104, {{{0, 50}, {100, 50}}, {{210, 50}, {110, 50}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clickX);
        doc.clearAll();
        test::add(doc, test::line({0, 50}, {210, 50}, {.id = 1}));
        std::vector<int> crossings;
        for (int i = 1; i <= 20; ++i) {
            // Crossing ids of 100 + i keep them apart from the trimmed line's id 1.
            crossingLine(doc, {10.0f * i, 40}, {10.0f * i, 60}, 100 + i);
            crossings.push_back(100 + i);
        }
        const Shapes s = trimmed("click " + std::to_string(c.clickX) + " 50");
        // All 20 crossings survive untouched, so the total is 20 plus the pieces.
        EXPECT_EQ(othersThan(s, {}).size(), 20 + c.left.size());
        expectLines(othersThan(s, crossings), c.left);
    }
}

TEST_F(TrimScript, ACurveKeepsItsIdAndLayerForItsFirstPieceAndTheSecondIsNew)
{
    // The control points mirror each other about x = 30. The curve is therefore symmetric, and the
    // crossings at x 20 and x 40 meet it at the same height.
    const TPointF s0{10, 50}, c1{10, 20}, c2{50, 20}, e0{50, 50};
    test::add(doc, test::bezier(s0, c1, c2, e0, {.id = 7, .pallet = 5}));
    crossingLine(doc, {20, 10}, {20, 60}, 2);
    crossingLine(doc, {40, 10}, {40, 60}, 3);
    // The click is at t = 0.5, the curve's top, between the two crossings.
    const TPointF middle = bezierPointAt(s0, c1, c2, e0, 0.5);
    const Shapes s = trimmed("click " + std::to_string(middle.x) + " " + std::to_string(middle.y));

    // The piece from the start keeps id 7.
    const THW_Path* first = findId(s, 7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FShapeType, TShapeKind::Bezier);
    expectNear(first->FStartPt, s0);
    EXPECT_NEAR(first->FEndPt.x, 20, kOnCurve);
    const auto rest = othersThan(s, {7, 2, 3});
    ASSERT_EQ(rest.size(), 1u);
    const THW_Path& second = *rest[0];
    EXPECT_EQ(second.FShapeType, TShapeKind::Bezier);
    EXPECT_EQ(second.FPaletteIndex, 5);
    // The new piece goes on the editor's active layer, while the kept piece's layer is 0.
    EXPECT_EQ(second.FLayerID, editor().FDocument.FActiveLayer);
    EXPECT_EQ(first->FLayerID, 0);
    EXPECT_NEAR(second.FStartPt.x, 40, kOnCurve);
    expectNear(second.FEndPt, e0);
    // Both pieces still follow the original curve.
    TPointF onCurve;
    EXPECT_NEAR(second.FStartPt.y, first->FEndPt.y, kOnCurve) << "the curve is symmetric about x = 30";
    // The point at t = 0.1 lies before the cut at x 20. Its nearest point on the first piece must
    // be itself, which shows the piece follows the curve between its ends and not just at them.
    first->findNearestBezierT(bezierPointAt(s0, c1, c2, e0, 0.1), onCurve);
    expectNear(onCurve, bezierPointAt(s0, c1, c2, e0, 0.1), kOnCurve);
}

// A curve crossed near its start: the piece before the crossing is under 0.1 mm, so the curve
// is cut once and what is left is a new shape.
TEST_F(TrimScript, ACurveCutNextToItsStartLeavesOnlyThePieceAfterTheCut)
{
    const TPointF s0{10, 50}, c1{20, 50}, c2{40, 50}, e0{50, 50};
    test::add(doc, test::bezier(s0, c1, c2, e0, {.id = 7}));
    // The first crossing at 10.05 leaves a piece only 0.05 long before it, so only the cut at 30
    // counts.
    crossingLine(doc, {10.05f, 40}, {10.05f, 60}, 2);
    crossingLine(doc, {30, 40}, {30, 60}, 3);
    const Shapes s = trimmed("click 20 50");
    // Id 7 is gone; the remaining piece, from 30 to the end, is a new shape.
    EXPECT_EQ(findId(s, 7), nullptr);
    const auto rest = othersThan(s, {2, 3});
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0]->FShapeType, TShapeKind::Bezier);
    expectNear(rest[0]->FStartPt, {30, 50}, kOnCurve);
    expectNear(rest[0]->FEndPt, e0);
}

TEST_F(TrimScript, ArcPiecesOfAtMostFourTenthsAreNotKept)
{
    struct Case {
        float firstCut;  // mm along the arc from its start
        // The number of arc pieces expected to remain.
        size_t pieces;
    };
    for (const Case c : {Case{0.3f, 1}, Case{0.6f, 2}}) {
        SCOPED_TRACE(c.firstCut);
        doc.clearAll();
        const TPointF centre{50, 50};
        // The arc has radius 20, so a distance along it converts to degrees as along / 20 × 180 /
        // π. For example, 10 mm is about 28.6 degrees.
        test::add(doc, test::arc(centre, {70, 50}, 90, {.id = 1}));
        // Radial lines through the arc at the cut and at 10 mm along it.
        for (const auto& [along, id] : {std::pair{c.firstCut, 2}, std::pair{10.0f, 3}}) {
            const TPointF dir = rotateDirection({1, 0}, along / 20 * 180 / std::numbers::pi_v<float>);
            crossingLine(doc, centre + dir * 15, centre + dir * 25, id);
        }
        // The click lands 5 mm along the arc, between the first cut and the one at 10 mm, which
        // removes that middle piece. What stays is the piece from 10 mm to the end and, if it is
        // long enough, the piece from the start to the first cut.
        const TPointF click = centre + rotateDirection({1, 0}, 5.0f / 20 * 180 / std::numbers::pi_v<float>) * 20;
        const Shapes s = trimmed("click " + std::to_string(click.x) + " " + std::to_string(click.y));
        const auto left = othersThan(s, {2, 3});
        // A first piece of 0.3 mm is dropped, and one of 0.6 mm is kept.
        EXPECT_EQ(left.size(), c.pieces);
        for (const THW_Path* a : left)
            EXPECT_EQ(a->FShapeType, TShapeKind::Arc);
        ASSERT_FALSE(left.empty());
        // In both cases the last piece ends at the arc's end, (50, 70).
        expectNear(left.back()->FEndPt, {50, 70});
    }
}

TEST_F(TrimScript, ChoosingTheToolEmptiesTheSelectionAndLeavesNotchMode)
{
    test::add(doc, test::line({10, 10}, {30, 10}, {.id = 1}));
    // withIrons opens a session straight on doc instead of going through trimmed(), so the script
    // can pick the tool partway through.
    script = test::ScriptSession::withIrons(doc, printed);
    // The click selects the line with the current tool, before the trim tool is picked.
    ASSERT_TRUE(script->run("click 20 10\ntool sbTrimming"));
    EXPECT_FALSE(editor().anySelected());
    // After notch mode, a click and Select all, picking the tool again empties the selection,
    // turns notch mode off in both the checkbox and the render flag, and forgets any clicked
    // points.
    ASSERT_TRUE(script->run("set chkTrim_NotchMode 1\nclick 20 10\naction actSelectAll\ntool sbTrimming"));
    EXPECT_FALSE(editor().anySelected());
    EXPECT_FALSE(editor().controls.checked("chkTrim_NotchMode"));
    EXPECT_FALSE(editor().renderFlags.tools.FIsNotchMode);
    EXPECT_TRUE(editor().tool().clickedPoints().empty());
}

// --- notches ---

struct NotchCase {
    const char* name;
    // The script run after the notch settings.
    std::string clicks;
    // The point where both arms start. It is unused when no notch is made.
    TPointF tip;
    // The arms' far ends, in the order they were made; none when no notch is made.
    std::vector<TPointF> armEnds;
    // The arms were cut at the edge and took its line type.
    bool cutAtEdge;
};

TEST_F(TrimScript, NotchesOpenTowardsTheSecondClickAndStopAtTheEdge)
{
    // 90 degrees and 2 mm deep: the arms leave the tip at 45 degrees and meet the edge 2 mm to
    // each side. At the first point itself the notch points along (-1, 0).
    const float h = 3 * std::cos(std::numbers::pi_v<float> / 4);
    // The edge runs along y 20 from 0 to 40 with palette 5. With the second click below, the tip
    // is 2 mm below the first point, at (20, 22), and the arms reach the edge at x 22 and x 18.
    // With it above, the tip is at (20, 18) and the arms come in the other order. On the first
    // point itself, the tip is at (22, 20) and the 3 mm arms end at (22 - h, 20 ∓ h), where h ≈
    // 2.12, without being cut at the edge.
    const std::vector<NotchCase> cases{
        {"second click below the edge", "click 20 20\nclick 20 30", {20, 22}, {{22, 20}, {18, 20}}, true},
        {"second click above the edge", "click 20 20\nclick 20 5", {20, 18}, {{18, 20}, {22, 20}}, true},
        {"second click on the first point", "click 20 20\nclick 20 20", {22, 20}, {{22 - h, 20 - h}, {22 - h, 20 + h}},
         false},
        {"Escape drops the first point", "click 20 20\nkey Esc\nclick 20 30", {}, {}, false},
        {"a first click off the outline stores nothing", "click 20 25\nclick 20 30", {}, {}, false},
    };
    for (const NotchCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc.clearAll();
        test::add(doc, test::line({0, 20}, {40, 20}, {.id = 1, .pallet = 5}));
        // The depth and angle boxes are set before notch mode is switched on, and the case's
        // clicks follow.
        const Shapes s = trimmed("set nbNotchDepth 2\nset nbNotchAngle 90\nset chkTrim_NotchMode 1\n" + c.clicks);
        // The arms are all shapes other than the edge, in the order they were made.
        const auto arms = othersThan(s, {1});
        ASSERT_EQ(arms.size(), c.armEnds.size());
        for (size_t i = 0; i < arms.size(); ++i) {
            EXPECT_EQ(arms[i]->FShapeType, TShapeKind::Line);
            expectNear(arms[i]->FStartPt, c.tip);
            expectNear(arms[i]->FEndPt, c.armEnds[i]);
            // Only arms cut at the edge take its palette 5.
            EXPECT_EQ(arms[i]->FPaletteIndex == 5, c.cutAtEdge) << "an arm cut at the edge takes its line type";
        }
        // After a notch, an Escape or a miss, no first point is left pending.
        EXPECT_TRUE(editor().tool().clickedPoints().empty());
    }
}

TEST_F(TrimScript, ANotchIsOneUndoStep)
{
    test::add(doc, test::line({0, 20}, {40, 20}, {.id = 1}));
    // The two clicks make both arms, and one undo removes them together, leaving only the edge.
    const Shapes s = trimmed("set chkTrim_NotchMode 1\nclick 20 20\nclick 20 30\naction actUndo");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->FID, 1);
}

TEST_F(TrimScript, TheNotchBoxesStartFromTheOptionsAndKeepTheirLimits)
{
    script = test::ScriptSession::withIrons(doc, printed);
    // Both boxes open showing the option values.
    EXPECT_FLOAT_EQ(editor().controls.number("nbNotchDepth"), editor().FOptions.FNotchDepth);
    EXPECT_FLOAT_EQ(editor().controls.number("nbNotchAngle"), editor().FOptions.FNotchAngle);
    // Out-of-range entries are clamped: depth 0.1 rises to 0.5 and angle 200 falls to 120.
    ASSERT_TRUE(script->run("set nbNotchDepth 0.1\nset nbNotchAngle 200"));
    EXPECT_DOUBLE_EQ(editor().controls.number("nbNotchDepth"), 0.5);
    EXPECT_DOUBLE_EQ(editor().controls.number("nbNotchAngle"), 120);
    // At the low end, angle 1 rises to 5.
    ASSERT_TRUE(script->run("set nbNotchAngle 1"));
    EXPECT_DOUBLE_EQ(editor().controls.number("nbNotchAngle"), 5);
    // The stored notch angle still equals a default THW_Options, not the value typed into the box.
    EXPECT_EQ(editor().FOptions.FNotchAngle, THW_Options{}.FNotchAngle) << "the boxes do not write the options";
}

// --- Alt+click splits a selected curve ---

TEST_F(TrimScript, AltClickOnASelectedCurveSplitsItInOneUndoStep)
{
    const TPointF s0{10, 50}, c1{10, 20}, c2{50, 20}, e0{50, 50};
    test::add(doc, test::bezier(s0, c1, c2, e0, {.id = 3, .pallet = 6}));
    const TPointF middle = bezierPointAt(s0, c1, c2, e0, 0.5);
    const std::string at = std::to_string(middle.x) + " " + std::to_string(middle.y);
    script = test::ScriptSession::withIrons(doc, printed);

    // The first click selects the curve, and the Alt+click at the same point, its t = 0.5 middle,
    // splits it there.
    const Shapes split = script->saved("click " + at + "\nclick " + at + " alt");
    ASSERT_EQ(split.size(), 2u);
    // The first half keeps id 3. The second half is new and carries the same palette 6 and layer.
    const THW_Path* first = findId(split, 3);
    ASSERT_NE(first, nullptr);
    const THW_Path& second = *othersThan(split, {3})[0];
    expectNear(first->FStartPt, s0);
    expectNear(first->FEndPt, middle, kOnCurve);
    expectNear(second.FStartPt, first->FEndPt);
    expectNear(second.FEndPt, e0);
    EXPECT_EQ(second.FPaletteIndex, 6);
    EXPECT_EQ(second.FLayerID, first->FLayerID);
    // De Casteljau at t = 0.5: the first half's control points are the midpoints.
    expectNear(first->FBezierCp1, {10, 35}, kOnCurve);
    // In the same way, the second half's second control point is the midpoint of c2 (50, 20) and
    // the end (50, 50).
    expectNear(second.FBezierCp2, {50, 35}, kOnCurve);
    // After the split, every shape in the editor is selected; here those are the two halves.
    for (const auto& shape : editor().PathList())
        EXPECT_TRUE(shape->FSelected) << "both parts stay selected";

    // One undo restores the single curve, reaching its end at (50, 50) again.
    const Shapes undone = script->saved("action actUndo");
    ASSERT_EQ(undone.size(), 1u);
    expectNear(undone[0]->FEndPt, e0);
}

TEST_F(TrimScript, AltClickAtACurvesEndSplitsNothing)
{
    const TPointF s0{10, 50}, c1{10, 20}, c2{50, 20}, e0{50, 50};
    test::add(doc, test::bezier(s0, c1, c2, e0, {.id = 3}));
    script = test::ScriptSession::withIrons(doc, printed);
    // Alt+clicking at the curve's start (10, 50) leaves it whole, so there is still one shape.
    const Shapes s = script->saved("click 10 50\nclick 10 50 alt");
    EXPECT_EQ(s.size(), 1u);
}

}  // namespace
}  // namespace hw
