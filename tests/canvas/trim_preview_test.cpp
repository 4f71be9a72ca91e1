// The notch preview of the trim tool: while the first point waits, the paint shows the depth
// line and the two arms of the notch a click at the mouse would make, in screen pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "canvas/editor.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

constexpr TAlphaColor kDepthColor = 0xFF0000FF;
constexpr TAlphaColor kArmColor = 0xFFFFFF00;

struct NotchPreview : ::testing::Test, test::EditorFixture {
    NotchPreview()
    {
        editor.FDocument.addShape(test::line({0, 20}, {40, 20}, {.id = 1}));
        editor.sbToolsClick("sbTrimming");
        editor.controls.setNumber("nbNotchDepth", 2);
        editor.controls.setNumber("nbNotchAngle", 90);
        editor.controls.setChecked("chkTrim_NotchMode", true);
    }

    // The preview's lines of that colour, as (from, to) in pixels.
    std::vector<std::pair<TPointF, TPointF>> linesOf(TAlphaColor color)
    {
        test::RecordingCanvas canvas(1000, 800);
        editor.pboxPaint(canvas);
        std::vector<std::pair<TPointF, TPointF>> out;
        for (const test::CanvasCall* c : canvas.ofOp(test::CanvasOp::StrokeLine))
            if (c->stroke.color == color)
                out.emplace_back(c->points[0], c->points[1]);
        return out;
    }
};

void expectLine(const std::pair<TPointF, TPointF>& actual, TPointF from, TPointF to)
{
    EXPECT_NEAR(actual.first.x, from.x, 0.05f);
    EXPECT_NEAR(actual.first.y, from.y, 0.05f);
    EXPECT_NEAR(actual.second.x, to.x, 0.05f);
    EXPECT_NEAR(actual.second.y, to.y, 0.05f);
}

TEST_F(NotchPreview, FollowsTheMouseOnlyWhileTheFirstPointWaits)
{
    hover({20, 30});
    EXPECT_TRUE(linesOf(kArmColor).empty()) << "no preview before the first click";

    click({20, 20});
    // 45 degrees each side, 1.5 times the depth long: 3 mm, 30 pixels.
    const float d = 30 * std::numbers::sqrt2_v<float> / 2;
    struct Case {
        TPointF mouse;  // mm
        TPointF tip;    // pixels
        TPointF arm1, arm2;
    };
    const Case cases[] = {
        {{20, 30}, {200, 220}, {200 + d, 220 - d}, {200 - d, 220 - d}},
        {{20, 10}, {200, 180}, {200 - d, 180 + d}, {200 + d, 180 + d}},
        // At the first point itself the notch points along (-1, 0).
        {{20, 20}, {220, 200}, {220 - d, 200 - d}, {220 - d, 200 + d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouse.x << ", " << c.mouse.y);
        hover(c.mouse);
        const auto depth = linesOf(kDepthColor);
        const auto arms = linesOf(kArmColor);
        ASSERT_EQ(depth.size(), 1u);
        ASSERT_EQ(arms.size(), 2u);
        expectLine(depth[0], {200, 200}, c.tip);
        expectLine(arms[0], c.tip, c.arm1);
        expectLine(arms[1], c.tip, c.arm2);
    }
    EXPECT_EQ(editor.PathList().Count(), 1) << "the preview adds nothing";

    editor.FormKeyDown({vkEscape, 0, {}});
    EXPECT_TRUE(linesOf(kArmColor).empty()) << "Escape drops the point and the preview";
}

}  // namespace
}  // namespace hw
