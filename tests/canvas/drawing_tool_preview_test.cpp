// The rubber bands the line and rectangle tools paint while the mouse moves after the first
// click: where they end, how they are stroked and what the readouts say.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "canvas/editor.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/editor_fixture.h"

namespace hw {
namespace {

struct PreviewFixture : test::EditorFixture {
    // The dotted strokes in the drawing colour: the rubber band.
    std::vector<test::CanvasCall> paintRubberBand(test::RecordingCanvas& canvas)
    {
        editor.pboxPaint(canvas);
        std::vector<test::CanvasCall> out;
        for (const test::CanvasCall* c : canvas.where([&](const test::CanvasCall& c) {
                 return c.op == test::CanvasOp::StrokePath && c.stroke.dash == TStrokeDash::Dot &&
                        c.stroke.color == editor.FView.FColor_Drawing;
             }))
            out.push_back(*c);
        return out;
    }

    static bool hasText(const test::RecordingCanvas& canvas, const std::string& text)
    {
        return !canvas.where([&](const test::CanvasCall& c) { return c.op == test::CanvasOp::Text && c.text == text; })
                    .empty();
    }
};

TEST(DrawingToolPreview, LineFollowsTheMouseWithItsLength)
{
    PreviewFixture f;
    f.editor.sbToolsClick("sbLine");
    f.click({10, 10});
    f.editor.pboxMouseMove(PreviewFixture::at({13, 14}));
    test::RecordingCanvas canvas;
    const auto band = f.paintRubberBand(canvas);
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0].points.front(), TPointF(100, 100));
    EXPECT_EQ(band[0].points.back(), TPointF(130, 140));
    EXPECT_FLOAT_EQ(band[0].stroke.thickness, 1.5f * f.editor.FPalette.FCurrentThickness);
    EXPECT_TRUE(PreviewFixture::hasText(canvas, "5.00mm"));

    // Shift held on the move: the band is as the click would make it.
    f.editor.pboxMouseMove(PreviewFixture::at({30, 14}, {.shift = true}));
    test::RecordingCanvas shifted;
    const auto level = f.paintRubberBand(shifted);
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0].points.back(), TPointF(300, 100));
}

TEST(DrawingToolPreview, RectangleShowsFourSidesWithWidthAndHeight)
{
    PreviewFixture f;
    f.editor.sbToolsClick("sbRect");
    test::RecordingCanvas before;
    EXPECT_TRUE(f.paintRubberBand(before).empty());
    f.click({10, 10});
    f.editor.pboxMouseMove(PreviewFixture::at({40, 30}));
    test::RecordingCanvas canvas;
    EXPECT_EQ(f.paintRubberBand(canvas).size(), 4u);
    EXPECT_TRUE(PreviewFixture::hasText(canvas, "Width=30.00mm"));
    EXPECT_TRUE(PreviewFixture::hasText(canvas, "Height=20.00mm"));
    // Escape drops the corner: no band any more.
    f.editor.FormKeyDown({vkEscape, 0, {}});
    test::RecordingCanvas after;
    EXPECT_TRUE(f.paintRubberBand(after).empty());
}

// Near the canvas's right and bottom edges the readout goes to the other side of the mouse, its
// lines kept together and in order, rather than being cut off.
TEST(DrawingToolPreview, ReadoutStaysOnTheCanvasBesideTheMouse)
{
    struct Case {
        const char* where;
        TPointF mouse;  // mm; the canvas is 100 x 80
        bool right, below;
    };
    const Case cases[] = {
        {"middle", {50, 40}, true, true},
        {"right edge", {99, 40}, false, true},
        {"bottom edge", {50, 79}, true, false},
        {"bottom right corner", {99, 79}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        PreviewFixture f;
        f.editor.sbToolsClick("sbRect");
        f.click({10, 10});
        f.editor.pboxMouseMove(PreviewFixture::at(c.mouse));
        test::RecordingCanvas canvas(1000, 800);
        f.editor.pboxPaint(canvas);
        const auto texts = canvas.where([](const test::CanvasCall& call) {
            return call.op == test::CanvasOp::Text &&
                   (call.text.starts_with("Width=") || call.text.starts_with("Height="));
        });
        ASSERT_EQ(texts.size(), 2u) << canvas.dump();
        const TRectF& width = texts[0]->bounds;
        const TRectF& height = texts[1]->bounds;
        EXPECT_TRUE(texts[0]->text.starts_with("Width="));
        for (const TRectF& r : {width, height}) {
            EXPECT_GE(r.Left, 0);
            EXPECT_GE(r.Top, 0);
            EXPECT_LE(r.Right, 1000);
            EXPECT_LE(r.Bottom, 800);
            EXPECT_EQ(r.Left > c.mouse.x * 10, c.right);
            EXPECT_EQ(r.Top > c.mouse.y * 10, c.below);
        }
        EXPECT_EQ(width.Left, height.Left);
        EXPECT_LT(width.Bottom, height.Bottom);
    }
}

// The dimension under way shows the arrows it will have, drawn solid so that they read as arrows.
TEST(DrawingToolPreview, DimensionShowsItsArrowheads)
{
    PreviewFixture f;
    f.editor.sbToolsClick("sbDimensionLine");
    f.editor.controls.setChecked("chkDms_SingleLine", true);
    f.click({10, 10});
    f.editor.pboxMouseMove(PreviewFixture::at({40, 10}));
    test::RecordingCanvas canvas;
    f.editor.pboxPaint(canvas);
    const auto barbs = canvas.where([&](const test::CanvasCall& c) {
        return c.op == test::CanvasOp::StrokeLine && c.stroke.dash == TStrokeDash::Solid &&
               c.stroke.color == f.editor.FView.FColor_Drawing;
    });
    // Two barbs at each end of the single line.
    EXPECT_EQ(barbs.size(), 4u);
}

}  // namespace
}  // namespace hw
