// The offset support marks of a selected curve: orange lines across it, as long as the offset
// distance to each side, only while the curve is selected and its marks are switched on.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "canvas/editor.h"
#include "canvas/renderer.h"
#include "model/hw_path.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

constexpr TAlphaColor kSupportColor = 0xFFFFA500;

TEST(BezierOffsetSupportPaint, MarksCrossASelectedCurveWithItsFlagOnly)
{
    struct Case {
        const char* name;
        bool selected;
        bool flag;
        bool marks;
    };
    const Case cases[] = {
        {"selected with the flag", true, true, true},
        {"selected without the flag", true, false, false},
        {"the flag on an unselected curve", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDialogs dialogs;
        TEditor editor{dialogs, nullptr};
        editor.FView.FShowGrid = false;
        editor.FView.FScale = {10, 10};
        editor.FView.FOffset = {0, 0};
        if (!editor.controls.has("nbOffsetDist"))
            editor.controls.declareNumber("nbOffsetDist", 3);
        editor.controls.setNumber("nbOffsetDist", 2);
        THW_Path* curve = editor.FDocument.addShape(
            test::bezier({10, 20}, {20, 20}, {30, 20}, {40, 20}, {.id = editor.FDocument.newId()}));
        curve->FSelected = c.selected;
        curve->FShowBezierOffsetSupport = c.flag;
        test::RecordingCanvas canvas{800, 600};
        editor.pboxPaint(canvas);
        const auto marks = canvas.where([](const test::CanvasCall& call) {
            return call.op == test::CanvasOp::StrokeLine && call.color == kSupportColor;
        });
        if (!c.marks) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        ASSERT_GE(marks.size(), 2u);
        for (const test::CanvasCall* m : marks) {
            // Upright across the level curve, 2 mm (20 pixels) to each side.
            EXPECT_NEAR(m->points[0].x, m->points[1].x, 0.01f);
            EXPECT_NEAR(std::fabs(m->points[0].y - m->points[1].y), 40, 0.01f);
            EXPECT_NEAR((m->points[0].y + m->points[1].y) / 2, 200, 0.01f);
            EXPECT_EQ(m->stroke.thickness, 1.0f);
        }
        EXPECT_NEAR(marks.front()->points[0].x, 100, 0.01f);
        EXPECT_NEAR(marks.back()->points[0].x, 400, 0.01f);
    }
}

} // namespace
} // namespace hw
