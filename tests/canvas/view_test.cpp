/*
 * Checks how the view converts between screen pixels and world millimetres and how it chooses a
 * scale and offset. The examples here fit world = (screen - offset) / scale, rounded to a
 * thousandth of a millimetre. A snap search can replace that result unless Ctrl is held. Each test
 * builds a TViewState with viewAt and then calls one free function on it: a conversion,
 * gridStepFor, zoomAboutMouse, viewAll or applyBackgroundMode. Round trips through worldToScreen
 * check the inverse, and the background test checks that the view and the palette switch together.
 */
#include "canvas/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// Uses one scale for both axes, and every test relies on that; the canvas defaults to 800 x 600
// pixels.
TViewState viewAt(float scale, TPointF offset, float width = 800, float height = 600)
{
    TViewState v;
    v.FScale = {scale, scale};
    v.FOffset = offset;
    v.canvasWidth = width;
    v.canvasHeight = height;
    return v;
}

TEST(ViewTransform, ScreenToWorldRoundsToMicrometresAndInvertsWorldToScreen)
{
    struct Case {
        float scale;
        TPointF offset;
        TPointF screen;
        TPointF world;
    };
    // Worked example: scale 7 and offset (-13, 4) take screen (0, 0) to ((0 + 13) / 7, (0 - 4) /
    // 7) = (1.857, -0.571) after rounding.
    const Case cases[] = {
        {10, {0, 0}, {100, 50}, {10, 5}},
        {10, {100, 50}, {0, 0}, {-10, -5}},
        {3, {0, 0}, {1, 2}, {0.333f, 0.667f}},
        {7, {-13, 4}, {0, 0}, {1.857f, -0.571f}},
        {0.5f, {400, 300}, {401, 299}, {2, -2}},
    };
    for (const Case& c : cases) {
        const TViewState v = viewAt(c.scale, c.offset);
        const TPointF w = screenToWorld(v, c.screen);
        EXPECT_FLOAT_EQ(w.x, c.world.x) << c.scale;
        EXPECT_FLOAT_EQ(w.y, c.world.y) << c.scale;
        const TPointF back = worldToScreen(v, w);
        // Rounding moves the world point by up to 0.0005 mm, which is 0.0005 * scale pixels back
        // on screen; the 1e-4 covers float error.
        EXPECT_NEAR(back.x, c.screen.x, 0.0005f * c.scale + 1e-4f);
        EXPECT_NEAR(back.y, c.screen.y, 0.0005f * c.scale + 1e-4f);
    }
}

TEST(ViewTransform, SnapTargetWinsUnlessCtrlIsHeld)
{
    TViewState v = viewAt(10, {0, 0});
    float radiusAsked = 0;
    // Records the radius it is asked for and always offers (7, 8), so the test can tell a snapped
    // result from a computed one.
    const TSnapSearch search = [&](TPointF, float radius) -> std::optional<TPointF> {
        radiusAsked = radius;
        return TPointF{7, 8};
    };
    EXPECT_EQ(screenToWorld(v, {101, 99}, search), TPointF(7, 8));
    EXPECT_EQ(radiusAsked, kSnapRadiusPixels);
    v.FLastShiftState.ctrl = true;
    // With Ctrl held the snap is skipped, and (101, 99) / 10 gives the plain (10.1, 9.9).
    EXPECT_EQ(screenToWorld(v, {101, 99}, search), TPointF(10.1f, 9.9f));
    v.FLastShiftState.ctrl = false;
    const TSnapSearch nothing = [](TPointF, float) -> std::optional<TPointF> { return std::nullopt; };
    EXPECT_EQ(screenToWorld(v, {101, 99}, nothing), TPointF(10.1f, 9.9f));
}

TEST(ViewTransform, VisibleWorldRectSpansTheCanvas)
{
    // The canvas corners (0, 0) and (800, 600), minus the offset (100, 50) and divided by 10, give
    // (-10, -5) and (70, 55).
    const TRectF r = visibleWorldRect(viewAt(10, {100, 50}, 800, 600));
    EXPECT_FLOAT_EQ(r.Left, -10);
    EXPECT_FLOAT_EQ(r.Top, -5);
    EXPECT_FLOAT_EQ(r.Right, 70);
    EXPECT_FLOAT_EQ(r.Bottom, 55);
}

