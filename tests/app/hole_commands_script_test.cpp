// The commands on the holes of the selected lines, driven by editor scripts (positions in
// millimetres): deleting and counting them, the box-stitch projection, the gusset strip with its
// stretch compensation, and the sewing-order commands, each checked on the project saved.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using Shapes = test::ScriptSession::Shapes;

constexpr TAlphaColor kLightGreen = 0xFF90EE90;
constexpr TAlphaColor kRed = 0xFFFF0000;

struct HoleCommands : ::testing::Test {
    TShapeList doc;
    std::vector<std::string> printed;
    std::unique_ptr<test::ScriptSession> script;
    int lastId = 0;

    TEditor& editor() { return script->editor(); }

    int addLine(TPointF a, TPointF b)
    {
        return test::add(doc, test::line(a, b, {.id = ++lastId})).FID;
    }
    int addHole(TPointF c) { return test::add(doc, test::hole(c, test::diamond(0.5f), {.id = ++lastId})).FID; }
    // Holes linked in sewing order, first to last.
    std::vector<int> addChain(const std::vector<TPointF>& centres)
    {
        std::vector<int> ids;
        for (TPointF c : centres)
            ids.push_back(addHole(c));
        for (size_t i = 0; i < ids.size(); ++i) {
            THW_Path* h = doc[doc.Count() - static_cast<int>(ids.size()) + static_cast<int>(i)];
            h->FPrevStitchID = i > 0 ? ids[i - 1] : -1;
            h->FNextStitchID = i + 1 < ids.size() ? ids[i + 1] : -1;
        }
        return ids;
    }

    // A fresh session with the built-in irons and the document open.
    void open() { script = test::ScriptSession::withIrons(doc, printed); }

    std::map<int, const THW_Path*> byId(const Shapes& shapes)
    {
        std::map<int, const THW_Path*> out;
        for (const auto& s : shapes)
            out[s->FID] = s.get();
        return out;
    }

    static std::vector<const THW_Path*> holesOf(const Shapes& shapes)
    {
        std::vector<const THW_Path*> out;
        for (const auto& s : shapes)
            if (s->FShapeType == TShapeKind::Hole)
                out.push_back(s.get());
        return out;
    }

    // The holes the command made: those with ids the document did not have.
    std::vector<const THW_Path*> newHoles(const Shapes& shapes)
    {
        std::vector<const THW_Path*> out;
        for (const THW_Path* h : holesOf(shapes))
            if (h->FID > lastId)
                out.push_back(h);
        return out;
    }
};

TEST_F(HoleCommands, DeleteAndCountTakeTheHolesOfTheSelectedLinesOnly)
{
    addLine({10, 10}, {50, 10});
    const int onStart = addHole({10, 10});
    addHole({20, 10});
    addHole({30, 10});
    const int onEnd = addHole({50, 10});
    // A line passing 0.05 mm from the end hole: the hole still belongs to the line it ends.
    addLine({50.05f, 0}, {50.05f, 5});
    addLine({10, 30}, {50, 30});
    const int other = addHole({30, 30});
    addLine({10, 50}, {50, 50});
    // On a hidden layer: never counted.
    doc.addLayer(1, "Hidden", false);
    test::add(doc, test::hole({40, 10}, test::diamond(0.5f), {.id = ++lastId, .layer = 1}));

    open();
    ASSERT_TRUE(script->run("click 40 10\naction actCountNumOfStitchingHolesOnSelectedPaths"));
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), "message: Number of stitching holes: 4");
    EXPECT_EQ(editor().readouts.lblNumOfStitches, "# of selected holes:4  ");

    const Shapes shapes = script->saved("action actDeleteStitchingHolesOnSelectedPaths");
    const auto ids = byId(shapes);
    for (const int gone : {onStart, onEnd, 3, 4})
        EXPECT_EQ(ids.count(gone), 0u) << gone;
    EXPECT_EQ(ids.count(other), 1u);
    EXPECT_EQ(ids.count(lastId), 1u) << "the hidden hole stays";
    EXPECT_EQ(holesOf(shapes).size(), 2u);

    // One undo step brings them all back.
    const Shapes undone = script->saved("key Ctrl+Z");
    EXPECT_EQ(holesOf(undone).size(), 6u);

    // A line without holes: nothing changes, and nothing is left to undo.
    open();
    ASSERT_TRUE(script->run("click 30 50\naction actDeleteStitchingHolesOnSelectedPaths"));
    EXPECT_EQ(editor().PathList().Count(), doc.Count());
    EXPECT_FALSE(editor().FUndo.canUndo());
    ASSERT_TRUE(script->run("action actCountNumOfStitchingHolesOnSelectedPaths"));
    EXPECT_EQ(printed.back(), "message: Number of stitching holes: 0");

    // Counting needs a selection.
    EXPECT_FALSE(script->run("key Ctrl+D\naction actCountNumOfStitchingHolesOnSelectedPaths"));
}

