// The window's commands as users know them: each one's caption, shortcut and place in the menus,
// checked against the live command table; every command that edits the drawing run in a few
// states and undone back to the very bytes it started from; and docs/commands.md rendered from
// the table, so the document cannot drift from the program.
//
// HW_UPDATE_COMMANDS_DOC=1 makes the document test rewrite docs/commands.md instead of failing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "canvas/command_table.h"
#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/menu_layout.h"
#include "common/multi_lang.h"
#include "model/intersections.h"
#include "model/undo_history.h"
#include "stitching/hole_builders.h"
#include "stitching/pricking_iron.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

// --- where commands sit ---

// A menu by the name the window gives it: the main menus by theirs, the context menus as
// pmForSelectedItems, pmnLayerList, pmForBezierControlPoints and pmLinePalette.
const std::vector<TMenuEntry>* menuNamed(std::string_view name)
{
    for (const TMenuBarMenu& menu : mainMenuLayout())
        if (menu.name == name)
            return &menu.entries;
    if (name == "pmForSelectedItems")
        return &selectedItemsMenuLayout();
    if (name == "pmnLayerList")
        return &layerListMenuLayout();
    if (name == "pmForBezierControlPoints")
        return &bezierControlPointMenuLayout();
    if (name == "pmLinePalette")
        return &linePaletteMenuLayout();
    return nullptr;
}

std::vector<std::string> split(std::string_view text, char by)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in{std::string(text)};
    while (std::getline(in, part, by))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// "toolbar", or a menu and its submenus down to the one that holds the command:
// "pmForSelectedItems/miRotateScale".
bool sitsAt(const std::string& command, const std::string& place)
{
    if (place == "toolbar") {
        const std::vector<std::string>& bar = toolBarCommands();
        return std::find(bar.begin(), bar.end(), command) != bar.end();
    }
    const std::vector<std::string> path = split(place, '/');
    const std::vector<TMenuEntry>* entries = path.empty() ? nullptr : menuNamed(path.front());
    for (size_t i = 1; entries && i < path.size(); ++i) {
        const auto sub = std::find_if(entries->begin(), entries->end(),
                                      [&](const TMenuEntry& e) { return e.isSubmenu() && e.name == path[i]; });
        entries = sub == entries->end() ? nullptr : &sub->children;
    }
    return entries && std::any_of(entries->begin(), entries->end(),
                                  [&](const TMenuEntry& e) { return e.name == command; });
}

// --- the catalogue: the commands as docs/commands.md lists them for users ---

struct ListedCommand {
    const char* name;
    const char* shortcut;  // as users press it; empty for none
    const char* caption;   // English; empty where the list gives none
    const char* places;    // space-separated, see sitsAt; empty for the Language menu
};

