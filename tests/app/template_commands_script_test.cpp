// Templates, the boundary rectangle and the curves' offset support marks: the path text a
// template is built from, case by case, and the commands driven by editor scripts (positions in
// millimetres), checked on the project saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "canvas/renderer.h"
#include "canvas/view.h"
#include "common/number_format.h"
#include "model/draw_palette.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/path_data.h"
#include "model/shape_list.h"
#include "model/template_building.h"
#include "tests/support/comma_locale.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using Shapes = test::ScriptSession::Shapes;

// Tolerance for the support-mark checks, in millimetres.
constexpr float kNear = 0.001f;

// Gives a non-owning pointer view of owned shapes. The caller keeps `owned` alive for as long as
// the view is used. templatePathText can shrink and reorder the vector it is given, so it gets
// this copy and never the owning list.
std::vector<THW_Path*> viewOf(const Shapes& shapes)
{
    std::vector<THW_Path*> out;
    for (const auto& s : shapes)
        out.push_back(s.get());
    return out;
}

// Puts the shape into group `group` and hands ownership back, so a grouped shape can be built
// inline inside a push_back.
std::unique_ptr<THW_Path> grouped(std::unique_ptr<THW_Path> s, int group)
{
    s->FGroupID = group;
    return s;
}

// An ordinary line flagged as a dimension line. The text cases below show that such lines never
// join a figure and never count as a figure of their own.
std::unique_ptr<THW_Path> dimensionLine(TPointF a, TPointF b, int id)
{
    auto s = test::line(a, b, {.id = id});
    s->FIsDimensionLine = true;
    return s;
}

// A shape of kind Other with path data read from `path`, the same kind buildTemplate produces. If
// SetData rejects the text, the failure is recorded, but the shape is still returned so the case
// can go on.
std::unique_ptr<THW_Path> templateShape(const std::string& path, int id)
{
    auto s = test::newShape({.id = id});
    s->FShapeType = TShapeKind::Other;
    EXPECT_TRUE(s->FData.SetData(path));
    return s;
}

// --- the path text ---

struct TextCase {
    // Shown by SCOPED_TRACE, so a failing case names itself.
    const char* name;
    std::function<Shapes()> shapes;
    // Nothing: no template can be made.
    std::optional<std::string> text;
};

