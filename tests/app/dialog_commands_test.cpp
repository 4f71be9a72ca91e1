/*
 * Tests the dialog-backed commands that installDialogCommands adds to a session's command table:
 * options, the palette editor and the pricking-iron toolbox. Each test installs TDialogHooks whose
 * lambdas play the user: they edit the dialog object and return OK, Cancel or a palette result.
 * The test then runs the command by name and checks the editor, palette, undo stack and counters.
 * The fixture session loads the built-in irons and counts onStateChanged and onRequestRepaint
 * calls. Tests that install different hooks on each loop pass build a fresh session with
 * newSession and count repaints on it themselves.
 */
#include "app/dialog_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_session.h"
#include "canvas/editor.h"
#include "model/hw_path.h"
#include "stitching/hole_builders.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

class DialogCommands : public ::testing::Test {
protected:
    // session_ takes paths() and dialogs_, so folder_ and dialogs_ must stay declared before
    // session_; members are built in declaration order, and paths() reads folder_.
    DialogCommands() : session_(paths(), dialogs_, nullptr)
    {
        // The built-in irons; Diamond 4mm with one blade is the stitch tool's iron.
        session_.loadUserData();
        // Counts library changes; the toolbox tests expect 0 when the iron library is untouched.
        session_.onStateChanged = [this] { ++stateChanges_; };
        // Counts repaint requests whatever the flag, so each test can check that a cancelled or
        // empty dialog asked for none.
        editor().onRequestRepaint = [this](bool) { ++repaints_; };
    }

    // Data, repository and catalog all sit under the test's own temporary folder, so sessions
    // never share user data.
    TAppPaths paths() const
    {
        return {folder_ / "data", folder_ / "data" / "repository", folder_ / "data" / "catalog"};
    }

    TEditor& editor() { return session_.editor(); }
    // For cases that each need commands installed afresh.
    std::unique_ptr<TAppSession> newSession() { return std::make_unique<TAppSession>(paths(), dialogs_, nullptr); }

    // Installs on the fixture session only; the loop tests call installDialogCommands on their own
    // sessions instead.
    void install(TDialogHooks hooks) { installDialogCommands(session_, std::move(hooks)); }
    // Returns what execute returns; every test here expects true, even when the hook for the
    // command is left unset.
    bool run(const std::string& command) { return editor().commands.execute(command); }

    // Linear search of the session's iron groups by name; on a miss it records a non-fatal failure
    // and returns nullptr.
    std::shared_ptr<TPrickingIronGroup> group(const std::string& name)
    {
        for (const auto& g : session_.irons())
            if (g->FPrickingIron->FName == name)
                return g;
        ADD_FAILURE() << "no iron " << name;
        return nullptr;
    }

    // The hole is a stitching-hole path shaped by the Diamond 4mm iron at the given centre. The 90
    // passed to createStitchPath is the rotation the toolbox test later expects to survive. The
    // document takes ownership, and the returned pointer stays valid while the shape is in it.
    THW_Path* addHole(TPointF at, bool selected)
    {
        auto hole = std::make_unique<THW_Path>(kStitchingHolePaletteIndex, 0xFFFFFFFF, 1.0f, TStrokeDash::Dot,
                                               editor().FDocument.newId());
        createStitchPath(*hole, at, false, group("Diamond 4mm")->FPrickingIron, 90, 0);
        hole->FSelected = selected;
        return editor().FDocument.addShape(std::move(hole));
    }

    test::TempFolder folder_;
    test::ScriptedDialogs dialogs_;
    TAppSession session_;
    int stateChanges_ = 0;
    int repaints_ = 0;
};

// Runs once with OK and once with Cancel, each on a new session so the first pass's options cannot
// leak into the second.
TEST_F(DialogCommands, OptionsTakeTheDialogValuesOnlyOnOk)
{
    for (const bool ok : {true, false}) {
        const auto session = newSession();
        TDialogHooks hooks;
        hooks.showOptions = [ok](OptionsDialog& dialog) {
            dialog.fixedPitch = true;
            dialog.boxStitchDistance.setValue(250);
            return ok;
        };
        installDialogCommands(*session, hooks);
        ASSERT_TRUE(session->editor().commands.execute("actOpenOptions"));
        EXPECT_EQ(session->editor().FOptions.FIsFixedPitchDefault, ok) << ok;
        // Cancel leaves the box-stitch distance at its starting 100, not the 250 typed into the
        // dialog.
        EXPECT_FLOAT_EQ(session->editor().FOptions.FBoxStitchDistance, ok ? 250.0f : 100.0f) << ok;
        // The stitch tool's pitch-mode buttons follow the new default.
        EXPECT_EQ(session->windowSettings().fixedPitch, ok) << ok;
    }
}