// clang-format off
const ListedCommand kCatalogue[] = {
    // File
    {"actNewProject", "Ctrl+N", "New Project", "miFile"},
    {"actLoadProject", "Ctrl+O", "Load Project...", "miFile"},
    {"actSaveProject", "Ctrl+S", "Save Project", "miFile"},
    {"actSaveProjectAs", "Ctrl+Shift+S", "Save Project As...", "miFile"},
    {"actExportAsSVG", "", "Export As SVG...", "miFile"},
    {"actExportAsDXF", "", "Export As DXF...", "miFile"},
    {"actImportSVG", "", "Import SVG File", "miFile"},
    {"actExportAsPDF", "", "Export As PDF", "miFile"},
    {"actPrint", "Ctrl+P", "Print", "miFile"},
    {"actImportCatalog", "", "Import leather and tool catalog data", "miFile"},
    {"actExportCatalog", "", "Export leather and tool catalog data", "miFile"},
    {"actClose", "Alt+F4", "Exit", "miFile"},
    // Edit
    {"actUndo", "Ctrl+Z", "Undo", "miEdit toolbar"},
    {"actRedo", "Ctrl+Shift+Z", "Redo", "miEdit toolbar"},
    {"actCutToClipboard", "Ctrl+X", "Cut", "miEdit toolbar"},
    {"actCopyToClipboard", "Ctrl+C", "Copy", "miEdit toolbar"},
    {"actPasteFromClipboard", "Ctrl+V", "Paste", "miEdit toolbar"},
    {"actSelectAll", "Ctrl+A", "Select All", "miEdit"},
    {"actDeselectAll", "Ctrl+D", "Deselect All", "miEdit"},
    {"actCreateGroup", "Ctrl+G", "Group Selected Shapes", "miEdit pmForSelectedItems"},
    {"actUngroup", "Ctrl+U", "Ungroup", "miEdit pmForSelectedItems"},
    {"actMoveOrCopyWithSetDistance", "Ctrl+Shift+C", "Move or copy to a set distance...", "miEdit pmForSelectedItems"},
    {"actFlipHorizontally", "Ctrl+I", "Flip Horizontally", "miEdit toolbar"},
    {"actFlipVertically", "Ctrl+J", "Flip Vertically", "miEdit toolbar"},
    {"actLineSymmetry", "Ctrl+L", "Symmetry", "miEdit toolbar"},
    {"actReversePath", "Ctrl+F", "Reverse Path Drawing Direction", "miEdit pmForSelectedItems"},
    {"actExtendOrTrimLines", "", "Extend or trim two lines to their intersection", "miEdit pmForSelectedItems"},
    {"actEditShapeSize", "", "Specify the size of the selected shape(s) by number", "miEdit pmForSelectedItems"},
    {"actEditLineAngle", "", "Change angle of two lines", "miEdit pmForSelectedItems"},
    {"actClearAll", "", "Clear All", "miEdit toolbar"},
    {"actDeleteDuplicates", "", "Delete duplicated shapes at the same location on the same layer", "miEdit"},
    {"actDeleteSelectedShapes", "", "Delete", "toolbar"},
    {"actAlignment", "", "Alignment", "miEdit pmForSelectedItems"},
    {"actAlignLeft", "Ctrl+Alt+L", "Align Left", "miEdit/actAlignment pmForSelectedItems/actAlignment"},
    {"actAlignMiddleH", "Ctrl+Alt+H", "Align Middle Horizontally",
     "miEdit/actAlignment pmForSelectedItems/actAlignment"},
    {"actAlignRight", "Ctrl+Alt+R", "Align Right", "miEdit/actAlignment pmForSelectedItems/actAlignment"},
    {"actAlignTop", "Ctrl+Alt+T", "Align Top", "miEdit/actAlignment pmForSelectedItems/actAlignment"},
    {"actAlignMiddleV", "Ctrl+Alt+V", "Align Middle Vertically", "miEdit/actAlignment pmForSelectedItems/actAlignment"},
    {"actAlignBottom", "Ctrl+Alt+B", "Align Bottom", "miEdit/actAlignment pmForSelectedItems/actAlignment"},
    {"actOrder", "", "Order", "miEdit pmForSelectedItems"},
    {"actOrder_BringToFront", "", "Bring to front", "miEdit/actOrder pmForSelectedItems/actOrder"},
    {"actOrder_SendToBack", "", "Send to back", "miEdit/actOrder pmForSelectedItems/actOrder"},
    {"actImportRepository", "", "Import Repository Template", "miEdit"},
    {"actOpenOptions", "", "Settings...", "miEdit"},
    {"actEditFontList", "", "Edit Available Font List", "miEdit"},
    // View
    {"actResetView", "Ctrl+R", "View All", "miView toolbar"},
    {"actShowHideGrid", "", "Show/Hide Grid (G key)", "miView"},
    {"actShowHideTracings", "", "Show/Hide Tracing Images (H key)", "miView"},
    {"actShowHideDimensionLines", "F5", "Show/Hide Dimension Lines", "miView"},
    {"actShowHideStitchingSimulator", "F6", "Turn On/Off Stitching Simulator",
     "miView pmForSelectedItems/miStitchPattern"},
    {"actShowHidePrintAreas", "F7", "Show/Hide Print Area", "miView"},
    {"actSetGridBackgroundBlack", "", "Black Background", "miView"},
    {"actSetGridBackgroundWhite", "", "White Background", "miView"},
    // Tools
    {"actBackToSelectMode", "Ctrl+B", "Back To Select Mode", "miTools"},
    {"actBezierMenu", "", "Bezier curve", "miTools pmForSelectedItems"},
    {"actShowHideBeizerOffsetSupportLInes", "", "Show/hide offset support of the selected Bezier lines",
     "miTools/actBezierMenu pmForSelectedItems/actBezierMenu"},
    {"actDrawBoundary", "", "Draw Boundary", "miTools"},
    {"actChangeStitchingHoleShape", "Ctrl+H", "Open Pricking Iron Toolbox...", "miTools pmForSelectedItems"},
    {"actCountNumOfStitchingHolesOnSelectedPaths", "",
     "Count the number of stitching holes on the selected stitching lines", "miTools pmForSelectedItems"},
    {"actDeleteStitchingHolesOnSelectedPaths", "Ctrl+Del", "Delete stitching holes on the selected line(s)",
     "miTools pmForSelectedItems"},
    {"actConvertToPath", "F9", "Convert selected shape(s) into a template object", "miTools pmForSelectedItems"},
    {"actConvertACopyToPath", "F10", "Convert a copy of selected Shape(s) into a template object",
     "miTools pmForSelectedItems"},
    {"actSeparateTemplateIntoShapes", "F8", "Separate a template into shapes", "miTools pmForSelectedItems"},
    {"actMirrorMandalaItem", "Ctrl+Y", "Mirror within a mandala section", "miTools pmForSelectedItems/miMandala"},
    {"actDesignHelper_GoldenRatio", "", "Golden Ratio Guide", "miTools"},
    {"actDesignHelper_WhiteSilverRatio", "", "White Silver Ratio", "miTools"},
    // The centre-line tool's button runs it.
    {"actCenterLine", "", "", ""},
    // Layer
    {"actLayer", "", "Layer", "miLayer pmForSelectedItems"},
    {"actLayer_ToggleIndependentLayer", "", "Set or Unset as Independent Layer", "miLayer pmnLayerList"},
    {"actLayer_AddNewLayer", "Ctrl+Alt+N", "Add a new layer", "miLayer pmnLayerList"},
    {"actLayer_ChangeName", "Ctrl+Alt+C", "Change layer name", "miLayer pmnLayerList"},
    {"actLayer_DeleteLayer", "Ctrl+Alt+D", "Delete layer", "miLayer pmnLayerList"},
    {"actLayer_MoveUp", "Ctrl+Alt+U", "Move layer one up", "miLayer pmnLayerList"},
    {"actLayer_MoveDown", "Ctrl+Alt+J", "Move layer one down", "miLayer pmnLayerList"},
    {"actLayer_MergeIntoBelow", "Ctrl+Alt+M", "Merge with the layer below", "miLayer pmnLayerList"},
    {"actLayer_FlattenAllLayers", "Ctrl+Alt+F", "Flatten all layers", "miLayer pmnLayerList"},
    {"actLayer_ShowAllLayers", "Ctrl+Alt+A", "Show all layers", "miLayer pmnLayerList"},
    {"actLayer_HideOtherLayers", "Ctrl+Alt+H", "Hide other layers", "miLayer pmnLayerList"},
    {"actLayer_HighlightShapesOnCurrentLayer", "Ctrl+Alt+E", "Toggle Highlighting the shapes on the active layer",
     "miLayer pmnLayerList"},
    {"actLayer_IgnoreLayer", "Ctrl+Alt+I", "Toggle \"Ignore Layer\" mode", "miLayer pmnLayerList"},
    {"actLayer_MoveSelectedShapesToTheLayerBelow", "Ctrl+Alt+Y", "Move the selected shapes to the layer below",
     "miLayer/actLayer pmForSelectedItems/actLayer pmnLayerList"},
    {"actLayer_DuplicateSelectedShapesOnBelowLayer", "Ctrl+Alt+D", "Duplicate the selected shapes on the layer below",
     "miLayer/actLayer pmForSelectedItems/actLayer pmnLayerList"},
    {"actLayer_MoveToAnotherLayer", "Ctrl+Alt+Q", "Move selected shapes to another layer",
     "miLayer/actLayer pmForSelectedItems/actLayer pmnLayerList"},
    {"actLayer_ActivateLayerOfSelectedShape", "", "Activate the layer of the shape under the mouse cursor",
     "pmForSelectedItems/actLayer"},
    // Pattern generators
    {"btnWatchBand", "", "Watch Band", "miPatternGenerators miTools/miToolsGenerators"},
    {"btnJigSaw", "", "Jigsaw Puzzle", "miPatternGenerators miTools/miToolsGenerators"},
    {"openLetterStampSimulator", "", "Letter Stamp Simulator", "miPatternGenerators"},
    {"btnBoxJoint", "", "Box Joint Maker", "miPatternGenerators"},
    {"actMakeCapPattern", "", "Make Cap Pattern", "miPatternGenerators"},
    {"actDiceCupDesigner", "", "Dice Cup Designer", "miPatternGenerators"},
    // Help
    {"actVisitWebsite", "", "Check Updates On Website", "miHelp"},
    {"actVisitTwitter", "", "Visit X(Twitter)", "miHelp"},
    {"actVisitYouTube", "", "Watch Tutorial Videos", "miHelp"},
    {"actHowToUseMandala", "", "How to use Mandala Mode", "miHelp"},
    {"actViewHotKeyList", "", "Hot Keys & Shortcut Keys", "miHelp"},
    {"actVisitFAQ", "", "Read Frequently Asked Questions (FAQ)", "miHelp"},
    {"actViewReleaseNotes", "", "View Release Notes", "miHelp"},
    {"actOpenDemoProject", "", "Open demo project", "miHelp"},
    {"actShowLicenseAgreement", "", "Show License Agreement", "miHelp"},
    {"actShowReleaseNote", "", "Show Release Notes", "miHelp"},
    {"actShowDonation", "", "Make A Donation", "miHelp"},
    {"actShowAbout", "", "&About Hidewright...", "miHelp"},
    // Language: the window builds that menu itself.
    {"actImportTranslationFile", "", "Import Translation TSV File...", ""},
    // The canvas's context menu
    {"actShowHideScale", "", "Show or hide scale at the mouse position", "pmForSelectedItems"},
    {"actSetAsSnapPoint", "", "Set mouse pointer position as the snap point of the Selected Shapes",
     "pmForSelectedItems"},
    {"actSetAsRotationCenter", "", "Make mouse pointer position as the rotation/scaling center of the selected shapes",
     "pmForSelectedItems/miRotateScale"},
    {"actMakeSelectedLineHorizontal", "", "Make the specified line horizontal", "pmForSelectedItems/miRotateScale"},
    {"actMakeSelectedLineVertical", "", "Make the specified line vertical", "pmForSelectedItems/miRotateScale"},
    {"actRotateCW1Deg", "", "Rotate 1 degree clockwise", "pmForSelectedItems/miRotateScale"},
    {"actRotateCW5Deg", "", "Rotate 5 degrees clockwise", "pmForSelectedItems/miRotateScale"},
    {"actRotateCCW1Deg", "", "Rotate 1 degree counter-clockwise", "pmForSelectedItems/miRotateScale"},
    {"actRotateCCW5Deg", "", "Rotate 5 degrees counter-clockwise", "pmForSelectedItems/miRotateScale"},
    {"actSpecifyRotationAngle", "", "Specify rotation angle", "pmForSelectedItems/miRotateScale"},
    {"actScaleUp1", "", "Scale up by 1%", "pmForSelectedItems/miRotateScale"},
    {"actScaleUp5", "", "Scale up by 5%", "pmForSelectedItems/miRotateScale"},
    {"actScaleDown1", "", "Scale down by 1%", "pmForSelectedItems/miRotateScale"},
    {"actScaleDown5", "", "Scale down by 5%", "pmForSelectedItems/miRotateScale"},
    {"actSpecifyScaleRatio", "", "Scale Selected Items With Specified Ratio", "pmForSelectedItems/miRotateScale"},
    {"actSpecifyScaleRatioHorizontally", "", "Scale Horizontally With Specified Ratio",
     "pmForSelectedItems/miRotateScale"},
    {"actSpecifyScaleRatioVertically", "", "Scale Vertically With Specified Ratio", "pmForSelectedItems/miRotateScale"},
    {"actSelectNextStitchingHole", "", "Specify the next stitching hole", "pmForSelectedItems/miStitchPattern"},
    {"actEndsStitchHere", "", "End stitching here", "pmForSelectedItems/miStitchPattern"},
    {"actChangeThreadColor", "", "Change thread color for stitching simulator", "pmForSelectedItems/miStitchPattern"},
    {"actFixStitchingOrder", "", "Auto fix the stitching simulation order", "pmForSelectedItems/miStitchPattern"},
    {"actBoxStitch", "", "Project stitching holes on the selected line(s)", "pmForSelectedItems/miBoxStitch"},
    {"actExtractAsBoxStitchLine", "", "Stretch selected curves to linear shape", "pmForSelectedItems/miBoxStitch"},
    {"miToParts", "", "Register as a template to the repository", "pmForSelectedItems"},
    {"actDrawGoldenSpiral", "", "Draw golden spiral", "pmForSelectedItems"},
    {"actConvertArcToBezier", "", "Convert an arc to a Bezier curve", "pmForSelectedItems"},
    {"actLeatherSim_RotateImage", "", "Rotate leather image 90 degrees clockwise",
     "pmForSelectedItems/miLeatherSimulator"},
    // The Bezier control point's and the line palette's menus
    {"actBezierCp_makeOpponentFlat", "", "", "pmForBezierControlPoints"},
    {"actBezierCp_makeOpponentSameLength", "", "", "pmForBezierControlPoints"},
    {"actBezierCp_makeOpponentSymmetric", "", "", "pmForBezierControlPoints"},
    {"actLinePaletteShowHide", "", "Show/hide this line type", "pmLinePalette"},
    {"actLinePaletteSelectAll", "", "Select all shapes with this line type", "pmLinePalette"},
    {"actLinePaletteUnselectLineType", "", "Unselect all shapes with this line type", "pmLinePalette"},
    {"actLinePaletteUnselectOthers", "", "Unselect all shapes other than this line type", "pmLinePalette"},
};
// clang-format on