const std::vector<TextCase>& textCases()
{
    // Built once and shared by both TextCase tests. `shapes` is a factory rather than a list
    // because templatePathText may turn lines round in place. Each run therefore gets fresh
    // shapes. In the expected texts, each figure starts with M and has four decimals per
    // coordinate, and a new figure follows its predecessor after an extra space.
    static const std::vector<TextCase> cases{
        {"two lines meeting end to start make one open figure",
         [] {
             Shapes s;
             s.push_back(test::line({0, 0}, {10, 0}, {.id = 1}));
             s.push_back(test::line({10, 0}, {10, 10}, {.id = 2}));
             return s;
         },
         "M0.0000,0.0000 L10.0000,0.0000 L10.0000,10.0000 "},
        {"a closed square ends with z, starting where the walk back from the first line stopped",
         [] {
             // The rectangle is made in a document and then moved out shape by shape with
             // extract(0), which keeps the document's order.
             TShapeList doc;
             test::addRectangle(doc, {0, 0}, {10, 10});
             Shapes s;
             while (!doc.isEmpty())
                 s.push_back(doc.extract(0));
             return s;
         },
         "M10.0000,0.0000 L10.0000,10.0000 L0.0000,10.0000 L0.0000,0.0000 L10.0000,0.0000 z"},
        {"a line drawn the other way is turned round to carry on the figure",
         [] {
             Shapes s;
             s.push_back(test::line({0, 0}, {10, 0}, {.id = 1}));
             // Starts 0.1 mm short of the first line's end, yet still joins. It is emitted
             // reversed, going on from 10,0 to 20,0.
             s.push_back(test::line({20, 0}, {10.1f, 0}, {.id = 2}));
             return s;
         },
         "M0.0000,0.0000 L10.0000,0.0000 L20.0000,0.0000 "},
        {"ends 0.2 mm apart do not join",
         [] {
             Shapes s;
             s.push_back(test::line({0, 0}, {10, 0}, {.id = 1}));
             // A gap of 0.25 mm, which is more than the join allows. The second line opens a new
             // figure at its own start.
             s.push_back(test::line({10.25f, 0}, {20, 0}, {.id = 2}));
             return s;
         },
         "M0.0000,0.0000 L10.0000,0.0000  M10.2500,0.0000 L20.0000,0.0000 "},
        {"each group is a figure list of its own, before the ungrouped shapes",
         [] {
             Shapes s;
             s.push_back(test::line({10, 0}, {20, 0}, {.id = 1}));
             // Pushed second but written first, because group 50 forms its own figure list ahead
             // of the ungrouped line.
             s.push_back(grouped(test::line({0, 0}, {10, 0}, {.id = 2}), 50));
             return s;
         },
         "M0.0000,0.0000 L10.0000,0.0000  M10.0000,0.0000 L20.0000,0.0000 "},
        {"the walk back to a figure's start passes only shapes of the same pen",
         [] {
             Shapes s;
             // The ends meet at 10,0, but the two lines have different colours, so the walk back
             // from the first line stops. Each line becomes its own figure.
             s.push_back(test::line({10, 0}, {20, 0}, {.id = 1, .color = 0xFFFF0000}));
             s.push_back(test::line({0, 0}, {10, 0}, {.id = 2, .color = 0xFF0000FF}));
             return s;
         },
         "M10.0000,0.0000 L20.0000,0.0000  M0.0000,0.0000 L10.0000,0.0000 "},
        {"a quarter arc is one curve",
         [] {
             Shapes s;
             // Centre 10,10, starting at 5,10, sweeping 90 degrees. The control points lie 2.7614
             // from the ends, which is 5 times the usual quarter-circle factor of about 0.5523.
             // That puts them at 7.2386.
             s.push_back(test::arc({10, 10}, {5, 10}, 90, {.id = 1}));
             return s;
         },
         "M5.0000,10.0000 C5.0000,7.2386 7.2386,5.0000 10.0000,5.0000 "},
        {"a circle runs clockwise from its leftmost point and is closed",
         [] {
             Shapes s;
             // The expected points run from 5 to 15, so the 10 passed here spans the circle's
             // width; the radius is 5.
             s.push_back(test::circle({10, 10}, 10, {.id = 1}));
             return s;
         },
         "M5.0000,10.0000 C5.0000,7.2386 7.2386,5.0000 10.0000,5.0000 C12.7614,5.0000 15.0000,7.2386 "
         "15.0000,10.0000 C15.0000,12.7614 12.7614,15.0000 10.0000,15.0000 C7.2386,15.0000 5.0000,12.7614 "
         "5.0000,10.0000 z "},
        {"templates and dimension lines take no part",
         [] {
             Shapes s;
             // With the template and the dimension line both left out, nothing remains, so the
             // result is nullopt.
             s.push_back(templateShape("M0,0 L5,5 ", 1));
             s.push_back(dimensionLine({0, 0}, {10, 0}, 2));
             return s;
         },
         std::nullopt},
        {"a dimension line touching a line stays out of its figure",
         [] {
             Shapes s;
             s.push_back(test::line({0, 0}, {10, 0}, {.id = 1}));
             // Touches the line's end at 10,0, yet the output holds only the line.
             s.push_back(dimensionLine({10, 0}, {10, 10}, 2));
             return s;
         },
         "M0.0000,0.0000 L10.0000,0.0000 "},
    };
    return cases;
}

// The second argument true closes figures whose ends meet, as the z in the square and circle cases
// shows. EXPECT_EQ compares optionals, so a nullopt case passes only when no text is made.
TEST(TemplateText, ShapesJoinIntoFiguresAsTheirEndsMeet)
{
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.name);
        Shapes owned = c.shapes();
        std::vector<THW_Path*> shapes = viewOf(owned);
        EXPECT_EQ(templatePathText(shapes, true), c.text);
    }
}