// Entry #01 is set to 4 before the editor opens and to 2.5 inside it. OK keeps 2.5, Cancel
// restores 4 and Default goes back to the built-in 1.5. Only the two cases that change the palette
// ask for a repaint.
TEST_F(DialogCommands, PaletteEditorResultDecidesWhatThePaletteKeeps)
{
    struct Case {
        TPaletteEditorResult result;
        float thicknessOfFirst;  // #01 was 1.5 built in, 4 before the editor opened
        float thicknessOfPen;
        int repaints;
    };
    for (const Case c : {Case{TPaletteEditorResult::Ok, 2.5f, 2.5f, 1}, Case{TPaletteEditorResult::Cancel, 4.0f, 4.0f, 0},
                         Case{TPaletteEditorResult::Default, 1.5f, 1.5f, 1}}) {
        const auto session = newSession();
        int repaints = 0;
        session->editor().onRequestRepaint = [&repaints](bool) { ++repaints; };
        TLinePalette& palette = session->editor().FPalette;
        palette.entry(0).FThickness = 4.0f;
        // Copies entry 0 into the pen, so the pen also starts at 4 and the Cancel case can show
        // the pen was left as it was.
        palette.takePenFromCurrentEntry();
        TDialogHooks hooks;
        hooks.showPaletteEditor = [&c](PaletteEditor& editor) {
            editor.selectLineType(0);
            editor.setThickness(2.5);
            return c.result;
        };
        installDialogCommands(*session, hooks);
        ASSERT_TRUE(session->editor().commands.execute("btnEditPalette"));
        EXPECT_FLOAT_EQ(palette.entry(0).FThickness, c.thicknessOfFirst);
        EXPECT_FLOAT_EQ(palette.FCurrentThickness, c.thicknessOfPen);
        EXPECT_EQ(repaints, c.repaints);
    }
}

TEST_F(DialogCommands, ToolboxOkGivesTheSelectedHolesTheChosenIron)
{
    // Only this hole is selected; the other at (20, 10) checks that the toolbox touches the
    // selection alone.
    THW_Path* selected = addHole({10, 10}, true);
    THW_Path* other = addHole({20, 10}, false);
    // Commits the two added holes first, so the baseline undo count excludes them and the toolbox
    // must add exactly one step.
    editor().commit();
    const auto diamond = selected->FPrickingIron;
    const auto french = group("French 4mm");
    const int undoSteps = editor().FUndo.undoCount();

    TDialogHooks hooks;
    // Picks the French 4mm row by its text, because the row's index depends on the built-in list
    // order.
    hooks.showPrickingIronToolbox = [](TfrmChangeStitchingHoleType& toolbox) {
        // French 4mm, reversed blades.
        for (int i = 0; i < static_cast<int>(toolbox.listItems().size()); ++i)
            if (toolbox.listItems()[static_cast<size_t>(i)] == "French 4mm")
                toolbox.selectItem(i);
        toolbox.setReverseBlade(true);
        return true;
    };
    install(hooks);
    ASSERT_TRUE(run("actChangeStitchingHoleShape"));

    EXPECT_EQ(selected->FPrickingIron, french->FPrickingIron);
    EXPECT_TRUE(selected->FStitchInversed);
    EXPECT_EQ(selected->FCenter, TPointF(10, 10));
    EXPECT_FLOAT_EQ(selected->FRotation, 90);
    EXPECT_EQ(other->FPrickingIron, diamond);
    // The iron change, over however many selected holes, is a single undo step.
    EXPECT_EQ(editor().FUndo.undoCount(), undoSteps + 1);
    EXPECT_TRUE(editor().PathList().FIsChanged);
    EXPECT_EQ(repaints_, 1);
    EXPECT_EQ(stateChanges_, 0);  // the library is as it was
}

