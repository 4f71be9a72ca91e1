// What the stitch tool paints while a row is under way: the circle the next press reaches, the
// holes it would make, or the route a click would fill.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "stitching/pricking_iron.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

constexpr TAlphaColor kReachColor = 0xFFADFF2F;

// A line from (10, 10) to (90, 10) and a diamond iron of 4 mm with five blades; 10 pixels a
// millimetre, origin in the corner.
struct StitchPreviewFixture : test::EditorFixture {
    StitchPreviewFixture()
    {
        editor.FDocument.addShape(test::line({10, 10}, {90, 10}, {.id = 1}));
        auto iron = std::make_shared<TPrickingIron>();
        iron->FBladeType = "D";
        iron->FPitch = 4;
        iron->FWidth = 0.8f;
        iron->FHeight = 2.2f;
        iron->FAngle = 32;
        editor.choosePrickingIron(iron, 5);
        editor.sbToolsClick("sbStitch");
    }
};

TEST(StitchToolPreview, TheNextPressShowsItsReachAndHoles)
{
    struct Case {
        const char* name;
        bool shift;
        size_t holes;
    };
    for (const Case& c : {Case{"the first press from the origin", false, 5}, Case{"Shift leaves out the first", true, 4}}) {
        SCOPED_TRACE(c.name);
        StitchPreviewFixture f;
        f.click({10, 10});
        TShiftState held;
        held.shift = c.shift;
        f.editor.pboxMouseMove(StitchPreviewFixture::at({30, 10}, held));
        test::RecordingCanvas canvas(1000, 800);
        f.editor.pboxPaint(canvas);

        // Four pitches round the origin: the iron's last blade reaches that far.
        const auto reach = canvas.where([](const test::CanvasCall& k) {
            return k.op == test::CanvasOp::StrokeEllipse && k.stroke.color == kReachColor &&
                   k.stroke.thickness == 0.8f;
        });
        ASSERT_EQ(reach.size(), 1u) << canvas.dump();
        EXPECT_FLOAT_EQ(reach[0]->radius(), 160);
        EXPECT_FLOAT_EQ(reach[0]->center().x, 100);
        EXPECT_FLOAT_EQ(reach[0]->center().y, 100);
        // The one point offered for the next click: a pitch along the line, ringed.
        const auto offered = canvas.where([](const test::CanvasCall& k) {
            return k.op == test::CanvasOp::StrokeEllipse && k.stroke.color == kReachColor &&
                   k.stroke.thickness == 1.5f;
        });
        ASSERT_EQ(offered.size(), 1u) << canvas.dump();
        EXPECT_FLOAT_EQ(offered[0]->center().x, 140);
        EXPECT_FLOAT_EQ(offered[0]->center().y, 100);

        const TAlphaColor hole = f.editor.FPalette.entry(kStitchingHolePaletteIndex).color();
        const auto dots = canvas.where([&](const test::CanvasCall& k) {
            return k.op == test::CanvasOp::FillEllipse && k.color == hole && k.opacity == 0.6f;
        });
        const auto outlines = canvas.where([&](const test::CanvasCall& k) {
            return k.op == test::CanvasOp::StrokePath && k.stroke.color == hole && k.stroke.thickness == 1.5f &&
                   k.opacity == 0.7f;
        });
        ASSERT_EQ(dots.size(), c.holes) << canvas.dump();
        ASSERT_EQ(outlines.size(), c.holes);
        // One pitch apart along the row, ending four pitches from the origin.
        EXPECT_FLOAT_EQ(dots.back()->center().x, 260);
        for (size_t i = 0; i < dots.size(); ++i) {
            EXPECT_FLOAT_EQ(dots[i]->radius(), 3);
            EXPECT_FLOAT_EQ(dots[i]->center().y, 100);
            EXPECT_NEAR(outlines[i]->center().x, dots[i]->center().x, 0.5);
        }
        // The preview adds nothing to the document.
        EXPECT_EQ(f.editor.PathList().Count(), 1);
    }
}

TEST(StitchToolPreview, ThePointARouteReachesShowsTheRouteInsteadOfAPress)
{
    StitchPreviewFixture f;
    f.click({10, 10});
    const TAlphaColor routeColour = f.editor.FView.FStrokeDefs.RulerPathColor;
    const TAlphaColor hole = f.editor.FPalette.entry(kStitchingHolePaletteIndex).color();
    struct Painted {
        std::vector<test::CanvasCall> route;
        size_t holes = 0;
        size_t reach = 0;
    };
    const auto paint = [&](TPointF mouse) {
        f.editor.pboxMouseMove(StitchPreviewFixture::at(mouse));
        test::RecordingCanvas canvas(1000, 800);
        f.editor.pboxPaint(canvas);
        Painted out;
        for (const test::CanvasCall* k : canvas.where([&](const test::CanvasCall& k) {
                 return k.op == test::CanvasOp::StrokePath && k.stroke.color == routeColour;
             }))
            out.route.push_back(*k);
        out.holes = canvas.where([&](const test::CanvasCall& k) {
                              return k.op == test::CanvasOp::FillEllipse && k.color == hole && k.opacity == 0.6f;
                          }).size();
        out.reach = canvas.where([](const test::CanvasCall& k) {
                              return k.op == test::CanvasOp::StrokeEllipse && k.stroke.color == kReachColor &&
                                     k.stroke.thickness == 0.8f;
                          }).size();
        return out;
    };
    const Painted off = paint({50, 30});
    EXPECT_TRUE(off.route.empty());
    EXPECT_EQ(off.holes, 5u);
    // The line's far end: a click there walks the route, so no straight press is shown off the
    // seam towards it.
    const Painted end = paint({90, 10});
    ASSERT_EQ(end.route.size(), 1u);
    EXPECT_FLOAT_EQ(end.route[0].bounds.Left, 100);
    EXPECT_FLOAT_EQ(end.route[0].bounds.Right, 900);
    EXPECT_EQ(end.holes, 0u);
    EXPECT_EQ(end.reach, 1u);
}

}  // namespace
}  // namespace hw
