/*
 * Tests for TUndoHistory running against a TDocumentController. The Editor fixture holds a
 * document, a clock that the history reads through a lambda, and counters hooked to the history's
 * callbacks. Each test edits the live document directly and then calls commit() to record a step,
 * or undo() and redo() to restore one. DocumentState records the shapes, layer tables and
 * intersection records at each step, and expectRestored checks a restore against that record.
 * moveLine and removeShape drop a shape's intersection records before changing or removing it, and
 * moveLine adds them back afterwards, so the document's records stay consistent while the tests
 * edit it.
 */
#include "model/undo_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/multi_lang.h"
#include "model/document_controller.h"
#include "model/hw_path.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

// A document with its history, on a clock the test moves.
struct Editor {
    TDocumentController doc;
    // The clock starts 1000 hours past the default TDateTime, so a time stamped by commit or undo
    // can be told apart from TDateTime{}, which a fresh starting snapshot puts back.
    TDateTime clock = TDateTime{} + 1000h;
    // The history reads the test's clock through this lambda. doc and clock are declared above
    // history, so both are built before the history is constructed with them.
    TUndoHistory history{doc, [this] { return clock; }};
    int stateChanges = 0;
    // Counts the onBeforeRestore calls. The tests expect one call for each undo or redo that
    // restores something, and none for a call that returns false.
    int restoresBegun = 0;

    Editor()
    {
        history.onStateChanged = [this] { ++stateChanges; };
        history.onBeforeRestore = [this] { ++restoresBegun; };
        // With the starting snapshot taken here, undoCount() is 1 and canUndo() is false before
        // any commit.
        history.takeStartingSnapshot();
    }

    // Adds a shape without committing. With the default layer of -1 the shape goes through
    // doc.addShape. For a layer of 0 or more it goes straight into the list, so its intersections
    // are added here by hand.
    THW_Path* line(TPointF a, TPointF b, int layer = -1)
    {
        auto s = test::line(a, b, {.id = doc.newId()});
        // The raw pointer is taken before the move, because s is empty once its shape has moved
        // into the document.
        THW_Path* p = s.get();
        if (layer < 0)
            doc.addShape(std::move(s));
        else {
            doc.PathList->add(std::move(s), layer);
            doc.FIntersections.addIntersectionsOf(p, *doc.PathList);
        }
        return p;
    }

    // What a drawing tool does: add, then commit.
    THW_Path* draw(TPointF a, TPointF b)
    {
        THW_Path* p = line(a, b);
        // Moving the clock before each commit gives every step its own time stamp.
        clock += 1s;
        history.commit();
        return p;
    }

    TShapeList& shapes() { return *doc.PathList; }

    // Shape ids in list order, so one comparison checks both which shapes are present and their
    // order.
    std::vector<int> ids()
    {
        std::vector<int> result;
        for (const auto& s : shapes())
            result.push_back(s->FID);
        return result;
    }
};

// Three commits follow the starting snapshot: the draw, the selection, and the lengthening to (20,
// 0). Three undos therefore reach the empty start, and three redos come back.
TEST(UndoHistory, DrawUndoRedoKeepsTheDocumentMarkedChanged)
{
    Editor e;
    EXPECT_FALSE(e.shapes().FIsChanged);
    THW_Path* drawn = e.draw({0, 0}, {10, 0});
    const int id = drawn->FID;
    drawn->FSelected = true;
    e.history.commit();
    drawn->drawLinePath({0, 0}, {20, 0});
    e.history.commit();

    const int notified = e.stateChanges;
    ASSERT_TRUE(e.history.undo());
    EXPECT_GT(e.stateChanges, notified) << "the window refreshes undo and redo";
    ASSERT_EQ(e.ids(), std::vector<int>{id});
    EXPECT_EQ(e.shapes()[0]->FEndPt, TPointF(10, 0));
    // The step being restored recorded the shape as selected, yet undo brings it back deselected.
    // Redo, below, keeps the recorded selection.
    EXPECT_FALSE(e.shapes()[0]->FSelected) << "undo restores shapes deselected";
    ASSERT_TRUE(e.history.undo());
    ASSERT_TRUE(e.history.undo());
    EXPECT_TRUE(e.shapes().isEmpty());
    // FIsChanged stays true after undoing all the way back to the empty starting state.
    EXPECT_TRUE(e.shapes().FIsChanged);
    EXPECT_FALSE(e.history.canUndo());
    EXPECT_TRUE(e.history.canRedo());

    while (e.history.redo()) {
    }
    ASSERT_EQ(e.ids(), std::vector<int>{id});
    EXPECT_EQ(e.shapes()[0]->FEndPt, TPointF(20, 0));
    EXPECT_TRUE(e.shapes()[0]->FSelected) << "redo keeps the selection it recorded";
    EXPECT_TRUE(e.shapes().FIsChanged);
    // 3 undos plus 3 redos that restored something make 6. The final redo that returned false adds
    // nothing.
    EXPECT_EQ(e.restoresBegun, 6);

    // The live document holds its own copies: editing it in place leaves the recorded step as
    // it was. (Comparing addresses would not show this: a freed shape's address can come back.)
    e.shapes()[0]->FEndPt = TPointF(99, 0);
    // The live shape was just set to (99, 0) without a commit. Undo then redo must still bring
    // back the recorded (20, 0).
    ASSERT_TRUE(e.history.undo());
    ASSERT_TRUE(e.history.redo());
    EXPECT_EQ(e.shapes()[0]->FEndPt, TPointF(20, 0));
}