// Keys given to two commands: the first listed runs from the key, and the second may do without.
struct SharedKey {
    const char* keys;
    const char* runs;
    const char* other;
};
const SharedKey kSharedKeys[] = {
    {"Ctrl+Alt+H", "actAlignMiddleH", "actLayer_HideOtherLayers"},
    {"Ctrl+Alt+D", "actLayer_DeleteLayer", "actLayer_DuplicateSelectedShapesOnBelowLayer"},
};

// Keys of the canvas's own key table that the command itself may answer, as its shortcut.
const std::map<std::string, const char*> kKeyTableShortcuts{
    {"actExtendOrTrimLines", "Z"},
};

// Left out of the runs below: they read or write files, leave the program, open a web page, or
// change what is shown and not the drawing.
const std::map<std::string, const char*> kNotRun{
    {"actNewProject", "replaces the project"},
    {"actLoadProject", "opens a file"},
    {"actOpenDemoProject", "opens a file"},
    {"actSaveProject", "writes a file"},
    {"actSaveProjectAs", "writes a file"},
    {"actExportAsSVG", "writes a file"},
    {"actExportAsDXF", "writes a file"},
    {"actExportAsPDF", "writes a file"},
    {"actPrint", "prints"},
    {"actImportSVG", "opens a file"},
    {"actImportCatalog", "opens a file"},
    {"actExportCatalog", "writes a file"},
    {"actImportRepository", "opens the repository's files"},
    {"actImportTranslationFile", "opens a file"},
    {"actClose", "quits"},
    {"actVisitWebsite", "opens a web page"},
    {"actVisitTwitter", "opens a web page"},
    {"actVisitYouTube", "opens a web page"},
    {"actVisitFAQ", "opens a web page"},
    {"actHowToUseMandala", "opens a web page"},
    {"actViewHotKeyList", "opens a web page"},
    {"actViewReleaseNotes", "opens a web page"},
    {"actShowLicenseAgreement", "shows a text"},
    {"actShowReleaseNote", "shows a text"},
    {"actShowDonation", "shows a text"},
    {"actShowAbout", "shows a text"},
    {"actOpenOptions", "changes settings only"},
    {"actEditFontList", "changes settings only"},
    {"actResetView", "changes the view only"},
    {"actShowHideGrid", "changes the view only"},
    {"actShowHideTracings", "changes the view only"},
    {"actShowHideDimensionLines", "changes the view only"},
    {"actShowHidePrintAreas", "changes the view only"},
    {"actShowHideStitchingSimulator", "changes the view only"},
    {"actShowHideScale", "changes the view only"},
    {"actSetGridBackgroundBlack", "changes the view only"},
    {"actSetGridBackgroundWhite", "changes the view only"},
    {"actLayer_HighlightShapesOnCurrentLayer", "changes the view only"},
    {"actLayer_ShowAllLayers", "changes which layers show, which is no undo step"},
    {"actLayer_HideOtherLayers", "changes which layers show, which is no undo step"},
    {"actBackToSelectMode", "changes the tool only"},
    {"actCenterLine", "changes the tool only"},
};

