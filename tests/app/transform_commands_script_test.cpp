// The transform and arrangement commands driven by editor scripts (positions in millimetres),
// each checked on the project saved: one case per command, every one undone back to the very
// bytes it started from, and the cases where the kinds of shape part ways (holes turning on the
// spot, dots keeping their size, groups aligning as blocks, pastes stepping on).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/hole_builders.h"
#include "stitching/pricking_iron.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

using Shapes = test::ScriptSession::Shapes;

// Tolerance in millimetres for positions that the commands compute directly. Checks on results
// that pass through rebuilt outlines or square roots pass a looser tolerance.
constexpr float kNear = 0.001f;

// Looks a shape up by FID in the saved list, so a check does not depend on where a command left it
// in document order. A missing id throws, and that fails the running test.
const THW_Path& byId(const Shapes& shapes, int id)
{
    for (const auto& s : shapes)
        if (s->FID == id)
            return *s;
    throw std::runtime_error("no shape " + std::to_string(id));
}

// Builds a hole with a default pricking iron at the given rotation. The hole cases then carry a
// stitch outline and an FRotation that the commands can turn or keep.
std::unique_ptr<THW_Path> ironHole(TPointF centre, float rotation, const test::ShapeStyle& style)
{
    auto h = test::hole(centre, {}, style);
    createStitchPath(*h, centre, false, std::make_shared<TPrickingIron>(), rotation, 0);
    return h;
}

// Width and height of the drawn outline.
TPointF outlineSize(const THW_Path& s)
{
    const TRectF b = s.FData.GetBounds();
    return {b.width(), b.height()};
}

// Checks x and y separately and prints the whole point on each failure, so a wrong x and a wrong y
// are both reported.
void expectNear(TPointF actual, TPointF expected, float tolerance = kNear)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of (" << actual.x << ", " << actual.y << ")";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of (" << actual.x << ", " << actual.y << ")";
}

// The fixture adds nothing to test::ScriptTest. The tests use its doc, open(), script, savedBytes,
// printed and editor().
struct TransformScript : test::ScriptTest {};

// --- one case per command ---

// Lines meeting at (50, 10), a circle, an arc, a dot and a hole: every kind a command treats
// differently.
void drawSampler(TShapeList& doc)
{
    test::add(doc, test::line({10, 10}, {50, 10}, {.id = 1}));
    test::add(doc, test::line({50, 10}, {70, 30}, {.id = 2}));
    test::add(doc, test::circle({30, 40}, 10, {.id = 3}));
    // Arc 4 has centre (80, 40), starts at (90, 40), has radius 10 and turns 90 degrees clockwise
    // on screen. Its middle lies near (87.07, 47.07), which is where the radius case clicks.
    test::add(doc, test::arc({80, 40}, {90, 40}, 90, {.id = 4}));
    test::add(doc, test::dot({60, 60}, 0.5f, {.id = 5}));
    test::add(doc, ironHole({20, 60}, 0, {.id = 6}));
}

// Describes one command: a script run on the freshly opened sampler, plus a check on the shapes
// saved afterwards.
struct CommandCase {
    const char* name;
    // Selects what the command works on and runs it.
    std::string script;
    // Receives the shapes saved right after the script and before the undo.
    std::function<void(const Shapes&)> check;
};

