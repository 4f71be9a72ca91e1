// The offset tool, the bevel tool and "Extend or trim two lines to their intersection" driven by editor
// scripts (positions in millimetres, 10 pixels a millimetre), checked on the project saved; and a
// pocket outline offset both ways, exported to SVG, read back and measured against the exact
// offset.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "canvas/editor_offset_bevel.h"
#include "exchange/svg_import.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

using Shapes = test::ScriptSession::Shapes;

constexpr float kNear = 0.01f;

void expectNear(TPointF actual, TPointF expected, float tolerance = kNear)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of (" << actual.x << ", " << actual.y << ")";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of (" << actual.x << ", " << actual.y << ")";
}

const THW_Path* byId(const Shapes& shapes, int id)
{
    for (const auto& s : shapes)
        if (s->FID == id)
            return s.get();
    return nullptr;
}

std::vector<const THW_Path*> ofKind(const Shapes& shapes, TShapeKind kind)
{
    std::vector<const THW_Path*> out;
    for (const auto& s : shapes)
        if (s->FShapeType == kind)
            out.push_back(s.get());
    return out;
}

// Distance from p to the infinite line through a shape's end points.
float distanceToLine(TPointF p, const THW_Path& line)
{
    const TPointF d = unitVector(line.FStartPt, line.FEndPt);
    const TPointF v = p - line.FStartPt;
    return std::fabs(v.x * d.y - v.y * d.x);
}

struct ScriptFixture : test::ScriptTest {
    Shapes run(const std::string& text)
    {
        open();
        return script->saved(text);
    }
};

// --- extend or trim two lines to their crossing ---

struct ExtendCase {
    const char* name;
    TPointF a0, a1, b0, b1;
    // Where the clicks pick the two lines.
    TPointF pickA, pickB;
    TPointF expectA0, expectA1, expectB0, expectB1;
};

const ExtendCase kExtendCases[] = {
    {"lines meeting at a common end point are left alone",
     {10, 10},
     {30, 10},
     {30, 10},
     {30, 30},
     {20, 10},
     {30, 20},
     {10, 10},
     {30, 10},
     {30, 10},
     {30, 30}},
    {"parallel lines are left alone",
     {10, 10},
     {30, 10},
     {10, 20},
     {30, 20},
     {20, 10},
     {20, 20},
     {10, 10},
     {30, 10},
     {10, 20},
     {30, 20}},
    {"a gap: both lines are extended",
     {10, 10},
     {25, 10},
     {30, 15},
     {30, 40},
     {20, 10},
     {30, 30},
     {10, 10},
     {30, 10},
     {30, 10},
     {30, 40}},
    {"crossing lines: the nearer ends are cut back",
     {10, 10},
     {40, 10},
     {30, 5},
     {30, 30},
     {15, 10},
     {30, 25},
     {10, 10},
     {30, 10},
     {30, 10},
     {30, 30}},
    {"equal distances move the end point",
     {20, 10},
     {40, 10},
     {30, 20},
     {30, 40},
     {25, 10},
     {30, 30},
     {20, 10},
     {30, 10},
     {30, 10},
     {30, 40}},
    {"a line through the crossing is cut there, its end moving on equal distances",
     {10, 10},
     {30, 10},
     {20, 20},
     {20, 40},
     {15, 10},
     {20, 30},
     {10, 10},
     {20, 10},
     {20, 10},
     {20, 40}},
};

struct ExtendOrTrim : ScriptFixture, ::testing::WithParamInterface<ExtendCase> {};

