// Mandala mode driven by editor scripts (positions in millimetres): the sets the drawing tools
// make, members following the one edited, trimmed or deleted, the sets kept by the project file,
// the boxes and buttons of the mode's tab, and the tools the mode switches off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "canvas/mandala.h"
#include "canvas/view.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"
#include "tests/support/point_checks.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using Shapes = test::ScriptSession::Shapes;

using test::expectNear;

// The members of each mandala by wedge, mandala ids ascending.
std::map<int, std::map<int, const THW_Path*>> mandalasOf(const Shapes& shapes)
{
    // Groups by mandala id and then by wedge, so std::map yields both in ascending order; plain
    // shapes (id 0) are skipped, and if two shapes share an id and a wedge the later one
    // overwrites the earlier.
    std::map<int, std::map<int, const THW_Path*>> out;
    for (const auto& s : shapes)
        if (s->FMandalaID != 0)
            out[s->FMandalaID][s->FMandalaSectionID] = s.get();
    return out;
}

// Every member is its wedge-0 member turned by its wedge about the centre.
void expectLinkedSet(const std::map<int, const THW_Path*>& members, int sections, TPointF centre)
{
    // Checked before members.at(0) so that a set with the wrong number of wedges fails here. A set
    // that has the right count but no wedge 0 makes at() throw, and gtest reports that as a
    // failure.
    ASSERT_EQ(members.size(), static_cast<size_t>(sections));
    const THW_Path& first = *members.at(0);
    // One frame for the whole check: the centre the caller expects, plus wedge 0's own rotation.
    // Each member is then compared with wedge 0's points turned by its own wedge number; wedge 0
    // is compared with itself turned by zero.
    const TMandalaFrame f{centre, sections, first.FMandalaRotation};
    for (const auto& [section, m] : members) {
        SCOPED_TRACE("wedge " + std::to_string(section));
        EXPECT_EQ(m->FShapeType, first.FShapeType);
        EXPECT_EQ(m->FNumMandalaSections, sections);
        expectNear(m->FMandalaCenter, centre);
        // A circle is only moved; every other kind turns its defining points.
        if (m->FShapeType == TShapeKind::Ellipse) {
            expectNear(m->FCenter, turnBySections(f, section, first.FCenter));
        } else {
            expectNear(m->FStartPt, turnBySections(f, section, first.FStartPt));
            expectNear(m->FEndPt, turnBySections(f, section, first.FEndPt));
        }
        EXPECT_EQ(m->FColor, first.FColor);
        EXPECT_FLOAT_EQ(m->FThickness, first.FThickness);
    }
}

// Counts the intersection records that name s on either side; a record naming s on both sides
// still counts once. The const_cast is there only because FIntersections() is reached through a
// const editor.
int intersectionsOf(const TEditor& e, const THW_Path* s)
{
    int n = 0;
    for (const auto& ict : const_cast<TEditor&>(e).FIntersections())
        n += ict->FPath1 == s || ict->FPath2 == s;
    return n;
}

// Each test starts from a freshly opened session; tests that loop over cases call open() again so
// that shapes left by one case do not leak into the next.
struct MandalaScript : test::ScriptTest {
    void SetUp() override { open(); }

    // Uses EXPECT, not ASSERT, so it can still return: with no mandala it hands back an empty map,
    // and the caller's at(0) then throws and fails the test.
    const std::map<int, const THW_Path*> onlyMandala(const Shapes& shapes)
    {
        const auto all = mandalasOf(shapes);
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? std::map<int, const THW_Path*>{} : all.begin()->second;
    }
};