TShortcut shortcutOf(const char* text)
{
    if (!*text)
        return {};
    const auto s = parseShortcut(text);
    EXPECT_TRUE(s) << text;
    return s.value_or(TShortcut{});
}

const SharedKey* sharedAsOther(const std::string& name)
{
    for (const SharedKey& k : kSharedKeys)
        if (name == k.other)
            return &k;
    return nullptr;
}

struct CommandCatalogue : test::ScriptTest {};

TEST_F(CommandCatalogue, EveryListedCommandHasItsCaptionShortcutAndPlace)
{
    open();
    const TCommandTable& table = editor().commands;
    const TMultiLang store;
    std::set<std::string> listed;
    for (const ListedCommand& d : kCatalogue) {
        SCOPED_TRACE(d.name);
        EXPECT_TRUE(listed.insert(d.name).second) << "listed twice";
        for (const std::string& place : split(d.places, ' '))
            EXPECT_TRUE(sitsAt(d.name, place)) << "not in " << place;
        const TCommand* c = table.find(d.name);
        if (!c) {
            ADD_FAILURE() << "missing from the command table";
            continue;
        }
        const TShortcut expected = shortcutOf(d.shortcut);
        const auto keyTable = kKeyTableShortcuts.find(d.name);
        if (sharedAsOther(d.name) && c->shortcut.empty()) {
            // The key belongs to the first command; this one keeps to its menus.
        } else if (keyTable != kKeyTableShortcuts.end() && c->shortcut == shortcutOf(keyTable->second)) {
            // The canvas gives the command this key anyway.
        } else {
            EXPECT_EQ(shortcutText(c->shortcut), shortcutText(expected));
        }
        if (*d.caption) {
            EXPECT_EQ(store.getTranslation("en", c->captionKey), d.caption) << "caption key " << c->captionKey;
        }
    }

    // No command answers a key nobody was told about.
    for (const TCommand& c : table.all()) {
        if (c.shortcut.empty())
            continue;
        const auto it = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                     [&](const ListedCommand& d) { return c.name == d.name; });
        const auto keyTable = kKeyTableShortcuts.find(c.name);
        const bool told = (it != std::end(kCatalogue) && shortcutOf(it->shortcut) == c.shortcut) ||
                          (keyTable != kKeyTableShortcuts.end() && shortcutOf(keyTable->second) == c.shortcut);
        EXPECT_TRUE(told) << c.name << " answers " << shortcutText(c.shortcut);
    }
}

