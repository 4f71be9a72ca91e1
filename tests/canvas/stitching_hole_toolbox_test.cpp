/*
 * Tests the pricking-iron toolbox dialog against a live library: the fixture loads the fourteen
 * built-in groups plus one user group, binds the toolbox to that library and to scripted dialogs
 * that queue yes/no answers and record every text shown, then fills the list. Tests drive it the
 * way the form would, through selectItem, the field setters and the button handlers. They then
 * check the list, which buttons are enabled, IsUpdated, the recorded dialog texts and the library
 * itself. Field edits only reach the selected iron when Apply succeeds, while the previews and
 * previewVersion follow the unapplied fields.
 */
#include "canvas/stitching_hole_toolbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/multi_lang.h"
#include "model/shape_list.h"
#include "stitching/hole_builders.h"
#include "stitching/pricking_iron_library.h"
#include "tests/support/scripted_dialogs.h"

namespace hw {
namespace {

using test::ScriptedDialogs;
using Kind = ScriptedDialogs::Kind;

// Index of the built-in "Diamond 4mm" group: 0.8 by 2.2 mm, angle 32, pitch 4, blade counts 1 2 5
// 9, as the selection test reads back.
constexpr int kDiamond4 = 3;
// Equal to the number of defaults, so it is also the last index; the "bottom stays" and "last up"
// move cases rely on that.
constexpr int kOwn = 14;  // the user's group after the fourteen built-in ones

// Shared fixture; tests that need an untouched library or their own answers build a separate
// one-group library and toolbox per case, so no case sees another's edits.
class ToolboxTest : public ::testing::Test {
protected:
    // The library must be complete before fillList, since the list is read from it; after this the
    // list holds fifteen names in library order and nothing is selected.
    ToolboxTest()
    {
        createDefaultPrickingIrons(groups, "en");
        // false makes this a user group, the only kind the toolbox lets you delete, and the one
        // several tests edit.
        auto own = std::make_shared<TPrickingIronGroup>(false);
        own->FPrickingIron->FName = "Mine";
        own->FPrickingIron->FBladeType = "F";
        own->FPrickingIron->FWidth = 0.25f;
        own->FPrickingIron->FHeight = 2;
        own->FPrickingIron->FAngle = 45;
        // Blade counts 1 and 4; the blade-text cases check that a refused Apply leaves exactly
        // this list behind.
        own->FAvailableBlades = {1, 4};
        groups.push_back(own);
        toolbox.setMultiLang(multiLang, "en");
        toolbox.fillList();
    }

    // Texts of every plain message box shown so far, in order.
    std::vector<std::string> messages() const { return dialogs.texts(Kind::Message); }
    // Iron names in library order, which the list is expected to mirror after each change to the
    // library.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& g : groups)
            result.push_back(g->FPrickingIron->FName);
        return result;
    }