TEST(ViewTransform, GridStepIsTheFirstRungAtLeastTenPixelsLong)
{
    struct Case {
        float scale;
        float step;
    };
    // The rungs are 0.1, 0.5, 1, 5, 10, 50, 100, 500 and 1000 mm. At scale 99 the rung 0.1 gives
    // 9.9 pixels, short of 10, so the step is 0.5.
    const Case cases[] = {
        {10, 1},    // 0.1 gives 1 pixel, 0.5 gives 5, 1 gives 10
        {200, 0.1f}, {100, 0.1f}, {99, 0.5f}, {20, 0.5f}, {19.9f, 1},
        {2, 5},     {1.9f, 10}, {1, 10},
        // A big sheet seen whole: the ladder goes on past 10 mm.
        {0.99f, 50}, {0.5f, 50}, {0.2f, 50}, {0.19f, 100}, {0.1f, 100}, {0.099f, 500}, {0.02f, 500},
        {0.019f, 1000}, {0.001f, 1000},  // nothing reaches 10 pixels: the last rung
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(gridStepFor(c.scale), c.step) << c.scale;
}

TEST(ViewTransform, WheelZoomKeepsThePointUnderTheMouseWithinTheLimits)
{
    struct Case {
        float scale;
        int delta;
        float expected;
    };
    // A notch multiplies the scale by 2^(delta / 500), and the result is clamped to [0.5, 200].
    // For example, 0.55 * 2^-0.24 = 0.466 is raised to 0.5.
    const Case cases[] = {
        {10, 120, 11.809f},   // one notch: 2^(120/500)
        {10, -120, 8.468f},
        {190, 120, 200},      // not 224.4
        {200, 120, 200},
        {0.55f, -120, 0.5f},
        {0.5f, -360, 0.5f},
        {10, 500, 20},
    };
    for (const Case& c : cases) {
        TViewState v = viewAt(c.scale, {123, -45});
        v.FLastMousePos = {317, 211};
        // Records the world point under the mouse so the test can check that the zoom keeps it
        // under the same pixel.
        const TPointF before = screenToWorld(v, v.FLastMousePos);
        zoomAboutMouse(v, c.delta);
        EXPECT_NEAR(v.FScale.x, c.expected, 0.001f) << c.scale << " " << c.delta;
        EXPECT_EQ(v.FScale.x, v.FScale.y);
        // The anchor itself is rounded to a micrometre.
        const float tolerance = 0.0005f * v.FScale.x + 1e-3f;
        const TPointF under = worldToScreen(v, before);
        EXPECT_NEAR(under.x, 317, tolerance) << c.scale << " " << c.delta;
        EXPECT_NEAR(under.y, 211, tolerance) << c.scale << " " << c.delta;
    }
}

TEST(ViewTransform, ShapesBoundsTakeCurvePointsOfAllButLines)
{
    // An empty list has no bounds rather than a zero rectangle.
    EXPECT_FALSE(shapesBounds({}));

    // The curve's outline bulges above its ends and counts (its path is flattened to lines).
    auto curve = test::bezier({0, 0}, {3, -5}, {7, -5}, {10, 0});
    auto l = test::line({-2, 1}, {4, 6});
    const std::optional<TRectF> b = shapesBounds({curve.get(), l.get()});
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->Left, -2);
    // At t = 0.5 the cubic's y is 0.375 * (-5) * 2 = -3.75, so the bounds follow the curve itself
    // and not its control points at -5.
    EXPECT_FLOAT_EQ(b->Top, -3.75f);
    EXPECT_FLOAT_EQ(b->Right, 10);
    EXPECT_FLOAT_EQ(b->Bottom, 6);
}