const std::vector<CommandCase>& commandCases()
{
    static const std::vector<CommandCase> cases{
        {"rotate 1 degree clockwise about the line's middle", "click 30 10\naction actRotateCW1Deg",
         [](const Shapes& s) { expectNear(byId(s, 1).FStartPt, rotatePointAround({10, 10}, {30, 10}, 1)); }},
        {"rotate 5 degrees counter-clockwise", "click 30 10\naction actRotateCCW5Deg",
         [](const Shapes& s) { expectNear(byId(s, 1).FEndPt, rotatePointAround({50, 10}, {30, 10}, -5)); }},
        {"rotate by the angle asked for", "click 30 10\nanswer 90\naction actSpecifyRotationAngle",
         [](const Shapes& s) { expectNear(byId(s, 1).FStartPt, {30, -10}); }},
        {"key ] turns by 1 degree", "click 30 10\nkey ]",
         [](const Shapes& s) { expectNear(byId(s, 1).FStartPt, rotatePointAround({10, 10}, {30, 10}, 1)); }},
        {"key { turns by -5 degrees", "click 30 10\nkey {",
         [](const Shapes& s) { expectNear(byId(s, 1).FStartPt, rotatePointAround({10, 10}, {30, 10}, -5)); }},
        {"Ctrl+wheel turns and the steps are one undo step", "click 30 10\nwheel 1 ctrl\nwheel 1 ctrl\nwheel 1 ctrl",
         [](const Shapes& s) { expectNear(byId(s, 1).FStartPt, rotatePointAround({10, 10}, {30, 10}, -3)); }},
        {"scale up by 1%", "click 30 10\naction actScaleUp1",
         [](const Shapes& s) { expectNear(byId(s, 1).FStartPt, {30 - 20 * 1.01f, 10}); }},
        {"scale down by 5%", "click 30 10\naction actScaleDown5",
         [](const Shapes& s) { expectNear(byId(s, 1).FStartPt, {30 - 20 * 0.95f, 10}); }},
        {"Ctrl+Shift+] scales by 1.05", "click 30 10\nkey Ctrl+Shift+]",
         [](const Shapes& s) { expectNear(byId(s, 1).FStartPt, {30 - 20 * 1.05f, 10}); }},
        {"scale by the ratio asked for", "click 35 40\nanswer 2\naction actSpecifyScaleRatio",
         [](const Shapes& s) { EXPECT_NEAR(byId(s, 3).FWidth, 20, kNear); }},
        {"scale horizontally", "click 30 10\nanswer 1.5\naction actSpecifyScaleRatioHorizontally",
         [](const Shapes& s) { expectNear(byId(s, 1).FEndPt, {60, 10}); }},
        {"scale vertically", "click 60 20\nanswer 0.5\naction actSpecifyScaleRatioVertically",
         [](const Shapes& s) { expectNear(byId(s, 2).FStartPt, {50, 15}); }},
        {"flip horizontally about the selection's middle", "click 60 20\naction actFlipHorizontally",
         [](const Shapes& s) { expectNear(byId(s, 2).FStartPt, {70, 10}); }},
        {"flip vertically", "click 60 20\nkey Ctrl+J",
         [](const Shapes& s) { expectNear(byId(s, 2).FStartPt, {50, 30}); }},
        {"align right", "click 30 10\nclick 35 40 shift\naction actAlignRight",
         [](const Shapes& s) { EXPECT_NEAR(byId(s, 3).FCenter.x, 45, kNear); }},
        {"align top", "click 30 10\nclick 35 40 shift\nkey Ctrl+Alt+T",
         [](const Shapes& s) { EXPECT_NEAR(byId(s, 3).FCenter.y, 15, kNear); }},
        {"align bottom", "click 30 10\nclick 35 40 shift\naction actAlignBottom",
         [](const Shapes& s) { EXPECT_NEAR(byId(s, 1).FStartPt.y, 45, kNear); }},
        {"align middle horizontally", "click 60 20\nclick 35 40 shift\naction actAlignMiddleH",
         [](const Shapes& s) { EXPECT_NEAR(byId(s, 3).FCenter.x, 47.5f, kNear); }},
        {"align middle vertically", "click 30 10\nclick 35 40 shift\naction actAlignMiddleV",
         [](const Shapes& s) { EXPECT_NEAR(byId(s, 1).FStartPt.y, 27.5f, kNear); }},
        {"bring to front", "click 30 10\naction actOrder_BringToFront",
         [](const Shapes& s) { EXPECT_EQ(s.back()->FID, 1); }},
        {"send to back", "click 35 40\naction actOrder_SendToBack",
         [](const Shapes& s) { EXPECT_EQ(s.front()->FID, 3); }},
        {"make the right-clicked line horizontal", "click 60 20\nclick 60 20 right\naction actMakeSelectedLineHorizontal",
         [](const Shapes& s) { EXPECT_NEAR(byId(s, 2).FStartPt.y, byId(s, 2).FEndPt.y, kNear); }},
        {"make the right-clicked line vertical", "click 60 20\nclick 60 20 right\naction actMakeSelectedLineVertical",
         [](const Shapes& s) { EXPECT_NEAR(byId(s, 2).FStartPt.x, byId(s, 2).FEndPt.x, kNear); }},
        {"a line's length by number", "click 30 10\nset frmShapeSize.nbLineLength 25\nanswer ok\naction actEditShapeSize",
         [](const Shapes& s) {
             // The joined end stays; the free one moves.
             expectNear(byId(s, 1).FStartPt, {25, 10});
             // The length of 25 is measured from the joint at (50, 10), which puts the start at x
             // 25.
             expectNear(byId(s, 1).FEndPt, {50, 10});
         }},
        {"a circle's diameter by number, Enter", "click 35 40\nset frmShapeSize.nbEllipseXlen 24\nanswer ok\nkey Return",
         [](const Shapes& s) {
             // For a circle, FWidth holds the diameter that was typed. The centre check shows the
             // circle grows about its middle, not about a corner.
             EXPECT_NEAR(byId(s, 3).FWidth, 24, kNear);
             expectNear(byId(s, 3).FCenter, {30, 40});
         }},
        {"an arc's radius by number", "click 87.07 47.07\nset frmShapeSize.nbArcRadius 20\nanswer ok\naction actEditShapeSize",
         [](const Shapes& s) {
             // For an arc, FWidth holds the radius. With the radius typed as 20 and the centre
             // kept at (80, 40), the start at angle 0 moves to (100, 40) and the end at 90 degrees
             // moves to (80, 60).
             EXPECT_NEAR(byId(s, 4).FWidth, 20, kNear);
             expectNear(byId(s, 4).FStartPt, {100, 40});
             expectNear(byId(s, 4).FEndPt, {80, 60});
         }},
        {"the angle of two joined lines, Enter", "click 30 10\nclick 60 20 shift\nset frmShapeSize.nbLineAngle 90\nanswer ok\nkey Return",
         [](const Shapes& s) {
             // The newer line turns about the joint, keeps its length and its side.
             expectNear(byId(s, 2).FStartPt, {50, 10});
             expectNear(byId(s, 2).FEndPt, {50, 10 + 20 * std::sqrt(2.0f)}, 0.01f);
             expectNear(byId(s, 1).FStartPt, {10, 10});
         }},
        {"move by a distance", "click 30 10\nset nbDistance 20\nset nbAngle 90\nanswer ok\naction actMoveOrCopyWithSetDistance",
         [](const Shapes& s) {
             // Moving without copying keeps six shapes. Angle 90 points down the screen (+y), so
             // start (10, 10) moves 20 to (10, 30).
             EXPECT_EQ(s.size(), 6u);
             expectNear(byId(s, 1).FStartPt, {10, 30});
         }},
        {"copy at a distance", "click 30 10\nset nbDistance 10\nset nbAngle 0\nset chkCopy 1\nanswer ok\nkey Ctrl+Shift+C",
         [](const Shapes& s) {
             ASSERT_EQ(s.size(), 7u);
             expectNear(byId(s, 1).FStartPt, {10, 10});
             expectNear(s.back()->FStartPt, {20, 10});
         }},
        {"cut", "click 35 40\nkey Ctrl+X", [](const Shapes& s) { EXPECT_EQ(s.size(), 5u); }},
        {"copy and paste at the mouse, dropped by a click", "click 35 40\nkey Ctrl+C\nmouse move 100 100\nkey Ctrl+V\nclick 110 100",
         [](const Shapes& s) {
             // The pasted copy of circle 3 is the last shape, and its centre lands on the click
             // that drops it.
             ASSERT_EQ(s.size(), 7u);
             EXPECT_EQ(s.back()->FShapeType, TShapeKind::Ellipse);
             expectNear(s.back()->FCenter, {110, 100}, 0.01f);
         }},
        {"delete with the key", "click 35 40\nkey Delete", [](const Shapes& s) { EXPECT_EQ(s.size(), 5u); }},
        {"delete with a middle click", "click 35 40\nclick 0 0 middle", [](const Shapes& s) { EXPECT_EQ(s.size(), 5u); }},
        {"group", "click 30 10\nclick 35 40 shift\nkey Ctrl+G",
         [](const Shapes& s) {
             // A group id of 0 would not count as grouped, so the shared id is first checked to be
             // non-zero.
             EXPECT_NE(byId(s, 1).FGroupID, 0);
             EXPECT_EQ(byId(s, 1).FGroupID, byId(s, 3).FGroupID);
         }},
        {"mirror copies about a clicked line", "click 35 40\nkey Ctrl+L\nclick 30 10",
         [](const Shapes& s) {
             ASSERT_EQ(s.size(), 7u);
             expectNear(s.back()->FCenter, {30, -20});
             EXPECT_NEAR(s.back()->FWidth, 10, kNear);
         }},
    };
    return cases;
}