// The first case again, written with the "." whatever the user's locale.
TEST(TemplateText, NumbersKeepTheirPointUnderACommaLocale)
{
    // Held for the rest of the test, so the formatting below runs under a locale whose decimal
    // mark is a comma.
    const test::CommaDecimalLocale comma;
    Shapes owned = textCases().front().shapes();
    std::vector<THW_Path*> shapes = viewOf(owned);
    EXPECT_EQ(templatePathText(shapes, true), textCases().front().text);
}

TEST(TemplateText, ShapesUsedComeBackInTheOrderUsedAndTurnedLineRunsForward)
{
    Shapes owned;
    // This line and the next share the point 10,0 at their starts. The second runs away from it,
    // towards 0,0.
    owned.push_back(test::line({10, 0}, {10, 10}, {.id = 1}));
    owned.push_back(test::line({10, 0}, {0, 0}, {.id = 2}));
    owned.push_back(templateShape("M0,0 L5,5 ", 3));
    std::vector<THW_Path*> shapes = viewOf(owned);
    // The walk back from the first line finds the second; the first is turned round to follow it.
    EXPECT_EQ(templatePathText(shapes, false), "M0.0000,0.0000 L10.0000,0.0000 L10.0000,10.0000 ");
    // The template shape was dropped from the view, and the two lines remain in the order the
    // figure uses them.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->FID, 2);
    EXPECT_EQ(shapes[1]->FID, 1);
    // owned[1] is the line with id 2. Its own points were swapped, so the turn changes the shape
    // itself and not only the text.
    EXPECT_EQ(owned[1]->FStartPt, TPointF(0, 0));
    EXPECT_EQ(owned[1]->FEndPt, TPointF(10, 0));
}

TEST(TemplateText, WithoutCloseASquareAndACircleStayOpen)
{
    TShapeList doc;
    test::addRectangle(doc, {0, 0}, {10, 10});
    test::add(doc, test::circle({30, 30}, 5, {.id = 5}));
    std::vector<THW_Path*> shapes;
    for (const auto& s : doc)
        shapes.push_back(s.get());
    // Passing false leaves even a closed outline without a z.
    const std::optional<std::string> text = templatePathText(shapes, false);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find('z'), std::string::npos) << *text;
}

TEST(TemplateText, MovedToTheOriginTheOutlineStartsAtZero)
{
    Shapes owned;
    owned.push_back(test::line({20, 30}, {40, 30}, {.id = 1}));
    owned.push_back(test::line({40, 30}, {40, 50}, {.id = 2}));
    std::vector<THW_Path*> shapes = viewOf(owned);
    // The factory supplies the new shape, and its id 9 is kept. The bounds' top-left of 20,30
    // moves to 0,0: the line from 20,30 to 40,30 becomes 0,0 to 20,0, and the line to 40,50
    // becomes 20,0 to 20,20. The data is compared as parsed paths, so "M0,0" matches the
    // four-decimal text.
    const std::unique_ptr<THW_Path> t = buildTemplate(shapes, true, true, [] { return test::newShape({.id = 9}); });
    ASSERT_TRUE(t);
    EXPECT_EQ(t->FShapeType, TShapeKind::Other);
    EXPECT_EQ(t->FID, 9);
    EXPECT_EQ(t->FData, *TPathData::Parse("M0,0 L20,0 L20,20 "));
    EXPECT_EQ(t->boundary().topLeft(), TPointF(0, 0));
}

// --- offset support marks ---