// --- running the commands ---

// A hole of the default iron, with its thread points worked out as the stitch tool leaves them.
std::unique_ptr<THW_Path> ironHole(TPointF centre, int id, int layer)
{
    auto h = test::hole(centre, {}, {.id = id, .layer = layer});
    createStitchPath(*h, centre, false, std::make_shared<TPrickingIron>(), 0, 0);
    return h;
}

// A few of each kind: lines meeting at a corner, a curve, an arc, a circle, a row of holes, a
// line crossing the curve and the circle, and a group; with a second layer the circle and the
// holes sit on it.
void drawPattern(TShapeList& doc, bool twoLayers)
{
    const int back = twoLayers ? 1 : 0;
    if (twoLayers)
        doc.addLayer(back, "Back", true);
    test::add(doc, test::line({10, 10}, {60, 10}, {.id = 1}));
    test::add(doc, test::line({60, 10}, {60, 40}, {.id = 2}));
    test::add(doc, test::bezier({10, 50}, {20, 70}, {40, 30}, {60, 50}, {.id = 3}));
    test::add(doc, test::arc({90, 30}, {100, 30}, 90, {.id = 4}));
    test::add(doc, test::circle({30, 80}, 20, {.id = 5, .layer = back}));
    for (int i = 0; i < 5; ++i)
        test::add(doc, ironHole({70.f + 4 * i, 70}, 6 + i, back));
    // A line across the curve and the circle, and a group of two lines that cross.
    test::add(doc, test::line({20, 40}, {40, 95}, {.id = 11}));
    for (int id : {12, 13})
        test::add(doc, test::line({100, 50.f + (id - 12) * 20}, {130, 70.f - (id - 12) * 20}, {.id = id}))
            .FGroupID = 14;
}

// Where two saved files part, with a little of each, for the failure message.
std::string firstDifference(const std::string& expected, const std::string& actual)
{
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const size_t from = at < 60 ? 0 : at - 60;
    return "at byte " + std::to_string(at) + ":\n  before: " + expected.substr(from, 160) +
           "\n  after:  " + actual.substr(from, 160);
}

enum class Drawing { Empty, Pattern, TwoLayers };

struct RunState {
    const char* what;
    Drawing drawing;
    bool selectAll;
};
const RunState kStates[] = {
    {"empty document", Drawing::Empty, false},
    {"pattern, nothing selected", Drawing::Pattern, false},
    {"pattern, everything selected", Drawing::Pattern, true},
    {"pattern on two layers, everything selected", Drawing::TwoLayers, true},
};