TEST_F(MandalaScript, ALineDrawnWithSixSectionsGivesSixLinesSixtyDegreesApart)
{
    // No section count is set, so this uses the mode's starting count, which the checks below
    // expect to be six.
    const Shapes s = script->saved("tool sbMandala\ntool sbLine\nclick 10 1\nclick 20 1");
    ASSERT_EQ(s.size(), 6u);
    const auto members = onlyMandala(s);
    expectLinkedSet(members, 6, {0, 0});
    expectNear(members.at(0)->FStartPt, {10, 1});
    // Wedge 1 is (10, 1) turned by 60 degrees: x = 10·cos60 − 1·sin60 ≈ 4.134 and y = 10·sin60 +
    // 1·cos60 ≈ 9.160.
    expectNear(members.at(1)->FStartPt, {10 * 0.5f - 0.8660254f, 10 * 0.8660254f + 0.5f});
    // Exactly the drawn one is selected.
    for (const auto& shape : editor().PathList())
        EXPECT_EQ(shape->FSelected, shape->FMandalaSectionID == 0) << "wedge " << shape->FMandalaSectionID;
    EXPECT_EQ(script->saved("key Ctrl+Z").size(), 0u) << "one undo step takes the whole set";
}

TEST_F(MandalaScript, EachToolMakesItsSets)
{
    struct Case {
        const char* name;
        std::string script;
        std::vector<TShapeKind> kinds;  // one mandala of 4 per entry
    };
    const std::vector<Case> cases{
        {"a rectangle: a set per side", "tool sbRect\nclick 10 2\nclick 20 8",
         {TShapeKind::Line, TShapeKind::Line, TShapeKind::Line, TShapeKind::Line}},
        {"a curve", "tool sbBezier\nclick 10 2\nclick 12 8\nclick 18 8\nclick 20 2", {TShapeKind::Bezier}},
        {"an arc", "tool sbArc\nset rbArc_3_points 1\nclick 10 2\nclick 20 2\nclick 15 6", {TShapeKind::Arc}},
        {"a circle off the centre", "tool sbCircle\nclick 30 10\nclick 33 13", {TShapeKind::Ellipse}},
        {"an ellipse: a set per quarter", "tool sbCircle\nclick 30 10\nclick 34 12",
         {TShapeKind::Bezier, TShapeKind::Bezier, TShapeKind::Bezier, TShapeKind::Bezier}},
        {"dots are not repeated", "tool sbDot\nclick 30 10", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // The count is set before the mode is switched on, so every case draws with four wedges.
        // The expected shape count is four per listed set; the dot case lists no set and expects
        // its single plain dot.
        const Shapes s = script->saved("set nbMandala_NumSections 4\ntool sbMandala\n" + c.script);
        const auto mandalas = mandalasOf(s);
        ASSERT_EQ(mandalas.size(), c.kinds.size());
        size_t i = 0;
        for (const auto& [id, members] : mandalas) {
            EXPECT_EQ(members.at(0)->FShapeType, c.kinds[i++]);
            expectLinkedSet(members, 4, {0, 0});
        }
        EXPECT_EQ(s.size(), c.kinds.empty() ? 1u : 4 * c.kinds.size());
    }
}

TEST_F(MandalaScript, ACircleOnTheCentreBecomesOneArcPerWedge)
{
    // Clicks at (0, 0) and (10, 10) give a circle of width 10 centred exactly on the mandala
    // centre. The checks below expect each wedge to get a 60-degree arc (360 / 6) instead of a
    // whole circle.
    const Shapes s = script->saved("tool sbMandala\ntool sbCircle\nclick 0 0\nclick 10 10");
    const auto members = onlyMandala(s);
    expectLinkedSet(members, 6, {0, 0});
    for (const auto& [section, arc] : members) {
        EXPECT_EQ(arc->FShapeType, TShapeKind::Arc);
        EXPECT_FLOAT_EQ(arc->FWidth, 10);
        EXPECT_NEAR(arc->FSweepAngle, 60, 1e-4);
        expectNear(arc->FCenter, {0, 0});
    }
    // Wedge 0 runs from 0 to 60 degrees on radius 10, so it starts at (10, 0) and ends at
    // (10·cos60, 10·sin60) = (5, 8.660).
    expectNear(members.at(0)->FStartPt, {10, 0});
    expectNear(members.at(0)->FEndPt, {5, 8.660254f});
}

// Editing one member brings every other along, turned to its wedge; deleting one deletes all.
TEST_F(MandalaScript, MembersFollowTheOneEditedAndGoWithIt)
{
    // The cases run one after another on the same drawing, and each starts from where the previous
    // one left the wedge-0 line: (10, 1)–(20, 1).
    ASSERT_TRUE(script->run("set nbMandala_NumSections 4\ntool sbMandala\ntool sbLine\nclick 10 1\nclick 20 1\n"
                            "tool sbSelect"));
    struct Case {
        const char* name;
        const char* edit;
        TPointF start, end;  // of the edited member, wedge 1 (the first is selected afterwards)
    };
    const std::vector<Case> cases{
        {"dragged", "mouse down 15 1\nmouse move 15 1.2\nmouse move 15 6\nmouse up 15 6", {10, 6}, {20, 6}},
        {"its end dragged", "click 15 6\nmouse move 20 6\nmouse down 20 6\nmouse move 20 6.2\nmouse move 20 16\nmouse up 20 16",
         {10, 6}, {20, 16}},
        {"moved by the arrow keys", "click 15 11\nkey Down ctrl", {10, 7}, {20, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shapes s = script->saved(c.edit);
        ASSERT_EQ(s.size(), 4u);
        const auto members = onlyMandala(s);
        expectNear(members.at(0)->FStartPt, c.start, 0.01f);
        expectNear(members.at(0)->FEndPt, c.end, 0.01f);
        expectLinkedSet(members, 4, {0, 0});
    }
    // A line type from the palette reaches every member.
    ASSERT_TRUE(script->run("click 15 12"));
    // The palette press goes to the editor directly rather than through the script; saved("") then
    // only saves.
    editor().pbPalletMouseDown(5, TPaletteButton::Left, false);
    const Shapes afterPen = script->saved("");
    const auto repainted = onlyMandala(afterPen);
    for (const auto& [section, m] : repainted)
        EXPECT_EQ(m->FPaletteIndex, 5) << "wedge " << section;
    expectLinkedSet(repainted, 4, {0, 0});

    // Deleting the one selected member must empty the document, because all four members go with
    // it.
    const Shapes deleted = script->saved("click 15 12\nkey Del");
    EXPECT_TRUE(deleted.empty());
}

TEST_F(MandalaScript, ATurnOrAScaleOfOneMemberTurnsEveryMember)
{
    ASSERT_TRUE(script->run("set nbMandala_NumSections 3\ntool sbMandala\ntool sbLine\nclick 10 1\nclick 20 1\n"
                            "tool sbSelect\nclick 15 1"));
    for (const char* edit : {"key ]", "action actScaleUp5"}) {
        SCOPED_TRACE(edit);
        // Each edit first reselects the wedge-0 line at (15, 1). Only the linkage is checked, not
        // where the points ended up.
        expectLinkedSet(onlyMandala(script->saved(std::string("click 15 1\n") + edit)), 3, {0, 0});
    }
}

// A cut member takes its mandala with it: what is left becomes a set in the member's own frame,
// whatever the boxes say now.
TEST_F(MandalaScript, TrimmingAMemberCutsEveryMember)
{
    // Sets up a four-wedge line (10, 0.5)–(30, 0.5), a plain circle of radius 20 about the origin
    // drawn with the mode off, and then a change of the count to 6, which the trimmed set must
    // ignore.
    ASSERT_TRUE(script->run("set nbMandala_NumSections 4\ntool sbMandala\ntool sbLine\nclick 10 0.5\nclick 30 0.5\n"
                            "set swMandalaMode 0\ntool sbCircle\nclick 0 0\nclick 20 20\n"
                            "set nbMandala_NumSections 6"));
    // Five shapes: four trimmed members plus the circle. The cut end meets the circle at x =
    // sqrt(20² − 0.5²) = sqrt(399.75) ≈ 19.994.
    const Shapes s = script->saved("tool sbTrimming\nclick 25 0.5");
    ASSERT_EQ(s.size(), 5u);
    const auto members = onlyMandala(s);
    expectLinkedSet(members, 4, {0, 0});
    expectNear(members.at(0)->FStartPt, {10, 0.5f}, 0.01f);
    EXPECT_NEAR(members.at(0)->FEndPt.x, std::sqrt(400 - 0.25f), 0.01f);
    // A single undo brings back all four uncut members and the circle; begin() below is the line's
    // mandala, because the circle was drawn outside the mode.
    EXPECT_EQ(script->saved("key Ctrl+Z").size(), 5u);
    EXPECT_EQ(mandalasOf(script->saved("")).begin()->second.at(0)->FEndPt, TPointF(30, 0.5f));
}

TEST_F(MandalaScript, SavingAndOpeningKeepsTheSets)
{
    const Shapes drawn = script->saved("set nbMandala_NumSections 5\nset nbMandala_Rotation 10\ntool sbMandala\n"
                                       "tool sbLine\nclick 10 3\nclick 20 3");
    // Reopens the file that the previous saved() call left in the session's temp folder.
    ASSERT_TRUE(script->run("open " + (script->temp / "out.hwc").string()));
    const Shapes reopened = script->saved("");
    ASSERT_EQ(reopened.size(), drawn.size());
    // Shapes are compared index by index, so the round trip must also keep the order of the
    // shapes.
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(reopened[i]->FMandalaID, drawn[i]->FMandalaID);
        EXPECT_EQ(reopened[i]->FMandalaSectionID, drawn[i]->FMandalaSectionID);
        EXPECT_EQ(reopened[i]->FNumMandalaSections, 5);
        EXPECT_FLOAT_EQ(reopened[i]->FMandalaRotation, 10);
    }
    // The links outlive the mode and the file: an edit still reaches every member.
    const Shapes edited = script->saved("set swMandalaMode 0\nclick 15 3\nkey Down ctrl");
    const auto members = onlyMandala(edited);
    expectNear(members.at(0)->FStartPt, {10, 4});
    expectLinkedSet(members, 5, {0, 0});
}

// A file's member whose mandala cannot hold it (no sections, or a wedge beyond them) is edited
// as a shape of its own: nothing is made for its mandala.
TEST_F(MandalaScript, AMemberOfADamagedFileLeadsNothing)
{
    struct Case {
        const char* name;
        int sections, section;
    };
    // Each case rebuilds the document from a single line tagged with mandala id 40 and a section
    // setup that cannot hold it, then reopens it. A size of 1 after the edits shows that no
    // members were created.
    for (const Case c : {Case{"no sections", 0, 0}, Case{"too many sections", 90, 0}, Case{"a wedge beyond", 4, 7}}) {
        SCOPED_TRACE(c.name);
        doc.clearAll();
        auto line = test::line({10, 1}, {20, 1});
        line->FMandalaID = 40;
        line->FNumMandalaSections = c.sections;
        line->FMandalaSectionID = c.section;
        test::add(doc, std::move(line));
        open();
        const Shapes s = script->saved("click 15 1\nkey Down ctrl\nkey ]");
        ASSERT_EQ(s.size(), 1u);
        // The start's y goes from 1 to 2 with Ctrl+Down; the loose tolerance leaves room for the
        // turn made by ].
        EXPECT_NEAR(s[0]->FStartPt.y, 2, 0.2);
    }
}

TEST_F(MandalaScript, SkippedIntersectionsWaitForTheRecalcButton)
{
    // A plain vertical line at x = 15 that the wedge-0 line drawn next crosses at (15, 1).
    ASSERT_TRUE(script->run("tool sbLine\nclick 15 -5\nclick 15 10"));
    ASSERT_TRUE(script->run("set chkMandala_NoIntersectionCalc 1\ntool sbMandala\ntool sbLine\nclick 10 1\nclick 20 1"));
    // Sums only over mandala members, so the count is the number of crossings recorded against the
    // set.
    const auto count = [&] {
        int n = 0;
        for (const auto& shape : editor().PathList())
            if (shape->FMandalaID != 0)
                n += intersectionsOf(editor(), shape.get());
        return n;
    };
    EXPECT_EQ(count(), 0);
    ASSERT_TRUE(script->run("action btnMandala_CalcIntersections"));
    EXPECT_EQ(count(), 1) << "the drawn member crosses the line";
    ASSERT_TRUE(script->run("action btnMandala_ClearIntersections"));
    EXPECT_EQ(count(), 0);
    // With calculation back on, the new set at y = 3 gets its crossing at once. The first set's
    // crossing stays cleared, so the total is 1.
    ASSERT_TRUE(script->run("set chkMandala_NoIntersectionCalc 0\nclick 10 3\nclick 20 3"));
    EXPECT_EQ(count(), 1);
}

TEST_F(MandalaScript, TheGuideCirclesFollowTheTemplate)
{
    // With relative diameters the values add up (5, 5+10, 5+10+10) and the unreadable token is
    // dropped. Without them the values stand as given, and the factor is stored on its own rather
    // than applied to the list.
    ASSERT_TRUE(script->run("set chkMandala_RelativeDiameter 1\nset edMandala_circle_template 5,10 abc 10"));
    EXPECT_EQ(editor().renderFlags.tools.mandala.FMandala_Circle_Guides, (std::vector<float>{5, 15, 25}));
    ASSERT_TRUE(script->run("set chkMandala_RelativeDiameter 0\nset nbMandala_circle_factor 2"));
    EXPECT_EQ(editor().renderFlags.tools.mandala.FMandala_Circle_Guides, (std::vector<float>{5, 10, 10}));
    EXPECT_FLOAT_EQ(editor().renderFlags.tools.mandala.FMandala_Circle_Factor, 2);
    // Guide points attract the mouse in mandala mode: 10 mm out on the boundary at 0 degrees.
    const Shapes s = script->saved("tool sbMandala\ntool sbLine\nclick 20.3 0.2\nclick 30 0.2");
    ASSERT_FALSE(s.empty());
    expectNear(onlyMandala(s).at(0)->FStartPt, {20, 0});
}

// The guides: a line from the centre at every wedge boundary and middle, alternating in colour,
// and a circle for every guide value; none outside the mode.
TEST_F(MandalaScript, TheGuidesArePaintedWhileTheModeIsOn)
{
    // Keeps only the strokes with the guides' width and opacity. Exact float comparison works here
    // because these fields hold the painted values unchanged.
    const auto guides = [this] {
        test::RecordingCanvas canvas(1000, 800);
        editor().pboxPaint(canvas);
        std::vector<test::CanvasCall> out;
        for (const test::CanvasCall* c : canvas.where([](const test::CanvasCall& c) {
                 return (c.op == test::CanvasOp::StrokeLine || c.op == test::CanvasOp::StrokeEllipse) &&
                        c.stroke.thickness == 0.75f && c.opacity == 0.6f;
             }))
            out.push_back(*c);
        return out;
    };
    EXPECT_TRUE(guides().empty());
    // The centre is set by the next release, at (50, 40). Three sections give six rays 60 degrees
    // apart, and the template 4 6 gives two circles.
    ASSERT_TRUE(script->run("set nbMandala_NumSections 3\nset edMandala_circle_template 4 6\n"
                            "set chkMandala_RelativeDiameter 1\nset nbMandala_circle_factor 0.5\n"
                            "action btnSetNewMandalaCenter\nmouse move 50 40\nset swMandalaMode 1\nmouse up 50 40"));
    const auto painted = guides();
    ASSERT_EQ(painted.size(), 6u + 2u);
    const TViewState& view = editor().FView;
    for (int j = 0; j < 6; ++j) {
        SCOPED_TRACE("guide line " + std::to_string(j));
        const test::CanvasCall& line = painted[static_cast<size_t>(j)];
        EXPECT_EQ(line.op, test::CanvasOp::StrokeLine);
        EXPECT_EQ(line.color, j % 2 == 0 ? view.FMandalaSectionColor : view.FMandalaSectionColor2);
        expectNear(line.points[0], worldToScreen(view, {50, 40}));
        // Ray j points at j·60 degrees and is compared with a point 1000 mm out along that
        // direction, to half a pixel.
        const double a = j * 60 * std::numbers::pi / 180;
        expectNear(line.points[1], worldToScreen(view, {static_cast<float>(50 + 1000 * std::cos(a)),
                                                         static_cast<float>(40 + 1000 * std::sin(a))}),
                   0.5f);
    }
    // 4 and 4 + 6 at half size, 10 pixels a millimetre.
    EXPECT_FLOAT_EQ(painted[6].radius(), 20);
    EXPECT_FLOAT_EQ(painted[7].radius(), 50);
}

TEST_F(MandalaScript, TurningTheModeOnWithTheCentreOffScreenShowsTheCentre)
{
    // The centre is set to (40, 30), then Q turns off the mode that sbMandala had turned on.
    ASSERT_TRUE(script->run("tool sbMandala\naction btnSetNewMandalaCenter\nmouse move 40 30\nmouse down 40 30\n"
                            "mouse up 40 30\nkey Q"));
    EXPECT_FALSE(editor().renderFlags.tools.FIsMandalaMode);
    expectNear(editor().renderFlags.tools.mandala.FLastMandalaCenter, {40, 30});
    // Moves the view far enough that the centre is off screen before the mode is turned back on.
    editor().FView.FOffset = {-2000, -2000};
    ASSERT_TRUE(script->run("key Q"));
    EXPECT_TRUE(editor().renderFlags.tools.FIsMandalaMode);
    EXPECT_EQ(editor().activeToolButton(), "sbMandala");
    EXPECT_FLOAT_EQ(editor().FView.FScale.x, 3);
    expectNear(worldToScreen(editor().FView, {40, 30}), {500, 400});
    // On screen already: the view stays.
    ASSERT_TRUE(script->run("key Q\nkey Q"));
    expectNear(worldToScreen(editor().FView, {40, 30}), {500, 400});
}

TEST_F(MandalaScript, MovingTheCentreTakesTheNextReleaseAndNothingElse)
{
    // After the button, the centre follows the mouse before any click: it reads (50, 40) straight
    // after the move.
    ASSERT_TRUE(script->run("tool sbMandala\ntool sbLine\naction btnSetNewMandalaCenter\nmouse move 50 40"));
    expectNear(editor().renderFlags.tools.mandala.FLastMandalaCenter, {50, 40});
    ASSERT_TRUE(script->run("mouse move 60 41\nmouse down 60 41\nmouse up 60 41"));
    expectNear(editor().renderFlags.tools.mandala.FLastMandalaCenter, {60, 41});
    EXPECT_FALSE(editor().renderFlags.tools.mandala.FIsMandalaCenterChangeMode);
    EXPECT_TRUE(editor().tool().clickedPoints().empty()) << "the release was the centre's, not the line tool's";
    // New sets turn about the new centre.
    expectLinkedSet(onlyMandala(script->saved("click 70 41\nclick 80 45")), 6, {60, 41});
}

TEST_F(MandalaScript, ClickingAMemberLoadsItsCentreSectionsAndAngle)
{
    // The line is drawn with 8 sections at 15 degrees; then the boxes are changed to 3 sections,
    // −40 degrees and centre (50, 50). Selecting the member at its midpoint (15, 5) must restore
    // all three from the member.
    ASSERT_TRUE(script->run("set nbMandala_NumSections 8\nset nbMandala_Rotation 15\ntool sbMandala\ntool sbLine\n"
                            "click 10 5\nclick 20 5\nset nbMandala_NumSections 3\nset nbMandala_Rotation -40\n"
                            "action btnSetNewMandalaCenter\nmouse move 50 50\nmouse down 50 50\nmouse up 50 50\n"
                            "tool sbSelect\nclick 15 5"));
    EXPECT_EQ(editor().controls.number("nbMandala_NumSections"), 8);
    EXPECT_EQ(editor().controls.number("nbMandala_Rotation"), 15);
    expectNear(editor().renderFlags.tools.mandala.FLastMandalaCenter, {0, 0});
    EXPECT_EQ(editor().mandala.currentFrame().sections, 8);
}

TEST_F(MandalaScript, MirroringAMemberAddsTheReflectedSet)
{
    // The second mandala (the higher id) is the mirror: (10, 1) becomes (1, 10) and (20, 5)
    // becomes (5, 20), with x and y swapped. Undo removes only that set and leaves the four
    // originals.
    const Shapes s = script->saved("set nbMandala_NumSections 4\ntool sbMandala\ntool sbLine\nclick 10 1\nclick 20 5\n"
                                   "key Y ctrl");
    const auto mandalas = mandalasOf(s);
    ASSERT_EQ(mandalas.size(), 2u);
    const auto& mirrored = std::next(mandalas.begin())->second;
    expectLinkedSet(mirrored, 4, {0, 0});
    expectNear(mirrored.at(0)->FStartPt, {1, 10});
    expectNear(mirrored.at(0)->FEndPt, {5, 20});
    EXPECT_EQ(script->saved("key Ctrl+Z").size(), 4u);
}

// A pasted mandala is a mandala of its own, moved whole with its centre.
TEST_F(MandalaScript, APastedMandalaMovesWithItsCentre)
{
    // Copies the whole set, pastes it at the mouse and places it with a click at (80, 50); the
    // paste gets a mandala id of its own, so it sorts second.
    ASSERT_TRUE(script->run("set nbMandala_NumSections 4\ntool sbMandala\ntool sbLine\nclick 10 1\nclick 20 1\n"
                            "tool sbSelect\naction actSelectAll\nkey C ctrl\nmouse move 70 50\nkey V ctrl\n"
                            "mouse move 80 50\nclick 80 50"));
    const Shapes s = script->saved("");
    const auto mandalas = mandalasOf(s);
    ASSERT_EQ(mandalas.size(), 2u);
    const auto& original = mandalas.begin()->second;
    const auto& pasted = std::next(mandalas.begin())->second;
    const TPointF moved = pasted.at(0)->FMandalaCenter;
    EXPECT_GT(moved.length(), 50);
    expectLinkedSet(original, 4, {0, 0});
    expectLinkedSet(pasted, 4, moved);
    // The original centre is (0, 0), so every pasted member is offset from its original by exactly
    // the new centre.
    for (int i = 0; i < 4; ++i)
        expectNear(pasted.at(i)->FStartPt - original.at(i)->FStartPt, moved);
}

TEST_F(MandalaScript, TheModeSwitchesToolsOffAndQTogglesIt)
{
    // Switching the mode on while a tool it forbids is active falls back to select and shows the
    // mode's tab.
    ASSERT_TRUE(script->run("tool sbText\nset swMandalaMode 1"));
    EXPECT_EQ(editor().activeToolButton(), "sbSelect") << "a tool the mode switches off is left";
    EXPECT_TRUE(editor().FRightTabVisible);
    EXPECT_EQ(editor().FRightTab, "tabTop_Mandara");
    for (const char* tool : {"sbStitch", "sbMentori", "sbCenterLine", "sbDistMarkLine", "sbDimensionLine", "sbText"}) {
        // Each forbidden tool is refused with an error status, not ignored, and the message names
        // the mode.
        const Status s = script->run(std::string("tool ") + tool);
        ASSERT_FALSE(s) << tool;
        EXPECT_NE(s.error().find("off in mandala mode"), std::string::npos) << s.error();
    }
    EXPECT_TRUE(script->run("tool sbLine\nkey P"));
    EXPECT_EQ(editor().activeToolButton(), "sbLine") << "the stitch tool's key does nothing";
    // Q off unchecks the switch, returns to select and hides the tab; Q on again picks the mandala
    // tool.
    ASSERT_TRUE(script->run("key Q"));
    EXPECT_FALSE(editor().renderFlags.tools.FIsMandalaMode);
    EXPECT_FALSE(editor().controls.checked("swMandalaMode"));
    EXPECT_EQ(editor().activeToolButton(), "sbSelect");
    EXPECT_FALSE(editor().FRightTabVisible);
    ASSERT_TRUE(script->run("key Q"));
    EXPECT_TRUE(editor().controls.checked("swMandalaMode"));
    EXPECT_EQ(editor().activeToolButton(), "sbMandala");
    // Once the mode is off, the stitch tool is allowed again.
    EXPECT_TRUE(script->run("set swMandalaMode 0\ntool sbStitch"));
}

}  // namespace
}  // namespace hw
