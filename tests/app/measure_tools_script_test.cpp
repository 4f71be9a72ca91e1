// The centre-line, distance-mark and dimension tools driven by editor scripts (positions in
// millimetres at 10 pixels a millimetre, the grid shown), checked on the project the script saves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

constexpr float kTol = 1e-3f;
// The document's own shapes; the tools' shapes come after them.
constexpr int kLineId = 1;
constexpr int kCircleId = 2;

struct MeasureScript : ::testing::Test {
    test::ScriptSession script;
    TShapeList doc;

    void SetUp() override
    {
        test::add(doc, test::line({10, 10}, {50, 10}, {.id = kLineId}));
        test::add(doc, test::circle({40, 40}, 20, {.id = kCircleId}));
    }

    // Opens the document, runs the gestures, saves and reads back the shapes the tools added.
    test::ScriptSession::Shapes drawn(const std::string& gestures)
    {
        script.open(doc);
        test::ScriptSession::Shapes out;
        for (auto& shape : script.saved(gestures))
            if (shape->FID != kLineId && shape->FID != kCircleId)
                out.push_back(std::move(shape));
        return out;
    }
};

TPointF middle(const THW_Path& s)
{
    return (s.FStartPt + s.FEndPt) / 2;
}

TEST_F(MeasureScript, CenterLinesOnlyBetweenSnapTargets)
{
    // Half-millimetre positions are off every grid node; the line's ends are snap targets.
    const auto shapes = drawn(
        "tool sbCenterLine\nset nbNumDividingCenter 4\nset chkDrawEdges 1\nset nbCenterLineLength 8\n"
        "click 30.5 25.5\nclick 10 10\nclick 30.5 25.5\nclick 25.5 10.3\nclick 50.2 10.1");
    ASSERT_EQ(shapes.size(), 5u);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const float x = 10 + 10 * static_cast<float>(i);
        EXPECT_EQ(shapes[i]->FShapeType, TShapeKind::Line);
        EXPECT_NEAR(shapes[i]->FStartPt.x, x, kTol);
        EXPECT_NEAR(shapes[i]->FEndPt.x, x, kTol);
        EXPECT_NEAR(shapes[i]->FStartPt.y, 14, kTol);
        EXPECT_NEAR(shapes[i]->FEndPt.y, 6, kTol);
    }
    EXPECT_TRUE(drawn("tool sbCenterLine\nclick 10 10\nclick 50 10\nkey Ctrl+Z").empty()) << "one undo step";
}

// The last click lands where the mark before it crosses the line: the line is still the one
// marked.
TEST_F(MeasureScript, DistanceMarksContinueAlongTheShape)
{
    const auto shapes = drawn(
        "tool sbDistMarkLine\nset chkContinuousDistanceMarking 1\nset chkDrawFirstPos 1\n"
        "set nbMarkingDistance 8\nset nbMarkLen 4\nclick 14 10\nclick 30 10\nclick 30 10");
    const float xs[] = {14, 22, 30, 38};
    ASSERT_EQ(shapes.size(), std::size(xs));
    for (size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_NEAR(middle(*shapes[i]).x, xs[i], kTol);
        EXPECT_NEAR(middle(*shapes[i]).y, 10, kTol);
        EXPECT_NEAR(shapes[i]->FStartPt.x, shapes[i]->FEndPt.x, kTol) << "square to the line";
        EXPECT_NEAR((shapes[i]->FEndPt - shapes[i]->FStartPt).length(), 4, kTol);
    }
}

TEST_F(MeasureScript, DimensionsAreSavedWithTheirTextAndArrows)
{
    struct Case {
        const char* name;
        std::string gestures;
        std::string text;
        int lines;
        int arrows;
    };
    const Case cases[] = {
        {"two clicks", "click 10 30\nclick 40 30", "30.0mm", 4, 2},
        {"single line", "key S\nclick 10 30\nclick 40 30", "30.0mm", 3, 2},
        {"arrows only", "key W\nclick 10 30\nclick 40 30", "30.0mm", 2, 2},
        {"a line's length", "click 25.5 10\nclick 25.5 5.5", "40.0mm", 4, 2},
        {"a circle's radius", "click 47.07 32.93\nclick 42.5 40.5", "R=10.0mm", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys change the boxes for good: every case starts from the same options.
        const auto shapes = drawn("tool sbDimensionLine\nset cmbDim_Pallet #05\nset chkDms_SingleLine 0\n"
                                  "set chkDms_ArrowOnly 0\n" + c.gestures);
        int lines = 0;
        int arrows = 0;
        int texts = 0;
        for (const auto& s : shapes) {
            EXPECT_TRUE(s->FIsDimensionLine);
            EXPECT_EQ(s->FPaletteIndex, 4);
            EXPECT_EQ(s->FDash, TStrokeDash::Solid);
            if (s->FShapeType == TShapeKind::Text) {
                ++texts;
                EXPECT_EQ(s->FText, c.text);
            } else {
                EXPECT_EQ(s->FShapeType, TShapeKind::Line);
                ++lines;
                arrows += s->FShowArrowSt + s->FShowArrowEd;
            }
        }
        EXPECT_EQ(texts, 1);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(arrows, c.arrows);
    }
}

}  // namespace
}  // namespace hw
