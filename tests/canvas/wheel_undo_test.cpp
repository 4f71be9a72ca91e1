/*
 * Tests that Ctrl+wheel rotation of the selection is recorded as one undo step. A fixture wires an
 * editor to an undo history, installs a rotation callback and a flush hook, and starts from one
 * committed, selected horizontal line. Wheel events only build up pending steps. Either a Ctrl key
 * release or an undo, which flushes them first through the hook, turns them into a single history
 * entry.
 */
#include <gtest/gtest.h>

#include <memory>

#include "canvas/editor.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/undo_history.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// Shift state passed with every wheel event and with the key release.
constexpr TShiftState kCtrl{false, true, false};

// The editor with its undo history, turning selected lines about their middle on Ctrl+wheel.
struct WheelFixture {
    test::ScriptedDialogs dialogs;
    TEditor editor{dialogs, nullptr};
    TUndoHistory history{editor.FDocument};
    THW_Path* shape = nullptr;

    WheelFixture()
    {
        editor.setCanvasSize(800, 600);
        // Lets the history commit pending wheel steps before it acts; the second test relies on
        // this when it undoes before the key release.
        history.onFlushPendingSteps = [this] { editor.flushPendingWheelSteps(); };
        editor.onWheelRotateSelection = [this](float degrees) {
            for (THW_Path* s : editor.FDocument.selectedShapes()) {
                // Midpoint of the line: for the fixture's line from (0,0) to (20,0) it is (10,0),
                // so both ends swing around it.
                const TPointF c = (s->FStartPt + s->FEndPt) / 2;
                s->drawLinePath(rotatePointAround(s->FStartPt, c, degrees), rotatePointAround(s->FEndPt, c, degrees));
            }
        };
        // Snapshot before the line exists and commit after it, so the added line is already
        // committed when a test begins.
        history.takeStartingSnapshot();
        auto line = test::line({0, 0}, {20, 0}, {.id = editor.FDocument.newId()});
        line->FSelected = true;
        shape = editor.FDocument.addShape(std::move(line));
        history.commit();
    }

    void wheelSteps(int count)
    {
        // Each event is at the canvas centre, with a delta of -120 and Ctrl held.
        for (int i = 0; i < count; ++i)
            editor.pboxMouseWheel({{400, 300}, -120, kCtrl});
    }
};

TEST(WheelUndo, TenWheelStepsAndAKeyReleaseUndoAsOne)
{
    WheelFixture f;
    const int before = f.history.undoCount();
    f.wheelSteps(10);
    // Ten steps leave the count unchanged because they are still pending, not committed.
    EXPECT_EQ(f.history.undoCount(), before);
    f.editor.FormKeyUp({vkControl, 0, kCtrl});
    EXPECT_EQ(f.history.undoCount(), before + 1);

    ASSERT_TRUE(f.history.undo());
    const THW_Path& back = *(*f.editor.FDocument.PathList)[0];
    EXPECT_EQ(back.FStartPt, TPointF(0, 0));
    EXPECT_EQ(back.FEndPt, TPointF(20, 0));
}

TEST(WheelUndo, UndoBeforeTheKeyReleaseTakesTheStepsBack)
{
    WheelFixture f;
    f.wheelSteps(10);
    const TPointF turned = roundPointTo4(f.shape->FEndPt);  // as the commit stores lines
    ASSERT_FALSE(turned == TPointF(20, 0));

    // The flush hook commits the pending steps before undo runs, so undo takes all ten back and
    // the rotate snapshot request is cleared.
    ASSERT_TRUE(f.history.undo());
    EXPECT_EQ((*f.editor.FDocument.PathList)[0]->FEndPt, TPointF(20, 0));
    EXPECT_EQ(f.editor.FView.FRequireSnapshotRotate, 0);
    ASSERT_TRUE(f.history.redo());
    EXPECT_EQ((*f.editor.FDocument.PathList)[0]->FEndPt, turned);
}

}  // namespace
}  // namespace hw