    TMultiLang multiLang;
    TPrickingIronGroups groups;
    ScriptedDialogs dialogs;
    // Declared after groups and dialogs because members are built in declaration order and the
    // toolbox is built from both.
    TfrmChangeStitchingHoleType toolbox{groups, dialogs};
};

// Straight after fillList nothing is selected: index -1, no group, and the property and delete
// buttons are off.
TEST_F(ToolboxTest, ListAndCaptions)
{
    EXPECT_EQ(toolbox.listItems(), names());
    EXPECT_EQ(toolbox.itemIndex(), -1);
    EXPECT_FALSE(toolbox.propertiesEnabled());
    EXPECT_FALSE(toolbox.deleteEnabled());
    EXPECT_FALSE(toolbox.getSelectedGroup());
    EXPECT_EQ(toolbox.title(), "Pricking Iron Toolbox");
    EXPECT_EQ(toolbox.caption("btnCreateNewGroup"), "Add New");
    EXPECT_EQ(toolbox.caption("chkShow5mm"), "Show Axis");
}

TEST_F(ToolboxTest, SelectingAnEntryFillsTheFields)
{
    toolbox.selectItem(kDiamond4);
    EXPECT_EQ(toolbox.getSelectedGroup(), groups[kDiamond4]);
    EXPECT_EQ(toolbox.ironName(), "Diamond 4mm");
    EXPECT_EQ(toolbox.kindIndex(), 0);
    EXPECT_DOUBLE_EQ(toolbox.numberBox(TIronField::Width).value(), 0.8);
    EXPECT_DOUBLE_EQ(toolbox.numberBox(TIronField::Height).value(), 2.2);
    EXPECT_DOUBLE_EQ(toolbox.numberBox(TIronField::Angle).value(), 32);
    EXPECT_DOUBLE_EQ(toolbox.numberBox(TIronField::Pitch).value(), 4);
    EXPECT_EQ(toolbox.bladeText(), "1 2 5 9");
    EXPECT_TRUE(toolbox.propertiesEnabled());
    EXPECT_FALSE(toolbox.deleteEnabled()) << "built-in group";
    EXPECT_FALSE(toolbox.applyEnabled());

    toolbox.setIronName("changed");
    toolbox.selectItem(kOwn);
    // Selecting another entry reloads the fields from the library, discarding the unapplied name
    // change and the pending Apply.
    EXPECT_FALSE(toolbox.applyEnabled()) << "a new selection drops unapplied edits";
    EXPECT_EQ(toolbox.ironName(), "Mine");
    EXPECT_TRUE(toolbox.deleteEnabled());

    toolbox.selectItem(-1);
    EXPECT_FALSE(toolbox.propertiesEnabled());
    EXPECT_FALSE(toolbox.deleteEnabled());
}

// Name, kind, the four numbers and the blade text count as unapplied changes and enable Apply;
// reverse blade and show axis only change what the previews draw.
TEST_F(ToolboxTest, FieldChangesEnableApplyAndRepaint)
{
    struct Case {
        const char* name;
        std::function<void(TfrmChangeStitchingHoleType&)> change;
        bool enablesApply;
    };
    const Case cases[] = {
        {"name", [](auto& t) { t.setIronName("x"); }, true},
        {"kind", [](auto& t) { t.setKindIndex(2); }, true},
        {"width", [](auto& t) { t.setNumber(TIronField::Width, 1); }, true},
        {"height", [](auto& t) { t.setNumber(TIronField::Height, 1); }, true},
        {"angle", [](auto& t) { t.setNumber(TIronField::Angle, 10); }, true},
        {"pitch", [](auto& t) { t.setNumber(TIronField::Pitch, 5); }, true},
        {"pitch by Enter", [](auto& t) { ASSERT_TRUE(t.enterNumber(TIronField::Pitch, "3+0.85")); }, true},
        {"blade text", [](auto& t) { t.setBladeText("3"); }, true},
        {"reverse blade", [](auto& t) { t.setReverseBlade(true); }, false},
        {"show axis", [](auto& t) { t.setShowAxis(true); }, false},
        {"malformed expression", [](auto& t) { EXPECT_FALSE(t.enterNumber(TIronField::Width, "2+")); }, false},
    };
    for (const Case& c : cases) {
        toolbox.selectItem(kOwn);
        // Taken before the change so the check below proves that this change alone asked for a
        // repaint.
        const int version = toolbox.previewVersion();
        c.change(toolbox);
        EXPECT_EQ(toolbox.applyEnabled(), c.enablesApply) << c.name;
        // A refused expression leaves the field as it was, so the version is not required to move
        // for that case.
        if (std::string(c.name) != "malformed expression") {
            EXPECT_GT(toolbox.previewVersion(), version) << c.name;
        }
    }
    // Only Apply, add, delete or a move marks the library updated; edits alone never do.
    EXPECT_FALSE(toolbox.IsUpdated()) << "nothing was applied";
}

TEST_F(ToolboxTest, NumberFieldsKeepTheirRanges)
{
    toolbox.selectItem(kOwn);
    // Expressions are evaluated: 0.5*3 gives 1.5.
    ASSERT_TRUE(toolbox.enterNumber(TIronField::Width, "0.5*3"));
    EXPECT_DOUBLE_EQ(toolbox.numberBox(TIronField::Width).value(), 1.5);
    // Values are clamped, not refused: angle 50 comes back as 45, and height 0 and pitch -2 both
    // come back as 0.1.
    toolbox.setNumber(TIronField::Angle, 50);
    EXPECT_DOUBLE_EQ(toolbox.numberBox(TIronField::Angle).value(), 45);
    toolbox.setNumber(TIronField::Height, 0);
    EXPECT_DOUBLE_EQ(toolbox.numberBox(TIronField::Height).value(), 0.1);
    toolbox.setNumber(TIronField::Pitch, -2);
    EXPECT_DOUBLE_EQ(toolbox.numberBox(TIronField::Pitch).value(), 0.1);
}

// Blade text is single-space or comma separated whole numbers; 1 is always put first, duplicates
// are dropped and the rest keep their order, so "10 2" gives 1 10 2. Any stray space, word,
// fraction or overflowing number is a format error, checked before the range error that 0 or a
// negative draws.
TEST_F(ToolboxTest, BladeText)
{
    const std::string formatError = "Error in number of blades. Please enter numbers separated by spaces.";
    const std::string rangeError = "Please put 1 or larger number(s) in the numbers of blades field separated by space.";
    struct Case {
        const char* text;
        std::vector<int> blades;  // empty: refused
        std::string message;
    };
    const Case cases[] = {
        {"2 5", {1, 2, 5}, ""},
        {"5,5,1", {1, 5}, ""},
        {"10 2", {1, 10, 2}, ""},
        {"", {1}, ""},
        {"5, 5", {}, formatError},
        {"2 ", {}, formatError},
        {" 2", {}, formatError},
        {"2  5", {}, formatError},
        {"two", {}, formatError},
        {"1.5", {}, formatError},
        {"99999999999", {}, formatError},
        {"0", {}, rangeError},
        {"3 -2", {}, rangeError},
        {"0 x", {}, formatError},
    };
    for (const Case& c : cases) {
        TPrickingIronGroups library;
        auto group = std::make_shared<TPrickingIronGroup>(false);
        group->FAvailableBlades = {1, 4};
        library.push_back(group);
        ScriptedDialogs answers;
        TfrmChangeStitchingHoleType box(library, answers);
        box.fillList();
        box.selectItem(0);
        // A name edit alongside the blade text shows whether a refused Apply writes anything: on
        // refusal the name stays at its default "Unknown".
        box.setIronName("renamed");
        box.setBladeText(c.text);
        const bool applied = box.btnPTB_ApplyChangeClick();
        EXPECT_EQ(applied, c.message.empty()) << c.text;
        if (applied) {
            EXPECT_EQ(group->FAvailableBlades, c.blades) << c.text;
            EXPECT_EQ(group->FPrickingIron->FName, "renamed") << c.text;
            EXPECT_TRUE(answers.shown().empty()) << c.text;
        } else {
            EXPECT_EQ(answers.texts(Kind::Message), std::vector<std::string>{c.message}) << c.text;
            EXPECT_EQ(group->FAvailableBlades, (std::vector<int>{1, 4})) << c.text;
            EXPECT_EQ(group->FPrickingIron->FName, "Unknown") << c.text;
            // After a refusal Apply stays enabled so the text can be corrected and applied again.
            EXPECT_TRUE(box.applyEnabled()) << c.text;
        }
        EXPECT_EQ(box.IsUpdated(), applied) << c.text;
    }
}

// Kind index 3 is written as blade letter "R", and a negative angle such as -10 is kept.
TEST_F(ToolboxTest, ApplyWritesTheFieldsIntoTheIronAtOnce)
{
    toolbox.selectItem(kDiamond4);
    toolbox.setIronName("Round 6mm");
    toolbox.setKindIndex(3);
    toolbox.setNumber(TIronField::Width, 1.5);
    toolbox.setNumber(TIronField::Height, 1.4);
    toolbox.setNumber(TIronField::Angle, -10);
    toolbox.setNumber(TIronField::Pitch, 6);
    ASSERT_TRUE(toolbox.btnPTB_ApplyChangeClick());

    const TPrickingIron& iron = *groups[kDiamond4]->FPrickingIron;
    EXPECT_EQ(iron.FName, "Round 6mm");
    EXPECT_EQ(iron.FBladeType, "R");
    EXPECT_FLOAT_EQ(iron.FWidth, 1.5f);
    EXPECT_FLOAT_EQ(iron.FHeight, 1.4f);
    EXPECT_FLOAT_EQ(iron.FAngle, -10);
    EXPECT_FLOAT_EQ(iron.FPitch, 6);
    // Editing a built-in group leaves it marked built-in, so it still cannot be deleted.
    EXPECT_TRUE(groups[kDiamond4]->FIsSystemGroup) << "built-in groups can be edited and stay built-in";
    EXPECT_EQ(toolbox.listItems()[kDiamond4], "Round 6mm");
    EXPECT_FALSE(toolbox.applyEnabled());
    EXPECT_TRUE(toolbox.IsUpdated());
    // Cancelling afterwards does not undo it.
    EXPECT_EQ(toolbox.btnCancelClick(), TToolboxCloseResult::Cancel);
    EXPECT_EQ(groups[kDiamond4]->FPrickingIron->FName, "Round 6mm");
}

TEST_F(ToolboxTest, AnIronOfAnUnlistedKindKeepsItsLetter)
{
    groups[kOwn]->FPrickingIron->FBladeType = "X";
    toolbox.selectItem(kOwn);
    // A letter matching no kind in the list shows as index -1; Apply with no kind chosen leaves
    // the stored letter as it was.
    EXPECT_EQ(toolbox.kindIndex(), -1);
    toolbox.setIronName("Odd");
    ASSERT_TRUE(toolbox.btnPTB_ApplyChangeClick());
    EXPECT_EQ(groups[kOwn]->FPrickingIron->FBladeType, "X");
}

// The new group goes to the end (index 15 after fifteen), gets name "Unknown", blades {1} and kind
// index 1, and is selected with nothing pending.
TEST_F(ToolboxTest, AddNewAppendsAndSelectsADefaultGroup)
{
    toolbox.btnCreateNewGroupClick();
    ASSERT_EQ(groups.size(), 16u);
    const auto& added = groups.back();
    EXPECT_FALSE(added->FIsSystemGroup);
    EXPECT_EQ(added->FAvailableBlades, std::vector<int>{1});
    EXPECT_EQ(added->FPrickingIron->FName, "Unknown");
    EXPECT_EQ(toolbox.listItems().back(), "Unknown");
    EXPECT_EQ(toolbox.itemIndex(), 15);
    EXPECT_EQ(toolbox.kindIndex(), 1);
    EXPECT_EQ(toolbox.bladeText(), "1");
    EXPECT_TRUE(toolbox.deleteEnabled());
    EXPECT_FALSE(toolbox.applyEnabled());
    EXPECT_TRUE(toolbox.IsUpdated());
}

// Deleting a built-in group only shows a message and asks nothing, which is why the yes/no record
// below holds just the two questions about Mine.
TEST_F(ToolboxTest, DeleteAsksAndRefusesBuiltInGroups)
{
    toolbox.selectItem(kDiamond4);
    toolbox.btnDeletePrickingIronGroupClick();
    EXPECT_EQ(messages(), std::vector<std::string>{"This pricking iron group is defined by the system and cannot be deleted."});
    EXPECT_EQ(groups.size(), 15u);

    toolbox.selectItem(kOwn);
    // Answering No leaves the library and IsUpdated unchanged.
    dialogs.answerYesNo(TDialogResult::No);
    toolbox.btnDeletePrickingIronGroupClick();
    EXPECT_EQ(groups.size(), 15u);
    EXPECT_FALSE(toolbox.IsUpdated());

    dialogs.answerYesNo(TDialogResult::Yes);
    toolbox.btnDeletePrickingIronGroupClick();
    EXPECT_EQ(dialogs.texts(Kind::YesNo),
              (std::vector<std::string>{"Are you sure you want to delete Mine?", "Are you sure you want to delete Mine?"}));
    EXPECT_EQ(groups.size(), 14u);
    EXPECT_EQ(toolbox.listItems(), names());
    // After a delete the selection is cleared rather than moved to a neighbour.
    EXPECT_EQ(toolbox.itemIndex(), -1);
    EXPECT_FALSE(toolbox.deleteEnabled());
    EXPECT_TRUE(toolbox.IsUpdated());
}

// With only the Japanese text loaded, the question is the iron's name followed directly by that
// translation, with no English wording around it.
TEST_F(ToolboxTest, JapaneseQuestionPutsTheNameFirst)
{
    multiLang.clearLanguages();
    multiLang.addTranslation("ja", "OK2DeletePrickingIron", "を削除しますか?");
    toolbox.setMultiLang(multiLang, "ja");
    toolbox.selectItem(kOwn);
    dialogs.answerYesNo(TDialogResult::No);
    toolbox.btnDeletePrickingIronGroupClick();
    EXPECT_EQ(dialogs.texts(Kind::YesNo), std::vector<std::string>{"Mineを削除しますか?"});
    EXPECT_EQ(groups.size(), 15u);
}

// A hole keeps its own reference to the iron it was made with, so deleting the group and
// regenerating every hole leaves its outline and iron name as they were.
TEST_F(ToolboxTest, DeletingAUsedGroupLeavesItsHolesIntact)
{
    TShapeList shapes;
    auto hole = std::make_unique<THW_Path>(0, 0, 1, TStrokeDash::Solid, 1);
    createStitchPath(*hole, {5, 5}, false, groups[kOwn]->FPrickingIron, 20, 0);
    const std::string outline = hole->FData.Data();
    shapes.add(std::move(hole), 0);

    toolbox.selectItem(kOwn);
    dialogs.answerYesNo(TDialogResult::Yes);
    toolbox.btnDeletePrickingIronGroupClick();
    ASSERT_TRUE(toolbox.IsUpdated());
    regenerateAllHoles(shapes);
    EXPECT_EQ(shapes[0]->FData.Data(), outline);
    EXPECT_EQ(shapes[0]->FPrickingIron->FName, "Mine");
}

// Up and Down swap the selected group with its neighbour in both the library and the list and keep
// it selected; at either end nothing moves and IsUpdated stays false.
TEST_F(ToolboxTest, UpAndDownMoveWithinTheList)
{
    struct Case {
        const char* name;
        int from;
        bool up;
        int to;  // -1: no move
    };
    const Case cases[] = {
        {"up", 5, true, 4}, {"down", 5, false, 6}, {"top stays", 0, true, -1}, {"bottom stays", kOwn, false, -1},
        {"last up", kOwn, true, kOwn - 1},
    };
    for (const Case& c : cases) {
        TPrickingIronGroups library;
        createDefaultPrickingIrons(library, "en");
        library.push_back(std::make_shared<TPrickingIronGroup>(false));
        const TPrickingIronGroups before = library;
        ScriptedDialogs answers;
        TfrmChangeStitchingHoleType box(library, answers);
        box.fillList();
        box.selectItem(c.from);
        c.up ? box.btnUpClick() : box.btnDownClick();
        // For a refused move, at equals from, so the two swap checks simply confirm that entry is
        // unchanged.
        const int at = c.to < 0 ? c.from : c.to;
        EXPECT_EQ(box.itemIndex(), at) << c.name;
        EXPECT_EQ(library[static_cast<size_t>(at)], before[static_cast<size_t>(c.from)]) << c.name;
        EXPECT_EQ(library[static_cast<size_t>(c.from)], before[static_cast<size_t>(at)]) << c.name;
        EXPECT_EQ(box.listItems()[static_cast<size_t>(at)], before[static_cast<size_t>(c.from)]->FPrickingIron->FName)
            << c.name;
        EXPECT_EQ(box.IsUpdated(), c.to >= 0) << c.name;
    }
}

// OK closes at once with nothing pending; otherwise it asks whether to apply. Yes applies and
// closes, unless Apply is refused ("3," is a format error), in which case the dialog stays open;
// No closes without applying; Cancel stays open.
TEST_F(ToolboxTest, OkOffersToApplyPendingChanges)
{
    struct Case {
        const char* name;
        std::string bladeText;
        std::optional<TDialogResult> answer;  // nothing: no change made, no question
        TToolboxCloseResult result;
        bool applied;
    };
    const Case cases[] = {
        {"nothing changed", "", std::nullopt, TToolboxCloseResult::Ok, false},
        {"yes applies", "3", TDialogResult::Yes, TToolboxCloseResult::Ok, true},
        {"yes with a bad blade text stays open", "3,", TDialogResult::Yes, TToolboxCloseResult::StayOpen, false},
        {"no closes unapplied", "3", TDialogResult::No, TToolboxCloseResult::Cancel, false},
        {"cancel stays open", "3", TDialogResult::Cancel, TToolboxCloseResult::StayOpen, false},
    };
    for (const Case& c : cases) {
        TPrickingIronGroups library;
        library.push_back(std::make_shared<TPrickingIronGroup>(false));
        ScriptedDialogs answers;
        TfrmChangeStitchingHoleType box(library, answers);
        box.fillList();
        box.selectItem(0);
        // Cases without an answer leave the fields untouched, since any pending change would
        // trigger the question.
        if (c.answer) {
            box.setBladeText(c.bladeText);
            answers.answerYesNo(*c.answer);
        }
        EXPECT_EQ(box.btnOKClick(), c.result) << c.name;
        EXPECT_EQ(answers.texts(Kind::YesNo).size(), c.answer ? 1u : 0u) << c.name;
        if (c.answer) {
            EXPECT_EQ(answers.texts(Kind::YesNo)[0], "Do you want to apply changes before closing?") << c.name;
        }
        // Blade text "3" is stored as {1, 3}; anything unapplied leaves the group's default {1}.
        EXPECT_EQ(library[0]->FAvailableBlades, c.applied ? (std::vector<int>{1, 3}) : std::vector<int>{1}) << c.name;
    }
}

TEST_F(ToolboxTest, PreviewsShowUnappliedValues)
{
    // Nothing selected means nothing to draw.
    EXPECT_TRUE(toolbox.magnifiedPreview(200, 100).holes.empty()) << "nothing selected";

    toolbox.selectItem(kDiamond4);
    toolbox.setNumber(TIronField::Width, 1.2);
    toolbox.setReverseBlade(true);
    const TIronPreview mag = toolbox.magnifiedPreview(200, 100);
    ASSERT_EQ(mag.holes.size(), 1u);
    // The hole is scaled so 95% of the box width spans its 2.2 mm height, about 86.4 pixels a
    // millimetre, and centred in the 200 by 100 box.
    EXPECT_FLOAT_EQ(mag.scale, 0.95f * 200 / 2.2f);
    EXPECT_EQ(mag.origin, TPointF(100, 50));
    const THW_Path& hole = *mag.holes[0];
    EXPECT_EQ(hole.FCenter, TPointF(0, 0));
    EXPECT_FLOAT_EQ(hole.FWidth, 1.2f);
    EXPECT_TRUE(hole.FStitchInversed);
    // With the axis shown the outline gains four points (5 to 9) and the scale fits 3 mm instead
    // of the hole's height.
    EXPECT_EQ(hole.FData.Count(), 5) << "no axis cross";
    EXPECT_FLOAT_EQ(groups[kDiamond4]->FPrickingIron->FWidth, 0.8f) << "the library iron is untouched";

    toolbox.setShowAxis(true);
    const TIronPreview withAxis = toolbox.magnifiedPreview(200, 100);
    EXPECT_FLOAT_EQ(withAxis.scale, 0.95f * 200 / 3);
    EXPECT_EQ(withAxis.holes[0]->FData.Count(), 9);
}

// At 20 pixels a millimetre a 300 pixel strip spans 15 mm, so the holes stop at 12.25 or 14 mm;
// the next, at 16.25 or 18, would pass the end. The origin sits halfway across the strip's narrow
// side.
TEST_F(ToolboxTest, PreviewStrips)
{
    // The user's French iron: 0.25 x 2 mm, pitch 4.
    toolbox.selectItem(kOwn);
    struct Case {
        const char* name;
        bool horizontal;
        float width, height;
        float scale;
        TPointF origin;
        std::vector<float> positions;
        float rotation;
    };
    const Case cases[] = {
        {"horizontal", true, 300, 50, 20, {0, 25}, {0.25f, 4.25f, 8.25f, 12.25f}, -90},
        {"vertical", false, 50, 300, 20, {25, 0}, {2, 6, 10, 14}, 0},
        {"no room", true, 0, 50, 20, {0, 25}, {}, -90},
    };
    for (const Case& c : cases) {
        const TIronPreview strip =
            c.horizontal ? toolbox.horizontalPreview(c.width, c.height) : toolbox.verticalPreview(c.width, c.height);
        EXPECT_FLOAT_EQ(strip.scale, c.scale) << c.name;
        EXPECT_EQ(strip.origin, c.origin) << c.name;
        ASSERT_EQ(strip.holes.size(), c.positions.size()) << c.name;
        for (size_t i = 0; i < c.positions.size(); ++i) {
            const TPointF expected = c.horizontal ? TPointF(c.positions[i], 0) : TPointF(0, c.positions[i]);
            EXPECT_EQ(strip.holes[i]->FCenter, expected) << c.name << " " << i;
            EXPECT_FLOAT_EQ(strip.holes[i]->FRotation, c.rotation) << c.name;
        }
    }

    // Tiny holes at the smallest pitch on a huge strip stay a bounded amount of work.
    toolbox.setNumber(TIronField::Width, 10);
    toolbox.setNumber(TIronField::Height, 0.1);
    toolbox.setNumber(TIronField::Pitch, 0.1);
    EXPECT_EQ(toolbox.horizontalPreview(1e7f, 100).holes.size(),
              static_cast<size_t>(TfrmChangeStitchingHoleType::kMaxStripHoles));
}

}  // namespace
}  // namespace hw
