/*
 * Tests hitTest and findSnapTarget on a TPickScene that PickFixture builds from a document, its
 * intersections, the line palette and the view. Table cases pin the rules: reach per gesture,
 * which shapes count and in what order, nearest-only, the clicked segment index, and the snap
 * search's radius, ties, priorities and grid nodes. RandomPicks then builds random documents and
 * edits them, and checks that passing a TPickIndex gives bit-identical results and the same
 * FClickedPathIndex values as the plain scan. One index is reused across queries and edits,
 * whether or not it was told about them through markChanging or invalidate.
 */
#include "canvas/picking.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "canvas/view.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::describe;

// A document with what a pick reads beside it. Layer 0 is active; 1 is visible, 2 hidden.
struct PickFixture {
    // Holds everything a pick reads; scene() copies the flags and points at the rest, so changes
    // made between queries take effect.
    TShapeList doc;
    TIntersections intersections;
    TLinePalette pallet;
    TViewState view;
    std::vector<TPointF> snapPoints;
    bool leatherSimulatorTool = false;
    bool gridNodes = false;
    bool shapesDragging = false;
    int activeLayer = 0;

    // Layer 1 is added visible and layer 2 hidden. Scale 10 is the scale the expected distances in
    // the tables are worked out for.
    PickFixture()
    {
        doc.addLayer(1, "second", true);
        doc.addLayer(2, "hidden", false);
        setScale(10);
    }

    void setScale(float pixelsPerMm) { view.FScale = {pixelsPerMm, pixelsPerMm}; }

    THW_Path& add(std::unique_ptr<THW_Path> shape) { return test::add(doc, std::move(shape)); }

    // Built fresh for each query from the fixture's current fields.
    TPickScene scene() const
    {
        TPickScene s{doc, intersections, pallet, view};
        s.activeLayer = activeLayer;
        s.leatherSimulatorTool = leatherSimulatorTool;
        // Held by address, so the fixture must outlive the scene, and the snap points can be
        // edited between queries.
        s.snapPoints = &snapPoints;
        s.gridNodes = gridNodes;
        s.shapesDragging = shapesDragging;
        return s;
    }
};

// An outline of the given kind through the points: M p0 L p1 ... (Close when closed).
std::unique_ptr<THW_Path> polyline(TShapeKind kind, const std::vector<TPointF>& pts, bool closed,
                                   const test::ShapeStyle& style = {})
{
    auto s = test::newShape(style);
    s->FShapeType = kind;
    s->FData.MoveTo(pts.front());
    for (size_t i = 1; i < pts.size(); ++i)
        s->FData.LineTo(pts[i]);
    if (closed)
        s->FData.ClosePath();
    // Start, end and centre all sit on the first point.
    s->FStartPt = s->FEndPt = s->FCenter = pts.front();
    return s;
}

std::string describe(const std::optional<TPointF>& p)
{
    return p ? describe(*p) : std::string("none");
}

// Compares float bit patterns, which is stricter than ==: 0 and -0 differ, and equal NaN bits
// match. The index must reproduce the scan's arithmetic exactly.
bool sameBits(const std::optional<TPointF>& a, const std::optional<TPointF>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (std::bit_cast<std::uint32_t>(a->x) == std::bit_cast<std::uint32_t>(b->x) &&
                  std::bit_cast<std::uint32_t>(a->y) == std::bit_cast<std::uint32_t>(b->y));
}

// Formats ids in the order given, e.g. "[2 1]", so a failure shows both content and order.
std::string ids(const std::vector<THW_Path*>& shapes)
{
    std::string text;
    for (const THW_Path* s : shapes)
        text += (text.empty() ? "" : " ") + std::to_string(s->FID);
    return "[" + text + "]";
}

// --- the hit test's rules ---

// Scale 10: the reach is 4, 7 or 10 pixels along each axis, 0.566, 0.990 or 1.414 mm.
TEST(HitTest, ToleranceFollowsTheGesture)
{
    struct Case {
        bool wide;
        bool nearestOnly;
        float distance;
        bool hit;
    };
    // The reach is the pixel count times √2 over the scale, so each pair straddles it: 0.56 lies
    // inside 0.566 and 0.57 outside.
    const Case cases[] = {
        {false, false, 0.56f, true},
        {false, false, 0.57f, false},
        {true, false, 0.98f, true},
        {true, false, 1.00f, false},
        {false, true, 1.41f, true},
        {false, true, 1.42f, false},
        // Wide wins over nearest-only.
        {true, true, 0.98f, true},
        {true, true, 1.00f, false},
    };
    PickFixture f;
    f.add(test::line({0, 0}, {10, 0}));
    for (const Case& c : cases) {
        SCOPED_TRACE("wide " + std::to_string(c.wide) + ", nearest only " + std::to_string(c.nearestOnly) +
                     ", distance " + std::to_string(c.distance));
        const TPointF p(5, c.distance);
        // The arguments are the scene, the index (none here), the point, the snapped point, wide,
        // all layers, insides and nearest only.
        EXPECT_EQ(hitTest(f.scene(), nullptr, p, p, c.wide, true, false, c.nearestOnly).size(), c.hit ? 1u : 0u);
    }
    // hitTolerance takes the view, then wide, then nearest only. At scale 0.5, nearest only
    // reaches 10·√2/0.5 ≈ 28.3 mm.
    EXPECT_FLOAT_EQ(hitTolerance(f.view, false, false), 4 * std::sqrt(2.0f) / 10);
    f.setScale(0.5f);
    EXPECT_FLOAT_EQ(hitTolerance(f.view, false, true), 10 * std::sqrt(2.0f) / 0.5f);
}