TEST_F(HoleCommands, BoxStitchCopiesEachHoleAcrossToTheFacingLine)
{
    struct Case {
        const char* name;
        TPointF targetFrom, targetTo;
        std::vector<TPointF> expected;
        float rotation;
    };
    const Case cases[] = {
        {"straight across to a parallel line", {10, 20}, {50, 20}, {{20, 20}, {30, 20}, {40, 20}}, -90},
        {"a facing line drawn the other way turns the holes with it", {50, 20}, {10, 20},
         {{20, 20}, {30, 20}, {40, 20}}, 90},
        // 140 mm away: no crossing within the 100 mm searched, so each goes to the nearer end (the
        // start on a tie).
        {"beyond the search distance: the nearest end", {10, 150}, {50, 150}, {{10, 150}, {10, 150}, {50, 150}}, -90},
        {"a short facing line: the misses go to its nearest end", {25, 20}, {35, 20},
         {{25, 20}, {30, 20}, {35, 20}}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.clearAll();
        lastId = 0;
        addLine({10, 10}, {50, 10});
        const std::vector<int> row = addChain({{20, 10}, {30, 10}, {40, 10}});
        addLine(c.targetFrom, c.targetTo);
        open();
        const Shapes shapes = script->saved("key Ctrl+A\naction actBoxStitch");
        const auto made = newHoles(shapes);
        ASSERT_EQ(made.size(), c.expected.size());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_NEAR(made[i]->FCenter.x, c.expected[i].x, 1e-3) << i;
            EXPECT_NEAR(made[i]->FCenter.y, c.expected[i].y, 1e-3) << i;
            EXPECT_NEAR(made[i]->FRotation, c.rotation, 1e-3) << i;
            EXPECT_EQ(made[i]->FPrevStitchID, -1) << i;
            EXPECT_EQ(made[i]->FNextStitchID, -1) << i;
            EXPECT_EQ(made[i]->FPaletteIndex, kStitchingHolePaletteIndex);
            ASSERT_TRUE(made[i]->FPrickingIron);
        }
        // The source row keeps its links.
        const auto ids = byId(shapes);
        EXPECT_EQ(ids.at(row[1])->FPrevStitchID, row[0]);
        EXPECT_EQ(ids.at(row[1])->FNextStitchID, row[2]);
    }
}

TEST_F(HoleCommands, GussetStripUnrollsTheSeamBelowTheDrawing)
{
    // An L-shaped seam: 40 mm across, then 20 mm down; the drawing ends at y = 30.
    addLine({10, 10}, {50, 10});
    addLine({50, 10}, {50, 30});
    const int a = addHole({20, 10});
    addHole({40, 10});
    const int c = addHole({50, 20});
    const int seamEnd = lastId;

    struct Case {
        const char* name;
        std::string dialog;
        TPointF mouse;
        std::vector<float> xs;  // of the new holes, in walk order
        float stripEnd;
        int firstSource, lastSource;
    };
    // Walked length 60 with holes at 10, 30 and 50 along it: they stay centred on the strip.
    const Case cases[] = {
        {"no compensation", "", {10, 10}, {20, 40, 60}, 70, a, c},
        {"walked from the mouse's end", "", {50, 31}, {20, 40, 60}, 70, c, a},
        {"an actual length of 120 mm doubles everything", "set rbUseLength 1\nset nbLength 120\n", {10, 10},
         {30, 70, 110}, 130, a, c},
        {"a stretch ratio of 10 %", "set rbUseRatio 1\nset nbAdjustRate 10\n", {10, 10}, {21, 43, 65}, 76, a, c},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        open();
        const std::string mouse = "mouse move " + std::to_string(k.mouse.x) + " " + std::to_string(k.mouse.y);
        const Shapes shapes = script->saved("key Ctrl+A\n" + mouse + "\n" + k.dialog +
                                            "answer ok\naction actExtractAsBoxStitchLine");
        const auto made = newHoles(shapes);
        ASSERT_EQ(made.size(), k.xs.size());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_NEAR(made[i]->FCenter.x, k.xs[i], 1e-3) << i;
            EXPECT_NEAR(made[i]->FCenter.y, 40, 1e-3) << i;
            EXPECT_NEAR(made[i]->FRotation, -90, 1e-3) << i;
        }
        EXPECT_EQ(made.front()->FColor, kLightGreen);
        EXPECT_EQ(made.back()->FColor, kRed);
        const auto ids = byId(shapes);
        EXPECT_EQ(ids.at(k.firstSource)->FColor, kLightGreen);
        EXPECT_EQ(ids.at(k.lastSource)->FColor, kRed);
        // The strip itself, the only other new shape.
        const THW_Path* strip = nullptr;
        for (const auto& s : shapes)
            if (s->FID > seamEnd && s->FShapeType == TShapeKind::Line)
                strip = s.get();
        ASSERT_TRUE(strip);
        EXPECT_NEAR(strip->FStartPt.x, 10, 1e-3);
        EXPECT_NEAR(strip->FStartPt.y, 40, 1e-3);
        EXPECT_NEAR(strip->FEndPt.x, k.stripEnd, 1e-3);
        EXPECT_NEAR(strip->FEndPt.y, 40, 1e-3);
        // Only the strip and its holes are selected.
        int selected = 0;
        for (const auto& s : editor().PathList()) {
            selected += s->FSelected;
            EXPECT_EQ(s->FSelected, s->FID > seamEnd) << s->FID;
        }
        EXPECT_EQ(selected, 4);
    }

    // Cancel ends the command.
    open();
    ASSERT_TRUE(script->run("key Ctrl+A\nanswer cancel\naction actExtractAsBoxStitchLine"));
    EXPECT_EQ(editor().PathList().Count(), doc.Count());
    EXPECT_FALSE(editor().FUndo.canUndo());

    // A box whose choice is off takes nothing: the script says so.
    EXPECT_FALSE(script->run("key Ctrl+A\nset nbLength 120\nanswer ok\naction actExtractAsBoxStitchLine"));
}

