// The dot, circle/ellipse, Bézier and arc tools driven by editor scripts (positions in
// millimetres), each drawing checked on the project the script saves.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/hw_path.h"
#include "tests/support/script_session.h"

namespace hw {
namespace {

using Shapes = test::ScriptSession::Shapes;

// Distance in double precision, so float positions can be compared within a tolerance.
double dist(TPointF a, TPointF b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// Reduces the saved shapes to their kinds, in order, so one assertion checks both the sequence and
// the count.
std::vector<TShapeKind> kinds(const Shapes& shapes)
{
    std::vector<TShapeKind> out;
    for (const auto& s : shapes)
        out.push_back(s->FShapeType);
    return out;
}

TEST(ShapeToolsScript, DrawingsAreSavedAsTheirShapes)
{
    using K = TShapeKind;
    // check runs only after kinds has matched exactly, so it may index the shapes it expects
    // without bounds tests.
    struct Case {
        const char* name;
        std::string script;
        std::vector<TShapeKind> kinds;
        std::function<void(const Shapes&)> check;
    };
    const Case cases[] = {
        {"dots", "tool sbDot\nclick 10 10\nclick 20 15", {K::Dot, K::Dot},
         [](const Shapes& s) {
             EXPECT_EQ(s[0]->FCenter, TPointF(10, 10));
             EXPECT_EQ(s[1]->FCenter, TPointF(20, 15));
             // No size is set in this script, and the second dot is saved with width 0.9.
             EXPECT_FLOAT_EQ(s[1]->FWidth, 0.9f);
         }},
        {"sizes 0.02 apart are a circle",
         "set chkEllipseXlen 1\nset nbEllipseXlen 20\nset chkEllipseYlen 1\nset nbEllipseYlen 19.98\n"
         "tool sbCircle\nclick 50 50\nclick 70 70",
         {K::Ellipse},
         [](const Shapes& s) {
             // With both length boxes checked, the sizes come from nbEllipseXlen and
             // nbEllipseYlen, not from the drag. Sizes of 20 and 19.98 differ by 0.02 and are
             // saved as one 20 by 20 ellipse.
             EXPECT_EQ(s[0]->FCenter, TPointF(50, 50));
             EXPECT_FLOAT_EQ(s[0]->FWidth, 20);
             EXPECT_FLOAT_EQ(s[0]->FHeight, 20);
         }},
        {"sizes 0.04 apart are four curves",
         "set chkEllipseXlen 1\nset nbEllipseXlen 20\nset chkEllipseYlen 1\nset nbEllipseYlen 19.96\n"
         "tool sbCircle\nclick 50 50\nclick 70 70",
         {K::Bezier, K::Bezier, K::Bezier, K::Bezier},
         [](const Shapes& s) {
             // From the left end over the top, each curve starting where the last one ended.
             EXPECT_EQ(s[0]->FStartPt, TPointF(40, 50));
             // The top of the outline is half of 19.96 above the centre row, at 50 - 9.98, so y
             // grows downward.
             EXPECT_NEAR(s[0]->FEndPt.y, 50 - 9.98, 1e-4);
             // Two curves reach the right end, 50 + 10 = 60, so each curve covers a quarter of the
             // ellipse.
             EXPECT_EQ(s[1]->FEndPt, TPointF(60, 50));
             for (size_t i = 1; i < s.size(); ++i)
                 EXPECT_EQ(s[i]->FStartPt, s[i - 1]->FEndPt);
             // The fourth curve ends where the first began, closing the outline.
             EXPECT_EQ(s[3]->FEndPt, s[0]->FStartPt);
         }},
        {"Shift makes a circle of the larger radius", "tool sbCircle\nclick 50 50\nclick 60 54 shift", {K::Ellipse},
         [](const Shapes& s) { EXPECT_FLOAT_EQ(s[0]->FWidth, 20); }},
        {"a Bezier from four clicks; a repeated click is no control point",
         "tool sbBezier\nclick 10 40\nclick 10 40\nclick 15 10\nclick 45 10\nclick 50 40",
         {K::Bezier},
         [](const Shapes& s) {
             // The repeated click at 10,40 is dropped, so the control points are the third and
             // fourth clicks.
             EXPECT_EQ(s[0]->FStartPt, TPointF(10, 40));
             EXPECT_EQ(s[0]->FBezierCp1, TPointF(15, 10));
             EXPECT_EQ(s[0]->FBezierCp2, TPointF(45, 10));
             EXPECT_EQ(s[0]->FEndPt, TPointF(50, 40));
         }},
        {"a chord longer than the diameter gives a half circle",
         "set nbRforArc 10\ntool sbArc\nclick 10 50\nclick 50 50\nclick 20 40",
         {K::Arc},
         [](const Shapes& s) {
             // The chord runs from 10 to 50, which is 40 long and more than the diameter of 20 for
             // radius 10. The arc is therefore a half circle of radius 10 from 10,50 to 30,50,
             // centred on 20,50.
             EXPECT_FLOAT_EQ(s[0]->FWidth, 10);
             EXPECT_FLOAT_EQ(s[0]->FHeight, 10);
             EXPECT_EQ(s[0]->FStartPt, TPointF(10, 50));
             EXPECT_NEAR(dist(s[0]->FEndPt, {30, 50}), 0, 0.01);
             EXPECT_NEAR(dist(s[0]->FCenter, {20, 50}), 0, 0.001);
             // Clockwise on screen from the left end: over the top, where the third click was.
             EXPECT_NEAR(s[0]->FSweepAngle, 180, 0.01);
         }},
        {"Alt+wheel sets the radius the arc takes",
         "tool sbArc\nwheel 1 alt\nwheel 1 alt\nwheel -1 alt\nclick 10 50\nclick 50 50\nclick 30 60",
         {K::Arc},
         [](const Shapes& s) {
             // Three Alt+wheel steps, net one up, leave the radius at 21. The saved width carries
             // that radius.
             EXPECT_FLOAT_EQ(s[0]->FWidth, 21);
             EXPECT_LT(s[0]->FSweepAngle, 0);  // under the chord
         }},
        {"a semicircle ratio of 50 takes the chord as radius",
         "set rbArc_HalfMoonRatio 1\nset nbArc_HalfMoonRatio 50\ntool sbArc\nclick 10 50\nclick 30 50\nclick 20 45",
         {K::Arc},
         [](const Shapes& s) {
             // A ratio of 50 on a chord of 20 gives a radius of 20. A chord equal to the radius
             // spans 60 degrees, hence the sweep of 60.
             EXPECT_FLOAT_EQ(s[0]->FWidth, 20);
             EXPECT_NEAR(s[0]->FSweepAngle, 60, 1e-3);
         }},
        {"three points", "set rbArc_3_points 1\ntool sbArc\nclick 10 50\nclick 30 50\nclick 20 44", {K::Arc},
         [](const Shapes& s) {
             // Each clicked point lies one radius (FWidth) from the centre. The arc ends on the
             // second click and turns less than half a circle toward the third.
             const THW_Path& a = *s[0];
             for (const TPointF p : {TPointF(10, 50), TPointF(30, 50), TPointF(20, 44)})
                 EXPECT_NEAR(dist(p, a.FCenter), a.FWidth, 1e-3);
             EXPECT_EQ(a.FEndPt, TPointF(30, 50));
             EXPECT_GT(a.FSweepAngle, 0);
             EXPECT_LT(a.FSweepAngle, 180);
         }},
        {"undo takes the whole ellipse away and leaves the circle before it",
         "tool sbCircle\nclick 20 20\nclick 25 25\nclick 50 50\nclick 60 55\naction actUndo",
         {K::Ellipse},
         [](const Shapes& s) { EXPECT_FLOAT_EQ(s[0]->FWidth, 10); }},
        {"Escape drops the clicked points", "tool sbArc\nclick 10 50\nclick 30 50\nkey Escape\nclick 20 44",
         {}, [](const Shapes&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, so no shapes, tool or undo state carry over.
        test::ScriptSession run;
        // Runs the script and returns the shapes read back from the project it saved.
        const Shapes shapes = run.saved(c.script);
        // Stops the case on a kind mismatch before check indexes shapes that are not there.
        ASSERT_EQ(kinds(shapes), c.kinds);
        c.check(shapes);
    }
}

}  // namespace
}  // namespace hw