// An uncommitted edit is not a step. The only recorded state is the starting snapshot, so undo and
// redo both return false and leave the extra line in place.
TEST(UndoHistory, NothingToUndoOrRedoRightAfterStart)
{
    Editor e;
    e.line({0, 0}, {5, 5});  // an edit nobody committed yet stays put
    EXPECT_FALSE(e.history.canUndo());
    EXPECT_FALSE(e.history.undo());
    EXPECT_FALSE(e.history.redo());
    EXPECT_EQ(e.shapes().Count(), 1);
    EXPECT_FALSE(e.shapes().FIsChanged);
    EXPECT_EQ(e.history.undoCount(), 1);
    EXPECT_EQ(e.restoresBegun, 0);
}

// A draw, an undo and a second draw leave a history with undo steps and an emptied redo list.
// Taking the starting snapshot again must reduce it all to one state.
TEST(UndoHistory, StartingSnapshotLeavesOneUnchangedState)
{
    Editor e;
    e.draw({0, 0}, {1, 0});
    e.history.undo();
    e.draw({0, 0}, {2, 0});
    e.shapes().FLastSavedTime = e.clock;

    // Resets both lists to one snapshot of the document as it is now (one shape). It clears the
    // changed flag and the change and saved times back to TDateTime{}.
    e.history.takeStartingSnapshot();  // as a load ends
    EXPECT_EQ(e.history.undoCount(), 1);
    EXPECT_EQ(e.history.redoCount(), 0);
    EXPECT_FALSE(e.history.canUndo());
    EXPECT_FALSE(e.shapes().FIsChanged);
    EXPECT_EQ(e.shapes().FLastChangeTime, TDateTime{});
    EXPECT_EQ(e.shapes().FLastSavedTime, TDateTime{});
    EXPECT_EQ(e.shapes().Count(), 1);
}

// Two draws are undone, leaving 2 redo steps. The empty document then gets a new draw.
TEST(UndoHistory, NewEditAfterUndoEmptiesRedo)
{
    Editor e;
    e.draw({0, 0}, {10, 0});
    e.draw({0, 5}, {10, 5});
    e.history.undo();
    e.history.undo();
    ASSERT_EQ(e.history.redoCount(), 2);

    e.draw({0, 9}, {10, 9});
    // Committing a new change drops both redo steps. Only the new line remains: count 1.
    EXPECT_EQ(e.history.redoCount(), 0);
    EXPECT_FALSE(e.history.redo());
    EXPECT_EQ(e.shapes().Count(), 1);
}

// The starting snapshot plus the first draw give 2 undo states; the second draw is undone and sits
// as 1 redo step.
TEST(UndoHistory, CommitThatChangesNothingRecordsNothing)
{
    Editor e;
    e.draw({0, 0}, {10, 0});
    e.draw({0, 5}, {10, 5});
    e.history.undo();
    e.shapes().FIsChanged = false;  // as after a save
    const TDateTime operated = e.shapes().FLastOperatedTime;

    e.clock += 1s;
    e.history.commit();
    // With no change since the last recorded state, this commit adds no step, keeps the redo step,
    // and touches neither FIsChanged nor FLastOperatedTime, even though the clock has moved on.
    EXPECT_EQ(e.history.undoCount(), 2);
    EXPECT_EQ(e.history.redoCount(), 1) << "redo survives a command that changed nothing";
    EXPECT_FALSE(e.shapes().FIsChanged);
    EXPECT_EQ(e.shapes().FLastOperatedTime, operated);
}

// Commit stamps both the operated time and the change time with the clock at +5s. An undo at +10s
// stamps both again and leaves the saved time alone.
TEST(UndoHistory, CommitStampsTheChangeTimes)
{
    Editor e;
    e.clock += 5s;
    e.line({0, 0}, {1, 1});
    e.history.commit();
    EXPECT_TRUE(e.shapes().FIsChanged);
    EXPECT_EQ(e.shapes().FLastOperatedTime, e.clock);
    EXPECT_EQ(e.shapes().FLastChangeTime, e.clock);

    e.clock += 5s;
    e.shapes().FLastSavedTime = e.clock - 1s;
    e.history.undo();
    EXPECT_EQ(e.shapes().FLastOperatedTime, e.clock);
    EXPECT_EQ(e.shapes().FLastChangeTime, e.clock) << "an undo is a change the autosave must see";
    EXPECT_EQ(e.shapes().FLastSavedTime, e.clock - 1s);
}

