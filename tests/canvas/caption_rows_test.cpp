// Every caption the window builds from data (commands, menus, tool bar, options tabs) has a row
// in the translation table, and the row's English is what the code shows by default.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "canvas/menu_layout.h"
#include "canvas/tools/options_tabs.h"
#include "common/dialogs.h"
#include "common/multi_lang.h"

namespace hw {
namespace {

// A key the window looks up, where it comes from, and the English the code shows without a
// translation (empty where the code has none of its own).
struct CaptionKey {
    std::string source;
    std::string key;
    std::string english;
};

// Walks a menu tree depth first and skips separators. An entry that names a command in the table
// is checked under that command's caption key, and any other entry under its own name. The entry's
// default caption is the English expected for it. Children follow their parent and keep the same
// menu as their source.
void addMenuEntries(std::vector<CaptionKey>& keys, const std::string& menu, const std::vector<TMenuEntry>& entries,
                    const TCommandTable& commands)
{
    for (const TMenuEntry& entry : entries) {
        if (entry.isSeparator())
            continue;
        const TCommand* command = commands.find(entry.name);
        keys.push_back({menu, command ? command->captionKey : entry.name, entry.defaultCaption});
        addMenuEntries(keys, menu, entry.children, commands);
    }
}

// Adds the tab's own caption, then each item that has a caption. Only items of the Command kind
// are looked up in the command table, so another item keeps its own name as its key even when a
// command has that name.
void addOptionsTab(std::vector<CaptionKey>& keys, const TOptionsTab& tab, const TCommandTable& commands)
{
    keys.push_back({"options tab", std::string(tab.name), std::string(tab.caption)});
    for (const TOptionsItem& item : tab.items) {
        if (item.caption.empty())
            continue;
        const TCommand* command =
            item.kind == TOptionsItem::Kind::Command ? commands.find(std::string(item.name)) : nullptr;
        keys.push_back(
            {std::string(tab.name), command ? command->captionKey : std::string(item.name), std::string(item.caption)});
    }
}

// Commands get no English of their own, so they only need a row to exist. Every other source also
// gives its default English. Duplicate keys are kept here and are reported once by the test.
std::vector<CaptionKey> everyCaptionKey(const TCommandTable& commands)
{
    std::vector<CaptionKey> keys;
    for (const TCommand& command : commands.all())
        keys.push_back({"command " + command.name, command.captionKey, {}});
    for (const TMenuBarMenu& menu : mainMenuLayout()) {
        keys.push_back({"menu bar", menu.name, menu.defaultCaption});
        addMenuEntries(keys, menu.name, menu.entries, commands);
    }
    addMenuEntries(keys, "pmForSelectedItems", selectedItemsMenuLayout(), commands);
    addMenuEntries(keys, "pmnLayerList", layerListMenuLayout(), commands);
    addMenuEntries(keys, "pmForBezierControlPoints", bezierControlPointMenuLayout(), commands);
    addMenuEntries(keys, "pmLinePalette", linePaletteMenuLayout(), commands);
    for (const std::string& name : toolBarCommands()) {
        const TCommand* command = commands.find(name);
        keys.push_back({"tool bar", command ? command->captionKey : name, {}});
    }
    for (const TOptionsTab& tab : optionsTabs())
        addOptionsTab(keys, tab, commands);
    addOptionsTab(keys, mandalaTab(), commands);
    for (const TWindowText& t : windowTexts())
        keys.push_back({"window", std::string(t.name), std::string(t.english)});
    return keys;
}

TEST(CaptionRows, EveryKeyOfTheCommandsMenusAndTabsHasARowWithTheCodesEnglish)
{
    TSilentDialogs dialogs;
    TEditor editor{dialogs, nullptr};
    const TMultiLang store;
    const TIndividualLang* english = store.language("en");
    ASSERT_NE(english, nullptr);
    const std::vector<CaptionKey> keys = everyCaptionKey(editor.commands);
    // The lower bound makes the test fail when a layout function returns nothing, rather than pass
    // with too few keys.
    ASSERT_GT(keys.size(), 200u);

    // One list of what to add or correct, ready to be turned into rows.
    std::string missing;
    std::string differing;
    // Once a key has been reported in either list, its later occurrences are skipped. A key
    // already listed as missing is therefore never listed as differing too.
    std::set<std::string> reported;
    for (const CaptionKey& k : keys) {
        const auto row = english->find(k.key);
        // A row whose English is empty counts as missing.
        if (row == english->end() || row->second.empty()) {
            if (reported.insert(k.key).second)
                missing += "\n  " + k.key + "\t" + (k.english.empty() ? "(no English in the code)" : k.english) +
                           "\t(" + k.source + ")";
        } else if (!k.english.empty() && row->second != k.english && reported.insert(k.key).second) {
            // This check runs only when the code carries English of its own. Command and tool bar
            // keys carry none, so they only need a row.
            differing += "\n  " + k.key + "\tcode: " + k.english + "\ttable: " + row->second + "\t(" + k.source + ")";
        }
    }
    EXPECT_TRUE(missing.empty()) << "keys without a row (key, English, where):" << missing;
    EXPECT_TRUE(differing.empty()) << "the code's English and the table's differ:" << differing;
}

} // namespace
} // namespace hw
