// Turning, scaling and mirroring single shapes: what each kind keeps (a text stays editable in
// place, an arc runs the other way in a mirror, a hole's blade follows the mirror), and the
// editor turning a circle scaled unevenly into the curves of an ellipse.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "canvas/editor.h"
#include "canvas/shape_transforms.h"
#include "model/hw_path.h"
#include "stitching/hole_builders.h"
#include "stitching/pricking_iron.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/fake_text_layout.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// The tolerance for exact-looking transforms; re-laid-out outlines get a looser 0.01.
constexpr float kNear = 0.001f;

// Only the bounding boxes' corners are compared, not each point of the outlines.
void expectSameOutline(const THW_Path& actual, const THW_Path& expected, float eps)
{
    const TRectF a = actual.FData.GetBounds();
    const TRectF b = expected.FData.GetBounds();
    test::expectNear(a.topLeft(), b.topLeft(), eps, "top left");
    test::expectNear(a.bottomRight(), b.bottomRight(), eps, "bottom right");
}

// A text laid out again from what the record keeps must land where the transform put it, or
// the next edit of its words makes it jump.
TEST(ShapeTransforms, TextLaidOutAgainAfterATransformStaysWhereItWas)
{
    const test::FakeTextLayout layout;
    struct Case {
        const char* name;
        float radius;
        std::function<void(THW_Path&)> transform;
    };
    const Case cases[] = {
        {"turned", 0, [](THW_Path& s) { rotateShape(s, {0, 0}, 30, false); }},
        {"turned twice", 0, [](THW_Path& s) { rotateShape(s, {0, 0}, 30, false); rotateShape(s, {5, 5}, 45, false); }},
        {"scaled", 0, [](THW_Path& s) { scaleShape(s, {0, 0}, 2, 2, false); }},
        {"on a circle, turned", 15, [](THW_Path& s) { rotateShape(s, {0, 0}, 30, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = test::newShape();
        text->drawTextPath(layout, "Leder", {10, 20}, 10, 0, "Sans", c.radius, 1);
        // As the text tool keeps it: the point the words are laid out from.
        text->FStartPt = {10, 20};
        c.transform(*text);
        auto again = test::newShape();
        again->drawTextPath(layout, text->FText, text->FStartPt, text->FFontSize, text->FRotation,
                            text->FFontFamily, text->FTextRadius, text->FTextStretch);
        expectSameOutline(*again, *text, 0.01f);
    }
}

TEST(ShapeTransforms, ScalingATextScalesItsFontByTheMeanFactor)
{
    const test::FakeTextLayout layout;
    auto text = test::newShape();
    text->drawTextPath(layout, "Ab", {0, 0}, 10, 0, "Sans", 0, 1);
    // Scaling by 2 in x and 1 in y gives a font factor of the mean 1.5, so size 10 becomes 15.
    ASSERT_TRUE(scaleShape(*text, {0, 0}, 2, 1, false));
    EXPECT_NEAR(text->FFontSize, 15, kNear);
}

TEST(ShapeTransforms, AMirroredArcRunsTheOtherWayAndEndsWhereItsOutlineEnds)
{
    auto arc = test::arc({20, 20}, {30, 20}, 90);
    // The arc, centred at (20, 20), runs from (30, 20) to (20, 30). Mirrored across the y axis, x
    // changes sign, giving (-30, 20) to (-20, 30), and the turning flips to -90.
    mirrorShape(*arc, {0, 0}, {0, 1});
    EXPECT_NEAR(arc->FSweepAngle, -90, kNear);
    test::expectNear(arc->FStartPt, {-30, 20}, kNear, "start");
    test::expectNear(arc->FEndPt, {-20, 30}, kNear, "end");
    // The stored end must also match the outline's last point, or edits that start from the end
    // would drift.
    test::expectNear(arc->FData.LastPoint(), arc->FEndPt, 0.01f, "outline's end");
}

TEST(ShapeTransforms, AHolesBladeFollowsTheMirror)
{
    struct Case {
        float rotation;
        bool horizontal;
        float expected;
    };
    // Mirroring across the y axis maps r to 180 − r: 30 gives 150, 0 gives 180, 200 gives -20,
    // read as 340. Mirroring across the x axis maps r to −r: 30 gives 330, -30 gives 30. All
    // expected values lie in [0, 360).
    const Case cases[] = {{30, true, 150}, {30, false, 330}, {0, true, 180}, {0, false, 0}, {200, true, 340},
                          {-30, false, 30}};
    const auto iron = std::make_shared<TPrickingIron>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotation) + (c.horizontal ? " horizontal" : " vertical"));
        auto hole = test::hole({10, 5}, {});
        createStitchPath(*hole, {10, 5}, false, iron, c.rotation, 0);
        const TPointF along = c.horizontal ? TPointF(0, 1) : TPointF(1, 0);
        mirrorShape(*hole, {0, 0}, along);
        EXPECT_NEAR(hole->FRotation, c.expected, kNear);
        test::expectNear(hole->FCenter, c.horizontal ? TPointF(-10, 5) : TPointF(10, -5), kNear, "centre");
    }
}