TEST_F(HoleCommands, GussetStripOfAClosedOutlineWalksTheWholeOutline)
{
    // A 40 x 20 rectangle, one line selected: the whole outline of 120 mm is unrolled.
    addLine({10, 10}, {50, 10});
    addLine({50, 10}, {50, 30});
    addLine({50, 30}, {10, 30});
    addLine({10, 30}, {10, 10});
    addHole({30, 10});
    addHole({50, 20});
    addHole({30, 30});
    addHole({10, 20});
    open();
    const Shapes shapes = script->saved("click 20 10\nmouse move 10 10\nanswer ok\naction actExtractAsBoxStitchLine");
    const auto made = newHoles(shapes);
    ASSERT_EQ(made.size(), 4u);
    // The walk starts with the side whose two ends lie nearest the mouse, the left one, downwards:
    // the holes come at 10, 40, 70 and 100 along it, centred on a strip of 120 from x = 10.
    const float xs[] = {25, 55, 85, 115};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(made[i]->FCenter.x, xs[i], 1e-3) << i;
}

TEST_F(HoleCommands, FixOrderLinksTheSelectedHolesFromTheOneNearestTheMouse)
{
    const std::vector<int> h = addChain({{10, 10}, {20, 10}, {30, 10}});
    const int outside = addHole({60, 10});
    open();
    // Three holes in a row, started near the right one: linked right to left.
    const Shapes shapes = script->saved("click 10 10\nclick 20 10 shift\nclick 30 10 shift\nmouse move 31 12\n"
                                        "action actFixStitchingOrder");
    const auto ids = byId(shapes);
    EXPECT_EQ(ids.at(h[2])->FPrevStitchID, -1);
    EXPECT_EQ(ids.at(h[2])->FNextStitchID, h[1]);
    EXPECT_EQ(ids.at(h[1])->FPrevStitchID, h[2]);
    EXPECT_EQ(ids.at(h[1])->FNextStitchID, h[0]);
    EXPECT_EQ(ids.at(h[0])->FPrevStitchID, h[1]);
    EXPECT_EQ(ids.at(h[0])->FNextStitchID, -1);
    EXPECT_EQ(ids.at(outside)->FPrevStitchID, -1);

    // Without a selected hole nothing happens.
    open();
    ASSERT_TRUE(script->run("action actFixStitchingOrder"));
    EXPECT_FALSE(editor().FUndo.canUndo());
}

TEST_F(HoleCommands, EndsStitchHereCutsTheChainAfterEachSelectedHole)
{
    const std::vector<int> h = addChain({{10, 10}, {20, 10}, {30, 10}, {40, 10}});
    open();
    const Shapes shapes = script->saved("click 20 10\naction actEndsStitchHere");
    const auto ids = byId(shapes);
    // Two chains: 1-2 and 3-4.
    EXPECT_EQ(ids.at(h[0])->FNextStitchID, h[1]);
    EXPECT_EQ(ids.at(h[1])->FPrevStitchID, h[0]);
    EXPECT_EQ(ids.at(h[1])->FNextStitchID, -1);
    EXPECT_EQ(ids.at(h[2])->FPrevStitchID, -1);
    EXPECT_EQ(ids.at(h[2])->FNextStitchID, h[3]);
    EXPECT_EQ(ids.at(h[3])->FPrevStitchID, h[2]);

    // One undo step joins them again.
    const Shapes undoneShapes = script->saved("key Ctrl+Z");
    const auto undone = byId(undoneShapes);
    EXPECT_EQ(undone.at(h[1])->FNextStitchID, h[2]);
    EXPECT_EQ(undone.at(h[2])->FPrevStitchID, h[1]);
}

}  // namespace
}  // namespace hw