TEST(HitTest, WhichShapesCount)
{
    struct Case {
        std::string name;
        std::function<void(PickFixture&)> setUp;
        TPointF point;
        bool allLayers;
        bool insides;
        std::vector<int> expected;  // ids, in the order returned
    };
    // A 10 mm horizontal line on the given layer, which the point (5, 0.1) lies 0.1 mm from.
    const auto lineOn = [](int layer, int id) { return test::line({0, 0}, {10, 0}, {.id = id, .layer = layer}); };
    const Case cases[] = {
        {"last in the document first",
         [&](PickFixture& f) {
             f.add(lineOn(0, 1));
             f.add(lineOn(0, 2));
         },
         {5, 0.1f},
         true,
         false,
         {2, 1}},
        {"a hidden layer is never picked",
         [&](PickFixture& f) {
             f.add(lineOn(2, 1));
             f.add(lineOn(0, 2));
         },
         {5, 0.1f},
         true,
         false,
         {2}},
        {"another layer only with all layers",
         [&](PickFixture& f) {
             f.add(lineOn(1, 1));
             f.add(lineOn(0, 2));
         },
         {5, 0.1f},
         false,
         false,
         {2}},
        {"a hidden line type is never picked, unless the shape carries leather",
         [&](PickFixture& f) {
             f.pallet.entry(5).FIsVisible = false;
             f.add(test::line({0, 0}, {10, 0}, {.id = 1, .pallet = 5}));
             // A catalog GUID marks the shape as carrying leather, which exempts it from its
             // hidden line type.
             f.add(test::line({0, 0}, {10, 0}, {.id = 2, .pallet = 5})).FCatalogGUID = TGUID::create();
         },
         {5, 0.1f},
         true,
         false,
         {2}},
        {"a dot or hole within reach of its centre",
         [&](PickFixture& f) {
             // Worked case: dot 1 is 0.1 mm from the point and the hole about 0.32 mm, both within
             // 0.566. Dot 3 is about 1 mm away, and the later hole comes first in the result.
             f.add(test::dot({5, 0}, 0.2f, {.id = 1}));
             f.add(test::hole({5.3f, 0}, {}, {.id = 2}));
             f.add(test::dot({6, 0}, 0.2f, {.id = 3}));
         },
         {5, 0.1f},
         true,
         false,
         {2, 1}},
        {"a circle by its outline or exactly its centre",
         [&](PickFixture& f) {
             // Circle 3's centre lies 0.1 mm from the point and its outline is far off, so only
             // the exact centre of circle 1 counts.
             f.add(test::circle({0, 0}, 20, {.id = 1}));
             f.add(test::circle({50, 50}, 20, {.id = 2}));
             f.add(test::circle({0.1f, 0}, 20, {.id = 3}));
         },
         {0, 0},
         true,
         false,
         {1}},
        {"text inside its bounds, a template only with insides",
         [&](PickFixture& f) {
             f.add(polyline(TShapeKind::Text, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {.id = 1}));
             f.add(polyline(TShapeKind::Other, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {.id = 2}));
         },
         {5, 5},
         true,
         false,
         {1}},
        {"a template inside with insides",
         [&](PickFixture& f) {
             f.add(polyline(TShapeKind::Text, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {.id = 1}));
             f.add(polyline(TShapeKind::Other, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {.id = 2}));
         },
         {5, 5},
         true,
         true,
         {2, 1}},
        {"the leather simulator picks closed templates only",
         [&](PickFixture& f) {
             // Only the closed template qualifies: the plain line and the open template are
             // skipped.
             f.leatherSimulatorTool = true;
             f.add(lineOn(0, 1));
             f.add(polyline(TShapeKind::Other, {{0, 0}, {10, 0}, {10, 10}}, false, {.id = 2}));
             f.add(polyline(TShapeKind::Other, {{0, 0}, {10, 0}, {10, 10}}, true, {.id = 3}));
         },
         {5, 0.1f},
         true,
         false,
         {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickFixture f;
        c.setUp(f);
        std::vector<int> got;
        for (const THW_Path* s : hitTest(f.scene(), nullptr, c.point, c.point, false, c.allLayers, c.insides, false))
            got.push_back(s->FID);
        EXPECT_EQ(got, c.expected);
    }
}

// Three lines near (10, 0): A ends there, B starts there and is nearest, C passes by.
TEST(HitTest, NearestOnlyKeepsTheNearestAndTheShapesEndingAtTheSnappedPoint)
{
    // From p, B is 0.3 mm away, C 0.35 and A about 0.36. Nearest only keeps B. Snapped to the
    // junction, it also keeps A, which ends there, but not C, which merely passes near it.
    PickFixture f;
    THW_Path& a = f.add(test::line({0, 0}, {10, 0}, {.id = 1}));
    THW_Path& b = f.add(test::line({10, 0}, {10, 10}, {.id = 2}));
    THW_Path& c = f.add(test::line({9, -0.15f}, {11, -0.15f}, {.id = 3}));
    const TPointF p(10.3f, 0.2f);
    const TPointF junction(10, 0);
    struct Case {
        std::string name;
        bool nearestOnly;
        TPointF snapped;
        std::vector<THW_Path*> expected;
    };
    const Case cases[] = {
        {"every hit", false, p, {&c, &b, &a}},
        {"nearest only, unsnapped", true, p, {&b}},
        {"nearest only, snapped to the junction", true, junction, {&b, &a}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(ids(hitTest(f.scene(), nullptr, p, k.snapped, false, true, false, k.nearestOnly)), ids(k.expected));
    }
}

TEST(HitTest, TheNearestHitRemembersItsSegment)
{
    PickFixture f;
    THW_Path& square = f.add(polyline(TShapeKind::Other, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false, {.id = 1}));
    THW_Path& line = f.add(test::line({10.5f, -5}, {10.5f, 15}, {.id = 2}));
    THW_Path& dot = f.add(test::dot({20, 5}, 0.2f, {.id = 3}));
    square.FClickedPathIndex = line.FClickedPathIndex = dot.FClickedPathIndex = -1;

    // Nearer the square's right edge (segment 2) than the line.
    EXPECT_EQ(hitTest(f.scene(), nullptr, {10.2f, 5}, {10.2f, 5}, false, true, false, false).size(), 2u);
    EXPECT_EQ(square.FClickedPathIndex, 2);
    EXPECT_EQ(line.FClickedPathIndex, -1);

    // A dot that is nearest keeps its own index, and the others keep theirs.
    square.FClickedPathIndex = 7;
    // Nearest only at the dot: the dot keeps -1, and the square's 7 is left untouched.
    EXPECT_EQ(ids(hitTest(f.scene(), nullptr, {20.1f, 5}, {20.1f, 5}, false, true, false, true)), ids({&dot}));
    EXPECT_EQ(dot.FClickedPathIndex, -1);
    EXPECT_EQ(square.FClickedPathIndex, 7);
}

// A glyph's curve may end beyond every other point of its outline; the straight edge leaving
// that end must still be found through the index.
TEST(HitTest, IndexFindsAnEdgeLeavingACurveEnd)
{
    PickFixture f;
    auto glyph = test::newShape({.id = 1});
    glyph->FShapeType = TShapeKind::Text;
    glyph->FData.MoveTo({0, 0});
    glyph->FData.CurveTo({1, 0}, {2, 0}, {10, 10});
    glyph->FData.LineTo({3, 0});
    glyph->FData.ClosePath();
    THW_Path& s = f.add(std::move(glyph));
    const TPointF p(9.9f, 9.9f);
    // The plain scan first establishes the expected hit, which the indexed query must then match.
    ASSERT_EQ(ids(hitTest(f.scene(), nullptr, p, p, false, true, false, false)), ids({&s}));
    TPickIndex index;
    EXPECT_EQ(ids(hitTest(f.scene(), &index, p, p, false, true, false, false)), ids({&s}));
}

// --- the snap search's rules ---

// Scale 10: 5 pixels are 0.5 mm.
TEST(SnapSearch, Rules)
{
    // Radius 5 is in pixels, so 0.5 mm at the fixture's scale.
    struct Case {
        std::string name;
        // Fills the document and returns the expected target.
        std::function<std::optional<TPointF>(PickFixture&)> setUp;
        TPointF mouse;
        bool skipSelected = false;
        bool skipHoles = false;
    };
    const auto dot = [](PickFixture& f, TPointF c) -> THW_Path& { return f.add(test::dot(c, 0.1f)); };
    const Case cases[] = {
        {"a candidate exactly at the mouse is ignored, the next one counts",
         [&](PickFixture& f) -> std::optional<TPointF> {
             f.add(test::line({0, 0}, {4, 0}));
             dot(f, {0.3f, 0});
             return TPointF(0.3f, 0);
         },
         {0, 0}},
        {"nothing but the candidate at the mouse",
         [&](PickFixture& f) -> std::optional<TPointF> {
             f.add(test::line({0, 0}, {40, 0}));
             return std::nullopt;
         },
         {0, 0}},
        {"the radius is inclusive",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // The mouse is at (1, 0), so 1.5 lies exactly 0.5 away and is found, while 1.5002
             // lies beyond the radius.
             dot(f, {1.5f, 0});
             return TPointF(1.5f, 0);
         },
         {1, 0}},
        {"beyond the radius",
         [&](PickFixture& f) -> std::optional<TPointF> {
             dot(f, {1.5002f, 0});
             return std::nullopt;
         },
         {1, 0}},
        {"a tie goes to the earlier shape",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // Both dots are 0.3 mm away, so the tie goes to the earlier shape.
             dot(f, {1, 0.3f});
             dot(f, {1, -0.3f});
             return TPointF(1, 0.3f);
         },
         {1, 0}},
        {"a tie goes to the earlier shape, the other way round",
         [&](PickFixture& f) -> std::optional<TPointF> {
             dot(f, {1, -0.3f});
             dot(f, {1, 0.3f});
             return TPointF(1, -0.3f);
         },
         {1, 0}},
        {"a nearer later candidate wins",
         [&](PickFixture& f) -> std::optional<TPointF> {
             dot(f, {1, 0.3f});
             dot(f, {1, -0.2f});
             return TPointF(1, -0.2f);
         },
         {1, 0}},
        {"the first shape's points come before the snap points",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // The dot and the snap point are both 0.25 mm away, and the first shape's points are
             // tried before the snap points.
             dot(f, {2, 0.25f});
             dot(f, {2, -0.25f});
             f.snapPoints = {{2.25f, 0}};
             return TPointF(2, 0.25f);
         },
         {2, 0}},
        {"the snap points come before the second shape's points",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // The far first shape takes the first slot, so the snap point now ties with the
             // second shape and wins.
             dot(f, {50, 50});
             dot(f, {2, -0.25f});
             f.snapPoints = {{2.25f, 0}};
             return TPointF(2.25f, 0);
         },
         {2, 0}},
        {"a skipped shape is not the first",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // The selected shape is skipped, so the dot becomes the first shape and again beats
             // the snap point.
             dot(f, {50, 50}).FSelected = true;
             dot(f, {2, 0.25f});
             f.snapPoints = {{2.25f, 0}};
             return TPointF(2, 0.25f);
         },
         {2, 0},
         true},
        {"snap points without shapes",
         [&](PickFixture& f) -> std::optional<TPointF> {
             f.snapPoints = {{1.2f, 0}};
             return TPointF(1.2f, 0);
         },
         {1, 0}},
        {"an intersection",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // The lines cross at (0, 0), about 0.22 mm from the mouse. Their ends are more than 1
             // mm away.
             f.add(test::line({-1, -1}, {7, 7}));
             f.add(test::line({-7, 7}, {1, -1}));
             f.intersections.recomputeAll(f.doc);
             return TPointF(0, 0);
         },
         {0.2f, 0.1f}},
        {"an intersection of a selected shape, skipping selected shapes",
         [&](PickFixture& f) -> std::optional<TPointF> {
             f.add(test::line({-1, -1}, {7, 7})).FSelected = true;
             f.add(test::line({-7, 7}, {1, -1}));
             f.intersections.recomputeAll(f.doc);
             return std::nullopt;
         },
         {0.2f, 0.1f},
         true},
        {"a selected shape, skipping selected shapes",
         [&](PickFixture& f) -> std::optional<TPointF> {
             dot(f, {1, 0.1f}).FSelected = true;
             dot(f, {1, 0.3f});
             return TPointF(1, 0.3f);
         },
         {1, 0},
         true},
        {"a selected shape, not skipping",
         [&](PickFixture& f) -> std::optional<TPointF> {
             dot(f, {1, 0.1f}).FSelected = true;
             dot(f, {1, 0.3f});
             return TPointF(1, 0.1f);
         },
         {1, 0}},
        {"a hole, skipping holes",
         [&](PickFixture& f) -> std::optional<TPointF> {
             f.add(test::hole({1, 0.1f}, test::diamond(0.05f)));
             dot(f, {1, 0.3f});
             return TPointF(1, 0.3f);
         },
         {1, 0},
         false,
         true},
        {"a hole, not skipping",
         [&](PickFixture& f) -> std::optional<TPointF> {
             f.add(test::hole({1, 0.1f}, test::diamond(0.05f)));
             dot(f, {1, 0.3f});
             return TPointF(1, 0.1f);
         },
         {1, 0}},
        {"a template offers nothing",
         [&](PickFixture& f) -> std::optional<TPointF> {
             f.add(polyline(TShapeKind::Other, {{1, 0.1f}, {5, 0.1f}, {5, 5}}, true));
             return std::nullopt;
         },
         {1, 0}},
        {"text on a circle offers the point a radius right of its start",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // Text with radius 20 starting at (0, 0) offers (20, 0), about 0.22 mm from the
             // mouse. Its outline points are far off.
             THW_Path& text = f.add(polyline(TShapeKind::Text, {{1, 0.1f}, {30, 0.1f}, {30, 5}}, true));
             text.FStartPt = {0, 0};
             text.FTextRadius = 20;
             return TPointF(20, 0);
         },
         {20.2f, 0.1f}},
        {"straight text offers nothing",
         [&](PickFixture& f) -> std::optional<TPointF> {
             f.add(polyline(TShapeKind::Text, {{1, 0.1f}, {30, 0.1f}, {30, 5}}, true));
             return std::nullopt;
         },
         {1, 0}},
        {"a grid node when allowed",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // The grid node (10, 0) lies about 0.22 mm from the mouse, within 0.5.
             f.gridNodes = true;
             return TPointF(10, 0);
         },
         {9.8f, 0.1f}},
        {"no grid node unless allowed",
         [&](PickFixture&) -> std::optional<TPointF> { return std::nullopt; },
         {9.8f, 0.1f}},
        {"a grid node only when nothing else was found",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // The dot is 0.3 mm away, farther than the node, yet it wins because nodes count only
             // when nothing else was found.
             f.gridNodes = true;
             dot(f, {9.5f, 0.1f});
             return TPointF(9.5f, 0.1f);
         },
         {9.8f, 0.1f}},
        {"a grid node at the mouse is ignored",
         [&](PickFixture& f) -> std::optional<TPointF> {
             f.gridNodes = true;
             return std::nullopt;
         },
         {10, 0}},
        {"while shapes are dragged a grid node must lie within a third of the radius",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // 0.22 mm exceeds a third of 0.5 (≈0.167), so no node while dragging. The next case's
             // mouse is about 0.11 mm off, so it gets one.
             f.gridNodes = true;
             f.shapesDragging = true;
             return std::nullopt;
         },
         {9.8f, 0.1f}},
        {"while shapes are dragged a grid node within a third of the radius",
         [&](PickFixture& f) -> std::optional<TPointF> {
             f.gridNodes = true;
             f.shapesDragging = true;
             return TPointF(10, 0);
         },
         {9.9f, 0.05f}},
        {"a curve offers its quarter points",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // At t = 0.5 this curve passes through (5, 7.5), 0.1 mm from the mouse.
             const THW_Path& s = f.add(test::bezier({0, 0}, {0, 10}, {10, 10}, {10, 0}));
             return s.getControlPoints(false, false, true)[3];
         },
         {5, 7.4f}},
        {"a curve being dragged offers only its ends",
         [&](PickFixture& f) -> std::optional<TPointF> {
             // Dragged, the curve offers only its ends, which are far from the mouse, so nothing
             // is found.
             f.add(test::bezier({0, 0}, {0, 10}, {10, 10}, {10, 0})).FSelected = true;
             f.shapesDragging = true;
             return std::nullopt;
         },
         {5, 7.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickFixture f;
        const std::optional<TPointF> expected = c.setUp(f);
        const std::optional<TPointF> found =
            findSnapTarget(f.scene(), nullptr, c.mouse, 5, c.skipSelected, c.skipHoles);
        EXPECT_EQ(found, expected) << describe(found) << " instead of " << describe(expected);
        TPickIndex index;
        const std::optional<TPointF> indexed =
            findSnapTarget(f.scene(), &index, c.mouse, 5, c.skipSelected, c.skipHoles);
        // The indexed search is checked against the plain result, not against the expected one,
        // and bit for bit.
        EXPECT_TRUE(sameBits(indexed, found)) << "indexed: " << describe(indexed);
    }
}