TEST_F(TransformScript, EachCommandChangesTheDrawingAndOneUndoGivesBackTheSameFile)
{
    // The sampler goes into doc once, and each case opens it again.
    drawSampler(doc);
    for (const CommandCase& c : commandCases()) {
        SCOPED_TRACE(c.name);
        open();
        // The bytes are recorded right after opening. The case passes only if one undo restores
        // exactly these bytes, which also shows that a gesture of several steps, such as the three
        // Ctrl+wheel turns, formed a single undo step.
        const std::string before = savedBytes("before.hwc");
        const Status ran = script->run(c.script);
        ASSERT_TRUE(ran) << ran.error();
        const std::string after = savedBytes("after.hwc");
        // Without this check, a command that did nothing would pass the undo comparison trivially.
        EXPECT_TRUE(after != before) << "nothing changed";
        // These are the shapes as they stand after the case's script, before the undo.
        Shapes shapes = script->saved("");
        c.check(shapes);
        const Status undone = script->run("action actUndo");
        ASSERT_TRUE(undone) << undone.error();
        EXPECT_TRUE(savedBytes("undone.hwc") == before) << "undo did not give back the file";
    }
}

// --- where the kinds part ways ---

TEST_F(TransformScript, HolesAloneTurnOnTheSpotAndOrbitOnceALineIsSelectedWithThem)
{
    test::add(doc, ironHole({10, 10}, 0, {.id = 1}));
    test::add(doc, ironHole({20, 10}, 0, {.id = 2}));
    // The line is on layer 1, which is added next, so Select all on the active layer leaves it
    // out.
    test::add(doc, test::line({10, 20}, {20, 20}, {.id = 3, .layer = 1}));
    doc.addLayer(1, "Line", true);
    open();
    // Select all takes the active layer's holes only.
    Shapes alone = script->saved("action actSelectAll\nanswer 90\naction actSpecifyRotationAngle");
    // Selected without the line, each hole keeps its centre and only its FRotation changes.
    expectNear(byId(alone, 1).FCenter, {10, 10});
    expectNear(byId(alone, 2).FCenter, {20, 10});
    EXPECT_NEAR(byId(alone, 1).FRotation, 90, kNear);

    // Reopening makes the second rotation start from the unturned drawing. All three shapes are
    // then selected directly, across layers, without Select all.
    open();
    for (auto& s : editor().PathList())
        s->FSelected = true;
    Shapes withLine = script->saved("answer 90\naction actSpecifyRotationAngle");
    // All three turn about one centre: the holes' places relative to the line turn with it.
    const TPointF lineMiddle = (byId(withLine, 3).FStartPt + byId(withLine, 3).FEndPt) / 2;
    // The line's middle is (15, 20), so hole 1 sits at offset (-5, -10) and hole 2 at (5, -10).
    // Each expected offset is the old offset turned 90 degrees by rotateDirection and then scaled
    // by its length √(5² + 10²).
    expectNear(byId(withLine, 1).FCenter - lineMiddle, rotateDirection({-5, -10}, 90) * std::hypot(5.0f, 10.0f));
    expectNear(byId(withLine, 2).FCenter - lineMiddle, rotateDirection({5, -10}, 90) * std::hypot(5.0f, 10.0f));
    // Besides orbiting, the hole still turns on itself.
    EXPECT_NEAR(byId(withLine, 2).FRotation, 90, kNear);
}