TEST(OffsetSupportMarks, CrossTheCurveAtItsEndsAndEveryHalfMillimetre)
{
    // A straight curve along the x axis: every mark is vertical, 2 x 1.5 mm long.
    auto straight = test::bezier({0, 0}, {1, 0}, {2, 0}, {3, 0});
    // Each mark is a pair of points, one at each side of the curve and 1.5 from it. On this curve
    // the marks run from x 0 to x 3.
    const auto marks = bezierOffsetSupportMarks(*straight, 1.5f);
    ASSERT_GE(marks.size(), 2u);
    EXPECT_NEAR(marks.front().first.x, 0, kNear);
    EXPECT_NEAR(marks.back().first.x, 3, kNear);
    for (size_t i = 0; i < marks.size(); ++i) {
        const auto& [a, b] = marks[i];
        EXPECT_NEAR(a.x, b.x, kNear);
        // The two sides lie 1.5 above and 1.5 below, so they are 3 apart and centred on y 0.
        EXPECT_NEAR(std::fabs(a.y - b.y), 3, kNear);
        EXPECT_NEAR((a.y + b.y) / 2, 0, kNear);
        // Inner marks keep their distance; the end's mark may come closer.
        if (i > 0 && i + 1 < marks.size()) {
            EXPECT_GE(a.x - marks[i - 1].first.x, 0.5f - kNear);
        }
    }
    // A curve of no length has nothing to be across.
    auto point = test::bezier({5, 5}, {5, 5}, {5, 5}, {5, 5});
    // All four points coincide.
    EXPECT_TRUE(bezierOffsetSupportMarks(*point, 3).empty());
}

// --- the commands ---

struct TemplateScript : test::ScriptTest {
    // The F-keys ignore a repeat within 400 ms; a test that means a second press says so.
    void forgetFKeys() { editor().fKeys.forget(); }
};

// Counts the shapes of one kind in a saved project.
int countOf(const Shapes& shapes, TShapeKind kind)
{
    int n = 0;
    for (const auto& s : shapes)
        n += s->FShapeType == kind ? 1 : 0;
    return n;
}

// Returns the first shape of the kind. If there is none, it throws, and gtest reports the throw as
// a failure of the running test.
const THW_Path& onlyOf(const Shapes& shapes, TShapeKind kind)
{
    for (const auto& s : shapes)
        if (s->FShapeType == kind)
            return *s;
    throw std::runtime_error("no such shape");
}

// Two joined lines, a line apart and a curve.
void drawSampler(TShapeList& doc)
{
    test::add(doc, test::line({0, 0}, {10, 0}, {.id = 1}));
    test::add(doc, test::line({10, 0}, {10, 10}, {.id = 2}));
    test::add(doc, test::line({30, 0}, {40, 0}, {.id = 3}));
    // At t 0.5 the curve passes (0+30+60+30)/8 = 15 and (30+60+120+30)/8 = 30. The scripts' "click
    // 15 30" therefore lands on it.
    test::add(doc, test::bezier({0, 30}, {10, 20}, {20, 40}, {30, 30}, {.id = 4}));
}

struct CommandCase {
    const char* name;
    std::string script;
    // Gets the shapes of the project saved after the script has run.
    std::function<void(const Shapes&)> check;
    // The undo steps the script takes.
    int steps = 1;
};