// --- the index against the plain scan ---

// Documents of a few hundred shapes of every kind in a 100 mm square, on three layers (2
// hidden), a hidden line type, selected shapes, intersections and snap points. Ends are often
// placed on other shapes' points, so that ties, shared ends and candidates at the mouse occur.
class RandomPicks {
public:
    explicit RandomPicks(unsigned seed) : rng_(seed) {}

    // Takes the top 24 bits over 2^24, giving values in [lo, hi) in exact float steps.
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng_() >> 8) / 16777216.0f; }
    // Gives 0 to n-1; n must be positive.
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    bool chance(float p) { return uniform(0, 1) < p; }

    // A point some shape offers or passes through, else anywhere.
    TPointF point(const TShapeList& doc)
    {
        // 40% of points fall anywhere, including a 5 mm margin around the square. The rest reuse
        // an existing shape's point, to provoke ties, shared ends and candidates at the mouse.
        if (doc.isEmpty() || chance(0.4f))
            return {uniform(-5, 105), uniform(-5, 105)};
        const THW_Path& s = *doc[below(doc.Count())];
        std::vector<TPointF> offered = s.getControlPoints(true, false, true);
        for (const TPathPoint& p : s.FData.points())
            offered.push_back(p.Point);
        offered.push_back(s.FStartPt);
        offered.push_back(s.FEndPt);
        return offered[static_cast<size_t>(below(static_cast<int>(offered.size())))];
    }

    TPointF near(TPointF p, float reach) { return p + TPointF(uniform(-reach, reach), uniform(-reach, reach)); }

    std::unique_ptr<THW_Path> shape(const TShapeList& doc, int id)
    {
        // 60% of shapes go on layer 0, and 20% each on layers 1 and 2.
        const int layer = below(10) < 6 ? 0 : (chance(0.5f) ? 1 : 2);
        // 10% use line type 5, which fill later hides.
        const test::ShapeStyle style{.id = id, .pallet = chance(0.1f) ? 5 : 2, .layer = layer};
        auto s = test::newShape(style);
        // Of 100, 25 are lines, 12 curves, 12 arcs, 10 ellipses, 8 dots, 13 holes and 20 text or
        // templates.
        const int kind = below(100);
        const TPointF a = point(doc);
        if (kind < 25) {
            s->drawLinePath(a, chance(0.3f) ? point(doc) : near(a, 20));
        } else if (kind < 37) {
            s->drawBezierPath(a, near(a, 15), near(a, 15), chance(0.3f) ? point(doc) : near(a, 20));
        } else if (kind < 49) {
            test::drawArc(*s, near(a, 10), a, uniform(-300, 300));
        } else if (kind < 59) {
            const float w = uniform(1, 25);
            s->drawEllipsePath(a, w, chance(0.6f) ? w : uniform(1, 25));
        } else if (kind < 67) {
            s->drawDotPath(a, uniform(0.2f, 1));
        } else if (kind < 80) {
            s = test::hole(a, test::diamond(uniform(0.3f, 1)), style);
            s->FEndPt = {};  // as the hole builder leaves it: unused
        } else {
            // Text and templates: closed outlines with straight edges and curves, sometimes a
            // curve whose end lies beyond its other points.
            s->FShapeType = chance(0.5f) ? TShapeKind::Text : TShapeKind::Other;
            s->FData.MoveTo(a);
            for (int i = 0, n = 2 + below(4); i < n; ++i) {
                if (chance(0.3f))
                    s->FData.CurveTo(near(a, 4), near(a, 4), near(a, 12));
                else
                    s->FData.LineTo(near(a, 10));
            }
            if (chance(0.8f))
                s->FData.ClosePath();
            s->FStartPt = a;
            s->FEndPt = a;
            s->FCenter = a;
            if (s->FShapeType == TShapeKind::Text && chance(0.4f))
                s->FTextRadius = uniform(1, 15);
        }
        s->FSelected = chance(0.15f);
        // Some hidden-type shapes carry leather, so that exception to the hidden line type is
        // exercised.
        if (s->FPaletteIndex == 5 && chance(0.3f))
            s->FCatalogGUID = TGUID::create();
        return s;
    }

    // Everywhere and nowhere: a shape with a non-finite coordinate is visited by every query.
    std::unique_ptr<THW_Path> brokenLine(const TShapeList& doc, int id)
    {
        return test::line({std::numeric_limits<float>::quiet_NaN(), 5}, point(doc), {.id = id});
    }

    // Moves the shape in place by d, as a drag does.
    static void moveBy(THW_Path& s, TPointF d)
    {
        // Every stored point moves, and the cached boundary is reset. The index is not told.
        s.FData.Translate(d.x, d.y);
        s.FStartPt += d;
        s.FEndPt += d;
        s.FCenter += d;
        s.FBezierCp1 += d;
        s.FBezierCp2 += d;
        s.resetBoundary();
    }

    void fill(PickFixture& f, int count, int& lastId)
    {
        for (int i = 0; i < count; ++i) {
            // Exactly one broken line per fill, placed halfway through.
            auto s = i == count / 2 ? brokenLine(f.doc, ++lastId) : shape(f.doc, ++lastId);
            const int layer = s->FLayerID;
            f.doc.add(std::move(s), layer);
        }
        // After filling, line type 5 is hidden, the intersections are recomputed over the whole
        // list, and six snap points are placed on shape points.
        f.pallet.entry(5).FIsVisible = false;
        f.intersections.recomputeAll(f.doc);
        f.snapPoints.clear();
        for (int i = 0; i < 6; ++i)
            f.snapPoints.push_back(point(f.doc));
    }

    // One random query of each kind, compared between the plain scan and the index.
    void compare(PickFixture& f, TPickIndex& index)
    {
        // Scales span 0.3 to 40 pixels per mm, so the pixel-based reach and radius vary widely in
        // millimetres.
        static constexpr float kScales[] = {0.3f, 1, 4, 10, 40};
        f.setScale(kScales[below(5)]);
        // Layer 1 is active one time in three.
        f.activeLayer = below(3) == 0 ? 1 : 0;
        f.leatherSimulatorTool = chance(0.1f);
        f.gridNodes = chance(0.3f);
        f.shapesDragging = chance(0.2f);
        TPointF p = point(f.doc);
        if (chance(0.5f))
            p = near(p, chance(0.5f) ? 0.05f : 2);
        TPickScene scene = f.scene();
        // Sometimes there are no snap points at all.
        if (chance(0.3f))
            scene.snapPoints = nullptr;

        const float radius = chance(0.5f) ? 5.0f : uniform(1, 12);
        const bool skipSelected = chance(0.5f);
        const bool skipHoles = chance(0.5f);
        const std::optional<TPointF> plainTarget = findSnapTarget(scene, nullptr, p, radius, skipSelected, skipHoles);
        const std::optional<TPointF> indexedTarget = findSnapTarget(scene, &index, p, radius, skipSelected, skipHoles);
        EXPECT_TRUE(sameBits(plainTarget, indexedTarget))
            << "snap at " << describe(p) << ", scale " << f.view.FScale.x << ", radius " << radius << ": "
            << describe(indexedTarget) << " instead of " << describe(plainTarget);

        // 70% of the time the hit test's snapped point is the snap target found, so nearest-only's
        // rule for shapes ending there is exercised.
        const TPointF snapped = plainTarget && chance(0.7f) ? *plainTarget : p;
        const bool wide = chance(0.3f);
        const bool allLayers = chance(0.5f);
        const bool insides = chance(0.3f);
        const bool nearestOnly = chance(0.5f);
        const auto clickedIndexes = [&] {
            std::vector<int> v;
            for (const auto& s : f.doc)
                v.push_back(s->FClickedPathIndex);
            return v;
        };
        // Each shape gets a distinct negative value (-1, -2, and so on), so any write or any swap
        // between shapes shows. Resetting before each run starts both runs alike.
        const auto resetClickedIndexes = [&] {
            for (int i = 0; i < f.doc.Count(); ++i)
                f.doc[i]->FClickedPathIndex = -1 - i;
        };
        resetClickedIndexes();
        const std::vector<THW_Path*> plain = hitTest(scene, nullptr, p, snapped, wide, allLayers, insides, nearestOnly);
        const std::vector<int> plainClicked = clickedIndexes();
        resetClickedIndexes();
        const std::vector<THW_Path*> indexed =
            hitTest(scene, &index, p, snapped, wide, allLayers, insides, nearestOnly);
        const std::string flags = std::string(wide ? " wide" : "") + (allLayers ? " all-layers" : "") +
                                  (insides ? " insides" : "") + (nearestOnly ? " nearest-only" : "");
        EXPECT_EQ(ids(indexed), ids(plain)) << "hit at " << describe(p) << ", scale " << f.view.FScale.x << flags;
        const std::vector<int> indexedClicked = clickedIndexes();
        for (size_t i = 0; i < plainClicked.size(); ++i)
            EXPECT_EQ(indexedClicked[i], plainClicked[i])
                << "clicked segment of shape " << f.doc[static_cast<int>(i)]->FID << ", hit at " << describe(p)
                << flags;
        // Counts come from the plain scan, for the tests' minimum-count checks.
        hits_ += static_cast<int>(plain.size());
        targets_ += plainTarget ? 1 : 0;
    }

    int hits() const { return hits_; }
    int targets() const { return targets_; }

