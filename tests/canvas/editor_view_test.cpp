/*
 * These tests drive the canvas editor's view handling through its mouse, wheel and key entry
 * points and check the view state, status line and hooks that result. `ViewFixture` puts the
 * editor on an 800 × 600 canvas and replaces each hook with a counter or recorder. At the default
 * scale of 10, screen pixel (200, 100) reads as world (20, 10). Wheel steps that rotate or scale
 * the selection stay pending, without an undo step, until a modifier key is released or they are
 * flushed. The status line shows the mouse position in world units and any pending steps.
 */
#include "canvas/editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/hw_path.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// The fields run in the order shift, ctrl, alt, as `kShift` and `kCtrl` show.
constexpr TShiftState kNone{};
constexpr TShiftState kShift{true, false, false};
constexpr TShiftState kCtrl{false, true, false};
constexpr TShiftState kAlt{false, false, true};
constexpr TShiftState kCtrlShift{true, true, false};
constexpr TShiftState kShiftAlt{true, false, true};
constexpr TShiftState kCtrlAlt{false, true, true};

// An editor on an 800 x 600 canvas with its hooks counted.
struct ViewFixture {
    test::ScriptedDialogs dialogs;
    TEditor editor{dialogs, nullptr};
    TViewState& view = editor.FView;
    int commits = 0;
    int canvasRepaints = 0;
    int rulerRepaints = 0;
    std::vector<float> rotations;
    std::vector<float> scalings;
    std::vector<TPointF> rightClicks;
    int middleClicks = 0;
    int selectionRefreshes = 0;

    ViewFixture()
    {
        editor.FDocument.onCommit = [this] { ++commits; };
        // A request with `rulersOnly` set counts as a ruler repaint; any other request counts as a
        // full canvas repaint.
        editor.onRequestRepaint = [this](bool rulersOnly) { ++(rulersOnly ? rulerRepaints : canvasRepaints); };
        editor.onWheelRotateSelection = [this](float degrees) { rotations.push_back(degrees); };
        editor.onWheelScaleSelection = [this](float factor) { scalings.push_back(factor); };
        editor.onPopupMenu = [this](const std::string&, TPointF at) { rightClicks.push_back(at); };
        editor.onCanvasMiddleClick = [this] { ++middleClicks; };
        editor.onRefreshSelectionState = [this] { ++selectionRefreshes; };
        // This canvas size is what the view-all test fits the drawing into.
        editor.setCanvasSize(800, 600);
    }

    // By default the wheel turns at the canvas centre, which also becomes the mouse position the
    // status line reads.
    void wheel(int delta, TShiftState shift, TPointF at = {400, 300})
    {
        editor.pboxMouseWheel({at, delta, shift});
    }
    void press(TMouseButton b, TPointF at) { editor.pboxMouseDown({at, b, {}}); }
    // Every move reports the left button with no modifiers, so a move alone never counts as a
    // modifier drag.
    void move(TPointF at) { editor.pboxMouseMove({at, TMouseButton::Left, {}}); }
    void release(TMouseButton b, TPointF at) { editor.pboxMouseUp({at, b, {}}); }
    void keyDown(int key, TShiftState shift = {}) { editor.FormKeyDown({key, 0, shift}); }
    void keyUp(int key, TShiftState shift = {}) { editor.FormKeyUp({key, 0, shift}); }

    THW_Path* add(std::unique_ptr<THW_Path> s, bool selected)
    {
        s->FSelected = selected;
        return editor.FDocument.addShape(std::move(s));
    }
    // Each style gets a fresh document id, so two shapes never share one.
    test::ShapeStyle pen(float thickness)
    {
        return {.id = editor.FDocument.newId(),
                .pallet = 1,
                .color = 0xFFFFFFFF,
                .thickness = thickness,
                .dash = TStrokeDash::Solid};
    }
    THW_Path* addLine(TPointF a, TPointF b, float thickness = 1, bool selected = false)
    {
        return add(test::line(a, b, pen(thickness)), selected);
    }
    THW_Path* addDot(TPointF c, float thickness, bool selected)
    {
        return add(test::dot(c, 0.45f, pen(thickness)), selected);
    }
};