// Apply writes the width change to the library at once. Cancel then undoes neither that nor the
// new group, which 14 Up presses move to the front of the tree. What Cancel leaves out is
// re-shaping holes beyond the iron's own edit and any undo step.
TEST_F(DialogCommands, ToolboxCancelKeepsTheHolesButNotTheLibraryEdits)
{
    THW_Path* hole = addHole({10, 10}, true);
    editor().commit();
    const TPathData outline = hole->FData;
    const int undoSteps = editor().FUndo.undoCount();
    const auto current = session_.currentIron();
    ASSERT_TRUE(current);

    TDialogHooks hooks;
    hooks.showPrickingIronToolbox = [](TfrmChangeStitchingHoleType& toolbox) {
        // Widen the holes' own iron and add a group in front of it, then cancel.
        for (int i = 0; i < static_cast<int>(toolbox.listItems().size()); ++i)
            if (toolbox.listItems()[static_cast<size_t>(i)] == "Diamond 4mm")
                toolbox.selectItem(i);
        toolbox.setNumber(TIronField::Width, 2.0);
        // The apply must succeed; the edited width reaches the hole below without an OK.
        EXPECT_TRUE(toolbox.btnPTB_ApplyChangeClick());
        toolbox.btnCreateNewGroupClick();
        for (int i = 0; i < 14; ++i)
            toolbox.btnUpClick();
        return false;
    };
    install(hooks);
    ASSERT_TRUE(run("actChangeStitchingHoleShape"));

    // The tree lists the new group first and still shows the stitch tool's iron.
    const auto& items = session_.ironTree().items();
    // The new group at index 0 makes fifteen entries.
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[0].text, "Unknown");
    ASSERT_TRUE(session_.ironTree().selected());
    const TIronTreePos shown = *session_.ironTree().selected();
    // The selected tree row has moved down by one, yet it still points at the stitch tool's iron
    // from before the dialog.
    EXPECT_EQ(items[static_cast<size_t>(shown.top)].group->FPrickingIron, current->iron);
    EXPECT_EQ(session_.currentIron()->iron, current->iron);
    // One state change for the library edits, even though the dialog was cancelled.
    EXPECT_EQ(stateChanges_, 1);

    // Every hole follows its edited iron; the cancelled toolbox rebuilt nothing else.
    EXPECT_NE(hole->FData, outline);
    EXPECT_FALSE(hole->FStitchInversed);
    // The outline changed, but no undo step was recorded for it.
    EXPECT_EQ(editor().FUndo.undoCount(), undoSteps);
    EXPECT_EQ(repaints_, 1);
}

TEST_F(DialogCommands, ToolboxCancelledUntouchedChangesNothing)
{
    THW_Path* hole = addHole({10, 10}, true);
    editor().commit();
    const TPathData outline = hole->FData;
    const int undoSteps = editor().FUndo.undoCount();
    TDialogHooks hooks;
    // The hook returns false without touching the toolbox.
    hooks.showPrickingIronToolbox = [](TfrmChangeStitchingHoleType&) { return false; };
    install(hooks);
    ASSERT_TRUE(run("actChangeStitchingHoleShape"));
    EXPECT_EQ(hole->FData, outline);
    EXPECT_EQ(editor().FUndo.undoCount(), undoSteps);
    EXPECT_EQ(repaints_, 0);
    EXPECT_EQ(stateChanges_, 0);
}

// The command is enabled when the iron tab is shown or a hole is selected; each condition is
// checked alone here.
TEST_F(DialogCommands, ToolboxIsOfferedWithASelectedHoleOrOnTheIronTab)
{
    bool tabShown = false;
    TDialogHooks hooks;
    hooks.prickingIronTabShown = [&tabShown] { return tabShown; };
    install(hooks);
    const TCommand* command = editor().commands.find("actChangeStitchingHoleShape");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->shortcut, parseShortcut("Ctrl+H"));
    EXPECT_FALSE(editor().commands.isEnabled(*command));
    tabShown = true;
    EXPECT_TRUE(editor().commands.isEnabled(*command));
    // Resets the tab flag so that the enabling below comes only from the selected hole.
    tabShown = false;
    addHole({10, 10}, true);
    EXPECT_TRUE(editor().commands.isEnabled(*command));
}

// With every hook empty, each command still runs and reports true, but changes no hole and asks
// for no repaint.
TEST_F(DialogCommands, WithoutHooksTheCommandsDoNothing)
{
    THW_Path* hole = addHole({10, 10}, true);
    const TPathData outline = hole->FData;
    install({});
    for (const char* name : {"actOpenOptions", "btnEditPalette", "actChangeStitchingHoleShape"})
        EXPECT_TRUE(run(name)) << name;
    EXPECT_EQ(hole->FData, outline);
    EXPECT_EQ(repaints_, 0);
}

}  // namespace
}  // namespace hw
