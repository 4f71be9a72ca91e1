// The tool bar's tables against the editor: every button has its tool, every options tab its
// page, and every control a page shows is one the tools declare, so the window's widget and a
// script's `set` reach the value the tool reads.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "canvas/editor.h"
#include "canvas/tools/canvas_tool.h"
#include "canvas/tools/options_tabs.h"
#include "canvas/tools/tool_buttons.h"
#include "tests/support/scripted_dialogs.h"

namespace hw {
namespace {

TEST(ToolButtons, EveryButtonHasItsToolKeyAndPage)
{
    test::ScriptedDialogs dialogs;
    TEditor editor{dialogs, nullptr};
    std::set<char32_t> keys;
    for (const TToolButton& b : toolButtons()) {
        SCOPED_TRACE(std::string(b.name));
        const TCanvasTool* tool = editor.findTool(b.name);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->name(), b.name);
        EXPECT_TRUE(keys.insert(b.key).second) << "key used twice";
        EXPECT_EQ(toolButtonForKey(b.key), &b);
        if (!b.optionsTab.empty()) {
            EXPECT_NE(findOptionsTab(b.optionsTab), nullptr);
        }
    }
    EXPECT_EQ(toolButtonForKey(U'l'), findToolButton("sbLine"));
    EXPECT_EQ(toolButtonForKey(U'1'), nullptr);
}

TEST(ToolButtons, EveryControlOfTheOptionsTabsIsDeclared)
{
    test::ScriptedDialogs dialogs;
    TEditor editor{dialogs, nullptr};
    for (const TOptionsTab& tab : optionsTabs()) {
        for (const TOptionsItem& item : tab.items) {
            SCOPED_TRACE(std::string(tab.name) + " " + std::string(item.name));
            if (item.kind == TOptionsItem::Kind::Control) {
                EXPECT_TRUE(editor.controls.has(std::string(item.name)));
            } else if (item.kind == TOptionsItem::Kind::Command) {
                EXPECT_NE(editor.commands.find(std::string(item.name)), nullptr);
            }
        }
    }
}

}  // namespace
}  // namespace hw