TEST_F(TransformScript, RepeatedStepsTurnAboutTheFirstCentreThoughTheBoundsMoved)
{
    test::add(doc, test::line({0, 0}, {40, 0}, {.id = 1}));
    test::add(doc, test::line({40, 0}, {40, 10}, {.id = 2}));
    open();
    // After the first 5 degree step the turned lines have different bounds, so a second step
    // centred on the new bounds would miss these expectations. The two steps together must equal
    // one 10 degree turn about (20, 5).
    Shapes twice = script->saved("action actSelectAll\naction actRotateCW5Deg\naction actRotateCW5Deg");
    // The first step's centre, the middle of the bounds as they were: (20, 5).
    expectNear(byId(twice, 1).FStartPt, rotatePointAround({0, 0}, {20, 5}, 10));
    expectNear(byId(twice, 2).FEndPt, rotatePointAround({40, 10}, {20, 5}, 10));
}

TEST_F(TransformScript, ScalingByTwoKeepsDotsAndHolesAtTheirSizeAndDoublesAnArc)
{
    test::add(doc, test::dot({10, 10}, 0.5f, {.id = 1}));
    test::add(doc, ironHole({30, 10}, 30, {.id = 2}));
    // The arc has radius 5 about (20, 30). Scaled by 2, its FWidth and FHeight become 10.
    test::add(doc, test::arc({20, 30}, {25, 30}, 90, {.id = 3}));
    open();
    // The hole as the library's iron builds it, which a rebuild would give anyway.
    THW_Path& before = *editor().PathList()[1];
    createStitchPath(before, before.FCenter, false, before.FPrickingIron, before.FRotation, 0);
    const TPointF holeBefore = outlineSize(before);
    Shapes s = script->saved("action actSelectAll\nanswer 2\naction actSpecifyScaleRatio");
    const THW_Path& dotShape = byId(s, 1);
    const THW_Path& hole = byId(s, 2);
    const THW_Path& arcShape = byId(s, 3);
    EXPECT_NEAR(dotShape.FWidth, 1, kNear);
    // The hole's outline must match the size measured before scaling, within 0.01 to allow for the
    // rebuild.
    expectNear(outlineSize(hole), holeBefore, 0.01f);
    EXPECT_NEAR(hole.FRotation, 30, kNear);
    EXPECT_NEAR(arcShape.FWidth, 10, kNear);
    EXPECT_NEAR(arcShape.FHeight, 10, kNear);
    // The dot and hole centres, at (10, 10) and (30, 10), start 20 apart and end 40 apart. Their
    // places scale even though their sizes do not.
    EXPECT_NEAR(distanceBetween(dotShape.FCenter, hole.FCenter), 40, 0.01f);
}