const std::vector<CommandCase>& commandCases()
{
    static const std::vector<CommandCase> cases{
        {"F9 joins the selection into one template and removes the originals", "click 5 0\nclick 10 5 shift\nkey F9",
         [](const Shapes& s) {
             // Four shapes, less the two lines joined, plus the one template, gives 3.
             ASSERT_EQ(s.size(), 3u);
             const THW_Path& t = onlyOf(s, TShapeKind::Other);
             EXPECT_EQ(t.FData, *TPathData::Parse("M0.0000,0.0000 L10.0000,0.0000 L10.0000,10.0000 "));
         }},
        {"Shift+F9 converts as F9 does", "click 5 0\nclick 10 5 shift\nkey F9 shift",
         [](const Shapes& s) { EXPECT_EQ(s.size(), 3u); }},
        {"the menu command keeps the originals while Shift was last held",
         "click 5 0\nclick 10 5 shift\naction actConvertToPath",
         [](const Shapes& s) {
             // The two originals stay, so 4 + 1 = 5.
             EXPECT_EQ(s.size(), 5u);
             EXPECT_EQ(countOf(s, TShapeKind::Other), 1);
         }},
        {"F10 keeps the originals", "click 5 0\nclick 10 5 shift\nkey F10",
         [](const Shapes& s) {
             EXPECT_EQ(s.size(), 5u);
             EXPECT_EQ(countOf(s, TShapeKind::Other), 1);
         }},
        {"a template is separated into its lines", "click 5 0\nclick 10 5 shift\nkey F9\nkey F8",
         [](const Shapes& s) {
             ASSERT_EQ(s.size(), 4u);
             EXPECT_EQ(countOf(s, TShapeKind::Other), 0);
             EXPECT_EQ(s[2]->FStartPt, TPointF(0, 0));
             EXPECT_EQ(s[3]->FEndPt, TPointF(10, 10));
         },
         2},
        {"j marks the selected curve", "click 15 30\nkey j",
         [](const Shapes& s) { EXPECT_TRUE(onlyOf(s, TShapeKind::Bezier).FShowBezierOffsetSupport); }},
        {"a boundary with the margin asked for", "answer 5\naction actDrawBoundary",
         [](const Shapes& s) {
             // The four sampler shapes plus four sides, which follow them at 4 to 7 and run round
             // from the top-left corner. The bounds grown by the margin of 5 on every side give
             // the corners.
             ASSERT_EQ(s.size(), 8u);
             const TRectF r = *shapesBounds({s[0].get(), s[1].get(), s[2].get(), s[3].get()});
             const TPointF a = r.topLeft() - TPointF(5, 5);
             const TPointF e = r.bottomRight() + TPointF(5, 5);
             const TPointF corners[] = {a, {e.x, a.y}, e, {a.x, e.y}, a};
             // The sides take the boundary entry's colour, dash and thickness from a default
             // palette.
             static const TLinePalette palette;
             const TLinePen pen = palette.entryPen(kBoundaryPaletteIndex);
             for (int i = 0; i < 4; ++i) {
                 const THW_Path& l = *s[4 + static_cast<size_t>(i)];
                 EXPECT_EQ(l.FShapeType, TShapeKind::Line);
                 EXPECT_EQ(l.FStartPt, corners[i]);
                 EXPECT_EQ(l.FEndPt, corners[i + 1]);
                 EXPECT_EQ(l.FPaletteIndex, kBoundaryPaletteIndex);
                 EXPECT_EQ(l.FColor, pen.color);
                 EXPECT_EQ(l.FDash, pen.dash);
                 EXPECT_EQ(l.FThickness, pen.thickness);
             }
         }},
        {"a boundary round the selection only, an unreadable margin taken as 0",
         "click 15 30\nanswer abc\naction actDrawBoundary",
         [](const Shapes& s) {
             // Only the curve is selected, and "abc" gives a margin of 0. The frame is then
             // exactly the curve's bounds: the first side starts at its top-left and the third at
             // its bottom-right.
             ASSERT_EQ(s.size(), 8u);
             const TRectF r = *shapesBounds({s[3].get()});
             EXPECT_EQ(s[4]->FStartPt, r.topLeft());
             EXPECT_EQ(s[6]->FStartPt, r.bottomRight());
         }},
    };
    return cases;
}

TEST_F(TemplateScript, EachCommandChangesTheDrawingAndOneUndoGivesBackTheSameFile)
{
    // Drawn once. Each case reopens this same drawing, so every case starts from the sampler and
    // not from the previous case's result.
    drawSampler(doc);
    for (const CommandCase& c : commandCases()) {
        SCOPED_TRACE(c.name);
        open();
        const std::string before = savedBytes("before.hwc");
        const Status ran = script->run(c.script);
        ASSERT_TRUE(ran) << ran.error();
        // The empty script only saves, which yields the project as it stands after the command.
        Shapes shapes = script->saved("");
        c.check(shapes);
        // Undoes as many times as the case's commands took. The project must then save byte for
        // byte as it did before the script.
        for (int i = 0; i < c.steps; ++i) {
            const Status undone = script->run("action actUndo");
            ASSERT_TRUE(undone) << undone.error();
        }
        EXPECT_TRUE(savedBytes("undone.hwc") == before) << "undo did not give back the file";
    }
}