// onFlushPendingSteps is called at the start of undo(). Here it commits whatever edits are still
// pending, so a run of uncommitted edits becomes one step before the undo takes it back.
TEST(UndoHistory, UndoCommitsPendingStepsFirst)
{
    Editor e;
    THW_Path* s = e.draw({0, 0}, {10, 0});
    int pending = 0;
    // The hook commits only when edits are pending. The second undo below therefore finds nothing
    // to flush and undoes the committed run.
    e.history.onFlushPendingSteps = [&] {
        if (pending != 0)
            e.history.commit();
        pending = 0;
    };
    // The comma expression bumps pending after each edit, so pending is 3 when the loop ends and
    // the end point is at (10, 3).
    for (int step = 1; step <= 3; ++step, ++pending)
        s->drawLinePath({0, 0}, {10, static_cast<float>(step)});

    // The hook commits the three edits as one step, then the undo takes all of them back to (10,
    // 0).
    ASSERT_TRUE(e.history.undo());
    EXPECT_EQ(e.shapes()[0]->FEndPt, TPointF(10, 0)) << "one undo takes back the whole run";
    e.history.redo();
    EXPECT_EQ(e.shapes()[0]->FEndPt, TPointF(10, 3));
    ASSERT_TRUE(e.history.undo());
    EXPECT_EQ(e.shapes()[0]->FEndPt, TPointF(10, 0));
}

// Two lines on layer 0 cross once and share a group; above them is an independent layer. The
// second commit renames layer 0, deletes the upper layer, drops a's records and moves a away. The
// undo must bring all of that back.
TEST(UndoHistory, RestoreRebuildsLayersIntersectionsAndGroups)
{
    Editor e;
    const int upper = e.shapes().addLayer(-1, "", true);
    e.shapes().setIndependentLayer(upper, true);
    THW_Path* a = e.line({0, 0}, {10, 10}, 0);
    THW_Path* b = e.line({0, 10}, {10, 0}, 0);
    a->FGroupID = b->FGroupID = e.doc.newId();
    e.history.commit();
    ASSERT_EQ(e.doc.FIntersections.Count(), 1);
    const TPointF crossing = e.doc.FIntersections[0]->FPoint;
    const int ida = a->FID, idb = b->FID;

    e.shapes().setLayerName(0, "Front");
    e.shapes().deleteLayer(upper);
    e.doc.FIntersections.removeIntersectionsOf(a);
    a->drawLinePath({50, 50}, {60, 60});
    // The group boundary is asked for while a is moved. The check after the undo then shows the
    // boundary follows the restored shapes: (0,0)-(10,10) spans both original lines.
    e.doc.groupBoundary(a->FGroupID);
    e.history.commit();

    e.shapes().FPrintOffset = {TPointF(5, 5), TPointF(7, 7)};
    e.shapes().FPrintTarget = {true, false};
    e.shapes().FPrintScalePos = {1, 2};
    // The print offset, target and scale fields were set without a commit just before this undo.
    // The checks below expect them to keep those values, because print pages are not part of a
    // step.
    e.history.undo();

    EXPECT_EQ(e.shapes().FLayers, (std::vector<int>{0, upper}));
    EXPECT_EQ(e.shapes().LayerName(0), "Layer 1");
    EXPECT_TRUE(e.shapes().IsIndependentLayer(upper));
    ASSERT_EQ(e.doc.FIntersections.Count(), 1);
    const TIntersection& ict = *e.doc.FIntersections[0];
    EXPECT_EQ(ict.FPoint, crossing);
    ASSERT_EQ(e.ids(), (std::vector<int>{ida, idb}));
    // Compared as sets, because either restored shape may be FPath1 of the record.
    const std::set<THW_Path*> restored{e.shapes()[0], e.shapes()[1]};
    EXPECT_EQ(restored, (std::set<THW_Path*>{ict.FPath1, ict.FPath2})) << "records point at the restored shapes";
    EXPECT_EQ(e.doc.groupBoundary(e.shapes()[0]->FGroupID), TRectF(0, 0, 10, 10)) << "no stale group boundary";
    EXPECT_EQ(e.doc.layerPanel.count(), 2);
    EXPECT_EQ(e.shapes().FPrintOffset, (std::vector<TPointF>{TPointF(5, 5), TPointF(7, 7)}))
        << "print pages are not undo steps";
    EXPECT_EQ(e.shapes().FPrintScalePos, (std::vector<int>{1, 2}));
}