// Of two commands on one key the first enabled runs. With shapes selected on two layers both
// commands of each shared key could run: the first listed must.
TEST_F(CommandCatalogue, SharedKeysRunTheFirstListedCommand)
{
    struct Case {
        const SharedKey& key;
        // What the first command does and the other would not.
        std::function<void(CommandCatalogue&, int undoBefore, int shapesBefore)> check;
    };
    const Case cases[] = {
        {kSharedKeys[0],
         [](CommandCatalogue& t, int undoBefore, int) {
             // Aligned in one step, and no layer hidden.
             EXPECT_EQ(t.editor().FUndo.undoCount(), undoBefore + 1);
             EXPECT_TRUE(t.editor().PathList().layerVisible(0));
             EXPECT_TRUE(t.editor().PathList().layerVisible(1));
         }},
        {kSharedKeys[1],
         [](CommandCatalogue& t, int, int shapesBefore) {
             // The layer holds shapes, so deleting it asks first (cancelled here); nothing copied.
             EXPECT_FALSE(t.printed.empty());
             EXPECT_EQ(t.editor().PathList().Count(), shapesBefore);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.keys);
        TShapeList drawing;
        drawPattern(drawing, true);
        script = test::ScriptSession::withIrons(drawing, printed);
        ASSERT_TRUE(script->run("action actSelectAll"));
        const TCommandTable& table = editor().commands;
        for (const char* name : {c.key.runs, c.key.other}) {
            const TCommand* command = table.find(name);
            ASSERT_NE(command, nullptr) << name;
            ASSERT_TRUE(table.isEnabled(*command)) << name;
        }
        const int undoBefore = editor().FUndo.undoCount();
        const int shapesBefore = editor().PathList().Count();
        printed.clear();
        const Status pressed = script->run(std::string("key ") + c.key.keys);
        ASSERT_TRUE(pressed) << pressed.error();
        c.check(*this, undoBefore, shapesBefore);
    }
}

// Every command that edits the drawing, in each state: it runs or refuses as disabled, and
// undoing as many steps as it took gives back the saved file byte for byte.
TEST_F(CommandCatalogue, EveryEditingCommandUndoesToTheSameBytes)
{
    for (const RunState& state : kStates) {
        for (const ListedCommand& d : kCatalogue) {
            if (kNotRun.count(d.name))
                continue;
            SCOPED_TRACE(std::string(d.name) + ", " + state.what);
            TShapeList drawing;
            if (state.drawing != Drawing::Empty)
                drawPattern(drawing, state.drawing == Drawing::TwoLayers);
            script = test::ScriptSession::withIrons(drawing, printed);
            if (!editor().commands.find(d.name))
                continue;  // reported by the catalogue test
            if (state.selectAll) {
                ASSERT_TRUE(script->run("action actSelectAll"));
            }
            const std::string before = savedBytes("before.hwc");
            const int undoBefore = editor().FUndo.undoCount();

            const Status ran = script->run(std::string("action ") + d.name);
            if (!ran) {
                EXPECT_NE(ran.error().find("is disabled"), std::string::npos) << ran.error();
                const std::string refused = savedBytes("refused.hwc");
                EXPECT_TRUE(refused == before)
                    << "a refused command changed the drawing " << firstDifference(before, refused);
                continue;
            }
            const int steps = editor().FUndo.undoCount() - undoBefore;
            EXPECT_GE(steps, 0);
            for (int i = 0; i < steps; ++i)
                ASSERT_TRUE(script->run("key Ctrl+Z"));
            const std::string undone = savedBytes("undone.hwc");
            EXPECT_TRUE(undone == before) << "undoing " << steps << " step(s) did not give back the file "
                                          << firstDifference(before, undone);
        }
    }
}

// --- what every edit must leave behind ---

// Where the live bookkeeping of the drawing parts from a fresh computation over the document,
// one line a fault; empty when they agree. The intersections must be those a full recomputation
// finds, the pick index must find every shape a walk over all shapes finds (probed at every
// outline point and centre), a cached group box must be its members' bounds, and the last undo
// step must hold the document as it is.
std::vector<std::string> staleBookkeeping(TEditor& e)
{
    std::vector<std::string> faults;
    const TShapeList& shapes = e.PathList();

    // The pair and the point, to a hundredth of a millimetre; not whether the shapes cross there,
    // which at a point where one only touches the other can depend on which of the two comes first.
    struct Record {
        int a, b;
        TPointF at;
    };
    const auto records = [](const TIntersections& list) {
        std::vector<Record> out;
        for (const auto& r : list) {
            const int a = r->FPath1 ? r->FPath1->FID : r->FPathID1;
            const int b = r->FPath2 ? r->FPath2->FID : r->FPathID2;
            out.push_back({std::min(a, b), std::max(a, b), r->FPoint});
        }
        std::sort(out.begin(), out.end(), [](const Record& x, const Record& y) {
            return std::tie(x.a, x.b, x.at.x, x.at.y) < std::tie(y.a, y.b, y.at.x, y.at.y);
        });
        return out;
    };
    const auto shown = [](const std::vector<Record>& list) {
        std::string text;
        for (const Record& r : list)
            text += " " + std::to_string(r.a) + "/" + std::to_string(r.b) + "@" + std::to_string(r.at.x) + "," +
                    std::to_string(r.at.y);
        return text;
    };
    TIntersections fresh;
    fresh.recomputeAll(shapes);
    const std::vector<Record> live = records(e.FIntersections()), computed = records(fresh);
    const auto same = [](const Record& x, const Record& y) {
        return x.a == y.a && x.b == y.b && std::fabs(x.at.x - y.at.x) < 0.01f && std::fabs(x.at.y - y.at.y) < 0.01f;
    };
    if (!std::equal(live.begin(), live.end(), computed.begin(), computed.end(), same))
        faults.push_back("intersections: live" + shown(live) + "; recomputed" + shown(computed));

    std::vector<TPointF> probes;
    for (const auto& s : shapes) {
        probes.push_back(s->FCenter);
        for (const TPathPoint& p : s->FData.points())
            probes.push_back(p.Point);
    }
    const auto ids = [](const std::vector<THW_Path*>& hits) {
        std::vector<int> out;
        for (const THW_Path* h : hits)
            out.push_back(h->FID);
        return out;
    };
    for (const TPointF p : probes) {
        const auto live = ids(e.hitTest(p, true, true, true, false));
        const auto walked = ids(hitTest(e.pickScene(), nullptr, p, p, true, true, true, false));
        if (live != walked) {
            faults.push_back("the pick index at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") finds " +
                             std::to_string(live.size()) + " shapes, a walk over all of them " +
                             std::to_string(walked.size()));
            break;
        }
    }

    for (const auto& [group, box] : e.FDocument.FGroupBoundary) {
        std::optional<TRectF> bounds;
        for (const auto& s : shapes)
            if (s->FGroupID == group)
                bounds = bounds ? bounds->united(s->boundary()) : s->boundary();
        if (bounds != box)
            faults.push_back("the box of group " + std::to_string(group) + " is stale");
    }

    const TUndoSnapshot& last = e.FUndo.undoSnapshot(e.FUndo.undoCount() - 1);
    bool recorded = last.shapes.size() == static_cast<size_t>(shapes.Count());
    for (int i = 0; recorded && i < shapes.Count(); ++i)
        recorded = sameSavedFields(*last.shapes[static_cast<size_t>(i)], *shapes[i]);
    if (!recorded)
        faults.push_back("the drawing differs from the last undo step");
    return faults;
}

