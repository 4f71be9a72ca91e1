// The stitch tool driven by editor scripts (positions in millimetres): presses of the iron, walks
// along a route, automatic pricking of closed outlines, Escape and undo, each checked on the
// project (or the SVG) the script writes.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/app_session.h"
#include "canvas/editor.h"
#include "canvas/hw_options.h"
#include "canvas/tools/stitch_tool.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"
#include "model/path_data.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

using Shapes = test::ScriptSession::Shapes;
using Holes = std::vector<const THW_Path*>;

double dist(TPointF a, TPointF b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

Holes holesOf(const Shapes& shapes)
{
    Holes out;
    for (const auto& s : shapes)
        if (s->FShapeType == TShapeKind::Hole)
            out.push_back(s.get());
    return out;
}

std::vector<float> xsOf(const Holes& holes)
{
    std::vector<float> out;
    for (const THW_Path* h : holes)
        out.push_back(h->FCenter.x);
    return out;
}

// Holes made one after the other link up when they lie within 1.8 pitches, and only then.
void expectRowLinks(const Holes& holes, double pitch)
{
    for (size_t i = 0; i < holes.size(); ++i) {
        SCOPED_TRACE("hole " + std::to_string(i));
        const bool afterPrevious = i > 0 && dist(holes[i - 1]->FCenter, holes[i]->FCenter) < 1.8 * pitch;
        const bool beforeNext = i + 1 < holes.size() && dist(holes[i]->FCenter, holes[i + 1]->FCenter) < 1.8 * pitch;
        EXPECT_EQ(holes[i]->FPrevStitchID, afterPrevious ? holes[i - 1]->FID : -1);
        EXPECT_EQ(holes[i]->FNextStitchID, beforeNext ? holes[i + 1]->FID : -1);
    }
}

// Four lines round (x, y) to (x + w, y + h), clockwise from the top left corner.
void addRectangle(TShapeList& doc, TPointF at, float w, float h, int firstId = 1)
{
    const TPointF a = at, b{at.x + w, at.y}, c{at.x + w, at.y + h}, d{at.x, at.y + h};
    test::add(doc, test::line(a, b, {.id = firstId}));
    test::add(doc, test::line(b, c, {.id = firstId + 1}));
    test::add(doc, test::line(c, d, {.id = firstId + 2}));
    test::add(doc, test::line(d, a, {.id = firstId + 3}));
}

// w x h with corners rounded to r: four lines and four quarter arcs, clockwise from the top
// line, which starts where the top left arc ends.
void addRoundedRectangle(TShapeList& doc, TPointF tl, float w, float h, float r)
{
    const TPointF br{tl.x + w, tl.y + h};
    test::add(doc, test::line({tl.x + r, tl.y}, {br.x - r, tl.y}, {.id = 1}));
    test::add(doc, test::arcBetween({br.x - r, tl.y + r}, {br.x - r, tl.y}, {br.x, tl.y + r}, 90, {.id = 2}));
    test::add(doc, test::line({br.x, tl.y + r}, {br.x, br.y - r}, {.id = 3}));
    test::add(doc, test::arcBetween({br.x - r, br.y - r}, {br.x, br.y - r}, {br.x - r, br.y}, 90, {.id = 4}));
    test::add(doc, test::line({br.x - r, br.y}, {tl.x + r, br.y}, {.id = 5}));
    test::add(doc, test::arcBetween({tl.x + r, br.y - r}, {tl.x + r, br.y}, {tl.x, br.y - r}, 90, {.id = 6}));
    test::add(doc, test::line({tl.x, br.y - r}, {tl.x, tl.y + r}, {.id = 7}));
    test::add(doc, test::arcBetween({tl.x + r, tl.y + r}, {tl.x, tl.y + r}, {tl.x + r, tl.y}, 90, {.id = 8}));
}

struct StitchScript : ::testing::Test {
    TShapeList doc;
    std::unique_ptr<test::ScriptSession> script;

    TEditor& editor() { return script->editor(); }
    TStitchTool& tool() { return dynamic_cast<TStitchTool&>(*editor().findTool("sbStitch")); }

    // A fresh session with the built-in irons, as the window starts, and the document open.
    void open() { open(doc); }
    void open(const TShapeList& shapes)
    {
        script = std::make_unique<test::ScriptSession>();
        script->session().loadUserData();
        script->open(shapes);
    }

    void run(const std::string& text)
    {
        const Status s = script->run(text);
        ASSERT_TRUE(s) << s.error();
    }

    Shapes saved(const std::string& text) { return script->saved(text); }

    int holeCount()
    {
        int n = 0;
        for (const auto& s : editor().PathList())
            n += s->FShapeType == TShapeKind::Hole;
        return n;
    }
};

TEST_F(StitchScript, TheIronTreeIsChosenByItsItemText)
{
    open();
    TEditor& e = editor();
    // The start-up choice: the 4 mm diamond iron with one blade.
    EXPECT_EQ(e.controls.text("tvPrickingIrons"), "Diamond 4mm(1)");
    ASSERT_TRUE(e.FSelectedPrickingIron);
    EXPECT_EQ(e.FSelectedNumOfBlades, 1);

    run("set tvPrickingIrons French 3mm(10)");
    EXPECT_EQ(e.FSelectedPrickingIron->FBladeType, "F");
    EXPECT_FLOAT_EQ(e.FSelectedPrickingIron->FPitch, 3);
    EXPECT_EQ(e.FSelectedNumOfBlades, 10);
    EXPECT_DOUBLE_EQ(e.controls.number("nbFixedPitchLen"), 3);
    // The tree shows the choice too.
    const auto sel = script->session().session().ironTree().selected();
    ASSERT_TRUE(sel);
    EXPECT_EQ(script->session().session().ironTree().items()[size_t(sel->top)].children[size_t(sel->child)].text,
              "French 3mm(10)");

    // A name the tree does not show is refused and changes nothing.
    EXPECT_FALSE(script->run("set tvPrickingIrons French 3mm(7)"));
    EXPECT_EQ(e.FSelectedNumOfBlades, 10);

    // A click in the tree shows in the control.
    script->session().session().chooseIron({0, 2});
    EXPECT_EQ(e.controls.text("tvPrickingIrons"), "Diamond 3mm(5)");
    EXPECT_EQ(e.FSelectedNumOfBlades, 5);
}

TEST_F(StitchScript, PressesLayTheIronsBladesAlongTheClickedDirection)
{
    test::add(doc, test::line({10, 10}, {90, 10}, {.id = 1}));
    struct Case {
        const char* name;
        std::string script;
        std::vector<float> xs;
        double pitch;
    };
    const std::string five = "set tvPrickingIrons Diamond 4mm(5)\ntool sbStitch\n";
    const Case cases[] = {
        {"five blades: the first press from the origin, each later one adds four",
         five + "click 10 10\nclick 14 10\nclick 30 10", {10, 14, 18, 22, 26, 30, 34, 38, 42}, 4},
        {"without Reduce 1 Blade a later press adds five",
         "set chkReduceOneBlade 0\n" + five + "click 10 10\nclick 14 10\nclick 30 10",
         {10, 14, 18, 22, 26, 30, 34, 38, 42, 46}, 4},
        {"one blade: the origin and the next hole, then one hole a click",
         "tool sbStitch\nclick 10 10\nclick 14 10\nclick 18 10\nclick 22 10", {10, 14, 18, 22}, 4},
        {"two blades of a 3 mm iron", "set tvPrickingIrons French 3mm(2)\ntool sbStitch\nclick 10 10\nclick 13 10\nclick 16 10",
         {10, 13, 16}, 3},
        {"Shift leaves out the origin of the first press", five + "click 10 10\nclick 14 10 shift",
         {14, 18, 22, 26}, 4},
        {"Shift leaves out the first new hole of a later press",
         five + "click 10 10\nclick 14 10\nclick 30 10 shift", {10, 14, 18, 22, 26, 34, 38, 42}, 4},
        {"a click near an offered point snaps to it", five + "click 10 10\nclick 14.3 10.2",
         {10, 14, 18, 22, 26}, 4},
        {"a click on no offered point is ignored", five + "click 10 10\nclick 16 10\nclick 14 10",
         {10, 14, 18, 22, 26}, 4},
        {"a row starts only at a shape's end", five + "click 20 10\nclick 24 10", {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        const Shapes shapes = saved(c.script);
        const Holes holes = holesOf(shapes);
        ASSERT_EQ(xsOf(holes).size(), c.xs.size());
        for (size_t i = 0; i < holes.size(); ++i) {
            EXPECT_NEAR(holes[i]->FCenter.x, c.xs[i], 1e-3) << i;
            EXPECT_NEAR(holes[i]->FCenter.y, 10, 1e-3) << i;
            // The blade runs along the row.
            EXPECT_NEAR(holes[i]->FRotation, -90, 1e-3) << i;
            EXPECT_NEAR(holes[i]->FPrickingIron->FPitch, c.pitch, 1e-6);
            EXPECT_EQ(holes[i]->FPaletteIndex, kStitchingHolePaletteIndex);
        }
        expectRowLinks(holes, c.pitch);
    }
}

TEST_F(StitchScript, HolesAlreadyThereAreLeftAlone)
{
    test::add(doc, test::line({10, 10}, {90, 10}, {.id = 1}));
    open();
    const Shapes shapes = saved(
        "tool sbStitch\nclick 10 10\nclick 14 10\nkey Escape\n"
        "set tvPrickingIrons Diamond 4mm(5)\nclick 10 10\nclick 14 10");
    const Holes holes = holesOf(shapes);
    EXPECT_EQ(xsOf(holes), (std::vector<float>{10, 14, 18, 22, 26}));
    // The new holes continue after the last one made.
    expectRowLinks(holes, 4);
}

// New holes take line type #37's colour as the user has set it, not the built-in one.
TEST_F(StitchScript, HolesTakeTheStitchingHoleLineType)
{
    test::add(doc, test::line({10, 10}, {90, 10}, {.id = 1}));
    open();
    TDrawPalette& type = editor().FPalette.FPaletteList[kStitchingHolePaletteIndex];
    type.setColor(0xFFFF0000);
    const Shapes shapes = saved("tool sbStitch\nclick 10 10\nclick 14 10");
    const Holes holes = holesOf(shapes);
    ASSERT_FALSE(holes.empty());
    for (const THW_Path* h : holes) {
        EXPECT_EQ(h->FPaletteIndex, kStitchingHolePaletteIndex);
        EXPECT_EQ(h->FColor, 0xFFFF0000u);
    }
}

TEST_F(StitchScript, EscapeEndsTheRowAndOnlyThenLeavesTheTool)
{
    test::add(doc, test::line({10, 10}, {90, 10}, {.id = 1}));
    open();
    TEditor& e = editor();
    run("set tvPrickingIrons Diamond 4mm(5)\ntool sbStitch\nclick 10 10");
    EXPECT_EQ(tool().step(), TStitchTool::Step::Origin);
    EXPECT_FALSE(tool().candidates().empty());

    run("key Escape");
    EXPECT_EQ(e.activeToolButton(), "sbStitch");
    EXPECT_EQ(tool().step(), TStitchTool::Step::Idle);
    EXPECT_TRUE(tool().candidates().empty());
    // The offered point of the row that ended takes no press.
    run("click 14 10");
    EXPECT_EQ(holeCount(), 0);

    // That click selected the line, as any click a tool does not use; the next Escape empties
    // the selection, the one after it leaves the tool.
    run("key Escape\nkey Escape");
    EXPECT_EQ(e.activeToolButton(), "sbSelect");
}

TEST_F(StitchScript, ARowEndsWithTheDrawingItWasMadeOn)
{
    test::add(doc, test::line({10, 10}, {90, 10}, {.id = 1}));
    open();
    const std::filesystem::path other = script->temp / "other.hwc";
    ASSERT_TRUE(writeProjectFile(doc, {}, other));
    run("set tvPrickingIrons Diamond 4mm(5)\ntool sbStitch\nclick 10 10\nclick 14 10\nclick 30 10");
    ASSERT_EQ(tool().step(), TStitchTool::Step::Pressing);
    // The holes the other drawing holds under the same ids are no row to continue.
    run("answer no\nopen " + other.string() + "\nclick 22 10");
    EXPECT_EQ(tool().step(), TStitchTool::Step::Idle);
    EXPECT_EQ(editor().FLastStitch, -1);
    EXPECT_EQ(holeCount(), 0);
}

TEST_F(StitchScript, EachPressIsOneUndoStep)
{
    test::add(doc, test::line({10, 10}, {90, 10}, {.id = 1}));
    open();
    run("set tvPrickingIrons Diamond 4mm(5)\ntool sbStitch\nclick 10 10\nclick 14 10\nclick 30 10");
    ASSERT_EQ(holeCount(), 9);
    run("action actUndo");
    EXPECT_EQ(holeCount(), 5);
    run("action actUndo");
    EXPECT_EQ(holeCount(), 0);
    EXPECT_EQ(editor().PathList().Count(), 1);
}

TEST_F(StitchScript, ARouteWalkEndsOnTheClickedPoint)
{
    struct Case {
        const char* name;
        std::string options;
        TPointF target;
        size_t holes;
        double pitch;  // between the holes before the last
        const char* pitchReadout;
    };
    const Case cases[] = {
        {"fixed pitch: the last hole on the end, half a pitch after the one before", "set rbFixedPitch 1",
         {60, 10}, 14, 4, "Estimated best pitch: "},
        {"auto pitch with force-fit onto a point 2.4 pitches away", "set rbAutoPitchAdjust 1", {19.6f, 10}, 3, 4.8,
         "Auto pitch: 4.800mm  "},
        {"a given number of holes", "set rbSetNumOfHoles 1\nset nbNumOfStitchingHoles 11", {60, 10}, 11, 5,
         "Auto pitch: 5.000mm  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Up to (60, 10) two lines that meet at (40, 10); the short walk has one line.
        TShapeList route;
        test::add(route, test::line({10, 10}, c.target.x < 40 ? c.target : TPointF{40, 10}, {.id = 1}));
        if (c.target.x > 40)
            test::add(route, test::line({40, 10}, c.target, {.id = 2}));
        open(route);
        // A hair beside the end, which the cursor snaps to: a target right under the cursor does
        // not count, and a grid node near it would take its place.
        const Shapes shapes =
            saved(c.options + "\ntool sbStitch\nclick 10 10\nclick " + std::to_string(c.target.x - 0.01) + " 10");
        const Holes holes = holesOf(shapes);
        ASSERT_EQ(holes.size(), c.holes);
        EXPECT_NEAR(holes.front()->FCenter.x, 10, 1e-3);
        EXPECT_NEAR(holes.back()->FCenter.x, c.target.x, 1e-3);
        for (size_t i = 1; i + 1 < holes.size(); ++i)
            EXPECT_NEAR(dist(holes[i - 1]->FCenter, holes[i]->FCenter), c.pitch, 0.01) << i;
        // The walk ends the row; the tool stays for the next one.
        EXPECT_EQ(tool().step(), TStitchTool::Step::Idle);
        EXPECT_EQ(editor().activeToolButton(), "sbStitch");
        const TSelectionReadouts& r = editor().readouts;
        EXPECT_EQ(r.lblNumOfStitches, "# of Pricked Holes:" + std::to_string(c.holes) + "  ");
        EXPECT_TRUE(r.lblLength.starts_with(c.pitchReadout)) << r.lblLength;
    }
}

TEST_F(StitchScript, ThePitchModeFromTheOptionsChoosesWhichBoxTakesInput)
{
    struct Case {
        const char* options;  // the options file, if any
        const char* mode;
    };
    for (const Case& c : {Case{nullptr, "rbAutoPitchAdjust"},
                          Case{"[AutoPricking]\nIsFixedPitchDefault=1\n", "rbFixedPitch"}}) {
        SCOPED_TRACE(c.mode);
        script = std::make_unique<test::ScriptSession>();
        if (c.options) {
            std::filesystem::create_directories(script->temp / "data");
            test::putFile(script->temp / "data" / kOptionsFileName, c.options);
        }
        script->session().loadUserData();
        TControls& controls = editor().controls;
        EXPECT_TRUE(controls.checked(c.mode));
        EXPECT_EQ(controls.find("nbFixedPitchLen")->enabled, controls.checked("rbFixedPitch"));
        // Only its own mode lets a number of holes be typed.
        EXPECT_FALSE(script->run("set nbNumOfStitchingHoles 20"));
        run("set rbSetNumOfHoles 1\nset nbNumOfStitchingHoles 20");
        EXPECT_EQ(controls.number("nbNumOfStitchingHoles"), 20);
        EXPECT_FALSE(controls.find("nbFixedPitchLen")->enabled);
    }
    // The working pitch keeps three decimals.
    run("set rbFixedPitch 1\nset nbFixedPitchLen 10/3");
    EXPECT_DOUBLE_EQ(editor().controls.number("nbFixedPitchLen"), 3.333);
}

TEST_F(StitchScript, AClickOnAClosedOutlinePricksItAllRound)
{
    struct Case {
        const char* name;
        std::function<void(TShapeList&)> draw;
        TPointF click;
        TPointF firstHole;  // none expected when NaN
    };
    const float none = std::nanf("");
    const Case cases[] = {
        {"a rectangle of four lines, from the clicked line's start",
         [](TShapeList& d) { addRectangle(d, {10, 10}, 100, 60); }, {110, 40}, {110, 10}},
        {"a circle, from its first outline point", [](TShapeList& d) { test::add(d, test::circle({60, 60}, 40, {.id = 1})); },
         {80, 60}, {40, 60}},
        {"an open polyline is not pricked",
         [](TShapeList& d) {
             test::add(d, test::line({10, 10}, {110, 10}, {.id = 1}));
             test::add(d, test::line({110, 10}, {110, 70}, {.id = 2}));
             test::add(d, test::line({110, 70}, {10, 70}, {.id = 3}));
         },
         {110, 40}, {none, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TShapeList drawing;
        c.draw(drawing);
        open(drawing);
        std::vector<bool> busy;
        script->session().session().onBusy = [&busy](bool on) { busy.push_back(on); };
        const Shapes shapes = saved("tool sbStitch\nclick " + std::to_string(c.click.x) + " " +
                                    std::to_string(c.click.y));
        const Holes holes = holesOf(shapes);
        if (std::isnan(c.firstHole.x)) {
            EXPECT_TRUE(holes.empty());
            EXPECT_EQ(editor().activeToolButton(), "sbStitch");
            EXPECT_TRUE(busy.empty());
            continue;
        }
        // The search shows the busy cursor while it runs.
        EXPECT_EQ(busy, (std::vector<bool>{true, false}));
        ASSERT_GT(holes.size(), 10u);
        EXPECT_NEAR(holes.front()->FCenter.x, c.firstHole.x, 1e-3);
        EXPECT_NEAR(holes.front()->FCenter.y, c.firstHole.y, 1e-3);
        // A ring: each hole links to the next, the last to the first.
        for (size_t i = 0; i + 1 < holes.size(); ++i) {
            EXPECT_EQ(holes[i]->FNextStitchID, holes[i + 1]->FID) << i;
            EXPECT_EQ(holes[i + 1]->FPrevStitchID, holes[i]->FID) << i;
        }
        EXPECT_EQ(holes.back()->FNextStitchID, holes.front()->FID);
        // The select tool takes over and the readouts tell what was done.
        TEditor& e = editor();
        EXPECT_EQ(e.activeToolButton(), "sbSelect");
        EXPECT_EQ(e.readouts.lblNumOfStitches, "# of Pricked Holes:" + std::to_string(holes.size()) + "  ");
        EXPECT_TRUE(e.readouts.lblLength.starts_with("Auto pitch: ")) << e.readouts.lblLength;
        EXPECT_TRUE(e.readouts.lblLength.ends_with("mm  ")) << e.readouts.lblLength;
    }
}

TEST_F(StitchScript, AutoPitchClosesTheRingWhereFixedPitchLeavesTheGap)
{
    // Four-millimetre steps do not go round evenly. The walk starts where an arc runs into the
    // top line: at a square corner it would come back across the first step, and could not close
    // within a few tenths.
    addRoundedRectangle(doc, {10, 10}, 101, 60, 5);
    struct Case {
        const char* mode;
        bool closes;
    };
    for (const Case& c : {Case{"rbAutoPitchAdjust", true}, Case{"rbFixedPitch", false}}) {
        SCOPED_TRACE(c.mode);
        open();
        const Shapes shapes = saved(std::string("set ") + c.mode + " 1\ntool sbStitch\nclick 60 10");
        const Holes holes = holesOf(shapes);
        ASSERT_GT(holes.size(), 70u);
        const double pitch = dist(holes[0]->FCenter, holes[1]->FCenter);
        for (size_t i = 1; i < holes.size(); ++i)
            EXPECT_NEAR(dist(holes[i - 1]->FCenter, holes[i]->FCenter), pitch, 1e-3) << i;
        const double gap = std::fabs(dist(holes.back()->FCenter, holes.front()->FCenter) - pitch);
        if (c.closes) {
            EXPECT_LT(gap, 0.1);
        } else {
            EXPECT_NEAR(pitch, 4, 1e-4);
            EXPECT_GT(gap, 0.1);
        }
    }
}

// The centres of the stitching holes in an exported SVG, in the file's order: the paths no
// more than 3 mm across (the outline is a hundred).
std::vector<TPointF> svgHoleCentres(const std::filesystem::path& file)
{
    pugi::xml_document svg;
    EXPECT_TRUE(svg.load_file(file.c_str()));
    std::vector<TPointF> centres;
    for (const pugi::xpath_node& n : svg.select_nodes("//path")) {
        const auto data = TPathData::Parse(n.node().attribute("d").value());
        EXPECT_TRUE(data);
        if (!data)
            continue;
        const TRectF box = data->GetBounds();
        if (box.width() <= 3 && box.height() <= 3)
            centres.push_back(box.center());
    }
    return centres;
}

TEST_F(StitchScript, APrickedRoundedRectangleExportsEvenlySpacedHolesToSvg)
{
    const float r = 5;
    const TPointF tl{10, 10};
    addRoundedRectangle(doc, tl, 100, 60, r);
    open();
    const std::filesystem::path out = script->temp / "out.svg";
    run("set rbAutoPitchAdjust 1\ntool sbStitch\nclick 60 10\nexport " + out.string());

    const std::vector<TPointF> holes = svgHoleCentres(out);
    // Round the outline (311.4 mm) at about four millimetres.
    const double perimeter = 2 * (100 - 2 * r) + 2 * (60 - 2 * r) + 2 * std::numbers::pi * r;
    ASSERT_NEAR(double(holes.size()), perimeter / 4, 1.5);
    EXPECT_EQ(editor().readouts.lblNumOfStitches, "# of Pricked Holes:" + std::to_string(holes.size()) + "  ");

    // In the order they were made: every step one pitch, the step back to the first as well.
    const double pitch = dist(holes[0], holes[1]);
    EXPECT_NEAR(pitch, 4, 0.1);
    for (size_t i = 1; i < holes.size(); ++i)
        EXPECT_NEAR(dist(holes[i - 1], holes[i]), pitch, 0.01) << i;
    EXPECT_LT(std::fabs(dist(holes.back(), holes.front()) - pitch), 0.1);
    // The first hole is the clicked line's start.
    EXPECT_NEAR(holes.front().x, tl.x + r, 0.01);
    EXPECT_NEAR(holes.front().y, tl.y, 0.01);
}

}  // namespace
}  // namespace hw