// Three lines are committed, then reordered and one is removed in a second step. Undo and redo
// must give back each id order exactly.
TEST(UndoHistory, ReorderedShapesComeBackInOrder)
{
    Editor e;
    e.line({0, 0}, {1, 0});
    e.line({0, 1}, {1, 1});
    e.line({0, 2}, {1, 2});
    e.history.commit();
    const std::vector<int> order = e.ids();
    e.shapes().move(0, 2);
    e.shapes().removeAt(0);
    e.history.commit();
    const std::vector<int> changed = e.ids();

    e.history.undo();
    EXPECT_EQ(e.ids(), order);
    e.history.redo();
    EXPECT_EQ(e.ids(), changed);
}

TEST(UndoHistory, CommitNormalisesLinesInTheDocument)
{
    Editor e;
    // Commit rounds shape coordinates in the live document to four decimal places. For example,
    // 1.23456 becomes 1.2346, 3.99996 becomes 4.0, and the centre's 0.00007 becomes 0.0001. The
    // outline's points are rounded too.
    THW_Path* s = e.line({1.23456f, -1.23456f}, {2.00004f, 3.99996f});
    s->FCenter = {0.00007f, 7.77777f};
    e.history.commit();
    EXPECT_EQ(s->FStartPt.x, 1.2346f);
    EXPECT_EQ(s->FStartPt.y, -1.2346f);
    EXPECT_EQ(s->FEndPt.x, 2.0f);
    EXPECT_EQ(s->FEndPt.y, 4.0f);
    EXPECT_EQ(s->FCenter.x, 0.0001f);
    EXPECT_EQ(s->FCenter.y, 7.7778f);
    ASSERT_EQ(s->FData.Count(), 2);
    EXPECT_EQ(s->FData.Points(1).Point.y, 4.0f);
}