// Every command of the table, in each state, and its undo: afterwards the intersections, the
// pick index, the group boxes and the undo history agree with the document. A command that
// changes shapes and forgets one of them leaves the drawing wrong until the next full reload.
TEST_F(CommandCatalogue, EveryCommandLeavesTheBookkeepingAsAFreshComputationWould)
{
    for (const RunState& state : kStates) {
        TShapeList drawing;
        if (state.drawing != Drawing::Empty)
            drawPattern(drawing, state.drawing == Drawing::TwoLayers);
        script = test::ScriptSession::withIrons(drawing, printed);
        std::vector<std::string> names;
        for (const TCommand& command : editor().commands.all())
            if (!kNotRun.count(command.name) || std::string_view(kNotRun.at(command.name)).starts_with("changes"))
                names.push_back(command.name);
        for (const std::string& name : names) {
            SCOPED_TRACE(name + ", " + state.what);
            script = test::ScriptSession::withIrons(drawing, printed);
            if (state.selectAll) {
                ASSERT_TRUE(script->run("action actSelectAll"));
            }
            const int undoBefore = editor().FUndo.undoCount();
            if (!script->run("action " + name))
                continue;
            for (const std::string& fault : staleBookkeeping(editor()))
                ADD_FAILURE() << "after the command: " << fault;
            if (editor().FUndo.undoCount() == undoBefore)
                continue;
            ASSERT_TRUE(script->run("key Ctrl+Z"));
            for (const std::string& fault : staleBookkeeping(editor()))
                ADD_FAILURE() << "after its undo: " << fault;
        }
    }
}

// The check above is only as good as what it notices: with any one step of an edit's commit left
// out that it looks at, a command that moves shapes leaves a fault it names. The pick index is
// rebuilt anyway after every undo step, so its step is seen on a turn of the mouse wheel, which
// waits for its undo step.
TEST_F(CommandCatalogue, TheBookkeepingCheckNoticesAnyStepOfAnEditLeftOut)
{
    struct Case {
        TEditStep step;
        const char* fault;  // what the check says
    };
    const Case cases[] = {
        {TEditStep::Intersections, "intersections"},
        {TEditStep::GroupBoxes, "the box of group"},
        {TEditStep::UndoStep, "the drawing differs from the last undo step"},
        {TEditStep::PickIndex, "the pick index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        TShapeList drawing;
        drawPattern(drawing, false);
        script = test::ScriptSession::withIrons(drawing, printed);
        ASSERT_TRUE(script->run("action actSelectAll"));
        // What the steps bring up to date is measured before the edit: a group's box, the index.
        editor().FDocument.groupBoundary(14);
        editor().hitTest({0, 0}, false, true, false, false);
        const auto edit = [&] {
            if (c.step == TEditStep::PickIndex)
                editor().rotateSelection(90, false);
            else
                ASSERT_TRUE(script->run("action actFlipHorizontally"));
        };
        {
            const TEdit::LeaveOutForTesting leftOut(c.step);
            edit();
        }
        const std::vector<std::string> faults = staleBookkeeping(editor());
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                [&](const std::string& f) { return f.starts_with(c.fault); }))
            << faults.size() << " faults";
        // And with every step, nothing but what the wheel leaves for later.
        edit();
        for (const std::string& fault : staleBookkeeping(editor()))
            EXPECT_FALSE(fault.starts_with(c.fault)) << "with every step: " << fault;
    }
}

// --- docs/commands.md ---

std::filesystem::path commandsDocument()
{
    return std::filesystem::path(HW_TEST_DATA_DIR).parent_path().parent_path() / "docs" / "commands.md";
}