private:
    std::mt19937 rng_;
    int hits_ = 0;
    int targets_ = 0;
};

TEST(PickIndex, MatchesThePlainScanOnRandomDocuments)
{
    // Each seed fills 300 shapes, then runs 400 queries through one reused index.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomPicks gen(seed);
        PickFixture f;
        int lastId = 0;
        gen.fill(f, 300, lastId);
        TPickIndex index;
        for (int i = 0; i < 400; ++i)
            gen.compare(f, index);
        // Enough found for the comparison to mean something.
        EXPECT_GT(gen.hits(), 1000);
        EXPECT_GT(gen.targets(), 200);
    }
}

TEST(PickIndex, FollowsTheDocumentBetweenQueries)
{
    for (unsigned seed : {21u, 22u, 23u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomPicks gen(seed);
        PickFixture f;
        int lastId = 0;
        gen.fill(f, 200, lastId);
        TPickIndex index;
        for (int i = 0; i < 20; ++i)
            gen.compare(f, index);

        // Eighty random edits, each followed by six queries, with the edit kind drawn evenly from
        // 0 to 7.
        for (int step = 0; step < 80; ++step) {
            const int op = gen.below(8);
            SCOPED_TRACE("step " + std::to_string(step) + ", edit " + std::to_string(op));
            THW_Path* s = f.doc[gen.below(f.doc.Count())];
            switch (op) {
            case 0: {  // a drag: announced, then moved in place over several queries
                std::vector<THW_Path*> dragged{s, f.doc[gen.below(f.doc.Count())]};
                // The dragged shapes are announced once, then moved three times with queries in
                // between and no further notice.
                for (THW_Path* d : dragged)
                    index.markChanging(d);
                for (int move = 0; move < 3; ++move) {
                    const TPointF d(gen.uniform(-15, 15), gen.uniform(-15, 15));
                    for (THW_Path* m : dragged)
                        RandomPicks::moveBy(*m, d);
                    for (int q = 0; q < 4; ++q)
                        gen.compare(f, index);
                }
                break;
            }
            case 1:  // drawn
                // Appended without telling the index.
                test::add(f.doc, gen.shape(f.doc, ++lastId));
                break;
            case 2:  // deleted
                // The shape's intersections are removed first, so none refers to the deleted
                // shape.
                f.intersections.removeIntersectionsOf(s);
                f.doc.removeAt(f.doc.indexOf(s));
                break;
            case 3:  // inserted in the middle of the drawing order
                f.doc.insert(gen.below(f.doc.Count() + 1), gen.shape(f.doc, ++lastId));
                break;
            case 4:  // restacked
                f.doc.move(f.doc.indexOf(s), gen.below(f.doc.Count()));
                break;
            case 5:  // a command changed a shape in place, then the index is invalidated
                RandomPicks::moveBy(*s, {gen.uniform(-30, 30), gen.uniform(-30, 30)});
                index.invalidate();
                break;
            case 6: {  // undo: the list rebuilt from copies, some shapes gone
                std::vector<std::unique_ptr<THW_Path>> copies;
                for (int i = 0; i < f.doc.Count(); ++i)
                    if (gen.below(10) != 0)
                        copies.push_back(f.doc[i]->createCopy());
                // The copies are new objects, so the old intersections are cleared rather than
                // kept.
                f.intersections.Clear();
                while (!f.doc.isEmpty())
                    f.doc.removeAt(f.doc.Count() - 1);
                for (auto& c : copies)
                    f.doc.insert(f.doc.Count(), std::move(c));
                index.invalidate();
                break;
            }
            case 7:  // selection, visibility and intersections change without the index
                s->FSelected = !s->FSelected;
                f.doc.setLayerVisible(1, !f.doc.layerVisible(1));
                f.pallet.entry(5).FIsVisible = !f.pallet.entry(5).FIsVisible;
                f.intersections.recomputeAll(f.doc);
                break;
            }
            // Keeps at least 20 shapes, so that below(Count) always has a positive bound and
            // queries have material.
            if (f.doc.Count() < 20)
                test::add(f.doc, gen.shape(f.doc, ++lastId));
            for (int q = 0; q < 6; ++q)
                gen.compare(f, index);
        }
        // Enough found for the comparison to mean something.
        EXPECT_GT(gen.hits(), 800);
        EXPECT_GT(gen.targets(), 200);
    }
}

// The same index asked about another list measures that list.
TEST(PickIndex, AnotherListIsMeasuredAfresh)
{
    // One index alternates between two lists. Ids continue across both fills, so they stay unique.
    RandomPicks gen(31);
    PickFixture first;
    PickFixture second;
    int lastId = 0;
    gen.fill(first, 150, lastId);
    gen.fill(second, 150, lastId);
    TPickIndex index;
    for (int i = 0; i < 60; ++i)
        gen.compare(i % 2 == 0 ? first : second, index);
    // Enough found for the comparison to mean something.
    EXPECT_GT(gen.hits(), 60);
    EXPECT_GT(gen.targets(), 15);
}

}  // namespace
}  // namespace hw