// Every edit a command can make must survive undo and redo, however small.
TEST(UndoHistory, EveryRecordedFieldIsUndoable)
{
    // Each case runs in a fresh Editor. The Back layer exists so that the layer edit (FLayerID =
    // 1) points at a real layer.
    struct Case {
        const char* name;
        std::function<void(THW_Path&)> edit;
    };
    const Case cases[] = {
        {"tiny move of a control point", [](THW_Path& s) { s.FBezierCp1.x += 1e-6f; }},
        {"outline only", [](THW_Path& s) { s.FData.LineTo({5, 5}); }},
        {"selection", [](THW_Path& s) { s.FSelected = true; }},
        {"colour", [](THW_Path& s) { s.FColor = 0xFFFF0000; }},
        {"thickness", [](THW_Path& s) { s.FThickness = 0.4f; }},
        {"dash", [](THW_Path& s) { s.FDash = TStrokeDash::Dot; }},
        {"opacity", [](THW_Path& s) { s.FOpacity = 1.0f; }},
        {"palette entry", [](THW_Path& s) { s.FPaletteIndex = 3; }},
        {"layer", [](THW_Path& s) { s.FLayerID = 1; }},
        {"group", [](THW_Path& s) { s.FGroupID = 99; }},
        {"text", [](THW_Path& s) { s.FText = "A"; }},
        {"font", [](THW_Path& s) { s.FFontFamily = "Arial"; }},
        {"name", [](THW_Path& s) { s.FName = "strap"; }},
        {"guid", [](THW_Path& s) { s.FGUID = TGUID::create(); }},
        {"stitch type", [](THW_Path& s) { s.FStitchType = "saddle"; }},
        {"stitch links", [](THW_Path& s) { s.FNextStitchID = 4; }},
        {"mandala", [](THW_Path& s) { s.FMandalaRotation = 45; }},
        {"dimension arrows", [](THW_Path& s) { s.FShowArrowEd = true; }},
        {"thread colour", [](THW_Path& s) { s.FThreadColor = 0xFF00FF00; }},
        {"catalog rotation", [](THW_Path& s) { s.FCatalogRotation = 90; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.shapes().addLayer(1, "Back", true);
        THW_Path* s = e.doc.addShape(test::bezier({0, 0}, {1, 2}, {3, 2}, {4, 0}, {.id = e.doc.newId()}));
        e.history.commit();
        // Copies are taken before and after the edit, because undo and redo replace the live
        // shape. After a restore, s is no longer the shape in the list.
        const auto original = s->createCopy();

        c.edit(*s);
        const auto edited = s->createCopy();
        e.history.commit();
        // 3 = starting snapshot + the committed bezier + the edit. If the edit were not seen as a
        // change, there would be only 2.
        ASSERT_EQ(e.history.undoCount(), 3) << "the edit was recorded";

        e.history.undo();
        EXPECT_TRUE(sameRecordedState(*e.shapes()[0], *original));
        e.history.redo();
        EXPECT_TRUE(sameRecordedState(*e.shapes()[0], *edited));
    }
}

// 200 lines are committed, then only shape 7 is changed. The second snapshot must share the other
// shapes with the first instead of copying them.
TEST(UndoHistory, SmallEditSharesTheUnchangedShapes)
{
    Editor e;
    for (int i = 0; i < 200; ++i)
        e.line({0, static_cast<float>(i)}, {10, static_cast<float>(i) + 0.5f});
    e.history.commit();
    const std::size_t afterFirst = e.history.memoryUsed();

    e.shapes()[7]->drawLinePath({0, 7}, {20, 7});
    e.history.commit();
    // Index 0 is the starting snapshot, 1 the 200 lines, and 2 the step after changing shape 7.
    const TUndoSnapshot& before = e.history.undoSnapshot(1);
    const TUndoSnapshot& after = e.history.undoSnapshot(2);
    int shared = 0;
    for (size_t i = 0; i < after.shapes.size(); ++i)
        shared += after.shapes[i] == before.shapes[i] ? 1 : 0;
    // All 200 shapes minus the one changed gives 199 shared shape pointers.
    EXPECT_EQ(shared, 199);
    // The second step may add less than a tenth of the first step's memory, since it holds one new
    // shape and shares the rest.
    EXPECT_LT(e.history.memoryUsed() - afterFirst, afterFirst / 10);

    e.history.undo();
    EXPECT_EQ(e.shapes()[7]->FEndPt, TPointF(10, 7.5f));
}

// Under a memory budget, older steps are dropped, but undo still reaches the starting snapshot.
TEST(UndoHistory, MemoryBudgetKeepsTheStartingSnapshot)
{
    Editor e;
    e.line({0, 0}, {10, 0});
    e.history.takeStartingSnapshot();
    // The budget is six times the memory of the one-shape starting snapshot, so 40 steps cannot
    // all fit.
    e.history.setMemoryBudget(e.history.memoryUsed() * 6);

    for (int i = 1; i <= 40; ++i) {
        e.shapes()[0]->drawLinePath({0, 0}, {10, static_cast<float>(i)});
        e.clock += 1s;
        e.history.commit();
        EXPECT_LE(e.history.memoryUsed(), e.history.memoryBudget()) << i;
    }
    // Without dropping there would be 41 states (start + 40). At least 3 are kept: the start and
    // the newest steps.
    EXPECT_LT(e.history.undoCount(), 41);
    EXPECT_GE(e.history.undoCount(), 3);

    // Undo runs through the newest steps, then straight back to the document as opened.
    e.history.undo();
    EXPECT_EQ(e.shapes()[0]->FEndPt, TPointF(10, 39));
    while (e.history.undo()) {
    }
    ASSERT_EQ(e.shapes().Count(), 1);
    EXPECT_EQ(e.shapes()[0]->FEndPt, TPointF(10, 0));
}

// After five draws and a selection step, two undos leave steps on both lists. Emptying both lists
// must bring memoryUsed() back to 0.
TEST(UndoHistory, MemoryIsGivenBackWhenTheListsEmpty)
{
    Editor e;
    for (int i = 0; i < 5; ++i)
        e.draw({0, static_cast<float>(i)}, {4, static_cast<float>(i)});
    e.shapes()[2]->FSelected = true;
    e.history.commit();
    e.history.undo();
    e.history.undo();
    ASSERT_GT(e.history.memoryUsed(), 0u);
    e.history.clearRedo();
    e.history.clearUndo();
    EXPECT_EQ(e.history.memoryUsed(), 0u);
}

// An edit that grows (typing) amends its own step; any other step in between, or an undo, ends
// the amending, and a growing edit back to where it began leaves no step at all.
TEST(UndoHistory, AmendingReplacesOnlyItsOwnLatestStep)
{
    Editor e;
    e.draw({0, 0}, {1, 0});
    THW_Path* grown = e.line({0, 1}, {1, 1});
    // A mark of 0 starts a new step, and the non-zero mark returned names that step. Passing the
    // mark back replaces the step while it is still the latest one.
    std::uint64_t mark = e.history.commitAmending(0);
    ASSERT_NE(mark, 0u);
    for (const float x : {2.0f, 3.0f}) {
        grown->drawLinePath({0, 1}, {x, 1});
        mark = e.history.commitAmending(mark);
    }
    // Start + the draw + one amended step: the two later edits replaced the step instead of adding
    // to it.
    EXPECT_EQ(e.history.undoCount(), 3);
    ASSERT_TRUE(e.history.undo());
    EXPECT_EQ(e.ids().size(), 1u) << "one undo takes the whole edit back";
    ASSERT_TRUE(e.history.redo());
    ASSERT_EQ(e.shapes().Count(), 2);
    EXPECT_EQ(e.shapes()[1]->FEndPt, TPointF(3, 1));

    // The undo and redo moved on: the old mark starts a new step instead of eating one.
    e.shapes()[1]->drawLinePath({0, 1}, {4, 1});
    mark = e.history.commitAmending(mark);
    // After the undo and redo the old mark no longer names the latest step, so a new step is
    // added: 4.
    EXPECT_EQ(e.history.undoCount(), 4);
    // Another command's step in between is kept too.
    e.draw({0, 5}, {1, 5});
    e.shapes()[1]->drawLinePath({0, 1}, {5, 1});
    mark = e.history.commitAmending(mark);
    // The draw in between made 5, and the amend could not replace its step, so it adds another: 6.
    EXPECT_EQ(e.history.undoCount(), 6);

    // Back to the state before its step: the step goes and nothing is left to amend.
    e.shapes()[1]->drawLinePath({0, 1}, {4, 1});
    mark = e.history.commitAmending(mark);
    EXPECT_EQ(mark, 0u);
    // The line is back at (4, 1), the state before this step, so the step is removed (6 → 5) and
    // the returned mark is 0.
    EXPECT_EQ(e.history.undoCount(), 5);
    e.shapes()[1]->drawLinePath({0, 1}, {6, 1});
    EXPECT_NE(e.history.commitAmending(mark), 0u);
    EXPECT_EQ(e.history.undoCount(), 6);
}

// What an undo or redo must bring back: the shapes in order with every recorded field, the
// layer tables and the intersection records.
struct DocumentState {
    // Copies of the shapes in list order, taken with createCopy, so later edits to the live
    // document do not change the recorded state.
    std::vector<std::unique_ptr<THW_Path>> shapes;
    std::vector<int> layers;
    std::map<int, std::string> names;
    std::map<int, bool> visible;
    std::map<int, bool> independent;
    // Ids of the two shapes, the point and the crossing flag, in document order.
    std::vector<std::tuple<int, int, float, float, bool>> records;

    explicit DocumentState(const TDocumentController& doc)
    {
        for (const auto& shape : *doc.PathList)
            shapes.push_back(shape->createCopy());
        const TShapeList& list = *doc.PathList;
        // Assigns all four layer tables at once from the list's fields.
        std::tie(layers, names, visible, independent) =
            std::tie(list.FLayers, list.FLayerDict, list.FLayerVisible, list.FIsIndependentLayer);
        // Records are kept by shape id rather than by pointer, so states taken at different times,
        // with different shape objects, can be compared.
        for (const auto& r : doc.FIntersections)
            records.emplace_back(r->FPath1->FID, r->FPath2->FID, r->FPoint.x, r->FPoint.y, r->FIsCrossing);
    }
};

// The document is `expected` again, selected as recorded or not at all, and its records point
// at its own shapes.
void expectRestored(const TDocumentController& doc, const DocumentState& expected, bool selectionKept)
{
    // A shape is expected to be selected only when selectionKept is true and it was selected in
    // the recorded state. Undo passes false because it restores shapes deselected; redo passes
    // true.
    const DocumentState now(doc);
    ASSERT_EQ(now.shapes.size(), expected.shapes.size());
    for (size_t i = 0; i < now.shapes.size(); ++i) {
        EXPECT_EQ(now.shapes[i]->FID, expected.shapes[i]->FID) << "position " << i;
        EXPECT_TRUE(sameSavedFields(*now.shapes[i], *expected.shapes[i])) << "position " << i;
        EXPECT_EQ(now.shapes[i]->FSelected, selectionKept && expected.shapes[i]->FSelected) << "position " << i;
    }
    EXPECT_EQ(now.layers, expected.layers);
    EXPECT_EQ(now.names, expected.names);
    EXPECT_EQ(now.visible, expected.visible);
    EXPECT_EQ(now.independent, expected.independent);
    EXPECT_EQ(now.records, expected.records);
    // After the value comparisons, each record must point at a shape in the list. A record that
    // still pointed at a replaced or deleted shape would fail here.
    std::set<const THW_Path*> inDocument;
    for (const auto& shape : *doc.PathList)
        inDocument.insert(shape.get());
    for (const auto& r : doc.FIntersections)
        EXPECT_TRUE(inDocument.count(r->FPath1) != 0 && inDocument.count(r->FPath2) != 0) << "record of a shape gone";
}

// Three horizontal and three vertical lines crossing on the front layer, a circle over them on
// the back layer.
void drawGrid(Editor& e)
{
    // Index order after this: 0 y=1, 1 x=1, 2 y=2, 3 x=2, 4 y=3, 5 x=3, then 6 the circle centred
    // at (2, 2) with radius 3 on layer 1.
    e.shapes().addLayer(1, "Back", true);
    for (float t : {1.0f, 2.0f, 3.0f}) {
        e.line({0, t}, {10, t});
        e.line({t, 0}, {t, 10});
    }
    e.doc.addShape(test::circle({2, 2}, 3, {.id = e.doc.newId(), .layer = 1}))->FLayerID = 1;
    e.doc.FIntersections.recomputeAll(e.shapes());
    // The grid becomes the starting snapshot, so undoCount is 1 before the first step.
    e.history.takeStartingSnapshot();
}

// Drops the shape's records before moving it and adds them back afterwards, so no record holds a
// point from the old position.
void moveLine(Editor& e, int index, TPointF a, TPointF b)
{
    THW_Path* s = e.shapes()[index];
    e.doc.FIntersections.removeIntersectionsOf(s);
    s->drawLinePath(a, b);
    e.doc.FIntersections.addIntersectionsOf(s, e.shapes());
}

// Drops the shape's records before removing it, so no record is left pointing at a removed shape.
void removeShape(Editor& e, int index)
{
    e.doc.FIntersections.removeIntersectionsOf(e.shapes()[index]);
    e.shapes().removeAt(index);
}

// A named edit applied to an Editor, shared by the step and case tables below.
struct NamedEdit {
    const char* name;
    std::function<void(Editor&)> edit;
};

// Steps of every kind, undone and redone one by one and then in a long walk back and forth:
// each restore brings back its step exactly, whichever shapes the neighbouring steps kept.
TEST(UndoHistory, EveryStepComesBackExactlyThroughUndoAndRedo)
{
    // The steps change geometry, selection, layer flags, order, layer visibility and whole layers.
    // Each later step works on whatever shapes the earlier steps left.
    const NamedEdit steps[] = {
        {"move a crossing line", [](Editor& e) { moveLine(e, 0, {0, 5}, {10, 6}); }},
        {"select two shapes",
         [](Editor& e) {
             e.shapes()[1]->FSelected = true;
             e.shapes()[4]->FSelected = true;
         }},
        {"make the back layer independent",
         [](Editor& e) {
             e.shapes().setIndependentLayer(1, true);
             e.doc.recalcAllIntersections();
         }},
        {"move the selection to the back layer",
         [](Editor& e) {
             for (THW_Path* s : e.doc.selectedShapes()) {
                 e.doc.FIntersections.removeIntersectionsOf(s);
                 s->FLayerID = 1;
                 e.doc.FIntersections.addIntersectionsOf(s, e.shapes());
             }
         }},
        {"delete a shape", [](Editor& e) { removeShape(e, 2); }},
        {"draw a line", [](Editor& e) { e.line({0, 0}, {10, 10}); }},
        {"move a shape to the bottom", [](Editor& e) { e.shapes().move(0, e.shapes().Count() - 1); }},
        {"delete the first two", [](Editor& e) {
             removeShape(e, 0);
             removeShape(e, 0);
         }},
        {"hide the front layer", [](Editor& e) {
             e.shapes().setLayerVisible(0, false);
             e.doc.recalcAllIntersections();
         }},
        {"delete the back layer with its shapes", [](Editor& e) {
             e.doc.activateLayer(1);
             e.doc.deleteActiveLayer();
         }},
        {"draw two lines", [](Editor& e) {
             e.line({0, 4}, {10, 4});
             e.line({4, 0}, {4, 10});
         }},
    };
    Editor e;
    drawGrid(e);
    std::vector<DocumentState> states;
    states.emplace_back(e.doc);
    for (const NamedEdit& step : steps) {
        step.edit(e);
        e.history.commit();
        // Each commit must add one step. For example, after the first step, states holds 1 entry
        // and undoCount() is 2.
        ASSERT_EQ(e.history.undoCount(), static_cast<int>(states.size()) + 1) << step.name << " was recorded";
        states.emplace_back(e.doc);
    }

    int at = static_cast<int>(states.size()) - 1;
    const auto check = [&](bool redone) {
        // State index at is the document after steps[at - 1], and 0 is the starting grid.
        SCOPED_TRACE(at == 0 ? std::string("start") : steps[at - 1].name);
        expectRestored(e.doc, states[static_cast<size_t>(at)], redone);
    };
    while (e.history.undo()) {
        --at;
        check(false);
    }
    ASSERT_EQ(at, 0);
    while (e.history.redo()) {
        ++at;
        check(true);
    }
    ASSERT_EQ(at, static_cast<int>(states.size()) - 1);
    // Back and forth by uneven strides, as a user hunting for a step does.
    unsigned seed = 7;
    for (int i = 0; i < 300; ++i) {
        // A linear congruential step starting from a fixed seed, so the walk is the same on every
        // run. Bit 16 picks undo or redo, and a call that fails at either end of the history is
        // skipped.
        seed = seed * 1103515245u + 12345u;
        const bool undo = (seed >> 16) % 2 == 0;
        if (undo ? !e.history.undo() : !e.history.redo())
            continue;
        at += undo ? -1 : 1;
        check(!undo);
    }
}

// A restored shape that replaced the live one, or came back from a delete, is found by the
// next edit's intersection search; one an undo took away is not.
TEST(UndoHistory, TheNextEditMeetsTheRestoredShapes)
{
    // The probe at y = 1.5 crosses the verticals at x = 1, 2 and 3 and the circle twice: 5. Moving
    // vertical 3 to x = 20, past the probe's end at 11, gives 4. Turning horizontal 2 into a
    // vertical at x = 2.5 gives 6. Deleting vertical 1 gives 4. Drawing a vertical at x = 5 gives
    // 6. Shifting every line by 0.5 keeps 3 verticals, so 5.
    struct Case {
        const char* name;
        std::function<void(Editor&)> edit;
        int crossingsBefore;
        int crossingsAfter;
    };
    const Case cases[] = {
        {"line moved away", [](Editor& e) { moveLine(e, 3, {20, 0}, {20, 10}); }, 5, 4},
        {"line moved in", [](Editor& e) { moveLine(e, 2, {2.5f, 0}, {2.5f, 10}); }, 5, 6},
        {"line deleted", [](Editor& e) { removeShape(e, 1); }, 5, 4},
        {"line drawn", [](Editor& e) { e.line({5, 0}, {5, 10}); }, 5, 6},
        {"everything moved",
         [](Editor& e) {
             for (int i = 0; i < e.shapes().Count(); ++i) {
                 const THW_Path& s = *e.shapes()[i];
                 if (s.FShapeType == TShapeKind::Line)
                     moveLine(e, i, s.FStartPt + TPointF(0.5f, 0), s.FEndPt + TPointF(0.5f, 0));
             }
         },
         5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        drawGrid(e);
        c.edit(e);
        e.history.commit();
        // A line across the three vertical ones and the circle (twice), drawn and taken away
        // again uncommitted.
        const auto crossingsOfProbe = [&e] {
            // The probe is drawn uncommitted and removed right after counting, so each count
            // starts from the restored document alone.
            THW_Path* probe = e.line({-1, 1.5f}, {11, 1.5f});
            const auto count = static_cast<int>(e.doc.FIntersections.intersectionsOf(probe).size());
            removeShape(e, e.shapes().indexOf(probe));
            return count;
        };
        ASSERT_TRUE(e.history.undo());
        EXPECT_EQ(crossingsOfProbe(), c.crossingsBefore);
        ASSERT_TRUE(e.history.redo());
        EXPECT_EQ(crossingsOfProbe(), c.crossingsAfter);
    }
}

// Between an undo and a redo the live document may be edited without a commit: the steps on
// either side still come back as recorded.
TEST(UndoHistory, UncommittedEditsNeverReachTheRecordedSteps)
{
    // Each case is applied between the undo and the redo, and again between the redo and the undo.
    // These live edits must not change what either recorded step brings back.
    const NamedEdit cases[] = {
        {"a shape the step left alone, moved", [](Editor& e) { e.shapes()[4]->drawLinePath({0, 7}, {9, 7}); }},
        {"its end point only", [](Editor& e) { e.shapes()[4]->FEndPt = {99, 0}; }},
        {"the shape the step changed, recoloured", [](Editor& e) { e.shapes()[0]->FColor = 0xFF00FF00; }},
        {"a shape selected", [](Editor& e) { e.shapes()[5]->FSelected = true; }},
        {"a shape deleted", [](Editor& e) { removeShape(e, 3); }},
        {"a shape drawn", [](Editor& e) { e.line({0, 9}, {10, 8}); }},
        {"two shapes swapped", [](Editor& e) { e.shapes().move(1, 2); }},
        {"records dropped", [](Editor& e) { e.doc.FIntersections.removeIntersectionsOf(e.shapes()[1]); }},
        {"a layer renamed", [](Editor& e) { e.shapes().setLayerName(1, "Lining"); }},
    };
    // A step that changes the intersections and one that leaves them as they are.
    const NamedEdit steps[] = {
        {"step moving a line",
         [](Editor& e) {
             moveLine(e, 0, {0, 5}, {10, 6});
             e.shapes()[2]->FSelected = true;
         }},
        {"step recolouring the circle", [](Editor& e) { e.shapes()[6]->FColor = 0xFF0000FF; }},
    };
    for (const NamedEdit& step : steps) {
        for (const NamedEdit& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(step.name);
            Editor e;
            drawGrid(e);
            const DocumentState before(e.doc);
            step.edit(e);
            e.history.commit();
            const DocumentState after(e.doc);

            // Before the redo the document is edited without a commit. The redo must still give
            // the state after the step, with its selection kept.
            ASSERT_TRUE(e.history.undo());
            c.edit(e);
            ASSERT_TRUE(e.history.redo());
            expectRestored(e.doc, after, true);
            c.edit(e);
            ASSERT_TRUE(e.history.undo());
            expectRestored(e.doc, before, false);
        }
    }
}

// A history constructed without a clock, attached to a document declared outside its scope.
TEST(UndoHistory, DestroyingTheHistoryUnhooksTheDocument)
{
    TDocumentController doc;
    {
        TUndoHistory history(doc);
        history.takeStartingSnapshot();
        // The history's hook commits the layer change: start + this step make 2.
        doc.addLayer();  // commits through the hook
        EXPECT_EQ(history.undoCount(), 2);
    }
    // Destroying the history cleared the document's onCommit hook, so the next addLayer runs with
    // no history attached.
    EXPECT_FALSE(doc.onCommit);
    doc.addLayer();
}

}  // namespace
}  // namespace hw