// Each shape as its kind and defining points, sorted: the pieces of a drawing whatever their order.
std::vector<std::string> piecesOf(const std::vector<const THW_Path*>& shapes)
{
    // Points with three decimals, so results that differ only by float noise still compare equal.
    const auto text = [](TPointF p) { return formatFixed(p.x, 3) + "," + formatFixed(p.y, 3) + " "; };
    std::vector<std::string> pieces;
    for (const THW_Path* s : shapes) {
        // The kind's number and start point, plus the control points for curves, plus the end
        // point. Sorting afterwards makes the comparison ignore the order of the drawing.
        std::string piece = std::to_string(static_cast<int>(s->FShapeType)) + " " + text(s->FStartPt);
        if (s->FShapeType == TShapeKind::Bezier)
            piece += text(s->FBezierCp1) + text(s->FBezierCp2);
        pieces.push_back(piece + text(s->FEndPt));
    }
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

// The same pieces for a saved project's owning list.
std::vector<std::string> piecesOf(const Shapes& shapes)
{
    std::vector<const THW_Path*> view;
    for (const auto& s : shapes)
        view.push_back(s.get());
    return piecesOf(view);
}

TEST_F(TemplateScript, ADrawingJoinedAndSeparatedAgainGivesBackItsPiecesEveryTime)
{
    // Four rectangle sides, a curve, and a line that starts where the curve ends at 60,0: six
    // pieces in three figures.
    test::addRectangle(doc, {0, 0}, {20, 10});
    test::add(doc, test::bezier({30, 0}, {40, -10}, {50, 10}, {60, 0}, {.id = 5}));
    test::add(doc, test::line({60, 0}, {60, 20}, {.id = 6}));
    std::vector<const THW_Path*> drawn;
    for (const auto& s : doc)
        drawn.push_back(s.get());
    const std::vector<std::string> original = piecesOf(drawn);
    open();
    ASSERT_TRUE(script->run("action actSelectAll"));
    // A second round joins the pieces that the first separation gave back. This shows the trip can
    // be repeated without loss.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Clears the F-key record so this press is not taken for a repeat of the last one within
        // 400 ms.
        forgetFKeys();
        Shapes joined = script->saved("key F9");
        // All three figures go into one template.
        ASSERT_EQ(joined.size(), 1u);
        EXPECT_EQ(joined.front()->FShapeType, TShapeKind::Other);
        forgetFKeys();
        Shapes separated = script->saved("key F8");
        EXPECT_EQ(piecesOf(separated), original);
        // The pieces come selected, ready to be joined again.
        for (const auto& s : editor().PathList())
            EXPECT_TRUE(s->FSelected);
    }
}

TEST_F(TemplateScript, ConvertingOnlyTemplatesChangesNothingButTheSelection)
{
    test::add(doc, templateShape("M0,0 L10,0 L10,10 ", 1));
    open();
    ASSERT_TRUE(script->run("click 5 0"));
    ASSERT_TRUE(editor().anySelected());
    const std::string before = savedBytes("before.hwc");
    // The undo count before the key. F9 on templates alone must add no step.
    const int steps = editor().FUndo.undoCount();
    ASSERT_TRUE(script->run("key F9"));
    EXPECT_FALSE(editor().anySelected());
    EXPECT_TRUE(savedBytes("after.hwc") == before);
    EXPECT_EQ(editor().FUndo.undoCount(), steps);
}

TEST_F(TemplateScript, ASecondF9WithinTheDebounceDoesNothing)
{
    drawSampler(doc);
    open();
    // The key's record was made a moment ago, as when the shortcut and the key handler both see
    // one press.
    ASSERT_TRUE(editor().fKeys.allows("F9"));
    Shapes s = script->saved("click 5 0\nkey F9");
    // Nothing was joined: the four sampler shapes remain.
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(countOf(s, TShapeKind::Other), 0);
}