TEST_F(TransformScript, ScalingHolesAloneChangesNothingAndSaysSo)
{
    test::add(doc, ironHole({10, 10}, 0, {.id = 1}));
    test::add(doc, ironHole({20, 10}, 0, {.id = 2}));
    open();
    const std::string before = savedBytes("before.hwc");
    // With only holes selected, the scale leaves the file unchanged byte for byte, prints its
    // explanation last and records no undo step.
    ASSERT_TRUE(script->run("action actSelectAll\naction actScaleUp5\nstatus"));
    EXPECT_TRUE(savedBytes("after.hwc") == before);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), "In the current version, only certain shapes can be rotated/scaled.");
    EXPECT_FALSE(editor().FUndo.canUndo());
}

TEST_F(TransformScript, AnswersOutOfRangeAreIgnored)
{
    test::add(doc, test::line({0, 0}, {40, 0}, {.id = 1}));
    open();
    const std::string before = savedBytes("before.hwc");
    // Each script selects the line and gives an answer that must leave the file unchanged:
    // rotations of 360 and 0, a non-number, ratios of 0.05 and 10.5, and a cancelled prompt.
    for (const char* script_ : {"answer 360\naction actSpecifyRotationAngle", "answer 0\naction actSpecifyRotationAngle",
                                "answer abc\naction actSpecifyRotationAngle", "answer 0.05\naction actSpecifyScaleRatio",
                                "answer 10.5\naction actSpecifyScaleRatio", "answer cancel\naction actSpecifyScaleRatio"}) {
        SCOPED_TRACE(script_);
        ASSERT_TRUE(script->run(std::string("action actSelectAll\n") + script_));
        // Every iteration compares against the bytes taken before the loop. An accepted answer
        // would therefore also make the later iterations fail.
        EXPECT_TRUE(savedBytes("after.hwc") == before);
    }
}