TEST(ViewTransform, ViewAllFitsTheDocumentBothWaysAtOneDecimalAndCentresIt)
{
    struct Case {
        const char* name;
        std::optional<TRectF> bounds;
        float width, height;
        float scale;
        TPointF offset;
    };
    // The bounds grow by a 5 mm margin on each side and the scale is the smaller of the two fits.
    // The offset centres the bounds and is rounded to whole pixels: for the line, 400 - 112 * 3.8
    // = -25.6 becomes -26.
    const Case cases[] = {
        {"empty document", std::nullopt, 800, 600, 10, {0, 0}},
        // A dot fits a 10 x 10 mm area: min(800, 600) / 10 = 60.
        {"single dot", TRectF(20, 30, 20, 30), 800, 600, 60, {-800, -1500}},
        // 210 x 110 mm with the margin: 800 / 210 = 3.81 -> 3.8, never up to 3.9 (819 pixels).
        {"line", TRectF(12, 22, 212, 122), 800, 600, 3.8f, {-26, 26}},
        // The wheel's upper limit does not apply: 3000 / 11 = 272.73 -> 272.7.
        {"large canvas", TRectF(1, 1, 2, 2), 3000, 3000, 272.7f, {1091, 1091}},
        // A big pattern, taller than the canvas allows at 0.6: 850 / 1588 = 0.535 -> 0.5.
        {"tall pattern", TRectF(0, 0, 1583, 1578), 1400, 850, 0.5f, {304, 30}},
        // Metres of drawing on a small canvas: hundredths.
        {"very large drawing", TRectF(0, 0, 9000, 100), 800, 600, 0.08f, {40, 296}},
        // A canvas not laid out yet must not give scale 0 (every conversion would divide by it).
        {"zero-sized canvas", TRectF(12, 12, 100, 100), 0, 0, kMinViewAllScale, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TViewState v = viewAt(3, {77, 88}, c.width, c.height);
        viewAll(v, c.bounds);
        EXPECT_FLOAT_EQ(v.FScale.x, c.scale);
        EXPECT_FLOAT_EQ(v.FScale.y, c.scale);
        EXPECT_FLOAT_EQ(v.FOffset.x, c.offset.x);
        EXPECT_FLOAT_EQ(v.FOffset.y, c.offset.y);
        // A document without bounds or a canvas of zero size has no area that could be checked
        // against the canvas.
        if (!c.bounds || c.width == 0)
            continue;
        // The drawing and its 5 mm margin lie within the canvas, whole pixels allowed for.
        const TPointF topLeft = worldToScreen(v, c.bounds->topLeft() - TPointF(5, 5));
        const TPointF bottomRight = worldToScreen(v, c.bounds->bottomRight() + TPointF(5, 5));
        EXPECT_GE(topLeft.x, -0.5f);
        EXPECT_GE(topLeft.y, -0.5f);
        EXPECT_LE(bottomRight.x, c.width + 0.5f);
        EXPECT_LE(bottomRight.y, c.height + 0.5f);
    }
}

// 0.9 mm across plus 10 mm of margin is 10.9 mm, and 600 / 10.9 = 55.04 is floored to 55. The
// offsets are 400 - 20 * 55 and 300 - 30 * 55.
TEST(ViewTransform, ViewAllOfADotFitsItsOutline)
{
    // The dot's outline (radius 0.45) counts: 10.9 mm across with the margin, 600 / 10.9 -> 55.
    auto d = test::dot({20, 30}, 0.45f);
    TViewState v = viewAt(1, {0, 0});
    viewAll(v, shapesBounds({d.get()}));
    EXPECT_FLOAT_EQ(v.FScale.x, 55);
    EXPECT_FLOAT_EQ(v.FOffset.x, -700);
    EXPECT_FLOAT_EQ(v.FOffset.y, -1350);
}

TEST(ViewTransform, BackgroundModeSetsTheColourScheme)
{
    struct Case {
        bool black;
        TAlphaColor background, ruler, grid, handle, drawing, centerline, mandala, rulerColor, rulerText, offsetTemp;
    };
    const TAlphaColor white = 0xFFF8F8F8;
    const Case cases[] = {
        {true, 0xFF000000, 0xFF303030, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF00FFFF, 0xFFFFC0CB, 0xFFFFFFFF, 0xFFFFA500,
         0xFFFFFFFF, 0xFFFF00FF},
        {false, white, white, 0xFF000000, 0xFF666666, 0xFF00BBBB, 0xFFFF4500, 0xFFA9A9A9, 0xFFFF8C00, 0xFF333333,
         0xFFBB00BB},
    };
    for (const Case& c : cases) {
        TViewState v;
        TLinePalette palette;
        applyBackgroundMode(v, palette, !c.black, white);
        // The mode is set to its opposite first, so each expected colour has to come from this
        // call and not from the initial state.
        applyBackgroundMode(v, palette, c.black, white);
        EXPECT_EQ(v.FIsBlackBackgroundMode, c.black);
        EXPECT_EQ(palette.isBlackBackgroundMode(), c.black);
        EXPECT_EQ(v.backgroundColor, c.background) << c.black;
        EXPECT_EQ(v.rulerBackgroundColor, c.ruler) << c.black;
        EXPECT_EQ(v.gridColor, c.grid) << c.black;
        EXPECT_EQ(v.FHandleColor, c.handle) << c.black;
        EXPECT_EQ(v.FColor_Drawing, c.drawing) << c.black;
        EXPECT_EQ(v.FColor_Centerline, c.centerline) << c.black;
        EXPECT_EQ(v.FMandalaSectionColor, c.mandala) << c.black;
        // These colours are the same in both modes.
        EXPECT_EQ(v.FMandalaSectionColor2, 0xFFFF0000u);
        EXPECT_EQ(v.FStrokeDefs.RulerColor, c.rulerColor) << c.black;
        EXPECT_EQ(v.FStrokeDefs.RulerTextColor, c.rulerText) << c.black;
        EXPECT_EQ(v.FStrokeDefs.OffsetTempColor, c.offsetTemp) << c.black;
        EXPECT_EQ(v.FStrokeDefs.SelectionColor, 0xFFFF5500u);
        EXPECT_EQ(v.FStrokeDefs.RulerPathColor, 0xFF0000FFu);
        // The stitching-hole colour comes from the palette's own entry for the mode, not from a
        // fixed constant.
        const TDrawPalette& holes = palette.entry(kStitchingHolePaletteIndex);
        EXPECT_EQ(v.FColor_StitchingHole, c.black ? holes.FColor_BlackMode : holes.FColor_WhiteMode);
    }
}

}  // namespace
}  // namespace hw
