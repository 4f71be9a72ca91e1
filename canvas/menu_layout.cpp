/*
 * Describes the menus, the toolbar and a few window captions as static data: each layout lists
 * command names in order, with "-" standing for a separator and nested lists for submenus. Each
 * layout is built on its first request and kept in a function-local static for the life of the
 * program. presentEntries then prunes a layout against a command table, so only commands the table
 * finds remain, and submenus or separators that would be left empty or dangling are dropped. Tool
 * button names and per-language button widths are derived from command names.
 */
#include "canvas/menu_layout.h"

#include <initializer_list>
#include <map>

namespace hw {

namespace {

// A leaf entry: the name, no children, and the caption, which stays empty unless one is given.
TMenuEntry item(std::string_view name, std::string_view caption = {})
{
    return TMenuEntry{std::string(name), {}, std::string(caption)};
}

TMenuEntry separator()
{
    // A separator is a leaf entry whose name is kMenuSeparator.
    return item(kMenuSeparator);
}

TMenuEntry submenu(std::string_view name, std::vector<TMenuEntry> children, std::string_view caption = {})
{
    return TMenuEntry{std::string(name), std::move(children), std::string(caption)};
}

std::vector<TMenuEntry> items(std::initializer_list<const char*> names)
{
    std::vector<TMenuEntry> result;
    // Only the string "-" by itself becomes a separator; any other text, even one starting with
    // "-", becomes a command entry. name[1] is read only when name[0] is '-', so an empty name is
    // never read past its terminator.
    for (const char* name : names)
        result.push_back(name[0] == '-' && name[1] == '\0' ? separator() : item(name));
    return result;
}

std::vector<TMenuEntry> alignmentCommands()
{
    // Shared by the Edit menu and the selected-items menu, so both list the same six commands in
    // the same order.
    return items(
        {"actAlignLeft", "actAlignMiddleH", "actAlignRight", "actAlignTop", "actAlignMiddleV", "actAlignBottom"});
}

// Also shared by the Edit menu and the selected-items menu.
std::vector<TMenuEntry> orderCommands()
{
    return items({"actOrder_BringToFront", "actOrder_SendToBack"});
}

std::vector<TMenuEntry> bezierCommands()
{
    // presentEntries keeps an entry only when the table finds this exact name, so any change to
    // its spelling must match the table.
    return items({"actShowHideBeizerOffsetSupportLInes"});
}

// The layer commands that act on the selected shapes rather than on the layers.
std::vector<TMenuEntry> shapeLayerCommands()
{
    // These three appear in the main Layer submenu, in the selected-items Layer submenu, and laid
    // out flat in the layer-list menu.
    return items({"actLayer_MoveSelectedShapesToTheLayerBelow", "actLayer_DuplicateSelectedShapesOnBelowLayer",
                  "actLayer_MoveToAnotherLayer"});
}

std::vector<TMenuEntry> layerCommands()
{
    return items({"actLayer_ToggleIndependentLayer", "-", "actLayer_AddNewLayer", "actLayer_ChangeName",
                  "actLayer_DeleteLayer", "-", "actLayer_MoveUp", "actLayer_MoveDown", "actLayer_MergeIntoBelow",
                  "actLayer_FlattenAllLayers", "-", "actLayer_ShowAllLayers", "actLayer_HideOtherLayers",
                  "actLayer_HighlightShapesOnCurrentLayer", "actLayer_IgnoreLayer"});
}

std::vector<TMenuBarMenu> buildMainMenu()
{
    // The order of push_back is the order of the menus on the bar.
    std::vector<TMenuBarMenu> menus;

    menus.push_back({"miFile", "&File",
                     items({"actNewProject", "actLoadProject", "actSaveProject", "actSaveProjectAs", "-",
                            "actExportAsSVG", "actExportAsDXF", "actImportSVG", "actExportAsPDF", "actPrint", "-",
                            "actImportCatalog", "actExportCatalog", "-", "actClose"})});

    // The list ends with a separator, which sets the Alignment and Order submenus that follow
    // apart from the delete commands.
    std::vector<TMenuEntry> edit = items({"actUndo",
                                          "actRedo",
                                          "-",
                                          "actCutToClipboard",
                                          "actCopyToClipboard",
                                          "actPasteFromClipboard",
                                          "-",
                                          "actSelectAll",
                                          "actDeselectAll",
                                          "-",
                                          "actCreateGroup",
                                          "actUngroup",
                                          "-",
                                          "actMoveOrCopyWithSetDistance",
                                          "actFlipHorizontally",
                                          "actFlipVertically",
                                          "actLineSymmetry",
                                          "actReversePath",
                                          "-",
                                          "actExtendOrTrimLines",
                                          "actEditShapeSize",
                                          "actEditLineAngle",
                                          "-",
                                          "actClearAll",
                                          "actDeleteDuplicates",
                                          "-"});
    edit.push_back(submenu("actAlignment", alignmentCommands()));
    edit.push_back(submenu("actOrder", orderCommands()));
    // items() returns a temporary whose lifetime covers the loop; its entries are moved out one by
    // one after the two submenus.
    for (TMenuEntry& e : items({"-", "actImportRepository", "-", "actOpenOptions", "actEditFontList"}))
        edit.push_back(std::move(e));
    menus.push_back({"miEdit", "&Edit", std::move(edit)});

    menus.push_back({"miView", "&View",
                     items({"actResetView", "-", "actShowHideGrid", "actShowHideTracings", "actShowHideDimensionLines",
                            "actShowHidePrintAreas", "actShowHideStitchingSimulator", "-", "actSetGridBackgroundBlack",
                            "actSetGridBackgroundWhite"})});

    std::vector<TMenuEntry> tools = items({"actBackToSelectMode", "-"});
    tools.push_back(submenu("actBezierMenu", bezierCommands()));
    for (TMenuEntry& e :
         items({"actDrawBoundary", "-", "actChangeStitchingHoleShape", "actCountNumOfStitchingHolesOnSelectedPaths",
                "actDeleteStitchingHolesOnSelectedPaths", "-", "actConvertToPath", "actConvertACopyToPath",
                "actSeparateTemplateIntoShapes", "-", "actMirrorMandalaItem", "-", "actDesignHelper_GoldenRatio",
                "actDesignHelper_WhiteSilverRatio", "-"}))
        tools.push_back(std::move(e));
    // The Tools submenu takes only the first two generators, by index, so the order of
    // patternGeneratorCommands decides what appears there; the full list goes into the Pattern
    // Generators menu below.
    const std::vector<std::string>& generators = patternGeneratorCommands();
    tools.push_back(
        submenu("miToolsGenerators", {item(generators[0]), item(generators[1])}, "Pattern Generators"));
    menus.push_back({"miTools", "&Tools", std::move(tools)});

    std::vector<TMenuEntry> layer;
    // The Layer menu opens with a submenu of the commands that act on selected shapes, followed by
    // the commands that act on the layers.
    layer.push_back(submenu("actLayer", shapeLayerCommands()));
    for (TMenuEntry& e : layerCommands())
        layer.push_back(std::move(e));
    menus.push_back({"miLayer", "&Layer", std::move(layer)});

    std::vector<TMenuEntry> patternGenerators;
    for (const std::string& name : generators)
        patternGenerators.push_back(item(name));
    menus.push_back({"miPatternGenerators", "&Pattern Generators", std::move(patternGenerators)});

    menus.push_back({"miHelp", "&Help",
                     items({"actVisitWebsite", "actVisitTwitter", "actVisitYouTube", "actHowToUseMandala",
                            "actViewHotKeyList", "actVisitFAQ", "actViewReleaseNotes", "-", "actOpenDemoProject", "-",
                            "actShowLicenseAgreement", "actShowReleaseNote", "actShowDonation", "-", "actShowAbout"})});
    return menus;
}

std::vector<TMenuEntry> buildSelectedItemsMenu()
{
    // The context menu for selected shapes repeats commands of the main menus under the same
    // names, so each one is looked up in the command table the same way.
    std::vector<TMenuEntry> m =
        items({"actMoveOrCopyWithSetDistance", "actExtendOrTrimLines", "actEditShapeSize", "actEditLineAngle",
               "actShowHideScale", "-", "actCreateGroup", "actUngroup", "-"});
    m.push_back(submenu("actAlignment", alignmentCommands()));
    m.push_back(submenu("actOrder", orderCommands()));
    m.push_back(item("actSetAsSnapPoint"));
    m.push_back(separator());

    // Unlike the main Layer submenu, this one first offers activating the layer of the selected
    // shape.
    std::vector<TMenuEntry> layer = items({"actLayer_ActivateLayerOfSelectedShape"});
    for (TMenuEntry& e : shapeLayerCommands())
        layer.push_back(std::move(e));
    m.push_back(submenu("actLayer", std::move(layer)));
    m.push_back(separator());

    for (TMenuEntry& e : items({"actDeleteStitchingHolesOnSelectedPaths", "actChangeStitchingHoleShape",
                                "actCountNumOfStitchingHolesOnSelectedPaths", "-"}))
        m.push_back(std::move(e));
    m.push_back(submenu("actBezierMenu", bezierCommands()));
    m.push_back(separator());

    m.push_back(
        submenu("miRotateScale",
                items({"actSetAsRotationCenter", "-", "actMakeSelectedLineHorizontal", "actMakeSelectedLineVertical",
                       "actRotateCW1Deg", "actRotateCW5Deg", "actRotateCCW1Deg", "actRotateCCW5Deg",
                       "actSpecifyRotationAngle", "-", "actScaleUp1", "actScaleUp5", "actScaleDown1", "actScaleDown5",
                       "actSpecifyScaleRatio", "actSpecifyScaleRatioHorizontally", "actSpecifyScaleRatioVertically"}),
                "Rotate/Scale selected shapes"));
    m.push_back(separator());

    m.push_back(
        submenu(kMiStitchPattern, items({"actShowHideStitchingSimulator", "actSelectNextStitchingHole",
                                         "actEndsStitchHere", "actChangeThreadColor", "actFixStitchingOrder"})));
    m.push_back(separator());
    m.push_back(submenu("miBoxStitch", items({"actBoxStitch", "actExtractAsBoxStitchLine"})));
    m.push_back(separator());

    m.push_back(item(kMiToParts));
    for (TMenuEntry& e : items({"actConvertToPath", "actConvertACopyToPath", "actSeparateTemplateIntoShapes", "-",
                                "actReversePath", "-"}))
        m.push_back(std::move(e));
    m.push_back(submenu("miMandala", items({"actMirrorMandalaItem"}), "Mandala"));
    for (TMenuEntry& e : items({"-", "actDrawGoldenSpiral", "-", "actConvertArcToBezier", "-"}))
        m.push_back(std::move(e));
    m.push_back(submenu("miLeatherSimulator", items({"actLeatherSim_RotateImage"}), "Leather Simulator"));
    return m;
}

std::vector<TMenuEntry> buildLayerListMenu()
{
    // The Layer menu with the shape commands of its first submenu laid out flat.
    std::vector<TMenuEntry> m = shapeLayerCommands();
    m.push_back(separator());
    for (TMenuEntry& e : layerCommands())
        m.push_back(std::move(e));
    return m;
}

}  // namespace

const std::vector<std::string>& patternGeneratorCommands()
{
    // Order matters: the first two also fill the Tools menu's generator submenu. The names mix
    // btn, act and plain forms, and each is matched against the command table as it stands.
    static const std::vector<std::string> commands{"btnWatchBand", "btnJigSaw", "openLetterStampSimulator",
                                                   "btnBoxJoint",  "actMakeCapPattern", "actDiceCupDesigner"};
    return commands;
}

const std::vector<TMenuBarMenu>& mainMenuLayout()
{
    // Built on the first call only; later calls return the same vector, so a change to the builder
    // shows only after a restart.
    static const std::vector<TMenuBarMenu> menus = buildMainMenu();
    return menus;
}

const std::vector<TMenuEntry>& selectedItemsMenuLayout()
{
    static const std::vector<TMenuEntry> menu = buildSelectedItemsMenu();
    return menu;
}

const std::vector<TMenuEntry>& layerListMenuLayout()
{
    static const std::vector<TMenuEntry> menu = buildLayerListMenu();
    return menu;
}

const std::vector<TMenuEntry>& bezierControlPointMenuLayout()
{
    static const std::vector<TMenuEntry> menu = items(
        {"actBezierCp_makeOpponentFlat", "actBezierCp_makeOpponentSameLength", "actBezierCp_makeOpponentSymmetric"});
    return menu;
}

const std::vector<TMenuEntry>& linePaletteMenuLayout()
{
    static const std::vector<TMenuEntry> menu =
        items({"actLinePaletteShowHide", "actLinePaletteSelectAll", "actLinePaletteUnselectLineType",
               "actLinePaletteUnselectOthers"});
    return menu;
}

const std::vector<std::string>& toolBarCommands()
{
    // The toolbar's order; toolButtonName gives the button name of each command.
    static const std::vector<std::string> commands{
        "actCopyToClipboard",
        "actCutToClipboard",
        "actPasteFromClipboard",
        "actFlipHorizontally",
        "actFlipVertically",
        "actResetView",
        "actUndo",
        "actRedo",
        "actDeleteSelectedShapes",
        "actLineSymmetry",
        "actClearAll",
    };
    return commands;
}

const std::vector<TWindowText>& windowTexts()
{
    // Control names with their default caption text, for controls that are not menu commands.
    static const std::vector<TWindowText> texts{
        {"sbSelect", "Select"},
        {"tbMain", "Tools"},
        {"btnEditPalette", "Edit Palette"},
        {"lblLayerCaption", "Layer"},
        {"chkHighlightActiveLayer", "No layer highlight"},
        {"TabPrickingIrons", "Pricking Irons"},
        {"tabTop_Mandara", "Mandala"},
        {"chkOpenDemoAtStartup", "Open demo project at startup"},
        {kMiBecomeATranslator, kBecomeATranslatorCaption},
    };
    return texts;
}

std::string toolButtonName(std::string_view command)
{
    // Buttons whose names do not follow the act-to-btn rule; BtnRedo has a capital B, and
    // languageWidths uses that same spelling.
    static const std::map<std::string_view, std::string_view> names{
        {"actResetView", "btnResetView"},
        {"actUndo", "btnUndo"},
        {"actRedo", "BtnRedo"},
        {"actDeleteSelectedShapes", "btnDelete"},
        {"actLineSymmetry", "btnLineSymmetry"},
        {"actClearAll", "btnClearAll"},
    };
    if (const auto it = names.find(command); it != names.end())
        return std::string(it->second);
    // Otherwise "act" is dropped and "btn" put in front: actCopyToClipboard gives
    // btnCopyToClipboard, while a name without the prefix keeps all of it, so Foo gives btnFoo.
    if (command.starts_with("act"))
        command.remove_prefix(3);
    return "btn" + std::string(command);
}

const std::vector<TLanguageWidth>& languageWidths()
{
    // Widths in pixels per button; a 0 means no width is set for that language, which
    // languageWidth turns into an empty result.
    static const std::vector<TLanguageWidth> widths{
        {"btnLineSymmetry", 80, 57}, {"btnDelete", 65, 50}, {"btnResetView", 105, 91},
        {"btnUndo", 0, 65},          {"BtnRedo", 0, 65},
    };
    return widths;
}

std::optional<int> languageWidth(const TLanguageWidth& width, std::string_view langId)
{
    // Only the id "ja" selects the Japanese width; every other id uses the other one.
    const int pixels = langId == "ja" ? width.japanese : width.other;
    if (pixels <= 0)
        return std::nullopt;
    return pixels;
}

std::string languageMenuCaption()
{
    return "言語(Language)";
}

std::vector<TMenuEntry> presentEntries(const std::vector<TMenuEntry>& entries, const TCommandTable& table)
{
    std::vector<TMenuEntry> result;
    // Entries are copied, not moved, because the layouts passed in are shared statics that must
    // stay whole.
    for (const TMenuEntry& entry : entries) {
        if (entry.isSeparator()) {
            // Only between two kept entries: none first, none twice in a row.
            if (!result.empty() && !result.back().isSeparator())
                result.push_back(entry);
            continue;
        }
        if (entry.isSubmenu()) {
            // Submenus are pruned recursively; one left without children is dropped rather than
            // shown empty, otherwise it is rebuilt with the pruned children and its original name
            // and caption.
            std::vector<TMenuEntry> children = presentEntries(entry.children, table);
            if (!children.empty())
                result.push_back(TMenuEntry{entry.name, std::move(children), entry.defaultCaption});
            continue;
        }
        // A leaf is kept only when the table's find gives a result that tests true for its name.
        if (table.find(entry.name))
            result.push_back(entry);
    }
    // A separator can still end the list when everything after it was dropped: [A, -, B] with B
    // missing gives [A, -] and then [A].
    if (!result.empty() && result.back().isSeparator())
        result.pop_back();
    return result;
}

}  // namespace hw