TEST_F(TransformScript, DeleteLeavesSelectedShapesOnOtherLayers)
{
    test::add(doc, test::line({0, 0}, {40, 0}, {.id = 1}));
    test::add(doc, test::line({0, 10}, {40, 10}, {.id = 2, .layer = 1}));
    doc.addLayer(1, "Back", true);
    open();
    for (auto& s : editor().PathList())
        s->FSelected = true;
    Shapes s = script->saved("action actDeleteSelectedShapes");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s.front()->FID, 2);
}

TEST_F(TransformScript, PastesWithoutTheMouseStepFiveMillimetresEach)
{
    test::add(doc, test::line({0, 0}, {40, 0}, {.id = 1}));
    open();
    // With mouse paste mode off, each paste lands at an offset instead of under the mouse.
    editor().clipboard.FUseMousePasteMode = false;
    // Escape drops the pasted shapes where they landed.
    Shapes s = script->saved("click 20 0\nkey Ctrl+C\nkey Ctrl+V\nkey Escape\nkey Ctrl+V\nkey Escape");
    ASSERT_EQ(s.size(), 3u);
    expectNear(s[1]->FStartPt, {5, 5});
    expectNear(s[2]->FStartPt, {10, 10});
    EXPECT_NE(s[1]->FID, 1);
    EXPECT_NE(s[2]->FID, s[1]->FID);
}

TEST_F(TransformScript, AligningLeftMovesEachGroupAsABlock)
{
    // Builds a line and gives it an FGroupID after creation. The two groups used here are 100 and
    // 200.
    auto grouped = [](TPointF a, TPointF b, int id, int group) {
        auto s = test::line(a, b, {.id = id});
        s->FGroupID = group;
        return s;
    };
    test::add(doc, grouped({10, 0}, {30, 0}, 1, 100));
    test::add(doc, grouped({20, 10}, {40, 10}, 2, 100));
    test::add(doc, grouped({50, 20}, {70, 20}, 3, 200));
    test::add(doc, grouped({60, 30}, {90, 30}, 4, 200));
    open();
    // Group 100 spans x 10 to 40 and group 200 spans x 50 to 90. Aligning left shifts group 200 by
    // -40 as a whole, so its lines start at 10 and 20, while group 100, already leftmost, stays
    // put.
    Shapes s = script->saved("action actSelectAll\nkey Ctrl+Alt+L");
    expectNear(byId(s, 1).FStartPt, {10, 0});
    expectNear(byId(s, 2).FStartPt, {20, 10});
    expectNear(byId(s, 3).FStartPt, {10, 20});
    expectNear(byId(s, 4).FStartPt, {20, 30});
}