TEST_P(ExtendOrTrim, MovesTheNearerEndsOntoTheCrossing)
{
    const ExtendCase& c = GetParam();
    SCOPED_TRACE(c.name);
    test::add(doc, test::line(c.a0, c.a1, {.id = 1}));
    test::add(doc, test::line(c.b0, c.b1, {.id = 2}));
    const Shapes s = run("click " + std::to_string(c.pickA.x) + " " + std::to_string(c.pickA.y) + "\nclick " +
                         std::to_string(c.pickB.x) + " " + std::to_string(c.pickB.y) + " shift\nkey Z");
    ASSERT_EQ(s.size(), 2u);
    expectNear(byId(s, 1)->FStartPt, c.expectA0);
    expectNear(byId(s, 1)->FEndPt, c.expectA1);
    expectNear(byId(s, 2)->FStartPt, c.expectB0);
    expectNear(byId(s, 2)->FEndPt, c.expectB1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtendOrTrim, ::testing::ValuesIn(kExtendCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ScriptFixture, ExtendOrTrimIsOneUndoStepAndNeedsTwoLines)
{
    test::add(doc, test::line({10, 10}, {25, 10}, {.id = 1}));
    test::add(doc, test::line({30, 15}, {30, 40}, {.id = 2}));
    test::add(doc, test::circle({60, 60}, 10, {.id = 3}));
    open();
    const TCommand* z = editor().commands.find("actExtendOrTrimLines");
    ASSERT_TRUE(z);
    // A line and a circle: the command is off and Z changes nothing.
    Shapes s = script->saved("click 20 10\nclick 65 60 shift\nkey Z");
    EXPECT_FALSE(editor().commands.isEnabled(*z));
    expectNear(byId(s, 1)->FEndPt, {25, 10});
    s = script->saved("click 20 10\nclick 30 30 shift\nkey Z");
    expectNear(byId(s, 1)->FEndPt, {30, 10});
    // The intersections follow the lines: the two now meet at the corner.
    const THW_Path* a = editor().findShapeById(1);
    const auto records = editor().FIntersections().intersectionsOf(a);
    ASSERT_EQ(records.size(), 1u);
    expectNear(records.front()->FPoint, {30, 10});
    s = script->saved("key Ctrl+Z");
    expectNear(byId(s, 1)->FEndPt, {25, 10});
    expectNear(byId(s, 2)->FStartPt, {30, 15});
}

// --- offsets ---

// Distance from p to a curve, by its points every 1/4000 of the way along.
float distanceToCurve(TPointF p, const THW_Path& c)
{
    float best = 1e30f;
    for (int i = 0; i <= 4000; ++i)
        best = std::min(
            best, distanceBetween(p, bezierPointAt(c.FStartPt, c.FBezierCp1, c.FBezierCp2, c.FEndPt, i / 4000.0)));
    return best;
}

// An offset as made: one shape, or for a curve that one cubic cannot follow, several curves in
// order.
struct Copy {
    std::vector<const THW_Path*> pieces;

    const THW_Path& only() const
    {
        EXPECT_EQ(pieces.size(), 1u);
        return *pieces.front();
    }
    // Points every 1/32 along each piece of a curve's copy.
    std::vector<TPointF> points() const
    {
        std::vector<TPointF> out;
        for (const THW_Path* p : pieces)
            for (int i = 0; i <= 32; ++i)
                out.push_back(bezierPointAt(p->FStartPt, p->FBezierCp1, p->FBezierCp2, p->FEndPt, i / 32.0));
        return out;
    }
    // How far those points stray from lying d from `curve`.
    float worstError(const THW_Path& curve, float d) const
    {
        float worst = 0;
        for (const TPointF p : points())
            worst = std::max(worst, std::fabs(distanceToCurve(p, curve) - d));
        return worst;
    }
    float top() const
    {
        float y = 1e30f;
        for (const TPointF p : points())
            y = std::min(y, p.y);
        return y;
    }
};

struct OffsetCase {
    const char* name;
    std::function<std::unique_ptr<THW_Path>()> shape;
    TPointF pick;  // a point on the shape
    TPointF mouse; // the empty spot clicked to make the offset
    std::function<void(const THW_Path& original, const Copy& offset)> check;
};

const std::vector<OffsetCase>& offsetCases()
{
    static const std::vector<OffsetCase> cases{
        {"horizontal line, mouse above",
         [] {
             return test::line({10, 10}, {50, 10}, {.id = 1});
         },
         {30, 10},
         {30, 5},
         [](const THW_Path&, const Copy& copy) {
             const THW_Path& o = copy.only();
             expectNear(o.FStartPt, {10, 7});
             expectNear(o.FEndPt, {50, 7});
         }},
        {"horizontal line, mouse below",
         [] {
             return test::line({10, 10}, {50, 10}, {.id = 1});
         },
         {30, 10},
         {30, 20},
         [](const THW_Path&, const Copy& copy) {
             const THW_Path& o = copy.only();
             expectNear(o.FStartPt, {10, 13});
         }},
        {"vertical line, mouse right",
         [] {
             return test::line({10, 10}, {10, 50}, {.id = 1});
         },
         {10, 30},
         {20, 30},
         [](const THW_Path&, const Copy& copy) {
             const THW_Path& o = copy.only();
             expectNear(o.FEndPt, {13, 50});
         }},
        {"vertical line, mouse left",
         [] {
             return test::line({10, 10}, {10, 50}, {.id = 1});
         },
         {10, 30},
         {5, 30},
         [](const THW_Path&, const Copy& copy) {
             const THW_Path& o = copy.only();
             expectNear(o.FEndPt, {7, 50});
         }},
        {"diagonal line, mouse above right",
         [] {
             return test::line({10, 10}, {40, 40}, {.id = 1});
         },
         {25, 25},
         {40, 10},
         [](const THW_Path&, const Copy& copy) {
             const THW_Path& o = copy.only();
             const float k = 3 / std::sqrt(2.0f);
             expectNear(o.FStartPt, {10 + k, 10 - k});
             expectNear(o.FEndPt, {40 + k, 40 - k});
         }},
        {"diagonal line, mouse below left",
         [] {
             return test::line({10, 10}, {40, 40}, {.id = 1});
         },
         {25, 25},
         {10, 40},
         [](const THW_Path&, const Copy& copy) {
             const THW_Path& o = copy.only();
             const float k = 3 / std::sqrt(2.0f);
             expectNear(o.FStartPt, {10 - k, 10 + k});
         }},
        {"arched curve, mouse above it",
         [] {
             return test::bezier({10, 50}, {20, 30}, {40, 30}, {50, 50}, {.id = 1});
         },
         {30, 35},
         {30, 20},
         [](const THW_Path& b, const Copy& o) {
             // The ends move 3 mm along their normals, outwards.
             EXPECT_NEAR(distanceBetween(o.pieces.front()->FStartPt, b.FStartPt), 3, kNear);
             EXPECT_NEAR(distanceBetween(o.pieces.back()->FEndPt, b.FEndPt), 3, kNear);
             EXPECT_LT(o.pieces.front()->FStartPt.x, b.FStartPt.x);
             // The apex (y = 35) moves 3 mm up, and so does every other point.
             EXPECT_NEAR(o.top(), 32, 0.05);
             EXPECT_LE(o.worstError(b, 3), 0.05);
         }},
        {"arched curve, mouse under it",
         [] {
             return test::bezier({10, 50}, {20, 30}, {40, 30}, {50, 50}, {.id = 1});
         },
         {30, 35},
         {30, 45},
         [](const THW_Path& b, const Copy& o) {
             EXPECT_GT(o.pieces.front()->FStartPt.x, b.FStartPt.x);
             EXPECT_NEAR(o.top(), 38, 0.05);
             EXPECT_LE(o.worstError(b, 3), 0.05);
         }},
        // Its legs all lie on one line, so that no two of them cross: the control points move
        // with the ends, which keeps the copy straight.
        {"straight curve with its control points on its chord",
         [] {
             return test::bezier({10, 10}, {20, 20}, {30, 30}, {40, 40}, {.id = 1});
         },
         {25, 25},
         {40, 10},
         [](const THW_Path&, const Copy& copy) {
             const THW_Path& o = copy.only();
             const float k = 3 / std::sqrt(2.0f);
             expectNear(o.FStartPt, {10 + k, 10 - k});
             expectNear(o.FBezierCp1, {20 + k, 20 - k});
             expectNear(o.FBezierCp2, {30 + k, 30 - k});
             expectNear(o.FEndPt, {40 + k, 40 - k});
         }},
        {"vertical straight curve, mouse left",
         [] {
             return test::bezier({10, 10}, {10, 20}, {10, 30}, {10, 40}, {.id = 1});
         },
         {10, 25},
         {5, 25},
         [](const THW_Path&, const Copy& copy) {
             const THW_Path& o = copy.only();
             expectNear(o.FStartPt, {7, 10});
             expectNear(o.FBezierCp2, {7, 30});
         }},
        // The middle leg runs upwards here: its copy must still lie on the side of the ends.
        {"curve whose middle leg is vertical, running upwards",
         [] {
             return test::bezier({10, 40}, {20, 30}, {20, 10}, {10, 0}, {.id = 1});
         },
         {17.5f, 20},
         {30, 20},
         [](const THW_Path& b, const Copy& o) {
             // Its rightmost point, at the middle of the curve, is 3 mm right of the curve's.
             float right = 0;
             for (const TPointF p : o.points())
                 right = std::max(right, p.x);
             EXPECT_NEAR(right, 20.5, 0.05);
             EXPECT_GT(o.pieces.front()->FStartPt.x, 10);
             EXPECT_LE(o.worstError(b, 3), 0.05);
         }},
        // A cubic cannot follow the offset of a deep bend: the copy comes in several curves, one
        // after the other, every point of them 3 mm inside.
        {"deep U-shaped curve, mouse inside",
         [] {
             return test::bezier({10, 10}, {10, 40}, {50, 40}, {50, 10}, {.id = 1});
         },
         {30, 32.5f},
         {30, 20},
         [](const THW_Path& b, const Copy& o) {
             EXPECT_GT(o.pieces.size(), 1u);
             expectNear(o.pieces.front()->FStartPt, {13, 10});
             expectNear(o.pieces.back()->FEndPt, {47, 10});
             EXPECT_NEAR(o.top(), 10, kNear);
             EXPECT_LE(o.worstError(b, 3), 0.05);
         }},
        {"arc, mouse beyond it",
         [] {
             return test::arc({30, 30}, {40, 30}, 90, {.id = 1});
         },
         {30 + 10 * std::cos(0.7854f), 30 + 10 * std::sin(0.7854f)},
         {45, 45},
         [](const THW_Path& a, const Copy& copy) {
             const THW_Path& o = copy.only();
             EXPECT_NEAR(o.FWidth, 13, kNear);
             expectNear(o.FCenter, {30, 30});
             expectNear(o.FStartPt, {43, 30});
             expectNear(o.FEndPt, {30, 43});
             EXPECT_NEAR(o.FSweepAngle, a.FSweepAngle, kNear);
         }},
        {"arc, mouse inside it",
         [] {
             return test::arc({30, 30}, {40, 30}, 90, {.id = 1});
         },
         {30 + 10 * std::cos(0.7854f), 30 + 10 * std::sin(0.7854f)},
         {32, 32},
         [](const THW_Path&, const Copy& copy) {
             const THW_Path& o = copy.only();
             EXPECT_NEAR(o.FWidth, 7, kNear);
             expectNear(o.FStartPt, {37, 30});
         }},
        {"circle, mouse outside",
         [] {
             return test::circle({30, 30}, 20, {.id = 1});
         },
         {40, 30},
         {45, 30},
         [](const THW_Path&, const Copy& copy) {
             const THW_Path& o = copy.only();
             EXPECT_NEAR(o.FWidth, 26, kNear);
             EXPECT_NEAR(o.FHeight, 26, kNear);
             expectNear(o.FCenter, {30, 30});
         }},
        {"circle, mouse inside",
         [] {
             return test::circle({30, 30}, 20, {.id = 1});
         },
         {40, 30},
         {32, 30},
         [](const THW_Path&, const Copy& o) { EXPECT_NEAR(o.only().FWidth, 14, kNear); }},
    };
    return cases;
}

struct Offset : ScriptFixture, ::testing::WithParamInterface<OffsetCase> {};

TEST_P(Offset, MakesTheCopyOnTheSideOfTheMouseWithTheCurrentPen)
{
    const OffsetCase& c = GetParam();
    SCOPED_TRACE(c.name);
    test::add(doc, c.shape());
    const Shapes s =
        run("tool sbOffset\nset nbOffsetDist 3\nclick " + std::to_string(c.pick.x) + " " + std::to_string(c.pick.y) +
            "\nclick " + std::to_string(c.mouse.x) + " " + std::to_string(c.mouse.y));
    ASSERT_GE(s.size(), 2u);
    const THW_Path& original = *byId(s, 1);
    Copy copy;
    for (const auto& shape : s) {
        if (shape->FID == 1)
            continue;
        EXPECT_EQ(shape->FShapeType, original.FShapeType);
        EXPECT_EQ(shape->FColor, editor().FPalette.FCurrentColor);
        EXPECT_FALSE(shape->FSelected);
        // Each piece starts where the one before it ends.
        if (!copy.pieces.empty())
            expectNear(shape->FStartPt, copy.pieces.back()->FEndPt, 1e-4f);
        copy.pieces.push_back(shape.get());
    }
    EXPECT_EQ(copy.pieces.size() + 1, s.size()) << "no copy may take the original's id";
    c.check(original, copy);
}

INSTANTIATE_TEST_SUITE_P(Cases, Offset, ::testing::ValuesIn(offsetCases()),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Shapes a project file cannot carry as they are (an oval opens as curves), and offsets that
// would turn a shape inside out.
TEST(OffsetShape, OvalsGrowOrShrinkAndNothingIsMadeThatWouldPassThroughZero)
{
    struct Case {
        const char* name;
        std::unique_ptr<THW_Path> shape;
        TPointF mouse;
        std::optional<TPointF> size; // width and height of the copy; none: no copy
    };
    Case cases[] = {
        {"oval, mouse outside", test::ellipse({30, 30}, 30, 16), {50, 30}, TPointF{36, 22}},
        {"oval, mouse inside", test::ellipse({30, 30}, 30, 16), {32, 30}, TPointF{24, 10}},
        {"small circle, mouse inside", test::circle({30, 30}, 4), {30.5f, 30}, std::nullopt},
        {"small arc, mouse inside", test::arc({30, 30}, {32, 30}, 90), {30.5f, 30.5f}, std::nullopt},
        {"template", test::outline(TShapeKind::Other, "M0,0 L10,0 L10,10 z"), {20, 20}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto o = offsetShape(*c.shape, 3, c.mouse);
        ASSERT_EQ(o.size(), c.size ? 1u : 0u);
        if (o.empty())
            continue;
        EXPECT_NEAR(o[0]->FWidth, c.size->x, kNear);
        EXPECT_NEAR(o[0]->FHeight, c.size->y, kNear);
        expectNear(o[0]->FCenter, c.shape->FCenter);
    }
}

// Curves whose true offset folds over itself or turns sharply never come within tolerance: the
// halving stops, and what is made still runs end to end from one moved end point to the other.
TEST(OffsetShape, CurvesNoCubicCanFollowGiveABoundedChainOfPieces)
{
    struct Case {
        const char* name;
        std::unique_ptr<THW_Path> shape;
        TPointF mouse;
    };
    Case cases[] = {
        {"curve crossing itself", test::bezier({0, 0}, {40, 40}, {0, 40}, {40, 0}), {20, -10}},
        {"tight bend, mouse inside it", test::bezier({0, 0}, {2, 4}, {4, 4}, {6, 0}), {3, 1}},
        {"control points on the end points", test::bezier({0, 0}, {0, 0}, {20, 10}, {20, 10}), {0, 10}},
        {"control points swapped over the chord", test::bezier({0, 0}, {30, 10}, {-10, 10}, {20, 0}), {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = offsetShape(*c.shape, 3, c.mouse);
        ASSERT_FALSE(pieces.empty());
        EXPECT_LE(pieces.size(), 256u);
        EXPECT_NEAR(distanceBetween(pieces.front()->FStartPt, c.shape->FStartPt), 3, kNear);
        EXPECT_NEAR(distanceBetween(pieces.back()->FEndPt, c.shape->FEndPt), 3, kNear);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const THW_Path& p = *pieces[i];
            for (const TPointF q : {p.FStartPt, p.FBezierCp1, p.FBezierCp2, p.FEndPt})
                ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
            if (i > 0) {
                EXPECT_EQ(p.FStartPt, pieces[i - 1]->FEndPt);
            }
        }
    }
}

TEST_F(ScriptFixture, OffsetToolGathersShapesOnEveryLayerButNoTemplatesAndTakesOneUndoStep)
{
    test::add(doc, test::line({10, 10}, {50, 10}, {.id = 1}));
    auto other = test::line({10, 30}, {50, 30}, {.id = 2});
    other->FLayerID = 7;
    test::add(doc, std::move(other));
    doc.addLayer(7, "back", true);
    test::add(doc, test::outline(TShapeKind::Other, "M10,50 L50,50 L50,60 z", {.id = 3}));
    open();
    // Choosing the tool empties the selection; clicks add to it, the template is not picked.
    script->run("click 30 10");
    ASSERT_TRUE(editor().findShapeById(1)->FSelected);
    script->run("tool sbOffset\nclick 30 30\nclick 30 50");
    EXPECT_FALSE(editor().findShapeById(1)->FSelected);
    EXPECT_TRUE(editor().findShapeById(2)->FSelected);
    EXPECT_FALSE(editor().findShapeById(3)->FSelected);
    script->run("click 30 10");
    EXPECT_TRUE(editor().findShapeById(1)->FSelected);
    EXPECT_TRUE(editor().findShapeById(2)->FSelected);

    // The preview follows the mouse: both copies, in the preview colour, on the mouse's side.
    script->run("mouse move 30 20");
    test::RecordingCanvas canvas(1000, 800);
    editor().pboxPaint(canvas);
    const auto previews = canvas.ofColor(editor().FView.FStrokeDefs.OffsetTempColor);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_NEAR(previews[0]->bounds.Top, 130, 0.5);
    EXPECT_NEAR(previews[1]->bounds.Top, 270, 0.5);

    const Shapes s = script->saved("click 30 20");
    ASSERT_EQ(s.size(), 5u);
    EXPECT_NEAR(s[3]->FStartPt.y, 13, kNear);
    EXPECT_NEAR(s[4]->FStartPt.y, 27, kNear);
    // Both land on the active layer.
    EXPECT_EQ(s[3]->FLayerID, s[4]->FLayerID);
    EXPECT_EQ(s[3]->FLayerID, editor().FDocument.FActiveLayer);
    EXPECT_EQ(script->saved("key Ctrl+Z").size(), 3u);
}

// Every piece of a deep curve's copy is made in the one step: one undo takes them all back, and
// in mandala mode each becomes a mandala set of its own in the current pen.
TEST_F(ScriptFixture, AllPiecesOfACurvesCopyAreMadeInOneStep)
{
    test::add(doc, test::bezier({10, 10}, {10, 40}, {50, 40}, {50, 10}, {.id = 1}));
    open();
    const size_t pieces = offsetShape(*editor().findShapeById(1), 3, {30, 20}).size();
    ASSERT_GT(pieces, 1u);
    const Shapes made = script->saved("tool sbOffset\nclick 30 32.5\nclick 30 20");
    EXPECT_EQ(made.size(), pieces + 1);
    EXPECT_EQ(script->saved("key Ctrl+Z").size(), 1u);

    const Shapes sets = script->saved("set swMandalaMode 1\nset nbMandala_NumSections 3\nclick 30 32.5\nclick 30 20");
    ASSERT_EQ(sets.size(), 1 + 3 * pieces);
    std::map<int, int> members;
    std::set<int> ids;
    for (const auto& s : sets) {
        EXPECT_TRUE(ids.insert(s->FID).second) << "id " << s->FID << " given twice";
        if (s->FID == 1)
            continue;
        EXPECT_EQ(s->FColor, editor().FPalette.FCurrentColor);
        ++members[s->FMandalaID];
    }
    EXPECT_EQ(members.size(), pieces);
    for (const auto& [mandala, count] : members)
        EXPECT_EQ(count, 3) << "mandala " << mandala;
}

TEST_F(ScriptFixture, OffsetPreviewOfACurveShowsItsControlLegs)
{
    test::add(doc, test::bezier({10, 50}, {20, 30}, {40, 30}, {50, 50}, {.id = 1}));
    open();
    script->run("tool sbOffset\nclick 30 35\nmouse move 30 20");
    test::RecordingCanvas canvas(1000, 800);
    editor().pboxPaint(canvas);
    // The arch's copy comes in several pieces: every one is shown with both its legs.
    const size_t pieces = offsetShape(*editor().findShapeById(1), 3, {30, 20}).size();
    EXPECT_GT(pieces, 1u);
    EXPECT_EQ(canvas.ofColor(editor().FView.FStrokeDefs.OffsetTempColor).size(), pieces);
    EXPECT_EQ(canvas
                  .where([](const test::CanvasCall& c) {
                      return c.op == test::CanvasOp::StrokeLine && c.color == 0xFF0000FF;
                  })
                  .size(),
              2 * pieces);
    const auto squares = canvas.where(
        [](const test::CanvasCall& c) { return c.op == test::CanvasOp::StrokeRect && c.color == 0xFF0000FF; });
    ASSERT_EQ(squares.size(), 2 * pieces);
    EXPECT_NEAR(squares[0]->bounds.width(), 4, 0.01);
}

TEST_F(ScriptFixture, OffsetOfACircleShowsTheMouseRadius)
{
    test::add(doc, test::circle({30, 30}, 20, {.id = 1}));
    open();
    script->run("tool sbOffset\nclick 40 30\nmouse move 45 30");
    EXPECT_EQ(editor().readouts.lblLength, "Radius: 15");
}

TEST_F(ScriptFixture, MakingOffsetsPullsCurveEndsOntoNearbyLineEnds)
{
    // A curve whose start lies 0.05 mm from a line's end is joined to it when offsets are made.
    test::add(doc, test::line({10, 10}, {50, 10}, {.id = 1}));
    test::add(doc, test::bezier({50, 10.05f}, {60, 10}, {70, 20}, {70, 40}, {.id = 2}));
    open();
    script->run("tool sbOffset\nclick 30 10\nclick 20 5");
    const Shapes s = script->saved("");
    expectNear(byId(s, 2)->FStartPt, {50, 10});
}

// --- bevel ---

struct BevelCase {
    const char* name;
    TPointF a0, a1, b0, b1;
    TPointF pickA, pickB;
    float radius;
    TPointF centre;
    // The ends of the lines after the bevel; a line that collapses is gone.
    std::optional<std::pair<TPointF, TPointF>> a, b;
};

const BevelCase kBevelCases[] = {
    {"lines touching at a corner",
     {10, 10},
     {40, 10},
     {40, 10},
     {40, 40},
     {20, 10},
     {40, 30},
     5,
     {35, 15},
     std::pair{TPointF{10, 10}, TPointF{35, 10}},
     std::pair{TPointF{40, 15}, TPointF{40, 40}}},
    {"lines drawn towards the corner",
     {10, 10},
     {40, 10},
     {40, 40},
     {40, 10},
     {20, 10},
     {40, 30},
     5,
     {35, 15},
     std::pair{TPointF{10, 10}, TPointF{35, 10}},
     std::pair{TPointF{40, 40}, TPointF{40, 15}}},
    {"lines that do not meet are extended first",
     {10, 10},
     {30, 10},
     {40, 20},
     {40, 40},
     {20, 10},
     {40, 30},
     5,
     {35, 15},
     std::pair{TPointF{10, 10}, TPointF{35, 10}},
     std::pair{TPointF{40, 15}, TPointF{40, 40}}},
    {"crossing lines keep the clicked corner",
     {10, 10},
     {50, 10},
     {40, 0},
     {40, 40},
     {20, 10},
     {40, 30},
     4,
     {36, 14},
     std::pair{TPointF{10, 10}, TPointF{36, 10}},
     std::pair{TPointF{40, 14}, TPointF{40, 40}}},
    {"a line exactly the tangent length collapses",
     {35, 10},
     {40, 10},
     {40, 10},
     {40, 40},
     {37, 10},
     {40, 30},
     5,
     {35, 15},
     std::nullopt,
     std::pair{TPointF{40, 15}, TPointF{40, 40}}},
    {"a line shorter than the tangent length goes",
     {37, 10},
     {40, 10},
     {40, 10},
     {40, 40},
     {38, 10},
     {40, 30},
     5,
     {35, 15},
     std::nullopt,
     std::pair{TPointF{40, 15}, TPointF{40, 40}}},
};

struct Bevel : ScriptFixture, ::testing::WithParamInterface<BevelCase> {};

TEST_P(Bevel, RoundsTheCornerWithATangentArc)
{
    const BevelCase& c = GetParam();
    SCOPED_TRACE(c.name);
    test::add(doc, test::line(c.a0, c.a1, {.id = 1}));
    test::add(doc, test::line(c.b0, c.b1, {.id = 2}));
    const Shapes s =
        run("tool sbMentori\nset nbR " + std::to_string(c.radius) + "\nclick " + std::to_string(c.pickA.x) + " " +
            std::to_string(c.pickA.y) + "\nclick " + std::to_string(c.pickB.x) + " " + std::to_string(c.pickB.y));
    const auto arcs = ofKind(s, TShapeKind::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    const THW_Path& arc = *arcs.front();
    expectNear(arc.FCenter, c.centre);
    EXPECT_NEAR(arc.FWidth, c.radius, kNear);
    EXPECT_LE(std::fabs(arc.FSweepAngle), 180);
    for (const auto& [id, ends] : {std::pair{1, c.a}, std::pair{2, c.b}}) {
        const THW_Path* line = byId(s, id);
        ASSERT_EQ(line != nullptr, ends.has_value()) << "line " << id;
        if (!line)
            continue;
        expectNear(line->FStartPt, ends->first);
        expectNear(line->FEndPt, ends->second);
        // Tangent: the line runs R from the centre and ends on the arc.
        EXPECT_NEAR(distanceToLine(arc.FCenter, *line), c.radius, kNear);
        EXPECT_TRUE(roundEqual(line->FStartPt, arc.FStartPt) || roundEqual(line->FEndPt, arc.FStartPt) ||
                    roundEqual(line->FStartPt, arc.FEndPt) || roundEqual(line->FEndPt, arc.FEndPt));
    }
    EXPECT_TRUE(std::none_of(s.begin(), s.end(), [](const auto& shape) { return shape->FSelected; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, Bevel, ::testing::ValuesIn(kBevelCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ScriptFixture, BevelOfAnAcuteCornerShortensBothLinesByTheTangentLength)
{
    test::add(doc, test::line({10, 10}, {50, 10}, {.id = 1}));
    test::add(doc, test::line({50, 10}, {20, 40}, {.id = 2}));
    const Shapes s = run("tool sbMentori\nset nbR 5\nclick 30 10\nclick 35 25");
    // 45 degrees between them: the tangent points lie R / tan(22.5 degrees) from the corner.
    const float h = 5 / std::tan(22.5f * std::numbers::pi_v<float> / 180);
    expectNear(byId(s, 1)->FEndPt, {50 - h, 10});
    EXPECT_NEAR(distanceBetween(byId(s, 2)->FStartPt, {50, 10}), h, kNear);
    const auto arcs = ofKind(s, TShapeKind::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(distanceToLine(arcs.front()->FCenter, *byId(s, 2)), 5, kNear);
    EXPECT_NEAR(arcs.front()->FCenter.y, 15, kNear);
}

TEST_F(ScriptFixture, BevelOfParallelLinesSaysSoAndChangesNothing)
{
    test::add(doc, test::line({10, 10}, {50, 10}, {.id = 1}));
    test::add(doc, test::line({10, 20}, {50, 20}, {.id = 2}));
    const Shapes s = run("tool sbMentori\nclick 30 10\nclick 30 20");
    ASSERT_EQ(s.size(), 2u);
    expectNear(byId(s, 1)->FEndPt, {50, 10});
    expectNear(byId(s, 2)->FEndPt, {50, 20});
    EXPECT_NE(std::find(printed.begin(), printed.end(),
                        "message: Cannot perform corner beveling since the two lines are neither connected nor crossing."),
              printed.end());
}

TEST_F(ScriptFixture, BevelRoundsEveryCornerOfARangeSelection)
{
    test::add(doc, test::line({10, 10}, {10, 40}, {.id = 1}));
    test::add(doc, test::line({10, 40}, {40, 40}, {.id = 2}));
    test::add(doc, test::line({40, 40}, {40, 10}, {.id = 3}));
    const Shapes s =
        run("tool sbMentori\nset nbR 3\nmouse down 5 5 alt\nmouse move 30 30 alt\nmouse move 45 45 alt\nmouse up 45 "
            "45 alt");
    EXPECT_EQ(ofKind(s, TShapeKind::Arc).size(), 2u);
    expectNear(byId(s, 1)->FEndPt, {10, 37});
    expectNear(byId(s, 2)->FStartPt, {13, 40});
    expectNear(byId(s, 2)->FEndPt, {37, 40});
    expectNear(byId(s, 3)->FStartPt, {40, 37});
}

TEST_F(ScriptFixture, BevelAbsorbsATouchingCollinearPieceFirst)
{
    test::add(doc, test::line({10, 10}, {25, 10}, {.id = 1}));
    test::add(doc, test::line({25, 10}, {40, 10}, {.id = 2}));
    test::add(doc, test::line({40, 10}, {40, 40}, {.id = 3}));
    const Shapes s = run("tool sbMentori\nclick 15 10\nclick 40 30");
    EXPECT_EQ(byId(s, 2), nullptr);
    expectNear(byId(s, 1)->FStartPt, {10, 10});
    expectNear(byId(s, 1)->FEndPt, {35, 10});
    EXPECT_EQ(ofKind(s, TShapeKind::Arc).size(), 1u);
}

TEST_F(ScriptFixture, DraggingALineInBevelModeReturnsToTheSelectTool)
{
    test::add(doc, test::line({10, 10}, {50, 10}, {.id = 1}));
    open();
    const Shapes s = script->saved("tool sbMentori\nclick 30 10\nmouse down 30 10\nmouse move 30 10.2\nmouse "
                                   "move 30 20\nmouse up 30 20");
    EXPECT_EQ(editor().activeToolButton(), "sbSelect");
    expectNear(byId(s, 1)->FStartPt, {10, 20});
}

TEST_F(ScriptFixture, BevelIsOneUndoStep)
{
    test::add(doc, test::line({10, 10}, {40, 10}, {.id = 1}));
    test::add(doc, test::line({40, 10}, {40, 40}, {.id = 2}));
    open();
    EXPECT_EQ(script->saved("tool sbMentori\nclick 20 10\nclick 40 30").size(), 3u);
    const Shapes s = script->saved("key Ctrl+Z");
    ASSERT_EQ(s.size(), 2u);
    expectNear(byId(s, 1)->FEndPt, {40, 10});
}

// --- a pocket outline offset both ways, through SVG ---

struct DV {
    double x, y;
};
DV operator-(DV a, DV b)
{
    return {a.x - b.x, a.y - b.y};
}
DV operator+(DV a, DV b)
{
    return {a.x + b.x, a.y + b.y};
}
DV operator*(double k, DV a)
{
    return {k * a.x, k * a.y};
}
double norm(DV a)
{
    return std::hypot(a.x, a.y);
}
DV dv(TPointF p)
{
    return {p.x, p.y};
}

// One piece of the exact outline: a segment, a circular arc or a cubic.
struct Piece {
    enum Kind { Segment, Arc, Cubic } kind;
    DV p[4];                         // segment: p0, p1; cubic: p0..p3
    DV centre;                       // arc
    double r = 0, a0 = 0, sweep = 0; // arc: radians, y down

    DV at(double t) const
    {
        switch (kind) {
        case Segment:
            return p[0] + t * (p[1] - p[0]);
        case Arc: {
            const double a = a0 + t * sweep;
            return {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
        }
        case Cubic: {
            const double u = 1 - t;
            return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
        }
        }
        return {};
    }
    // Distance from q: exact for segments and arcs; for the cubic the nearest of 4000 samples,
    // refined by golden-section search around it.
    double distance(DV q) const
    {
        if (kind == Segment) {
            const DV d = p[1] - p[0];
            const double t =
                std::clamp(((q.x - p[0].x) * d.x + (q.y - p[0].y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
            return norm(q - at(t));
        }
        if (kind == Arc) {
            double a = std::atan2(q.y - centre.y, q.x - centre.x) - a0;
            const double full = 2 * std::numbers::pi;
            if (sweep < 0)
                a = -a;
            a = std::fmod(std::fmod(a, full) + full, full);
            if (a <= std::fabs(sweep))
                return std::fabs(norm(q - centre) - r);
            return std::min(norm(q - at(0)), norm(q - at(1)));
        }
        constexpr int n = 4000;
        int best = 0;
        double bestD = 1e300;
        for (int i = 0; i <= n; ++i) {
            const double d = norm(q - at(double(i) / n));
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        double lo = std::max(0.0, double(best - 1) / n);
        double hi = std::min(1.0, double(best + 1) / n);
        for (int i = 0; i < 60; ++i) {
            const double m1 = lo + (hi - lo) / 3;
            const double m2 = hi - (hi - lo) / 3;
            if (norm(q - at(m1)) < norm(q - at(m2)))
                hi = m2;
            else
                lo = m1;
        }
        return std::min(bestD, norm(q - at((lo + hi) / 2)));
    }
};

// A pocket outline running clockwise on screen, every joint smooth: the exact pieces, and the
// shapes drawing them with ids 1, 2, ...
struct Pocket {
    std::vector<Piece> pieces;

    static Piece segment(DV a, DV b) { return {Piece::Segment, {a, b}, {}, 0, 0, 0}; }
    static Piece arc(DV centre, double r, double fromDeg, double sweepDeg)
    {
        const double k = std::numbers::pi / 180;
        return {Piece::Arc, {}, centre, r, fromDeg * k, sweepDeg * k};
    }
    static Piece cubic(DV a, DV b, DV c, DV d) { return {Piece::Cubic, {a, b, c, d}, {}, 0, 0, 0}; }

    // 80 mm wide, rounded top corners (radius 8), a U-shaped flap below the sides whose control
    // points lie `depth` mm below them.
    static Pocket withUFlap(double depth)
    {
        return {{segment({28, 20}, {92, 20}), arc({92, 28}, 8, -90, 90), segment({100, 28}, {100, 72}),
                 cubic({100, 72}, {100, 72 + depth}, {20, 72 + depth}, {20, 72}), segment({20, 72}, {20, 28}),
                 arc({28, 28}, 8, 180, 90)}};
    }

    // 80 mm wide, every corner rounded (radius 8), the bottom corners turning 60 degrees into a
    // gently bowed bottom edge.
    static Pocket withBowedBottom()
    {
        const double c = std::cos(std::numbers::pi / 3);
        const double s = std::sin(std::numbers::pi / 3);
        const DV right{92 + 8 * c, 72 + 8 * s};
        const DV left{28 - 8 * c, 72 + 8 * s};
        const double leg = 20;
        return {{segment({28, 20}, {92, 20}), arc({92, 28}, 8, -90, 90), segment({100, 28}, {100, 72}),
                 arc({92, 72}, 8, 0, 60), cubic(right, right + leg * DV{-s, c}, left + leg * DV{s, c}, left),
                 arc({28, 72}, 8, 120, 60), segment({20, 72}, {20, 28}), arc({28, 28}, 8, 180, 90)}};
    }

    // The outward normal at t: to the left of the direction of travel as the screen shows it.
    static DV outwardNormal(const Piece& p, double t)
    {
        const double e = 1e-6;
        const DV d = p.at(std::min(1.0, t + e)) - p.at(std::max(0.0, t - e));
        const double l = norm(d);
        return {d.y / l, -d.x / l};
    }

    void draw(TShapeList& doc) const
    {
        const auto f = [](DV p) { return TPointF(static_cast<float>(p.x), static_cast<float>(p.y)); };
        int id = 0;
        for (const Piece& p : pieces) {
            const test::ShapeStyle style{.id = ++id};
            switch (p.kind) {
            case Piece::Segment:
                test::add(doc, test::line(f(p.p[0]), f(p.p[1]), style));
                break;
            case Piece::Arc:
                test::add(doc, test::arc(f(p.centre), f(p.at(0)), static_cast<float>(p.sweep * 180 / std::numbers::pi),
                                         style));
                break;
            case Piece::Cubic:
                test::add(doc, test::bezier(f(p.p[0]), f(p.p[1]), f(p.p[2]), f(p.p[3]), style));
                break;
            }
        }
    }

    // Distance to the outline and whether a curve is the nearest piece.
    std::pair<double, bool> distance(DV q) const
    {
        double d = 1e300;
        bool curveNearest = false;
        for (const Piece& p : pieces) {
            const double e = p.distance(q);
            if (e < d) {
                d = e;
                curveNearest = p.kind == Piece::Cubic;
            }
        }
        return {d, curveNearest};
    }
};

// Distance from q to a polyline.
double distanceToPolyline(DV q, const std::vector<DV>& points)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const DV a = points[i];
        const DV d = points[i + 1] - a;
        const double dd = d.x * d.x + d.y * d.y;
        const double t = dd == 0 ? 0 : std::clamp(((q.x - a.x) * d.x + (q.y - a.y) * d.y) / dd, 0.0, 1.0);
        best = std::min(best, norm(q - (a + t * d)));
    }
    return best;
}

struct PocketCase {
    const char* name;
    bool outward;
    std::function<Pocket()> pocket;
};

// Leather is cut along the copy: every part of it, the curves' included, within 0.05 mm.
constexpr double kPocketTolerance = 0.05;

const PocketCase kPocketCases[] = {
    {"outward, U-shaped flap", true, [] { return Pocket::withUFlap(38); }},
    {"inward, U-shaped flap", false, [] { return Pocket::withUFlap(38); }},
    {"outward, bowed bottom", true, Pocket::withBowedBottom},
    {"inward, bowed bottom", false, Pocket::withBowedBottom},
};

struct PocketOffset : ScriptFixture, ::testing::WithParamInterface<PocketCase> {};

// The offsets are exported to SVG and read back. Their outlines are flattened to within 0.001 mm
// and every vertex and the middle of every flattened piece is a sample; each sample's distance
// to the exact original outline (segments and arcs in closed form, the flap's cubic by dense
// sampling refined by golden-section search) must be 3 mm within 0.05 mm. The other way round,
// 101 points of the exact offset of each piece (its points moved 3 mm along their normals) must
// lie within 0.05 mm of the read-back outline, so that no piece is missing or on the wrong side.
TEST_P(PocketOffset, LiesThreeMillimetresFromTheOutline)
{
    const PocketCase& c = GetParam();
    SCOPED_TRACE(c.name);
    const Pocket pocket = c.pocket();
    const int n = static_cast<int>(pocket.pieces.size());
    pocket.draw(doc);
    open();
    std::string text = "tool sbOffset\nset nbOffsetDist 3\n";
    const auto at = [](DV p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    if (c.outward) {
        // Each piece has its own outer side: one pick and one click beside it each.
        for (const Piece& p : pocket.pieces)
            text += "click " + at(p.at(0.5)) + "\nclick " + at(p.at(0.5) + 10.0 * Pocket::outwardNormal(p, 0.5)) + "\n";
    } else {
        for (const Piece& p : pocket.pieces)
            text += "click " + at(p.at(0.5)) + "\n";
        text += "click 60 50\n";
    }
    const Status ran = script->run(text);
    ASSERT_TRUE(ran) << ran.error();
    // A line or an arc has one copy; a curve may have several.
    ASSERT_GE(editor().PathList().Count(), 2 * n);
    RecordProperty("shapesMade", std::to_string(editor().PathList().Count() - n));
    // Only the offsets go out.
    for (const auto& s : editor().PathList())
        if (s->FID <= n)
            editor().FIntersections().removeIntersectionsOf(s.get());
    editor().PathList().removeWhere([n](const THW_Path& s) { return s.FID <= n; });
    const auto svg = script->temp / "pocket.svg";
    const Status exported = script->run("export " + svg.string());
    ASSERT_TRUE(exported) << exported.error();

    int ids = 1000;
    TSvgImportOptions options;
    options.newShape = [] { return test::newShape(); };
    options.nextId = [&ids] { return ++ids; };
    const auto drawing = readSvgDrawing(test::fileContent(svg), options);
    ASSERT_TRUE(drawing) << drawing.error();
    std::vector<std::vector<DV>> polylines;
    for (const auto& outline : drawing->outlines) {
        TPathData path = outline.path;
        path.Flatten(0.001f);
        for (const TPathPoint& p : path.points()) {
            if (p.Kind == TPathPointKind::MoveTo || polylines.empty())
                polylines.emplace_back();
            if (p.Kind != TPathPointKind::Close)
                polylines.back().push_back(dv(p.Point));
        }
    }
    double worstExact = 0;
    double worstFlap = 0;
    int samples = 0;
    for (const auto& line : polylines) {
        for (size_t i = 0; i < line.size(); ++i) {
            for (const DV q : {line[i], i + 1 < line.size() ? 0.5 * (line[i] + line[i + 1]) : line[i]}) {
                const auto [d, flapNearest] = pocket.distance(q);
                double& worst = flapNearest ? worstFlap : worstExact;
                worst = std::max(worst, std::fabs(d - 3));
                ++samples;
            }
        }
    }
    EXPECT_GT(samples, 100);
    EXPECT_LE(worstExact, kPocketTolerance) << "worst error of the lines' and arcs' copies, mm";
    EXPECT_LE(worstFlap, kPocketTolerance) << "worst error of the curve's copy, mm";
    RecordProperty("curveErrorMm", std::to_string(worstFlap));

    for (const Piece& piece : pocket.pieces) {
        double missing = 0;
        for (int i = 0; i <= 100; ++i) {
            const double t = i / 100.0;
            const DV exact = piece.at(t) + (c.outward ? 3.0 : -3.0) * Pocket::outwardNormal(piece, t);
            double d = 1e300;
            for (const auto& line : polylines)
                d = std::min(d, distanceToPolyline(exact, line));
            missing = std::max(missing, d);
        }
        EXPECT_LE(missing, kPocketTolerance)
            << "farthest point of the exact offset of piece " << piece.kind << " from the result, mm";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PocketOffset, ::testing::ValuesIn(kPocketCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
} // namespace hw
