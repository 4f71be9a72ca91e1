#pragma once
// The main menu, the context menus and the tool bar as data: which commands they hold and in
// which order. The window builds its menus from these and the command table, so an entry only
// names a command; its caption, shortcut and enabled state come from the command.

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
    // The English caption of an entry that is not a command and has no key in the translation
    // table; empty otherwise (the command's or the translation's caption applies).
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

// Items that are not editor commands. They appear only once whoever carries them out registers a
// command under the same name.
inline constexpr std::string_view kMiToParts = "miToParts";  // register the selection as a template
inline constexpr std::string_view kMiWatchBand = "miWatchBand";
inline constexpr std::string_view kMiJigsawPuzzle = "miJigsawPuzzle";
inline constexpr std::string_view kMiLetterStampSimulator = "miLetterStampSimulator";
inline constexpr std::string_view kMiBoxJointMaker = "miBoxJointMaker";
inline constexpr std::string_view kMiMakeCapPattern = "miMakeCapPattern";
inline constexpr std::string_view kMiDiceCupDesigner = "miDiceCupDesigner";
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
// The command the import entry runs.
inline constexpr std::string_view kActImportTranslationFile = "actImportTranslationFile";

// Drops entries whose command is not in the table, submenus left empty, and separators at the
// ends or doubled, so menus show only what exists. A submenu stays while it holds anything,
// whether or not its own name is a command.
std::vector<TMenuEntry> presentEntries(const std::vector<TMenuEntry>& entries, const TCommandTable& table);

}  // namespace hw