TEST_F(TemplateScript, BoundaryCancelledOrOnAnEmptyDrawingAddsNothing)
{
    test::add(doc, test::line({0, 0}, {10, 0}, {.id = 1}));
    open();
    const std::string before = savedBytes("before.hwc");
    // Cancelling the margin prompt leaves both the file and the undo history untouched.
    ASSERT_TRUE(script->run("answer cancel\naction actDrawBoundary"));
    EXPECT_TRUE(savedBytes("after.hwc") == before);
    EXPECT_FALSE(editor().FUndo.canUndo());

    // Empties the drawing and reopens it, so the command runs with no shape at all.
    doc.clearAll();
    open();
    ASSERT_TRUE(script->run("action actDrawBoundary"));
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), "message: At least one shape is required to draw a boundary.");
    EXPECT_EQ(editor().PathList().Count(), 0);
    EXPECT_FALSE(editor().FUndo.canUndo());
}

TEST_F(TemplateScript, OriginalsKeptByF10AndTurnedRoundStillMeetWhereTheyDid)
{
    test::add(doc, test::line({10, 0}, {10, 10}, {.id = 1}));
    test::add(doc, test::line({10, 0}, {0, 0}, {.id = 2}));
    open();
    ASSERT_TRUE(script->run("action actSelectAll\nkey F10"));
    ASSERT_EQ(editor().PathList().Count(), 3);
    // The second line runs towards the first now, as the template's figure does.
    EXPECT_EQ(editor().PathList()[1]->FStartPt, TPointF(0, 0));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Whichever way it now runs, each line still has its one meeting point at 10,0.
        const auto meets = editor().FIntersections().intersectionsOf(editor().PathList()[i]);
        ASSERT_EQ(meets.size(), 1u);
        EXPECT_EQ(meets.front()->FPoint, TPointF(10, 0));
    }
}

