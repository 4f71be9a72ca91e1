#pragma once
// The main menu, the context menus and the tool bar as data: which commands they hold and in
// which order. The window builds its menus from these and the command table, so an entry only
// names a command; its caption, shortcut and enabled state come from the command.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/command_table.h"

namespace hw {

inline constexpr std::string_view kMenuSeparator = "-";

struct TMenuEntry {
    // A command name ("actNewProject"), a submenu or item name ("miToParts", "actAlignment"), or
    // kMenuSeparator.
    std::string name;
    // A submenu when not empty.
    std::vector<TMenuEntry> children;
    // The English caption of an entry that is not a command, kept when the translation has
    // none; empty for commands (the command's caption applies).
    std::string defaultCaption;

    bool isSeparator() const { return name == kMenuSeparator; }
    bool isSubmenu() const { return !children.empty(); }
};

struct TMenuBarMenu {
    std::string name;            // "miFile"
    std::string defaultCaption;  // "&File", kept when the translation is empty
    std::vector<TMenuEntry> entries;
};

// File, Edit, View, Tools, Layer, Pattern generators, Help. The Language menu follows them and is
// built from the translations.
const std::vector<TMenuBarMenu>& mainMenuLayout();
// pmForSelectedItems: right-click on the canvas with shapes selected.
const std::vector<TMenuEntry>& selectedItemsMenuLayout();
// pmnLayerList: the layer list; the layer commands in the order of the Layer menu.
const std::vector<TMenuEntry>& layerListMenuLayout();
// pmForBezierControlPoints: right-click while a Bezier control point is being edited.
const std::vector<TMenuEntry>& bezierControlPointMenuLayout();
// pmLinePalette: the line palette.
const std::vector<TMenuEntry>& linePaletteMenuLayout();
// The tool bar's command buttons in order (the drawing-tool buttons are not commands).
const std::vector<std::string>& toolBarCommands();

// Registers the selection as a repository template; the command keeps its menu item's name.
inline constexpr std::string_view kMiToParts = "miToParts";
// The pattern generators in menu order: Watch Band, Jigsaw Puzzle, Letter Stamp Simulator, Box
// Joint Maker, Make Cap Pattern, Dice Cup Designer. The first two also sit in the Tools menu.
const std::vector<std::string>& patternGeneratorCommands();
// The click on the "Stitching Simulator" submenu itself also toggles the simulator.
inline constexpr std::string_view kMiStitchPattern = "miStitchPattern";

// The Language menu: its caption is the same in every language and is never translated.
std::string languageMenuCaption();
inline constexpr std::string_view kMiLanguage = "miLanguage";
// Its fixed entries, after the languages: a separator, the invitation to translators and the
// import command.
inline constexpr std::string_view kMiSplitter = "miSplitter";
inline constexpr std::string_view kMiBecomeATranslator = "miBecomeATranslator";
inline constexpr std::string_view kBecomeATranslatorCaption =
    "Would like to contribute to translate Hidewright to your own language?";
// What the invitation shows, by this key.
inline constexpr std::string_view kBecomeATranslatorMessageKey = "BecomeATranslatorHowTo";
inline constexpr std::string_view kBecomeATranslatorMessage =
    "Hidewright has no shared translation sheet. To contribute a translation, save the translation "
    "table (this entry offers it next): a tab-separated text file in which column 2 is the key and "
    "each further column one language, in the order of the \"two-letter-codes\" row. Add or correct "
    "the column of your language, try it with \"Import Translation TSV File...\" in this menu, and "
    "send the file to the project.";
// Then it offers the table, by this key.
inline constexpr std::string_view kSaveTranslationTableQuestionKey = "SaveTranslationTableQ";
// The command the import entry runs.
inline constexpr std::string_view kActImportTranslationFile = "actImportTranslationFile";

// --- the window's own controls ---

// A control of the main window that shows a fixed text: its component name, which is also its
// translation key, and the English text it shows where the translation has none.
struct TWindowText {
    std::string_view name;
    std::string_view english;
};
// The canvas, side panel and tool bar controls, and the Language menu's invitation.
const std::vector<TWindowText>& windowTexts();

// The tool bar button of a command: a few have names of their own, else "btn" and the command's name
// without its "act".
std::string toolButtonName(std::string_view command);

// A tool bar button whose width depends on the language: Japanese captions need more room.
struct TLanguageWidth {
    std::string_view button;
    int japanese;  // 0: left as it is
    int other;     // every other language
};
const std::vector<TLanguageWidth>& languageWidths();
// The button's width in the language; nothing where it keeps the width it has.
std::optional<int> languageWidth(const TLanguageWidth& width, std::string_view langId);

// Drops entries whose command is not in the table, submenus left empty, and separators at the
// ends or doubled, so menus show only what exists. A submenu stays while it holds anything,
// whether or not its own name is a command.
std::vector<TMenuEntry> presentEntries(const std::vector<TMenuEntry>& entries, const TCommandTable& table);

}  // namespace hw
