/*
 * Tests how keyboard shortcuts are read from text and written back, how the command table runs
 * commands and finds them by shortcut, and how the controls store takes values from script text,
 * clamps numbers, groups radio buttons and reports changes. Each test builds its own table or
 * controls, so no state carries from one test to the next.
 */
#include "canvas/command_table.h"
#include "canvas/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hw {
namespace {

// Modifiers and letters are read regardless of case and written in one canonical form. For
// example, "ctrl+shift+z" gives key 'Z' and is written "Ctrl+Shift+Z". In "Ctrl++" the final plus
// is the key itself.
TEST(Shortcut, ParseAndWrite)
{
    struct Case {
        const char* text;
        int key;
        bool ctrl, shift, alt;
        const char* written;
    };
    const Case cases[] = {
        {"Ctrl+R", 'R', true, false, false, "Ctrl+R"},
        {"ctrl+shift+z", 'Z', true, true, false, "Ctrl+Shift+Z"},
        {"Ctrl+Alt+N", 'N', true, false, true, "Ctrl+Alt+N"},
        {"F9", vkF9, false, false, false, "F9"},
        {"Alt+F4", vkF4, false, false, true, "Alt+F4"},
        {"Ctrl+Del", vkDelete, true, false, false, "Ctrl+Del"},
        {"g", 'G', false, false, false, "G"},
        {"Ctrl++", '+', true, false, false, "Ctrl++"},
    };
    for (const Case& c : cases) {
        const auto s = parseShortcut(c.text);
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(s->key, c.key) << c.text;
        // TShiftState takes shift, ctrl, alt, which is a different order from the Case fields.
        EXPECT_EQ(s->shift, (TShiftState{c.shift, c.ctrl, c.alt})) << c.text;
        EXPECT_EQ(shortcutText(*s), c.written);
    }
    // Rejected inputs: empty text, an unknown modifier, function key numbers F0 and F13, a
    // modifier with no key, and an unknown word.
    for (const char* bad : {"", "Hyper+X", "F13", "F0", "Ctrl+", "Foo"})
        EXPECT_FALSE(parseShortcut(bad)) << bad;
}

TEST(CommandTable, RunsOnlyEnabledCommandsAndFindsShortcuts)
{
    TCommandTable table;
    int runs = 0;
    bool enabled = false;
    // The entry is built from the command's name, its caption key, its shortcut, the action to run
    // and the test for whether it is enabled.
    table.add({"actA", "actA", *parseShortcut("Ctrl+A"), [&] { ++runs; }, [&] { return enabled; }, {}});
    // actB has no enabled test, and the test still expects it to run, so a missing test counts as
    // enabled.
    table.add({"actB", "actB", {}, [&] { runs += 10; }, {}, {}});
    // While the enabled test returns false, execute returns false and does not run the action. A
    // run of actA adds 1 and a run of actB adds 10, so a total of 11 shows each ran exactly once.
    EXPECT_FALSE(table.execute("actA"));
    enabled = true;
    EXPECT_TRUE(table.execute("actA"));
    EXPECT_TRUE(table.execute("actB"));
    EXPECT_FALSE(table.execute("actNone"));
    EXPECT_EQ(runs, 11);
    ASSERT_NE(table.findByShortcut(*parseShortcut("Ctrl+A")), nullptr);
    EXPECT_EQ(table.findByShortcut(*parseShortcut("Ctrl+A"))->name, "actA");
    // An empty shortcut matches no command, even though actB was added with an empty one.
    EXPECT_EQ(table.findByShortcut(TShortcut{}), nullptr);
    EXPECT_THROW(table.add({"actB", "actB", {}, {}, {}, {}}), std::logic_error);
}

TEST(Controls, SetFromScriptText)
{
    TControls c;
    c.declareNumber("nbLineLength", 10, 0, 1000);
    c.declareCheck("chkFillOn", false);
    c.declareText("cmbFont", "Arial", {"Arial", "DejaVu Sans"});

    struct Case {
        const char* name;
        const char* value;
        bool ok;
    };
    const Case cases[] = {
        {"nbLineLength", "12.5*2", true}, {"nbLineLength", "abc(", false}, {"nbLineLength", "1/0", false},
        {"nbLineLength", "0/0", false},   {"chkFillOn", "on", true},
        {"chkFillOn", "maybe", false},    {"cmbFont", "DejaVu Sans", true}, {"cmbFont", "Comic", false},
        {"nbNothing", "1", false},
    };
    // setFromText returns an empty optional on success. Numbers are evaluated as expressions, so
    // "12.5*2" gives 25, while 1/0 and 0/0 are refused. A text control takes only one of its
    // listed choices, and an unknown name fails.
    for (const Case& k : cases)
        EXPECT_EQ(!c.setFromText(k.name, k.value).has_value(), k.ok) << k.name << " " << k.value;
    EXPECT_DOUBLE_EQ(c.number("nbLineLength"), 25);
    EXPECT_TRUE(c.checked("chkFillOn"));
    EXPECT_EQ(c.text("cmbFont"), "DejaVu Sans");

    c.setNumber("nbLineLength", 5000);  // clamped to the box's limits
    EXPECT_DOUBLE_EQ(c.number("nbLineLength"), 1000);
    EXPECT_THROW(c.number("chkFillOn"), std::logic_error);
}

// Radio buttons uncheck the rest of their group, and every real change is announced once, with
// the name of each control that changed, whoever made it.
TEST(Controls, RadioGroupsAndChangeListeners)
{
    TControls c;
    c.declareRadio("mode", "rbA", true);
    c.declareRadio("mode", "rbB", false);
    c.declareRadio("other", "rbC", true);
    c.declareNumber("nbX", 1, 0, 10);
    std::vector<std::string> changed;
    c.addListener([&](const std::string& name) { changed.push_back(name); });

    // Checking rbB unchecks rbA in group "mode" but leaves rbC in group "other" as it is. The
    // listener hears rbA first, then rbB.
    ASSERT_FALSE(c.setFromText("rbB", "1"));
    EXPECT_FALSE(c.checked("rbA"));
    EXPECT_TRUE(c.checked("rbB"));
    EXPECT_TRUE(c.checked("rbC"));
    EXPECT_EQ(changed, (std::vector<std::string>{"rbA", "rbB"}));

    changed.clear();
    // Setting rbB to checked again and nbX to its current 1 announce nothing. 50 is clamped to 10
    // and announced; 12 is also clamped to 10, so nothing changes.
    c.setChecked("rbB", true);
    c.setNumber("nbX", 1);
    c.setNumber("nbX", 50);  // clamped to 10
    c.setNumber("nbX", 12);  // clamped to 10 again: no change
    EXPECT_EQ(changed, (std::vector<std::string>{"nbX"}));
    EXPECT_DOUBLE_EQ(c.number("nbX"), 10);
}

}  // namespace
}  // namespace hw
