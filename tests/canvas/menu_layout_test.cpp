/*
 * Checks that the window's menus, tool bar and options tabs together reach every command that a
 * new editor registers and every command that the English table has a caption for. It also checks
 * that no name repeats within one menu or on the tool bar, that every fixed window text has both
 * English and Japanese, that language width overrides name real tool bar buttons, and that
 * presentEntries prunes its input. everyMenu gathers the main menu bar and four popup layouts, and
 * forEachEntry walks them depth-first. reachableNames merges the menus with the tool bar and the
 * options tabs, and several tests share these helpers.
 */
#include "canvas/menu_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "canvas/tools/options_tabs.h"
#include "common/dialogs.h"
#include "common/multi_lang.h"

namespace hw {
namespace {

// Pairs a label used only in failure messages with a pointer to a layout's entry list, so that
// main-menu and popup layouts can be walked alike.
struct NamedMenu {
    std::string name;
    const std::vector<TMenuEntry>* entries;
};

// The main menu bar's menus keep their own names, and the four popup layouts get fixed labels.
// Every test that walks menus goes through this list, so a popup left out of it is checked by none
// of them.
std::vector<NamedMenu> everyMenu()
{
    std::vector<NamedMenu> menus;
    for (const TMenuBarMenu& menu : mainMenuLayout())
        menus.push_back({menu.name, &menu.entries});
    menus.push_back({"pmForSelectedItems", &selectedItemsMenuLayout()});
    menus.push_back({"pmnLayerList", &layerListMenuLayout()});
    menus.push_back({"pmForBezierControlPoints", &bezierControlPointMenuLayout()});
    menus.push_back({"pmLinePalette", &linePaletteMenuLayout()});
    return menus;
}

// Depth-first walk that visits an entry before its children, so a submenu's own name is visited as
// well as what it holds. Separators are neither visited nor descended into.
template <typename Visit> void forEachEntry(const std::vector<TMenuEntry>& entries, const Visit& visit)
{
    for (const TMenuEntry& entry : entries) {
        if (entry.isSeparator())
            continue;
        visit(entry);
        forEachEntry(entry.children, visit);
    }
}

// Unites the tool bar's commands, every menu entry at any depth (submenu names included), the
// command items of each options tab and of the mandala tab, and actCenterLine.
std::set<std::string> reachableNames()
{
    std::set<std::string> names(toolBarCommands().begin(), toolBarCommands().end());
    for (const NamedMenu& menu : everyMenu())
        forEachEntry(*menu.entries, [&](const TMenuEntry& e) { names.insert(e.name); });
    // Buttons of the tools' options tabs and of the mandala tab.
    std::vector<TOptionsTab> tabs = optionsTabs();
    // The mandala tab is appended so that its command buttons count as reachable too.
    tabs.push_back(mandalaTab());
    for (const TOptionsTab& tab : tabs)
        for (const TOptionsItem& item : tab.items)
            if (item.kind == TOptionsItem::Kind::Command)
                names.insert(std::string(item.name));
    // The centre-line tool's command: its tool button and key C choose the tool.
    names.insert("actCenterLine");
    return names;
}

// Any command of a freshly built editor whose name is missing from reachableNames fails, and its
// name appears in the message.
TEST(MenuLayout, EveryEditorCommandIsReachableFromTheWindow)
{
    TSilentDialogs dialogs;
    TEditor editor{dialogs, nullptr};
    const std::set<std::string> reachable = reachableNames();
    // Without this check, an empty command table would let the loop below pass without testing
    // anything.
    ASSERT_FALSE(editor.commands.all().empty());
    for (const TCommand& command : editor.commands.all())
        EXPECT_TRUE(reachable.count(command.name)) << command.name << " is in no menu, not on the tool bar and on no options tab";
}

TEST(MenuLayout, NamesMatchTheTranslationTableAndEveryCommandOfItIsReachable)
{
    const TMultiLang store;
    const TIndividualLang* english = store.language("en");
    ASSERT_NE(english, nullptr);

    // A misspelt name would leave its entry without a caption, or its command unreachable.
    for (const NamedMenu& menu : everyMenu()) {
        forEachEntry(*menu.entries, [&](const TMenuEntry& e) {
            // rfind with a start position of 0 is a prefix test, so isCommand is true only for
            // names that begin with "act".
            const bool isCommand = e.name.rfind("act", 0) == 0;
            // A command entry must have an English caption. Any other entry, such as a submenu,
            // may carry its own default caption instead.
            EXPECT_TRUE(english->count(e.name) || (!isCommand && !e.defaultCaption.empty()))
                << menu.name << ": " << e.name << " has no caption";
        });
    }
    for (const std::string& name : toolBarCommands())
        EXPECT_TRUE(english->count(name)) << name;

    // Every command the table has a caption for sits somewhere; the one exception is a button
    // on the tracing-image tab, and the translation import sits in the Language menu.
    const std::set<std::string> elsewhere{"actAddBackdrop", std::string(kActImportTranslationFile)};
    const std::set<std::string> reachable = reachableNames();
    // Walks the whole English table. Keys without the "act" prefix, and the two listed exceptions,
    // are skipped.
    for (const auto& [key, phrase] : *english) {
        if (key.rfind("act", 0) != 0 || elsewhere.count(key))
            continue;
        EXPECT_TRUE(reachable.count(key)) << key << " is in no menu, not on the tool bar and on no options tab";
    }
}

// Each top-level menu gets one seen-set shared across all its depths, so a name repeated in a
// nested submenu also fails. The tool bar is checked on its own.
TEST(MenuLayout, NoNameTwiceInOneMenu)
{
    for (const NamedMenu& menu : everyMenu()) {
        std::set<std::string> seen;
        forEachEntry(*menu.entries, [&](const TMenuEntry& e) {
            // set::insert returns false in .second when the name is already present.
            EXPECT_TRUE(seen.insert(e.name).second) << menu.name << " holds " << e.name << " twice";
        });
    }
    std::set<std::string> buttons;
    for (const std::string& name : toolBarCommands())
        EXPECT_TRUE(buttons.insert(name).second) << "tool bar holds " << name << " twice";
}

// A text the window shows without a command behind it, and the English it starts with.
struct FixedText {
    std::string key;
    std::string english;
};

// Collects key and English pairs from four sources: the window texts, the main menu captions, menu
// entries that carry their own default caption, and the become-a-translator message.
std::vector<FixedText> fixedWindowTexts()
{
    std::vector<FixedText> texts;
    for (const TWindowText& t : windowTexts())
        texts.push_back({std::string(t.name), std::string(t.english)});
    for (const TMenuBarMenu& menu : mainMenuLayout())
        texts.push_back({menu.name, menu.defaultCaption});
    for (const NamedMenu& menu : everyMenu())
        forEachEntry(*menu.entries, [&](const TMenuEntry& e) {
            // Entries with an empty default caption get their text from the table under their
            // command name, so only entries with their own English are collected.
            if (!e.defaultCaption.empty())
                texts.push_back({e.name, e.defaultCaption});
        });
    texts.push_back({std::string(kBecomeATranslatorMessageKey), std::string(kBecomeATranslatorMessage)});
    return texts;
}

// The window falls back to the English it was built with; a key missing from the table would
// leave that English in every language.
TEST(MenuLayout, EveryFixedTextOfTheWindowIsTranslated)
{
    const TMultiLang store;
    const std::vector<FixedText> texts = fixedWindowTexts();
    // A floor on the count, so that a source list that came back empty cannot make the loop pass
    // vacuously.
    ASSERT_GT(texts.size(), 20u);
    for (const FixedText& t : texts) {
        SCOPED_TRACE(t.key);
        ASSERT_FALSE(t.english.empty());
        // The English lookup must give back exactly the built-in text. The Japanese lookup must be
        // non-empty and differ from the English, which catches a key left untranslated in
        // Japanese.
        EXPECT_EQ(store.getTranslation("en", t.key), t.english);
        const std::string japanese = store.getTranslation("ja", t.key);
        EXPECT_FALSE(japanese.empty());
        EXPECT_NE(japanese, t.english);
    }
}

// Every width override must name a button that toolButtonName derives from a tool bar command. The
// last two checks pin that derivation: actCopyToClipboard gives btnCopyToClipboard, while actRedo
// gives BtnRedo with a capital B.
TEST(MenuLayout, LanguageWidthsBelongToToolBarButtons)
{
    std::set<std::string> buttons;
    for (const std::string& command : toolBarCommands())
        buttons.insert(toolButtonName(command));
    for (const TLanguageWidth& w : languageWidths())
        EXPECT_TRUE(buttons.count(std::string(w.button))) << w.button << " is no tool bar button";
    // Undo and Redo keep their width in Japanese, and take 65 pixels in any other language.
    for (const TLanguageWidth& w : languageWidths()) {
        if (w.button != "btnUndo")
            continue;
        // nullopt means Japanese has no override and the button keeps its built width.
        EXPECT_EQ(languageWidth(w, "ja"), std::nullopt);
        EXPECT_EQ(languageWidth(w, "de"), 65);
        EXPECT_EQ(languageWidth(w, "en"), 65);
    }
    EXPECT_EQ(toolButtonName("actRedo"), "BtnRedo");
    EXPECT_EQ(toolButtonName("actCopyToClipboard"), "btnCopyToClipboard");
}

// --- presentEntries ---

TMenuEntry e(const char* name)
{
    // A plain entry with no children. "-" makes a separator, and any other name is looked up as a
    // command.
    return TMenuEntry{name, {}, {}};
}

TMenuEntry sub(const char* name, std::vector<TMenuEntry> children)
{
    // A submenu entry: named S, T and so on in the cases, with the given children.
    return TMenuEntry{name, std::move(children), {}};
}

// "a - S(b c)": names, separators and submenus in brackets.
std::string describe(const std::vector<TMenuEntry>& entries)
{
    std::string text;
    for (const TMenuEntry& entry : entries) {
        if (!text.empty())
            text += ' ';
        // Separators print as "-", so one kept separator shows as "a - b".
        text += entry.name;
        if (entry.isSubmenu())
            text += "(" + describe(entry.children) + ")";
    }
    return text;
}

// presentEntries keeps only entries whose command exists in the table. It then removes separators
// at either end and repeated separators, and removes submenus left empty, at every depth.
TEST(MenuLayout, PresentEntriesShowOnlyWhatExists)
{
    // Only a, b and c exist, so x and y stand for commands that presentEntries must drop.
    TCommandTable table;
    for (const char* name : {"a", "b", "c"})
        table.add(TCommand{name, name, {}, [] {}, {}, {}});

    struct Case {
        const char* what;
        std::vector<TMenuEntry> entries;
        const char* expected;
    };
    // Worked case: in "a - x - b", dropping x leaves two adjacent separators, which fold into one
    // and give "a - b".
    const Case cases[] = {
        {"missing commands dropped", {e("a"), e("x"), e("b")}, "a b"},
        {"separators at the ends dropped", {e("-"), e("a"), e("-"), e("b"), e("-")}, "a - b"},
        {"doubled separators folded", {e("a"), e("-"), e("-"), e("b")}, "a - b"},
        {"a dropped command between separators", {e("a"), e("-"), e("x"), e("-"), e("b")}, "a - b"},
        {"an emptied submenu disappears",
         {e("a"), e("-"), sub("S", {e("x"), e("-"), e("y")}), e("-"), e("b")},
         "a - b"},
        {"a submenu keeps what exists, whatever its own name",
         {sub("S", {e("-"), e("x"), e("a"), e("-"), e("-"), e("c"), e("-")})},
         "S(a - c)"},
        {"nested submenus", {sub("S", {sub("T", {e("x")}), e("b")}), sub("U", {sub("V", {e("c")})})}, "S(b) U(V(c))"},
        {"nothing left", {e("-"), e("x"), e("-")}, ""},
    };
    // Each case's label is printed on failure, so a broken rule shows by name.
    for (const Case& c : cases)
        EXPECT_EQ(describe(presentEntries(c.entries, table)), c.expected) << c.what;
}

}  // namespace
}  // namespace hw