TEST(EditorView, WheelActsByModifiers)
{
    struct Case {
        const char* name;
        TShiftState shift;
        bool reversed;
        int delta;
        TPointF offsetChange;
        float scale;
        int rotateSteps, scaleSteps;
        std::vector<float> rotations, scalings;
    };
    // Zooming in multiplies the scale by about 1.181, and the reversed option divides by it: 10 /
    // 1.181 ≈ 8.468. Shift pans sideways by half the delta, truncated, so 120 gives 60 and -121
    // gives -60. Shift+Alt pans vertically with the sign flipped. Ctrl and Ctrl+Shift record one
    // signed rotate or scale step per notch.
    const Case cases[] = {
        {"zoom in", kNone, false, 120, {}, 11.81f, 0, 0, {}, {}},
        {"zoom reversed", kNone, true, 120, {}, 8.468f, 0, 0, {}, {}},
        {"pan right", kShift, false, 120, {60, 0}, 10, 0, 0, {}, {}},
        {"pan reversed", kShift, true, 120, {-60, 0}, 10, 0, 0, {}, {}},
        {"pan truncates toward zero", kShift, false, -121, {-60, 0}, 10, 0, 0, {}, {}},
        {"pan up", kShiftAlt, false, 120, {0, -60}, 10, 0, 0, {}, {}},
        {"pan down", kShiftAlt, false, -121, {0, 60}, 10, 0, 0, {}, {}},
        {"rotate counter-clockwise", kCtrl, false, 120, {}, 10, -1, 0, {-1}, {}},
        {"rotate reversed", kCtrl, true, 120, {}, 10, 1, 0, {1}, {}},
        {"scale up", kCtrlShift, false, 120, {}, 10, 0, 1, {}, {1.01f}},
        {"scale down", kCtrlShift, false, -120, {}, 10, 0, -1, {}, {0.99f}},
        {"no movement", kCtrl, false, 0, {}, 10, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        f.editor.FOptions.FReverseMouseWheelZoomDirection = c.reversed;
        f.view.FOffset = {100, 100};
        f.wheel(c.delta, c.shift);
        EXPECT_NEAR(f.view.FScale.x, c.scale, 0.001f) << c.name;
        // Only the cases that keep the scale at 10 carry an expected offset change, so the offset
        // is compared only for them.
        if (c.scale == 10) {
            EXPECT_FLOAT_EQ(f.view.FOffset.x, 100 + c.offsetChange.x) << c.name;
            EXPECT_FLOAT_EQ(f.view.FOffset.y, 100 + c.offsetChange.y) << c.name;
        }
        // The pending step counters hold the signed number of notches not yet committed, which is
        // why `commits` stays 0 in every case.
        EXPECT_EQ(f.view.FRequireSnapshotRotate, c.rotateSteps) << c.name;
        EXPECT_EQ(f.view.FRequireSnapshotScale, c.scaleSteps) << c.name;
        EXPECT_EQ(f.rotations, c.rotations) << c.name;
        EXPECT_EQ(f.scalings, c.scalings) << c.name;
        EXPECT_EQ(f.commits, 0) << c.name;
    }
}

TEST(EditorView, WheelRotationsBecomeOneUndoStepOnKeyRelease)
{
    ViewFixture f;
    f.move({200, 100});
    // Each +120 rotates by -1, so three up and one down leave a pending net of -2. The status line
    // shows that as "Rotate: -2".
    for (int delta : {120, 120, 120, -120})
        f.wheel(delta, kCtrl, {200, 100});
    EXPECT_EQ(f.editor.statusLine(), "Scale 10, Pos: (20, 10);  Rotate: -2");
    EXPECT_EQ(f.commits, 0);

    // Releasing Ctrl commits all pending rotation as one undo step and clears it from the status
    // line. Releasing an ordinary key like 'A' commits nothing.
    f.keyUp(vkControl);
    EXPECT_EQ(f.commits, 1);
    EXPECT_EQ(f.editor.statusLine(), "Scale 10, Pos: (20, 10)");
    f.keyUp('A');
    EXPECT_EQ(f.commits, 1);

    // Steps that cancel out still changed the shapes on the way: one step as well.
    f.wheel(120, kCtrlShift);
    // These wheel steps come at the default (400, 300), which moves the readout to (40, 30). One
    // scale step and one rotate step are now pending.
    f.wheel(120, kCtrl);
    EXPECT_EQ(f.editor.statusLine(), "Scale 10, Pos: (40, 30);  Rotate: -1; Scale: 1");
    // A flush reports true only when there were pending steps to commit, so the second flush finds
    // nothing and adds no commit.
    EXPECT_TRUE(f.editor.flushPendingWheelSteps());
    EXPECT_FALSE(f.editor.flushPendingWheelSteps());
    EXPECT_EQ(f.commits, 2);
}

TEST(EditorView, AltWheelStepsTheThicknessOfSelectedLines)
{
    struct Case {
        const char* name;
        int delta;
        std::vector<float> before;
        std::vector<float> after;
        int commits;
    };
    // Shapes: three selected lines, a selected dot, an unselected line.
    const Case cases[] = {
        {"grow", 120, {19.5f, 20, 2, 2, 2}, {20, 20, 2.5f, 2, 2}, 1},
        {"shrink", -120, {1, 1.5f, 20, 2, 2}, {1, 1, 19.5f, 2, 2}, 1},
        {"all at the limit", 120, {20, 20, 20, 2, 2}, {20, 20, 20, 2, 2}, 0},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        std::vector<THW_Path*> shapes = {
            f.addLine({0, 0}, {10, 0}, c.before[0], true), f.addLine({0, 5}, {10, 5}, c.before[1], true),
            f.addLine({0, 9}, {10, 9}, c.before[2], true), f.addDot({3, 3}, c.before[3], true),
            f.addLine({0, 20}, {10, 20}, c.before[4], false)};
        f.wheel(c.delta, kAlt);
        for (size_t i = 0; i < shapes.size(); ++i)
            EXPECT_FLOAT_EQ(shapes[i]->FThickness, c.after[i]) << c.name << " shape " << i;
        EXPECT_EQ(f.commits, c.commits) << c.name;
        // The Alt wheel acts only on thickness; the zoom stays at 10.
        EXPECT_FLOAT_EQ(f.view.FScale.x, 10) << c.name;
    }
}

TEST(EditorView, RightOrMiddleDragPansAndAClickDoesNot)
{
    struct Case {
        const char* name;
        TMouseButton button;
        std::vector<TPointF> moves;
        TPointF release;
        TPointF offset;
        int rightClicks, middleClicks;
    };
    // The view pans by the full drag distance, for example (100, 100) to (130, 90) gives (30,
    // -10). A move of one pixel counts as a drag, but half a pixel still counts as a click. Only a
    // right click opens the popup, only a middle click fires the middle-click hook, and a left
    // drag never pans.
    const Case cases[] = {
        {"right drag", TMouseButton::Right, {{110, 100}, {130, 90}}, {130, 90}, {30, -10}, 0, 0},
        {"middle drag", TMouseButton::Middle, {{90, 140}}, {90, 140}, {-10, 40}, 0, 0},
        {"one pixel is a drag", TMouseButton::Right, {{101, 100}}, {101, 100}, {1, 0}, 0, 0},
        {"right click", TMouseButton::Right, {}, {100, 100}, {0, 0}, 1, 0},
        {"jitter under a pixel", TMouseButton::Right, {{100.5f, 100}}, {100.5f, 100}, {0, 0}, 1, 0},
        {"middle click", TMouseButton::Middle, {}, {100, 100}, {0, 0}, 0, 1},
        {"left drag", TMouseButton::Left, {{150, 150}}, {150, 150}, {0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        // With something selected a right click opens the selection's menu.
        f.addLine({200, 200}, {210, 200}, 1, true);
        f.press(c.button, {100, 100});
        for (TPointF m : c.moves)
            f.move(m);
        f.release(c.button, c.release);
        // Whether the press was a drag or a click, the release always ends screen dragging.
        EXPECT_FALSE(f.view.FIsScreenDragging) << c.name;
        EXPECT_FLOAT_EQ(f.view.FOffset.x, c.offset.x) << c.name;
        EXPECT_FLOAT_EQ(f.view.FOffset.y, c.offset.y) << c.name;
        EXPECT_EQ(static_cast<int>(f.rightClicks.size()), c.rightClicks) << c.name;
        EXPECT_EQ(f.middleClicks, c.middleClicks) << c.name;
    }
}

TEST(EditorView, MouseMovesRepaintOnlyTheRulersUnlessTheViewChanges)
{
    ViewFixture f;
    // The counters are zeroed so that only the requests the following steps make are counted.
    f.canvasRepaints = f.rulerRepaints = 0;
    f.move({10, 10});
    EXPECT_EQ(f.canvasRepaints, 0);
    EXPECT_EQ(f.rulerRepaints, 1);

    f.press(TMouseButton::Right, {10, 10});
    f.move({20, 10});
    // A right-button drag moves the view, so the move now needs a full canvas repaint rather than
    // the rulers alone.
    EXPECT_EQ(f.canvasRepaints, 1);

    // The measuring ruler follows the mouse.
    f.release(TMouseButton::Right, {20, 10});
    // 'S' shows the measuring ruler, so a plain move now repaints the whole canvas as well.
    f.keyDown('S');
    f.canvasRepaints = 0;
    f.move({30, 10});
    EXPECT_EQ(f.canvasRepaints, 1);
}

TEST(EditorView, ArrowKeysPanByFiftyPixels)
{
    struct Case {
        int key;
        bool reversed;
        TPointF change;
    };
    // Each arrow moves the offset by 50 pixels, and the reverse option flips the direction.
    const Case cases[] = {
        {vkRight, false, {50, 0}}, {vkLeft, false, {-50, 0}}, {vkDown, false, {0, 50}}, {vkUp, false, {0, -50}},
        {vkRight, true, {-50, 0}}, {vkLeft, true, {50, 0}},   {vkDown, true, {0, -50}}, {vkUp, true, {0, 50}},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        f.editor.FOptions.FReverseCursorKeyGridAreaMove = c.reversed;
        f.move({200, 100});
        const std::string status = f.editor.statusLine();
        f.keyDown(c.key);
        EXPECT_EQ(f.view.FOffset, c.change) << c.key << " " << c.reversed;
        // The mouse is taken along: the readout still names the same world point.
        EXPECT_EQ(f.view.FLastMousePos, TPointF(200, 100) + c.change) << c.key;
        // The offset and the stored mouse position move by the same pixels, so the world point in
        // the readout, such as (20, 10), stays the same.
        EXPECT_EQ(f.editor.statusLine(), status);
    }
}

TEST(EditorView, CtrlArrowKeysNudgeTheSelectionInstead)
{
    struct Case {
        int key;
        TShiftState shift;
        TPointF by;
    };
    // Ctrl nudges by 1, adding Shift by 0.1 and adding Alt by 0.01. With all three held, the step
    // is 0.1, so Shift wins over Alt.
    const Case cases[] = {
        {vkRight, kCtrl, {1, 0}},          {vkLeft, kCtrl, {-1, 0}},
        {vkDown, kCtrlShift, {0, 0.1f}},   {vkUp, kCtrlAlt, {0, -0.01f}},
        {vkUp, TShiftState{true, true, true}, {0, -0.1f}},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        THW_Path* line = f.addLine({10, 10}, {20, 10}, 1, true);
        f.keyDown(c.key, c.shift);
        EXPECT_EQ(line->FStartPt, TPointF(10, 10) + c.by) << c.key;
        EXPECT_EQ(line->FEndPt, TPointF(20, 10) + c.by) << c.key;
        // Each nudge is exactly one undo step, and the view offset stays at zero.
        EXPECT_EQ(f.commits, 1) << "one undo step";
        EXPECT_EQ(f.view.FOffset, TPointF(0, 0));
    }
}

TEST(EditorView, ViewAllFromTheCommandAndItsShortcut)
{
    ViewFixture f;
    f.view.FScale = {33, 33};
    f.view.FOffset = {12, 34};
    // Resetting the view restores scale 10 and offset zero without an undo step, and refreshes the
    // selection state once.
    ASSERT_TRUE(f.editor.commands.execute("actResetView"));
    EXPECT_EQ(f.view.FScale, TPointF(10, 10));
    EXPECT_EQ(f.view.FOffset, TPointF(0, 0));
    EXPECT_EQ(f.selectionRefreshes, 1);

    // 110 x 60 mm with the margin on 800 x 600: 800 / 110 = 7.27 -> 7.2, in the middle.
    f.addLine({2, 2}, {102, 52});
    f.keyDown('R', kCtrl);
    EXPECT_FLOAT_EQ(f.view.FScale.x, 7.2f);
    EXPECT_FLOAT_EQ(f.view.FOffset.x, 26);  // (800 - 110 x 7.2) / 2 + 3 x 7.2
    EXPECT_FLOAT_EQ(f.view.FOffset.y, 106);  // (600 - 60 x 7.2) / 2 + 3 x 7.2
    EXPECT_EQ(f.selectionRefreshes, 2);
    // Fitting the view to the drawing changes only the view, so no undo step is made.
    EXPECT_EQ(f.commits, 0);
}

TEST(EditorView, GridKeyAndCommand)
{
    ViewFixture f;
    EXPECT_TRUE(f.view.FShowGrid);
    f.keyDown('G');
    EXPECT_FALSE(f.view.FShowGrid);
    f.keyDown('G', kAlt);  // not the grid key with a modifier
    EXPECT_FALSE(f.view.FShowGrid);
    f.editor.commands.execute("actShowHideGrid");
    EXPECT_TRUE(f.view.FShowGrid);
}

TEST(EditorView, BackgroundModesAreARadioGroup)
{
    ViewFixture f;
    const TCommand* black = f.editor.commands.find("actSetGridBackgroundBlack");
    const TCommand* white = f.editor.commands.find("actSetGridBackgroundWhite");
    // Both commands must have a `checked` callback before it can be called. Exactly one of them
    // reports checked at a time, and black is the default.
    ASSERT_TRUE(black && white && black->checked && white->checked);
    EXPECT_TRUE(black->checked());
    EXPECT_FALSE(white->checked());
    EXPECT_EQ(f.view.backgroundColor, 0xFF000000u);

    f.editor.commands.execute("actSetGridBackgroundWhite");
    EXPECT_FALSE(black->checked());
    EXPECT_TRUE(white->checked());
    EXPECT_EQ(f.view.backgroundColor, f.editor.FOptions.FWhiteBGColor);
    EXPECT_FALSE(f.editor.FPalette.isBlackBackgroundMode());
    // In white mode, the stitching-hole colour comes from the palette entry's white-mode colour.
    EXPECT_EQ(f.view.FColor_StitchingHole, f.editor.FPalette.entry(kStitchingHolePaletteIndex).FColor_WhiteMode);

    f.editor.commands.execute("actSetGridBackgroundBlack");
    EXPECT_TRUE(black->checked());
    EXPECT_TRUE(f.editor.FPalette.isBlackBackgroundMode());
}

TEST(EditorView, MeasuringRulerStartsAtTheSnapTargetOrTheMouse)
{
    ViewFixture f;
    f.move({100, 50});
    f.keyDown('S');
    EXPECT_TRUE(f.view.FShowRuler);
    // The ruler starts at the mouse's world point: (100, 50) / 10 gives (10, 5).
    EXPECT_EQ(f.view.FRulerRealSt, TPointF(10, 5));

    // F moves the start to where the mouse (or its snap target) is now.
    f.move({300, 200});
    f.view.FStickyExists = true;
    f.view.FStickyPoint = {31, 19};
    f.keyDown('F');
    // With a sticky point present, F takes the sticky point instead of the raw mouse position,
    // which would be (30, 20).
    EXPECT_EQ(f.view.FRulerRealSt, TPointF(31, 19));

    f.keyDown('S');
    EXPECT_FALSE(f.view.FShowRuler);
    f.editor.commands.execute("actShowHideScale");
    EXPECT_TRUE(f.view.FShowRuler);
    // Showing the ruler again through the command keeps the last start point rather than taking
    // the mouse position.
    EXPECT_EQ(f.view.FRulerRealSt, TPointF(31, 19));
    f.keyDown(vkEscape);
    EXPECT_FALSE(f.view.FShowRuler);

    // F does nothing to a hidden ruler.
    f.view.FStickyPoint = {1, 1};
    f.keyDown('F');
    // F did not move the start to (1, 1) here because the ruler is hidden.
    EXPECT_EQ(f.view.FRulerRealSt, TPointF(31, 19));
}

TEST(EditorView, SnapTargetUnderTheMouseIsStickyUnlessCtrlIsHeld)
{
    ViewFixture f;
    f.addLine({12.5f, 4.25f}, {60, 4.25f});  // its start lies 3.2 pixels from the mouse
    f.move({123, 45});
    ASSERT_TRUE(f.view.FStickyExists);
    EXPECT_EQ(f.view.FStickyPoint, TPointF(12.5f, 4.25f));
    EXPECT_EQ(f.editor.statusLine(), "Scale 10, Pos: (12.5, 4.25)<Sticky>");
    EXPECT_EQ(screenToWorld(f.editor, {123, 45}, true), TPointF(12.5f, 4.25f));
    // Without snapping, the raw point is (123, 45) / 10, which is (12.3, 4.5).
    EXPECT_EQ(screenToWorld(f.editor, {123, 45}, false), TPointF(12.3f, 4.5f));
    // Elsewhere than under the mouse the sticky point does not apply.
    EXPECT_EQ(screenToWorld(f.editor, {200, 45}, true), TPointF(20, 4.5f));
    f.view.FLastShiftState = kCtrl;
    // With Ctrl held, the sticky point is ignored even right under the mouse.
    EXPECT_EQ(screenToWorld(f.editor, {123, 45}, true), TPointF(12.3f, 4.5f));
}

TEST(EditorView, MouseMoveKeepsTheStickyStateFromTheSnapSearch)
{
    ViewFixture f;
    // A target near (100, 100) only.
    f.editor.snapSearch = [](TPointF screen, float radius) -> std::optional<TPointF> {
        if ((screen - TPointF(100, 100)).length() <= radius)
            return TPointF(10, 10);
        return std::nullopt;
    };
    struct Step {
        TPointF mouse;
        bool sticky;
        bool canvasRepaint;
    };
    // The canvas repaints only when the snap target appears or disappears. Moving while the same
    // target stays in reach repaints nothing.
    const Step steps[] = {
        {{50, 50}, false, false},
        {{103, 100}, true, true},   // appears
        {{104, 100}, true, false},  // same target
        {{120, 100}, false, true},  // disappears
    };
    for (const Step& s : steps) {
        f.canvasRepaints = 0;
        f.move(s.mouse);
        EXPECT_EQ(f.view.FStickyExists, s.sticky) << s.mouse.x;
        EXPECT_EQ(f.canvasRepaints > 0, s.canvasRepaint) << s.mouse.x;
    }
    f.move({103, 100});
    // While the target is in reach, the readout shows the snap point rather than the raw (10.3,
    // 10).
    EXPECT_EQ(f.editor.statusLine(), "Scale 10, Pos: (10, 10)<Sticky>");
}

TEST(EditorView, ReleasingShiftForgetsTheModifiers)
{
    ViewFixture f;
    f.keyDown(vkShift, kShift);
    EXPECT_TRUE(f.view.FLastShiftState.shift);
    f.canvasRepaints = 0;
    // Releasing Shift clears every remembered modifier, not just Shift, and requests one canvas
    // repaint.
    f.keyUp(vkShift);
    EXPECT_EQ(f.view.FLastShiftState, kNone);
    EXPECT_EQ(f.canvasRepaints, 1);
}

}  // namespace
}  // namespace hw