TEST_F(TransformScript, PastedHolesKeepTheirSewingOrderAmongThemselvesOnly)
{
    // A row of three; the last two are copied, so the first copy's link back leads nowhere.
    test::add(doc, ironHole({10, 0}, 0, {.id = 1}));
    test::add(doc, ironHole({14, 0}, 0, {.id = 2}));
    test::add(doc, ironHole({18, 0}, 0, {.id = 3}));
    // The sewing links are set by hand as 1 → 2 → 3, with each FNextStitchID mirrored by the next
    // hole's FPrevStitchID.
    doc[0]->FNextStitchID = 2;
    doc[1]->FPrevStitchID = 1;
    doc[1]->FNextStitchID = 3;
    doc[2]->FPrevStitchID = 2;
    open();
    editor().clipboard.FUseMousePasteMode = false;
    // The two clicks select holes 2 and 3, with shift adding the second. The paste appends their
    // copies at indices 3 and 4.
    Shapes s = script->saved("click 14 0\nclick 18 0 shift\nkey Ctrl+C\nkey Ctrl+V\nkey Escape");
    ASSERT_EQ(s.size(), 5u);
    const THW_Path& first = *s[3];
    const THW_Path& second = *s[4];
    // -1 marks that there is no previous hole. The copy of hole 2 does not point back to hole 1.
    EXPECT_EQ(first.FPrevStitchID, -1);
    EXPECT_EQ(first.FNextStitchID, second.FID);
    EXPECT_EQ(second.FPrevStitchID, first.FID);
    // The copied holes keep their own links unchanged.
    EXPECT_EQ(byId(s, 2).FPrevStitchID, 1);
    EXPECT_EQ(byId(s, 3).FPrevStitchID, 2);
}

TEST_F(TransformScript, ChangingTheAngleNeedsTwoJoinedLines)
{
    test::add(doc, test::line({0, 0}, {40, 0}, {.id = 1}));
    test::add(doc, test::line({0, 10}, {40, 10}, {.id = 2}));
    open();
    // The two lines are parallel and share no end, so the angle command only prints its message.
    ASSERT_TRUE(script->run("action actSelectAll\naction actEditLineAngle"));
    EXPECT_EQ(printed.back(), "message: To specify the angle, please select two lines joined at an end.");
}

TEST_F(TransformScript, DuplicatesAreDeletedAndCounted)
{
    test::add(doc, test::line({0, 0}, {40, 0}, {.id = 1}));
    test::add(doc, test::line({40, 0}, {0, 0}, {.id = 2}));
    test::add(doc, test::line({0, 0}, {40, 0}, {.id = 3, .layer = 1}));
    doc.addLayer(1, "Other", true);
    open();
    Shapes s = script->saved("action actDeleteDuplicates");
    EXPECT_EQ(s.size(), 2u);
    EXPECT_EQ(printed.back(), "message: Number of deleted duplicates: 1");
    // A second run finds nothing more to delete and reports 0 rather than a running total.
    script->saved("action actDeleteDuplicates");
    EXPECT_EQ(printed.back(), "message: Number of deleted duplicates: 0");
}

TEST_F(TransformScript, EscapeEndsLineSymmetryAndSelectsTheTargetsAgain)
{
    test::add(doc, test::line({0, 0}, {40, 0}, {.id = 1}));
    test::add(doc, test::circle({20, 20}, 10, {.id = 2}));
    open();
    // The click at (25, 20) is on the circle's edge, which selects it. Ctrl+L then enters line
    // symmetry mode and takes the circle out of the selection.
    ASSERT_TRUE(script->run("click 25 20\nkey Ctrl+L"));
    EXPECT_TRUE(editor().renderFlags.tools.FInLineSymmetryMode);
    EXPECT_FALSE(editor().PathList()[1]->FSelected);
    // Escape leaves the mode before any mirror line is chosen. No copy is made, the circle is
    // selected again and its target flag is cleared.
    ASSERT_TRUE(script->run("key Escape"));
    EXPECT_FALSE(editor().renderFlags.tools.FInLineSymmetryMode);
    EXPECT_TRUE(editor().PathList()[1]->FSelected);
    EXPECT_FALSE(editor().PathList()[1]->FIsSymmetryTarget);
    EXPECT_EQ(editor().PathList().Count(), 2);
}

}  // namespace
}  // namespace hw