// A caption as the menu shows it: without the mnemonic's '&', and safe inside a table cell.
std::string cellText(const std::string& caption)
{
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c == '&' && i + 1 < caption.size() && caption[i + 1] != ' ') {
            if (caption[i + 1] == '&')
                text += caption[++i];
            continue;
        }
        if (c == '|' || c == '*' || c == '_' || c == '\\' || c == '<' || c == '`')
            text += '\\';
        text += c;
    }
    return text;
}

class DocumentWriter {
public:
    DocumentWriter(const TCommandTable& table, const TMultiLang& store) : table_(table), store_(store) {}

    std::string render()
    {
        for (const TMenuBarMenu& menu : mainMenuLayout())
            addSection(caption(menu.name, menu.defaultCaption) + " menu", menu.entries);
        addSection("Language menu", {TMenuEntry{std::string(kActImportTranslationFile), {}, {}}});
        addSection("Canvas context menu", selectedItemsMenuLayout());
        addSection("Layer list context menu", layerListMenuLayout());
        addSection("Bezier control point context menu", bezierControlPointMenuLayout());
        addSection("Line palette context menu", linePaletteMenuLayout());
        std::vector<TMenuEntry> bar;
        for (const std::string& name : toolBarCommands())
            bar.push_back(TMenuEntry{name, {}, {}});
        addSection("Tool bar", bar);
        std::vector<TMenuEntry> rest;
        for (const TCommand& c : table_.all())
            if (!places_.count(c.name))
                rest.push_back(TMenuEntry{c.name, {}, {}});
        addSection("Buttons of the side panel and other commands", rest);

        std::ostringstream out;
        out << "# Commands\n\n"
               "Every command of the window, with its English caption and its shortcut, under the first\n"
               "menu that holds it; \"Also in\" names the other places it sits. Editor scripts run a\n"
               "command by its name: `action actUndo`.\n\n"
               "This file is written from the program's command table by\n"
               "`tests/app/command_catalogue_test.cpp`; after changing commands, run that test with\n"
               "`HW_UPDATE_COMMANDS_DOC=1` to write it again.\n";
        for (const Section& section : sections_) {
            std::ostringstream rows;
            for (const Row& row : section.rows) {
                const std::vector<std::string>& places = places_.at(row.command->name);
                if (places.front() != section.title)
                    continue;
                std::string also;
                for (size_t i = 1; i < places.size(); ++i)
                    also += (i > 1 ? ", " : "") + places[i];
                const TShortcut& keys = row.command->shortcut;
                rows << "| `" << row.command->name << "` | " << row.caption << " | "
                     << (keys.empty() ? "" : shortcutText(keys)) << " | " << also << " |\n";
            }
            if (!rows.str().empty())
                out << "\n## " << section.title << "\n\n| Command | Caption | Shortcut | Also in |\n|---|---|---|---|\n"
                    << rows.str();
        }
        return out.str();
    }

private:
    struct Row {
        const TCommand* command;
        std::string caption;
    };
    struct Section {
        std::string title;
        std::vector<Row> rows;
    };

    std::string caption(const std::string& key, const std::string& fallback) const
    {
        const std::string text = store_.getTranslation("en", key);
        return cellText(text.empty() ? fallback : text);
    }

    void addSection(const std::string& title, const std::vector<TMenuEntry>& entries)
    {
        sections_.push_back({title, {}});
        collect(sections_.back(), presentEntries(entries, table_), "");
    }

    // Entries of submenus carry the submenu's caption in front of theirs.
    void collect(Section& section, const std::vector<TMenuEntry>& entries, const std::string& path)
    {
        for (const TMenuEntry& e : entries) {
            if (e.isSeparator())
                continue;
            const TCommand* c = table_.find(e.name);
            const std::string own = caption(c ? c->captionKey : e.name, e.defaultCaption);
            if (c) {
                std::vector<std::string>& places = places_[c->name];
                if (std::find(places.begin(), places.end(), section.title) == places.end()) {
                    places.push_back(section.title);
                    section.rows.push_back({c, path + own});
                }
            }
            if (e.isSubmenu())
                collect(section, e.children, path + own + " › ");
        }
    }

    const TCommandTable& table_;
    const TMultiLang& store_;
    std::vector<Section> sections_;
    // The sections holding each command, in order.
    std::map<std::string, std::vector<std::string>> places_;
};

TEST(CommandsDocument, MatchesTheCommandTable)
{
    test::ScriptSession session;
    const TMultiLang store;
    const std::string rendered = DocumentWriter(session.editor().commands, store).render();
    const std::filesystem::path file = commandsDocument();

    const char* update = std::getenv("HW_UPDATE_COMMANDS_DOC");
    if (update && std::string_view(update) == "1") {
        // Through a temporary file, so an interrupted run leaves the old document whole.
        const std::filesystem::path temporary = file.string() + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << rendered;
            out.close();
            ASSERT_TRUE(out) << "cannot write " << temporary;
        }
        std::filesystem::rename(temporary, file);
    }
    std::string committed;
    if (std::filesystem::exists(file))
        committed = test::fileContent(file);
    EXPECT_TRUE(committed == rendered) << file.string()
                                       << " differs from the command table; run this test with "
                                          "HW_UPDATE_COMMANDS_DOC=1 to write it again";
}

}  // namespace
}  // namespace hw