TEST_F(TemplateScript, TheMarginIsReadAsAnExpressionAndAnUnusableOneIsZero)
{
    test::add(doc, test::line({0, 0}, {10, 0}, {.id = 1}));
    test::add(doc, test::line({10, 0}, {10, 10}, {.id = 2}));
    // The two lines span 0,0 to 10,10. The top side starts at minus the margin, and the second
    // side ends at 10 plus the margin.
    const struct {
        std::string reply;
        float margin;
    } cases[] = {
        {"abc", 0},
        {" ", 0},
        {"2*3", 6},
        {"0.5", 0.5f},
        // Beyond the range of coordinates either way.
        {"1" + std::string(40, '0'), 0},
        {"-1" + std::string(40, '0'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        open();
        // The reply goes in quotes, so it reaches the prompt whole, including the lone space.
        Shapes s = script->saved("answer \"" + c.reply + "\"\naction actDrawBoundary");
        // Two lines plus four sides.
        ASSERT_EQ(s.size(), 6u);
        EXPECT_EQ(s[2]->FStartPt, TPointF(-c.margin, -c.margin));
        EXPECT_EQ(s[3]->FEndPt, TPointF(10 + c.margin, 10 + c.margin));
    }
}

// The frame's corners are where its lines meet: trimming and snapping find them there.
TEST_F(TemplateScript, TheBoundaryLinesKnowWhereTheyMeet)
{
    drawSampler(doc);
    open();
    // With a margin of 5, the frame stays clear of every sampler shape.
    ASSERT_TRUE(script->run("answer 5\naction actDrawBoundary"));
    ASSERT_EQ(editor().PathList().Count(), 8);
    for (int i = 4; i < 8; ++i) {
        SCOPED_TRACE(i);
        const THW_Path* side = editor().PathList()[i];
        const auto meets = editor().FIntersections().intersectionsOf(side);
        // Each side meets only its two neighbours, and only at its own ends.
        EXPECT_EQ(meets.size(), 2u);
        for (const TIntersection* m : meets)
            EXPECT_TRUE(m->FPoint == side->FStartPt || m->FPoint == side->FEndPt);
    }
}

TEST_F(TemplateScript, LowerJTogglesTheSelectedCurvesAndUpperJClearsEveryCurve)
{
    test::add(doc, test::bezier({0, 0}, {10, -10}, {20, 10}, {30, 0}, {.id = 1}));
    test::add(doc, test::bezier({0, 30}, {10, 20}, {20, 40}, {30, 30}, {.id = 2}));
    open();
    struct Step {
        const char* script;
        bool first, second;
        bool undoStep;
    };
    // Selecting all and pressing j marks both curves. j on the second curve alone turns it off,
    // and j again turns it back on. j with nothing selected changes nothing and adds no undo step.
    // Shift+J clears both curves, and a second Shift+J finds nothing to clear, so it adds no step.
    const Step steps[] = {
        {"action actSelectAll\nkey j", true, true, true},
        {"click 15 30\nkey j", true, false, true},
        {"key j", true, true, true},
        {"action actDeselectAll\nkey j", true, true, false},
        {"key Shift+J", false, false, true},
        {"key Shift+J", false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.script);
        // One undo step is expected exactly when a flag changes.
        const int undoBefore = editor().FUndo.undoCount();
        ASSERT_TRUE(script->run(step.script));
        EXPECT_EQ(editor().PathList()[0]->FShowBezierOffsetSupport, step.first);
        EXPECT_EQ(editor().PathList()[1]->FShowBezierOffsetSupport, step.second);
        EXPECT_EQ(editor().FUndo.undoCount(), undoBefore + (step.undoStep ? 1 : 0));
    }
    Shapes s = script->saved("");
    // The last Shift+J left the first curve unmarked, and the saved project keeps that.
    EXPECT_FALSE(s[0]->FShowBezierOffsetSupport);
}

TEST_F(TemplateScript, InMandalaModeTheNewShapesBecomeMandalaSets)
{
    drawSampler(doc);
    open();
    // Collects the kinds of each mandala set, keyed by its nonzero id, in saved order.
    const auto mandalas = [](const Shapes& shapes) {
        std::map<int, std::vector<TShapeKind>> out;
        for (const auto& s : shapes)
            if (s->FMandalaID != 0)
                out[s->FMandalaID].push_back(s->FShapeType);
        return out;
    };
    const Shapes made =
        script->saved("set swMandalaMode 1\nset nbMandala_NumSections 3\nclick 5 0\nclick 10 5 shift\nkey F9");
    // The joined lines leave two sampler shapes. The new template becomes a set of 3, one per
    // section.
    EXPECT_EQ(made.size(), 2u + 3u);
    const auto templates = mandalas(made);
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates.begin()->second, std::vector<TShapeKind>(3, TShapeKind::Other));

    // Taken apart once for the whole mandala, every member goes; each piece is a set of its own.
    const Shapes separated = script->saved("action actSelectAll\nkey F8");
    const auto pieces = mandalas(separated);
    EXPECT_EQ(pieces.size(), 2u);
    for (const auto& [id, kinds] : pieces)
        EXPECT_EQ(kinds.size(), 3u) << "mandala " << id;
    EXPECT_EQ(separated.size(), 2u + 6u);
}

TEST_F(TemplateScript, CommandsAreEnabledByWhatIsSelected)
{
    drawSampler(doc);
    test::add(doc, templateShape("M50,50 L60,60 ", 9));
    open();
    struct Case {
        const char* select;
        bool convert, separate, support;
    };
    // With nothing selected, only the boundary is enabled. A line allows conversion only. The
    // curve also allows support marks. The template at 50,50 to 60,60 also allows separation.
    const Case cases[] = {
        {"action actDeselectAll", false, false, false},
        {"click 35 0", true, false, false},
        {"click 15 30", true, false, true},
        {"click 55 55", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        // Each case deselects first, so no earlier selection carries over.
        ASSERT_TRUE(script->run("action actDeselectAll\n" + std::string(c.select)));
        const auto enabled = [this](const char* name) {
            return editor().commands.isEnabled(*editor().commands.find(name));
        };
        EXPECT_EQ(enabled("actConvertToPath"), c.convert);
        EXPECT_EQ(enabled("actConvertACopyToPath"), c.convert);
        EXPECT_EQ(enabled("actSeparateTemplateIntoShapes"), c.separate);
        EXPECT_EQ(enabled("actShowHideBeizerOffsetSupportLInes"), c.support);
        // The boundary works without a selection, on the whole drawing, so it is enabled in every
        // case.
        EXPECT_TRUE(enabled("actDrawBoundary"));
    }
}

} // namespace
} // namespace hw