TEST(ShapeTransforms, HolesTurnOnTheSpotOrAboutTheCentre)
{
    const auto iron = std::make_shared<TPrickingIron>();
    for (const bool inPlace : {true, false}) {
        auto hole = test::hole({10, 0}, {});
        createStitchPath(*hole, {10, 0}, false, iron, 0, 0);
        // Turning 90 about (0, 0) moves the centre (10, 0) to (0, 10) unless turned in place; the
        // hole's own rotation becomes 90 either way.
        rotateShape(*hole, {0, 0}, 90, inPlace);
        EXPECT_NEAR(hole->FRotation, 90, kNear);
        test::expectNear(hole->FCenter, inPlace ? TPointF(10, 0) : TPointF(0, 10), kNear, "centre");
    }
}

TEST(ShapeTransforms, ACircleScaledUnevenlyBecomesTheFourCurvesOfAnEllipse)
{
    test::EditorFixture f;
    TEditor& e = f.editor;
    // The circle is given as 20 across: the bounds below have the unscaled y half-extent of 10.
    e.FDocument.addShape(test::circle({50, 50}, 20, {.id = -1}));
    e.commit();
    e.actSelectAllExecute();
    // After scaling by 1.5 in x, the x half-extent is 15 and the y half-extent stays 10. The
    // bounds stay centred on (50, 50), and an ELLIPSE cannot hold that shape, so it becomes four
    // selected curves.
    ASSERT_TRUE(e.scaleSelection(1.5f, 1, true));
    ASSERT_EQ(e.PathList().Count(), 4);
    TRectF bounds;
    bool first = true;
    for (const auto& s : e.PathList()) {
        EXPECT_EQ(s->FShapeType, TShapeKind::Bezier);
        EXPECT_TRUE(s->FSelected);
        bounds = first ? s->boundary() : bounds.united(s->boundary());
        first = false;
    }
    test::expectNear(bounds.topLeft(), {35, 40}, 0.01f, "top left");
    test::expectNear(bounds.bottomRight(), {65, 60}, 0.01f, "bottom right");
    // Undo brings back the single ELLIPSE, so the replacement was one undo step.
    ASSERT_TRUE(e.commands.execute("actUndo"));
    ASSERT_EQ(e.PathList().Count(), 1);
    EXPECT_EQ(e.PathList()[0]->FShapeType, TShapeKind::Ellipse);
}

TEST(ShapeTransforms, IntersectionsFollowTheTurnedShapes)
{
    test::EditorFixture f;
    TEditor& e = f.editor;
    e.FDocument.addShape(test::line({0, 0}, {40, 0}, {.id = -1}));
    e.FDocument.addShape(test::line({10, -10}, {10, 10}, {.id = -1}));
    // The lines (0, 0)–(40, 0) and (10, -10)–(10, 10) cross once, at (10, 0).
    ASSERT_EQ(e.FIntersections().Count(), 1);
    e.PathList()[0]->FSelected = true;
    // About its middle (20, 0): upright at x = 20, clear of the other line.
    ASSERT_TRUE(e.rotateSelection(90, true));
    EXPECT_EQ(e.FIntersections().Count(), 0);
    ASSERT_TRUE(e.rotateSelection(-90, true));
    ASSERT_EQ(e.FIntersections().Count(), 1);
    test::expectNear(e.FIntersections()[0]->FPoint, {10, 0}, kNear, "crossing");
}

}  // namespace
}  // namespace hw
